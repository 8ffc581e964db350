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
#include "data/user_rights.h"
#include "tools/ui/options_dialog.h"
#include "tools/ui/server_console_window.h"
#include "workspace/main_window_view.h"
#include "platform/identity.h"
#include "platform/localisation.h"
#include "platform/platform.h"
#include "workspace/shell_routines.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

namespace biz {

namespace {

// What the server console's menus open in this program.
class ConsoleNeighboursOfProgram : public tools::ServerConsoleNeighbours {
public:
    explicit ConsoleNeighboursOfProgram(Session& session) : session_(session) {}
    void showImportExport() override { session_.workspace().mainWindowRoutines().showWindow(MenuWindow::ImportExport); }
    bool logOnAsOther() override {
        // As at the main window's change of user: the files are whole while the dialog is up.
        CheckpointDatabases();
        LoginDialog* login = loadLoginDialog(session_);
        login->OK = false;
        showLoginModal(session_, *login);
        const bool ok = login->OK;
        unloadLoginDialog(session_);
        return ok;
    }
    bool userHasRight(const QString& right) override { return CheckUserRight(right); }
    void showStaffManager() override { session_.workspace().mainWindowRoutines().showWindow(MenuWindow::StaffManager); }
    void showOptions() override { OptionsDialog::instance(session_.documents()).show(); }
    void showAbout(QWidget* owner) override { showAboutBox(owner); }

    // The console of this run while it lives.
    QPointer<tools::ServerConsoleWindow> console;

private:
    Session& session_;
};

// A station runs the server console in place of the main window when the options say so.
bool runsServerConsole() {
    const std::optional<QString> flag = ReadSetting(QStringLiteral("系统参数"), QStringLiteral("OrvantaServerMain Is Run"));
    return flag && settingNumber(*flag) != 0;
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
    OpenProgramDatabases(session);

    SplashWindow* splash = loadSplash(session);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    PrepareDatabasesForLogIn(session);

    LoginDialog* login = loadLoginDialog(session);
    login->OK = false;
    showLoginModal(session, *login);
    if (!login->OK) platform::EndProgram();
    unloadLoginDialog(session);

    if (runsServerConsole()) {
        // No main window on this station: the console lives until the program ends.
        auto& neighbours = session.runtime().own<ConsoleNeighboursOfProgram>(session);
        neighbours.console = new tools::ServerConsoleWindow(*businessDatabase(), neighbours);
        return;
    }
    AfterLogin();

    ApplyDisplayPaneState();
}

tools::ServerConsoleWindow* serverConsole(Session& session) {
    return session.runtime().own<ConsoleNeighboursOfProgram>(session).console;
}

void unloadServerConsole(Session& session) {
    QPointer<tools::ServerConsoleWindow>& console = session.runtime().own<ConsoleNeighboursOfProgram>(session).console;
    delete console.data();
    console.clear();
}

}  // namespace biz
