#include "app/session.h"
#include "app/ui/application.h"
#include "app/ui/program_start.h"
#include "data/unhandled_error.h"
#include "platform/ui/production_services.h"

int main(int argc, char** argv) {
    biz::Application app(argc, argv);
    static platform::ProductionServices production;
    platform::setStandingServices(&production);
    // Built once and never destroyed: at the end of the run the program ends the process itself,
    // and the line grid's rows may belong to a database that its end has closed.
    auto* session = new biz::Session;
    biz::PrepareApplication(*session);
    biz::runEndingOnError([] { biz::Main(); });
    return app.exec();
}
