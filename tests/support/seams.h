#pragma once
// Empties every seam the panes and routines fill, so that a test that loaded windows leaves
// nothing behind for the next one; the shell and the main window's routines are the tests'
// recording doubles, emptied.

#include "app/dispatch.h"
#include "app/ui/menu_popup.h"
#include "app/ui/task_bar_pane.h"
#include "app/ui/main_window.h"
#include "app/ui/workspace_wiring.h"
#include "documents/line_grid.h"
#include "queries/ui/display_pane.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/recording_shell.h"
#include "tools/ui/options_dialog.h"
#include "workspace/display.h"
#include "workspace/starters.h"
#include "workspace/task_list.h"

namespace testsupport {

inline void resetAllSeams() {
    installRecordingMainWindowRoutines();
    biz::installDispatchRoutines(nullptr);
    biz::installMenuPopup(nullptr);
    installRecordingShell();
    biz::installTaskListRoutines(nullptr);
    biz::taskBarList().reset();
    biz::installTaskBarRoutines(nullptr);
    biz::resetTaskStarters();
}

}  // namespace testsupport
