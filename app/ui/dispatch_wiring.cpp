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
// addresses go to the desktop; the query view is not in this build, so its area stays empty.
class DisplayPaneRoutinesOfProgram : public DisplayPaneRoutines {
public:
    explicit DisplayPaneRoutinesOfProgram(Session& session) : session_(session) {}
    void pressFunction(int number, const QString& marker) override {
        session_.functionCallMarker() = marker;
        RunFunction(number);
    }
    void openExternal(const QUrl& url) override { QDesktopServices::openUrl(url); }
    void layoutQueryView() override {}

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
    session_.menuPopup().popup(*menu, at);
}

DispatchWindows& programDispatchWindows(Session& session) { return session.own<ProgramDispatchWindows>(session); }

void setFunctionDispatch(Session& session, DispatchWindows* windows) {
    session.setDisplayPaneRoutines(&session.own<DisplayPaneRoutinesOfProgram>(session));
    session.setDispatchWindows(windows ? windows : &programDispatchWindows(session));
}

void removeFunctionDispatch(Session& session, const DispatchWindows& windows) {
    if (&session.dispatchWindows() != &windows) return;
    session.setDisplayPaneRoutines(nullptr);
    session.setDispatchWindows(nullptr);
}

}  // namespace biz
