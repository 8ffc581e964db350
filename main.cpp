#include "app/application.h"
#include "app/startup.h"
#include "data/unhandled_error.h"

int main(int argc, char** argv) {
    biz::Application app(argc, argv);
    biz::PrepareApplication();
    biz::runEndingOnError([] { biz::Main(); });
    return app.exec();
}
