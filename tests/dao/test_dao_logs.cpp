// The log beside a database file: a file's own log is read whatever was done around its bytes, a
// log of another state of the file (a copy put back) or of another file is set aside, a compaction
// beside a program that reads the file changes nothing, and what keeps a log from being emptied
// is told by its cause.
#include "dao_test_util.h"
#include "dao/testing/fault_vfs.h"
#include "tests/support/fresh_session.h"
#include "tests/support/reader_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace dao;
using namespace daotest;

namespace {

const QString kConnect = QStringLiteral(";pwd=pa");



bool copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

void removeWithCompanions(const QString& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file + QLatin1String(suffix));
}

// The station's process killed with SIGKILL where it stands, its files open.
[[noreturn]] void vanish() {
    ::kill(::getpid(), SIGKILL);
    _exit(4);
}

// Runs `work` in a child process that is killed with SIGKILL at its end (`work` calls vanish()
// with its files open), as a station the system ends, every commit of `work` in the log.
void killedAfter(const std::function<void()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            work();
        } catch (...) {
            _exit(3);
        }
        vanish();
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// What a plain SQLite client (the sqlite3 tool the README names for backups) says of the file when it
// opens it, reads it whole and closes it, being the last to close it.
QString plainClientCheck(const QString& file) {
    QProcess py;
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sqlite3,sys\n"
                             "c=sqlite3.connect(sys.argv[1])\n"
                             "r=c.execute('PRAGMA integrity_check').fetchone()[0]\n"
                             "c.close()\n"
                             "c=sqlite3.connect(sys.argv[1])\n"
                             "print(r, c.execute('PRAGMA integrity_check').fetchone()[0])\n"),
              file});
    py.waitForFinished(60000);
    return QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError()).trimmed();
}

class Logs : public DaoTest {
protected:
    QString a = path(QStringLiteral("shop/a.mdb"));

    void SetUp() override {
        QDir().mkpath(path(QStringLiteral("shop")));
        auto db = DBEngine::CreateDatabase(a, QString::fromLatin1(dbLangGeneral) + kConnect);
        db->Execute(QStringLiteral("Create Table Stock (Id Long, Qty Long)"));
        db->Execute(QStringLiteral("Insert Into Stock (Id, Qty) Values (1, 40)"));
    }

    static QStringList stock(const QString& file) {
        auto db = DBEngine::OpenDatabase(file, false, false, kConnect);
        return rowsOf(*db, QStringLiteral("Select Id, Qty From Stock Order By Id"));
    }
};

// The day's work left in the log: by a close beside a reader (the user told to copy both files),
// or by a station killed after its commits. Whatever is then done that leaves the bytes of the
// file and its log as they were, the next open reads the log: nothing of the day is lost.
TEST_F(Logs, AFilesOwnLogIsReadWhateverWasDoneAroundIt) {
    const QString elsewhere = path(QStringLiteral("other"));
    // Another disk where there is one (a memory file system), else another folder.
    QTemporaryDir otherDisk(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/logs-XXXXXX")
                                                                       : path(QStringLiteral("disk-XXXXXX")));
    const struct {
        const char* name;
        std::function<QString()> act;  // the file to open afterwards
    } actions[] = {
        {"nothing", [&] { return a; }},
        {"chmod to the same mode",
         [&] {
             QFile::setPermissions(a, QFile::permissions(a));
             ::chmod(QFile::encodeName(a).constData(), 0644);
             return a;
         }},
        {"touched", [&] { return ::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), nullptr, 0), a; }},
        {"hard links of a backup tool (cp -al)",
         [&] {
             QDir().mkpath(elsewhere);
             EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-al"), path(QStringLiteral("shop")),
                                                              elsewhere + QStringLiteral("/linked")}),
                       0);
             return a;
         }},
        {"the pair copied away and put back together",
         [&] {
             QDir().mkpath(elsewhere);
             for (const char* suffix : {"", "-wal"})
                 EXPECT_TRUE(copyFile(a + QLatin1String(suffix), elsewhere + QStringLiteral("/a.mdb") + QLatin1String(suffix)));
             removeWithCompanions(a);
             for (const char* suffix : {"", "-wal"})
                 EXPECT_TRUE(copyFile(elsewhere + QStringLiteral("/a.mdb") + QLatin1String(suffix), a + QLatin1String(suffix)));
             return a;
         }},
        {"the folder copied to another disk",
         [&] {
             const QString there = otherDisk.filePath(QStringLiteral("a.mdb"));
             for (const char* suffix : {"", "-wal"}) EXPECT_TRUE(copyFile(a + QLatin1String(suffix), there + QLatin1String(suffix)));
             return there;
         }},
    };
    const struct {
        const char* name;
        std::function<void()> leave;
    } days[] = {
        {"closed beside a reader",
         [&] {
             testsupport::session().dao().setBusyTimeout(50);
             auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
             testsupport::ReaderProcess reader(a);
             ASSERT_TRUE(reader.reading());
             db->Execute(QStringLiteral("Update Stock Set Qty = 70"));
             db->Execute(QStringLiteral("Insert Into Stock (Id, Qty) Values (2, 100)"));
             EXPECT_FALSE(db->Close());
             EXPECT_EQ(db->LogKeptBecause(), Database::LogKept::OtherReader);
         }},
        {"killed after its commits",
         [&] {
             killedAfter([&] {
                 auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
                 db->Execute(QStringLiteral("Update Stock Set Qty = 70"));
                 Transaction t(*db);
                 db->Execute(QStringLiteral("Insert Into Stock (Id, Qty) Values (2, 100)"));
                 t.commit();
                 vanish();
             });
         }},
        {"another program's log, killed",
         [&] {
             killedAfter([&] {
                 sqlite3* db = nullptr;
                 sqlite3_open_v2(QFile::encodeName(a).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
                 sqlite3_exec(db, "UPDATE Stock SET Qty = 70; INSERT INTO Stock (Id, Qty) VALUES (2, 100);", nullptr, nullptr, nullptr);
                 vanish();
             });
         }},
    };
    const QStringList day = {QStringLiteral("1|70"), QStringLiteral("2|100")};
    const QByteArray before = bytesOf(a);
    for (const auto& d : days) {
        for (const auto& act : actions) {
            SCOPED_TRACE(std::string(d.name) + ", then " + act.name);
            removeWithCompanions(a);
            for (const QString& f : setAside(a)) QFile::remove(QFileInfo(a).dir().filePath(f));
            QDir(elsewhere).removeRecursively();
            {
                QFile f(a);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(before);
            }
            d.leave();
            ASSERT_GT(QFileInfo(a + QStringLiteral("-wal")).size(), 0);
            const QString opened = act.act();
            auto db = DBEngine::OpenDatabase(opened, false, false, kConnect);
            EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Id, Qty From Stock Order By Id")), day);
            EXPECT_TRUE(db->LogSetAside().isEmpty());
            EXPECT_TRUE(setAside(opened).isEmpty());
        }
    }
}

// A file put back from a copy beside a log written after another state of it: the log is set
// aside and said to be, and the file runs as put back. Never a mix of the two.
TEST_F(Logs, AFilePutBackBesideALaterLogRunsAsPutBack) {
    const QString backup = path(QStringLiteral("backup.mdb"));
    const struct {
        const char* name;
        std::function<void()> day;  // leaves a log, and the copy at `backup`
        QStringList copy;           // what the copy holds by itself
    } cases[] = {
        {"a copy of the closed file, one posting killed",
         [&] {
             ASSERT_TRUE(copyFile(a, backup));
             killedAfter([&] {
                 auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
                 Transaction t(*db);
                 db->Execute(QStringLiteral("Update Stock Set Qty = 70"));
                 t.commit();
                 vanish();
             });
         },
         {QStringLiteral("1|40")}},
        {"a morning copy, the change of user's checkpoint, the afternoon's work killed",
         [&] {
             ASSERT_TRUE(copyFile(a, backup));
             killedAfter([&] {
                 auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
                 Transaction morning(*db);
                 for (int id = 2; id <= 120; ++id)
                     db->Execute(QStringLiteral("Insert Into Stock (Id, Qty) Values (?, 5)"), 0, {runtime::Variant::longValue(id)});
                 morning.commit();
                 if (!db->Checkpoint()) _exit(5);  // 用其他身份登录
                 Transaction t(*db);
                 db->Execute(QStringLiteral("Insert Into Stock (Id, Qty) Values (200, 1)"));
                 db->Execute(QStringLiteral("Update Stock Set Qty = 999 Where Id = 1"));
                 t.commit();
                 vanish();
             });
         },
         {QStringLiteral("1|40")}},
        {"a copy taken while the morning's work was still in the log",
         [&] {
             killedAfter([&] {
                 auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
                 db->Execute(QStringLiteral("Update Stock Set Qty = 50"));
                 ASSERT_TRUE(copyFile(a, backup));
                 if (!db->Checkpoint()) _exit(5);
                 Transaction t(*db);
                 db->Execute(QStringLiteral("Insert Into Stock (Id, Qty) Values (200, 1)"));
                 t.commit();
                 vanish();
             });
         },
         {QStringLiteral("1|40")}},
    };
    const QByteArray before = bytesOf(a);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeWithCompanions(a);
        for (const QString& f : setAside(a)) QFile::remove(QFileInfo(a).dir().filePath(f));
        {
            QFile f(a);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        c.day();
        ASSERT_GT(QFileInfo(a + QStringLiteral("-wal")).size(), 0);
        const QByteArray log = bytesOf(a + QStringLiteral("-wal"));
        // Put back as a shop does: the file alone, its log left where it lies.
        ASSERT_TRUE(copyFile(backup, a));
        auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
        EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Id, Qty From Stock Order By Id")), c.copy);
        ASSERT_EQ(setAside(a).size(), 1);
        EXPECT_EQ(db->LogSetAside(), QFileInfo(a).dir().filePath(setAside(a).first()));
        EXPECT_EQ(bytesOf(db->LogSetAside()), log);
        // Work goes on over the file put back, and a start after it reads its own log again.
        db->Execute(QStringLiteral("Update Stock Set Qty = 41 Where Id = 1"));
        db.reset();
        EXPECT_EQ(stock(a).first(), QStringLiteral("1|41"));
    }
}

// Pages laid over the file that leave its schema unreadable: the file alone passes, so the log
// is set aside and the file opens as it stands, instead of the start refusing it.
TEST_F(Logs, ALogThatLeavesTheSchemaUnreadableIsSetAside) {
    const QString b = path(QStringLiteral("b.mdb"));
    ASSERT_TRUE(copyFile(a, b));
    // Another program breaks the schema of a copy of the file, and vanishes: its log fits the
    // file's pages, but read through it no statement can be prepared.
    killedAfter([&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(b).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE Stock (' WHERE name = 'Stock';",
                     nullptr, nullptr, nullptr);
        vanish();
    });
    const QByteArray log = bytesOf(b + QStringLiteral("-wal"));
    ASSERT_FALSE(log.isEmpty());
    QFile::remove(a + QStringLiteral("-shm"));
    {
        QFile f(a + QStringLiteral("-wal"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(log);
    }
    auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select Id, Qty From Stock")), QStringList{QStringLiteral("1|40")});
    EXPECT_EQ(bytesOf(db->LogSetAside()), log);
}

// Another program reads the file with a read transaction open while it is compacted: its log
// cannot be emptied, so the compaction says so, naming the file, and changes nothing. The file
// stays sound for any SQLite client that opens and closes it afterwards.
TEST_F(Logs, ACompactionBesideAReaderChangesNothing) {
    testsupport::session().dao().setBusyTimeout(100);
    const QString copy = path(QStringLiteral("shop/a_c.mdb"));
    {
        auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
        testsupport::ReaderProcess reader(a);
        ASSERT_TRUE(reader.reading());
        Transaction t(*db);
        for (int i = 2; i <= 300; ++i)
            db->Execute(QStringLiteral("Insert Into Stock (Id, Qty) Values (?, 1)"), 0, {runtime::Variant::longValue(i)});
        t.commit();
        db->Close();
        ASSERT_GT(QFileInfo(a + QStringLiteral("-wal")).size(), 0);

        auto held = DBEngine::OpenDatabase(a, true, false, kConnect);
        try {
            DBEngine::CompactDatabase(*held, copy, QString::fromLatin1(dbLangGeneral) + kConnect);
            ADD_FAILURE() << "compacted beside a reader";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), 3045);
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(a))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("另有程序正在读"))) << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".compacting")));
        // Nor does a file made before take the name beside the log of the original.
        ASSERT_TRUE(copyFile(path(QStringLiteral("shop/a.mdb")), path(QStringLiteral("incoming.mdb"))));
        EXPECT_EQ(errorOf([&] { DBEngine::ReplaceDatabaseFile(a, path(QStringLiteral("incoming.mdb"))); }), 3045);
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("incoming.mdb"))));
        held->Close();
    }
    EXPECT_EQ(plainClientCheck(a), QStringLiteral("ok ok"));
    EXPECT_EQ(stock(a).size(), 300);
    // With the reader gone the compaction goes through, and the file is whole by itself.
    {
        auto held = DBEngine::OpenDatabase(a, true, false, kConnect);
        DBEngine::CompactDatabase(*held, copy, QString::fromLatin1(dbLangGeneral) + kConnect);
        EXPECT_TRUE(DBEngine::ReplaceDatabaseFile(a, copy));
        held->Close();
    }
    EXPECT_EQ(plainClientCheck(a), QStringLiteral("ok ok"));
    EXPECT_EQ(stock(a).size(), 300);
}

// What kept a log from being emptied is told by its own cause, naming the file: another program
// reading an older state of it, or a full disk.
TEST_F(Logs, ALogThatCannotBeEmptiedIsToldByItsCause) {
    testsupport::session().dao().setBusyTimeout(50);
    {
        auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
        testsupport::ReaderProcess reader(a);
        ASSERT_TRUE(reader.reading());
        db->Execute(QStringLiteral("Update Stock Set Qty = 41"));
        EXPECT_FALSE(db->Checkpoint());
        EXPECT_EQ(db->LogKeptBecause(), Database::LogKept::OtherReader);
        try {
            db->CloseAsOneFile();
            ADD_FAILURE() << "closed as one file beside a reader";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), 3045);
            EXPECT_TRUE(e.description().contains(QStringLiteral("另有程序正在读 ") + QDir::toNativeSeparators(a)))
                << e.description().toStdString();
        }
    }
    using dao::testing::FaultVfs;
    FaultVfs vfs;
    auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
    db->Execute(QStringLiteral("Update Stock Set Qty = 42"));
    vfs.failOperation(1, FaultVfs::Write | FaultVfs::Truncate, FaultVfs::Fault::DiskFull, 0);
    EXPECT_FALSE(db->Checkpoint());
    EXPECT_EQ(db->LogKeptBecause(), Database::LogKept::DiskFull);
    try {
        db->CloseAsOneFile();
        ADD_FAILURE() << "closed as one file on a full disk";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), 3043);
        EXPECT_TRUE(e.description().contains(QStringLiteral("磁盘已满"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(a))) << e.description().toStdString();
    }
    vfs.disarm();
    EXPECT_EQ(stock(a).first(), QStringLiteral("1|42"));
}

}  // namespace

namespace {

// A start on a file the user may not write is refused by the program; it leaves nothing beside the
// file that it made (an index made read-only like the file would keep every later start from
// writing). A companion left read-only from before is named as the file that cannot be written.
TEST_F(Logs, AnOpenOfAFileThatMayNotBeWrittenLeavesNothingBehindAndNamesIt) {
    const QString folder = path(QStringLiteral("shop"));
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(dir.path(), everyone);
    QFile::setPermissions(folder, everyone | QFileDevice::WriteOther);
    // As another user than the file's owner: the administrator is kept out by no permission.
    const auto asAnotherUser = [&](const std::function<int()>& f) {
        return inChildProcess([&] {
            if (::geteuid() == 0) {
                const passwd* nobody = ::getpwnam("nobody");
                if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) return 90;
            }
            return f();
        });
    };
    const auto opened = [&](const QString& unwritable) {
        try {
            auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
            if (db->Updatable()) return 91;
            if (db->UnwritableFile() != unwritable) return 92;
            if (rowsOf(*db, QStringLiteral("Select Qty From Stock")) != QStringList{QStringLiteral("40")}) return 93;
            return 0;
        } catch (const DaoError& e) {
            return childCode(e.number());
        }
    };

    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(asAnotherUser([&] { return opened(a); }), 0);
    EXPECT_FALSE(QFile::exists(a + QStringLiteral("-shm")));
    EXPECT_FALSE(QFile::exists(a + QStringLiteral("-wal")));

    // The file made writable again, beside an index that is not.
    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::WriteOther);
    {
        QFile shm(a + QStringLiteral("-shm"));
        ASSERT_TRUE(shm.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(a + QStringLiteral("-shm"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    EXPECT_EQ(asAnotherUser([&] { return opened(a + QStringLiteral("-shm")); }), 0);
    EXPECT_TRUE(QFile::exists(a + QStringLiteral("-shm")));  // not this start's to remove
    QFile::remove(a + QStringLiteral("-shm"));
    EXPECT_EQ(asAnotherUser([&] {
                  auto db = DBEngine::OpenDatabase(a, false, false, kConnect);
                  return db->Updatable() && db->UnwritableFile().isEmpty() ? 0 : 94;
              }),
              0);
}

}  // namespace
