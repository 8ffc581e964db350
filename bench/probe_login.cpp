// The program as main.cpp starts it, ending as soon as its log-in window has been shown and
// painted: a whole process timed from outside gives the start-up figure. Run it in a program
// folder.
#include "app/session.h"
#include "app/ui/application.h"
#include "app/ui/login_dialog.h"
#include "app/ui/program_start.h"
#include "data/unhandled_error.h"
#include "platform/platform.h"
#include "platform/ui/production_services.h"

int main(int argc, char** argv) {
    biz::Application app(argc, argv);
    biz::Session session;
    const auto current = session.makeCurrent();
    static platform::ProductionServices production;
    session.platform().setStandingServices(&production);
    biz::PrepareApplication(session);
    session.app().setLoginModalRunner([](biz::LoginDialog& dialog) {
        dialog.show();
        dialog.repaint();
        QCoreApplication::processEvents();
        platform::EndProgram(0);
    });
    biz::runEndingOnError([&session] { biz::Main(session); });
    return app.exec();
}
