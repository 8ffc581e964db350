// Database files: creation, passwords, missing and foreign files, shared and exclusive opens in
// one process and across two, the file alone holding every commit, compaction and repair.
#include "dao_test_util.h"
#include "tests/support/file_alone.h"
#include "tests/support/fresh_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <pwd.h>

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

TEST_F(Files, AFileInAFolderThatMayNotBeWrittenOpensReadOnly) {
    const QString folder = path(QStringLiteral("shelf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString p = folder + QStringLiteral("/r.mdb");
    {
        auto db = DBEngine::CreateDatabase(p, QString::fromLatin1(dbLangGeneral) + QStringLiteral(";pwd=pw"));
        db->Execute(QStringLiteral("Create Table R (N Long)"));
        db->Execute(QStringLiteral("Insert Into R (N) Values (7)"));
    }
    // Readable by everyone, writable by no one; the test's user reads it as another user when it
    // is the administrator, whom no folder keeps out.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    for (const QString& f : QDir(folder).entryList(QDir::Files))
        QFile::setPermissions(folder + QLatin1Char('/') + f, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    const int result = inChildProcess([&] {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) return 90;
        }
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) return 91;
        try {
            auto db = DBEngine::OpenDatabase(p, false, true, QStringLiteral(";pwd=pw"));
            if (db->OpenRecordset(QStringLiteral("Select N From R"))->Fields(0).Value().toLong() != 7) return 92;
            const int write = errorOf([&] { db->Execute(QStringLiteral("Insert Into R (N) Values (8)")); });
            if (write != 3027) return 93;
            // The password is checked all the same.
            if (errorOf([&] { DBEngine::OpenDatabase(p, false, true, QStringLiteral(";pwd=no")); }) != 3031) return 94;
            return 0;
        } catch (const DaoError& e) {
            return childCode(e.number());
        }
    });
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString& f : QDir(folder).entryList(QDir::Files))
        QFile::setPermissions(folder + QLatin1Char('/') + f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(result, 0);
}

}  // namespace
