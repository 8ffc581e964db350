#include "app/ui/program_start.h"

#include "app/exit.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/ui/login_dialog.h"
#include "app/ui/menu_popup.h"
#include "app/ui/program_routines.h"
#include "app/ui/splash_window.h"
#include "app/ui/about_box.h"
#include "data/databases.h"
#include "data/settings.h"
#include "data/unhandled_error.h"
#include "data/user_rights.h"
#include "tools/ui/options_dialog.h"
#include "tools/ui/server_console_window.h"
#include "workspace/main_window_view.h"
#include "platform/identity.h"
#include "platform/localisation.h"
#include "platform/platform.h"
#include "platform/termination.h"
#include "workspace/shell_routines.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <future>
#include <memory>

namespace biz {

namespace {

// What the server console's menus open in this program.
class ConsoleNeighboursOfProgram : public tools::ServerConsoleNeighbours {
public:
    explicit ConsoleNeighboursOfProgram(Session& session) : session_(session) {}
    void showImportExport() override { session_.workspace().mainWindowRoutines().showWindow(MenuWindow::ImportExport); }
    bool logOnAsOther() override {
        // As at the main window's change of user: the files are whole while the dialog is up.
        session_.data().CheckpointDatabases();
        LoginDialog* login = loadLoginDialog(session_);
        login->forgetLogIn();
        showLoginModal(session_, *login);
        const bool ok = login->loggedIn();
        unloadLoginDialog(session_);
        return ok;
    }
    bool userHasRight(const QString& right) override { return CheckUserRight(session_.data(), right); }
    void showStaffManager() override { session_.workspace().mainWindowRoutines().showWindow(MenuWindow::StaffManager); }
    void showOptions() override { OptionsDialog::instance(session_.tools(), session_.documents()).show(); }
    void showAbout(QWidget* owner) override { showAboutBox(owner); }

private:
    Session& session_;
};

// A station runs the server console in place of the main window when the options say so.
bool runsServerConsole(const DataSession& data) {
    const std::optional<QString> flag =
        ReadSetting(data, QStringLiteral("系统参数"), QStringLiteral("OrvantaServerMain Is Run"));
    return flag && settingNumber(*flag) != 0;
}

// Work of the start-up done on a thread of its own while the databases open. Whatever ends the
// program meanwhile waits for it before the process goes.
std::shared_future<void> aside(std::function<void()> work) {
    std::shared_future<void> done = std::async(std::launch::async, std::move(work)).share();
    platform::addEndHandler([done] { done.wait(); });
    return done;
}

// The first text drawn waits for the system's fonts to be listed and read: done aside, the
// splash's Chinese texts find their fonts at once.
std::shared_future<void> fillFontDatabaseAside() {
    return aside([] { QFontDatabase::families(); });
}

// The splash's first label asks whether assistive tools listen, and that waits for the session bus
// to be connected (where there is none, for the search for one to start to fail). Connected aside,
// the splash finds the answer ready.
void connectSessionBusAside() {
    aside([] { QDBusConnection::sessionBus(); });
}

// The splash made and laid out, not shown. Each thread keeps font engines of its own, so the
// faces of its texts (the Chinese ones are large) are read and shaped here, on the thread that
// paints it, while the password checks keep other threads busy.
std::unique_ptr<SplashWindow> splashLaidOut() {
    auto splash = std::make_unique<SplashWindow>();
    splash->ensurePolished();
    splash->layout()->activate();
    return splash;
}

}  // namespace

void PrepareApplication(Session& session) {
    QApplication::setApplicationName(platform::identity::title());
    platform::useChineseLocale();
    QApplication::setQuitOnLastWindowClosed(false);
    session.workspace().setShellRoutines(&programShellRoutines(session));
    session.app().setMenuPopup(&onScreenMenuPopup(session));
}

void Main(Session& session) {
    // A shutdown or the end of the desktop session ends the program as 文件 → 退出 does, every file
    // closed whole: through the exit routine once the main window is there, before it with the
    // databases closed by the program's end.
    auto working = std::make_shared<bool>(false);
    platform::onTerminationRequest([&session, working] {
        runEndingOnError([&session, working] {
            if (*working) ExitSystem(session.workspace(), 0);
            platform::EndProgram(0);
        });
    });
    const std::shared_future<void> fonts = fillFontDatabaseAside();
    connectSessionBusAside();
    // Not loaded before the databases are: a refused opening ends the program without it.
    std::unique_ptr<SplashWindow> laidOut;
    OpenProgramDatabases(session, [&] {
        fonts.wait();
        laidOut = splashLaidOut();
    });
    fonts.wait();

    if (laidOut && !splashWindow(session)) session.app().splashWindow() = laidOut.release();
    SplashWindow* splash = loadSplash(session);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    PrepareDatabasesForLogIn(session);

    LoginDialog* login = loadLoginDialog(session);
    login->forgetLogIn();
    showLoginModal(session, *login);
    if (!login->loggedIn()) platform::EndProgram();
    unloadLoginDialog(session);

    if (runsServerConsole(session.data())) {
        // No main window on this station: the console lives until the program ends.
        auto& neighbours = session.runtime().own<ConsoleNeighboursOfProgram>(session);
        session.tools().serverConsoleWindow() =
            new tools::ServerConsoleWindow(*session.data().businessDatabase(), session.data().state(), neighbours);
        return;
    }
    AfterLogin(session.workspace());
    *working = true;

    ApplyDisplayPaneState(session.workspace());
}

tools::ServerConsoleWindow* serverConsole(Session& session) {
    return static_cast<tools::ServerConsoleWindow*>(session.tools().serverConsoleWindow().data());
}

void unloadServerConsole(Session& session) {
    QPointer<QObject>& console = session.tools().serverConsoleWindow();
    delete console.data();
    console.clear();
}

}  // namespace biz
