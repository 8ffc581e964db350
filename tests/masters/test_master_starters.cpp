// The starters of the master-data kinds, the settlement and the chart of accounts: each kind's
// rows shown and held, its list, key, buttons, options and grid permissions; refused without the
// right.

#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "masters/master_starters.h"
#include "tests/support/fresh_session.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/fake_property_bar_pane.h"
#include "tests/support/recording_ledger_balances.h"
#include "tests/support/task_fixture.h"
#include "workspace/property_bar.h"
#include "workspace/task_bar_list.h"

#include <string>

using namespace biz;
using namespace biz::masters;

namespace {

// Notes each call by name, in order, so a test can compare the whole list and catch an extra call
// as well as a missing one.
class RecordingNeighbours : public RecordNeighbours {
public:
    void buildSettlementList() override { calls << QStringLiteral("settlementList"); }
    void loadAccountTree() override { calls << QStringLiteral("tree"); }
    QStringList calls;
};

// One row of expectations for each kind. The texts are UTF-8 literals and are read with fromUtf8.
// An empty text means something different in each field: the key is compared as empty, while the
// label is then not checked at all.
struct StarterCase {
    TaskKindId kind;
    // The expected key of the current task. Except for the departments, whose key is empty, it
    // also names the temporary table holding the layout rows.
    const char* key;
    // Compared with the rows in the property bar and, where there is a layout table, with its rows
    // whose NoS is 1.
    int shown;
    // Layout rows whose NoS is 2, which the bar does not show. The quotation plans have 13 shown
    // and 4 held, so 17 in these two states. The departments' 0 is not checked, as they have no
    // layout table.
    int held;
    const char* button0;  // "" disabled
    bool options;
    const char* permissions;  // AllowDelete/AllowUpdate
    int row;                  // the current cell's row (column 1); -1: not set
    const char* label;
    const char* record;       // a record inserted before the start, listed and shown
    // The item's key is not always a column of the record as it stands: the account book inserted
    // as 现金 is listed under 现金ID.
    const char* listed;       // its item's key
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// StarterCase. A failing case is then printed by its kind's name instead of as raw bytes.
void PrintTo(const StarterCase& c, std::ostream* os) { *os << kindName(c.kind).toStdString(); }

// The position in this array becomes the test's name, so inserting a kind in the middle renumbers
// the ones after it.
const StarterCase kCases[] = {
    {TaskKindId::StoragePlaces, "Huo4Wie4Wei2Hu4Temp", 6, 0, "移库", false, "F/F", 1, "",
     "Insert Into Huo4Wei4([Index],T22) Values('ID0','甲库')", "ID0"},
    {TaskKindId::Traders, "Ke4Shang1Wei2Hu4", 20, 0, "", false, "F/F", 0, "",
     "Insert Into Ke4Shang1([Index],T31,T24) Values('ID3','甲商','A')", "ID3"},
    {TaskKindId::Departments, "", 1, 0, "", false, "T/F", -1, "", "Insert Into Bu4Men2([Index],T21) Values('ID5','销售部')",
     "ID5"},
    {TaskKindId::QuotationPlans, "Shang1Pin3Bao4Jia4Dan1", 13, 4, "加入", true, "T/F", 0,
     "当前单据号: Shang1Pin3Bao4Jia4Dan1", "Insert Into Biao4Jia4Dan1(T143,T90) Values('BJD00000001','方案')",
     "BJD00000001"},
    {TaskKindId::AccountBooks, "Zhang2Bu4Zhi1Liao4Wei2Hu4", 9, 0, "加入", true, "T/F", 3, "",
     "Insert Into Zhang4Bu2(T148) Values('现金')", "现金ID"},
    {TaskKindId::DecorationProjects, "ZSGC_All", 5, 0, "加入", true, "T/F", 0, "当前单据号: ZSGC_All",
     "Insert Into ZSGC(T192,T193) Values('ZSGC00000001','工程')", "ZSGC00000001"},
};

class MasterStarterTest : public TaskTest, public ::testing::WithParamInterface<StarterCase> {
protected:
    // The base set-up and the upgrade run first, then the six tables are emptied. The record a
    // test inserts is then the only one of its kind, which the check for exactly one list item
    // relies on.
    void SetUp() override {
        TaskTest::SetUp();
        UpgradeDatabases(testsupport::session().data());
        for (const char* table : {"Huo4Wei4", "Ke4Shang1", "Bu4Men2", "Biao4Jia4Dan1", "Zhang4Bu2", "ZSGC"})
            data(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    }

    // A table name cannot be a bound parameter, so the key is put into the statement in brackets,
    // while the state is bound. The key must not be empty.
    int layoutRows(const QString& key, const QString& state) {
        return count(tempDb(), QStringLiteral("Select * From [%1] Where NoS = ?").arg(key), {state});
    }

    testsupport::FakeLineGridView grid;
    testsupport::FakePropertyBarPane pane;
    testsupport::RecordingLedgerBalances balances;
    RecordingNeighbours neighbours;
    // Built with the fixture, before SetUp runs. It has to stay below neighbours, because members
    // are initialised in the order of their declaration.
    RecordLists lists{session().documents(), neighbours};
};

// Grants exactly the right named after the kind, inserts one record, starts the kind, then checks
// the list, the property bar, the buttons and the grid against the case.
TEST_P(MasterStarterTest, StartListsTheRecordsAndSetsUpTheBarAndGrid) {
    const StarterCase c = GetParam();
    const QString kind = kindName(c.kind);
    logInWithRights(kind + QStringLiteral(";"));
    data(QString::fromUtf8(c.record));
    // This record's own table, named from the master table and the key: Huo4Wei4 and ID0 give
    // Huo4Wei4_ID0. It is created before the start because the start already shows the first
    // record.
    if (c.kind == TaskKindId::StoragePlaces) data(QStringLiteral("Create Table Huo4Wei4_ID0 (T5 Text(50), T55 Double)"));
    if (c.kind == TaskKindId::Traders) data(QStringLiteral("Create Table Ke4Shang1_ID3 (T5 Text(50))"));
    if (c.kind == TaskKindId::Departments)
        data(QStringLiteral("Create Table Bu4Men2_ID5 (NoS Long, T20 Text(50), T37 Text(50), T40 Memo)"));

    ASSERT_TRUE(StartMasterData(session().documents(), lists, *findMasterStarter(c.kind)));
    EXPECT_EQ(testsupport::session().workspace().currentTask(), (CurrentTask{c.kind, QString::fromUtf8(c.key)}));

    TaskBarList& list = session().workspace().taskBarList();
    ASSERT_EQ(list.count(), 1);
    // The selected item and the record noted as shown must agree, so both are compared with the
    // same key.
    EXPECT_EQ(list.selectedKey(), QString::fromUtf8(c.listed));
    EXPECT_EQ(list.shownRecordKey(), QString::fromUtf8(c.listed));
    // The first record is shown in the line grid.
    EXPECT_FALSE(grid.calls.isEmpty());

    PropertyBar& bar = session().workspace().propertyBar();
    EXPECT_EQ(bar.values().rowCount(), c.shown);
    // The departments have an empty key and so no layout table to count. Their single row is
    // checked by its caption and by the name inserted in T21 instead.
    if (c.kind == TaskKindId::Departments) {
        EXPECT_EQ(bar.values().captionAt(0), QStringLiteral("当前部门:"));
        EXPECT_EQ(bar.values().valueAt(0), QStringLiteral("销售部"));
    } else {
        EXPECT_EQ(layoutRows(testsupport::session().workspace().currentTaskKey(), QStringLiteral("1")), c.shown);
        EXPECT_EQ(layoutRows(testsupport::session().workspace().currentTaskKey(), QStringLiteral("2")), c.held);
    }
    EXPECT_EQ(bar.buttonCaption(0), QString::fromUtf8(c.button0));
    // Looks at the first byte of the caption: an empty text gives 0 and expects a disabled button,
    // 移库 gives a non-zero byte and expects an enabled one.
    EXPECT_EQ(bar.buttonEnabled(0), *c.button0 != 0);
    EXPECT_EQ(bar.buttonCaption(1), QStringLiteral("退出"));
    EXPECT_EQ(bar.optionEnabled(0), c.options);
    EXPECT_EQ(bar.optionEnabled(1), c.options);
    const LineGridState& lines = session().workspace().lineGridState();
    EXPECT_EQ(QStringLiteral("%1/%2").arg(lines.allowDelete() ? "T" : "F", lines.allowUpdate() ? "T" : "F"),
              QString::fromUtf8(c.permissions));
    // A row of -1 skips both cell checks, so such a case says nothing about the current cell.
    if (c.row >= 0) {
        EXPECT_EQ(bar.values().currentRow(), c.row);
        EXPECT_EQ(bar.values().currentColumn(), 1);
    }
    if (*c.label) {
        EXPECT_EQ(bar.message(), QString::fromUtf8(c.label));
    }
    // Master-data tasks are never listed among the open tasks.
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 0);
}

// The user holds a right, but for another kind. No table is created for the record, since a
// refused start must return before it shows one.
TEST_P(MasterStarterTest, WithoutTheRightNothingStarts) {
    const StarterCase c = GetParam();
    logInWithRights(QStringLiteral("购进制单;"));
    // An item left by another task. Its key must still be selected after the refusal, which shows
    // that the list was not refilled.
    session().workspace().taskBarList().setItems({TaskListItem{QStringLiteral("JHD00000001"), QStringLiteral("任务"), QString()}});
    data(QString::fromUtf8(c.record));
    EXPECT_FALSE(StartMasterData(session().documents(), lists, *findMasterStarter(c.kind)));
    EXPECT_EQ(testsupport::session().workspace().currentTask(), CurrentTask{});
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_EQ(session().workspace().taskBarList().selectedKey(), QStringLiteral("JHD00000001"));
}

// GoogleTest allows only ASCII letters, digits and underscores in these names, and the kinds'
// names are Chinese, so the index is used: the account books run as number 4.
INSTANTIATE_TEST_SUITE_P(Kinds, MasterStarterTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StarterCase>& info) { return std::to_string(info.index); });

// Shares the set-up and the fakes with tests that run once. GetParam has no value in them and must
// not be called.
class OtherStarterTest : public MasterStarterTest {};

// The trader start changes no trader, whatever key another list recorded, resets the goods'
// marks and gives every row a text box.
TEST_F(OtherStarterTest, TradersStartWithoutWritingATrader) {
    logInWithRights(QStringLiteral("交易商维护;"));
    data(QStringLiteral("Insert Into Ke4Shang1([Index],T31,T24) Values('ID1','甲商','A')"));
    data(QStringLiteral("Create Table Ke4Shang1_ID1 (T5 Text(50))"));
    // Marks the goods first, so that the count of 0 after the start comes from a reset.
    data(QStringLiteral("Update Shang1Pin3 Set Visible = 1"));
    session().workspace().taskBarList().setShownRecordKey(QStringLiteral("ID1"));  // a storage place's key
    // Together with the recorded key ID1, which is also the trader's key, this row is what a start
    // that first saved the shown record would write over 甲商.
    session().workspace().propertyBar().values().setRows(
        {PropertyRow{FieldCaption(session().data(), "T31"), QStringLiteral("别的"), {}}});
    ASSERT_TRUE(StartMasterData(session().documents(), lists, *findMasterStarter(TaskKindId::Traders)));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T31, T24 From Ke4Shang1")), (QList<QStringList>{{"甲商", "A"}}));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3 Where Visible <> 0")), 0);
    EXPECT_EQ(count(tempDb(), QStringLiteral("Select * From Ke4Shang1Wei2Hu4 Where OpenFang1Shi4 <> '1'")), 0);
    // The bar now holds the trader's name in place of 别的, so its rows were filled anew from the
    // record.
    EXPECT_EQ(session().workspace().propertyBar().values().valueAt(0), QStringLiteral("甲商"));
}

TEST_F(OtherStarterTest, TheSettlementIsAnOpenTaskWithItsSearchRows) {
    logInWithRights(QStringLiteral("结算;"));
    // Pins the session's clock, so the start does not depend on the day the test runs.
    session().runtime().setClock([] { return QDateTime(QDate(2004, 2, 29), QTime(9, 30)); });
    ASSERT_TRUE(StartSettlement(session().documents(), neighbours));
    EXPECT_EQ(testsupport::session().workspace().currentTask(), (CurrentTask{TaskKindId::Settlement, QStringLiteral("JSD00000001")}));
    PropertyBar& bar = session().workspace().propertyBar();
    EXPECT_EQ(bar.values().rowCount(), 9);
    EXPECT_EQ(bar.message(), QStringLiteral("当前单据号: JSD00000001"));
    // Looked up by the field's caption, not by position, so the order of the rows does not matter
    // here.
    EXPECT_EQ(bar.values().value(runtime::Variant(FieldCaption(session().data(), "T122"))), QStringLiteral("按明细"));
    EXPECT_EQ(bar.values().value(runtime::Variant(FieldCaption(session().data(), "T157"))), QStringLiteral("不显示"));
    EXPECT_EQ(bar.buttonCaption(0), QStringLiteral("查询"));
    EXPECT_FALSE(bar.optionEnabled(0));
    // Reading with value(0) gives an empty string if the grid was never called, so the check fails
    // instead of reading past the end.
    EXPECT_TRUE(grid.calls.value(0).endsWith(QStringLiteral(" FROM Jie2Suan4_Menu Where NoS < 0 ")));
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("settlementList")});
    // Unlike the master-data kinds, which leave WorkStatus empty, the settlement enters itself
    // there under its key.
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus Where KeyS = 'JSD00000001'")), 1);
}

TEST_F(OtherStarterTest, TheChartOfAccountsKeepsTheKeyAndLoadsTheTree) {
    logInWithRights(QStringLiteral("科目明细;"));
    // A key without a kind. The start must replace only the kind and leave this key in place.
    testsupport::session().workspace().setCurrentTask({TaskKindId::None, QStringLiteral("JHD00000009")});
    ASSERT_TRUE(StartAccountDetail(session().documents(), neighbours));
    EXPECT_EQ(testsupport::session().workspace().currentTask(), (CurrentTask{TaskKindId::AccountDetail, QStringLiteral("JHD00000009")}));
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("tree")});
}

}  // namespace
