#include "app/startup.h"
#include "data/unhandled_error.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    biz::PrepareApplication();
    biz::runEndingOnError([] { biz::Main(); });
    return app.exec();
}
