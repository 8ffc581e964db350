#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "queries/account_reports.h"
#include "queries/queries_session.h"
#include "queries/query_catalogue.h"
#include "queries/query_run.h"
#include "queries/query_view.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "tests/support/fresh_session.h"
#include "tests/support/task_fixture.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QDate>
#include <cmath>

using runtime::Variant;

namespace {

// ---------------------------------------------------------------- pure rules

TEST(AccountReportRules, AgeGoesToItsBucketAndAFutureRowCountsAsFresh) {
    const double today = runtime::serialFromDate(QDate(2005, 3, 31)) + 0.75;  // late in the day
    struct Case {
        int age;
        const char* bucket;
    };
    const Case cases[] = {{0, "T268"},  {30, "T268"}, {31, "T269"}, {60, "T269"}, {61, "T270"},
                          {90, "T270"}, {91, "T271"}, {-1, "T268"}, {400, "T271"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        // A row stamped with a time of day still ages by whole days.
        EXPECT_EQ(biz::ageingBucket(std::floor(today) - c.age + 0.3, today), QString::fromUtf8(c.bucket));
    }
}

TEST(AccountReportRules, ADimensionIsNamedExactlyElseTheReportsFallback) {
    struct Case {
        const char* value;
        const char* fallback;
        const char* name;
        const char* columns;
    };
    const Case cases[] = {
        {"交易商", "明细", "交易商", "T24,T31"}, {"部门", "明细", "部门", "T21"},
        {"职员", "明细", "职员", "T37"},         {"商品", "明细", "商品", "T5,T10"},
        {"交易商 ", "明细", "明细", ""},          {"", "明细", "明细", ""},
        {"明细", "明细", "明细", ""},             {"客户", "商品", "商品", "T5,T10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const biz::ReportDimension d = biz::reportDimension(QString::fromUtf8(c.value), QString::fromUtf8(c.fallback));
        EXPECT_EQ(d.name, QString::fromUtf8(c.name));
        EXPECT_EQ(d.columns.join(QLatin1Char(',')), QString::fromUtf8(c.columns));
    }
}

// ---------------------------------------------------------------- the reports over one fixture

class RecordingNeighbours : public biz::QueryNeighbours {
public:
    int settlementLists = 0;
    void buildSettlementList() override { ++settlementLists; }
    void showCumulativeSalesReport() override {}
    void exportPaperStockPriceList() override {}
    void exportTraderNetBalance() override {}
};

class AccountReportsTest : public testsupport::TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        logInWithRights(QStringLiteral("查询;"));
        session().setQueryNeighbours(&neighbours);
        today = QDate::currentDate();
        debit = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T146"));
        credit = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T147"));
    }
    void TearDown() override {
        session().setQueryNeighbours(nullptr);
        TaskTest::TearDown();
    }

    biz::QueriesSession& session() { return testsupport::session().queries(); }
    biz::QueryPaneView& view() { return session().queryPaneView(); }

    Variant day(int daysBack) const { return Variant::date(runtime::serialFromDate(today.addDays(-daysBack))); }

    void journal(const char* kind, const char* number, int daysBack, const char* trader, double due, double settled,
                 const QString& side, const char* goods = "G1", double quantity = 1, const char* tax = "增值税") {
        data(QStringLiteral("Insert Into Jie2Suan4_Menu (T123, T47, T49, T24, T31, T118, T119, T86, T5, T10, T99, T21, T37, T101) "
                            "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromUtf8(kind), QString::fromUtf8(number), day(daysBack), QString::fromUtf8(trader),
              QString::fromUtf8(trader) + QStringLiteral("名"), due, settled, side, QString::fromUtf8(goods),
              QString::fromUtf8(goods) + QStringLiteral("名"), quantity, QStringLiteral("一部"), QStringLiteral("张三"),
              QString::fromUtf8(tax)});
    }

    // Purchases, wholesale, counter retail, register entries, books, stock-taking and four places.
    void fillBusiness() {
        journal("购进制单", "GJ1", 0, "S1", -100, 0, credit, "G1");
        journal("购进制单", "GJ1", 0, "S1", -50, 0, credit, "G2");
        journal("购进制单", "GJ1", 0, "S1", -30, 0, credit, "G1");
        journal("购进退出", "GT1", 0, "S1", 20, 0, debit, "G1");
        // Register entries: one number for all, each with its own date and trader, no side.
        journal("购进制单", "应收应付登记", 1, "S1", -40, 0, QStringLiteral(" "));
        journal("购进制单", "应收应付登记", 2, "S2", -60, 0, QStringLiteral(" "));
        // Wholesale with and without VAT; the second document's first snapshot is of other goods.
        journal("批发制单", "PF1", 0, "C1", 117, 58.5, debit, "G1");
        journal("批发制单", "PF2", 0, "C1", 117, 0, debit, "G1", 1, "非增值税");
        journal("批发制单", "PF3", 0, "C2", 100, 0, debit, "G1");  // no header
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T101) Values ('PF1', '增值税')"));
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T101) Values ('PF2', '非增值税')"));
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T19) Values ('PF1', 'G1', 0.17)"));
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T19) Values ('PF2', 'G1', 0.17)"));
        const struct {
            const char* document;
            const char* goods;
            double cost;
            double rate;
            const char* unit;
        } snapshots[] = {{"PF1", "G1", 50, 0.17, "支"}, {"PF2", "G2", 80, 0, "盒"}, {"PF2", "G1", 50, 0, "支"},
                         {"PF3", "G1", 50, 0, "支"},    {"LS1", "G1", 10, 0, "支"}};
        for (const auto& n : snapshots)
            data(QStringLiteral("Insert Into NowCommodity (T47, T5, T49, T54, T19, T17) Values (?, ?, ?, ?, ?, ?)"),
                 {QString::fromUtf8(n.document), QString::fromUtf8(n.goods), day(0), n.cost, n.rate, QString::fromUtf8(n.unit)});
        // Counter retail: a sale of 2 and a return of 1, settled at once.
        for (double quantity : {2.0, -1.0})
            data(QStringLiteral("Insert Into Jie2Suan4_Menu (T123, T47, T49, T24, T31, T118, T119, T86, T5, T10, T99, T21) "
                                "Values ('柜台零售', 'LS1', ?, '柜台零售没有交易商信息', '柜台零售没有交易商信息', ?, ?, ?, 'G1', 'G1名', ?, Null)"),
                 {day(0), 15 * quantity, 15 * quantity, debit, quantity});
        // A book of opening 100 whose entries bring it to 250 (the last stored balance is stale),
        // a book without entries, and one account.
        data(QStringLiteral("Insert Into Zhang4Bu2 (T148, T86, T154) Values ('现金', '借', 100)"));
        data(QStringLiteral("Insert Into Zhang4Bu2 (T148, T86, T154) Values ('银行', '贷', 70)"));
        const struct {
            double order, debit, credit, stored;
            const char* account;
            const char* name;
        } entries[] = {{1, 500, 0, 600, "101", "现金科目"}, {2, 200, 0, 800, "101", "现金科目"},
                       {3, 0, 300, 500, "101", "现金科目"}, {4, 0, 250, 999, " ", " "}};
        for (const auto& e : entries)
            data(QStringLiteral("Insert Into Zhang4Bu2_All (T148, T144, T146, T147, T149, T155, T150) Values ('现金', ?, ?, ?, ?, ?, ?)"),
                 {e.order, e.debit, e.credit, e.stored, QString::fromUtf8(e.account), QString::fromUtf8(e.name)});
        data(QStringLiteral("Insert Into Zhang4Ben3 ([Index], Name, T86) Values ('101', '现金科目', '借')"));
        data(QStringLiteral("Insert Into Pian2Dian3Dan2 (T164, T49, T75) Values ('PD1', ?, -30)"), {day(0)});
        data(QStringLiteral("Insert Into Sun3Yi4Dan1 (T162, T49, T163) Values ('SY1', ?, 10)"), {day(0)});
        for (int i = 1; i <= 4; ++i) {
            data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values (?, ?)"), {QString::number(i), QStringLiteral("库%1").arg(i)});
            data(QStringLiteral("Create Table [Huo4Wei4_%1] (NoS Counter, T5 Text(50), T10 Text(50), T55 Double)").arg(i));
        }
        data(QStringLiteral("Insert Into Huo4Wei4_1 (T5, T55) Values ('G1', 3)"));
        data(QStringLiteral("Insert Into Huo4Wei4_3 (T5, T55) Values ('G1', 2)"));
        data(QStringLiteral("Insert Into Huo4Wei4_4 (T5, T55) Values ('G2', 1)"));
        for (const auto& [code, price] : {std::pair{"G1", 50.0}, std::pair{"G2", 80.0}, std::pair{"G3", 4.0}})
            data(QStringLiteral("Insert Into Shang1Pin3 (T5, T10, T54) Values (?, ?, ?)"),
                 {QString::fromUtf8(code), QString::fromUtf8(code) + QStringLiteral("名"), price});
    }

    void setCondition(const QString& code, const QString& value) {
        session().workspace().propertyBar().values().setValue(Variant(biz::FieldCaption(session().data(), code)),
                                                              Variant(value));
    }
    QString condition(const QString& code) {
        return session().workspace().propertyBar().values().value(Variant(biz::FieldCaption(session().data(), code)));
    }

    // The rows of the result table, a row's columns joined by "|", rows by "; ".
    QString rows(const QString& columns, const QString& order) {
        QStringList lines;
        for (const QStringList& r : queryRows(dataDb(), QStringLiteral("Select %1 From [%2] Order By %3")
                                                            .arg(columns, testsupport::session().workspace().currentTaskKey(), order)))
            lines << r.join(QLatin1Char('|'));
        return lines.join(QStringLiteral("; "));
    }

    RecordingNeighbours neighbours;
    QDate today;
    QString debit;
    QString credit;
};

TEST_F(AccountReportsTest, EachReportGivesItsRowsAndSummaryForItsConditions) {
    fillBusiness();
    struct Case {
        const char* name;
        QList<std::pair<const char*, const char*>> conditions;
        const char* columns;
        const char* order;
        const char* rows;
        const char* summary;  // after the name and the heading line
    };
    const Case cases[] = {
        // A voucher of three lines is one row; its return is a row of its own; the register
        // entries of one date form one row.
        {"购进单位往来帐页", {{"T24", "S1"}}, "T47,T123,T118,T119,T147", "T47",
         "GJ1|购进制单|-180|0|-180; GT1|购进退出|20|0|20; 应收应付登记|购进制单|-40|0|-40",
         "单据数: 3   贷方金额合计: -200"},
        {"购进单位往来帐页", {{"T24", "S9"}}, "T47", "T47", "", "单据数: 0   贷方金额合计: "},
        {"销售单位往来帐页", {{"T31", "C2名"}}, "T47,T146", "T47", "PF3|100", "单据数: 1   借方金额合计: 100"},
        {"本期购进单位往来汇总表", {}, "T24,T118,T119,T147", "T24", "S1|-200|0|-200; S2|-60|0|-60",
         "单据数: 2   贷方金额合计: -260"},
        {"本期销售单位往来汇总表", {}, "T24,T118,T119,T146", "T24", "C1|234|58.5|175.5; C2|100|0|100",
         "单据数: 2   借方金额合计: 275.5"},
        // Counter retail nets under its fixed trader text, settled from the start.
        {"往来单位中和余额表", {}, "T24,T266", "T24",
         "C1|175.5; C2|100; S1|-200; S2|-60; 柜台零售没有交易商信息|0", "单据数: 5   未结差额合计: 15.5"},
        // Each register entry keeps its own date and trader.
        {"购进单据平行帐", {}, "T47,T24,T118,T147", "T47,T24",
         "GJ1|S1|-180|-180; 应收应付登记|S1|-40|-40; 应收应付登记|S2|-60|-60", "单据数: 3   贷方金额合计: -280"},
        {"销售单据平行帐", {}, "T47,T24,T146", "T47", "PF1|C1|58.5; PF2|C1|117; PF3|C2|100",
         "单据数: 3   借方金额合计: 275.5"},
        {"应收款分析", {{"T267", "交易商"}}, "T24,T146", "T24", "C1|175.5; C2|100; S1|20; 柜台零售没有交易商信息|0",
         "单据数: 4   借方金额合计: 295.5"},
        {"应收款分析", {{"T267", "商品"}}, "T5,T146", "T5", "G1|295.5", "单据数: 1   借方金额合计: 295.5"},
        {"购进结算预测", {{"T267", "交易商"}}, "T24,T245,T118,T119,T147", "T24", "S1|4|-220|0|-220; S2|1|-60|0|-60",
         "单据数: 2   贷方金额合计: -280"},
        {"购进结算预测", {{"T267", "部门"}}, "T21,T245,T147", "T21", "一部|5|-280", "单据数: 1   贷方金额合计: -280"},
        // The balance is the opening balance and the entries, not the last stored balance.
        {"帐簿汇总表", {}, "T148,T154,T98,T149", "T148", "现金|100|150|250; 银行|70|0|70",
         "单据数: 2   期初余额合计: 170   浮动值合计: 150   余额合计: 320"},
        {"科目明细汇总", {}, "T155,T150,T146,T147,T98,T86", "T155", "101|现金科目|700|300|400|借",
         "单据数: 1   借方金额合计: 700   贷方金额合计: 300   浮动值合计: 400"},
        // From today (the default): purchases without snapshot count their quantity only; the
        // profit of each debit row is costed by its own snapshot, net of VAT where its rate says.
        {"进销存报表", {}, "T5,T17,T263,T264,T261,T262,T254,T95,T55", "T5",
         "G1|支|5|160|2|0|369|172|5; G2|<Null>|0|0|1|0|0|0|1",
         "单据数: 2   出入库金额合计: 160   销售额合计: 369   预期利润合计: 172"},
        // A counter-retail return below cost keeps its loss negative.
        {"成本利润表", {}, "T273,T274,T54,T95", "T273,T95",
         "-100|1|<Null>|0; -50|1|<Null>|0; -30|1|<Null>|0; -15|1|10|-5; 20|-1|<Null>|0; 30|-2|20|10; "
         "100|-1|50|50; 117|-1|50|67; 117|-1|50|67",
         "单据数: 9   销售成本合计: 180   预期利润合计: 189"},
        {"无销售商品报表", {}, "T5,T55,T56,T54", "T5", "G3|0|0|4", "单据数: 1   库存金额合计: 0"},
        // This month and this year against last year; a trader with purchases only has no sales.
        {"同期比较", {{"T267", "交易商"}}, "T24,T291,T293,T294", "T24",
         "C1|234|234|<Null>; C2|100|100|<Null>; S1|<Null>|<Null>|<Null>; S2|<Null>|<Null>|<Null>; 柜台零售没有交易商信息|15|15|<Null>",
         nullptr},
        // Stock per place over four places; the open amounts of the period with the stock value;
        // sold per day since the start, both ends counted, for the figure and the rate alike.
        {"库存结构分析", {}, "T5,T55,T279,T280,T282,T283,T284", "T5", "G1|5|415.5|1.25|4|0.3125|73; G2|1|30|0.25|0|0|0; G3|0|0|0|0|0|0",
         nullptr},
        {"库存结构分析", {{"T187", "yesterday"}}, "T5,T279,T282,T283,T284", "T5", "G1|375.5|2|0.625|146; G2|30|0|0|0; G3|0|0|0|0", nullptr},
        // The counter-retail rows have no department: their row still finds them.
        {"同期比较", {{"T267", "部门"}, {"T134", "预期利润"}}, "T21,T291,T294", "T21", "<Null>|5|0; 一部|117|0", nullptr},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        biz::OpenQueryTask(session(), name);
        for (const auto& [code, value] : c.conditions)
            setCondition(QString::fromUtf8(code),
                         QByteArray(value) == "yesterday" ? runtime::CStr(day(1)) : QString::fromUtf8(value));
        biz::DispatchQuery(session());
        EXPECT_EQ(rows(QString::fromUtf8(c.columns), QString::fromUtf8(c.order)), QString::fromUtf8(c.rows));
        EXPECT_EQ(view().summary(), c.summary ? name + QStringLiteral("\r\n---查询结果----\r\n") + QString::fromUtf8(c.summary)
                                              : biz::kNoSummary);
    }
}

TEST_F(AccountReportsTest, DatesBoundThePeriodAndTheAccountPagesHaveNoEnd) {
    fillBusiness();
    const QString yesterday = runtime::CStr(day(1));
    biz::OpenQueryTask(session(), QStringLiteral("本期购进单位往来汇总表"));
    setCondition(QStringLiteral("T187"), yesterday);
    setCondition(QStringLiteral("T188"), yesterday);
    biz::DispatchQuery(session());
    EXPECT_EQ(rows(QStringLiteral("T24,T147"), QStringLiteral("T24")), QStringLiteral("S1|-40"));

    biz::OpenQueryTask(session(), QStringLiteral("购进单位往来帐页"));
    setCondition(QStringLiteral("T187"), yesterday);
    biz::DispatchQuery(session());
    EXPECT_EQ(rows(QStringLiteral("T47,T147"), QStringLiteral("T47")),
              QStringLiteral("GJ1|-180; GT1|20; 应收应付登记|-40"));
    EXPECT_EQ(view().tag(2), QStringLiteral("Select * From ") + testsupport::session().workspace().currentTaskKey());
}

TEST_F(AccountReportsTest, AnUnknownDimensionShowsJournalRowsAndIsWrittenBackAsDetail) {
    fillBusiness();
    biz::OpenQueryTask(session(), QStringLiteral("应收款分析"));
    setCondition(QStringLiteral("T267"), QStringLiteral("客户"));
    biz::DispatchQuery(session());
    EXPECT_EQ(condition(QStringLiteral("T267")), QStringLiteral("明细"));
    EXPECT_EQ(rows(QStringLiteral("T47,T5,T146"), QStringLiteral("T47,T146")),
              QStringLiteral("GT1|G1|20; LS1|G1|0; LS1|G1|0; PF1|G1|58.5; PF2|G1|117; PF3|G1|100"));
    EXPECT_EQ(view().tag(2), QStringLiteral("Select T49,T47,T24,T31,T5,T10,T146,T21,T37 From ") + testsupport::session().workspace().currentTaskKey());

    biz::OpenQueryTask(session(), QStringLiteral("应收款分析"));
    setCondition(QStringLiteral("T267"), QStringLiteral("职员"));
    biz::DispatchQuery(session());
    EXPECT_EQ(view().tag(2), QStringLiteral("Select T37,T146 From ") + testsupport::session().workspace().currentTaskKey());
}

TEST_F(AccountReportsTest, AgeingPutsOpenRowsInTheirBucketsAndGroupsTheKindsSide) {
    const int ages[] = {0, 30, 31, 60, 61, 90, 91, -1};
    for (int age : ages) journal("批发制单", QStringLiteral("PF%1").arg(age).toUtf8().constData(), age, "C1", 10, 0, debit);
    journal("批发制单", "PFX", 5, "C2", 10, 10, debit);          // settled: not copied
    journal("购进制单", "GJ1", 45, "S1", -100, -30, credit);     // the other side
    journal("购进制单", "应收应付登记", 3, "S1", -7, 0, QStringLiteral(" "));  // no side
    // No date: over 90 days. Late in the day 31 days back: 31 whole days. No settled figure: not
    // open, not copied.
    const QString insert = QStringLiteral("Insert Into Jie2Suan4_Menu (T123, T47, T49, T24, T31, T118, T119, T86) "
                                          "Values ('批发制单', ?, ?, 'C1', 'C1名', ?, ?, ?)");
    data(insert, {QStringLiteral("PFN"), Variant::null(), 10.0, 0.0, debit});
    data(insert, {QStringLiteral("PFT"), Variant::date(runtime::serialFromDate(today.addDays(-31)) + 0.9), 10.0, 0.0, debit});
    data(insert, {QStringLiteral("PFU"), day(0), 10.0, Variant::null(), debit});

    biz::OpenQueryTask(session(), QStringLiteral("帐龄分析"));
    biz::DispatchQuery(session());
    // Every open row, with its open amount in one bucket.
    EXPECT_EQ(rows(QStringLiteral("T47,T266,T268,T269,T270,T271"), QStringLiteral("T47")),
              QStringLiteral("GJ1|-70|<Null>|-70|<Null>|<Null>; PF-1|10|10|<Null>|<Null>|<Null>; PF0|10|10|<Null>|<Null>|<Null>; "
                             "PF30|10|10|<Null>|<Null>|<Null>; PF31|10|<Null>|10|<Null>|<Null>; "
                             "PF60|10|<Null>|10|<Null>|<Null>; PF61|10|<Null>|<Null>|10|<Null>; "
                             "PF90|10|<Null>|<Null>|10|<Null>; PF91|10|<Null>|<Null>|<Null>|10; "
                             "PFN|10|<Null>|<Null>|<Null>|10; PFT|10|<Null>|10|<Null>|<Null>; "
                             "应收应付登记|-7|-7|<Null>|<Null>|<Null>"));
    EXPECT_EQ(view().summary(), biz::kNoSummary);

    setCondition(QStringLiteral("T272"), QStringLiteral("应收交易商帐龄"));
    biz::DispatchQuery(session());
    EXPECT_EQ(rows(QStringLiteral("T24,T266,T268,T269,T270,T271"), QStringLiteral("T24")),
              QStringLiteral("C1|100|30|30|20|20; S1|-7|-7|<Null>|<Null>|<Null>"));
    EXPECT_EQ(view().tag(2), QStringLiteral("Select T24,T31,T266,T268,T269,T270,T271 From ") + testsupport::session().workspace().currentTaskKey());
}

TEST_F(AccountReportsTest, AgeingByAKindKeepsTheRowsOfNoSideWhicheverNoSideTheyHave) {
    journal("批发制单", "PF1", 5, "C1", 10, 0, debit);
    journal("购进制单", "GJ1", 5, "S1", -10, 0, credit);
    const QString insert = QStringLiteral("Insert Into Jie2Suan4_Menu (T123, T47, T49, T24, T31, T118, T119, T86) "
                                          "Values ('购进制单', ?, ?, 'S2', 'S2名', -5, 0, ?)");
    const struct {
        const char* name;
        QList<Variant> sides;  // of the rows added before the run
        const char* rows;
    } cases[] = {
        {"every row has a side", {}, "C1|10"},
        {"no side at all", {Variant::null()}, "C1|10; S2|-5"},
        {"a blank side", {Variant(QStringLiteral(" "))}, "C1|10; S2|-5; S2|-5"},
        {"an empty side", {Variant(QString())}, "C1|10; S2|-5; S2|-5; S2|-5"},
    };
    for (const auto& c : cases) {
        for (const Variant& side : c.sides) data(insert, {QStringLiteral("GJX"), day(3), side});
        biz::OpenQueryTask(session(), QStringLiteral("帐龄分析"));
        setCondition(QStringLiteral("T272"), QStringLiteral("应收交易商帐龄"));
        biz::DispatchQuery(session());
        EXPECT_EQ(rows(QStringLiteral("T24,T266"), QStringLiteral("T24")), QString::fromUtf8(c.rows)) << c.name;
    }
}

TEST_F(AccountReportsTest, OverviewGivesFivePeriodsWithProfitStockAndCounts) {
    fillBusiness();
    biz::OpenQueryTask(session(), QStringLiteral("经营总况分析"));
    const int before = neighbours.settlementLists;
    biz::DispatchQuery(session());
    EXPECT_EQ(neighbours.settlementLists, before + 1);  // the journal is brought up to date each run
    const QList<QStringList> result =
        queryRows(dataDb(), QStringLiteral("Select T135,T95,T56,T161,T254 From [%1]").arg(testsupport::session().workspace().currentTaskKey()));
    ASSERT_EQ(result.size(), 5);
    EXPECT_EQ(result.at(0).at(0), QStringLiteral("本    月"));
    // VAT wholesale 117/1.17-50 = 50, without VAT 117-50 = 67 (its own goods' snapshot, not the
    // document's first), counter retail (30-20)+(-15+10) = 5; the document without header nothing.
    EXPECT_EQ(result.at(0).at(1), QStringLiteral("122"));
    EXPECT_EQ(result.at(0).at(2), QStringLiteral("330"));  // 5 x 50 + 1 x 80
    EXPECT_EQ(result.at(0).at(3), QStringLiteral("-20"));
    EXPECT_EQ(result.at(0).at(4), QStringLiteral("349"));
    for (int k = 1; k < 5; ++k) EXPECT_EQ(result.at(k).at(2), QStringLiteral("<Null>"));
    EXPECT_EQ(result.at(4).at(0), QStringLiteral("上 年 度"));
    EXPECT_EQ(result.at(4).at(1), QStringLiteral("0"));
    EXPECT_EQ(result.at(4).at(4), QStringLiteral("<Null>"));
    EXPECT_EQ(view().summary(), biz::kNoSummary);
}

TEST_F(AccountReportsTest, InOutStockGivesOneRowPerGoodsCodeUnderItsFirstName) {
    fillBusiness();
    // A later sale of G1 under another name: its figures join the code's one row.
    data(QStringLiteral("Insert Into Jie2Suan4_Menu (T123, T47, T49, T24, T31, T118, T119, T86, T5, T10, T99) "
                        "Values ('批发制单', 'PF1', ?, 'C1', 'C1名', 10, 0, ?, 'G1', '钢笔', 1)"),
         {day(0), debit});
    biz::OpenQueryTask(session(), QStringLiteral("进销存报表"));
    biz::DispatchQuery(session());
    EXPECT_EQ(rows(QStringLiteral("T5,T10,T263,T254"), QStringLiteral("T5")), QStringLiteral("G1|G1名|6|379; G2|G2名|0|0"));
}

TEST_F(AccountReportsTest, ManyGoodsOfThePeriodGetTheirStockAsEachAloneWould) {
    fillBusiness();
    // More goods than are looked up one by one, each moved once and held by two places, some
    // written in the journal in another case or with blanks around; goods held but not moved
    // and a row moved before the period stay out.
    constexpr int kGoods = 150;
    for (int i = 0; i < kGoods; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString spelled = i % 3 == 1 ? code.toLower() : i % 3 == 2 ? QStringLiteral(" ") + code + QStringLiteral(" ") : code;
        data(QStringLiteral("Insert Into Jie2Suan4_Menu (T123, T47, T49, T24, T31, T118, T119, T86, T5, T10, T99) "
                            "Values ('批发制单', 'PM', ?, 'C1', 'C1名', 10, 0, ?, ?, 'M', 1)"),
             {day(0), debit, spelled});
        data(QStringLiteral("Insert Into Huo4Wei4_1 (T5, T55) Values (?, ?)"), {code, double(i)});
        data(QStringLiteral("Insert Into Huo4Wei4_2 (T5, T55) Values (?, 1000)"), {code});
        data(QStringLiteral("Insert Into Huo4Wei4_2 (T5, T55) Values (?, 5)"), {QStringLiteral("N%1").arg(i)});
    }
    journal("批发制单", "OLD", 40, "C1", 10, 0, debit, "N1");
    QStringList expected{QStringLiteral("G1|5"), QStringLiteral("G2|1")};
    for (int i = 0; i < kGoods; ++i) expected << QStringLiteral("M%1|%2").arg(i, 3, 10, QLatin1Char('0')).arg(1000 + i);
    const auto stockByCode = [&](const QString& table) {
        QStringList lines;
        for (const QStringList& r : queryRows(dataDb(), QStringLiteral("Select Distinct Trim(UCase(T5)), T55 From [%1] Where T5 Is Not Null "
                                                                       "Order By Trim(UCase(T5))").arg(table)))
            lines << r.join(QLatin1Char('|'));
        return lines;
    };
    // The period of the last two days, and one holding every journal row, where the places are
    // read for every code rather than for the codes of the period.
    for (const int firstDayBack : {1, 40}) {
        SCOPED_TRACE(firstDayBack);
        QStringList moved = expected;
        if (firstDayBack == 40) moved << QStringLiteral("N1|5");
        for (const char* report : {"进销存报表", "成本利润表"}) {
            biz::OpenQueryTask(session(), QString::fromUtf8(report));
            setCondition(QStringLiteral("T187"), runtime::CStr(day(firstDayBack)));
            setCondition(QStringLiteral("T188"), runtime::CStr(day(0)));
            biz::DispatchQuery(session());
            EXPECT_EQ(stockByCode(testsupport::session().workspace().currentTaskKey()), moved) << report;
        }
    }
}

TEST_F(AccountReportsTest, CostAndProfitTakeTheFirstSnapshotOfTheRowsOwnDay) {
    const double now = runtime::serialFromDate(today);
    const QString insert = QStringLiteral("Insert Into Jie2Suan4_Menu (T123, T47, T49, T24, T31, T118, T119, T86, T5, T10, T99) "
                                          "Values ('批发制单', ?, ?, 'C1', 'C1名', 100, 0, ?, 'G5', 'G5名', 2)");
    // Posted late in the day: its day's snapshot counts, the first of two.
    data(insert, {QStringLiteral("PX1"), Variant::date(now + 0.6), debit});
    // Only a snapshot of the day before: none.
    data(insert, {QStringLiteral("PX2"), Variant::date(now), debit});
    const QString snapshot = QStringLiteral("Insert Into NowCommodity (T47, T5, T49, T54, T19, T17) Values (?, 'G5', ?, ?, 0, '支')");
    data(snapshot, {QStringLiteral("PX1"), Variant::date(now), 30.0});
    data(snapshot, {QStringLiteral("PX1"), Variant::date(now), 99.0});
    data(snapshot, {QStringLiteral("PX2"), Variant::date(now - 1), 30.0});

    biz::OpenQueryTask(session(), QStringLiteral("成本利润表"));
    biz::DispatchQuery(session());
    EXPECT_EQ(rows(QStringLiteral("T17,T274,T273,T54,T95"), QStringLiteral("T54")), QStringLiteral("<Null>|-2|100|<Null>|0; 支|-2|100|60|40"));

    biz::OpenQueryTask(session(), QStringLiteral("进销存报表"));
    biz::DispatchQuery(session());
    EXPECT_EQ(rows(QStringLiteral("T5,T263,T264,T254,T95"), QStringLiteral("T5")), QStringLiteral("G5|4|60|200|40"));
}

// The journal's rows are taken in the order of their numbers, whatever order they are stored or
// dated in, and whether the period holds every row or some of them.
TEST_F(AccountReportsTest, JournalRowsAreTakenInTheOrderOfTheirNumbers) {
    const QString insert = QStringLiteral("Insert Into Jie2Suan4_Menu (NoS, T123, T47, T49, T24, T31, T118, T119, T86, T5, T10, T99) "
                                          "Values (?, '批发制单', 'PF1', ?, 'C1', 'C1名', 10, 0, ?, ?, ?, 1)");
    struct Row {
        double number;
        int daysBack;
        const char* goods;
    };
    struct Case {
        const char* name;
        QList<Row> stored;
        int firstDayBack;  // the period: from then to today
        const char* order;
    };
    const Case cases[] = {
        {"numbered out of their stored order", {{30, 0, "G1"}, {10, 0, "G2"}, {20, 0, "G3"}}, 0, "G2,G3,G1"},
        {"dated out of their numbers' order", {{1, 0, "G1"}, {2, 2, "G2"}, {3, 1, "G3"}}, 2, "G1,G2,G3"},
        {"a period of some of them", {{1, 0, "G1"}, {2, 2, "G2"}, {3, 1, "G3"}, {4, 5, "G4"}}, 2, "G1,G2,G3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data(QStringLiteral("Delete From Jie2Suan4_Menu"));
        for (const Row& r : c.stored)
            data(insert, {r.number, day(r.daysBack), debit, QString::fromUtf8(r.goods), QString::fromUtf8(r.goods) + QStringLiteral("名")});
        for (const char* report : {"成本利润表", "进销存报表"}) {
            SCOPED_TRACE(report);
            biz::OpenQueryTask(session(), QString::fromUtf8(report));
            setCondition(QStringLiteral("T187"), runtime::CStr(day(c.firstDayBack)));
            setCondition(QStringLiteral("T188"), runtime::CStr(day(0)));
            biz::DispatchQuery(session());
            QStringList written;  // in the order written
            for (const QStringList& r : queryRows(dataDb(), QStringLiteral("Select T5 From [%1]").arg(testsupport::session().workspace().currentTaskKey()))) written << r;
            EXPECT_EQ(written.join(QLatin1Char(',')), QString::fromUtf8(c.order));
        }
    }
}

// A goods code is the same goods in whatever case, and with whatever trailing blanks, the journal,
// the snapshots and the goods list spell it, as the database compares codes.
TEST_F(AccountReportsTest, GoodsCodesCountAsOneWhateverTheirCaseOrTrailingBlanks) {
    journal("批发制单", "PF1", 0, "C1", 100, 0, debit, "g1");
    journal("批发制单", "PF2", 0, "C1", 50, 0, debit, "G1 ");
    // G3 is sold only under its code with a trailing blank: a fold of letter case alone misses it.
    journal("批发制单", "PF3", 0, "C1", 20, 0, debit, "G3 ");
    const QString snapshot = QStringLiteral("Insert Into NowCommodity (T47, T5, T49, T54, T19, T17) Values (?, ?, ?, 30, 0, '支')");
    data(snapshot, {QStringLiteral("pf1 "), QStringLiteral("G1"), day(0)});
    data(snapshot, {QStringLiteral("PF2"), QStringLiteral("g1"), day(0)});
    for (const auto& [code, price] : {std::pair{"G1", 50.0}, std::pair{"G2", 80.0}, std::pair{"G3", 10.0}})
        data(QStringLiteral("Insert Into Shang1Pin3 (T5, T10, T54) Values (?, ?, ?)"),
             {QString::fromUtf8(code), QString::fromUtf8(code) + QStringLiteral("名"), price});
    data(QStringLiteral("Insert Into Huo4Wei4 ([Index], T22) Values ('1', '库1')"));
    data(QStringLiteral("Create Table [Huo4Wei4_1] (NoS Counter, T5 Text(50), T10 Text(50), T55 Double)"));
    data(QStringLiteral("Insert Into Huo4Wei4_1 (T5, T55) Values ('G1', 3)"));
    struct Case {
        const char* name;
        const char* columns;
        const char* order;
        const char* rows;
    };
    const Case cases[] = {
        // Sold, so not listed; only the goods without journal rows are.
        {"无销售商品报表", "T5,T55", "T5", "G2|0"},
        // One row under the first spelling, both sales in it, each costed by its own snapshot
        // (G3's sale has none).
        {"进销存报表", "T5,T263,T264,T254,T95,T55", "T5", "g1|2|60|150|90|3; G3 |1|0|20|0|0"},
        {"成本利润表", "T273,T54,T95,T55", "T273", "20|<Null>|0|0; 50|30|20|3; 100|30|70|3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        biz::OpenQueryTask(session(), QString::fromUtf8(c.name));
        biz::DispatchQuery(session());
        EXPECT_EQ(rows(QString::fromUtf8(c.columns), QString::fromUtf8(c.order)), QString::fromUtf8(c.rows));
    }
}

// ---------------------------------------------------------------- goods ledger

class GoodsLedgerTest : public AccountReportsTest {
protected:
    static Variant on(int dayOfJanuary) { return Variant::date(runtime::serialFromDate(QDate(2005, 1, dayOfJanuary))); }

    void header(const char* table, const char* numberField, const char* number, int dayOfJanuary, const char* tax = nullptr) {
        if (tax)
            data(QStringLiteral("Insert Into %1 (%2, T49, T101) Values (?, ?, ?)").arg(QString::fromUtf8(table), QString::fromUtf8(numberField)),
                 {QString::fromUtf8(number), on(dayOfJanuary), QString::fromUtf8(tax)});
        else
            data(QStringLiteral("Insert Into %1 (%2, T49) Values (?, ?)").arg(QString::fromUtf8(table), QString::fromUtf8(numberField)),
                 {QString::fromUtf8(number), on(dayOfJanuary)});
    }
    // A line of goods G1 (or `goods`) in unit 支 at place 库1, with the named fields.
    void line(const char* table, const char* numberField, const char* number, const QStringList& fields,
              const QList<Variant>& values, const char* goods = "G1", const char* unit = "支") {
        QList<Variant> all{QString::fromUtf8(number), QString::fromUtf8(goods), QString::fromUtf8(goods) + QStringLiteral("名"),
                           QString::fromUtf8(unit), QStringLiteral("库1")};
        all << values;
        data(QStringLiteral("Insert Into %1 (%2, T5, T10, T17, T22, %3) Values (%4)")
                 .arg(QString::fromUtf8(table), QString::fromUtf8(numberField), fields.join(QLatin1Char(',')),
                      QStringList(int(all.size()), QStringLiteral("?")).join(QLatin1Char(','))),
             all);
    }
    void snapshot(const char* document, const char* goods, double stock, double cost) {
        data(QStringLiteral("Insert Into NowCommodity (T47, T5, T265, T54) Values (?, ?, ?, ?)"),
             {QString::fromUtf8(document), QString::fromUtf8(goods), stock, cost});
    }

    // One or more documents of each of the six kinds from 4 to 11 January 2005.
    void fillDocuments() {
        const QStringList purchase = {QStringLiteral("T70"), QStringLiteral("T73"), QStringLiteral("T71")};
        header("Go4Jin4Dan1Ju4", "T102", "GJ0", 4, "增值税");  // before the first date
        line("Go4Jin4Dan1Ju4_All", "T102", "GJ0", purchase, {1.0, 9.0, 8.0});
        header("Go4Jin4Dan1Ju4", "T102", "GJ1", 5, "增值税");
        line("Go4Jin4Dan1Ju4_All", "T102", "GJ1", purchase, {10.0, 125.0, 110.0});
        line("Go4Jin4Dan1Ju4_All", "T102", "GJ1", purchase, {0.0, 30.0, 25.0}, "G2");
        header("Go4Jin4Dan1Ju4", "T102", "GJ2", 6, "非增值税");
        line("Go4Jin4Dan1Ju4_All", "T102", "GJ2", purchase, {10.0, 125.0, 110.0});
        header("Go4Jin4Dan1Ju4", "T102", "GJ3", 6, "其它");  // neither tax kind
        line("Go4Jin4Dan1Ju4_All", "T102", "GJ3", purchase, {5.0, 50.0, 45.0});
        // The document's last snapshot is of G2: each line takes its own goods' figure.
        snapshot("GJ1", "G1", 100, 11);
        snapshot("GJ1", "G2", 7, 12);

        header("Go4Jin4Tui4Chu1", "T103", "GT1", 7);
        line("Go4Jin4Tui4Chu1_All", "T103", "GT1", {QStringLiteral("T104"), QStringLiteral("T73"), QStringLiteral("T71"), QStringLiteral("T101")},
             {2.0, 25.0, 22.0, QStringLiteral("增值税")});

        // Two units of 12 base units each, at a unit cost of 1.5: 50 - 2 x 12 x 1.5 = 14.
        const QStringList wholesale = {QStringLiteral("T51"), QStringLiteral("T73"), QStringLiteral("T71")};
        if (!dataDb().TableDefs().Item(QStringLiteral("Ji4Liang2Gui1Ge2")).HasField(QStringLiteral("T318")))
            data(QStringLiteral("Alter Table Ji4Liang2Gui1Ge2 Add T318 Char(50)"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T318) Values ('G1', '支', '1')"));
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T318) Values ('G1', '盒', '12*支')"));
        header("Pi1Fa2Dan1Ju4", "T111", "PF1", 8, "增值税");
        line("Pi1Fa2Dan1Ju4_All", "T111", "PF1", wholesale, {2.0, 58.5, 50.0}, "G1", "盒");
        header("Pi1Fa2Dan1Ju4", "T111", "PF2", 8, "非增值税");
        line("Pi1Fa2Dan1Ju4_All", "T111", "PF2", wholesale, {2.0, 58.5, 50.0}, "G1", "盒");
        header("Pi1Fa2Dan1Ju4", "T111", "PF3", 8, "增值税");  // no snapshot
        line("Pi1Fa2Dan1Ju4_All", "T111", "PF3", wholesale, {2.0, 58.5, 50.0}, "G1", "盒");
        header("Pi1Fa2Dan1Ju4", "T111", "PF4", 8, "增值税");  // a unit without factor
        line("Pi1Fa2Dan1Ju4_All", "T111", "PF4", wholesale, {1.0, 5.0, 4.0}, "G1", "箱");
        snapshot("PF1", "G1", 90, 1.5);
        snapshot("PF2", "G1", 80, 1.5);
        snapshot("PF4", "G1", 70, 1.5);

        const QStringList returned = {QStringLiteral("T207"), QStringLiteral("T60"), QStringLiteral("T61"), QStringLiteral("T101")};
        header("Pi1Fa1Tui4Hui2", "T112", "PT1", 9);
        line("Pi1Fa1Tui4Hui2_All", "T112", "PT1", returned, {3.0, 10.0, 8.5, QStringLiteral("增值税")});
        line("Pi1Fa1Tui4Hui2_All", "T112", "PT1", returned, {3.0, 10.0, 8.5, QStringLiteral("非增值税")});
        line("Pi1Fa1Tui4Hui2_All", "T112", "PT1", returned, {0.0, 10.0, 8.5, QStringLiteral("增值税")});

        header("SPCZDJ", "T158", "CZ1", 10, "增值税");
        line("SPCZDJ_All", "T158", "CZ1", {QStringLiteral("T208"), QStringLiteral("T73"), QStringLiteral("T71")}, {4.0, 20.0, 18.0});

        header("Gui4Tai2Ling2Shou4Dan1Ju4", "T47", "LS1", 11);
        line("Gui4Tai2Ling2Shou4Dan1Ju4_All", "T47", "LS1", {QStringLiteral("T51"), QStringLiteral("T15"), QStringLiteral("T14")},
             {3.0, 10.0, 27.0});
        snapshot("LS1", "G1", 60, 2);
    }
};

TEST_F(GoodsLedgerTest, ListsEveryLineOfTheSixKindsOnItsSide) {
    fillDocuments();
    const QString first = runtime::CStr(on(5));
    struct Case {
        const char* label;
        QList<std::pair<const char*, QString>> conditions;
        const char* rows;  // T47|T96|T17|T261|T248|T262|T263|T264|T265|T254|T95
    };
    const Case cases[] = {
        // No first date: nothing is listed.
        {"no date", {{"T5", QStringLiteral("G1")}}, ""},
        // From the first date on, every goods item: quantity 0 gives price 0; the tax kind picks
        // the amount (12.5/125 and 11/110); a third tax kind leaves amount and price empty, not
        // those of the line before; each line has its own goods' stock figure; a wholesale line
        // of 2 boxes costs 2 x 12 x 1.5 against 50 without tax whichever its kind (14), none
        // without snapshot or with a unit of no factor; a returned line of 0 has no price.
        {"all goods",
         {{"T187", first}},
         "CZ1|商品初装|支|4|5|20|<Null>|<Null>|<Null>|<Null>|<Null>; "
         "GJ1|购进|支|0|0|30|<Null>|<Null>|7|<Null>|<Null>; "
         "GJ1|购进|支|10|12.5|125|<Null>|<Null>|100|<Null>|<Null>; "
         "GJ2|购进|支|10|11|110|<Null>|<Null>|<Null>|<Null>|<Null>; "
         "GJ3|购进|支|5|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>; "
         "GT1|购进退出|支|<Null>|<Null>|<Null>|2|25|<Null>|<Null>|<Null>; "
         "LS1|零售|支|<Null>|<Null>|<Null>|3|30|60|27|21; "
         "PF1|批发|盒|<Null>|<Null>|<Null>|2|58.5|90|58.5|14; "
         "PF2|批发|盒|<Null>|<Null>|<Null>|2|50|80|50|14; "
         "PF3|批发|盒|<Null>|<Null>|<Null>|2|58.5|<Null>|58.5|<Null>; "
         "PF4|批发|箱|<Null>|<Null>|<Null>|1|5|70|5|<Null>; "
         "PT1|批发退回|支|0|<Null>|0|<Null>|<Null>|<Null>|<Null>|<Null>; "
         "PT1|批发退回|支|3|8.5|25.5|<Null>|<Null>|<Null>|<Null>|<Null>; "
         "PT1|批发退回|支|3|10|30|<Null>|<Null>|<Null>|<Null>|<Null>"},
        // Code and name must both hold.
        {"code", {{"T187", first}, {"T5", QStringLiteral("G2")}}, "GJ1|购进|支|0|0|30|<Null>|<Null>|7|<Null>|<Null>"},
        {"code and other name", {{"T187", first}, {"T5", QStringLiteral("G2")}, {"T10", QStringLiteral("G1名")}}, ""},
        {"name", {{"T187", runtime::CStr(on(11))}, {"T10", QStringLiteral("G1名")}}, "LS1|零售|支|<Null>|<Null>|<Null>|3|30|60|27|21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        biz::OpenQueryTask(session(), QStringLiteral("商品总帐帐页"));
        for (const auto& [code, value] : c.conditions) setCondition(QString::fromUtf8(code), value);
        biz::DispatchQuery(session());
        EXPECT_EQ(rows(QStringLiteral("T47,T96,T17,T261,T248,T262,T263,T264,T265,T254,T95"), QStringLiteral("T47,T261,T248")),
                  QString::fromUtf8(c.rows));
        EXPECT_EQ(view().summary(), biz::kNoSummary);
        EXPECT_EQ(view().tag(2), QStringLiteral("Select * From ") + testsupport::session().workspace().currentTaskKey() + QStringLiteral(" Order By T49"));
    }
    // The date of the header, its day only, and the place of the line.
    EXPECT_EQ(rows(QStringLiteral("T49,T22"), QStringLiteral("T49")), on(11).displayText() + QStringLiteral("|库1"));
}

// ---------------------------------------------------------------- sales status

TEST_F(AccountReportsTest, SalesStatusGivesEachDimensionValueItsSalesReturnsCollectionsAndProfit) {
    fillBusiness();
    const char* figures = "T254,T242,T289,T275,T285,T286,T287,T288,T95,T290";
    struct Case {
        const char* dimension;
        const char* shown;  // what the bar holds afterwards
        const char* column;
        const char* rows;
    };
    const Case cases[] = {
        // VAT wholesale 117/1.17 - 50 = 50, its settled 58.5/1.17 - 50 not above 0; without VAT
        // 117 - 50 = 67 by its own goods' snapshot; the document without header adds nothing.
        // The counter's negative line is a return only; its loss stays in the profit (10 - 5).
        // A trader with purchases only shows 0 throughout.
        {"交易商", "交易商", "T24",
         "C1|234|2|175.5|0|0|58.5|1|0|117|0; C2|100|1|100|0|0|0|0|0|0|0; S1|0|0|0|0|0|0|0|0|0|0; "
         "S2|0|0|0|0|0|0|0|0|0|0; 柜台零售没有交易商信息|30|1|0|-15|1|0|0|5|5|0"},
        // The counter's rows have no department: their Null row finds them.
        {"部门", "部门", "T21", "<Null>|30|1|0|-15|1|0|0|5|5|0; 一部|334|3|275.5|0|0|58.5|1|0|117|0"},
        {"", "商品", "T5", "G1|364|4|275.5|-15|1|58.5|1|5|122|0; G2|0|0|0|0|0|0|0|0|0|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimension);
        biz::OpenQueryTask(session(), QStringLiteral("销售状态分析"));
        setCondition(QStringLiteral("T267"), QString::fromUtf8(c.dimension));
        biz::DispatchQuery(session());
        EXPECT_EQ(condition(QStringLiteral("T267")), QString::fromUtf8(c.shown));
        EXPECT_EQ(rows(QString::fromUtf8(c.column) + QLatin1Char(',') + QString::fromUtf8(figures), QString::fromUtf8(c.column)),
                  QString::fromUtf8(c.rows));
        EXPECT_EQ(view().summary(), biz::kNoSummary);
    }
    EXPECT_EQ(view().tag(2), QStringLiteral("Select T5,T10,T254,T242,T275,T285,T286,T287,T288,T289,T95,T290 From ") +
                                 testsupport::session().workspace().currentTaskKey());
}

TEST_F(AccountReportsTest, SalesStatusCountsThePeriodAndTheDaysSinceTheFirstSale) {
    // A VAT document of rate 0.17 with 117 invoiced, 58.5 settled and a cost of 80: 20 of profit
    // and no margin; once all is settled, 20 of margin too.
    journal("批发制单", "PF9", 10, "C9", 117, 58.5, debit);
    journal("批发制单", "PF8", 3, "C8", 117, 117, debit);
    journal("批发制单", "PF7", 40, "C8", 50, 0, debit);  // before the period
    // A snapshot without a cost costs 0 (117/1.17 = 100); no snapshot at all adds no profit.
    journal("批发制单", "PF6", 5, "C7", 117, 0, debit);
    journal("批发制单", "PF5", 6, "C7", 117, 0, debit);
    for (const char* document : {"PF9", "PF8", "PF7", "PF6", "PF5"}) {
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T101) Values (?, '增值税')"), {QString::fromUtf8(document)});
        data(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T19) Values (?, 'G1', 0.17)"), {QString::fromUtf8(document)});
    }
    for (const char* document : {"PF9", "PF8", "PF7"})
        data(QStringLiteral("Insert Into NowCommodity (T47, T5, T54) Values (?, 'G1', 80)"), {QString::fromUtf8(document)});
    data(QStringLiteral("Insert Into NowCommodity (T47, T5, T54) Values ('PF6', 'G1', Null)"));
    biz::OpenQueryTask(session(), QStringLiteral("销售状态分析"));
    setCondition(QStringLiteral("T267"), QStringLiteral("交易商"));
    setCondition(QStringLiteral("T187"), runtime::CStr(day(30)));
    setCondition(QStringLiteral("T188"), runtime::CStr(day(0)));
    biz::DispatchQuery(session());
    EXPECT_EQ(rows(QStringLiteral("T24,T254,T242,T288,T95,T290"), QStringLiteral("T24")),
              QStringLiteral("C7|234|2|0|100|6; C8|117|1|20|20|3; C9|117|1|0|20|10"));
}

}  // namespace
