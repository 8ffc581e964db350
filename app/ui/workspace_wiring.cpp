#include "app/ui/workspace_wiring.h"

#include "app/dispatch.h"
#include "app/session.h"
#include "app/ui/accounts_wiring.h"
#include "app/ui/task_bar_pane.h"
#include "app/ui/main_window.h"
#include "data/databases.h"
#include "data/session_events.h"
#include "documents/ui/property_bar_pane.h"
#include "masters/ui/supervision_windows.h"
#include "printing/print_switch.h"
#include "queries/query_run.h"
#include "runtime/functions.h"
#include "workspace/display.h"
#include "workspace/line_grid_state.h"
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"

namespace biz {

using runtime::Variant;

namespace {

// The property bar's option panels as the print switch setup sees them.
class BarOptions : public DocumentOptionsView {
public:
    explicit BarOptions(PropertyBarPane& bar) : bar_(bar) {}
    void offerPanels(bool reader, bool print, bool import) override { bar_.optionPanels().offer(reader, print, import); }
    void showPrintSwitch(int mode) override { bar_.optionPanels().showPrintSwitch(mode); }

private:
    PropertyBarPane& bar_;
};

void setupBarOptions(Session& session) {
    PropertyBarPane* bar = session.documents().propertyBarPane();
    if (!bar) return;
    BarOptions view(*bar);
    SetupDocumentOptions(session.data(), session.workspace().currentKind(), view);
}

// The bar's tabs and options are set up by the workspace and the bar, the supervision overview
// is the master data's; a query menu's item runs through the query framework.
class DispatchRoutinesOfProgram : public DispatchRoutines {
public:
    explicit DispatchRoutinesOfProgram(Session& session) : session_(session) {}
    void setupPropertyTabs() override { SetupPropertyTabs(session_.workspace()); }
    void setupDocumentOptions() override { setupBarOptions(session_); }
    bool hasSupervisionOverview() const override { return true; }
    void showSupervisionOverview() override { masters::showSupervisionOverview(session_.masters()); }
    void openQuery(const QString& menuItem, const QString& queryName, const QString&) override {
        RunQueryMenuItem(session_.queries(), queryMenuAction(menuItem), queryName);
    }

private:
    Session& session_;
};

// The task bar shows the list and the record; a task taken up from the task bar or resumed shows
// its own print switch, as one started from the function panel does.
class TaskListRoutinesOfProgram : public TaskListRoutines {
public:
    explicit TaskListRoutinesOfProgram(Session& session) : session_(session) {}
    void showSelectedRecord() override {
        if (TaskBarPane* bar = session_.app().taskBarPane()) bar->ListView1_Click();
    }
    void restoreTaskState() override {
        SaveRestoreTaskState(session_.workspace(), TaskStateSync::Restore);
        setupBarOptions(session_);
    }
    void showSettlementList() override { settlementDesk(session_).showList(); }
    void runQuery() override { RunQueryCommand(session_.queries()); }

private:
    Session& session_;
};

}  // namespace

void setWorkspaceRoutines(Session& session) {
    session.workspace().setTaskListRoutines(&session.runtime().own<TaskListRoutinesOfProgram>(session));
    session.app().setDispatchRoutines(&session.runtime().own<DispatchRoutinesOfProgram>(session));
    // The open tasks read afresh bring the task bar into view.
    QObject::connect(&session.data().events(), &SessionEvents::taskListChanged, &session.data().events(), [&session] {
        if (TaskBarPane* bar = session.app().taskBarPane()) bar->showPane();
    });
}

}  // namespace biz
