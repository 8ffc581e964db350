// Database files: creation, passwords, missing and foreign files, shared and exclusive opens in
// one process and across two, the file alone holding every commit, compaction and repair.
#include "dao_test_util.h"
#include "tests/support/file_alone.h"
#include "tests/support/fresh_session.h"
#include "tests/support/reader_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace dao;
using namespace daotest;

namespace {

class Files : public DaoTest {};

TEST_F(Files, CreateThenOpenWithPasswordOnlyWithTheRightOne) {
    create(QStringLiteral("p.mdb"), QStringLiteral("青-石"))->Close();
    const QString p = path(QStringLiteral("p.mdb"));
    EXPECT_TRUE(DBEngine::OpenDatabase(p, false, false, QStringLiteral(";pwd=青-石"))->IsOpen());
    EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(p, false, false, QStringLiteral(";pwd=青-")); }), 3031);
    EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(p, false, false, QString()); }), 3031);
    // Passwords are compared exactly.
    EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(p, false, false, QStringLiteral(";PWD=青-石 ")); }), 3031);
    EXPECT_TRUE(DBEngine::OpenDatabase(p, false, false, QStringLiteral(";PWD=青-石"))->IsOpen());
}

TEST_F(Files, PasswordIsNotStoredInTheClear) {
    create(QStringLiteral("p.mdb"), QStringLiteral("SecretWord42"))->Close();
    QFile f(path(QStringLiteral("p.mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("SecretWord42"));
    EXPECT_TRUE(bytes.contains("s2$10000$"));  // the salted hash form, cheap for a file
}

TEST_F(Files, FileWithoutPasswordOpensWhateverIsGiven) {
    create(QStringLiteral("n.mdb"))->Close();
    EXPECT_TRUE(DBEngine::OpenDatabase(path(QStringLiteral("n.mdb")), false, false, QStringLiteral(";pwd=x"))->IsOpen());
}

TEST_F(Files, OpenErrors) {
    QFile foreign(path(QStringLiteral("foreign.mdb")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("Standard Jet DB, or anything that is not ours");
    foreign.close();
    QFile empty(path(QStringLiteral("empty.mdb")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const struct {
        QString file;
        int error;
    } cases[] = {
        {QStringLiteral("missing.mdb"), 3024},
        {QStringLiteral("foreign.mdb"), 3343},
        {QStringLiteral("empty.mdb"), 3343},
        {QString(), 3024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(c.file.isEmpty() ? c.file : path(c.file)); }), c.error) << c.file.toStdString();
    create(QStringLiteral("x.mdb"))->Close();
    EXPECT_EQ(errorOf([&] { create(QStringLiteral("x.mdb")); }), 3204);
}

TEST_F(Files, ExclusiveOpenHoldsTheFileInThisProcess) {
    create()->Close();
    const QString p = path(QStringLiteral("t.mdb"));
    {
        auto ex = DBEngine::OpenDatabase(p, true);
        EXPECT_TRUE(ex->IsExclusive());
        EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(p); }), 3356);
        EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(p, true); }), 3356);
    }
    // Released when closed.
    auto shared1 = DBEngine::OpenDatabase(p);
    auto shared2 = DBEngine::OpenDatabase(p);
    EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(p, true); }), 3045);
    shared1->Close();
    shared2->Close();
    EXPECT_TRUE(DBEngine::OpenDatabase(p, true)->IsOpen());
}

TEST_F(Files, ExclusiveAndSharedAcrossTwoProcesses) {
    create()->Close();
    const QString p = path(QStringLiteral("t.mdb"));
    auto openIn = [&](bool exclusive) {
        return inChildProcess([&] {
            try {
                DBEngine::OpenDatabase(p, exclusive);
                return 0;
            } catch (const DaoError& e) {
                return childCode(e.number());
            }
        });
    };
    {
        auto ex = DBEngine::OpenDatabase(p, true);
        EXPECT_EQ(openIn(false), childCode(3356));
        EXPECT_EQ(openIn(true), childCode(3356));
    }
    {
        auto shared = DBEngine::OpenDatabase(p);
        EXPECT_EQ(openIn(false), 0);
        EXPECT_EQ(openIn(true), childCode(3045));
        // Two processes share the file and see each other's writes.
        addTable(*shared, QStringLiteral("T"), {field(QStringLiteral("A"), dbLong)});
        EXPECT_EQ(inChildProcess([&] {
                      auto db = DBEngine::OpenDatabase(p);
                      db->Execute(QStringLiteral("Insert Into T (A) Values (7)"));
                      return 0;
                  }),
                  0);
        auto rs = shared->OpenRecordset(QStringLiteral("Select * From T"));
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Value(QStringLiteral("A")).toLong(), 7);
    }
    // Once the holder is gone (process ended), the file is free again.
    EXPECT_EQ(inChildProcess([&] {
                  auto db = DBEngine::OpenDatabase(p, true);
                  return 0;
              }),
              0);
    EXPECT_TRUE(DBEngine::OpenDatabase(p, true)->IsOpen());
}

// A compacted copy put in a file's place by a process killed before any step of the replacement,
// or after the last one with the file still held: the next open finds the whole file under its
// name. So does an open after a swap by two renames killed between them (the original moved
// aside, the copy not yet in).
TEST_F(Files, AReplacementKilledAtAnyStepLeavesTheWholeFileUnderItsName) {
    const QString p = path(QStringLiteral("t.mdb"));
    const QString connect = QStringLiteral(";pwd=pw");
    {
        auto db = create(QStringLiteral("t.mdb"), QStringLiteral("pw"));
        addTable(*db, QStringLiteral("T"), {field(QStringLiteral("A"), dbLong)});
        Transaction t(*db);
        for (int i = 1; i <= 50; ++i) db->Execute(QStringLiteral("Insert Into T (A) Values (?)"), 0, {i});
        t.commit();
    }
    const auto sum = [&] {
        auto db = DBEngine::OpenDatabase(p, false, false, connect);
        return db->OpenRecordset(QStringLiteral("Select Sum(A) From T"))->Fields(0).Value().toLong();
    };
    constexpr int kKilled = 9;
    int kills = 0;
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE(killAt);
        const QString copy = path(QStringLiteral("t_c.mdb"));
        const int rc = inChildProcess([&] {
            auto held = DBEngine::OpenDatabase(p, true, false, connect);
            DBEngine::CompactDatabase(*held, copy);
            const FileSteps real = FileSteps::real();
            int step = 0;
            const auto at = [&] {
                if (++step == killAt) _exit(kKilled);
            };
            FileSteps steps;
            steps.copy = [&](const QString& a, const QString& b) { return at(), real.copy(a, b); };
            steps.keep = [&](const QString& a, const QString& b) { return at(), real.keep(a, b); };
            steps.rename = [&](const QString& a, const QString& b) { return at(), real.rename(a, b); };
            steps.remove = [&](const QString& a) { return at(), real.remove(a); };
            return DBEngine::ReplaceDatabaseFile(p, copy, steps) ? 0 : 1;
        });
        EXPECT_TRUE(QFile::exists(p));
        EXPECT_EQ(sum(), 1275);
        if (rc == 0) { EXPECT_FALSE(QFile::exists(DBEngine::KeptOriginalName(p))); }
        QFile::remove(copy);
        if (rc != kKilled) {
            EXPECT_EQ(rc, 0);
            break;
        }
        ++kills;
    }
    EXPECT_GE(kills, 3);

    ASSERT_TRUE(QFile::rename(p, p + QStringLiteral(".old")));
    ASSERT_TRUE(QFile::copy(p + QStringLiteral(".old"), p + QStringLiteral(".compacted")));
    EXPECT_EQ(sum(), 1275);
    EXPECT_FALSE(QFile::exists(p + QStringLiteral(".old")));
}

// A backup copies the file alone. Another station keeps the file open throughout, so that no
// close here is the file's last one (which the engine would complete by itself).
TEST_F(Files, TheFileAloneHoldsEveryCommitOnceClosedOrCheckpointed) {
    // A wait for a reader would last the whole busy timeout: long here, so that a checkpoint
    // that waits cannot pass for one that returned at once.
    constexpr int kBusyTimeoutMs = 20000;
    testsupport::session().dao().setBusyTimeout(kBusyTimeoutMs);
    const QString p = path(QStringLiteral("t.mdb"));
    create(QStringLiteral("t.mdb"), QStringLiteral("pw"))->Close();
    const QString connect = QStringLiteral(";pwd=pw");
    auto station = DBEngine::OpenDatabase(p, false, false, connect);
    station->Execute(QStringLiteral("Create Table T (A Text(10))"));
    // More rows than a set reads in one go, so that a set opened on them is still reading.
    station->Execute(QStringLiteral("Create Table Big (N Long)"));
    {
        Transaction t(*station);
        for (int i = 0; i < 1000; ++i) station->Execute(QStringLiteral("Insert Into Big (N) Values (?)"), 0, {runtime::Variant::longValue(i)});
        t.commit();
    }
    // A set walked part of the way, as a grid not scrolled to its end: it reads the rest later.
    const auto partlyRead = [](Database& db) {
        auto rs = db.OpenRecordset(QStringLiteral("Select N From Big Where N >= 0"), dbOpenSnapshot);
        rs->MoveNext();
        return rs;
    };
    const struct {
        const char* name;
        std::function<void(Database&)> end;
        QStringList inCopy;
    } cases[] = {
        {"closed", [](Database& db) { db.Close(); }, {QStringLiteral("kept")}},
        {"checkpointed, still open",
         [](Database& db) {
             EXPECT_TRUE(db.Checkpoint());
             EXPECT_TRUE(db.IsOpen());
         },
         {QStringLiteral("kept")}},
        {"checkpointed with a set of its own still reading",
         [&](Database& db) {
             auto rs = partlyRead(db);
             EXPECT_TRUE(db.Checkpoint());
             // The set reads on as before: the rows after its first.
             int rest = 0;
             for (; !rs->Eof(); rs->MoveNext()) ++rest;
             EXPECT_EQ(rest, 999);
         },
         {QStringLiteral("kept")}},
        {"checkpointed while another station reads",
         [&](Database& db) {
             auto rs = partlyRead(*station);
             QElapsedTimer clock;
             clock.start();
             EXPECT_TRUE(db.Checkpoint());
             EXPECT_LT(clock.elapsed(), kBusyTimeoutMs / 2) << "the checkpoint waited for a reader of the file as it is";
             EXPECT_FALSE(rs->Eof());
         },
         {QStringLiteral("kept")}},
        {"closed inside a transaction",
         [](Database& db) {
             db.BeginTrans();
             db.Execute(QStringLiteral("Insert Into T (A) Values ('undone')"));
             EXPECT_FALSE(db.Checkpoint());  // nothing of it is committed
             db.Close();
         },
         {QStringLiteral("kept")}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        station->Execute(QStringLiteral("Delete From T"));
        auto db = DBEngine::OpenDatabase(p, false, false, connect);
        db->Execute(QStringLiteral("Insert Into T (A) Values ('kept')"));
        c.end(*db);
        auto copy = testsupport::openCopyOfFileAlone(p, path(QStringLiteral("backup%1").arg(++round)), QStringLiteral("pw"));
        ASSERT_TRUE(copy);
        EXPECT_EQ(rowsOf(*copy, QStringLiteral("Select A From T")), c.inCopy);
    }
    // The station itself, whose close is now the last one, is no exception.
    station->Execute(QStringLiteral("Insert Into T (A) Values ('station')"));
    station->Close();
    auto copy = testsupport::openCopyOfFileAlone(p, path(QStringLiteral("backup-last")), QStringLiteral("pw"));
    EXPECT_EQ(rowsOf(*copy, QStringLiteral("Select A From T Order By A")), (QStringList{QStringLiteral("kept"), QStringLiteral("station")}));
}

// A file the user may not write, or in a folder he may not write, opens for reading whether or
// not a write was asked for, and says so: it is not updatable and every write is refused alike.
TEST_F(Files, AFileThatMayNotBeWrittenOpensReadOnlyAndSaysSo) {
    const QString folder = path(QStringLiteral("shelf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString p = folder + QStringLiteral("/r.mdb");
    {
        auto db = DBEngine::CreateDatabase(p, QString::fromLatin1(dbLangGeneral) + QStringLiteral(";pwd=pw"));
        db->Execute(QStringLiteral("Create Table R (N Long)"));
        db->Execute(QStringLiteral("Insert Into R (N) Values (7)"));
    }
    // Readable by everyone; the test's user reads it as another user when it is the
    // administrator, whom no permission keeps out.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    const auto permit = [&](bool folderWritable, bool fileWritable) {
        const auto write = fileWritable ? QFileDevice::WriteOther : QFileDevice::Permissions();
        for (const QString& f : QDir(folder).entryList(QDir::Files))
            QFile::setPermissions(folder + QLatin1Char('/') + f,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | write);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther |
                                          (folderWritable ? QFileDevice::WriteOther : QFileDevice::Permissions()));
    };
    const struct {
        const char* name;
        bool readOnlyOpen, folderWritable;
    } cases[] = {
        {"read-only open, folder not writable", true, false},
        {"open for writing, folder not writable", false, false},
        {"open for writing, file not writable", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        permit(c.folderWritable, false);
        const int result = inChildProcess([&] {
            if (::geteuid() == 0) {
                const passwd* nobody = ::getpwnam("nobody");
                if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) return 90;
            }
            if (::access(QFile::encodeName(p).constData(), W_OK) == 0) return 91;
            try {
                auto db = DBEngine::OpenDatabase(p, false, c.readOnlyOpen, QStringLiteral(";pwd=pw"));
                if (db->Updatable()) return 95;
                if (db->OpenRecordset(QStringLiteral("Select N From R"))->Fields(0).Value().toLong() != 7) return 92;
                const int write = errorOf([&] { db->Execute(QStringLiteral("Insert Into R (N) Values (8)")); });
                if (write != 3027) return 93;
                // The password is checked all the same.
                if (errorOf([&] { DBEngine::OpenDatabase(p, false, c.readOnlyOpen, QStringLiteral(";pwd=no")); }) != 3031)
                    return 94;
                return 0;
            } catch (const DaoError& e) {
                return childCode(e.number());
            }
        });
        EXPECT_EQ(result, 0);
    }
    permit(true, true);
    EXPECT_TRUE(DBEngine::OpenDatabase(p, false, false, QStringLiteral(";pwd=pw"))->Updatable());
}

// ------------------------------------------------------------------ logs beside the file



// A station that committed and ended without closing (killed, a power cut) leaves its log
// beside the file, with that work in it.
void commitAndVanish(const QString& file, const QString& connect, const QString& sql) {
    ASSERT_EQ(inChildProcess([&] {
                  auto db = DBEngine::OpenDatabase(file, false, false, connect);
                  db->Execute(sql);
                  _exit(0);
                  return 0;
              }),
              0);
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
}

// A log left from another database beside the file: an open refused by it leaves the file and
// the log byte for byte as they were; where the file alone passes, the log is moved aside and
// the file opens as it stands. A log that is the file's own is read as always.
TEST_F(Files, ALogThatIsNotTheFilesOwnIsNeverReadIntoIt) {
    const QString a = path(QStringLiteral("a.mdb"));
    const QString b = path(QStringLiteral("b.mdb"));
    {
        auto db = create(QStringLiteral("a.mdb"), QStringLiteral("pa"));
        db->Execute(QStringLiteral("Create Table Stock (Qty Long)"));
        db->Execute(QStringLiteral("Insert Into Stock (Qty) Values (40)"));
    }
    create(QStringLiteral("b.mdb"), QStringLiteral("pb"))->Close();
    // Another database's log holding a change of its own information (its password among it)
    // and of its tables, left by a program that vanished.
    ASSERT_EQ(inChildProcess([&] {
                  sqlite3* db = nullptr;
                  sqlite3_open_v2(QFile::encodeName(b).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
                  const int rc = sqlite3_exec(db,
                                              "INSERT INTO MSysInfo (Name, Value) VALUES ('Origin', 'b'); "
                                              "CREATE TABLE Other (B INTEGER);",
                                              nullptr, nullptr, nullptr);
                  _exit(rc);
                  return rc;
              }),
              0);
    ASSERT_GT(QFileInfo(b + QStringLiteral("-wal")).size(), 0);
    const QByteArray file = bytesOf(a);
    const QByteArray foreign = bytesOf(b + QStringLiteral("-wal"));
    const auto layForeignLog = [&] {
        QFile::remove(a + QStringLiteral("-shm"));
        QFile log(a + QStringLiteral("-wal"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        log.write(foreign);
    };

    // Refused whatever the log: the file and the log stay as they were.
    layForeignLog();
    EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(a, false, false, QStringLiteral(";pwd=wrong")); }), 3031);
    EXPECT_EQ(bytesOf(a), file);
    EXPECT_EQ(bytesOf(a + QStringLiteral("-wal")), foreign);
    EXPECT_TRUE(setAside(a).isEmpty());

    // The file alone is sound: the log goes aside under a name of its own, the file opens as it is.
    {
        auto db = DBEngine::OpenDatabase(a, false, false, QStringLiteral(";pwd=pa"));
        EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From Stock")), QStringList{QStringLiteral("40")});
        ASSERT_EQ(setAside(a).size(), 1);
        EXPECT_EQ(db->LogSetAside(), QFileInfo(a).dir().filePath(setAside(a).first()));
        EXPECT_EQ(bytesOf(db->LogSetAside()), foreign);
    }

    // Its own log, left by a station that vanished, is read.
    commitAndVanish(a, QStringLiteral(";pwd=pa"), QStringLiteral("Update Stock Set Qty = 41"));
    auto db = DBEngine::OpenDatabase(a, false, false, QStringLiteral(";pwd=pa"));
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From Stock")), QStringList{QStringLiteral("41")});
    EXPECT_TRUE(db->LogSetAside().isEmpty());
    EXPECT_EQ(setAside(a).size(), 1);
}

// A reader keeps the checkpoint of the close from finishing: the close says the file alone is
// not whole, and the log, which holds the work, stays. The file is then put back from a copy
// made before that work: the start runs on the file as put back, the later log moved aside. Not
// put back, the file opens with its log, and nothing of the work is lost.
TEST_F(Files, AFilePutBackFromACopyOpensWithoutTheLogOfLaterWork) {
    const QString a = path(QStringLiteral("a.mdb"));
    const QString copy = path(QStringLiteral("backup.mdb"));
    const QString connect = QStringLiteral(";pwd=pa");
    // The checkpoint waits for the reader no longer than it must to give up.
    testsupport::session().dao().setBusyTimeout(50);
    const struct {
        const char* name;
        std::function<void()> putBack;
        const char* qty;
    } cases[] = {
        {"not put back", [] {}, "45"},
        {"put back as a new file",
         [&] {
             QFile::remove(a);
             QFile::copy(copy, a);
         },
         "40"},
        {"written over in place",
         [&] {
             QFile f(a);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(bytesOf(copy));
         },
         "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("a.mdb*"), QStringLiteral("backup.mdb")}))
            QFile::remove(dir.filePath(f));
        {
            auto db = create(QStringLiteral("a.mdb"), QStringLiteral("pa"));
            db->Execute(QStringLiteral("Create Table Stock (Qty Long)"));
            db->Execute(QStringLiteral("Insert Into Stock (Qty) Values (40)"));
        }
        ASSERT_TRUE(QFile::copy(a, copy));
        {
            auto db = DBEngine::OpenDatabase(a, false, false, connect);
            testsupport::ReaderProcess reader(a);
            ASSERT_TRUE(reader.reading());
            db->Execute(QStringLiteral("Update Stock Set Qty = 45"));
            EXPECT_FALSE(db->Close());
            EXPECT_GT(QFileInfo(a + QStringLiteral("-wal")).size(), 0);
            // While the reader holds the file, its log is alive, whatever happened to the file.
            QFile::setPermissions(a, QFile::permissions(a));
            ::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), nullptr, 0);
            auto again = DBEngine::OpenDatabase(a, false, false, connect);
            EXPECT_EQ(rowsOf(*again, QStringLiteral("Select Qty From Stock")), QStringList{QStringLiteral("45")});
            EXPECT_TRUE(again->LogSetAside().isEmpty());
            EXPECT_FALSE(again->Close());
        }
        c.putBack();
        auto db = DBEngine::OpenDatabase(a, false, false, connect);
        EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Qty From Stock")), QStringList{QString::fromLatin1(c.qty)});
        EXPECT_EQ(setAside(a).size(), QLatin1String(c.qty) == QLatin1String("40") ? 1 : 0);
        EXPECT_EQ(db->LogSetAside().isEmpty(), setAside(a).isEmpty());
    }
}

}  // namespace
