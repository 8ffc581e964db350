// Opening the databases: the names requireDatabase and GetAdoConnectionString accept, the error
// table of OpenDatabases with its fallback and its one retry, and the re-creation on request.

#include "dao/testing/fault_vfs.h"
#include "data/data_session.h"
#include "data/busy_retry.h"
#include "data/databases.h"
#include "platform/identity.h"
#include "runtime/clock.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"
#include "tests/support/reader_process.h"

#include <QDir>
#include <QFile>
#include <functional>

#include <pwd.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace biz;

namespace {

biz::DataSession& dataPart() { return testsupport::session().data(); }

const QString kPointTo = QStringLiteral("数据库或网络指向错误，将把数据库指向为 .\\DataVOV.mdb");
const QString kCannotOpen = QStringLiteral("数据库或网络指向错误，系统无法打开数据库。");
const QString kFinal = QStringLiteral("数据库重新定向为'.\\DataVOV.mdb'时失败，请您尝试重新启动或，重新安装系统。");
const QString kBadPassword = QStringLiteral("数据库密码无效，清尝试从新运行或安装程序。");
const QString kForeign = QStringLiteral("不可识别的数据库格式，请尝试进行修复。数据库将指向为 .\\DataVOV.mdb");
const QString kDamaged = QStringLiteral("不可识别的数据库格式，请尝试进行修复。");

class Databases : public DatabaseTest {
public:
    // For the arrangements of the table of failure cases.
    using DatabaseTest::putSetting;
    using DatabaseTest::sys;
    using ProgramFolderTest::path;
    using ProgramFolderTest::scratch;

    // Lets go of the business database this process holds, as a fresh start would find it.
    void releaseDataDb() {
        dao::DatabasePtr& data = testsupport::session().data().state().databases[kDataDbKey];
        if (data) data->Close();
        data.reset();
    }
    // Messages shown, each as "text" or, for an engine error, "<error n>" when it ends with n;
    // the program folder in a text as "<folder>".
    QStringList shown() const {
        QStringList out;
        for (const platform::ShownMessage& m : const_cast<Databases*>(this)->ui().messages()) {
            const int gap = m.text.lastIndexOf(QStringLiteral("    "));
            bool number = false;
            if (gap > 0) m.text.mid(gap + 4).toInt(&number);
            QString text = m.text;
            out << (number ? QStringLiteral("<error %1>").arg(m.text.mid(gap + 4))
                           : text.replace(QDir::toNativeSeparators(folder()), QStringLiteral("<folder>")));
        }
        return out;
    }
    // Lets go of one of the program's own files and leaves in its place a damaged one, or none.
    void damageOwnFile(const QString& key, bool remove) {
        dao::DatabasePtr& db = testsupport::session().data().state().databases[key];
        if (db) db->Close();
        db.reset();
        ASSERT_TRUE(removeDatabaseFile(path(key)));
        if (remove) return;
        QFile f(path(key));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    bool openEnds() {
        try {
            dataPart().OpenDatabases();
        } catch (const platform::ProgramEnded&) {
            return true;
        }
        return false;
    }
};

// ------------------------------------------------------------------ names

TEST_F(Databases, RequireDatabaseHandsOutTheHeldObjectByEveryAcceptedName) {
    const QString folder = testsupport::session().data().state().programFolder;
    struct Case {
        QString name;
        QString key;
    };
    const Case cases[] = {
        {"SysNC.mdb", kSettingsDbKey},        {".\\SysNC.mdb", kSettingsDbKey},   {folder + "SysNC.mdb", kSettingsDbKey},
        {"Temp.mdb", kTempDbKey},             {".\\Temp.mdb", kTempDbKey},        {folder + "Temp.mdb", kTempDbKey},
        {"DataVOV.mdb", kDataDbKey},          {".\\DataVOV.mdb", kDataDbKey},     {folder + "DataVOV.mdb", kDataDbKey},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::session().data().state().databases.value(c.key)) << c.key.toStdString();
        EXPECT_EQ(dataPart().requireDatabase(c.name).get(), testsupport::session().data().state().databases.value(c.key).get()) << c.name.toStdString();
    }
}

TEST_F(Databases, RequireDatabaseEndsTheProgramForAnyOtherName) {
    const QString folder = testsupport::session().data().state().programFolder;
    for (const QString& name : {QStringLiteral("temp.mdb"), QStringLiteral(" Temp.mdb"), QStringLiteral("Temp.mdb "),
                                QStringLiteral("Only.mdb"), QStringLiteral("./SysNC.mdb"), QStringLiteral("DataVOV.MDB"),
                                QStringLiteral(""), folder + QStringLiteral("sysnc.mdb")}) {
        ui().clear();
        EXPECT_THROW(dataPart().requireDatabase(name), platform::ProgramEnded) << name.toStdString();
        EXPECT_TRUE(ui().ended()) << name.toStdString();
    }
}

TEST_F(Databases, BusinessDatabaseNameReachesTheConfiguredFileWherever) {
    const QString elsewhere = scratch() + QStringLiteral("Firma.mdb");
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("DataVOV.mdb")), elsewhere));
    putSetting(QStringLiteral("系统参数"), QStringLiteral("资料数据库位置"), elsewhere);
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_TRUE(ui().messages().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(testsupport::session().data().state().dataPath, elsewhere);
    EXPECT_TRUE(sameFile(dataPart().businessDatabase()->Name(), elsewhere));

    const QString ado = dataPart().GetAdoConnectionString(QStringLiteral(".\\DataVOV.mdb"));
    EXPECT_EQ(ado, QStringLiteral("Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=") + elsewhere +
                       QStringLiteral(";Jet OLEDB:Database Password=") + testsupport::session().data().state().dataPassword);
}

// The file at the shipped name is opened early in case the settings name it; when they name
// another, nothing of the run is left holding it.
TEST_F(Databases, ShippedFileIsLetGoWhenTheSettingsNameAnother) {
    releaseDataDb();
    const QString shipped = path(QStringLiteral("DataVOV.mdb"));
    const QString elsewhere = scratch() + QStringLiteral("Firma.mdb");
    ASSERT_TRUE(QFile::copy(shipped, elsewhere));
    putSetting(QStringLiteral("系统参数"), QStringLiteral("资料数据库位置"), elsewhere);
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_TRUE(sameFile(dataPart().businessDatabase()->Name(), elsewhere));
    const QString password = QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword;
    dao::DatabasePtr alone;
    EXPECT_NO_THROW(alone = dao::DBEngine::OpenDatabase(shipped, true, false, password));
    if (alone) alone->Close();
}

TEST_F(Databases, AdoConnectionStringOfTempAndRefusedNames) {
    EXPECT_EQ(dataPart().GetAdoConnectionString(QStringLiteral(".\\Temp.mdb")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=") +
                  path(QStringLiteral("Temp.mdb")) + QStringLiteral(";Jet OLEDB:Database Password=") +
                  testsupport::session().data().state().tempPassword);
    // The default path resolves inside the program folder, whatever the current directory is.
    EXPECT_TRUE(dataPart().GetAdoConnectionString(QStringLiteral("DataVOV.mdb")).contains(path(QStringLiteral("DataVOV.mdb"))));
    EXPECT_THROW(dataPart().GetAdoConnectionString(QStringLiteral("SysNC.mdb")), platform::ProgramEnded);
    EXPECT_THROW(dataPart().GetAdoConnectionString(QStringLiteral("Only.mdb")), platform::ProgramEnded);
}

TEST(ResolvePath, WindowsStylePathsLieInTheProgramFolder) {
    testsupport::session().data().state().programFolder = QStringLiteral("/prog/");
    const std::pair<const char*, const char*> cases[] = {
        {".\\DataVOV.mdb", "/prog/DataVOV.mdb"}, {"DataVOV.mdb", "/prog/DataVOV.mdb"},
        {"Dhtml\\Index.htm", "/prog/Dhtml/Index.htm"}, {"C:\\Data\\x.mdb", "/prog/Data/x.mdb"},
        {"c:\\Back.mdb", "/prog/Back.mdb"}, {"/srv/shared/x.mdb", "/srv/shared/x.mdb"},
        {"/srv/a/../b/x.mdb", "/srv/b/x.mdb"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(resolvePath(dataPart().state(), QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// ------------------------------------------------------------------ the error table

struct FailureCase {
    const char* name;
    std::function<void(Databases&)> arrange;
    QStringList messages;  // "<error n>": the engine's description, four blanks and n
    bool ends;
    QString dataPathAfter;  // when it does not end
};

class OpeningFailures : public Databases, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OpeningFailures, FollowTheErrorTable) {
    const FailureCase& c = GetParam();
    c.arrange(*this);
    // (A case that takes SysNC.mdb away ends the program, and this stays unread.)
    const QString stored = dataPart().databaseIsOpen(HeldDatabase::Settings)
                               ? setting(QStringLiteral("系统参数"), QStringLiteral("资料数据库位置"))
                               : QString();
    ui().clear();
    const bool ended = openEnds();
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(ended, c.ends);
    if (!c.ends) {
        EXPECT_EQ(testsupport::session().data().state().dataPath, c.dataPathAfter);
        // The fallback lives only in the run: the stored path stays.
        EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("资料数据库位置")), stored);
    }
}

void configure(Databases& t, const QString& dataPath) {
    t.putSetting(QStringLiteral("系统参数"), QStringLiteral("资料数据库位置"), dataPath);
}

QString foreignFile(const QString& folder) {
    const QString file = folder + QStringLiteral("foreign.mdb");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("This is a text file, not a database of ours.\n");
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningFailures,
    ::testing::Values(
        FailureCase{"MissingConfiguredFileFallsBack",
                    [](Databases& t) { configure(t, t.scratch() + QStringLiteral("missing.mdb")); },
                    {QStringLiteral("<error 3024>"), kPointTo}, false, kFallbackDataPath},
        FailureCase{"MissingDefaultFileEndsAfterOneRetry",
                    [](Databases& t) {
                        t.releaseDataDb();
                        ASSERT_TRUE(QFile::remove(t.path(QStringLiteral("DataVOV.mdb"))));
                    },
                    {QStringLiteral("<error 3024>"), kCannotOpen, QStringLiteral("<error 3024>"), kCannotOpen, kFinal},
                    true, {}},
        FailureCase{"ForeignFileFallsBack",
                    [](Databases& t) { configure(t, foreignFile(t.scratch())); },
                    {kForeign}, false, kFallbackDataPath},
        FailureCase{"ForeignFileThenMissingDefaultEnds",
                    [](Databases& t) {
                        configure(t, foreignFile(t.scratch()));
                        t.releaseDataDb();
                        ASSERT_TRUE(QFile::remove(t.path(QStringLiteral("DataVOV.mdb"))));
                    },
                    {kForeign, QStringLiteral("<error 3024>"), kCannotOpen, kFinal}, true, {}},
        FailureCase{"WrongBusinessPasswordEnds",
                    [](Databases&) { testsupport::session().data().state().dataPassword = QStringLiteral("not the password"); },
                    {kBadPassword}, true, {}},
        FailureCase{"WrongSettingsPasswordEnds",
                    [](Databases&) { testsupport::session().data().state().sysPassword = QStringLiteral("not the password"); },
                    {kBadPassword}, true, {}},
        FailureCase{"WrongTempPasswordEnds",
                    [](Databases&) { testsupport::session().data().state().tempPassword = QStringLiteral("not the password"); },
                    {kBadPassword}, true, {}},
        // The settings database and Temp.mdb are checked side by side: the first refusal ends the
        // program, and the other is never shown.
        FailureCase{"WrongSettingsAndTempPasswordsEndOnce",
                    [](Databases&) {
                        testsupport::session().data().state().sysPassword = QStringLiteral("not the password");
                        testsupport::session().data().state().tempPassword = QStringLiteral("not the password");
                    },
                    {kBadPassword}, true, {}},
        // The business database is checked beside the others, but its refusal is told in its
        // turn: after theirs, and not at all when one of theirs ends the program.
        FailureCase{"WrongTempPasswordIsToldBeforeAForeignBusinessFile",
                    [](Databases& t) {
                        configure(t, foreignFile(t.scratch()));
                        testsupport::session().data().state().tempPassword = QStringLiteral("not the password");
                    },
                    {kBadPassword}, true, {}},
        FailureCase{"WrongTempAndBusinessPasswordsEndOnce",
                    [](Databases&) {
                        testsupport::session().data().state().tempPassword = QStringLiteral("not the password");
                        testsupport::session().data().state().dataPassword = QStringLiteral("not the password");
                    },
                    {kBadPassword}, true, {}},
        // The program's own files: no other file stands in for them, and the messages name the
        // file at fault, never the business database.
        FailureCase{"DamagedSettingsFileIsNamedAndEnds",
                    [](Databases& t) { t.damageOwnFile(kSettingsDbKey, false); },
                    {kDamaged + QStringLiteral("\r\n<folder>SysNC.mdb")}, true, {}},
        FailureCase{"DamagedTempFileIsNamedAndEnds",
                    [](Databases& t) { t.damageOwnFile(kTempDbKey, false); },
                    {kDamaged + QStringLiteral("\r\n<folder>Temp.mdb")}, true, {}},
        FailureCase{"MissingTempFileIsNamedAndEnds",
                    [](Databases& t) { t.damageOwnFile(kTempDbKey, true); },
                    {QStringLiteral("<error 3024>"), kCannotOpen + QStringLiteral("\r\n<folder>Temp.mdb")}, true, {}},
        FailureCase{"MissingPathRowEnds",
                    [](Databases& t) {
                        t.sys(QStringLiteral("Delete From SysInIs Where Index = '系统参数' And Name = '资料数据库位置'"));
                    },
                    {QStringLiteral("<error 3021>"), kCannotOpen, QStringLiteral("<error 3021>"), kCannotOpen, kFinal},
                    true, {}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(Databases, ProductNameTitlesTheFallbackMessages) {
    configure(*this, foreignFile(scratch()));
    ui().clear();
    ASSERT_TRUE(dataPart().OpenDatabases());
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().messages()[0].title, platform::identity::productName());
    EXPECT_EQ(ui().messages()[0].buttons & 7, platform::vbOKOnly);
}

// Another station holding the file exclusively (a compaction) is waited for with the busy
// message: the start never goes on without the business database.
TEST_F(Databases, FileHeldExclusivelyElsewhereIsWaitedFor) {
    releaseDataDb();
    dao::DatabasePtr holder = dao::DBEngine::OpenDatabase(path(QStringLiteral("DataVOV.mdb")), true, false,
                                                          QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    struct ReleaseOnMessage : platform::ScriptedServices {
        std::function<void()> release;
        int msgBox(const QString& prompt, int buttons, const QString& title) override {
            if (auto r = std::exchange(release, nullptr)) r();
            return ScriptedServices::msgBox(prompt, buttons, title);
        }
    } services;
    services.release = [&] { holder->Close(); };
    testsupport::session().platform().setServices(&services);
    EXPECT_TRUE(dataPart().OpenDatabases());
    testsupport::session().platform().setServices(&ui());
    EXPECT_EQ(services.messageTexts(), QStringList{biz::kBusyMessage});
    EXPECT_TRUE(dataPart().databaseIsOpen(HeldDatabase::Business));
    EXPECT_TRUE(dataPart().databaseIsOpen(HeldDatabase::Settings));
}

// ------------------------------------------------------------------ the files alone

// Runs `f` in a child process as a user other than the administrator, whom no permission keeps
// out; its result, or -1 when it did not end by itself.
int asAnotherUser(const std::function<int()>& f) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 90;
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || (nobody && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0)) {
            try {
                rc = f();
            } catch (...) {
                rc = 255;
            }
        }
        _exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A business file that cannot be written stops the start with a message that names it, rather
// than at the first write, in the middle of a piece of work.
TEST_F(Databases, ABusinessFileThatCannotBeWrittenStopsTheStartNamingIt) {
    dataPart().CloseDatabases();
    const QString business = path(QStringLiteral("DataVOV.mdb"));
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
    for (const QString& f : QDir(folder()).entryList(QDir::Files))
        QFile::setPermissions(folder() + f, everyone | QFileDevice::WriteOther);
    QFile::setPermissions(business, everyone);
    for (QString d = folder(); d.size() > 1 && d != QDir::tempPath(); d = QFileInfo(QDir::cleanPath(d)).path())
        QFile::setPermissions(d, QFile::permissions(d) | QFileDevice::ExeOther | QFileDevice::ReadOther |
                                     (d == folder() ? QFileDevice::WriteOther : QFileDevice::Permissions()));
    ui().clear();
    const int result = asAnotherUser([&] {
        if (::access(QFile::encodeName(business).constData(), W_OK) == 0) return 91;
        if (!openEnds()) return 92;
        if (ui().messages().size() != 1) return 93;
        return ui().messages().first().text.contains(QDir::toNativeSeparators(business)) ? 0 : 94;
    });
    QFile::setPermissions(business, everyone | QFileDevice::WriteOwner);
    EXPECT_EQ(result, 0);
}

// Another program reads the business file: the change of user's checkpoint and the exit's close
// cannot make the file whole by itself, and the user is told which file; its log, which holds
// the work, stays beside it.
TEST_F(Databases, AFileAnotherProgramReadsIsNamedWhenItIsNotWholeByItself) {
    const QString business = dataPart().businessDatabase()->Name();
    testsupport::ReaderProcess reader(business);
    ASSERT_TRUE(reader.reading());
    data(QStringLiteral("Insert Into Zhu(Zhu3Ming2) Values('读着时')"));
    for (const auto& [name, end] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"change of user", [] { dataPart().CheckpointDatabases(); }}, {"exit", [] { dataPart().CloseDatabases(); }}}) {
        SCOPED_TRACE(name);
        ui().clear();
        end();
        ASSERT_EQ(ui().messages().size(), 1) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui().messages().first().text.contains(QDir::toNativeSeparators(business)));
    }
    reader.end();
    EXPECT_GT(QFileInfo(business + QStringLiteral("-wal")).size(), 0);
    ui().clear();
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_TRUE(ui().messages().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhu Where Zhu3Ming2 = '读着时'")), 1);
    // Nobody reads it any more: the close leaves it whole, and says nothing.
    dataPart().CloseDatabases();
    EXPECT_TRUE(ui().messages().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
}

// A full disk keeps the change of user's checkpoint and the exit's close from making the file
// whole: the user is told that, naming the file, and not that another program reads it.
TEST_F(Databases, AFullDiskIsToldAsAFullDiskNamingTheFile) {
    dataPart().CloseDatabases();
    auto vfs = std::make_unique<dao::testing::FaultVfs>();
    ASSERT_TRUE(dataPart().OpenDatabases());
    const QString business = dataPart().businessDatabase()->Name();
    data(QStringLiteral("Insert Into Zhu(Zhu3Ming2) Values('满了')"));
    vfs->failOperation(1, dao::testing::FaultVfs::Write | dao::testing::FaultVfs::Truncate,
                       dao::testing::FaultVfs::Fault::DiskFull, 0);
    for (const auto& [name, end] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"change of user", [] { dataPart().CheckpointDatabases(); }}, {"exit", [] { dataPart().CloseDatabases(); }}}) {
        SCOPED_TRACE(name);
        ui().clear();
        end();
        QStringList told;
        for (const auto& m : ui().messages()) told << m.text;
        const auto aboutBusiness = std::find_if(told.begin(), told.end(), [&](const QString& text) {
            return text.contains(QDir::toNativeSeparators(business) + QStringLiteral("-wal"));
        });
        EXPECT_NE(aboutBusiness, told.end()) << told.join(QLatin1Char('\n')).toStdString();
        if (aboutBusiness != told.end()) {
            EXPECT_TRUE(aboutBusiness->contains(QStringLiteral("磁盘已满"))) << aboutBusiness->toStdString();
        }
        EXPECT_FALSE(told.join(QString()).contains(QStringLiteral("另有程序正在读"))) << told.join(QLatin1Char('\n')).toStdString();
    }
    // Every file opened over the failing disk is closed before it goes.
    dataPart().CloseDatabases();
    vfs.reset();
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhu Where Zhu3Ming2 = '满了'")), 1);
}

// A log of another database beside the business file: the start runs on the file as it stands
// and tells the user which file it is and where the log went.
TEST_F(Databases, ALogNotTheBusinessFilesOwnIsSetAsideAndNamed) {
    dataPart().CloseDatabases();
    const QString business = path(QStringLiteral("DataVOV.mdb"));
    const QString other = scratch() + QStringLiteral("Other.mdb");
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("Temp.mdb")), other));
    const QByteArray name = QFile::encodeName(other);
    const pid_t pid = ::fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        _exit(sqlite3_exec(db, "INSERT INTO MSysInfo (Name, Value) VALUES ('Origin', 'other'); CREATE TABLE Other (B INTEGER);",
                           nullptr, nullptr, nullptr));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QFile::remove(business + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::copy(other + QStringLiteral("-wal"), business + QStringLiteral("-wal")));

    ui().clear();
    ASSERT_TRUE(dataPart().OpenDatabases());
    const QStringList aside = QDir(folder()).entryList({QStringLiteral("DataVOV.mdb-wal.set-aside-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    ASSERT_EQ(ui().messages().size(), 1) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui().messages().first().text.contains(QDir::toNativeSeparators(business)));
    EXPECT_TRUE(ui().messages().first().text.contains(QDir::toNativeSeparators(path(aside.first()))));
    EXPECT_TRUE(dataDb().TableDefs().Exists(QStringLiteral("Zhu")));
}

// ------------------------------------------------------------------ re-creation on request

const QString kHeldByAnother =
    QStringLiteral("新建数据库时DataVOV.mdb被其他程序占用，导致退出，请您尝试重新启动WINDOWS。");

class Recreation : public Databases {
protected:
    void SetUp() override {
        Databases::SetUp();
        if (HasFatalFailure()) return;
        testsupport::session().runtime().setClock([] { return QDateTime(QDate(2024, 1, 31), QTime(17, 45, 1)); });
        data(QStringLiteral("Insert Into Zhu(Zhu3Ming2) Values('旧的组')"));
    }
    int groups(const QString& name) {
        return count(dataDb(), QStringLiteral("Select * From Zhu Where Zhu3Ming2 = ?"), {name});
    }
    void request(const QString& shape = QStringLiteral("Start")) {
        sys(QStringLiteral("Insert Into SysInIs(Index,Name,Shape) Values('系统参数','创建数据库',?)"), {shape});
    }
    QStringList backups() const {
        return QDir(folder()).entryList({QStringLiteral("DataVOV-备份-*.mdb")}, QDir::Files);
    }
    // The question before a file that holds the program's tables is replaced, naming where it
    // would go, and the word of where it went.
    static QString question(const QString& backup) {
        return QStringLiteral("<folder>DataVOV.mdb 中已有本程序的业务数据（例如从别的电脑放回的数据库）。\r\n\r\n"
                              "要把它改名保存为 <folder>%1，另建一个空的数据库吗？\r\n选“否”将继续使用这个文件。")
            .arg(backup);
    }
    static QString movedTo(const QString& backup) {
        return QStringLiteral("原来的数据库文件已改名保存为 <folder>%1。").arg(backup);
    }
};

const QString kBackup = QStringLiteral("DataVOV-备份-20240131-174501.mdb");

TEST_F(Recreation, TriggerRowReplacesTheDatabaseAndKeepsTheOldOneBeside) {
    request();
    ui().answer(platform::vbYes);
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_EQ(shown(), (QStringList{question(kBackup), movedTo(kBackup)}));
    EXPECT_EQ(groups(QStringLiteral("旧的组")), 0);
    EXPECT_EQ(groups(QStringLiteral("Administrator")), 1);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhi2Yuan2")), 2);
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("创建数据库")), QStringLiteral("<none>"));

    ASSERT_EQ(backups(), QStringList{QStringLiteral("DataVOV-备份-20240131-174501.mdb")});
    dao::DatabasePtr old = dao::DBEngine::OpenDatabase(path(backups().first()), false, true,
                                                       QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    EXPECT_EQ(count(*old, QStringLiteral("Select * From Zhu Where Zhu3Ming2 = '旧的组'")), 1);
    old->Close();

    // The next start finds no trigger: nothing more happens.
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_EQ(backups().size(), 1);
    EXPECT_EQ(groups(QStringLiteral("Administrator")), 1);
}

TEST_F(Recreation, TriggerRowIsMatchedWithoutRegardToCaseAndOnlyForStart) {
    request(QStringLiteral("Later"));
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_EQ(groups(QStringLiteral("旧的组")), 1);
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("创建数据库")), QStringLiteral("Later"));
    EXPECT_TRUE(backups().isEmpty());

    sys(QStringLiteral("Delete From SysInIs Where Name = '创建数据库'"));
    request(QStringLiteral("START"));
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_EQ(groups(QStringLiteral("旧的组")), 0);
}

// A shop's own business file laid into a fresh program folder, whose shipped settings ask for a
// new database (a restore onto a new computer): the file is replaced only when the user says so,
// and then the user is told where it went; answered no, the shop goes on in its own file.
TEST_F(Recreation, AFileHoldingTheProgramsTablesIsReplacedOnlyWhenTheUserSaysSo) {
    data(QStringLiteral("Insert Into Zhu(Zhu3Ming2) Values('店里的组')"));
    const struct {
        const char* name;
        int answer;
        int shopGroups;  // the shop's group in the business database afterwards
        QStringList backups;
    } cases[] = {
        {"kept", platform::vbNo, 1, {}},
        {"replaced", platform::vbYes, 0, {kBackup}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request();
        ui().clear();
        ui().answer(c.answer);
        ASSERT_TRUE(dataPart().OpenDatabases());
        QStringList expected{question(kBackup)};
        if (c.answer == platform::vbYes) expected << movedTo(kBackup);
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(ui().messages().first().buttons, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
        EXPECT_EQ(groups(QStringLiteral("店里的组")), c.shopGroups);
        EXPECT_EQ(backups(), c.backups);
        // The request is answered either way: the next start asks nothing.
        EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("创建数据库")), QStringLiteral("<none>"));
        ui().clear();
        ASSERT_TRUE(dataPart().OpenDatabases());
        EXPECT_TRUE(ui().messages().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    }
    dao::DatabasePtr old = dao::DBEngine::OpenDatabase(path(kBackup), false, true,
                                                       QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    EXPECT_EQ(count(*old, QStringLiteral("Select * From Zhu Where Zhu3Ming2 = '店里的组'")), 1);
    old->Close();
}

TEST_F(Recreation, NothingToPutAsideOnAFreshFolder) {
    releaseDataDb();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("DataVOV.mdb"))));
    request();
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_TRUE(ui().messages().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(groups(QStringLiteral("Administrator")), 1);
}

TEST_F(Recreation, FailedCreationSeedsNothingAndKeepsTheRequest) {
    // The configured folder does not exist: the creation fails and reports itself, the open
    // falls back to the default database, which must not get a second set of users.
    configure(*this, scratch() + QStringLiteral("no such folder/x.mdb"));
    const int groupsBefore = groups(QStringLiteral("Administrator"));
    request();
    ui().clear();
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_EQ(testsupport::session().data().state().dataPath, kFallbackDataPath);
    EXPECT_EQ(groups(QStringLiteral("Administrator")), groupsBefore);
    EXPECT_EQ(groups(QStringLiteral("旧的组")), 1);
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("创建数据库")), QStringLiteral("Start"));
    EXPECT_TRUE(shown().contains(kPointTo)) << shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Recreation, FileThatCannotBeMovedEndsTheProgramAndKeepsTheRequest) {
    releaseDataDb();
    request();
    QStringList tried;
    session().data().setDatabaseFileRenamer([&](const QString& from, const QString&) {
        tried << QFileInfo(from).fileName();
        return false;  // as a file another program holds on the original platform
    });
    ui().clear();
    const bool ended = openEnds();
    session().data().setDatabaseFileRenamer(nullptr);
    EXPECT_TRUE(ended);
    EXPECT_EQ(tried, QStringList{QStringLiteral("DataVOV.mdb")});
    EXPECT_EQ(shown(), (QStringList{question(kBackup), kHeldByAnother}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("DataVOV.mdb"))));
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("创建数据库")), QStringLiteral("Start"));
}

TEST_F(Recreation, ADatabaseOpenElsewhereIsNeitherMovedNorReplaced) {
    releaseDataDb();
    request();
    // Another station has the business database open (its own connection, its own lock).
    dao::DatabasePtr station = dao::DBEngine::OpenDatabase(path(QStringLiteral("DataVOV.mdb")), false, false,
                                                           QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    ui().clear();
    EXPECT_TRUE(openEnds());
    EXPECT_EQ(shown(), QStringList{kHeldByAnother});
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_EQ(setting(QStringLiteral("系统参数"), QStringLiteral("创建数据库")), QStringLiteral("Start"));
    // The station goes on working in the one business database, which kept its rows.
    station->Execute(QStringLiteral("Insert Into Zhu(Zhu3Ming2) Values('另一站的组')"));
    station->Close();
    releaseDataDb();

    // Once the station has closed it, the next start replaces it, as the user says.
    ui().clear();
    ui().answer(platform::vbYes);
    ASSERT_TRUE(dataPart().OpenDatabases());
    EXPECT_EQ(shown(), (QStringList{question(kBackup), movedTo(kBackup)}));
    EXPECT_EQ(backups().size(), 1);
    EXPECT_EQ(groups(QStringLiteral("旧的组")), 0);
    dao::DatabasePtr old = dao::DBEngine::OpenDatabase(path(backups().first()), false, true,
                                                       QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    EXPECT_EQ(count(*old, QStringLiteral("Select * From Zhu Where Zhu3Ming2 In ('旧的组','另一站的组')")), 2);
    old->Close();
}

}  // namespace
