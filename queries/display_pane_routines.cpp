/*
 * Holds one pointer to the installed pane routines, null until one is installed.
 */
#include "queries/display_pane_routines.h"

namespace biz {

namespace {
DisplayPaneRoutines* g_routines = nullptr;
}

void installDisplayPaneRoutines(DisplayPaneRoutines* routines) { g_routines = routines; }

DisplayPaneRoutines* displayPaneRoutines() { return g_routines; }

}  // namespace biz
