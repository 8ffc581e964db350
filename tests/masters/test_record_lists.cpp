// The master-data record lists: the six kinds listed, added, deleted and shown through one
// mechanism, each add and delete whole or not at all.

#include "dao/testing/statement_faults.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "masters/record_lists.h"
#include "platform/identity.h"
#include "runtime/datetime.h"
#include "tests/support/message_lines.h"
#include "tests/support/fresh_session.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/fake_property_bar_pane.h"
#include "tests/support/recording_ledger_balances.h"
#include "tests/support/task_fixture.h"
#include "workspace/property_bar.h"
#include "workspace/task_bar_list.h"

using namespace biz;
using namespace biz::masters;
using runtime::Variant;

namespace {

// Stands in for the windows the lists can open. A call is noted as a short word in calls, so a
// test can compare which windows were asked for and in what order; dialogShown lets it pretend
// that the book dialog is open.
class RecordingNeighbours : public RecordNeighbours {
public:
    void openBookDialog(bool newBook, biz::masters::RecordLists&) override { calls << (newBook ? QStringLiteral("book:new") : QStringLiteral("book:edit")); }
    bool bookDialogShown() const override { return dialogShown; }
    void showSettlementDialog() override { calls << QStringLiteral("settlement"); }
    void showStaffManager() override { calls << QStringLiteral("staff"); }
    void editQuotationPlan() override { calls << QStringLiteral("plan"); }
    void buildSettlementList() override { calls << QStringLiteral("settlementList"); }
    void loadAccountTree() override { calls << QStringLiteral("tree"); }
    QStringList calls;
    bool dialogShown = false;
};

class RecordListTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        UpgradeDatabases(testsupport::session().data());  // as every start-up: the columns added since the first version
        // Rows already in these tables would be listed and would shift the numbers, so the tests
        // start from none.
        for (const char* table : {"Huo4Wei4", "Ke4Shang1", "Bu4Men2", "Biao4Jia4Dan1", "Biao4Jia4Dan1_All", "Zhang4Bu2",
                                  "Zhang4Bu2_All", "ZSGC", "ZSGC_All"})
            data(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    }

    // The result of findRecordKind() is dereferenced unchecked, so id must be one of the record
    // list kinds; another task kind would crash the test.
    const RecordKind& kind(TaskKindId id) { return *findRecordKind(id); }
    TaskBarList& list() { return session().workspace().taskBarList(); }
    PropertyBar& bar() { return session().workspace().propertyBar(); }

    // The kind current and its records listed.
    void open(TaskKindId id) {
        // showRecord() is given no kind. The tests choose what it shows by making the task current
        // here and filling the list with that kind.
        testsupport::session().workspace().setCurrentTask({id, taskKind(id).fixedKey});
        lists.fillList(kind(id));
    }
    QStringList keys() {
        QStringList k;
        for (const TaskListItem& i : list().items()) k << i.key;
        return k;
    }
    QStringList texts() {
        QStringList t;
        for (const TaskListItem& i : list().items()) t << i.text;
        return t;
    }
    bool tableExists(const QString& name) { return dataDb().TableDefs().Exists(name); }
    // The trader's rows on the bar, as its start lists them (the name first, the code second, the
    // address fifth).
    void setTraderRows() {
        // The order of the codes matters, because tests read the rows by position: 0 is T31, 1 is
        // T24 and 4 is T25. The values start as one blank, which is also how a Null field is
        // shown.
        QList<PropertyRow> traderRows;
        for (const char* code : {"T31", "T24", "T310", "T304", "T25", "T305", "T311", "T312", "T306", "T33", "T307", "T313",
                                 "T308", "T309", "T26", "T32", "T314", "T315", "T316", "T96"})
            traderRows << PropertyRow{FieldCaption(session().data(), code), QStringLiteral(" "), {}};
        bar().values().setRows(traderRows);
    }
    // An insert of several rows ("Values(...),(...)"), one statement per row.
    void rows(const QString& sql) {
        // The cut keeps "Values" in head and drops the first "(" and the last ")". From
        // "Values('a'),('b')" the middle is "'a'),('b'", which splits into "'a'" and "'b'", and
        // each is put in brackets again. The text must end right at the closing bracket, and no
        // value may contain "),(".
        const int values = int(sql.indexOf(QStringLiteral("Values(")));
        const QString head = sql.left(values + 6);
        for (const QString& row : sql.mid(values + 7, sql.size() - values - 8).split(QStringLiteral("),(")))
            data(head + QStringLiteral("(") + row + QStringLiteral(")"));
    }

    testsupport::FakeLineGridView grid;
    testsupport::FakePropertyBarPane pane;
    RecordingNeighbours neighbours;
    // Built while the fixture is constructed, before SetUp() runs, so the session has to exist by
    // then. It takes neighbours, which must therefore be declared above it.
    RecordLists lists{session().documents(), neighbours};
};

TEST(RecordKinds, PlaceNumbersAreOneMoreThanTheLargestInUse) {
    // With no keys at all the number is 0, but a key without a number counts as 0 and so gives 1,
    // as "All" and "ID" do. The largest is found by number, not by text: ID12 beats ID3 and gives
    // 13.
    const struct {
        QStringList keys;
        int number;
    } cases[] = {
        {{}, 0},
        {{QStringLiteral("ID0"), QStringLiteral("ID2")}, 3},  // ID1 deleted: not taken again
        {{QStringLiteral("All")}, 1},
        {{QStringLiteral("ID12"), QStringLiteral("All"), QStringLiteral("ID3")}, 13},
        {{QStringLiteral("ID")}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(nextPlaceNumber(c.keys), c.number) << c.keys.join(QLatin1Char(',')).toStdString();
}

TEST_F(RecordListTest, ListingSkipsARepeatedKeyAndLeavesItsRow) {
    rows(QStringLiteral("Insert Into Huo4Wei4([Index],T22) Values('ID0','甲'),('ID1','乙'),('ID0','丙')"));
    open(TaskKindId::StoragePlaces);
    // The first row with a key wins: ID0 stays 甲, and 丙 is left out of the list while its row
    // stays in the table.
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("ID0"), QStringLiteral("ID1")}));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    // Filling the list selects its first entry. Later tests rely on this when they remove or show
    // a record straight after open().
    EXPECT_EQ(list().selectedRow(), 0);
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Huo4Wei4")), 3);

    // Trader names are listed trimmed; books are keyed by their name and "ID".
    data(QStringLiteral("Insert Into Ke4Shang1([Index],T31,T24) Values('ID4','  丁商 ','D')"));
    open(TaskKindId::Traders);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("丁商")});
    data(QStringLiteral("Insert Into Zhang4Bu2(T148) Values('现金')"));
    open(TaskKindId::AccountBooks);
    // The book was stored without an index. Its key is made from the name, 现金, with "ID" after it.
    EXPECT_EQ(keys(), QStringList{QStringLiteral("现金ID")});
}

// Each kind added twice: the first is stored with its number and own table, the second refused
// (projects take no placeholder check and add again).
TEST_F(RecordListTest, AddStoresThePlaceholderWithItsNumberAndTableOnce) {
    // Empty fields switch checks off. An empty firstKey means the key comes from the table's
    // counter and cannot be foretold, an empty ownTable that the kind has no table per record, and
    // an empty refusal that a second add goes through.
    const struct {
        TaskKindId kind;
        QString firstKey;
        QString ownTable;
        QString refusal;
        QString title;
    } cases[] = {
        {TaskKindId::StoragePlaces, QStringLiteral("ID0"), QStringLiteral("Huo4Wei4_ID0"),
         QStringLiteral("已经存在了一个新货位。"), platform::identity::productName()},
        {TaskKindId::Traders, QString(), QStringLiteral("Ke4Shang1_"), QStringLiteral("系统中已经存在了一个新的交易商。"),
         QStringLiteral("交易商维护")},
        {TaskKindId::Departments, QString(), QStringLiteral("Bu4Men2_"), QStringLiteral("已经存在了一个新部门。"),
         platform::identity::productName()},
        {TaskKindId::QuotationPlans, QStringLiteral("BJD00000001"), QString(), QStringLiteral("已经存在了一个新报价方案！"),
         QStringLiteral("创建报价单时发生错误")},
        {TaskKindId::DecorationProjects, QStringLiteral("ZSGC00000001"), QString(), QString(), QString()},
    };
    // A fixed clock gives the new plan and projects a known day, 29 February 2004, which the date
    // check at the end looks for.
    session().runtime().setClock([] { return QDateTime(QDate(2004, 2, 29), QTime(9, 30)); });
    // This name is expected in T37 of the new plan.
    session().data().state().userName = QStringLiteral("张三");
    for (const auto& c : cases) {
        SCOPED_TRACE(kindName(c.kind).toStdString());
        ui().clear();
        // A trader is shown at once: in the bar's rows, as the trader task has them.
        if (c.kind == TaskKindId::Traders) setTraderRows();
        open(c.kind);
        const RecordKind& k = kind(c.kind);
        lists.add(k);
        ASSERT_EQ(list().count(), 1);
        const QString key = list().items().at(0).key;
        // A counter may go on from numbers used before, so for those kinds the key is checked
        // against the row's own NoS instead.
        if (!c.firstKey.isEmpty()) {
            EXPECT_EQ(key, c.firstKey);
        }
        // Auto-numbered keys are "ID" and the row's own NoS.
        const QList<QStringList> row = queryRows(
            dataDb(), QStringLiteral("Select * From ") + k.table + QStringLiteral(" Where ") + k.textField + QStringLiteral(" = ?"),
            {k.placeholder});
        ASSERT_EQ(row.size(), 1);
        if (k.numbering == RecordNumbering::AutoNumber) {
            // In Access SQL the & joins text, so a row with NoS 5 has to have the index ID5.
            EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ") + k.table + QStringLiteral(" Where [Index] = 'ID' & NoS")), 1);
        }
        if (!c.ownTable.isEmpty()) {
            // The ownTable of the case merely says that a table is expected. Its name is built
            // from the prefix and the actual key.
            EXPECT_TRUE(tableExists(k.ownTablePrefix + key));
        }
        EXPECT_EQ(list().items().at(0).text, k.placeholder);

        // The first record still bears its placeholder name, and that is what makes this second
        // add a repeat.
        lists.add(k);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(list().count(), 2);
            EXPECT_EQ(list().items().at(1).key, QStringLiteral("ZSGC00000002"));
            // The project just added becomes the selected entry, not the one selected before.
            EXPECT_EQ(list().selectedKey(), QStringLiteral("ZSGC00000002"));
        } else {
            // The messages were cleared at the start of the pass, so exactly one means that the
            // first add was silent and the second refused once.
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, c.refusal);
            EXPECT_EQ(ui().lastMessage().title, c.title);
            EXPECT_EQ(list().count(), 1);
            EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ") + k.table), 1);
        }
    }
    // The plan is dated, signed and remarked; the project spans today.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T37, T92 From Biao4Jia4Dan1")),
              (QList<QStringList>{{QStringLiteral("张三"), QStringLiteral(" ")}}));
    // Projects are added twice, so two rows start and end on the fixed day.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ZSGC Where T187 = #2-29-2004# And T188 = #2-29-2004#")), 2);
}

TEST_F(RecordListTest, PlaceAndPlanNumbersFollowWhatIsInUse) {
    rows(QStringLiteral("Insert Into Huo4Wei4([Index],T22) Values('ID0','甲'),('ID2','丙')"));
    open(TaskKindId::StoragePlaces);
    lists.add(kind(TaskKindId::StoragePlaces));
    // Places go on after the largest number: ID0 and ID2 give ID3, and the gap at 1 stays.
    EXPECT_EQ(list().items().last().key, QStringLiteral("ID3"));

    rows(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90) Values('BJD00000001','一'),('BJD00000003','三')"));
    open(TaskKindId::QuotationPlans);
    lists.add(kind(TaskKindId::QuotationPlans));
    // Plans, unlike places, fill the first gap: with 1 and 3 in use the new one gets 2.
    EXPECT_EQ(list().selectedKey(), QStringLiteral("BJD00000002"));
    // The new plan is shown at once: its lines, the bar in new-line mode.
    EXPECT_TRUE(grid.calls.last().contains(QStringLiteral("Where T143 = 'BJD00000002'")));
}

TEST_F(RecordListTest, TheOwnTablesHaveTheirFieldsAndDefaults) {
    for (TaskKindId id : {TaskKindId::StoragePlaces, TaskKindId::Traders, TaskKindId::Departments}) {
        open(id);
        lists.add(kind(id));
    }
    // The key is read from the table, since counter numbers vary. Taking the first row is enough,
    // because one record of the kind was added.
    const QString place = QStringLiteral("Huo4Wei4_") + queryRows(dataDb(), QStringLiteral("Select [Index] From Huo4Wei4"))[0][0];
    const QString member = QStringLiteral("Bu4Men2_") + queryRows(dataDb(), QStringLiteral("Select [Index] From Bu4Men2"))[0][0];
    const QString goods = QStringLiteral("Ke4Shang1_") + queryRows(dataDb(), QStringLiteral("Select [Index] From Ke4Shang1"))[0][0];
    // One field is filled in each of these rows, so what the other fields show below is their
    // default.
    data(QStringLiteral("Insert Into [%1](T5) Values('G1')").arg(place));
    data(QStringLiteral("Insert Into [%1](T5) Values('G1')").arg(goods));
    data(QStringLiteral("Insert Into [%1](NoS) Values(1)").arg(member));
    // A field without a default reads as "<Null>", while the numeric fields read 0. The select
    // takes all columns, so a column added, dropped or moved changes the result too.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select * From [%1]").arg(place)),
              (QList<QStringList>{{"G1", "<Null>", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select * From [%1]").arg(goods)),
              (QList<QStringList>{{"G1", "<Null>", "0", "0"}}));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select * From [%1]").arg(member)),
              (QList<QStringList>{{"1", "0", "0", "0"}}));
}

// Each add is failed at its first statement, then its second, and so on until it goes through:
// every failure leaves the database and the list as they were.
TEST_F(RecordListTest, AFailureInTheMiddleOfAnAddLeavesNothing) {
    for (TaskKindId id : {TaskKindId::StoragePlaces, TaskKindId::Traders, TaskKindId::Departments,
                          TaskKindId::QuotationPlans, TaskKindId::DecorationProjects}) {
        SCOPED_TRACE(kindName(id).toStdString());
        open(id);
        // Taken after the listing and before the first attempt. Each failed add must bring the
        // database back to exactly this text.
        const QString before = snapshot(dataDb());
        int failures = 0;
        // The limit just stops a loop that would never get through. If it were reached, the list
        // would still be empty and the count after the loop would fail.
        for (int n = 1; n < 40; ++n) {
            ui().clear();
            // The fault is set anew for each attempt, one statement later than the time before,
            // and throws error 3010 there.
            dao::testing::atStatement(session().dao(), n, [] { throw dao::DaoError(3010, QStringLiteral("forced")); },
                                      QStringLiteral("DataVOV.mdb"));
            try {
                lists.add(kind(id));
                // The add came back without an error, so n has gone past its last statement and
                // there is nothing left to fail.
                break;
            } catch (const platform::ProgramEnded&) {
                // The add was whole and showing the new record failed afterwards: a step of
                // its own, which takes nothing back.
                if (kind(id).showsNewItem && list().count() == 1) {
                    // The list already holds the record here, and the message bears the tag of
                    // showing it, not the tag of the add. This tells a failure after the add from
                    // one inside it.
                    EXPECT_EQ(testsupport::firstLine(ui().lastMessage().text), QStringLiteral("Menu.bjfadel   3010"));
                    break;
                }
                ++failures;
                EXPECT_EQ(snapshot(dataDb()), before) << n;
                EXPECT_EQ(list().count(), 0);
                // The message starts with the kind's own add tag followed by the error number.
                // More lines with the error's text may follow, so the first line alone is
                // compared.
                EXPECT_EQ(testsupport::firstLine(ui().lastMessage().text), kind(id).addTag + QStringLiteral("3010"));
            }
        }
        // An add that ran fewer than n statements leaves its fault waiting. It is taken off here,
        // or it would strike in the checks or in the next kind's listing.
        dao::testing::atStatement(session().dao(), 0, nullptr);
        // At least two failures show that the add was also broken off after a first statement had
        // gone through, the case in which something has to be undone.
        EXPECT_GE(failures, 2);
        EXPECT_EQ(list().count(), 1);
    }
}

TEST_F(RecordListTest, DeleteGuardsAndRefusals) {
    data(QStringLiteral("Insert Into Huo4Wei4([Index],T22) Values('ID0','甲')"));
    data(QStringLiteral("Create Table Huo4Wei4_ID0 (T5 Text(50), T55 Double)"));
    // The stock is 0, and the place is still refused: a row in its table is enough, whatever the
    // quantity.
    data(QStringLiteral("Insert Into Huo4Wei4_ID0(T5,T55) Values('G1',0)"));
    open(TaskKindId::StoragePlaces);
    // Removes the selected entry, which after open() is the first one.
    lists.remove(kind(TaskKindId::StoragePlaces));
    EXPECT_EQ(bar().message(), QStringLiteral("货位中有商品，请 先把商品移库。"));
    // This refusal is a line in the bar and a beep, not a message box to be answered.
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_TRUE(tableExists(QStringLiteral("Huo4Wei4_ID0")));

    rows(QStringLiteral("Insert Into Bu4Men2([Index],T21) Values('All','产品汇总'),('ID7','销售部')"));
    data(QStringLiteral("Create Table Bu4Men2_ID7 (NoS Long, T37 Text(50))"));
    data(QStringLiteral("Insert Into Bu4Men2_ID7(NoS,T37) Values(1,'王')"));
    open(TaskKindId::Departments);
    // All is listed first and so selected. It is refused for what it is, before the question of
    // staff comes up.
    lists.remove(kind(TaskKindId::Departments));
    EXPECT_EQ(bar().message(), QStringLiteral("产品汇总不能删除！"));
    // Selecting ID7 moves on to the second guard, the staff row in the department's own table.
    list().selectKey(QStringLiteral("ID7"));
    lists.remove(kind(TaskKindId::Departments));
    EXPECT_EQ(bar().message(), QStringLiteral("部门内仍有职员信息，请 先把职员信息清除。"));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Bu4Men2")), 2);

    data(QStringLiteral("Insert Into ZSGC(T192,T193) Values('ZSGC00000001','工程')"));
    data(QStringLiteral("Insert Into ZSGC_All(T192) Values('ZSGC00000001')"));
    open(TaskKindId::DecorationProjects);
    // Clears what the earlier refusals left, so the message checked below comes from the project.
    ui().clear();
    lists.remove(kind(TaskKindId::DecorationProjects));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("这个单据有明细项存在，请您先删除单据的明细项。"));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ZSGC")), 1);
}

TEST_F(RecordListTest, DeletingRemovesTheRecordItsLinesAndItsTable) {
    // A place with zero stock left is refused; an empty one goes with its table.
    for (TaskKindId id : {TaskKindId::StoragePlaces, TaskKindId::Departments}) {
        open(id);
        lists.add(kind(id));
        const QString key = list().items().at(0).key;
        list().selectKey(key);
        // Forgets what listing and adding did to the grid, so the first call recorded is the first
        // one made by the delete.
        grid.calls.clear();
        lists.remove(kind(id));
        EXPECT_EQ(list().count(), 0);
        EXPECT_FALSE(tableExists(kind(id).ownTablePrefix + key));
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ") + kind(id).table), 0);
        // The grid let go of the table before it went.
        EXPECT_EQ(grid.calls.value(0), QStringLiteral("bind Temp"));
    }

    // A trader goes whatever its goods table holds, after the question; Cancel keeps it.
    open(TaskKindId::Traders);
    lists.add(kind(TaskKindId::Traders));
    const QString trader = list().selectedKey();
    data(QStringLiteral("Insert Into [Ke4Shang1_%1](T5) Values('G1')").arg(trader));
    // The answer is queued before the call, because the question is asked inside remove().
    ui().answer(platform::vbCancel);
    // The goods row would stop the deletion of a place. For a trader the answer alone decides.
    lists.remove(kind(TaskKindId::Traders));
    EXPECT_EQ(list().count(), 1);
    ui().answer(platform::vbOK);
    lists.remove(kind(TaskKindId::Traders));
    EXPECT_EQ(list().count(), 0);
    EXPECT_FALSE(tableExists(QStringLiteral("Ke4Shang1_") + trader));
    // This is the first message of the test, so neither listing nor adding the trader showed one.
    EXPECT_EQ(ui().messages().at(0).text, QStringLiteral("是否真要删除该交易商？"));
}

// Both questions of a book's deletion must be answered OK.
TEST_F(RecordListTest, ABookIsDeletedWithItsEntriesAfterTwoQuestions) {
    // Collects in books the names of the books whose balances are asked for, so the test can see
    // which one was shown last.
    testsupport::RecordingLedgerBalances balances;
    rows(QStringLiteral("Insert Into Zhang4Bu2(T148) Values('现金'),('银行')"));
    rows(QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144) Values('现金',1),('现金',2),('银行',1)"));
    // A case queues its answers and gives the number of books left. A Cancel to the first question
    // has no second answer behind it; OK then Cancel also keeps both books.
    const struct {
        QList<int> answers;
        int books;
    } cases[] = {{{platform::vbCancel}, 2}, {{platform::vbOK, platform::vbCancel}, 2}, {{platform::vbOK, platform::vbOK}, 1}};
    for (const auto& c : cases) {
        // The book list is filled again on each pass, which selects 现金, the first book, once more.
        open(TaskKindId::AccountBooks);
        ui().clear();
        for (int a : c.answers) ui().answer(a);
        lists.remove(kind(TaskKindId::AccountBooks));
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhang4Bu2")), c.books);
    }
    // The messages were cleared on each pass, so these are from the last one, and index 1 is its
    // second question.
    EXPECT_EQ(ui().messages().at(1).text, QStringLiteral("删除帐簿：现金"));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhang4Bu2_All Where T148 = '现金'")), 0);
    // Of the three entries the two of 现金 are gone, and the one of 银行 is left.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhang4Bu2_All")), 1);
    // The next book is shown: its balances recomputed, its name in the bar.
    EXPECT_EQ(keys(), QStringList{QStringLiteral("银行ID")});
    EXPECT_EQ(balances.books.last(), QStringLiteral("银行"));
}

TEST_F(RecordListTest, DeletingThePlanDeletesItsLinesAndTheLastEmptiesTheGrid) {
    data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90) Values('BJD00000001','一')"));
    data(QStringLiteral("Insert Into Biao4Jia4Dan1_All(T143,T5) Values('BJD00000001','G1')"));
    open(TaskKindId::QuotationPlans);
    // The calls made while listing are dropped, so the ones checked below come from the delete.
    grid.calls.clear();
    lists.remove(kind(TaskKindId::QuotationPlans));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Biao4Jia4Dan1_All")), 0);
    EXPECT_EQ(list().count(), 0);
    ASSERT_FALSE(grid.calls.isEmpty());
    // With no plan left the grid is bound to an empty T143, which matches none of the deleted
    // plan's lines, instead of staying on the old number.
    EXPECT_TRUE(grid.calls.last().endsWith(QStringLiteral("From Biao4Jia4Dan1_All Where T143 = ''")));
    EXPECT_TRUE(bar().optionChecked(0));
}

TEST_F(RecordListTest, AFailingDeleteIsReportedAndNothingGoes) {
    data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90) Values('BJD00000001','一')"));
    data(QStringLiteral("Insert Into Biao4Jia4Dan1_All(T143,T5) Values('BJD00000001','G1')"));
    open(TaskKindId::QuotationPlans);
    // The list gives results for the next statements in turn: 0 lets the first through, and 3043
    // fails the second. The delete has thus begun when it breaks off.
    dao::testing::failNextStatements(session().dao(), {0, 3043});
    // The failure is reported first and then ends the program by this exception, so the message
    // can still be read after the throw.
    EXPECT_THROW(lists.remove(kind(TaskKindId::QuotationPlans)), platform::ProgramEnded);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("Menu.bjfadel   3043\r\n\r\nDisk or network error."));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Biao4Jia4Dan1")), 1);
    // Both rows are still there although one statement had succeeded, so that one was undone.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Biao4Jia4Dan1_All")), 1);
}

// ---------------------------------------------------------------- the record view

TEST_F(RecordListTest, APlaceIsShownOnceUntilItsKeyIsForgotten) {
    data(QStringLiteral("Insert Into Huo4Wei4([Index],T22) Values('ID0','甲')"));
    data(QStringLiteral("Create Table Huo4Wei4_ID0 (T5 Text(50), T55 Double)"));
    rows(QStringLiteral("Insert Into Huo4Wei4_ID0(T5,T55) Values('G1',0),('G2',3)"));
    // The bar starts with 乙 left in its second row. The place has no T296 of its own, so showing
    // it must empty that row.
    bar().values().setRows({PropertyRow{FieldCaption(session().data(), "T22"), QString(), {}},
                            PropertyRow{FieldCaption(session().data(), "T296"), QStringLiteral("乙"), {}}});
    open(TaskKindId::StoragePlaces);
    lists.showRecord();
    EXPECT_EQ(bar().values().valueAt(0), QStringLiteral("甲"));
    EXPECT_EQ(bar().values().valueAt(1), QString());
    // Showing a place clears the goods with no stock out of its table: G1 with 0 goes, and G2 with
    // 3 stays.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T5 From Huo4Wei4_ID0")), QList<QStringList>{{"G2"}});
    ASSERT_EQ(grid.calls.size(), 1);
    EXPECT_TRUE(grid.calls[0].contains(QStringLiteral("[Huo4Wei4_ID0].T55 ,Shang1Pin3.T5")));
    // The bar's second text keeps the key of the place shown, and the next showRecord() compares
    // with it.
    EXPECT_EQ(bar().text2(), QStringLiteral("ID0"));

    data(QStringLiteral("Insert Into Huo4Wei4_ID0(T5,T55) Values('G3',0)"));
    lists.showRecord();
    // The key is still ID0, so the second call does nothing: the grid is not bound again, and G3
    // with its 0 stays for now.
    EXPECT_EQ(grid.calls.size(), 1);
    // Forgetting the key is how a caller forces the same place to be read again.
    bar().setText2(QString());
    lists.showRecord();
    EXPECT_EQ(grid.calls.size(), 2);
    // The third call cleared G3 away as it had cleared G1, leaving G2.
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Huo4Wei4_ID0")), 1);
}

TEST_F(RecordListTest, ATraderIsWrittenBackOnlyIntoTheTraderTheBarShowed) {
    rows(QStringLiteral("Insert Into Ke4Shang1([Index],T31,T24,T25) Values('ID1','甲商','A',Null),('ID2','乙商','B','路')"));
    data(QStringLiteral("Create Table Ke4Shang1_ID1 (T5 Text(50))"));
    data(QStringLiteral("Create Table Ke4Shang1_ID2 (T5 Text(50))"));
    setTraderRows();
    open(TaskKindId::Traders);
    // A key another list recorded (a place "ID2") reaches no trader.
    list().setShownRecordKey(QString());
    // With no shown key recorded, the blanks in the bar are not written to any trader before 甲商 is
    // loaded.
    lists.showRecord();
    // From here the bar's rows count as belonging to ID1, which is what lets a later change be
    // written back.
    list().setShownRecordKey(list().selectedKey());
    EXPECT_EQ(bar().values().valueAt(0), QStringLiteral("甲商"));
    EXPECT_EQ(bar().values().valueAt(4), QStringLiteral(" "));  // Null shows as a blank

    // Changing the bar stores nothing yet. The text reaches the table when the next trader is
    // shown.
    bar().values().setValueAt(0, QStringLiteral("甲商行"));
    list().selectKey(QStringLiteral("ID2"));
    // The order inside matters: the bar goes back to ID1 first, and then ID2 is loaded over it.
    // The other way round, ID1 would get the values of 乙商.
    lists.showRecord();
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T31 From Ke4Shang1 Where [Index] = 'ID1'")), QList<QStringList>{{"甲商行"}});
    EXPECT_EQ(bar().values().valueAt(4), QStringLiteral("路"));
    // The changed name belongs to ID1, so the entry now selected keeps its own text.
    EXPECT_EQ(list().selectedText(), QStringLiteral("乙商"));
    EXPECT_TRUE(grid.calls.last().endsWith(QStringLiteral("From [Ke4Shang1_ID2]")));
}

TEST_F(RecordListTest, AnAddedTraderIsShownAtOnceAndWhatIsTypedNextIsItsOwn) {
    data(QStringLiteral("Insert Into Ke4Shang1([Index],T31,T24) Values('ID1','甲商','A')"));
    data(QStringLiteral("Create Table Ke4Shang1_ID1 (T5 Text(50))"));
    setTraderRows();
    open(TaskKindId::Traders);
    lists.showRecord();
    list().setShownRecordKey(list().selectedKey());
    // Typed before the add: it belongs to the trader shown then.
    bar().values().setValueAt(0, QStringLiteral("甲商行"));

    // The add shows the new trader in the same bar, so it has to store 甲商行 into ID1 before the
    // rows are overwritten.
    lists.add(kind(TaskKindId::Traders));
    const QString added = list().selectedKey();
    // Were the two keys the same, the checks below could not tell the traders apart, so the test
    // stops here.
    ASSERT_NE(added, QStringLiteral("ID1"));
    // The add records its new key as the shown one. Without that, the next text typed would be
    // written into ID1.
    EXPECT_EQ(list().shownRecordKey(), added);
    EXPECT_EQ(bar().values().valueAt(0), QStringLiteral("新交易商"));
    EXPECT_EQ(bar().values().valueAt(1), QStringLiteral("NewS"));
    EXPECT_TRUE(grid.calls.last().endsWith(QStringLiteral("From [Ke4Shang1_") + added + QStringLiteral("]")));

    bar().values().setValueAt(0, QStringLiteral("乙商"));
    list().selectKey(QStringLiteral("ID1"));
    // Leaving the new trader stores 乙商 into its row, the same way as a change to a trader listed
    // before.
    lists.showRecord();
    // Sorted by NoS, ID1 comes first. Both rows are compared, so a name written into the wrong
    // trader would show.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T31 From Ke4Shang1 Order By NoS")),
              (QList<QStringList>{{QStringLiteral("甲商行")}, {QStringLiteral("乙商")}}));
}

TEST_F(RecordListTest, ABookIsNotShownWhileItsDialogIsOpenAndAnEmptyListBlanksTheBar) {
    testsupport::RecordingLedgerBalances balances;
    data(QStringLiteral("Insert Into Zhang4Bu2(T148) Values('现金')"));
    bar().values().setRows({PropertyRow{FieldCaption(session().data(), "T148"), QStringLiteral("旧"), {}},
                            PropertyRow{QStringLiteral("其他"), QStringLiteral("x"), {}}});
    open(TaskKindId::AccountBooks);
    // While the dialog is open the call returns before the balances are worked out and before the
    // bar changes.
    neighbours.dialogShown = true;
    lists.showRecord();
    EXPECT_TRUE(balances.books.isEmpty());
    neighbours.dialogShown = false;
    lists.showRecord();
    // Exactly one entry: the call made under the dialog was dropped, not kept for later.
    EXPECT_EQ(balances.books, QStringList{QStringLiteral("现金")});
    EXPECT_EQ(bar().values().valueAt(0), QStringLiteral("现金"));
    // The lines are chosen by the book's name, not by its key with "ID", and sorted by T144.
    EXPECT_TRUE(grid.calls.last().contains(QStringLiteral("Where T148 = '现金' Order By T144")));

    data(QStringLiteral("Delete From Zhang4Bu2"));
    // The list is filled again after the table was emptied, so showRecord() finds no selected
    // book.
    open(TaskKindId::AccountBooks);
    lists.showRecord();
    // The x that was there is replaced by one blank, so nothing from the last book stays in view.
    EXPECT_EQ(bar().values().valueAt(1), QStringLiteral(" "));
}

TEST_F(RecordListTest, ABookOrAProjectIsShownWithItsLastEntryCurrentAPlanWithItsFirst) {
    // The fake grid by itself just notes the binding. This hook opens the source for real in the
    // workspace's line grid state, so that there is a recordset with a position to check.
    grid.onBind = [](const QString& connection, const QString& source) { testsupport::session().workspace().lineGridState().reopen(connection, source); };
    data(QStringLiteral("Insert Into Zhang4Bu2(T148) Values('现金')"));
    // Inserted out of order on purpose. The book's lines are sorted by T144, so the last one is
    // entry 3 and not the row added last.
    rows(QStringLiteral("Insert Into Zhang4Bu2_All(T148,T144,T156) Values('现金',2,'2'),('现金',3,'3'),('现金',1,'1')"));
    data(QStringLiteral("Insert Into ZSGC(T192,T193) Values('ZSGC00000001','工程')"));
    rows(QStringLiteral("Insert Into ZSGC_All(T192,T194) Values('ZSGC00000001','a'),('ZSGC00000001','b'),('ZSGC00000001','c')"));
    data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90) Values('BJD00000001','一')"));
    rows(QStringLiteral("Insert Into Biao4Jia4Dan1_All(T143,T5) Values('BJD00000001','G1'),('BJD00000001','G2')"));
    const struct {
        TaskKindId kind;
        // Positions count from 1 in ADO, so 3 of 3 is the last line and 1 of 2 the first.
        long current, lines;
    } cases[] = {{TaskKindId::AccountBooks, 3, 3}, {TaskKindId::DecorationProjects, 3, 3}, {TaskKindId::QuotationPlans, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kindName(c.kind).toStdString());
        open(c.kind);
        lists.showRecord();
        dao::AdoRecordset* shown = testsupport::session().workspace().lineGridState().data().Recordset();
        // The count is asserted first, because a position says little if the wrong lines were
        // opened.
        ASSERT_EQ(shown->RecordCount(), c.lines);
        EXPECT_EQ(shown->AbsolutePosition(), c.current);
    }
}

TEST_F(RecordListTest, TheMenusCommandsReachTheirWindows) {
    data(QStringLiteral("Insert Into Biao4Jia4Dan1(T143,T90) Values('BJD00000001','一')"));
    open(TaskKindId::QuotationPlans);
    // A command is given by its menu name and the text of the item, and the text decides between
    // items of one menu, as the two ZhangBenWeiHu calls below show.
    lists.command(QStringLiteral("BJFA"), QStringLiteral("报价方案资料"));
    open(TaskKindId::DecorationProjects);
    lists.command(QStringLiteral("ZSGCD"), QStringLiteral("工程单资料"));
    lists.command(QStringLiteral("ZhangBenWeiHu"), QStringLiteral("增加新帐簿"));
    // With no book listed the opening data cannot be changed.
    lists.command(QStringLiteral("ZhangBenWeiHu"), QStringLiteral("修改帐簿初期数据"));
    // The whole list is compared, so the refused change of the opening data must have left no
    // book:edit behind.
    EXPECT_EQ(neighbours.calls, (QStringList{QStringLiteral("plan"), QStringLiteral("settlement"), QStringLiteral("book:new")}));
    // The staff manager needs the right.
    logInWithRights(QStringLiteral("部门维护;"));
    lists.command(QStringLiteral("Bu4Men2Wei2Hu4"), QStringLiteral("用职员管理器修改 职员 所属部门"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    // The warning comes instead of the window, not before it.
    EXPECT_FALSE(neighbours.calls.contains(QStringLiteral("staff")));
}

}  // namespace
