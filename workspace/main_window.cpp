#include "workspace/main_window.h"

#include <QtGlobal>

namespace biz {

namespace {
MainWindowView* g_view = nullptr;
MainWindowRoutines* g_routines = nullptr;
}  // namespace

MainWindowView* mainWindowView() { return g_view; }

void setMainWindowView(MainWindowView* view) { g_view = view; }

void installMainWindowRoutines(MainWindowRoutines* routines) { g_routines = routines; }

bool mainWindowRoutinesInstalled() { return g_routines != nullptr; }

MainWindowRoutines& mainWindowRoutines() {
    if (!g_routines) qFatal("the main window's routines (MainWindowRoutines) were not handed over");
    return *g_routines;
}

}  // namespace biz
