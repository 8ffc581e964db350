#pragma once
// The app's part of the program session (app/session.h): the routines the function dispatch and
// the windows of app/ui ask of the program (do-nothing ones until the program's load sets its
// own), and the windows of the run while they live.

#include "app/dispatch_routines.h"
#include "app/window_routines.h"
#include "queries/queries_session.h"
#include "runtime/held.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace biz {

class FunctionPanel;
class LoginDialog;
class MainWindow;

// How the login dialog is shown modally: tests put a script in the place of the user; an empty
// runner is the modal showing.
using LoginModalRunner = std::function<void(LoginDialog&)>;
class TaskBarPane;

class AppSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession, platform::PlatformSession,
                                              DataSession, WorkspaceSession, DocumentSession, PrintingSession,
                                              QueriesSession> {
public:
    explicit AppSession(const Refs& lower);
    ~AppSession();

    // Each setter takes an implementation (not owned); nullptr gives the do-nothing one back.
    DispatchRoutines& dispatchRoutines() { return dispatchRoutines_.get(); }
    void setDispatchRoutines(DispatchRoutines* routines) { dispatchRoutines_.set(routines); }
    DispatchWindows& dispatchWindows() { return dispatchWindows_.get(); }
    void setDispatchWindows(DispatchWindows* windows) { dispatchWindows_.set(windows); }
    TaskBarRoutines& taskBarRoutines() { return taskBarRoutines_.get(); }
    void setTaskBarRoutines(TaskBarRoutines* routines) { taskBarRoutines_.set(routines); }
    MenuPopup& menuPopup() { return menuPopup_.get(); }
    void setMenuPopup(MenuPopup* popup) { menuPopup_.set(popup); }

    // The call marker (the Tag of the function panel's template button Command8(0)) of the
    // function dispatch: empty for a button press; "图标被按下" when the display pane's
    // command-file poller calls. A query menu then pops up at the pointer instead of under the
    // button. Every call ends by emptying it.
    QString& functionCallMarker() { return functionCallMarker_; }
    // The name of the lock that keeps one copy of the program per user (app/startup.h); empty:
    // the settings folder's name.
    const QString& singleInstanceName() const { return singleInstanceName_; }
    void setSingleInstanceName(const QString& name) { singleInstanceName_ = name; }

    const LoginModalRunner& loginModalRunner() const { return loginModalRunner_; }
    void setLoginModalRunner(LoginModalRunner runner) { loginModalRunner_ = std::move(runner); }
    // The login dialog while it is loaded (app/ui/login_dialog.h).
    QPointer<LoginDialog>& loginDialog() { return loginDialog_; }

    // The windows of the run, each set by itself while it lives; nullptr before it is built and
    // after it went.
    MainWindow* mainWindow() const { return mainWindow_; }
    void setMainWindow(MainWindow* window) { mainWindow_ = window; }
    TaskBarPane* taskBarPane() const { return taskBarPane_; }
    void setTaskBarPane(TaskBarPane* pane) { taskBarPane_ = pane; }
    FunctionPanel* functionPanel() const { return functionPanel_; }
    void setFunctionPanel(FunctionPanel* panel) { functionPanel_ = panel; }
    // The splash and the screen capture window, each made when first shown and kept until
    // unloaded; the session deletes what is left of them when it ends.
    QPointer<QObject>& splashWindow() { return splashWindow_; }
    QPointer<QObject>& screenCaptureWindow() { return screenCaptureWindow_; }

private:
    runtime::Held<DispatchRoutines> dispatchRoutines_;
    runtime::Held<DispatchWindows> dispatchWindows_;
    runtime::Held<TaskBarRoutines> taskBarRoutines_;
    runtime::Held<MenuPopup> menuPopup_;
    MainWindow* mainWindow_ = nullptr;
    TaskBarPane* taskBarPane_ = nullptr;
    FunctionPanel* functionPanel_ = nullptr;
    QPointer<QObject> splashWindow_;
    QPointer<QObject> screenCaptureWindow_;
    QString functionCallMarker_;
    QString singleInstanceName_;
    LoginModalRunner loginModalRunner_;
    QPointer<LoginDialog> loginDialog_;
};

}  // namespace biz
