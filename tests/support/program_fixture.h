#pragma once
// A fresh program folder per test: the shipped databases and pages copied into a temporary
// folder, a session of the case's own pointed at it with scripted platform services, the
// settings store kept in a temporary file, the system clock, and no windows around the logic (the
// shell and the main window's routines are the recording doubles of tests/support/recording_*.h).
// The session goes with the fixture, before the folder; answers scripted but never asked for fail
// the test.
//
// Fixtures that need open databases derive from it and open them in their own SetUp after
// calling ProgramFolderTest::SetUp().

#include "app/session.h"
#include "platform/scripted_services.h"
#include "tests/support/fresh_session.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures: texts as UTF-8, not as arrays of code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// Copies a folder's contents (recursively) into another, the copies writable by their owner;
// false when anything failed.
bool copyTree(const QString& from, const QString& to);

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The scripted services: queue answers, read what was shown.
    platform::ScriptedServices& ui() { return ui_; }
    // The session of the case: built with the fixture (before the members of a fixture deriving
    // from this one, gone after them) and gone before the program folder, its databases closed
    // while their files are still there.
    biz::Session& session() { return session_; }

    // The program folder, ending with "/".
    QString folder() const { return folder_; }
    // A file inside the program folder ("SysNC.mdb", "Dhtml/Index.htm", ".\\Temp.mdb").
    QString path(const QString& relative) const;
    bool exists(const QString& relative) const;
    // Where the shipped files come from (empty when the build has not made them).
    static QString shippedDir();
    // The INI file that holds the per-user settings during the test.
    QString settingsPath() const { return settingsPath_; }
    // A scratch folder outside the program folder, ending with "/".
    QString scratch() const { return scratch_; }

private:
    std::unique_ptr<QTemporaryDir> temp_;
    QString folder_;
    QString scratch_;
    QString settingsPath_;
    platform::ScriptedServices ui_;
    biz::Session session_;  // last but its scope: it goes first
    std::unique_ptr<runtime::SessionHandle> current_ = testsupport::prepare(session_).makeCurrent();
};

}  // namespace testsupport

using testsupport::ProgramFolderTest;
