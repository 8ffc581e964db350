// A lock another station holds, met by a step of any procedure: the busy message and the step
// again, never the end of the program. Any other error is told with the procedure's tag, its
// number and what the engine says of it.

#include "dao/testing/statement_faults.h"
#include "dao/testing/fault_vfs.h"
#include "data/busy_retry.h"
#include "data/data_session.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/helper_process.h"
#include "tests/support/services_with_hook.h"
#include "tests/support/writer_process.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>

using namespace biz;

namespace {

const QString kTag = kMenuErrorTag;

using testsupport::ServicesWithHook;

class BusyRetry : public DatabaseTest {
protected:
    void SetUp() override {
        // Connections opened from here on wait a moment only before they report a lock.
        session().dao().setBusyTimeout(50);
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        data(QStringLiteral("Create Table Probe (K Text(10), N Long)"));
        data(QStringLiteral("Create Table Other (K Text(10))"));
        data(QStringLiteral("Insert Into Probe (K, N) Values ('a', 1)"));
        session().platform().setServices(&services_);
    }
    void TearDown() override {
        session().platform().setServices(&ui());
        DatabaseTest::TearDown();
    }

    // Another station's connection to the business database.
    dao::DatabasePtr station() {
        return dao::DBEngine::OpenDatabase(session().data().dataFilePath(), false, false,
                                           QStringLiteral(";pwd=") + session().data().state().dataPassword);
    }
    bool ends(const std::function<void()>& run) {
        try {
            run();
        } catch (const platform::ProgramEnded&) {
            return true;
        }
        return false;
    }

    ServicesWithHook services_;
};

// Each kind of write, met while another station holds the write lock of the file: a record added
// or changed through a recordset (3260), a statement (3262), a table opened for writing (3008).
TEST_F(BusyRetry, AWriteMeetingAnotherStationsLockIsRetriedAfterTheBusyMessage) {
    const struct {
        const char* name;
        std::function<void(dao::Database&)> write;
        const char* after;  // Probe's rows then
    } cases[] = {
        {"record added",
         [](dao::Database& db) {
             auto rs = db.OpenRecordset(QStringLiteral("Select * From Probe"), dao::dbOpenDynaset);
             rs->AddNew();
             rs->SetValue(QStringLiteral("K"), QStringLiteral("b"));
             rs->SetValue(QStringLiteral("N"), 2);
             rs->Update();
         },
         "a|1,b|2"},
        {"record changed",
         [](dao::Database& db) {
             auto rs = db.OpenRecordset(QStringLiteral("Select * From Probe Where K = 'a'"), dao::dbOpenDynaset);
             rs->Edit();
             rs->SetValue(QStringLiteral("N"), 5);
             rs->Update();
         },
         "a|5"},
        {"statement", [](dao::Database& db) { db.Execute(QStringLiteral("Update Probe Set N = 7"), dao::dbFailOnError); }, "a|7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data(QStringLiteral("Delete From Probe"));
        data(QStringLiteral("Delete From Other"));
        data(QStringLiteral("Insert Into Probe (K, N) Values ('a', 1)"));
        services_.clear();
        dao::DatabasePtr other = station();
        other->BeginTrans();
        other->Execute(QStringLiteral("Insert Into Other (K) Values ('x')"));
        // The other station finishes while the busy message waits for OK.
        int busyShown = 0;
        services_.onMessage = [&](const QString& text) {
            if (text == kBusyMessage && ++busyShown == 1) other->CommitTrans();
        };
        const bool ended = ends([&] { runDatabaseStep(kTag, [&] { c.write(dataDb()); }); });
        services_.onMessage = nullptr;
        EXPECT_FALSE(ended);
        EXPECT_EQ(services_.messageTexts(), QStringList{kBusyMessage});
        QStringList rows;
        for (const QStringList& r : queryRows(dataDb(), QStringLiteral("Select K, N From Probe Order By K"))) rows << r.join(QLatin1Char('|'));
        EXPECT_EQ(rows.join(QLatin1Char(',')), QString::fromUtf8(c.after));
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Other")), 1);
    }
}

// Every busy number, wherever it comes from, is retried after the message; any other error goes
// to what the caller said: told and the program ended, passed on, or the step given up.
TEST_F(BusyRetry, OneRoutineRetriesEveryBusyNumberAndHandsTheRestToTheCaller) {
    for (const int number : {3008, 3262, 3260}) {
        SCOPED_TRACE(number);
        services_.clear();
        int runs = 0;
        EXPECT_FALSE(ends([&] {
            runDatabaseStep(kTag, [&] {
                // As a step inside a transaction meets it: the error reaches the procedure.
                if (++runs == 1) throw dao::DaoError(number, dao::jetErrorDescription(number));
                dataDb().Execute(QStringLiteral("Update Probe Set N = N + 1"), dao::dbFailOnError);
            });
        }));
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(services_.messageTexts(), QStringList{kBusyMessage});
    }

    services_.clear();
    dao::testing::failNextStatement(session().dao(), 3021);
    QList<int> handed;
    EXPECT_FALSE(retryWhileBusy([&] { dataDb().Execute(QStringLiteral("Update Probe Set N = 0")); },
                                [&](const StepError& e) {
                                    handed << e.number;
                                    return false;
                                }));
    EXPECT_EQ(handed, QList<int>{3021});
    EXPECT_TRUE(services_.messageTexts().isEmpty());

    dao::testing::failNextStatement(session().dao(), 3021);
    try {
        retryWhileBusy([&] { dataDb().Execute(QStringLiteral("Update Probe Set N = 0")); });
        ADD_FAILURE() << "the error was not passed on";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3021);
    }
}

// Every kind of step of the database layer, run bare (no procedure's retry around it) while
// another program holds the file's write lock: each waits with the busy message and goes through
// once the lock is free, so that no caller can be written that ends the program on a lock.
TEST_F(BusyRetry, EveryStepOfTheLayerWaitsForAnotherProgramsWriteLock) {
    data(QStringLiteral("Create Table Doomed (K Text(10))"));
    const struct {
        const char* name;
        std::function<void(dao::Database&)> step;
        const char* check;  // a query whose first cell shows the step's work
        const char* expected;
    } cases[] = {
        {"statement", [](dao::Database& db) { db.Execute(QStringLiteral("Update Probe Set N = 7"), dao::dbFailOnError); },
         "Select N From Probe", "7"},
        {"rows", [](dao::Database& db) { db.ExecuteForRows(QStringLiteral("Insert Into Other (K) Values %1"), {{QStringLiteral("r1")}, {QStringLiteral("r2")}}); },
         "Select Count(*) From Other Where K Like 'r*'", "2"},
        {"transaction",
         [](dao::Database& db) {
             dao::Transaction t(db);
             db.Execute(QStringLiteral("Update Probe Set N = 8"));
             t.commit();
         },
         "Select N From Probe", "8"},
        {"record added",
         [](dao::Database& db) {
             auto rs = db.OpenRecordset(QStringLiteral("Select * From Other"), dao::dbOpenDynaset);
             rs->AddNew();
             rs->SetValue(QStringLiteral("K"), QStringLiteral("added"));
             rs->Update();
         },
         "Select Count(*) From Other Where K = 'added'", "1"},
        {"record changed",
         [](dao::Database& db) {
             auto rs = db.OpenRecordset(QStringLiteral("Select * From Probe"), dao::dbOpenDynaset);
             rs->Edit();
             rs->SetValue(QStringLiteral("N"), 9);
             rs->Update();
         },
         "Select N From Probe", "9"},
        {"record deleted",
         [](dao::Database& db) {
             auto rs = db.OpenRecordset(QStringLiteral("Select * From Other Where K = 'added'"), dao::dbOpenDynaset);
             rs->Delete();
         },
         "Select Count(*) From Other Where K = 'added'", "0"},
        {"table made",
         [](dao::Database& db) {
             dao::TableDef def = db.CreateTableDef(QStringLiteral("Made"));
             dao::FieldDef f;
             f.Name = QStringLiteral("K");
             f.Type = dao::dbText;
             def.AppendField(f);
             db.TableDefs().Append(def);
         },
         "Select Count(*) From Made", "0"},
        {"table dropped", [](dao::Database& db) { db.TableDefs().Delete(QStringLiteral("Doomed")); },
         "Select Count(*) From Probe Where K = 'a'", "1"},
        {"lookup index", [](dao::Database& db) { db.EnsureLookupIndex(QStringLiteral("Probe"), QStringLiteral("K")); },
         "Select N From Probe", "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services_.clear();
        testsupport::WriterProcess writer(session().data().dataFilePath());
        ASSERT_TRUE(writer.writing());
        services_.onMessage = [&](const QString& text) {
            if (text == kBusyMessage) writer.release();
        };
        EXPECT_NO_THROW(c.step(dataDb()));
        services_.onMessage = nullptr;
        EXPECT_EQ(services_.messageTexts(), QStringList{kBusyMessage});
        EXPECT_EQ(queryRows(dataDb(), QString::fromUtf8(c.check)).value(0).value(0), QString::fromUtf8(c.expected));
    }
    EXPECT_FALSE(dataDb().TableDefs().Exists(QStringLiteral("Doomed")));
}

}  // namespace

// Another station compacting or repairing the business file: it holds the file exclusively until
// its standard input closes.
TEST_HELPER(holdExclusively) {
    dao::DatabasePtr db = dao::DBEngine::OpenDatabase(args.value(0), true, false, QStringLiteral(";pwd=") + args.value(1));
    std::puts("ready");
    std::fflush(stdout);
    QFile in;
    if (in.open(stdin, QIODevice::ReadOnly)) in.readAll();
    db->Close();
    return 0;
}

namespace {

// A station that starts while another compacts the business file waits for the compaction with
// the busy message, and then opens the file: the start never goes on without it.
TEST_F(BusyRetry, AStartWhileAnotherStationCompactsWaitsForTheFile) {
    dao::DatabasePtr& held = session().data().state().databases[biz::kDataDbKey];
    held->Close();
    held.reset();
    std::unique_ptr<QProcess> compaction = testsupport::startHelper(
        QStringLiteral("holdExclusively"), {session().data().dataFilePath(), session().data().state().dataPassword});
    ASSERT_TRUE(compaction->waitForReadyRead(20000)) << compaction->readAllStandardError().toStdString();
    ASSERT_EQ(compaction->readLine().trimmed(), QByteArray("ready"));
    services_.clear();
    services_.onMessage = [&](const QString& text) {
        if (text != kBusyMessage) return;
        compaction->closeWriteChannel();
        compaction->waitForFinished(30000);
    };
    bool opened = false;
    EXPECT_FALSE(ends([&] { opened = session().data().OpenDatabases(); }));
    services_.onMessage = nullptr;
    EXPECT_TRUE(opened);
    EXPECT_EQ(services_.messageTexts(), QStringList{kBusyMessage});
    ASSERT_TRUE(session().data().databaseIsOpen(biz::HeldDatabase::Business));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Probe")), 1);
}

// A full disk met by a step: the tag and the number as before, then what the engine says,
// naming the file whose disk is full.
TEST_F(BusyRetry, AFullDiskIsToldWithTheEnginesDescriptionNamingTheFile) {
    dao::testing::FaultVfs vfs;
    const QString file = scratch() + QStringLiteral("full.mdb");
    dao::DatabasePtr db = dao::DBEngine::CreateDatabase(file, QString::fromLatin1(dao::dbLangGeneral));
    db->Execute(QStringLiteral("Create Table T (K Text(255))"));
    services_.clear();
    vfs.failOperation(1, dao::testing::FaultVfs::Write, dao::testing::FaultVfs::Fault::DiskFull, 0);
    EXPECT_TRUE(ends([&] {
        runDatabaseStep(kTag, [&] { db->Execute(QStringLiteral("Insert Into T (K) Values ('x')"), dao::dbFailOnError); });
    }));
    vfs.disarm();
    ASSERT_EQ(services_.messageTexts().size(), 1);
    EXPECT_EQ(services_.messageTexts().first(),
              kTag + QStringLiteral("3043\r\n\r\nDisk or network error. 存放 %1 的磁盘已满。").arg(QDir::toNativeSeparators(file)));
    db->Close();
}

}  // namespace
