// A lock another station holds, met by a step of any procedure: the busy message and the step
// again, never the end of the program. Any other error is told with the procedure's tag, its
// number and what the engine says of it.

#include "dao/fault_vfs.h"
#include "data/busy_retry.h"
#include "data/data_session.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fresh_session.h"

#include <QDir>
#include <functional>

using namespace biz;

namespace {

const QString kTag = QStringLiteral("Menu.bjfadel   ");

// The scripted services, with something done when a message is shown (as the other station
// finishing its work while the busy message waits for OK).
class ServicesWithHook : public platform::ScriptedServices {
public:
    std::function<void(const QString&)> onMessage;
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        if (onMessage) onMessage(prompt);
        return ScriptedServices::msgBox(prompt, buttons, title);
    }
};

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
        session().dao().failNextStatement(number);
        int runs = 0;
        EXPECT_FALSE(ends([&] {
            runDatabaseStep(kTag, [&] {
                ++runs;
                dataDb().Execute(QStringLiteral("Update Probe Set N = N + 1"), dao::dbFailOnError);
            });
        }));
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(services_.messageTexts(), QStringList{kBusyMessage});
    }

    services_.clear();
    session().dao().failNextStatement(3021);
    QList<int> handed;
    EXPECT_FALSE(retryWhileBusy([&] { dataDb().Execute(QStringLiteral("Update Probe Set N = 0")); },
                                [&](const StepError& e) {
                                    handed << e.number;
                                    return false;
                                }));
    EXPECT_EQ(handed, QList<int>{3021});
    EXPECT_TRUE(services_.messageTexts().isEmpty());

    session().dao().failNextStatement(3021);
    try {
        retryWhileBusy([&] { dataDb().Execute(QStringLiteral("Update Probe Set N = 0")); });
        ADD_FAILURE() << "the error was not passed on";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3021);
    }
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
