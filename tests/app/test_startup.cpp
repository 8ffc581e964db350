#include "tests/support/fresh_session.h"
#include "tests/support/shell_fixture.h"

#include "app/session.h"
#include "app/exit.h"
#include "app/startup.h"
#include "app/ui/program_start.h"
#include "data/settings.h"
#include "data/upgrade.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "platform/single_instance.h"
#include "workspace/main_window_view.h"
#include "tests/support/database_fixture.h"
#include "tests/support/file_alone.h"
#include "tests/support/helper_process.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/recording_shell.h"

#include <QLabel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace shelltest;

namespace {

// The data part of the case's session.
biz::DataSession& dataPart() { return testsupport::session().data(); }

// Another copy of the program: holds what it is asked to hold until its input closes.
int holdUntilInputCloses() {
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

}  // namespace

TEST_HELPER(holdOnlyDatabase) {
    auto db = dao::DBEngine::OpenDatabase(args.value(0), true, false);
    return holdUntilInputCloses();
}

TEST_HELPER(holdSingleInstance) {
    if (!platform::acquireSingleInstance(args.value(0))) return 2;
    return holdUntilInputCloses();
}

// A copy of the program running over the program folder `args[0]`: it holds the lock the
// start-up takes for that folder.
TEST_HELPER(runOverFolder) {
    testsupport::session().data().state().programFolder = args.value(0) + QLatin1Char('/');
    if (!platform::acquireSingleInstance(biz::singleInstanceName(testsupport::session()))) return 2;
    return holdUntilInputCloses();
}

// The production end of a run: the end handlers, then the process ends with the code.
class EndingServices : public platform::ScriptedServices {
public:
    [[noreturn]] void endProgram(int code) override {
        platform::runEndHandlers();
        std::fflush(nullptr);
        std::exit(code);
    }
};

// A copy of the program over the folder args[0] (settings file args[1]), logged in as the
// administrator (password args[2]), that writes a day's work into each of its files and then
// runs its event loop until something ends it.
TEST_HELPER(workUntilEnded) {
    static EndingServices services;
    testsupport::session().platform().setServices(&services);
    testsupport::session().data().state().programFolder = args.value(0);
    testsupport::session().platform().setSettingsFile(args.value(1));
    testsupport::useRecordingShell();
    testsupport::useRecordingMainWindowRoutines();
    testsupport::recordingShell().actions[QStringLiteral("workspace")] = [] { biz::unloadSplash(testsupport::session()); };
    const QString password = args.value(2);
    testsupport::session().app().setLoginModalRunner(
        [password](biz::LoginDialog& d) { typeAndPressOK(d, QStringLiteral("Administrator"), password); });
    biz::Main(testsupport::session());
    for (const QString& key : {biz::kDataDbKey, biz::kSettingsDbKey, biz::kTempDbKey}) {
        dao::DatabasePtr db = dataPart().requireDatabase(key);
        db->Execute(QStringLiteral("Create Table 当天 (A Text(20))"));
        db->Execute(QStringLiteral("Insert Into 当天 (A) Values ('销售')"));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

class StartupTest : public ProgramFolderTest {
protected:
    struct FileOfTheDay {
        QString key, file, password;
    };
    // Each file, copied alone as the end left it, holds the day's row, and the lock database the
    // exit's log line.
    template <typename Files>
    void expectEachFileAloneHoldsTheDay(const Files& files) {
        for (const auto& f : files) {
            SCOPED_TRACE(f.key.toStdString());
            dao::DatabasePtr copy = testsupport::openCopyOfFileAlone(f.file, scratch() + QStringLiteral("backup"), f.password);
            ASSERT_TRUE(copy);
            EXPECT_EQ(testsupport::queryRows(*copy, QStringLiteral("Select A From 当天")), QList<QStringList>{{QStringLiteral("销售")}});
        }
        dao::DatabasePtr only = testsupport::openCopyOfFileAlone(path(QStringLiteral("Only.mdb")), scratch() + QStringLiteral("backup"));
        ASSERT_TRUE(only);
        EXPECT_EQ(testsupport::queryRows(*only, QStringLiteral("Select 动作 From 日志 Where 动作 Like '*退出系统*'")).size(), 1);
    }

    void SetUp() override {
        ProgramFolderTest::SetUp();
        if (HasFatalFailure()) return;
        resetShell();
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(folder());
        instance_ = QStringLiteral("tradedesk-test-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(::testing::UnitTest::GetInstance()->random_seed() + serial_++);
        session().app().setSingleInstanceName(instance_);

        // The shell's double stands in for the main window and the display pane; it records into
        // calls.
        testsupport::recordingShell().actions[QStringLiteral("workspace")] = [] { biz::unloadSplash(testsupport::session()); };
    }

    void TearDown() override {
        for (auto& child : children_) {
            child->closeWriteChannel();
            child->waitForFinished(10000);
        }
        resetShell();
        platform::releaseSingleInstance(instance_);
        QDir::setCurrent(previousDir_);
        ProgramFolderTest::TearDown();
    }

    void loginAs(const QString& number, const QString& password) {
        testsupport::session().app().setLoginModalRunner([this, number, password](biz::LoginDialog& d) {
            calls << QStringLiteral("login");
            EXPECT_TRUE(biz::splashWindow(testsupport::session()) && biz::splashWindow(testsupport::session())->isVisible());
            typeAndPressOK(d, number, password);
        });
    }

    // Starts another copy of the program that holds something until the test ends.
    void startHolder(const QString& helper, const QString& arg) {
        children_.push_back(testsupport::startHelper(helper, {arg}));
        QProcess& child = *children_.back();
        ASSERT_TRUE(child.waitForReadyRead(20000)) << child.readAllStandardError().toStdString();
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("ready"));
    }

    int logRowCount() {
        auto db = dao::DBEngine::OpenDatabase(path(QStringLiteral("Only.mdb")), false, true);
        auto rs = db->OpenRecordset(QStringLiteral("Select * From 日志"));
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext()) ++n;
        return n;
    }

    QStringList& calls = testsupport::recordingShell().calls;
    QString instance_;
    QString previousDir_;
    std::vector<std::unique_ptr<QProcess>> children_;
    static inline int serial_ = 0;
};

TEST_F(StartupTest, GoodStartLogsInAndGivesTheDisplayPaneItsState) {
    loginAs(QStringLiteral("Administrator"), biz::seededAdministratorPassword(testsupport::session().data().state()));
    biz::Main(testsupport::session());

    EXPECT_EQ(calls, (QStringList{QStringLiteral("login"), QStringLiteral("workspace"), QStringLiteral("pane 2")}));
    EXPECT_EQ(testsupport::session().data().state().programFolder, QDir::currentPath() + QLatin1Char('/'));
    EXPECT_EQ(testsupport::session().data().state().userNumber, QStringLiteral("Administrator"));
    EXPECT_EQ(testsupport::session().data().state().userName, QStringLiteral("系统管理员"));
    EXPECT_EQ(biz::loginDialog(testsupport::session()), nullptr);  // unloaded after the good log-in
    EXPECT_EQ(biz::ReadSetting(dataPart(), QStringLiteral("系统临时数据"), QStringLiteral("登陆用户编号")),
              QStringLiteral("Administrator"));
    EXPECT_EQ(biz::ReadSetting(dataPart(), QStringLiteral("系统参数"), QStringLiteral("导航")), QStringLiteral("2"));
    EXPECT_EQ(logActions(), QStringList{QStringLiteral("----------登陆----------")});
    EXPECT_TRUE(testsupport::session().data().state().onlyDb && testsupport::session().data().state().onlyDb->IsExclusive());
    EXPECT_FALSE(ui().ended());
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(StartupTest, StoredDisplayPaneStateIsHandedOn) {
    {
        // The row as an earlier exit left it.
        biz::LoadDatabasePasswords(testsupport::session().data().state());
        ASSERT_TRUE(dataPart().OpenDatabases());
        biz::WriteSetting(dataPart(), QStringLiteral("系统参数"), QStringLiteral("导航"), QStringLiteral("0"));
        session().resetState();
    }
    loginAs(QStringLiteral("Administrator"), biz::seededAdministratorPassword(testsupport::session().data().state()));
    biz::Main(testsupport::session());
    EXPECT_EQ(calls.last(), QStringLiteral("pane 0"));
}

// Units an earlier units editor stored with its default count of 1 get the count their formula
// gives at the next start; a row whose formula is "1" (a smallest unit, or a row of an older
// release that kept its packing) and a row whose formula gives no count keep theirs.
TEST_F(StartupTest, UnitsStoredWithoutTheirCountsAreMendedAtTheStart) {
    {
        biz::LoadDatabasePasswords(testsupport::session().data().state());
        ASSERT_TRUE(dataPart().OpenDatabases());
        biz::UpgradeDatabases(testsupport::session().data());
        const char* rows[][4] = {{"G1", "瓶", "1", "1"},         {"G1", "箱", "12*瓶", "1"},  {"G1", "件", "(箱+3*瓶)/3", "1"},
                                 {"G1", "打", "1", "12"},        {"G1", "袋", "盒*3", "1"},   {"G2", "箱", "24", "1"}};
        for (const auto& r : rows)
            dataPart().businessDatabase()->Execute(
                QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T318,T99) Values(?,?,?,?)"), 0,
                {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]).toDouble()});
        // As a file of an older release: its upgrade level not yet reached.
        dataPart().businessDatabase()->Execute(
            QStringLiteral("Delete From SysIniS Where Index = ? And Name = ?"), dao::dbFailOnError,
            {QStringLiteral("系统参数"), QStringLiteral("数据库升级")});
        session().resetState();
    }
    loginAs(QStringLiteral("Administrator"), biz::seededAdministratorPassword(testsupport::session().data().state()));
    biz::Main(testsupport::session());
    EXPECT_EQ(testsupport::queryRows(*testsupport::session().data().businessDatabase(),
                        QStringLiteral("Select T5, T17, T99 From Ji4Liang2Gui1Ge2 Order By T5, T99, T17")),
              (QList<QStringList>{{"G1", "瓶", "1"}, {"G1", "袋", "1"}, {"G1", "件", "5"}, {"G1", "打", "12"}, {"G1", "箱", "12"},
                                  {"G2", "箱", "24"}}));
}

TEST_F(StartupTest, CancelledOrRefusedLogInEndsWithoutALogLine) {
    struct Case {
        const char* name;
        std::function<void(biz::LoginDialog&)> user;
    } cases[] = {
        {"cancel", [](biz::LoginDialog& d) { d.cmdCancel_Click(); }},
        {"refused by the account policy",
         [](biz::LoginDialog& d) {
             setStaffField(QStringLiteral("Administrator"), QStringLiteral("ZYB"), QStringLiteral("1"));
             typeAndPressOK(d, QStringLiteral("Administrator"), biz::seededAdministratorPassword(testsupport::session().data().state()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::session().app().setLoginModalRunner(c.user);
        EXPECT_THROW(biz::Main(testsupport::session()), platform::ProgramEnded);
        EXPECT_TRUE(ui().ended());
        EXPECT_FALSE(calls.contains(QStringLiteral("workspace")));
        EXPECT_TRUE(testsupport::session().data().state().userNumber.isEmpty());
        session().resetState();  // the end of the program lets the lock database go
        EXPECT_EQ(logRowCount(), 0);
        resetShell();
        platform::releaseSingleInstance(instance_);
        ui().clear();
    }
}

// A shop's backup is a copy of each database file alone, taken once the program has ended.
TEST_F(StartupTest, AfterACleanExitEachFileAloneHoldsTheDay) {
    loginAs(QStringLiteral("Administrator"), biz::seededAdministratorPassword(testsupport::session().data().state()));
    biz::Main(testsupport::session());
    const biz::AppState& s = testsupport::session().data().state();
    const FileOfTheDay files[] = {
        {biz::kDataDbKey, dataPart().dataFilePath(), s.dataPassword},
        {biz::kSettingsDbKey, path(biz::kSettingsDbKey), s.sysPassword},
        {biz::kTempDbKey, path(biz::kTempDbKey), s.tempPassword},
    };
    for (const auto& f : files) {
        dao::DatabasePtr db = dataPart().requireDatabase(f.key);
        db->Execute(QStringLiteral("Create Table 当天 (A Text(20))"));
        db->Execute(QStringLiteral("Insert Into 当天 (A) Values ('销售')"));
    }

    ui().setRunEndHandlers(true);  // as the production end runs them before the process ends
    EXPECT_THROW(biz::ExitSystem(testsupport::session().workspace(), 0), platform::ProgramEnded);

    // Nothing else of the process closes anything: the files are copied as the end left them.
    expectEachFileAloneHoldsTheDay(files);
}

// The system shutting down (or the desktop session ending) sends the running program SIGTERM:
// it ends as 文件 → 退出 does, its exit logged and each file alone holding the day.
TEST_F(StartupTest, TerminationByTheSystemEndsAsTheExitDoes) {
    const biz::AppState& s = testsupport::session().data().state();
    biz::LoadDatabasePasswords(testsupport::session().data().state());
    std::unique_ptr<QProcess> program = testsupport::startHelper(
        QStringLiteral("workUntilEnded"), {folder(), settingsPath(), biz::seededAdministratorPassword(s)});
    ASSERT_TRUE(program->waitForReadyRead(60000)) << program->readAllStandardError().toStdString();
    ASSERT_EQ(program->readLine().trimmed(), QByteArray("ready")) << program->readAllStandardError().toStdString();
    ASSERT_EQ(::kill(pid_t(program->processId()), SIGTERM), 0);
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << program->readAllStandardError().toStdString();
    EXPECT_EQ(program->exitCode(), 0);

    const FileOfTheDay files[] = {
        {biz::kDataDbKey, path(biz::kDataDbKey), s.dataPassword},
        {biz::kSettingsDbKey, path(biz::kSettingsDbKey), s.sysPassword},
        {biz::kTempDbKey, path(biz::kTempDbKey), s.tempPassword},
    };
    expectEachFileAloneHoldsTheDay(files);
}

TEST_F(StartupTest, MissingLockDatabaseEndsBeforeAnythingOpens) {
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Only.mdb"))));
    EXPECT_THROW(biz::Main(testsupport::session()), platform::ProgramEnded);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("没有找到Only.mdb 。"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbInformation | platform::vbSystemModal);
    EXPECT_FALSE(dataPart().databaseIsOpen(biz::HeldDatabase::Settings));
    EXPECT_EQ(biz::splashWindow(testsupport::session()), nullptr);
}

TEST_F(StartupTest, RefusedDatabasePasswordEndsWithItsMessageAndNoSplash) {
    // The splash is drawn while the passwords are checked: a refusal is still the one message,
    // and nothing of the splash is left behind.
    QFile ini(path(QStringLiteral("TradeDesk.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Database]\nTempPassword=not the password\n");
    ini.close();
    EXPECT_THROW(biz::Main(testsupport::session()), platform::ProgramEnded);
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("数据库密码无效，清尝试从新运行或安装程序。"));
    EXPECT_FALSE(dataPart().databaseIsOpen(biz::HeldDatabase::Temp));
    EXPECT_EQ(biz::splashWindow(testsupport::session()), nullptr);
}

TEST_F(StartupTest, LockDatabaseHeldByAnotherCopyEndsTheProgram) {
    startHolder(QStringLiteral("holdOnlyDatabase"), path(QStringLiteral("Only.mdb")));
    if (HasFatalFailure()) return;
    EXPECT_THROW(biz::Main(testsupport::session()), platform::ProgramEnded);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Only.mdb已经打开。")});
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbInformation | platform::vbSystemModal);
    EXPECT_FALSE(dataPart().databaseIsOpen(biz::HeldDatabase::Settings));
}

TEST_F(StartupTest, SecondCopyOnTheWorkstationEndsWithoutTouchingTheDatabases) {
    // The program's own lock: a copy running over this folder (its path written another way)
    // holds it.
    testsupport::session().app().setSingleInstanceName(QString());
    startHolder(QStringLiteral("runOverFolder"), folder() + QStringLiteral("/sub/.."));
    if (HasFatalFailure()) return;
    EXPECT_THROW(biz::Main(testsupport::session()), platform::ProgramEnded);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("程序已经运行，不能再次装载。")});
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbExclamation | platform::vbSystemModal);
    EXPECT_EQ(ui().lastMessage().title, platform::identity::title());
    EXPECT_EQ(testsupport::session().data().state().onlyDb, nullptr);
}

// Another firm's program folder runs beside this one: its copy holds its own folder's lock and
// leaves this folder's start alone. Every spelling of one folder's path names one lock.
TEST_F(StartupTest, ACopyRunningOverAnotherProgramFolderLetsThisOneStart) {
    QTemporaryDir otherFirm;
    ASSERT_TRUE(otherFirm.isValid());
    const QString here = biz::programFolderInstanceName(folder());
    const QString link = otherFirm.filePath(QStringLiteral("this-firm"));
    ASSERT_TRUE(QFile::link(folder(), link));
    for (const QString& spelling : {folder() + QStringLiteral("/"), folder() + QStringLiteral("/sub/.."), link})
        EXPECT_EQ(biz::programFolderInstanceName(spelling), here) << spelling.toStdString();
    EXPECT_NE(biz::programFolderInstanceName(otherFirm.path()), here);

    testsupport::session().app().setSingleInstanceName(QString());
    startHolder(QStringLiteral("runOverFolder"), otherFirm.path());
    if (HasFatalFailure()) return;
    loginAs(QStringLiteral("Administrator"), biz::seededAdministratorPassword(testsupport::session().data().state()));
    EXPECT_NO_THROW(biz::Main(testsupport::session())) << ui().messageTexts().join('|').toStdString();
    platform::releaseSingleInstance(here);
    EXPECT_FALSE(ui().ended());
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join('|').toStdString();
    EXPECT_EQ(testsupport::session().data().state().userNumber, QStringLiteral("Administrator"));
}

// The error table of the lock database's open, with a scripted opener.
TEST_F(StartupTest, LockDatabaseErrorTable) {
    const QString busy = QStringLiteral("数据库被占用，稍候请按确定重新尝试。");
    struct Case {
        std::vector<int> errors;  // raised by the tries in turn; then the open succeeds
        QStringList messages;
        int lastStyle;
        bool ends;
    } cases[] = {
        {{}, {}, 0, false},
        {{3008}, {busy}, platform::vbOKOnly, false},
        {{3262, 3008, 3262}, {busy, busy, busy}, platform::vbOKOnly, false},
        {{3024}, {QStringLiteral("没有找到Only.mdb 。")}, platform::vbInformation | platform::vbSystemModal, true},
        {{3008, 3356}, {busy, QStringLiteral("Only.mdb已经打开。")},
         platform::vbInformation | platform::vbSystemModal, true},
        {{3045}, {QStringLiteral("打开Only.mdb时发生异常错误，导致退出应用程序。")}, platform::vbSystemModal, true},
        {{3343}, {QStringLiteral("打开Only.mdb时发生异常错误，导致退出应用程序。")}, platform::vbSystemModal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors.empty() ? 0 : c.errors.back());
        ui().clear();
        size_t tries = 0;
        auto open = [&]() -> dao::DatabasePtr {
            if (tries < c.errors.size()) throw dao::DaoError(c.errors[tries++], QString());
            ++tries;
            return dao::DBEngine::OpenDatabase(path(QStringLiteral("Only.mdb")), true, false);
        };
        dao::DatabasePtr db;
        if (c.ends) {
            EXPECT_THROW(biz::OpenLockDatabase(open), platform::ProgramEnded);
        } else {
            db = biz::OpenLockDatabase(open);
            EXPECT_TRUE(db && db->IsOpen());
            EXPECT_EQ(tries, c.errors.size() + 1);
        }
        EXPECT_EQ(ui().messageTexts(), c.messages);
        if (!c.messages.isEmpty()) { EXPECT_EQ(ui().lastMessage().buttons, c.lastStyle); }
        EXPECT_EQ(ui().ended(), c.ends);
        if (db) db->Close();
    }
}

TEST_F(StartupTest, TheSplashWarningSaysWhatItWarnsOfInFull) {
    biz::SplashWindow* splash = biz::loadSplash(testsupport::session());
    splash->show();
    QCoreApplication::processEvents();
    const QString warning = splash->probe().warning->text();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("警告：")));
    EXPECT_GT(warning.size(), QStringLiteral("警告：").size() + 10);
    // The whole text fits the label as laid out in the fixed window.
    EXPECT_LE(splash->probe().warning->heightForWidth(splash->probe().warning->width()), splash->probe().warning->height());
    biz::unloadSplash(testsupport::session());
}

// A session whose windows set nothing answers as a run without windows: no window is offered,
// there is no display pane to ask, a function without its routine says that it is not there yet.
TEST_F(StartupTest, ASessionWithoutWindowsHasRoutinesThatDoNothing) {
    biz::Session session;
    const auto current = session.makeCurrent();
    session.platform().setServices(&ui());  // a session of its own answers with the case's scripted dialogs
    EXPECT_FALSE(session.workspace().mainWindowRoutines().hasWindow(biz::MenuWindow::Options));
    EXPECT_EQ(session.workspace().shellRoutines().displayPaneWindowState(), std::nullopt);
    EXPECT_FALSE(session.workspace().mainWindowView().isPresent());
    EXPECT_FALSE(session.workspace().lineGridView().isPresent());
    EXPECT_FALSE(session.app().dispatchRoutines().hasSupervisionOverview());
    session.app().dispatchRoutines().openQuery(QStringLiteral("LSJJBCX"), QStringLiteral("零售交接班查询"), QStringLiteral("零售交接班查询"));
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("“零售交接班查询”在本版本中尚未提供。")});
    // A routine set and taken back again leaves the do-nothing one.
    testsupport::RecordingShell shell;
    session.workspace().setShellRoutines(&shell);
    session.workspace().shellRoutines().resetWorkspace();
    session.workspace().setShellRoutines(nullptr);
    session.workspace().shellRoutines().resetWorkspace();
    EXPECT_EQ(shell.calls, QStringList{QStringLiteral("reset")});
}
