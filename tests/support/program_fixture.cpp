/*
 * Gives each test a temporary root with a program folder, a scratch folder and a settings file,
 * and points the case's session at them. SetUp makes the folders first, then fills the program
 * folder from the shipped files if there are any, and last connects the session to the scripted
 * services and recording doubles.
 */
#include "tests/support/fresh_session.h"
#include "tests/support/program_fixture.h"

#include "data/app_state.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/recording_shell.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString ProgramFolderTest::shippedDir() {
#ifdef BIZ_SHIPPED_DIR
    const QString dir = QString::fromUtf8(BIZ_SHIPPED_DIR);
    if (QFileInfo(dir).isDir()) return dir;
#endif
    return QString();
}

// Carries on after a failure and remembers it in the result, so one bad file does not keep the
// rest from being copied.
bool copyTree(const QString& from, const QString& to) {
    const QDir source(from);
    bool ok = QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString target = QDir(to).filePath(source.relativeFilePath(info.filePath()));
        if (info.isDir()) {
            // mkpath stands before "&& ok" so that it still runs once ok is false; the file copy
            // below does the same.
            ok = QDir().mkpath(target) && ok;
        } else {
            QDir().mkpath(QFileInfo(target).absolutePath());
            // QFile::copy does not overwrite, so a file already present in the target counts as a
            // failure.
            ok = QFile::copy(info.filePath(), target) && ok;
            // Shipped files may be read-only in the build tree; the program writes to its copies.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return ok;
}

void ProgramFolderTest::SetUp() {
    temp_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(temp_->isValid()) << temp_->errorString().toStdString();
    const QDir root(temp_->path());
    folder_ = root.filePath(QStringLiteral("program")) + QLatin1Char('/');
    scratch_ = root.filePath(QStringLiteral("scratch")) + QLatin1Char('/');
    settingsPath_ = root.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir().mkpath(folder_));
    ASSERT_TRUE(QDir().mkpath(scratch_));

    const QString shipped = shippedDir();
    if (!shipped.isEmpty()) { ASSERT_TRUE(copyTree(shipped, folder_)) << "copying " << shipped.toStdString(); }

    // The current session is this fixture's own session_, made current by the current_ member
    // before SetUp runs.
    testsupport::session().data().state().programFolder = folder_;
    // The session keeps a pointer to ui_, which is declared before session_ and therefore outlives
    // it.
    session_.platform().setServices(&ui_);
    session_.platform().setSettingsFile(settingsPath_);
    // No windows around the logic: the shell and the main window's routines are the recording
    // doubles, which a fixture that builds windows or a test may script.
    useRecordingShell();
    useRecordingMainWindowRoutines();
}

void ProgramFolderTest::TearDown() {
    // Runs while the session and folder still exist; they go later, with the fixture's members.
    EXPECT_EQ(ui_.pendingAnswers(), 0) << "scripted answers were never asked for";
}

QString ProgramFolderTest::path(const QString& relative) const { return biz::programPath(testsupport::session().data().state(), relative); }

bool ProgramFolderTest::exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }

}  // namespace testsupport
