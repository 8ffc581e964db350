#pragma once
// The end of the program and the log-in of another user without a restart.

#include <QObject>

class QTimer;

namespace biz {

class WorkspaceSession;

// The exit routine: stores the display pane's window state, asks "确认退出系统吗？" when `ask` is
// True (-1), leaves the current task, writes the exit line of the operation log, unloads the
// main window and ends the program. Returns only when the user answered Cancel.
void ExitSystem(int ask);
// The flag is a 16-bit True (-1), not a C++ bool: ExitSystem(true) would exit without asking.
void ExitSystem(bool) = delete;

// 用其他身份登录(&R) once the login dialog's showing ended (ChongXinDengLu, app/ui/change_of_user.h,
// shows it): after a good log-in, whose user is now current, the task that is open stays only
// when the new user holds its right; a failed one says so and ends the program.
void FinishChangeOfUser(WorkspaceSession& workspace, bool loggedIn);

// The main window's close rules: a close asked for from the window's own controls (its close
// button, Alt+F4, the window menu) is refused and the exit routine runs with its question right
// after; a close the program makes itself goes through untouched.
class MainWindowCloseGuard : public QObject {
    Q_OBJECT
public:
    // Watches the close events of `mainWindow`, which owns the guard.
    explicit MainWindowCloseGuard(QObject* mainWindow);

    // The close request; `fromControlMenu` when the user asked for it through the window's
    // controls. True when the close may go ahead.
    bool QueryUnload(bool fromControlMenu);
    // The exit timer's tick: the exit routine with its question; a Cancel stops the timer.
    void Timer1_Timer();

    QTimer* Timer1 = nullptr;  // 10 ms, started by a refused close

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace biz
