#include "workspace/main_window.h"

namespace biz {

namespace {
MainWindowView* g_view = nullptr;
}  // namespace

MainWindowView* mainWindowView() { return g_view; }

void setMainWindowView(MainWindowView* view) { g_view = view; }

MainWindowHooks& mainWindowHooks() {
    static MainWindowHooks hooks;
    return hooks;
}

void resetMainWindowHooks() { mainWindowHooks() = MainWindowHooks(); }

}  // namespace biz
