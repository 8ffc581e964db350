#include "app/ui/application.h"
#include "platform/ui/production_services.h"
#include "runtime/secret.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"
#include "tests/support/helper_process.h"

#include <gtest/gtest.h>

// The main of the tests that show windows (tests/CMakeLists.txt says which). The program's own
// application object: an error that an event lets through ends the program in a test as it does
// in the program.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    biz::Application app(argc, argv);
    // A test that installs no scripted services meets the real dialogs, as the program does.
    static platform::ProductionServices production;
    // A test that starts this binary as another copy of the program lands here, with a session
    // of its own; every session a test builds gets these services.
    testsupport::sessionDefaults() = [](biz::Session& session) {
        session.platform().setStandingServices(&production);
    };
    biz::Session helperSession;
    const auto current = testsupport::prepare(helperSession).makeCurrent();
    const int helperCode = testsupport::runRequestedHelper(argc, argv);
    if (helperCode >= 0) return helperCode;
    // Staff password hashes at a low count: a test hashes and checks many, and the count does not
    // change the way through the code. The hashing's own tests restore the real count.
    testsupport::sessionDefaults() = [](biz::Session& session) {
        session.platform().setStandingServices(&production);
        session.runtime().setPasswordIterations(2000);
    };
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::buildFreshSessionPerTest();
    return RUN_ALL_TESTS();
}
