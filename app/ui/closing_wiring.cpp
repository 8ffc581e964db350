/*
 * Gives the closing of tasks its access to the screen through a ClosingView that holds only the
 * session. The view asks the session for window, display pane and task bar list at each call, so
 * it can be set before the main window exists.
 */
#include "app/ui/closing_wiring.h"

#include "app/session.h"
#include "app/ui/main_window.h"
#include "documents/closing.h"
#include "staff/attendance_posting.h"
#include "workspace/display.h"
#include "workspace/task_bar_list.h"

namespace biz {

namespace {

class MainWindowClosingView : public ClosingView {
public:
    explicit MainWindowClosingView(Session& session) : session_(session) {}
    void hidePanes() override {
        MainWindow* window = session_.app().mainWindow();
        // Without a main window there are no panes to hide.
        if (!window) return;
        // The property bar, the task bar, the display pane, the line grid and the tree.
        for (int pane : {1, 2, 4, 5, 6}) window->setPaneVisible(pane, false);
    }
    // Clears the result only; the pane itself is hidden by hidePanes.
    void hideDisplayResult() override { session_.workspace().displayPaneView().hideResult(); }
    QString shownTraderIndex() const override { return session_.workspace().taskBarList().shownRecordKey(); }

private:
    Session& session_;
};

}  // namespace

void setTaskClosing(Session& session) {
    // The documents part receives plain addresses; the session's runtime holds both objects.
    session.documents().setClosingView(&session.runtime().own<MainWindowClosingView>(session));
    session.documents().setAttendancePosting(&session.runtime().own<StaffAttendancePosting>());
}

}  // namespace biz
