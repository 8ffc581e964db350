#include "app/startup.h"
#include "data/unhandled_error.h"
#include "platform/identity.h"
#include "platform/localisation.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::identity::title());
    platform::useChineseLocale();
    // The program ends through its exit routine, never because a window happened to close.
    QApplication::setQuitOnLastWindowClosed(false);
    biz::runEndingOnError([] { biz::Main(); });
    return app.exec();
}
