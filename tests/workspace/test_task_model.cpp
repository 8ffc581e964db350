// New task keys: the smallest free number of the kind, eight digits after the prefix, reserved at
// once by a header row so that no other connection or process gets it.

#include "dao/testing/statement_faults.h"
#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/support/helper_process.h"
#include "tests/workspace/workspace_fixture.h"
#include "data/data_session.h"
#include "data/program_settings.h"
#include "platform/settings_store.h"
#include "workspace/task_kinds.h"

#include <QSet>
#include <QTextStream>
#include <memory>

using biz::NewTask;

namespace {

// Most tests put rows into a header table, ask for a key with newTask or SmallestFreeNumber, and
// compare the number with the gap they left.
class TaskKeyTest : public WorkspaceTest {
protected:
    // Writes the number field alone, which is enough to keep a number busy. The rows go in in the
    // order given, and that matters because the search depends on stored order.
    void reserveRows(const QString& table, const QString& field, const QStringList& keys) {
        for (const QString& key : keys)
            data(QStringLiteral("Insert Into %1(%2) Values(?)").arg(table, field), {key});
    }
};

TEST_F(TaskKeyTest, EveryNumberedKindTakesItsPrefixAndReservesTheRow) {
    for (const biz::TaskKind& kind : biz::taskKinds()) {
        if (kind.keyForm != biz::TaskKeyForm::Numbered) continue;
        if (!tableExists(dataDb(), kind.headerTable)) continue;  // made by the upgrade
        SCOPED_TRACE(kind.name.toStdString());
        const QString key = newTask(kind.name);
        // The header table has no rows yet, so each kind begins at 1, padded to eight digits.
        EXPECT_EQ(key, kind.prefix + QStringLiteral("00000001"));
        EXPECT_EQ(key.size(), kind.prefix.size() + 8);
        // The column must hold exactly the new key: the reservation is a real row, written before
        // newTask returns, and there is one of it.
        EXPECT_EQ(column(dataDb(), kind.headerTable, kind.numberField), QStringList{key});
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(TaskKeyTest, KeyLengthsFollowThePrefix) {
    // Eight digits plus the prefix: three characters give 11, four give 12 and six give 14.
    const struct {
        const char* kind;
        int length;
    } cases[] = {{"销售订单", 11}, {"商品初装", 12}, {"购进退补价", 14}, {"批发退补价", 14}};
    for (const auto& c : cases) {
        const QString key = newTask(QString::fromUtf8(c.kind));
        EXPECT_EQ(key.size(), c.length) << c.kind;
    }
    // The loop above already reserved number 1 of this kind, so the next key carries 2.
    EXPECT_EQ(newTask(QStringLiteral("销售订单")), QStringLiteral("XDD00000002"));
}

TEST_F(TaskKeyTest, TheSmallestFreeNumberFillsGaps) {
    // Numbers 1, 2 and 4 are busy, so 3 is handed out first. That fills the gap, and the next free
    // number is 5.
    reserveRows(QStringLiteral("Go4Jin4Dan1Ju4"), QStringLiteral("T102"),
                {QStringLiteral("JHD00000001"), QStringLiteral("JHD00000002"), QStringLiteral("JHD00000004")});
    EXPECT_EQ(newTask(QStringLiteral("购进制单")), QStringLiteral("JHD00000003"));
    EXPECT_EQ(newTask(QStringLiteral("购进制单")), QStringLiteral("JHD00000005"));
}

TEST_F(TaskKeyTest, NumberSearchReadsTheLastEightCharacters) {
    // Another prefix counts by its number; a key without digits keeps nothing busy; a Null
    // repeats the row before it.
    reserveRows(QStringLiteral("Pi1Fa2Dan1Ju4"), QStringLiteral("T111"),
                {QStringLiteral("XX00000001"), QStringLiteral("ABCDEFGHIJ"), QStringLiteral("2")});
    data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4(T111) Values(Null)"));
    // XX00000001 counts as 1, the key of letters holds no number, "2" counts as 2 and the Null
    // repeats that 2. So 1 and 2 are busy and 3 is free.
    EXPECT_EQ(biz::SmallestFreeNumber(dataDb(), QStringLiteral("Pi1Fa2Dan1Ju4"), QStringLiteral("T111")), 3);
    // A table without rows gives 1.
    EXPECT_EQ(biz::SmallestFreeNumber(dataDb(), QStringLiteral("Jia1Gong1"), QStringLiteral("T180")), 1);
}

TEST_F(TaskKeyTest, RowsWithoutANumberCountAsTheRowBeforeThemInStoredOrder) {
    // Rows in stored order; "<null>" is a row without a key, "1E+30000" one whose number does not
    // fit. Only rows before the first number keep 1 busy.
    const struct {
        // The order of the keys is part of each case, as the same rows in another order can give
        // another number.
        QStringList keys;
        qint64 expected;
    } cases[] = {
        {{"<null>", "PFD00000002", "PFD00000003"}, 4},
        {{"PFD00000002", "<null>", "PFD00000003"}, 1},
        {{"1E+30000", "<null>", "PFD00000002"}, 3},
        {{"PFD00000003", "1E+30000", "PFD00000001"}, 2},
        {{"<null>"}, 2},
    };
    // In the first case the leading null keeps 1 busy, and with 2 and 3 the answer is 4. In the
    // second the null follows 2 and counts as 2 again, so 1 is free. In the fourth the unfit
    // number repeats 3, and with 1 busy the answer is 2. A null alone keeps 1 busy and gives 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(QLatin1Char(',')).toStdString());
        // The cases share one table, so rows of the case before would keep numbers busy in the
        // next.
        data(QStringLiteral("Delete From Pi1Fa2Dan1Ju4"));
        for (const QString& key : c.keys)
            data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4(T111) Values(?)"),
                 {key == QLatin1String("<null>") ? runtime::Variant::null() : runtime::Variant(key)});
        EXPECT_EQ(biz::SmallestFreeNumber(dataDb(), QStringLiteral("Pi1Fa2Dan1Ju4"), QStringLiteral("T111")), c.expected);
        // A query as the source walks its rows in order and gives the same number.
        EXPECT_EQ(biz::SmallestFreeNumber(dataDb(), QStringLiteral("Select * From Pi1Fa2Dan1Ju4"), QStringLiteral("T111")),
                  c.expected);
    }
}

TEST_F(TaskKeyTest, AColumnTheTableLacksReachesTheCaller) {
    // One row is stored, so the search has something to read from the field that does not exist.
    reserveRows(QStringLiteral("Pi1Fa2Dan1Ju4"), QStringLiteral("T111"), {QStringLiteral("PFD00000001")});
    try {
        biz::SmallestFreeNumber(dataDb(), QStringLiteral("Pi1Fa2Dan1Ju4"), QStringLiteral("NoSuchField"));
        FAIL() << "expected 3265";
    } catch (const dao::DaoError& e) {
        // 3265 is DAO's error for an item not found in a collection. The search must let it
        // through unchanged and not take the column for an empty one.
        EXPECT_EQ(e.number(), 3265);
    }
}

TEST_F(TaskKeyTest, ADiscardedDocumentFreesItsNumberButAQueryNeverDoes) {
    const QString first = newTask(QStringLiteral("购进制单"));
    // Its working table beside the reserved row, as a start makes them: without it the row would
    // be a posted document's, which keeps its number.
    data(QStringLiteral("Create Table [%1] (T5 Text(50))").arg(first));
    biz::DeleteTask(testsupport::session().workspace(), first, biz::taskKind(biz::TaskKindId::PurchaseDocument));
    // The discard removed the header row, so the number is the smallest free one again.
    EXPECT_EQ(newTask(QStringLiteral("购进制单")), first);

    const QString query = newTask(QStringLiteral("查询"));
    biz::DeleteTask(testsupport::session().workspace(), query, biz::taskKind(biz::TaskKindId::Query));
    // The query's header row outlives the task, so 1 stays busy and the next query gets 2. The
    // column below holds both rows, the deleted task's included.
    EXPECT_EQ(newTask(QStringLiteral("查询")), QStringLiteral("CXD00000002"));
    EXPECT_EQ(column(dataDb(), QStringLiteral("Cha2Xun2"), QStringLiteral("T186")),
              (QStringList{QStringLiteral("CXD00000001"), QStringLiteral("CXD00000002")}));
}

TEST_F(TaskKeyTest, FixedKindsTakeTheirKeyWithoutTouchingATable) {
    // A picture of the data database before and after; any row reserved for a fixed kind would
    // make the two differ.
    const QString before = testsupport::snapshot(dataDb());
    for (const biz::TaskKind& kind : biz::taskKinds()) {
        if (kind.keyForm != biz::TaskKeyForm::Fixed) continue;
        // Asked twice because a fixed key does not count up: the second task gets the very same
        // key as the first.
        EXPECT_EQ(newTask(kind.name), kind.fixedKey);
        EXPECT_EQ(newTask(kind.name), kind.fixedKey);
    }
    EXPECT_EQ(testsupport::snapshot(dataDb()), before);
}

TEST_F(TaskKeyTest, AKindWithoutKeysEndsTheProgram) {
    // An empty kind, two kinds that are given no key and a name that does not exist all end the
    // same way, by the exception and by the mark on the user interface.
    for (const char* kind : {"", "部门维护", "科目明细", "不存在"}) {
        // Clears the mark of the round before, so that ended() speaks for this kind alone.
        ui().clear();
        setTask(QString::fromUtf8(kind));
        EXPECT_THROW(NewTask(testsupport::session().workspace()), platform::ProgramEnded) << kind;
        EXPECT_TRUE(ui().ended());
    }
}

TEST_F(TaskKeyTest, CountsBeyondSixteenBits) {
    // 40,000 documents: a 16-bit row counter would overflow long before the free number.
    {
        // All rows are added in one transaction, and the inner block closes recordset and
        // transaction before a key is asked for.
        dao::Transaction t(dataDb());
        auto rs = dataDb().OpenRecordset(QStringLiteral("Sun3Yi4Dan1"));
        for (int n = 1; n <= 40000; ++n) {
            // The gap lies above 32,767, the largest signed 16-bit number, so it is found only if
            // the search counts beyond that.
            if (n == 39000) continue;
            rs->AddNew();
            rs->SetValue(QStringLiteral("T162"), biz::numberedKey(QStringLiteral("SYD"), n));
            rs->Update();
        }
        t.commit();
    }
    EXPECT_EQ(newTask(QStringLiteral("损益单")), QStringLiteral("SYD00039000"));
    // With 39000 now taken, 1 to 40000 are busy without a gap, and the next number is 40001.
    EXPECT_EQ(newTask(QStringLiteral("损益单")), QStringLiteral("SYD00040001"));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(TaskKeyTest, BusyAndLockedAttemptsStartOver) {
    const struct {
        // The first three codes mean a busy database and share one message. Another code is shown
        // as the label with its number, and here too the attempt is repeated.
        int error;
        const char* message;  // nullptr: retried without a message
    } cases[] = {{3008, "数据库被占用，稍候请按确定重新尝试。"},
                 {3262, "数据库被占用，稍候请按确定重新尝试。"},
                 {3260, "数据库被占用，稍候请按确定重新尝试。"},
                 {3021, "GoSub_84  3021"}};
    int expected = 0;
    for (const auto& c : cases) {
        ui().clear();
        // Arms a single failure, so the first attempt fails and the next one can succeed.
        dao::testing::failNextStatement(testsupport::session().dao(), c.error);
        // The expected number rises by one with each case: a failed attempt must not use up a
        // number.
        EXPECT_EQ(newTask(QStringLiteral("盘点")), biz::numberedKey(QStringLiteral("PDD"), ++expected)) << c.error;
        if (c.message) {
            ASSERT_EQ(ui().messages().size(), 1) << c.error;
            EXPECT_EQ(testsupport::firstLine(ui().lastMessage().text), QString::fromUtf8(c.message));
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbOKOnly);
        } else {
            EXPECT_TRUE(ui().messages().isEmpty()) << c.error;
        }
    }
    // Four cases, four rows. An attempt that failed left no reservation behind.
    EXPECT_EQ(column(dataDb(), QStringLiteral("Pian2Dian3Dan2"), QStringLiteral("T164")).size(), 4);
}

TEST_F(TaskKeyTest, AnErrorThatEveryAttemptMeetsReachesTheCallerAfterThreeMessages) {
    // Without the header table no attempt can succeed, which shows that the retries come to an
    // end.
    data(QStringLiteral("Drop Table Sun3Yi4Dan1"));
    setTask(QStringLiteral("损益单"), QStringLiteral("Earlier"));
    try {
        NewTask(testsupport::session().workspace());
        FAIL() << "no error";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3078);
    }
    EXPECT_EQ(testsupport::firstLines(ui().messageTexts()), QStringList(3, QStringLiteral("GoSub_84  3078")));
    // The key "Earlier" is gone although no new one was found, so a failed start does not leave
    // the session pointing at the old task.
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
}

TEST_F(TaskKeyTest, ErrorsThatTakeTurnsReachTheCallerAfterThreeMessagesToo) {
    // Two faults alternating, with busy spells between them: the busy ones are waited out, the
    // others counted whatever their number.
    const struct {
        QList<int> errors;
        QStringList messages;
        // The error of the attempt that used up the count, not the first one met.
        int reaching;  // the error the caller gets
    } cases[] = {
        {{3021, 3078, 3021, 3078, 3021, 3078},
         {QStringLiteral("GoSub_84  3021"), QStringLiteral("GoSub_84  3078"), QStringLiteral("GoSub_84  3021")},
         3021},
        {{3021, 3008, 3078, 3262, 3021, 3008, 3078},
         {QStringLiteral("GoSub_84  3021"), biz::kBusyMessage, QStringLiteral("GoSub_84  3078"), biz::kBusyMessage,
          QStringLiteral("GoSub_84  3021")},
         3021},
    };
    // In the first case 3021, 3078 and 3021 make three counted errors, and the third is thrown. In
    // the second the two busy codes show their message but are not counted, so 3021, 3078 and 3021
    // again make three, after five attempts.
    for (const auto& c : cases) {
        ui().clear();
        setTask(QStringLiteral("损益单"), QStringLiteral("Earlier"));
        dao::testing::failNextStatements(testsupport::session().dao(), c.errors);
        try {
            NewTask(testsupport::session().workspace());
            ADD_FAILURE() << "no error";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), c.reaching);
        }
        // The caller gets its error before the list of faults is used up: three are left in the
        // first case and two in the second. They must be cleared, or they would hit the next
        // statements of this test.
        dao::testing::failNextStatements(testsupport::session().dao(), {});
        EXPECT_EQ(testsupport::firstLines(ui().messageTexts()), c.messages);
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
    }
    // None of the failed attempts may leave a header row that keeps a number busy.
    EXPECT_TRUE(column(dataDb(), QStringLiteral("Sun3Yi4Dan1"), QStringLiteral("T162")).isEmpty());
}

// A station that finds the header table held by another waits for it: after the busy message it
// tries again and, once the other has saved its row, takes the next number.
class OtherStationServices : public platform::ScriptedServices {
public:
    // Runs when a message is about to be answered, which lets a test act as the other station
    // while this one is waiting. It may be left empty.
    std::function<void()> onMessage;
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        if (onMessage) onMessage();
        return ScriptedServices::msgBox(prompt, buttons, title);
    }
};

TEST_F(TaskKeyTest, AnotherConnectionHoldingTheTableMakesTheReservationWait) {
    // A second connection to the same data file, so the lock is met as it would be from another
    // station.
    dao::DatabasePtr other = dao::DBEngine::OpenDatabase(testsupport::session().data().dataFilePath(), false, false,
                                                         QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    // dbDenyWrite keeps others from writing to the table for as long as this recordset is open, so
    // each attempt to reserve fails as busy.
    auto held = other->OpenRecordset(QStringLiteral("Go4Jin4Dan1Ju4"), dao::dbOpenDynaset, dao::dbDenyWrite);
    OtherStationServices services;
    int waits = 0;
    services.onMessage = [&] {
        // The first two messages change nothing; at the third the row is saved and the lock
        // released. The test for held keeps a further message from using the recordset after it
        // was let go.
        if (++waits < 3 || !held) return;
        held->AddNew();  // the other station saves its reservation and lets go
        held->SetValue(QStringLiteral("T102"), QStringLiteral("JHD00000001"));
        held->Update();
        held.reset();
    };
    // The session is given a pointer to a local object, so the usual services must be put back
    // before this test ends.
    testsupport::session().platform().setServices(&services);
    const QString key = newTask(QStringLiteral("购进制单"));
    testsupport::session().platform().setServices(&ui());
    // The other station saved number 1 while this one waited. The key is 2 only because the retry
    // searches again instead of keeping the number it had found before.
    EXPECT_EQ(key, QStringLiteral("JHD00000002"));
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(services.lastMessage().text, QStringLiteral("数据库被占用，稍候请按确定重新尝试。"));
    other->Close();
}

// Another copy of the program: opens the databases of the folder and reserves `count` keys of a
// kind, printing each key on a line.
TEST_HELPER(reserveKeys) {
    // The helper has no one to press OK, so the busy messages that two competing processes can
    // cause are answered by the script.
    platform::ScriptedServices services;
    testsupport::session().platform().setServices(&services);
    // The arguments are the folder, the settings file, the kind's name and the number of keys.
    // Folder, settings and passwords have to be in place before the databases are opened.
    testsupport::session().data().state().programFolder = args.at(0);
    testsupport::session().platform().setSettingsFile(args.at(1));
    biz::LoadDatabasePasswords(testsupport::session().data().state());
    // A value other than 0 makes the calling test fail at its check of the exit code.
    if (!testsupport::session().data().OpenDatabases()) return 2;
    QTextStream out(stdout);
    for (int i = 0; i < args.at(3).toInt(); ++i) {
        // The kind is set again for each key, while the key of the round before stays current
        // until NewTask replaces it.
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(args.at(2)), testsupport::session().workspace().currentTaskKey()});
        biz::NewTask(testsupport::session().workspace());
        // One key on each line and nothing else, since the calling test splits the output into
        // lines and takes each for a key.
        out << testsupport::session().workspace().currentTaskKey() << Qt::endl;
    }
    return 0;
}

TEST_F(TaskKeyTest, TwoProcessesReservingAtOnceNeverShareAKey) {
    const int perProcess = 25;
    const QStringList args{folder(), settingsPath(), QStringLiteral("批发退回"), QString::number(perProcess)};
    std::unique_ptr<QProcess> a = testsupport::startHelper(QStringLiteral("reserveKeys"), args);
    // The second process is started before the first is waited for, so that their reservations can
    // overlap.
    std::unique_ptr<QProcess> b = testsupport::startHelper(QStringLiteral("reserveKeys"), args);
    QStringList keys;
    for (QProcess* p : {a.get(), b.get()}) {
        // Up to two minutes for each process, as they may spend time waiting for each other's
        // lock.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // The output ends with a line break, and skipping empty parts keeps the piece after it
        // from counting as a key.
        keys += QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    ASSERT_EQ(keys.size(), 2 * perProcess);
    const QSet<QString> distinct(keys.begin(), keys.end());
    // A set holds a repeated key once, so it would come out smaller than the list if both
    // processes had been given the same key.
    EXPECT_EQ(distinct.size(), keys.size());
    QStringList expected;
    // Together the processes must fill 1 to 50 without a gap, whichever of them got which number.
    for (int n = 1; n <= 2 * perProcess; ++n) expected << biz::numberedKey(QStringLiteral("PFT"), n);
    QStringList stored = column(dataDb(), QStringLiteral("Pi1Fa1Tui4Hui2"), QStringLiteral("T112"));
    // Rows are stored in the order the processes happened to write them. Sorting as text gives the
    // order of the numbers, because each has eight digits.
    stored.sort();
    EXPECT_EQ(stored.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
}

}  // namespace
