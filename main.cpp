#include "app/ui/application.h"
#include "app/ui/program_start.h"
#include "data/unhandled_error.h"
#include "platform/ui/production_services.h"

int main(int argc, char** argv) {
    biz::Application app(argc, argv);
    static platform::ProductionServices production;
    platform::setStandingServices(&production);
    biz::PrepareApplication();
    biz::runEndingOnError([] { biz::Main(); });
    return app.exec();
}
