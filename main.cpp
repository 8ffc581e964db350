#include "app/session.h"
#include "app/ui/application.h"
#include "app/ui/program_start.h"
#include "data/unhandled_error.h"
#include "platform/ui/production_services.h"

int main(int argc, char** argv) {
    biz::Application app(argc, argv);
    static platform::ProductionServices production;
    // Built once and never destroyed: at the end of the run the program ends the process itself,
    // and the line grid's rows may belong to a database that its end has closed.
    auto* session = new biz::Session;
    // The one session of the run, found through the process-wide handle by the code not yet
    // handed its part; never taken back, as the session is never destroyed.
    session->makeCurrent().release();
    // The real dialogs live above the layers that ask for them: the session is handed them here.
    session->platform().setStandingServices(&production);
    biz::PrepareApplication(*session);
    biz::runEndingOnError([session] { biz::Main(*session); });
    return app.exec();
}
