/*
 * Connects the shell, the panes and the dispatch to the workspace by filling hook tables with
 * small lambdas, and switches the property bar to its first option. The callers hold only the
 * hooks, so installWorkspaceHooks has to run before they can reach these routines.
 * SetPropertyBarNewMode is itself reached through one of them.
 */
#include "app/workspace_wiring.h"

#include "app/dispatch.h"
#include "app/frm_main.h"
#include "data/databases.h"
#include "documents/form1.h"
#include "documents/property_bar_hooks.h"
#include "runtime/functions.h"
#include "workspace/display.h"
#include "workspace/line_grid_state.h"
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/shell_hooks.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"

namespace biz {

using runtime::Variant;

void SetPropertyBarNewMode() {
    PropertyBar& state = propertyBar();
    // The busy state is asked for only when a line grid view exists.
    if (lineGridView() && lineGridState().busy()) return;
    if (state.optionChecked(0)) return;
    // As a click: the bar's handler for "新建" runs.
    state.setOptionChecked(0, true);
    Form1* bar = form1();
    // The option is already selected by now; without a Form1 only the account book steps below are
    // left out.
    if (!bar) return;
    if (currentKind().is(TaskKindId::AccountBooks)) {
        bar->SSTab1_Click(state.currentTab());
        if (const auto& defaults = propertyBarHooks().fillDocumentDefaults) defaults();
    }
}


void installWorkspaceHooks(bool install) {
    ShellHooks& shell = shellHooks();
    TaskPaneHooks& task = taskPaneHooks();
    MainWindowHooks& window = mainWindowHooks();
    PropertyBarHooks& bar = propertyBarHooks();
    // Each slot filled below is emptied here, so a hook added to one list belongs in the other
    // too.
    if (!install) {
        shell.resetWorkspace = nullptr;
        task.restoreTaskState = nullptr;
        window.applyTaskLayout = nullptr;
        window.saveTaskLayout = nullptr;
        window.saveTaskState = nullptr;
        dispatchHooks().setupPropertyTabs = nullptr;
        bar.setPropertyBarNewMode = nullptr;
        bar.updateDockCaptions = nullptr;
        return;
    }
    shell.resetWorkspace = [] { ResetWorkspace(); };
    // One routine both restores and saves: "Read" restores here, "Print" saves in saveTaskState
    // below.
    task.restoreTaskState = [] { SaveRestoreTaskState(QStringLiteral("Read")); };
    window.applyTaskLayout = [] { ApplyTaskLayout(); };
    window.saveTaskLayout = [] { SaveTaskLayout(); };
    window.saveTaskState = [] { SaveRestoreTaskState(QStringLiteral("Print")); };
    dispatchHooks().setupPropertyTabs = [] { SetupPropertyTabs(); };
    bar.setPropertyBarNewMode = [] { SetPropertyBarNewMode(); };
    bar.updateDockCaptions = [] { UpdateDockCaptions(); };
}

}  // namespace biz
