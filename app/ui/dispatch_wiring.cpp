#include "app/ui/dispatch_wiring.h"

#include "app/session.h"
#include "app/ui/query_menus.h"
#include "queries/ui/display_pane.h"

#include <QCursor>
#include <QDesktopServices>
#include <QMenu>

namespace biz {

namespace {

// The display pane's presses run through the dispatcher with their call marker; outside
// addresses go to the desktop.
class DisplayPaneRoutinesOfProgram : public DisplayPaneRoutines {
public:
    explicit DisplayPaneRoutinesOfProgram(Session& session) : session_(session) {}
    void pressFunction(int number, const QString& marker) override {
        session_.app().functionCallMarker() = marker;
        RunFunction(session_.workspace(), number);
    }
    void openExternal(const QUrl& url) override { QDesktopServices::openUrl(url); }

private:
    Session& session_;
};

}  // namespace

void ProgramDispatchWindows::popUpQueryMenu(const QString& name, int number, bool atPointer) {
    std::unique_ptr<QMenu> menu = buildQueryMenu(name, anchor_ ? anchor_->menuParent() : nullptr);
    if (!menu) return;
    QPoint at = QCursor::pos();
    if (!atPointer && anchor_) {
        if (const auto below = anchor_->queryMenuPosition(number)) at = *below;
    }
    session_.app().menuPopup().popup(*menu, at);
}

DispatchWindows& programDispatchWindows(Session& session) { return session.runtime().own<ProgramDispatchWindows>(session); }

void setFunctionDispatch(Session& session, DispatchWindows* windows) {
    session.queries().setDisplayPaneRoutines(&session.runtime().own<DisplayPaneRoutinesOfProgram>(session));
    session.app().setDispatchWindows(windows ? windows : &programDispatchWindows(session));
}

void removeFunctionDispatch(Session& session, const DispatchWindows& windows) {
    if (&session.app().dispatchWindows() != &windows) return;
    session.queries().setDisplayPaneRoutines(nullptr);
    session.app().setDispatchWindows(nullptr);
}

}  // namespace biz
