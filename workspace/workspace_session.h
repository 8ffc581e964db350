#pragma once
// The workspace's part of the program session: the property bar, the line grid's state and the
// task bar's list, the state the panes show; the panes and routines the workspace asks of the
// windows around it, each a do-nothing one until the windows set theirs (a test of logic alone
// sets none); and the registry of task starters.

#include "data/data_session.h"
#include "runtime/held.h"
#include "workspace/display_pane_view.h"
#include "workspace/line_grid_state.h"
#include "workspace/main_window_view.h"
#include "workspace/property_bar.h"
#include "workspace/property_bar_pane_view.h"
#include "workspace/shell_routines.h"
#include "workspace/starters.h"
#include "workspace/task_bar_list.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QHash>

namespace biz {

class WorkspaceSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession,
                                                    platform::PlatformSession, DataSession> {
public:
    explicit WorkspaceSession(const Refs& lower);
    ~WorkspaceSession();

    PropertyBar& propertyBar() { return propertyBar_; }
    LineGridState& lineGridState() { return lineGridState_; }
    TaskBarList& taskBarList() { return taskBarList_; }
    // The current task; a change is announced (SessionEvents::currentTaskChanged).
    const CurrentTask& currentTask() const { return currentTask_; }
    void setCurrentTask(CurrentTask task);
    // No task current.
    void clearCurrentTask() { setCurrentTask({}); }
    // The descriptor of the current kind (the None descriptor, named "", while none is current).
    const TaskKind& currentKind() const { return taskKind(currentTask_.kind); }
    const QString& currentTaskKey() const { return currentTask_.key; }
    // Forgets the current task (the whole session's resetState).
    void resetState();

    // Each setter takes a window's or routine's implementation (not owned); nullptr gives the
    // do-nothing one back.
    DisplayPaneView& displayPaneView() { return displayPane_.get(); }
    void setDisplayPaneView(DisplayPaneView* view) { displayPane_.set(view); }
    TreePaneView& treePaneView() { return treePane_.get(); }
    void setTreePaneView(TreePaneView* view) { treePane_.set(view); }
    LineGridView& lineGridView() { return lineGrid_.get(); }
    void setLineGridView(LineGridView* view) { lineGrid_.set(view); }
    PropertyBarPaneView& propertyBarPaneView() { return propertyBarPane_.get(); }
    void setPropertyBarPaneView(PropertyBarPaneView* view) { propertyBarPane_.set(view); }
    MainWindowView& mainWindowView() { return mainWindow_.get(); }
    void setMainWindowView(MainWindowView* view) { mainWindow_.set(view); }
    MainWindowRoutines& mainWindowRoutines() { return mainWindowRoutines_.get(); }
    void setMainWindowRoutines(MainWindowRoutines* routines) { mainWindowRoutines_.set(routines); }
    ShellRoutines& shellRoutines() { return shell_.get(); }
    void setShellRoutines(ShellRoutines* routines) { shell_.set(routines); }
    TaskListRoutines& taskListRoutines() { return taskList_.get(); }
    void setTaskListRoutines(TaskListRoutines* routines) { taskList_.set(routines); }
    DocumentStarterSteps& documentStarterSteps() { return documentSteps_.get(); }
    void setDocumentStarterSteps(DocumentStarterSteps* steps) { documentSteps_.set(steps); }

    // The starter of each kind that has one, by TaskKindId.
    QHash<int, TaskStarter>& taskStarters() { return taskStarters_; }

private:
    PropertyBar propertyBar_;
    LineGridState lineGridState_;
    TaskBarList taskBarList_;
    CurrentTask currentTask_;
    runtime::Held<DisplayPaneView> displayPane_;
    runtime::Held<TreePaneView> treePane_;
    runtime::Held<LineGridView> lineGrid_;
    runtime::Held<PropertyBarPaneView> propertyBarPane_;
    runtime::Held<MainWindowView> mainWindow_;
    runtime::Held<MainWindowRoutines> mainWindowRoutines_;
    runtime::Held<ShellRoutines> shell_;
    runtime::Held<TaskListRoutines> taskList_;
    runtime::Held<DocumentStarterSteps> documentSteps_;
    QHash<int, TaskStarter> taskStarters_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::WorkspaceSession, Holder> {
public:
    biz::WorkspaceSession& workspace() const { return Holder::template of<biz::WorkspaceSession>(*this); }
};

}  // namespace runtime
