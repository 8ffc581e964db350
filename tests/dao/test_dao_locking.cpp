// Several connections on one file: busy errors, deny-write, transactions, the test switch,
// compaction and repair.
#include "dao/testing/statement_faults.h"
#include "dao_test_util.h"
#include "tests/support/fresh_session.h"
#include "tests/support/helper_process.h"

#include <QFile>
#include <QProcess>

using namespace dao;
using namespace daotest;

namespace {

class Locking : public DaoTest {
protected:
    DatabasePtr db;
    QString file;
    void SetUp() override {
        testsupport::session().dao().setBusyTimeout(50);
        db = create(QStringLiteral("t.mdb"), QStringLiteral("pw"));
        file = path(QStringLiteral("t.mdb"));
        addTable(*db, QStringLiteral("T"), {field(QStringLiteral("K"), dbText, 10), field(QStringLiteral("N"), dbLong)});
        addTable(*db, QStringLiteral("U"), {field(QStringLiteral("K"), dbText, 10)});
        db->Execute(QStringLiteral("Insert Into T (K, N) Values ('a', 1)"));
    }
    DatabasePtr other() { return DBEngine::OpenDatabase(file, false, false, QStringLiteral(";pwd=pw")); }
    int count(Database& d, const QString& sql) {
        return d.OpenRecordset(sql)->Fields(0).Value().toLong();
    }
};

TEST_F(Locking, BusyDatabaseGivesJetBusyNumbers) {
    auto second = other();
    auto rs = second->OpenRecordset(QStringLiteral("T"));
    db->BeginTrans();
    db->Execute(QStringLiteral("Update T Set N = 2"));
    // Readers still read (the committed value); writers are told the table is busy.
    EXPECT_EQ(count(*second, QStringLiteral("Select N From T")), 1);
    EXPECT_EQ(errorOf([&] { second->Execute(QStringLiteral("Insert Into U (K) Values ('x')")); }), 3262);
    EXPECT_EQ(errorOf([&] {
                  rs->Edit();
                  rs->SetValue(QStringLiteral("N"), 5);
                  rs->Update();
              }),
              3260);
    rs->CancelUpdate();
    db->CommitTrans();
    // Free again: the retry succeeds.
    second->Execute(QStringLiteral("Insert Into U (K) Values ('x')"));
    EXPECT_EQ(count(*db, QStringLiteral("Select Count(*) From U")), 1);
}

TEST_F(Locking, AnEditOfARowAnotherConnectionChangedMeanwhileIsRefused) {
    db->Execute(QStringLiteral("Insert Into T (K, N) Values ('b', 2)"));
    const struct {
        const char* meanwhile;  // what the other connection commits between Edit and Update
        int error;              // of Update
        const char* after;      // row 'a' then
    } cases[] = {
        {"Update T Set N = N + 10 Where K = 'a'", 3197, "a|11"},
        {"Update T Set K = 'A' Where K = 'a'", 3197, "A|1"},     // letter case is a change too
        {"Update T Set N = N + 10 Where K = 'b'", 0, "a|5"},     // another row: no conflict
        {"Update T Set N = N Where K = 'a'", 0, "a|5"},          // written, but the same values
        {"Delete From T Where K = 'a'", 3167, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        db->Execute(QStringLiteral("Delete From T Where K <> 'b'"));
        db->Execute(QStringLiteral("Insert Into T (K, N) Values ('a', 1)"));
        auto rs = db->OpenRecordset(QStringLiteral("Select * From T Where K = 'a' Or K = 'A'"));
        rs->Edit();
        rs->SetValue(QStringLiteral("N"), 5);
        other()->Execute(QString::fromUtf8(c.meanwhile));
        EXPECT_EQ(errorOf([&] { rs->Update(); }), c.error);
        rs.reset();
        const QStringList rows = rowsOf(*db, QStringLiteral("Select K, N From T Where K <> 'b'"));
        EXPECT_EQ(rows.join(QLatin1Char(',')), QString::fromUtf8(c.after));
    }
    // Refused, the edit is still there to cancel; a new Edit reads the row as it is now.
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T Where K = 'b'"));
    rs->Edit();
    rs->SetValue(QStringLiteral("N"), rs->Value(QStringLiteral("N")).toLong() + 1);
    other()->Execute(QStringLiteral("Update T Set N = 100 Where K = 'b'"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3197);
    EXPECT_EQ(rs->EditMode(), dbEditInProgress);
    rs->CancelUpdate();
    rs->Edit();
    rs->SetValue(QStringLiteral("N"), rs->Value(QStringLiteral("N")).toLong() + 1);
    rs->Update();
    EXPECT_EQ(count(*db, QStringLiteral("Select N From T Where K = 'b'")), 101);
}

TEST_F(Locking, AnEditWritesTheTableAsItIsDefinedNow) {
    // The guarded UPDATE of an edit over every field is made once per table definition and kept:
    // a column added, the table made again with its fields in another order, and a table of the
    // same name in another file each get their own.
    const auto editN = [](Database& d, int n, const std::function<void()>& meanwhile) {
        auto rs = d.OpenRecordset(QStringLiteral("T"));
        rs->Edit();
        rs->SetValue(QStringLiteral("N"), n);
        if (meanwhile) meanwhile();
        rs->Update();
    };
    editN(*db, 2, {});
    editN(*db, 3, {});
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select K, N From T")), QStringList{"a|3"});

    // A change of the new column alone between Edit and Update is seen.
    db->Execute(QStringLiteral("Alter Table T Add Column C Char(10)"));
    EXPECT_EQ(errorOf([&] { editN(*db, 4, [&] { other()->Execute(QStringLiteral("Update T Set C = 'x'")); }); }), 3197);
    editN(*db, 5, {});
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select K, N, C From T")), QStringList{"a|5|x"});

    db->Execute(QStringLiteral("Drop Table T"));
    addTable(*db, QStringLiteral("T"), {field(QStringLiteral("N"), dbLong), field(QStringLiteral("K"), dbText, 10)});
    db->Execute(QStringLiteral("Insert Into T (K, N) Values ('b', 7)"));
    editN(*db, 8, {});
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select K, N From T")), QStringList{"b|8"});

    auto elsewhere = create(QStringLiteral("u.mdb"));
    addTable(*elsewhere, QStringLiteral("T"),
             {field(QStringLiteral("Z"), dbText, 10), field(QStringLiteral("N"), dbLong), field(QStringLiteral("K"), dbText, 10)});
    elsewhere->Execute(QStringLiteral("Insert Into T (Z, N, K) Values ('z', 1, 'c')"));
    editN(*elsewhere, 9, {});
    EXPECT_EQ(rowsOf(*elsewhere, QStringLiteral("Select Z, N, K From T")), QStringList{"z|9|c"});
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select K, N From T")), QStringList{"b|8"});
}

TEST_F(Locking, ATransactionSeesTheSchemaItsOwnStatementsLeave) {
    // Inside its transaction a connection only looks at the schema once: nobody else can change
    // it then. Its own changes are seen at once, and so is another connection's change made
    // between two transactions.
    const auto fields = [&] { return db->OpenRecordset(QStringLiteral("Select * From T"), dbOpenSnapshot)->FieldNames(); };
    db->BeginTrans();
    EXPECT_EQ(fields(), (QStringList{"K", "N"}));
    db->Execute(QStringLiteral("Alter Table T Add Column C Char(10)"));
    EXPECT_EQ(fields(), (QStringList{"K", "N", "C"}));
    db->Execute(QStringLiteral("Drop Table T"));
    db->Execute(QStringLiteral("Create Table T (N Long, Z Char(5))"));
    EXPECT_EQ(fields(), (QStringList{"N", "Z"}));
    db->CommitTrans();
    other()->Execute(QStringLiteral("Alter Table T Add Column W Char(5)"));
    db->BeginTrans();
    EXPECT_TRUE(fields().contains(QStringLiteral("W")));
    db->Rollback();
    other()->Execute(QStringLiteral("Alter Table T Drop Column Z"));
    EXPECT_EQ(fields(), (QStringList{"N", "W"}));
}

// Another copy of the program: adds 1 to T.N of row 'a' `args[2]` times through Edit and
// Update, starting over after a conflict or a busy database, as the program's callers do.
TEST_HELPER(incrementRow) {
    testsupport::session().dao().setBusyTimeout(50);
    testsupport::session().dao().setBusyWait(nullptr);  // the layer alone: the busy error comes here
    auto db = DBEngine::OpenDatabase(args.at(0), false, false, args.at(1));
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T Where K = 'a'"));
    for (int i = 0; i < args.at(2).toInt();) {
        try {
            rs->Move(0);
            rs->Edit();
            rs->SetValue(QStringLiteral("N"), rs->Value(QStringLiteral("N")).toLong() + 1);
            rs->Update();
            ++i;
        } catch (const DaoError& e) {
            if (e.number() != 3197 && e.number() != 3260 && e.number() != 3262 && e.number() != 3008) return 1;
            if (rs->EditMode() != dbEditNone) rs->CancelUpdate();
        }
    }
    return 0;
}

TEST_F(Locking, TwoProcessesIncrementingOneRowLoseNoIncrement) {
    const int each = 150;
    const QStringList args{file, QStringLiteral(";pwd=pw"), QString::number(each)};
    auto a = testsupport::startHelper(QStringLiteral("incrementRow"), args);
    auto b = testsupport::startHelper(QStringLiteral("incrementRow"), args);
    for (QProcess* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(count(*db, QStringLiteral("Select N From T Where K = 'a'")), 1 + 2 * each);
}

// Another copy of the program runs one statement.
TEST_HELPER(executeStatement) {
    DBEngine::OpenDatabase(args.at(0), false, false, args.at(1))->Execute(args.at(2));
    return 0;
}

TEST_F(Locking, AnOpenDynasetShowsAnotherProcesssCommitWhenItComesBackToARow) {
    for (const char* k : {"b", "c", "d"})
        db->Execute(QStringLiteral("Insert Into T (K, N) Values ('%1', 1)").arg(QLatin1String(k)));
    auto rs = db->OpenRecordset(QStringLiteral("Select * From T"));
    EXPECT_EQ(rs->Value(QStringLiteral("N")).toLong(), 1);
    const QByteArray first = rs->Bookmark();
    rs->MoveNext();
    const auto inAnotherProcess = [&](const QString& sql) {
        auto p = testsupport::startHelper(QStringLiteral("executeStatement"), {file, QStringLiteral(";pwd=pw"), sql});
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    };
    // Each way back to a row read before shows the committed value.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"MovePrevious", [&] { rs->MovePrevious(); }},
        {"MoveFirst", [&] { rs->MoveFirst(); }},
        {"Bookmark", [&] { rs->SetBookmark(first); }},
        {"FindFirst", [&] { rs->FindFirst(QStringLiteral("K = 'a'")); }},
    };
    int n = 1;
    for (const auto& [name, back] : ways) {
        SCOPED_TRACE(name);
        inAnotherProcess(QStringLiteral("Update T Set N = %1 Where K = 'a'").arg(++n));
        back();
        EXPECT_EQ(rs->Value(QStringLiteral("N")).toLong(), n);
        rs->MoveNext();
    }
    // A row deleted by the other meanwhile is passed over.
    inAnotherProcess(QStringLiteral("Delete From T Where K = 'a'"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(QStringLiteral("K")).toString(), QStringLiteral("b"));
}

TEST_F(Locking, DenyWriteHoldsOthersOffTheTableUntilClosed) {
    auto second = other();
    auto held = db->OpenRecordset(QStringLiteral("Select * From T"), dbOpenDynaset, dbDenyWrite);
    // The holder writes; others read but do not write that table, in this process or another.
    db->Execute(QStringLiteral("Update T Set N = 3"));
    held->Edit();
    held->SetValue(QStringLiteral("N"), 4);
    held->Update();
    EXPECT_EQ(count(*second, QStringLiteral("Select N From T")), 4);
    EXPECT_EQ(errorOf([&] { second->Execute(QStringLiteral("Update T Set N = 9")); }), 3262);
    EXPECT_EQ(errorOf([&] { second->OpenRecordset(QStringLiteral("T"), dbOpenTable, dbDenyWrite); }), 3262);
    second->Execute(QStringLiteral("Insert Into U (K) Values ('other table')"));
    EXPECT_EQ(inChildProcess([&] {
                  try {
                      other()->Execute(QStringLiteral("Delete From T"));
                      return 0;
                  } catch (const DaoError& e) {
                      return childCode(e.number());
                  }
              }),
              childCode(3262));
    held->Close();
    second->Execute(QStringLiteral("Update T Set N = 9"));
    EXPECT_EQ(count(*db, QStringLiteral("Select N From T")), 9);
}

TEST_F(Locking, InjectedFailureDrivesRetryLoops) {
    dao::testing::failNextStatement(testsupport::session().dao(), 3008, 2);
    int attempts = 0, busy = 0;
    for (;;) {
        ++attempts;
        try {
            db->Execute(QStringLiteral("Insert Into U (K) Values ('r')"));
            break;
        } catch (const DaoError& e) {
            ASSERT_EQ(e.number(), 3008);
            ++busy;
        }
    }
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(busy, 2);
    EXPECT_EQ(count(*db, QStringLiteral("Select Count(*) From U")), 1);
    dao::testing::failNextStatement(testsupport::session().dao(), 3262);
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(QStringLiteral("U")); }), 3262);
    auto rs = db->OpenRecordset(QStringLiteral("U"));
    EXPECT_EQ(rs->RecordCount(), 1);
    dao::testing::failNextStatement(testsupport::session().dao(), 3260);
    rs->AddNew();
    rs->SetValue(QStringLiteral("K"), QStringLiteral("s"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3260);
    rs->Update();  // the retry goes through
    EXPECT_EQ(count(*db, QStringLiteral("Select Count(*) From U")), 2);

    // A failure after two statements that go through: the third fails, the fourth goes through.
    dao::testing::failNextStatements(testsupport::session().dao(), {0, 0, 3262});
    db->Execute(QStringLiteral("Insert Into U (K) Values ('t1')"));
    db->Execute(QStringLiteral("Insert Into U (K) Values ('t2')"));
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into U (K) Values ('t3')")); }), 3262);
    db->Execute(QStringLiteral("Insert Into U (K) Values ('t4')"));
    EXPECT_EQ(count(*db, QStringLiteral("Select Count(*) From U")), 5);

    // The counter: the action runs before the n-th statement from now, once; a throw fails it.
    int seen = 0;
    dao::testing::atStatement(testsupport::session().dao(), 2, [&] { seen = dao::testing::statementsCounted(testsupport::session().dao()); dao::raiseDao(3008); });
    db->Execute(QStringLiteral("Insert Into U (K) Values ('c1')"));
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into U (K) Values ('c2')")); }), 3008);
    db->Execute(QStringLiteral("Insert Into U (K) Values ('c3')"));
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(dao::testing::statementsCounted(testsupport::session().dao()), 3);
    EXPECT_EQ(count(*db, QStringLiteral("Select Count(*) From U")), 7);
    dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
}

TEST_F(Locking, TransactionsNestAndRollBack) {
    db->BeginTrans();
    db->Execute(QStringLiteral("Insert Into U (K) Values ('outer')"));
    db->BeginTrans();
    db->Execute(QStringLiteral("Insert Into U (K) Values ('inner')"));
    EXPECT_EQ(db->TransactionDepth(), 2);
    db->Rollback();
    db->BeginTrans();
    db->Execute(QStringLiteral("Insert Into U (K) Values ('inner2')"));
    db->CommitTrans();
    auto second = other();
    EXPECT_EQ(count(*second, QStringLiteral("Select Count(*) From U")), 0);  // not yet committed
    db->CommitTrans();
    EXPECT_EQ(count(*second, QStringLiteral("Select Count(*) From U Where K = 'outer' Or K = 'inner2'")), 2);
    EXPECT_EQ(count(*second, QStringLiteral("Select Count(*) From U")), 2);
    EXPECT_EQ(errorOf([&] { db->CommitTrans(); }), 3034);
    EXPECT_EQ(errorOf([&] { db->Rollback(); }), 3034);
}

TEST_F(Locking, ScopedTransactionRollsBackUnlessCommitted) {
    try {
        Transaction t(*db);
        db->Execute(QStringLiteral("Insert Into U (K) Values ('half')"));
        db->Execute(QStringLiteral("Insert Into Nowhere (K) Values ('fails')"));
        t.commit();
    } catch (const DaoError& e) {
        EXPECT_EQ(e.number(), 3078);
    }
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_EQ(count(*db, QStringLiteral("Select Count(*) From U")), 0);
    {
        Transaction t(*db);
        db->Execute(QStringLiteral("Insert Into U (K) Values ('whole')"));
        t.commit();
    }
    EXPECT_EQ(count(*db, QStringLiteral("Select Count(*) From U")), 1);
}

// What is kept of the content is worked out again after each kind of change, and only then.
TEST_F(Locking, KeptValuesFollowEveryChangeOfTheFile) {
    auto second = other();
    int builds = 0;
    const auto rows = [&] {
        return *db->KeptWhileUnchanged<long>(QStringLiteral("rows of T"), [&] {
            ++builds;
            return long(count(*db, QStringLiteral("Select Count(*) From T")));
        });
    };
    const auto inAnotherProcess = [&](const QString& sql) {
        auto p = testsupport::startHelper(QStringLiteral("executeStatement"), {file, QStringLiteral(";pwd=pw"), sql});
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    };
    EXPECT_EQ(rows(), 1);
    const struct {
        const char* change;
        std::function<void()> make;
        bool rebuilt;
        long after;
    } cases[] = {
        {"nothing", [] {}, false, 1},
        {"a read", [&] { count(*db, QStringLiteral("Select Count(*) From U")); }, false, 1},
        {"an insert of its own", [&] { db->Execute(QStringLiteral("Insert Into T (K, N) Values ('b', 2)")); }, true, 2},
        {"an update of its own in another table", [&] { db->Execute(QStringLiteral("Insert Into U (K) Values ('u')")); }, true, 2},
        {"another connection's commit", [&] { second->Execute(QStringLiteral("Delete From T Where K = 'b'")); }, true, 1},
        {"another process's commit", [&] { inAnotherProcess(QStringLiteral("Insert Into T (K, N) Values ('c', 3)")); }, true, 2},
        {"a table made", [&] { addTable(*db, QStringLiteral("V"), {field(QStringLiteral("K"), dbText, 10)}); }, true, 2},
        {"a transaction rolled back",
         [&] {
             db->BeginTrans();
             db->Execute(QStringLiteral("Insert Into T (K, N) Values ('d', 4)"));
             EXPECT_EQ(rows(), 3);  // worked out inside, not kept
             const int inside = builds;
             EXPECT_EQ(db->KeptOutsideTransaction<long>(QStringLiteral("rows of T"), [&] { return long(++builds); }), nullptr);
             EXPECT_EQ(builds, inside);  // nor worked out at all by the variant that keeps nothing there
             db->Rollback();
         },
         true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        const int before = builds;
        EXPECT_EQ(rows(), c.after);
        EXPECT_EQ(builds - before, c.rebuilt ? 1 : 0);
        EXPECT_EQ(rows(), c.after);
        EXPECT_EQ(builds - before, c.rebuilt ? 1 : 0);  // and kept again
    }

    // A failing build keeps nothing and is tried again; another key is kept apart.
    EXPECT_EQ(errorOf([&] { db->KeptWhileUnchanged<long>(QStringLiteral("bad"), [&] { return long(count(*db, QStringLiteral("Select Count(*) From Nowhere"))); }); }), 3078);
    EXPECT_EQ(*db->KeptWhileUnchanged<long>(QStringLiteral("bad"), [] { return 7L; }), 7);
    const int before = builds;
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(builds, before);
    db->Close();
    EXPECT_EQ(errorOf([&] { rows(); }), 3420);
}

TEST_F(Locking, CompactMakesAVerifiedCopyAndKeepsTheSource) {
    db->Execute(QStringLiteral("Insert Into U (K) Values ('kept')"));
    const QString dst = path(QStringLiteral("t_C.mdb"));
    // Held open elsewhere: refused, nothing written.
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(file, dst, QString(), 0, QStringLiteral(";pwd=pw")); }), 3045);
    EXPECT_FALSE(QFile::exists(dst));
    db->Close();
    // A wrong source password is an invalid argument at compaction.
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(file, dst, QString(), 0, QStringLiteral(";pwd=no")); }), 3001);
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(path(QStringLiteral("none.mdb")), dst); }), 3024);
    DBEngine::CompactDatabase(file, dst, QString::fromLatin1(dbLangGeneral) + QStringLiteral(";pwd=new"), dbEncrypt,
                              QStringLiteral(";pwd=pw"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(file, dst, QString(), 0, QStringLiteral(";pwd=pw")); }), 3204);
    EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(dst, false, false, QStringLiteral(";pwd=pw")); }), 3031);
    auto copy = DBEngine::OpenDatabase(dst, false, false, QStringLiteral(";pwd=new"));
    EXPECT_EQ(count(*copy, QStringLiteral("Select Count(*) From U Where K = 'kept'")), 1);
    EXPECT_EQ(copy->TableDefs().Item(QStringLiteral("T")).Field(QStringLiteral("K")).Size, 10);
    // Repair of a sound file keeps it whole.
    copy->Close();
    DBEngine::RepairDatabase(dst);
    EXPECT_EQ(count(*DBEngine::OpenDatabase(dst, false, false, QStringLiteral(";pwd=new")),
                    QStringLiteral("Select Count(*) From U")),
              1);
    EXPECT_EQ(errorOf([&] { DBEngine::RepairDatabase(path(QStringLiteral("none.mdb"))); }), 3024);
}

}  // namespace
