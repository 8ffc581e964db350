#include "tests/support/helper_process.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A test that starts this binary as another copy of the program lands here.
    const int helperCode = testsupport::runRequestedHelper(argc, argv);
    if (helperCode >= 0) return helperCode;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
