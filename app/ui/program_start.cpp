#include "app/ui/program_start.h"

#include "app/exit.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/ui/login_dialog.h"
#include "app/ui/menu_popup.h"
#include "app/ui/program_routines.h"
#include "app/ui/splash_window.h"
#include "platform/identity.h"
#include "platform/localisation.h"
#include "platform/platform.h"
#include "workspace/shell_routines.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>

namespace biz {

void PrepareApplication(Session& session) {
    QApplication::setApplicationName(platform::identity::title());
    platform::useChineseLocale();
    QApplication::setQuitOnLastWindowClosed(false);
    session.setShellRoutines(&programShellRoutines(session));
    session.setMenuPopup(&onScreenMenuPopup(session));
}

void Main(Session& session) {
    OpenProgramDatabases(session);

    SplashWindow* splash = loadSplash(session);
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    PrepareDatabasesForLogIn();

    LoginDialog* login = loadLoginDialog(session);
    login->OK = false;
    showLoginModal(session, *login);
    if (!login->OK) platform::EndProgram();
    unloadLoginDialog(session);

    AfterLogin();

    ApplyDisplayPaneState();
}

}  // namespace biz
