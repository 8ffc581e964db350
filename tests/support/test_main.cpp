#include "platform/scripted_services.h"
#include "runtime/secret.h"
#include "tests/support/fresh_session.h"
#include "tests/support/helper_process.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The main of the logic tests: a GUI application without Qt Widgets, so that a logic test that
// builds a window does not link (the windows' tests have tests/support/ui/test_main.cpp).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Logic has no real dialog to meet: a dialog that no test scripted fails the test that asks.
    static platform::ScriptedServices standing;
    standing.setWhenUnscripted(platform::ScriptedServices::WhenUnscripted::Refuse);
    // A test that starts this binary as another copy of the program lands here, with a session
    // of its own; every session a test builds gets these services.
    testsupport::sessionDefaults() = [](biz::Session& session) {
        session.platform().setStandingServices(&standing);
    };
    biz::Session helperSession;
    const auto current = testsupport::prepare(helperSession).makeCurrent();
    const int helperCode = testsupport::runRequestedHelper(argc, argv);
    if (helperCode >= 0) return helperCode;
    // Staff password hashes at a low count: a test hashes and checks many, and the count does not
    // change the way through the code. The hashing's own tests restore the real count.
    testsupport::sessionDefaults() = [](biz::Session& session) {
        session.platform().setStandingServices(&standing);
        session.runtime().setPasswordIterations(2000);
    };
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::buildFreshSessionPerTest();
    return RUN_ALL_TESTS();
}
