#pragma once
// A program folder with its databases open as after start-up, for the log-in, rights, log and
// exit tests: the business database created and seeded by the first opening, Only.mdb held
// exclusively, the shell's recording double installed fresh, the log of the run emptied, and no
// login dialog loaded.

#include "app/ui/login_dialog.h"
#include "app/ui/splash_window.h"
#include "data/data_session.h"
#include "data/operation_log.h"
#include "tests/support/fresh_session.h"
#include "tests/support/recording_shell.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/program_settings.h"
#include "runtime/clock.h"
#include "runtime/secret.h"
#include "tests/support/program_fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <utility>
#include <vector>

namespace shelltest {

using Fields = std::vector<std::pair<QString, QString>>;

// The shell's own state between cases: its double, the log of the run, a loaded login dialog and
// splash, the scripted login.
inline void resetShell() {
    if (biz::LoginDialog* dialog = biz::loginDialog(testsupport::session())) {
        dialog->probe().lockTimer->stop();
        dialog->forgetLogIn();
        biz::unloadLoginDialog(testsupport::session());
    }
    biz::unloadSplash(testsupport::session());
    // The unloaded windows go, as the event loop of the run would delete them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::useRecordingShell();
    testsupport::session().data().operationLog() = {};
    testsupport::session().app().setLoginModalRunner(nullptr);
}

inline dao::Database& dataDb() { return *testsupport::session().data().businessDatabase(); }

// Adds a staff row of group `group`; the password is stored as a salted hash unless `clearText`.
inline void addStaff(const QString& number, const QString& password, const Fields& fields = {},
                     const QString& group = QStringLiteral("Administrator "), bool clearText = false) {
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2"));
    rs->AddNew();
    rs->SetValue(QStringLiteral("T20"), number);
    rs->SetValue(QStringLiteral("T37"), number + QStringLiteral("的名字"));
    rs->SetValue(QStringLiteral("PasswordS"), clearText ? password : runtime::hashSecret(password));
    rs->SetValue(QStringLiteral("ZHU"), group);
    for (const auto& [field, value] : fields) rs->SetValue(field, value);
    rs->Update();
}

inline void addGroup(const QString& name, const QString& rights) {
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select * From Zhu"));
    rs->AddNew();
    rs->SetValue(QStringLiteral("Zhu3Ming2"), name);
    rs->SetValue(QStringLiteral("Quan2Xian4"), rights);
    rs->Update();
}

// A field of the first staff row with exactly this number.
inline QString staffField(const QString& number, const QString& field) {
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2"));
    for (; !rs->Eof(); rs->MoveNext())
        if (rs->Value(QStringLiteral("T20")).displayText() == number) return rs->Value(field).displayText();
    return QStringLiteral("<no row>");
}

inline void setStaffField(const QString& number, const QString& field, const QString& value) {
    auto rs = dataDb().OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2"));
    for (; !rs->Eof(); rs->MoveNext()) {
        if (rs->Value(QStringLiteral("T20")).displayText() != number) continue;
        rs->Edit();
        rs->SetValue(field, value);
        rs->Update();
    }
}

// The actions of the rows of 日志, in table order.
inline QStringList logActions() {
    QStringList actions;
    auto rs = testsupport::session().data().state().onlyDb->OpenRecordset(QStringLiteral("Select * From 日志"));
    for (; !rs->Eof(); rs->MoveNext()) actions << rs->Value(QStringLiteral("动作")).displayText();
    return actions;
}

inline void fixClock(const QDateTime& at) {
    testsupport::session().runtime().setClock([at] { return at; });
}

// Logs in through the dialog's own handler, as a user typing and pressing 确定.
inline void typeAndPressOK(biz::LoginDialog& dialog, const QString& number, const QString& password) {
    dialog.probe().userName->setText(number);
    dialog.probe().password->setText(password);
    dialog.cmdOK_Click();
}

class ShellTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        if (HasFatalFailure()) return;
        resetShell();
        biz::LoadDatabasePasswords(testsupport::session().data().state());
        ASSERT_TRUE(testsupport::session().data().OpenDatabases());
        ASSERT_TRUE(testsupport::session().data().databaseIsOpen(biz::HeldDatabase::Business)) << "the business database did not open";
        testsupport::session().data().state().onlyDb = dao::DBEngine::OpenDatabase(path(QStringLiteral("Only.mdb")), true, false);
    }

    void TearDown() override {
        resetShell();
        ProgramFolderTest::TearDown();
    }

    // The seeded administrator.
    static QString adminNumber() { return QStringLiteral("Administrator"); }
    static QString adminPassword() { return biz::seededAdministratorPassword(testsupport::session().data().state()); }
    // The seeded administrator is the logged-in user.
    static void logInAsAdministrator() {
        testsupport::session().data().state().userNumber = adminNumber();
        testsupport::session().data().state().userName = QStringLiteral("系统管理员");
    }
};

}  // namespace shelltest
