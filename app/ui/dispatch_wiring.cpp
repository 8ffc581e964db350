#include "app/ui/dispatch_wiring.h"

#include "app/dispatch.h"
#include "app/ui/function_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/menu_popup.h"
#include "app/ui/pane_hook.h"
#include "app/ui/query_menus.h"
#include "queries/ui/display_pane.h"

#include <QCursor>
#include <QDesktopServices>
#include <QMenu>

namespace biz {

namespace {

// The display pane's presses run through the dispatcher with their call marker; outside
// addresses go to the desktop; the query view is not in this build, so its area stays empty.
class DisplayPaneRoutinesOfProgram : public DisplayPaneRoutines {
public:
    void pressFunction(int number, const QString& marker) override {
        functionCallMarker() = marker;
        RunFunction(number);
    }
    void openExternal(const QUrl& url) override { QDesktopServices::openUrl(url); }
    void layoutQueryView() override {}
};

class DispatchWindowsOfProgram : public DispatchWindows {
public:
    void popUpQueryMenu(const QString& name, int number, bool atPointer) override {
        FunctionPanel* panel = functionPanel();
        std::unique_ptr<QMenu> menu = buildQueryMenu(name, panel);
        if (!menu) return;
        QPoint at = QCursor::pos();
        if (!atPointer && panel) {
            if (const auto below = panel->queryMenuPosition(number)) at = *below;
        }
        popupMenu(*menu, at);
    }
};

}  // namespace

DispatchWindows& programDispatchWindows() {
    static DispatchWindowsOfProgram windows;
    return windows;
}

void installFunctionDispatch(bool install) {
    static DisplayPaneRoutinesOfProgram displayRoutines;
    if (!install) {
        installDisplayPaneRoutines(nullptr);
        installDispatchWindows(nullptr);
        return;
    }
    installDisplayPaneRoutines(&displayRoutines);
    installDispatchWindows(&programDispatchWindows());
}

}  // namespace biz
