#pragma once
// The workspace's part of the program session: the property bar, the line grid's state and the
// task bar's list, the state the panes show; the panes and routines the workspace asks of the
// windows around it, each a do-nothing one until the windows set theirs (a test of logic alone
// sets none); and the registry of task starters.

#include "data/data_session.h"
#include "workspace/display.h"
#include "workspace/line_grid_state.h"
#include "workspace/main_window_view.h"
#include "workspace/property_bar.h"
#include "workspace/property_bar_pane_view.h"
#include "workspace/shell_routines.h"
#include "workspace/starters.h"
#include "workspace/starters_documents.h"
#include "workspace/task_bar_list.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QHash>
#include <memory>

namespace biz {

class WorkspaceSession : public DataSession {
public:
    WorkspaceSession();
    ~WorkspaceSession() override;

    PropertyBar& propertyBar() { return propertyBar_; }
    LineGridState& lineGridState() { return lineGridState_; }
    TaskBarList& taskBarList() { return taskBarList_; }
    // The current task; a change is announced (SessionEvents::currentTaskChanged).
    const CurrentTask& currentTask() const { return currentTask_; }
    void setCurrentTask(CurrentTask task);
    // Forgets the current task too.
    void resetState() override;

    // Each setter takes a window's or routine's implementation (not owned); nullptr gives the
    // do-nothing one back.
    DisplayPaneView& displayPaneView() { return *displayPane_; }
    void setDisplayPaneView(DisplayPaneView* view);
    TreePaneView& treePaneView() { return *treePane_; }
    void setTreePaneView(TreePaneView* view);
    LineGridView& lineGridView() { return *lineGrid_; }
    void setLineGridView(LineGridView* view);
    PropertyBarPaneView& propertyBarPaneView() { return *propertyBarPane_; }
    void setPropertyBarPaneView(PropertyBarPaneView* view);
    MainWindowView& mainWindowView() { return *mainWindow_; }
    void setMainWindowView(MainWindowView* view);
    MainWindowRoutines& mainWindowRoutines() { return *mainWindowRoutines_; }
    void setMainWindowRoutines(MainWindowRoutines* routines);
    ShellRoutines& shellRoutines() { return *shell_; }
    void setShellRoutines(ShellRoutines* routines);
    TaskListRoutines& taskListRoutines() { return *taskList_; }
    void setTaskListRoutines(TaskListRoutines* routines);
    DocumentStarterSteps& documentStarterSteps() { return *documentSteps_; }
    void setDocumentStarterSteps(DocumentStarterSteps* steps);

    // The starter of each kind that has one, by TaskKindId.
    QHash<int, TaskStarter>& taskStarters() { return taskStarters_; }

private:
    struct Nothing;

    PropertyBar propertyBar_;
    LineGridState lineGridState_;
    TaskBarList taskBarList_;
    CurrentTask currentTask_;
    std::unique_ptr<Nothing> none_;
    DisplayPaneView* displayPane_;
    TreePaneView* treePane_;
    LineGridView* lineGrid_;
    PropertyBarPaneView* propertyBarPane_;
    MainWindowView* mainWindow_;
    MainWindowRoutines* mainWindowRoutines_;
    ShellRoutines* shell_;
    TaskListRoutines* taskList_;
    DocumentStarterSteps* documentSteps_;
    QHash<int, TaskStarter> taskStarters_;
};

// The newest workspace session alive, for the code that does not yet receive it by reference.
WorkspaceSession& currentWorkspaceSession();

}  // namespace biz
