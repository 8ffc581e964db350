/*
 * Checks the frame the queries share, from the catalogue and menus through clause building and
 * column lists to the run itself. A run takes the conditions from the property bar, turns them
 * into a clause, refills the task's own table, binds it to the master grid, writes the summary and
 * loads the detail lines of the current master row. The tests work on one session and real tables;
 * where the number of bindings matters, a recording pane replaces the session's pane and has to be
 * taken out again before it goes out of scope.
 */
#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "queries/distinct_values.h"
#include "queries/queries_session.h"
#include "queries/query_catalogue.h"
#include "queries/query_chart.h"
#include "queries/query_run.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "tests/support/fresh_session.h"
#include "tests/support/task_fixture.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QLocale>
#include <QSet>

using runtime::Variant;

namespace {

// ---------------------------------------------------------------- catalogue and menus

TEST(QueryCatalogue, HoldsTheSixtySevenQueriesInTheirOrderEachOpenedByItsMenuItem) {
    const QList<biz::QueryEntry>& rows = biz::queryCatalogue();
    // The test stops here on a wrong count. The numbers must then run from 1 to 67 without a gap,
    // and the set of names shows that none occurs twice.
    ASSERT_EQ(rows.size(), 67);
    QSet<QString> names;
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i).number, i + 1);
        names.insert(rows.at(i).name);
        // Each entry has to be reachable: a menu item that maps to anything but OpenQuery would
        // leave its query without a way to open.
        EXPECT_EQ(biz::queryMenuAction(rows.at(i).menuItem), biz::MenuAction::OpenQuery) << rows.at(i).name.toStdString();
    }
    EXPECT_EQ(names.size(), 67);

    struct Case {
        const char* name;
        const char* conditions;  // codes, "~" before a pattern
        int data;
        bool settlementFirst;
        bool runsAtOpen;
        biz::StartRow start;
    };
    // The order of the codes matters as well, since they are joined as listed. Only pattern
    // conditions are marked, so a change between equal and date kinds would not show here.
    const Case cases[] = {
        {"零售单据明细查询", "T187 T188 T37 T21", 1, false, false, biz::StartRow::Unchanged},
        {"部门销售查询", "T49 ~T21", 2, false, false, biz::StartRow::FirstCondition},
        {"帐簿汇总表", "", 2, true, false, biz::StartRow::NameRow},
        {"同期比较", "T267 T134", 2, true, false, biz::StartRow::FirstCondition},
        {"人员出勤纪录", "T214 T215", 2, false, true, biz::StartRow::FirstCondition},
        {"商品总帐帐页", "T187 T5 T10", 2, false, false, biz::StartRow::FirstCondition},
        {"装饰工程单查询", "T196 T197 T206 T198 T199 T200 T205", 1, false, false, biz::StartRow::Unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const biz::QueryEntry* e = biz::findQuery(QString::fromUtf8(c.name));
        // findQuery gives a null pointer for an unknown name, so the test must stop before the
        // entry is read.
        ASSERT_TRUE(e);
        QStringList shown;
        for (const biz::QueryCondition& k : e->conditions)
            shown << (k.kind == biz::ClauseKind::Pattern ? QStringLiteral("~") : QString()) + k.code;
        EXPECT_EQ(shown.join(QLatin1Char(' ')), QString::fromUtf8(c.conditions));
        EXPECT_EQ(e->boundData(), c.data);
        EXPECT_EQ(e->settlementListFirst, c.settlementFirst);
        EXPECT_EQ(e->runsAtOpen, c.runsAtOpen);
        EXPECT_EQ(e->startRow, c.start);
    }
    // The decoration projects list their own entries under the master row.
    EXPECT_EQ(biz::findQuery(QStringLiteral("装饰工程单查询"))->detail.lineTable, QStringLiteral("ZSGC_All"));
    EXPECT_EQ(biz::findQuery(QStringLiteral("同期比较"))->defaults.size(), 2);
    // The lookup does not trim: one trailing blank makes the name unknown. Column lists, tested
    // further down, ignore such blanks.
    EXPECT_FALSE(biz::findQuery(QStringLiteral("零售交接班查询 ")));
}

// The items of a menu, depth first: "caption" for an item ("-caption" hidden), "[caption" and "]"
// around a submenu, "|" for a separator.
QString menuShape(const QList<biz::QueryMenuNode>& nodes) {
    // Builds one line of text so that a whole tree can be compared at once. A submenu calls the
    // function again for its children, so nesting shows as brackets within brackets.
    QStringList parts;
    for (const biz::QueryMenuNode& n : nodes) {
        switch (n.kind) {
        case biz::QueryMenuNode::Kind::Separator:
            parts << QStringLiteral("|");
            break;
        case biz::QueryMenuNode::Kind::Submenu:
            parts << QStringLiteral("[") + n.caption + QLatin1Char(' ') + menuShape(n.children) + QStringLiteral("]");
            break;
        case biz::QueryMenuNode::Kind::Item:
            // Hidden items stay in the shape with a dash, so the test notices both an item that is
            // lost and one that becomes visible.
            parts << (n.hidden ? QStringLiteral("-") : QString()) + n.caption;
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// Order, nesting and visibility are compared together, so moving a single item changes the string.
TEST(QueryCatalogue, MenusFollowTheFunctionPanelsOrderWithSubmenusSeparatorsAndHiddenItems) {
    struct Case {
        const char* menu;
        int function;
        const char* shape;
    };
    const Case cases[] = {
        {"LSCX", 9,
         "零售交接班查询 零售单据明细查询 [本日销售查询 本日商品销售汇总 货位商品销售汇总 部门销售查询 收款员收款查询 "
         "促销员销售查询] [往日销售查询 每日销售汇总 [往日销售汇总 往日商品销售汇总 往日商品日销售汇总] [部门销售汇总 "
         "部门商品销售汇总 部门商品日销售汇总] [收款员收款汇总 收款员收款汇总 收款员日收款汇总] [促销员销售汇总 促销员销售汇总 "
         "促销员日销售汇总] | 交易明细流水 销售收款流水] [零售销售分析 综合比较分析 商品零售分析]"},
        {"KFCX", 42,
         "[库存商品 库存余额表 商品库存分布查询] 商品库存预警 商品价目表 | -货位商品调拨查询 -价格变动查询 盘点历史查询 "
         "报损报溢查询 商品拆装查询"},
        {"KQCX", 52, "[考勤查询 人员出勤纪录 个人考勤统计 -人员情况 企业考勤汇总] 投诉查询 咨询情况查询"},
        {"TQVXMZBB", 70, "成品入仓库存日报表 累计销售日报表 纸张库存报价单 往来单位中和余额表"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // Stays null when no tree has the name, and the assertion below then ends the test before
        // the tree is used.
        const biz::QueryMenuTree* tree = nullptr;
        for (const biz::QueryMenuTree& t : biz::queryMenuTrees())
            if (t.name == QString::fromUtf8(c.menu)) tree = &t;
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->function, c.function);
        EXPECT_EQ(menuShape(tree->items), QString::fromUtf8(c.shape));
    }
    EXPECT_EQ(biz::queryMenuTrees().size(), 10);
    // Not every menu item opens a query. Two lead to actions of their own, and JGBDCX is known to
    // do nothing, so the caller must handle all these results.
    EXPECT_EQ(biz::queryMenuAction(QStringLiteral("LJXSRBB")), biz::MenuAction::CumulativeSalesReport);
    EXPECT_EQ(biz::queryMenuAction(QStringLiteral("qz_wldazhyeb")), biz::MenuAction::TraderNetBalanceExport);
    EXPECT_EQ(biz::queryMenuAction(QStringLiteral("WLDWZHYEB")), biz::MenuAction::OpenQuery);
    EXPECT_EQ(biz::queryMenuAction(QStringLiteral("JGBDCX")), biz::MenuAction::Nothing);
}

// ---------------------------------------------------------------- clauses, summary, chart

TEST(QueryClause, ConditionsBecomeBoundValuesAndTheirQuotedTextWhateverTheLocale) {
    // A default-constructed QLocale is a copy of the current default. It is kept to be put back at
    // the end, because the default holds for the whole process and would reach later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Both date kinds compare the field T49, not the code they are listed under: T187 is its lower
    // bound and T188 its upper bound, each inclusive.
    const QList<biz::QueryCondition> conditions = {{QStringLiteral("T187"), biz::ClauseKind::DateFrom},
                                                   {QStringLiteral("T188"), biz::ClauseKind::DateTo},
                                                   {QStringLiteral("T37"), biz::ClauseKind::Equal},
                                                   {QStringLiteral("T21"), biz::ClauseKind::Pattern}};
    // May 3 is chosen because day and month can be swapped: under the German locale the literal
    // must still read #5-3-2024#, month first.
    const double may3 = runtime::serialFromDate(QDate(2024, 5, 3));
    struct Case {
        QHash<QString, QString> values;
        const char* text;
        const char* literal;
    };
    const QString may3Text = runtime::CStr(Variant::date(may3));
    // A value of blanks alone drops its condition, but blanks after text are kept, as in 'O''Neil
    // ', where the quote is doubled. In the pattern the typed * and [ are each put in brackets to
    // match literally, and only the outer stars act as wildcards.
    const Case cases[] = {
        {{{QStringLiteral("T187"), may3Text}}, " And T49 >= ?", " And T49 >= #5-3-2024#"},
        {{{QStringLiteral("T188"), may3Text}, {QStringLiteral("T37"), QStringLiteral("  ")}}, " And T49 <= ?",
         " And T49 <= #5-3-2024#"},
        {{{QStringLiteral("T37"), QStringLiteral("O'Neil ")}}, " And T37 = ?", " And T37 = 'O''Neil '"},
        {{{QStringLiteral("T21"), QStringLiteral("5*[")}}, " And T21 Like ?", " And T21 Like '*5[*][[]*'"},
        {{}, " and NoS < 0", " and NoS < 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        biz::QueryClause clause = biz::buildQueryClause(conditions, [&](const QString& code) { return c.values.value(code); });
        // The guard takes effect only when no condition was filled. Without it an empty clause
        // would select the whole table.
        clause.guardWith(QStringLiteral(" and NoS < 0"));
        EXPECT_EQ(clause.text, QString::fromUtf8(c.text));
        EXPECT_EQ(clause.literal, QString::fromUtf8(c.literal));
    }
    // The text holds only a question mark, so the value is checked apart: one parameter, carried
    // as a date rather than as text in some locale's form.
    const biz::QueryClause dated =
        biz::buildQueryClause(conditions, [&](const QString& code) { return code == QStringLiteral("T187") ? may3Text : QString(); });
    ASSERT_EQ(dated.parameters.size(), 1);
    EXPECT_DOUBLE_EQ(dated.parameters.at(0).toDate(), may3);
    // A date row holding no date is refused rather than sent to the engine.
    EXPECT_THROW(biz::buildQueryClause(conditions, [](const QString& code) {
                     return code == QStringLiteral("T187") ? QStringLiteral("明天") : QString();
                 }),
                 runtime::RuntimeError);
    QLocale::setDefault(before);
}

TEST(QuerySummary, NamesTheQueryCountsTheRowsAndLeavesANullSumEmpty) {
    // A null sum keeps its caption with nothing after it, which tells "no sum" from a sum of 0.
    EXPECT_EQ(biz::querySummaryText(QStringLiteral("零售单据明细查询"), Variant(qint32(3)),
                                    {{QStringLiteral("总应收金额合计"), Variant(12.5)},
                                     {QStringLiteral("总实收金额合计"), Variant::null()}}),
              QStringLiteral("零售单据明细查询\r\n---查询结果----\r\n单据数: 3   总应收金额合计: 12.5   总实收金额合计: "));
}

// Logs in with the query right and offers helpers to write vouchers and conditions and to read the
// result table of the current task.
class QueryFrameTest : public testsupport::TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        logInWithRights(QStringLiteral("查询;"));
    }

    biz::QueriesSession& session() { return testsupport::session().queries(); }
    biz::QueryPaneView& view() { return session().queryPaneView(); }

    void voucher(const QString& number, const QDate& day, const QString& cashier, const QString& department,
                 double receivable, double received) {
        data(QStringLiteral("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49, T37, T21, T14, T48) Values (?, ?, ?, ?, ?, ?)"),
             {number, Variant::date(runtime::serialFromDate(day)), cashier, department, receivable, received});
    }

    // Values are stored under the field's caption, so the code goes through FieldCaption first.
    void setCondition(const QString& code, const QString& value) {
        session().workspace().propertyBar().values().setValue(Variant(biz::FieldCaption(session().data(), code)),
                                                              Variant(value));
    }

    // Reads the table of whichever task is current at the call. Opening another task changes what
    // it returns.
    QStringList resultNumbers() {
        QStringList numbers;
        for (const QStringList& row : queryRows(dataDb(), QStringLiteral("Select T47 From [%1] Order By T47").arg(testsupport::session().workspace().currentTaskKey())))
            numbers << row.at(0);
        return numbers;
    }
};

// Goes through the life of one task: opened, run without conditions, run twice with a date range,
// then run with a useless pattern and while detail lines are loading.
TEST_F(QueryFrameTest, ARunFillsItsTableOnceBindsTheMasterAndWritesTheSummary) {
    voucher(QStringLiteral("LSD00000001"), QDate(2024, 5, 2), QStringLiteral("张三"), QStringLiteral("一部"), 10, 10);
    voucher(QStringLiteral("LSD00000002"), QDate(2024, 5, 3), QStringLiteral("张三"), QStringLiteral("二部"), 20.5, 30);
    voucher(QStringLiteral("LSD00000003"), QDate(2024, 5, 9), QStringLiteral("李四"), QStringLiteral("一部"), 7, 7);

    biz::OpenQueryTask(session(), QStringLiteral("零售单据明细查询"));
    const QString key = testsupport::session().workspace().currentTaskKey();
    // The task key is also the name of the result table, as the later checks of the bound
    // statement show.
    ASSERT_TRUE(key.startsWith(QStringLiteral("CXD")));
    EXPECT_EQ(biz::currentQueryName(session().workspace()), QStringLiteral("零售单据明细查询"));
    EXPECT_EQ(session().workspace().propertyBar().buttonCaption(0), QStringLiteral("查询"));
    // One row more than the four conditions the catalogue lists for this query.
    EXPECT_EQ(session().workspace().propertyBar().values().rowCount(), 5);
    EXPECT_EQ(view().summary(), biz::kIdleSummary);

    // Nothing filled: the guard selects no row.
    biz::DispatchQuery(session());
    EXPECT_TRUE(resultNumbers().isEmpty());
    // Over no rows the count is 0 but the sums are null, so they appear empty instead of as 0.
    EXPECT_EQ(view().summary(),
              QStringLiteral("零售单据明细查询\r\n---查询结果----\r\n单据数: 0   总应收金额合计:    总实收金额合计: "));

    setCondition(QStringLiteral("T187"), runtime::CStr(Variant::date(runtime::serialFromDate(QDate(2024, 5, 2)))));
    setCondition(QStringLiteral("T188"), runtime::CStr(Variant::date(runtime::serialFromDate(QDate(2024, 5, 3)))));
    // The second run must give the same two rows; without emptying the table first there would be
    // four. The voucher of May 9 is outside the range.
    for (int run = 0; run < 2; ++run) {
        biz::DispatchQuery(session());
        EXPECT_EQ(resultNumbers(), (QStringList{QStringLiteral("LSD00000001"), QStringLiteral("LSD00000002")}));
    }
    EXPECT_EQ(view().tag(1), QStringLiteral("Select * From ") + key);
    EXPECT_EQ(view().recordSource(2), QStringLiteral("Select * From Temp"));
    // 10 + 20.5 = 30.5 receivable and 10 + 30 = 40 received, taken over the two rows found.
    EXPECT_EQ(view().summary(),
              QStringLiteral("零售单据明细查询\r\n---查询结果----\r\n单据数: 2   总应收金额合计: 30.5   总实收金额合计: 40"));

    // A pattern that is no pattern, a department that is no department: nothing.
    setCondition(QStringLiteral("T21"), QStringLiteral("*"));
    biz::DispatchQuery(session());
    EXPECT_TRUE(resultNumbers().isEmpty());
    // The dates are still set, so only the first voucher meets everything: the second is in 二部 and
    // the third is both too late and from 李四.
    setCondition(QStringLiteral("T21"), QStringLiteral("一部"));
    setCondition(QStringLiteral("T37"), QStringLiteral("张三"));

    // While the pane loads detail lines a run refills and sums but binds nothing.
    view().bind(1, QString(), QStringLiteral("Select * From Temp"));
    session().setQueryDetailLoading(true);
    biz::DispatchQuery(session());
    // The flag belongs to the session and has to be cleared, or later runs would bind nothing
    // either.
    session().setQueryDetailLoading(false);
    EXPECT_EQ(resultNumbers(), QStringList{QStringLiteral("LSD00000001")});
    EXPECT_EQ(view().tag(1), QStringLiteral("Select * From Temp"));
    EXPECT_TRUE(view().summary().contains(QStringLiteral("单据数: 1")));
}

TEST_F(QueryFrameTest, AFailedRunKeepsTheLastResultTellsItsTagAndLeavesTheTaskUsable) {
    voucher(QStringLiteral("LSD00000001"), QDate(2024, 5, 2), QStringLiteral("张三"), QStringLiteral("一部"), 10, 10);
    biz::OpenQueryTask(session(), QStringLiteral("零售单据明细查询"));
    setCondition(QStringLiteral("T37"), QStringLiteral("张三"));
    biz::DispatchQuery(session());
    ASSERT_EQ(resultNumbers(), QStringList{QStringLiteral("LSD00000001")});
    // Kept to show that the summary of the last good run stays when the next run fails.
    const QString summary = view().summary();

    // The fill fails after the table was emptied: the transaction gives the rows back.
    data(QStringLiteral("Alter Table [%1] Drop Column T48").arg(testsupport::session().workspace().currentTaskKey()));
    biz::DispatchQuery(session());
    EXPECT_EQ(resultNumbers(), QStringList{QStringLiteral("LSD00000001")});
    EXPECT_EQ(view().summary(), summary);
    // Asserted, because last() on an empty list is undefined behaviour.
    ASSERT_FALSE(ui().messageTexts().isEmpty());
    EXPECT_TRUE(ui().messageTexts().last().startsWith(QStringLiteral("RetailVoucherListQuery   ")));
    EXPECT_EQ(testsupport::session().workspace().currentTask().kind, biz::TaskKindId::Query);
}

// Defaults are written on opening, so they can be read before any run. The values are read through
// the current task's property bar, so opening the second query changes which rows the later line
// sees.
TEST_F(QueryFrameTest, AnAnalysisOpensWithItsDefaultsAndRunsWithItsFallbackDimension) {
    biz::OpenQueryTask(session(), QStringLiteral("同期比较"));
    EXPECT_EQ(session().workspace().propertyBar().values().value(Variant(biz::FieldCaption(session().data(), QStringLiteral("T267")))), QStringLiteral("部门"));
    EXPECT_EQ(session().workspace().propertyBar().values().value(Variant(biz::FieldCaption(session().data(), QStringLiteral("T134")))), QStringLiteral("销售额"));
    biz::OpenQueryTask(session(), QStringLiteral("销售状态分析"));
    ui().clear();
    biz::DispatchQuery(session());
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    // No condition was set by the test, so the dimension 商品 in this row comes from the query
    // itself.
    EXPECT_EQ(session().workspace().propertyBar().values().value(Variant(biz::FieldCaption(session().data(), QStringLiteral("T267")))), QStringLiteral("商品"));
}

// Opening a query again does not go back to the task already open. Both tables must exist at once,
// or the first task would lose its result.
TEST_F(QueryFrameTest, TwoPicksGiveTwoTasksEachWithItsTable) {
    biz::OpenQueryTask(session(), QStringLiteral("零售单据明细查询"));
    const QString first = testsupport::session().workspace().currentTaskKey();
    biz::OpenQueryTask(session(), QStringLiteral("零售单据明细查询"));
    const QString second = testsupport::session().workspace().currentTaskKey();
    EXPECT_NE(first, second);
    EXPECT_TRUE(dataDb().TableDefs().Exists(first));
    EXPECT_TRUE(dataDb().TableDefs().Exists(second));
}

TEST_F(QueryFrameTest, ColumnListsComeFromTheirSectionOnlyAndTheTwoMissingOnesAreMade) {
    // With the stored lists removed, LoadTableColumns has to make them. Otherwise the test would
    // only read back what the database came with.
    sys(QStringLiteral("Delete From SysInIs Where Name = '销售订单查询' Or Name = '销售订单查询(1)' Or Name = '成品入仓库存日报表'"));
    // A row of another section with a query's name is no column list.
    sys(QStringLiteral("Insert Into SysInIs ([Index], Name, Shape) Values ('打印设置', '销售订单查询', 'X1')"));
    EXPECT_EQ(biz::GetQueryFieldList(sysDb(), QStringLiteral("销售订单查询")), QString());
    EXPECT_EQ(biz::LoadTableColumns(session().data(), QStringLiteral("销售订单查询")).join(QLatin1Char(',')),
              QStringLiteral("T196,T301,T75,T21,T37,T31,T24,T300,T49,T302,T96"));
    // Asking for the main list also stored the list for the detail lines, under the name with (1).
    EXPECT_EQ(setting(QStringLiteral("查询中显示的字段"), QStringLiteral("销售订单查询(1)")),
              QStringLiteral("T5,T10,T99,T53,T17,T19,T73,T303"));
    // One column per storage place, however many there are.
    data(QStringLiteral("Delete From Huo4Wei4"));
    for (int i = 1; i <= 25; ++i)
        data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values (?, ?)"), {QString::number(i), QStringLiteral("库%1").arg(i)});
    const QStringList columns = biz::LoadTableColumns(session().data(), QStringLiteral("成品入仓库存日报表"));
    // Nine fixed columns and one for each place, 34 in all. With indexes stored as text, sorting
    // them as text would put 9 last; 库25 at the end shows that the columns do not follow that
    // order.
    EXPECT_EQ(columns.size(), 9 + 25);
    EXPECT_EQ(columns.last(), QStringLiteral("库25"));
}

TEST_F(QueryFrameTest, ColumnListsFollowTheSettingsAndCompareNamesAsTheEngineDoes) {
    const QString name = QStringLiteral("零售单据明细查询");
    // Remembers the list as the database holds it, so the test does not depend on its content,
    // only on its not being empty.
    const QString shown = biz::GetQueryFieldList(sysDb(), name);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(biz::GetQueryFieldList(sysDb(), name.toUpper() + QStringLiteral("  ")), shown);
    // A later row of the same name is not the list; the first row's change is.
    sys(QStringLiteral("Insert Into SysInIs ([Index], Name, Shape) Values ('查询中显示的字段', ?, 'X9')"), {name});
    EXPECT_EQ(biz::GetQueryFieldList(sysDb(), name), shown);
    // The X9 row is left out of the change, so only the first row, the one that counts, gets the
    // new list.
    sys(QStringLiteral("Update SysInIs Set Shape = 'T47,T49' Where [Index] = '查询中显示的字段' And Name = ? And Shape <> 'X9'"),
        {name});
    EXPECT_EQ(biz::GetQueryFieldList(sysDb(), name), QStringLiteral("T47,T49"));
    // Inside a transaction the row is read as it stands there, and again after the rollback.
    {
        // Nothing commits it, so leaving the block rolls the change back. A list remembered from
        // inside would then be stale.
        dao::Transaction transaction(sysDb());
        sys(QStringLiteral("Update SysInIs Set Shape = 'T1' Where [Index] = '查询中显示的字段' And Name = ? And Shape <> 'X9'"),
            {name});
        EXPECT_EQ(biz::GetQueryFieldList(sysDb(), name), QStringLiteral("T1"));
    }
    EXPECT_EQ(biz::GetQueryFieldList(sysDb(), name), QStringLiteral("T47,T49"));
    // A list whose shape cannot be read fails its own name only.
    sys(QStringLiteral("Insert Into SysInIs ([Index], Name, Shape) Values ('查询中显示的字段', '坏的', Null)"));
    EXPECT_ANY_THROW(biz::GetQueryFieldList(sysDb(), QStringLiteral("坏的")));
    // The unreadable row must not spoil the section for other names, so the good list is read once
    // more.
    EXPECT_EQ(biz::GetQueryFieldList(sysDb(), name), QStringLiteral("T47,T49"));
}

// ---------------------------------------------------------------- detail lines

class RecordingPaneView : public biz::QueryPaneView {
public:
    // Stands in for the grids: a test fills this map to say which master row is current, and an
    // empty map means the master has no rows.
    QHash<QString, QString> master;  // column -> text of the current master row
    QString detailSource, detailConnection;
    // Holds one entry per call of bind for the detail grid. setSource changes only the current
    // source, so the length tells how often lines were bound.
    QStringList detailBinds;
    // What the master grid's move to its last row does in the pane (its row change loads lines).
    std::function<void()> onMoveLast;
    void prepareQueryView() override {}
    // Data 1 is the master and data 2 the detail grid. Only the detail side is recorded.
    void setSource(int data, const QString&, const QString& source) override {
        if (data == 2) detailSource = source;
    }
    void bind(int data, const QString& connection, const QString& source, bool) override {
        if (data == 2) detailSource = source, detailConnection = connection, detailBinds << source;
    }
    void requery(int) override {}
    QString recordSource(int data) const override { return data == 2 ? detailSource : QString(); }
    QString tag(int) const override { return {}; }
    void moveLast(int data) override {
        // Runs the callback inside the move, as a real grid's row change would, so lines can be
        // loaded while the run is still going on.
        if (data == 1 && onMoveLast) onMoveLast();
    }
    QString summary() const override { return {}; }
    void setSummary(const QString&) override {}
    bool gridShown(int) const override { return true; }
    bool masterHasRows() const override { return !master.isEmpty(); }
    std::optional<QString> masterText(const QString& column) const override {
        // A column the row lacks is told apart from one with empty text, which matters to code
        // that tries the field code and then the caption.
        if (!master.contains(column)) return std::nullopt;
        return master.value(column);
    }
    void clearMasterRowMemory() override {}
    void layout() override {}
};

TEST_F(QueryFrameTest, DetailStatementsFollowTheMasterRowByCodeOrCaption) {
    struct Case {
        const char* query;
        const char* column;
        const char* text;
        const char* statement;
    };
    // The key column may go by its code T47 or its caption 单据编号, and a quote in its text is
    // doubled. The statement is empty when the master lacks the key column, as with T5, or when
    // the query has no detail lines, as with 库存余额表.
    const Case cases[] = {
        {"零售单据明细查询", "T47", "LSD00000001",
         "Select  [T5],[T10],[T17],[T51],[T15],[T52],[T14],[T22],[T16] From [Gui4Tai2Ling2Shou4Dan1Ju4_All] Where T47 = 'LSD00000001'"},
        {"零售单据明细查询", "单据编号", "O'1",
         "Select  [T5],[T10],[T17],[T51],[T15],[T52],[T14],[T22],[T16] From [Gui4Tai2Ling2Shou4Dan1Ju4_All] Where T47 = 'O''1'"},
        {"装饰工程单查询", "T192", "ZSGC1",
         "Select  [T192],[T145],[T194],[T195],[T37],[T96] From [ZSGC_All] Where T192 = 'ZSGC1'"},
        {"零售单据明细查询", "T5", "x", ""},
        {"库存余额表", "T47", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const QString column = QString::fromUtf8(c.column);
        const QString text = QString::fromUtf8(c.text);
        // Answers for a single column, so a statement can only come from the name the case gives.
        EXPECT_EQ(biz::detailStatement(testsupport::session().data(), *biz::findQuery(QString::fromUtf8(c.query)),
                                       [&](const QString& name) -> std::optional<QString> {
                                           if (name == column) return text;
                                           return std::nullopt;
                                       }),
                  QString::fromUtf8(c.statement));
    }
}

// A run whose master grid moves to its last row has that row's lines loaded by the move; the run
// does not load them a second time, and loads them itself when nothing moved.
TEST_F(QueryFrameTest, ARunLoadsTheLinesOfItsMasterRowOnce) {
    voucher(QStringLiteral("LSD00000001"), QDate(2024, 5, 2), QStringLiteral("张三"), QStringLiteral("一部"), 10, 10);
    biz::OpenQueryTask(session(), QStringLiteral("零售单据明细查询"));
    setCondition(QStringLiteral("T37"), QStringLiteral("张三"));
    RecordingPaneView pane;
    pane.master.insert(QStringLiteral("T47"), QStringLiteral("LSD00000001"));
    // The session keeps the pointer to this local pane, so it must be set back to null before the
    // test returns.
    session().setQueryPaneView(&pane);
    const QString lines = QStringLiteral(
        "Select  [T5],[T10],[T17],[T51],[T15],[T52],[T14],[T22],[T16] From [Gui4Tai2Ling2Shou4Dan1Ju4_All] Where T47 = 'LSD00000001'");
    for (bool moves : {true, false}) {
        SCOPED_TRACE(moves);
        // In the first round the move loads the lines and in the second nothing does. Exactly one
        // binding is expected in both.
        pane.onMoveLast = moves ? std::function<void()>([&] { biz::LoadDetailLines(session()); }) : std::function<void()>();
        pane.detailBinds.clear();
        biz::DispatchQuery(session());
        EXPECT_EQ(pane.detailBinds, QStringList{lines});
    }
    // Asked again (a click on the row), the lines are loaded again.
    biz::LoadDetailLines(session());
    // The guard against loading twice holds within a run only; a direct call always binds again,
    // even for the same row.
    EXPECT_EQ(pane.detailBinds, (QStringList{lines, lines}));
    session().setQueryPaneView(nullptr);
}

TEST_F(QueryFrameTest, StockDistributionListsThePlacesHoldingTheGoodsAndTheFlagIsClearedEitherWay) {
    data(QStringLiteral("Delete From Huo4Wei4"));
    // All five places get a stock table, but only 2 and 4 hold G1. The empty ones must be passed
    // over without adding a row.
    for (int i = 1; i <= 5; ++i) {
        data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values (?, ?)"), {QString::number(i), QStringLiteral("库%1").arg(i)});
        data(QStringLiteral("Create Table [Huo4Wei4_%1] (NoS Counter, T5 Text(50), T10 Text(50), T55 Double)").arg(i));
    }
    data(QStringLiteral("Insert Into Huo4Wei4_2 (T5, T10, T55) Values ('G1', '钢笔', 3)"));
    data(QStringLiteral("Insert Into Huo4Wei4_4 (T5, T10, T55) Values ('G1', '钢笔', 8)"));
    data(QStringLiteral("Insert Into Huo4Wei4_4 (T5, T10, T55) Values ('G2', '铅笔', 1)"));

    biz::OpenQueryTask(session(), QStringLiteral("商品库存分布查询"));
    RecordingPaneView pane;
    pane.master.insert(QStringLiteral("T5"), QStringLiteral("G1"));
    session().setQueryPaneView(&pane);
    // The temporary table must be emptied by each load: the second pass would otherwise find four
    // rows. NoS counts up on insert, so ordering by it shows the order in which the places were
    // visited.
    for (int load = 0; load < 2; ++load) {
        biz::LoadDetailLines(session());
        EXPECT_EQ(pane.detailSource, QStringLiteral("Select T22,T5,T10,T55 From CaXunTemp"));
        EXPECT_EQ(queryRows(tempDb(), QStringLiteral("Select T22, T5, T10, T55 From CaXunTemp Order By NoS")),
                  (QList<QStringList>{{QStringLiteral("库2"), QStringLiteral("G1"), QStringLiteral("钢笔"), QStringLiteral("3")},
                                      {QStringLiteral("库4"), QStringLiteral("G1"), QStringLiteral("钢笔"), QStringLiteral("8")}}));
    }
    // A place without its stock table stops the load; the flag does not stay set.
    data(QStringLiteral("Drop Table Huo4Wei4_3"));
    EXPECT_THROW(biz::LoadDetailLines(session()), dao::DaoError);
    // The load sets the flag while it works. If the error left it set, later runs would refill
    // their table but bind nothing.
    EXPECT_FALSE(session().queryDetailLoading());
    session().setQueryPaneView(nullptr);
}

TEST_F(QueryFrameTest, ChartGroupsSumInFirstSeenOrderOverTheShownStatement) {
    // The counter column gives the test a condition that no row meets, NoS < 0, for the empty case
    // below.
    data(QStringLiteral("Create Table ChartRows (NoS Counter, T21 Text(50), T14 Double)"));
    struct Row {
        Variant group;
        Variant value;
    };
    // A is met first and again third, giving 1 + 3 = 4 in first place. The empty text forms a
    // group of its own, apart from "0", and a null value adds nothing, so that group still appears
    // with 0.
    const Row rows[] = {{Variant(QStringLiteral("A")), Variant(1.0)}, {Variant(QStringLiteral("B")), Variant(2.0)},
                        {Variant(QStringLiteral("A")), Variant(3.0)}, {Variant(QString()), Variant(5.0)},
                        {Variant(QStringLiteral("0")), Variant::null()}};
    for (const Row& r : rows) data(QStringLiteral("Insert Into ChartRows (T21, T14) Values (?, ?)"), {r.group, r.value});
    const QList<biz::ChartGroup> groups =
        biz::chartGroups(dataDb(), QStringLiteral("Select * From ChartRows"), QStringLiteral("T21"), QStringLiteral("T14"));
    QStringList shown;
    for (const biz::ChartGroup& g : groups) shown << runtime::CStr(g.label) + QLatin1Char('=') + runtime::CStr(Variant(g.sum));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("A=4"), QStringLiteral("B=2"), QStringLiteral("=5"), QStringLiteral("0=0")}));
    EXPECT_TRUE(biz::chartGroups(dataDb(), QStringLiteral("Select * From ChartRows Where NoS < 0"), QStringLiteral("T21"),
                                 QStringLiteral("T14"))
                    .isEmpty());
    // An empty statement, as when nothing is shown yet, gives no groups and must not reach the
    // engine as a query.
    EXPECT_TRUE(biz::chartGroups(dataDb(), QString(), QStringLiteral("T21"), QStringLiteral("T14")).isEmpty());
}

TEST_F(QueryFrameTest, DistinctValuesAreListedOnceTrimmedInTheirOrder) {
    data(QStringLiteral("Delete From Zhang4Bu2"));
    // Three spellings of A differ only in outer blanks and become one entry, while "a" stays
    // separate because case counts. Blanks alone and null give no entry.
    const char* names[] = {"A", " A", "B", "A ", "a", "  ", nullptr};
    // A null pointer stands for a database null, since building a string from it would store an
    // empty text instead.
    for (const char* n : names)
        data(QStringLiteral("Insert Into Zhang4Bu2 (T148) Values (?)"), {n ? Variant(QString::fromUtf8(n)) : Variant::null()});
    EXPECT_EQ(biz::ListDistinctValues(testsupport::session().data(), QStringLiteral(".\\DataVOV.mdb"), QStringLiteral("Zhang4Bu2"), QStringLiteral("T148 <> ''"),
                                      QStringLiteral("T148")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")}));
    // A condition that no row meets gives an empty list, not an error.
    EXPECT_TRUE(biz::ListDistinctValues(testsupport::session().data(), QStringLiteral(".\\DataVOV.mdb"), QStringLiteral("Zhang4Bu2"), QStringLiteral("1 = 0"),
                                        QStringLiteral("T148"))
                    .isEmpty());
}

}  // namespace
