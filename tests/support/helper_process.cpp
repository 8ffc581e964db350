/*
 * Lets the test executable start itself again as a child that runs one registered function:
 * startHelper passes the switch and a name, and runRequestedHelper in the child looks that name up
 * and returns the function's result.
 */
#include "tests/support/helper_process.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <map>
#include <string>

namespace testsupport {

namespace {

const char kHelperSwitch[] = "--test-helper";

// The map is built on first use, so registrations from static initialisers in other source files
// work whatever their order.
std::map<std::string, HelperMain>& helpers() {
    static std::map<std::string, HelperMain> registry;
    return registry;
}

}  // namespace

bool registerHelper(const char* name, HelperMain main) {
    helpers()[name] = std::move(main);
    return true;
}

std::unique_ptr<QProcess> startHelper(const QString& name, const QStringList& args) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QCoreApplication::applicationFilePath(),
                   QStringList{QString::fromLatin1(kHelperSwitch), name} + args);
    process->waitForStarted();
    return process;
}

int runRequestedHelper(int argc, char** argv) {
    // A name must follow the switch: with the switch as last argument the loop ends and the result
    // is -1.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != kHelperSwitch) continue;
        auto it = helpers().find(argv[i + 1]);
        if (it == helpers().end()) {
            std::fprintf(stderr, "no test helper called %s\n", argv[i + 1]);
            return 127;
        }
        QStringList args;
        for (int j = i + 2; j < argc; ++j) args << QString::fromLocal8Bit(argv[j]);
        return it->second(args);
    }
    return -1;
}

}  // namespace testsupport
