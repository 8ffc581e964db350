#pragma once
// Child processes made of the test binary itself: a test registers a helper by name and starts
// its own executable in that mode, to see what another running copy of the program sees.
//
//   TEST_HELPER(holdLock) { ...; return 0; }   // args: the helper's arguments
//   auto child = testsupport::startHelper("holdLock", {"name"});

#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>

namespace testsupport {

using HelperMain = std::function<int(const QStringList& args)>;

bool registerHelper(const char* name, HelperMain main);

// Starts this executable in helper mode `name`; waits until it has started (not finished).
std::unique_ptr<QProcess> startHelper(const QString& name, const QStringList& args = {});

// Called by the test main after the application object exists: runs the helper named on the
// command line ("--test-helper NAME ARGS...") and gives its exit code; -1 when none is named.
int runRequestedHelper(int argc, char** argv);

}  // namespace testsupport

#define TEST_HELPER(name)                                                                     \
    static int testHelper_##name(const QStringList& args);                                   \
    static const bool testHelperRegistered_##name =                                          \
        ::testsupport::registerHelper(#name, &testHelper_##name);                            \
    static int testHelper_##name([[maybe_unused]] const QStringList& args)
