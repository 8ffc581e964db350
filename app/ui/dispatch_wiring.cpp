#include "app/ui/dispatch_wiring.h"

#include "app/dispatch.h"
#include "app/ui/menu_popup.h"
#include "app/ui/query_menus.h"
#include "queries/queries_session.h"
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
        std::unique_ptr<QMenu> menu = buildQueryMenu(name, anchor ? anchor->menuParent() : nullptr);
        if (!menu) return;
        QPoint at = QCursor::pos();
        if (!atPointer && anchor) {
            if (const auto below = anchor->queryMenuPosition(number)) at = *below;
        }
        popupMenu(*menu, at);
    }

    // The function panel of the run, while it lives.
    QueryMenuAnchor* anchor = nullptr;
};

DispatchWindowsOfProgram& dispatchWindowsOfProgram() {
    static DispatchWindowsOfProgram windows;
    return windows;
}

}  // namespace

DispatchWindows& programDispatchWindows() { return dispatchWindowsOfProgram(); }

void installFunctionDispatch(bool install) {
    static DisplayPaneRoutinesOfProgram displayRoutines;
    if (!install) {
        currentQueriesSession().setDisplayPaneRoutines(nullptr);
        installDispatchWindows(nullptr);
        return;
    }
    currentQueriesSession().setDisplayPaneRoutines(&displayRoutines);
    installDispatchWindows(&programDispatchWindows());
}

void installFunctionDispatch(QueryMenuAnchor& panel) {
    dispatchWindowsOfProgram().anchor = &panel;
    installFunctionDispatch();
}

void removeFunctionDispatch(const QueryMenuAnchor& panel) {
    if (dispatchWindowsOfProgram().anchor == &panel) dispatchWindowsOfProgram().anchor = nullptr;
    installFunctionDispatch(false);
}

}  // namespace biz
