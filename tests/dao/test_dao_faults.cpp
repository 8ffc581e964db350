// The engine under a misbehaving disk: a power cut that keeps only synced writes, an I/O error
// on each file operation in turn, a lock that another process does not let go.
#include "dao_test_util.h"
#include "tests/support/fresh_session.h"

#include "dao/testing/fault_vfs.h"

#include <QFile>

#include <memory>

using namespace dao;
using namespace daotest;
using dao::testing::FaultVfs;

namespace {

class Faults : public DaoTest {
protected:
    std::unique_ptr<FaultVfs> vfs = std::make_unique<FaultVfs>();
    QString file;

    void SetUp() override { testsupport::session().dao().setBusyTimeout(50); }

    DatabasePtr makeFile(const QString& name = QStringLiteral("t.mdb")) {
        file = path(name);
        auto db = create(name, QStringLiteral("pw"));
        addTable(*db, QStringLiteral("T"), {field(QStringLiteral("K"), dbLong)});
        addTable(*db, QStringLiteral("U"), {field(QStringLiteral("K"), dbText, 10)});
        return db;
    }
    DatabasePtr open(const QString& connect = QStringLiteral(";pwd=pw")) {
        return DBEngine::OpenDatabase(file, false, false, connect);
    }
    static long count(Database& d, const QString& sql) { return d.OpenRecordset(sql)->Fields(0).Value().toLong(); }
};

TEST_F(Faults, ACommitThatReturnedSurvivesAPowerCut) {
    auto db = makeFile();
    for (int i = 1; i <= 20; ++i) db->Execute(QStringLiteral("Insert Into T (K) Values (%1)").arg(i));
    {
        Transaction t(*db);
        for (int i = 21; i <= 30; ++i) db->Execute(QStringLiteral("Insert Into T (K) Values (%1)").arg(i));
        t.commit();
    }
    // Begun but not committed: gone after the cut, and nothing of it half there.
    db->BeginTrans();
    db->Execute(QStringLiteral("Insert Into T (K) Values (99)"));
    vfs->cutPower();
    db->Close();
    db.reset();
    vfs.reset();
    auto after = open();
    EXPECT_EQ(count(*after, QStringLiteral("Select Count(*) From T")), 30);
    EXPECT_EQ(count(*after, QStringLiteral("Select Sum(K) From T")), 465);
}

// A lazy commit is lost to a power cut that comes before the file's next forced commit, whole
// and alone; the forced commit after it takes it to the disk too.
TEST_F(Faults, ALazyCommitReachesTheDiskWithTheNextForcedOne) {
    for (const bool forcedAfter : {false, true}) {
        SCOPED_TRACE(forcedAfter);
        if (!vfs) vfs = std::make_unique<FaultVfs>();
        auto db = makeFile(forcedAfter ? QStringLiteral("forced.mdb") : QStringLiteral("lazy.mdb"));
        db->Execute(QStringLiteral("Insert Into T (K) Values (1)"));
        {
            Transaction t(*db, dbLazyFlush);
            for (int k = 2; k <= 5; ++k) db->Execute(QStringLiteral("Insert Into T (K) Values (%1)").arg(k));
            t.commit();
        }
        // The next transaction of the connection is forced again, unless it asks otherwise.
        if (forcedAfter) {
            Transaction t(*db);
            db->Execute(QStringLiteral("Insert Into U (K) Values ('next')"));
            t.commit();
        }
        EXPECT_EQ(count(*db, QStringLiteral("Select Count(*) From T")), 5);
        vfs->cutPower();
        db->Close();
        db.reset();
        vfs.reset();
        auto after = open();
        EXPECT_EQ(count(*after, QStringLiteral("Select Count(*) From T")), forcedAfter ? 5 : 1);
        EXPECT_EQ(count(*after, QStringLiteral("Select Count(*) From U")), forcedAfter ? 1 : 0);
    }
}

TEST_F(Faults, AFailedCommitEndsTheTransactionAndTheNextOneHoldsTheWriteLock) {
    auto db = makeFile();
    auto other = open();
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        vfs->failOperation(n, FaultVfs::Write | FaultVfs::Sync | FaultVfs::Truncate);
        const int error = errorOf([&] {
            Transaction t(*db);
            db->Execute(QStringLiteral("Insert Into T (K) Values (%1)").arg(n));
            t.commit();
        });
        if (!vfs->failed()) break;  // every write of the commit has failed once
        vfs->disarm();
        ++failures;
        EXPECT_NE(error, 0);
        EXPECT_EQ(db->TransactionDepth(), 0);
        // A new transaction takes the write lock at once: the other connection has to wait.
        db->BeginTrans();
        EXPECT_EQ(errorOf([&] { other->Execute(QStringLiteral("Insert Into U (K) Values ('between')")); }), 3262);
        db->Execute(QStringLiteral("Insert Into T (K) Values (-1)"));
        db->Rollback();
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(count(*other, QStringLiteral("Select Count(*) From T Where K = -1")), 0);
    EXPECT_EQ(count(*other, QStringLiteral("Select Count(*) From U")), 0);
}

TEST_F(Faults, NothingRunsInATransactionTheEngineRolledBack) {
    auto writer = makeFile();
    writer->Execute(QStringLiteral("Insert Into T (K) Values (1)"));
    writer->Close();
    // A fresh connection reads T's pages from the disk the first time it touches them.
    auto db = open();
    db->BeginTrans();
    db->Execute(QStringLiteral("Insert Into U (K) Values ('before')"));
    vfs->failOperation(1, FaultVfs::Read);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Update T Set K = K + 1")); }), 3043);
    ASSERT_TRUE(vfs->failed());
    // The caller goes on as if its transaction were still open: nothing may be written outside it.
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into U (K) Values ('after')")); }), 3043);
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("U"))->AddNew(); }), 0);
    EXPECT_EQ(errorOf([&] { db->CommitTrans(); }), 3043);
    EXPECT_EQ(db->TransactionDepth(), 1);
    db->Rollback();
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_EQ(errorOf([&] { db->Rollback(); }), 3034);
    db->Execute(QStringLiteral("Insert Into U (K) Values ('next')"));
    EXPECT_EQ(rowsOf(*open(), QStringLiteral("Select K From U")), QStringList{QStringLiteral("next")});
}

TEST_F(Faults, APasswordThatCannotBeCheckedRefusesTheOpen) {
    makeFile()->Close();
    // An I/O error at each operation of the open in turn: a wrong password never gets in.
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        vfs->failOperation(n);
        const int error = errorOf([&] { open(QStringLiteral(";pwd=wrong")); });
        if (!vfs->failed()) {
            EXPECT_EQ(error, 3031);
            break;
        }
        ++failures;
        EXPECT_NE(error, 0);
    }
    EXPECT_GT(failures, 3);
    // Another process holds the file longer than the wait: the busy error, for either password.
    vfs->failOperation(1, FaultVfs::Lock, FaultVfs::Fault::Busy, 0);
    EXPECT_EQ(errorOf([&] { open(QStringLiteral(";pwd=wrong")); }), 3008);
    EXPECT_EQ(errorOf([&] { open(); }), 3008);
    vfs->disarm();
    EXPECT_EQ(count(*open(), QStringLiteral("Select Count(*) From T")), 0);
}

TEST_F(Faults, ANewFileHasItsPasswordOrIsNotMade) {
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        const QString name = QStringLiteral("new%1.mdb").arg(n);
        vfs->failOperation(n, FaultVfs::Write | FaultVfs::Sync | FaultVfs::Truncate, FaultVfs::Fault::DiskFull);
        const int error = errorOf([&] { create(name, QStringLiteral("secret")); });
        if (!vfs->failed()) {
            EXPECT_EQ(error, 0);
            break;
        }
        vfs->disarm();
        if (error) ++failures;
        // Made or not (a failed write after the file was complete needs no error), whatever is
        // there does not open without the password.
        if (QFile::exists(path(name))) { EXPECT_NE(errorOf([&] { DBEngine::OpenDatabase(path(name)); }), 0); }
        if (!error) { EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(path(name), false, false, QStringLiteral(";pwd=secret")); }), 0); }
    }
    EXPECT_GT(failures, 3);
}

TEST_F(Faults, ACompactedCopyKeepsThePasswordOrIsNotMade) {
    auto db = makeFile();
    db->Execute(QStringLiteral("Insert Into T (K) Values (7)"));
    db->Close();
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        const QString copy = path(QStringLiteral("copy%1.mdb").arg(n));
        // The file is opened first: an open that cannot write its log's mark still opens.
        auto source = DBEngine::OpenDatabase(file, true, false, QStringLiteral(";pwd=pw"));
        vfs->failOperation(n, FaultVfs::Write | FaultVfs::Sync | FaultVfs::Truncate);
        const int error = errorOf([&] { DBEngine::CompactDatabase(*source, copy, QString(), 0); });
        source.reset();
        if (!vfs->failed()) {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(copy); }), 3031);
            break;
        }
        vfs->disarm();
        ++failures;
        EXPECT_NE(error, 0);
        EXPECT_FALSE(QFile::exists(copy));
    }
    EXPECT_GT(failures, 3);
    EXPECT_EQ(count(*open(), QStringLiteral("Select Sum(K) From T")), 7);
}

}  // namespace
