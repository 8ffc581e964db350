#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "queries/queries_session.h"
#include "queries/query_catalogue.h"
#include "queries/query_run.h"
#include "queries/retail_valuation.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "tests/support/fresh_session.h"
#include "tests/support/task_fixture.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QDate>
#include <QDateTime>

using runtime::Variant;

namespace {

const QDate kDay(2024, 5, 15);
const QDate kNextDay(2024, 5, 16);

QString dayText(const QDate& d) { return runtime::CStr(Variant::date(runtime::serialFromDate(d))); }

// A counter day of two cashiers (A, B) and two promoters, two departments and two storage places;
// goods sold in pieces and boxes (12 pieces, by stored factor and formula alike), one goods under
// two names, one without goods record, one voucher without lines, one goods without snapshot.
class RetailQueryTest : public testsupport::TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        if (HasFatalFailure()) return;
        biz::UpgradeDatabases(testsupport::session().data());  // the unit formulas, as every start-up makes them
        logInWithRights(QStringLiteral("查询;"));
        data(QStringLiteral("Insert Into Zhi2Yuan2(T20,T37) Values('101','A')"));
        data(QStringLiteral("Insert Into Zhi2Yuan2(T20,T37) Values('102','B')"));
        goods(QStringLiteral("G1"), QStringLiteral("个"), 5, 2);
        goods(QStringLiteral("G2"), QStringLiteral("瓶"), 10, 4);
        unit(QStringLiteral("G1"), QStringLiteral("个"), 1, QStringLiteral("1"));
        unit(QStringLiteral("G1"), QStringLiteral("箱"), 12, QStringLiteral("12"));
        unit(QStringLiteral("G2"), QStringLiteral("瓶"), 1, QStringLiteral("1"));

        // The shifts of one day, then two vouchers of the next.
        voucher("V1", kDay, 9, 0, "A", "一部", "P1", 10, 20);
        voucher("V2", kDay, 9, 30, "A", "一部", "P1", 5, 5);
        voucher("V3", kDay, 10, 0, "B", "二部", "P2", 8, 10);
        voucher("V4", kDay, 11, 0, "A", "二部", "P2", 3, 5);
        voucher("V5", kNextDay, 9, 0, "A", "一部", "P1", 86.5, 100);
        voucher("V6", kNextDay, 9, 30, "B", nullptr, nullptr, 50, 50);
        voucher("V7", kNextDay, 10, 0, "A", "二部", "P1", 7, 7);  // no lines
        voucher("V8", QDate(2024, 6, 3), 9, 0, "C", "三部", "P3", 1, 1);  // next month, no lines

        line("V1", "G1", "饮料", "个", 3, 10, 80, 24, "仓1");
        line("V1", "G1", "饮料", "箱", 2, 60, 90, 108, "仓2");
        line("V2", "G2", "果汁", "瓶", 2, 10, 95, 19, "仓1");
        line("V3", "G9", "散货", "个", 5, 1, 100, 5, "仓1");
        line("V4", "G1", "饮品", "个", 1, 5, 100, 5, "仓1");
        line("V5", "G1", "饮料", "个", 2, 5, 100, 10, "仓1");
        line("V5", "G1", "饮料", "个", -2, 5, 80, -8, "仓1");
        line("V6", "G2", "果汁", " 瓶 ", 1, 10, 100, 10, "仓2");

        // Snapshots of the first voucher's goods; V2's goods has none.
        data(QStringLiteral("Insert Into NowCommodity (T47,T5,T17,T15,T54) Values ('V1','G1','个',5,2)"));
        data(QStringLiteral("Insert Into NowCommodity (T47,T5,T17,T15,T54) Values ('V5','G1','个',6,3)"));

        // Two places: G1 holds 10 pieces, the goods without record 3.
        data(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(1,'ID1','仓1')"));
        data(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(2,'ID2','仓2')"));
        data(QStringLiteral("Create Table Huo4Wei4_ID1 (T5 Char(50), T10 Char(50), T55 Double)"));
        data(QStringLiteral("Create Table Huo4Wei4_ID2 (T5 Char(50), T10 Char(50), T55 Double)"));
        data(QStringLiteral("Insert Into Huo4Wei4_ID1 (T5,T55) Values('G1',10)"));
        data(QStringLiteral("Insert Into Huo4Wei4_ID2 (T5,T55) Values('G9',3)"));

        // Two projects, both due today; one settled (" 1"), one not ("1").
        project("Z1", "HT1", kDay, " 1");
        project("Z2", "HT2", kDay.addDays(10), "1");
        data(QStringLiteral("Insert Into ZSGC_All (T192,T194) Values ('Z1','吊顶')"));

        testsupport::session().runtime().setClock([] { return QDateTime(kDay, QTime(12, 0)); });
    }

    void TearDown() override {
        testsupport::session().runtime().setClock({});
        TaskTest::TearDown();
    }

    void goods(const QString& code, const QString& unit, double price, double cost) {
        data(QStringLiteral("Insert Into Shang1Pin3 (T5,T10,T17,T15,T54) Values (?,?,?,?,?)"), {code, code, unit, price, cost});
    }
    void unit(const QString& code, const QString& name, double factor, const QString& formula) {
        data(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T17,T99,T318) Values (?,?,?,?)"), {code, name, factor, formula});
    }
    void voucher(const char* number, const QDate& day, int hour, int minute, const char* cashier, const char* department,
                 const char* promoter, double receivable, double received) {
        auto text = [](const char* s) { return s ? Variant(QString::fromUtf8(s)) : Variant::null(); };
        data(QStringLiteral("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47,T49,T50,T37,T21,T69,T14,T48) Values (?,?,?,?,?,?,?,?)"),
             {text(number), Variant::date(runtime::serialFromDate(day)), Variant::date((hour * 60 + minute) / 1440.0), text(cashier),
              text(department), text(promoter), receivable, received});
    }
    void line(const char* number, const char* code, const char* name, const char* unit, double quantity, double price,
              double discount, double amount, const char* place) {
        data(QStringLiteral("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47,T5,T10,T17,T51,T15,T52,T14,T22) Values (?,?,?,?,?,?,?,?,?)"),
             {QString::fromUtf8(number), QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(unit), quantity, price,
              discount, amount, QString::fromUtf8(place)});
    }
    void project(const char* number, const char* contract, const QDate& due, const char* settled) {
        data(QStringLiteral("Insert Into ZSGC (T192,T196,T188,T121) Values (?,?,?,?)"),
             {QString::fromUtf8(number), QString::fromUtf8(contract), Variant::date(runtime::serialFromDate(due)),
              QString::fromUtf8(settled)});
    }

    biz::QueriesSession& session() { return testsupport::session().queries(); }

    // Opens the query, fills its conditions and runs it.
    void run(const QString& name, const QList<std::pair<QString, QString>>& conditions) {
        biz::OpenQueryTask(session(), name);
        for (const auto& [code, value] : conditions)
            session().workspace().propertyBar().values().setValue(Variant(biz::FieldCaption(session().data(), code)),
                                                                  Variant(value));
        biz::DispatchQuery(session());
    }

    // The result rows in the table's order, each the listed columns in plain text joined by "|".
    QStringList rows(const QString& columns, const QString& order = QString()) {
        QStringList out;
        const QString sql = QStringLiteral("Select %1 From [%2]").arg(columns, testsupport::session().workspace().currentTaskKey()) +
                            (order.isEmpty() ? QString() : QStringLiteral(" Order By ") + order);
        for (QStringList row : queryRows(dataDb(), sql))
            out << row.replaceInStrings(QStringLiteral("<Null>"), QString()).join(QLatin1Char('|'));
        return out;
    }
};

struct Case {
    const char* what;
    const char* query;
    QList<std::pair<QString, QString>> conditions;
    const char* columns;
    QStringList rows;
    QString summary;      // after the query name and a line break
    const char* order;    // the order the rows are read in; "" for the table's own
};

QString d1() { return dayText(kDay); }
QString d2() { return dayText(kNextDay); }
QString head(const char* text) { return QStringLiteral("---查询结果----\r\n") + QString::fromUtf8(text); }

// Worked by hand from the fixture. Lines valued at the goods' present cost: pieces of G1 cost 2,
// bottles of G2 4; the goods without record costs nothing.
TEST_F(RetailQueryTest, EachQueryGivesItsRowsAndSummary) {
    const QString day1 = d1(), day2 = d2();
    const QList<Case> cases = {
        // Shifts.
        {"a cashier in between splits a shift", "零售交接班查询", {{"T187", day1}, {"T188", day1}}, "T47,T37,T244,T14,T48,T243",
         {"V1|A|9:30:00|15|25|10", "V3|B|10:00:00|8|10|2", "V4|A|11:00:00|3|5|2"},
         head("纪录数: 3   应收金额合计: 26   实收金额合计: 40"), ""},
        {"one cashier's day is one shift; the name compares as the engine does", "零售交接班查询",
         {{"T187", day1}, {"T188", day1}, {"T37", "a "}}, "T47,T50,T244,T14,T48", {"V1|9:00:00|11:00:00|18|30"},
         head("纪录数: 1   应收金额合计: 18   实收金额合计: 30"), ""},
        {"a cashier's last voucher of a day and first of the next are two shifts", "零售交接班查询",
         {{"T187", day1}, {"T188", day2}}, "T47,T37,T49,T50,T244,T14,T48",
         {"V1|A|" + day1 + "|9:00:00|9:30:00|15|25", "V3|B|" + day1 + "|10:00:00|10:00:00|8|10",
          "V4|A|" + day1 + "|11:00:00|11:00:00|3|5", "V5|A|" + day2 + "|9:00:00|9:00:00|86.5|100",
          "V6|B|" + day2 + "|9:30:00|9:30:00|50|50", "V7|A|" + day2 + "|10:00:00|10:00:00|7|7"},
         head("纪录数: 6   应收金额合计: 169.5   实收金额合计: 197"), ""},
        {"shifts of nothing filled", "零售交接班查询", {}, "T47", {}, head("纪录数: 0   应收金额合计:    实收金额合计: "), ""},
        // Voucher list.
        {"vouchers from a day on, by cashier", "零售单据明细查询", {{"T187", day1}, {"T37", "a"}}, "T47",
         {"V1", "V2", "V4", "V5", "V7"}, head("单据数: 5   总应收金额合计: 111.5   总实收金额合计: 137"), ""},
        {"a department with a trailing blank", "零售单据明细查询", {{"T21", "一部 "}}, "T47", {"V1", "V2", "V5"},
         head("单据数: 3   总应收金额合计: 101.5   总实收金额合计: 125"), ""},
        // Today's goods: 3 pieces, 2 boxes of 12 and 1 piece under another name are one row of 28.
        {"the day's goods, one row per code", "本日商品销售汇总", {{"T49", day1}}, "T5,T10,T17,T51,T15,T14,T54,T95",
         {"G1|饮料|个|28|5|137|56|81", "G2|果汁|瓶|2|10|19||", "G9|散货||5||5||"},
         head("单据数: 3   总应收金额合计: 161   总金额合计: 160   折让金额合计: -1"), ""},
        {"the day's goods without a date", "本日商品销售汇总", {{"T49", ""}}, "T5", {},
         head("单据数: 0   总应收金额合计:    总金额合计: 0   折让金额合计: "), ""},
        {"goods by place", "货位商品销售汇总", {{"T49", day1}}, "T22,T5,T51,T14,T54,T95",
         {"仓1|G1|4|29|8|21", "仓2|G1|24|108|48|60", "仓1|G2|2|19||", "仓1|G9|5|5||"},
         head("单据数: 4   总应收金额合计: 161   总金额合计: 160   折让金额合计: -1"), ""},
        {"goods of one place", "货位商品销售汇总", {{"T49", day1}, {"T22", "仓1"}}, "T22,T5,T51,T14,T54,T95",
         {"仓1|G1|4|29|8|21", "仓1|G2|2|19||", "仓1|G9|5|5||"},
         head("单据数: 3   总应收金额合计: 53   总金额合计: 40   折让金额合计: -13"), ""},
        // One day by group: the goods without record adds no cost.
        {"departments of a day", "部门销售查询", {{"T49", day1}}, "T21,T14,T54,T95", {"一部|151|62|89", "二部|10|2|8"},
         head("单据数: 2   总应收金额合计: 161   成本金额合计: 64   预期利润合计: 97"), ""},
        {"a department without name, one without lines", "部门销售查询", {{"T49", day2}}, "T21,T14,T54,T95",
         {"一部|2|0|2", "|10|4|6", "二部|0|0|0"}, head("单据数: 3   总应收金额合计: 12   成本金额合计: 4   预期利润合计: 8"), ""},
        {"departments matching a part of the name", "部门销售查询", {{"T49", day1}, {"T21", "一"}}, "T21,T14,T54,T95",
         {"一部|151|62|89"}, head("单据数: 1   总应收金额合计: 151   成本金额合计: 62   预期利润合计: 89"), ""},
        {"departments without a date", "部门销售查询", {{"T49", " "}}, "T21", {},
         head("单据数: 0   总应收金额合计:    成本金额合计:    预期利润合计: "), ""},
        {"cashiers of a day", "收款员收款查询", {{"T49", day1}}, "T37,T20,T14,T48,T243,T54,T95",
         {"A|101|18|30|12|64|92", "B|102|8|10|2|0|5"},
         head("单据数: 2   总应收金额合计: 26   成本金额合计: 64   预期利润合计: -38"), ""},
        {"a voucher without promoter", "促销员销售查询", {{"T49", day2}}, "T69,T20,T14,T48,T243,T54,T95",
         {"P1||93.5|107|13.5|0|2", "||50|50|0|4|6"},
         head("单据数: 2   总应收金额合计: 143.5   成本金额合计: 4   预期利润合计: 139.5"), ""},
        // Ranges.
        {"days", "每日销售汇总", {{"T187", day1}, {"T188", day2}}, "T211,T245,T246,T14,T48,T247,T248,T54,T95",
         {day1 + "|4|6.5|26|40|8.75|2.45714285714286|64|-38", day2 + "|3|47.8333333333333|143.5|157|0.333333333333333|20|4|139.5"},
         head("单据数: 2   总应收金额合计: 169.5   总销售成本合计: 68   预期利润合计: 101.5"), ""},
        {"days of nothing filled", "每日销售汇总", {}, "T211", {},
         head("单据数: 0   总应收金额合计:    总销售成本合计:    预期利润合计: "), ""},
        {"goods by day; cancelling lines keep their amount", "往日商品日销售汇总", {{"T187", day1}, {"T188", day2}},
         "T211,T5,T10,T17,T51,T14,T15,T54,T242,T95",
         {day1 + "|G1|饮料|个|28|137|5|56|3|81", day1 + "|G2|果汁|瓶|2|19|10|8|1|11", day1 + "|G9|散货|个|5|5|1||1|",
          day2 + "|G1|饮料|个|0|2|5|0|2|2", day2 + "|G2|果汁|瓶|1|10|10|4|1|6"},
         head("单据数: 5   总应收金额合计: 173   总销售成本合计: 68   预期利润合计: 105"), ""},
        {"goods over the range", "往日商品销售汇总", {{"T187", day1}, {"T188", day2}}, "T5,T10,T17,T51,T14,T15,T54,T242,T95",
         {"G1|饮料|个|28|139|5|56|5|83", "G2|果汁|瓶|3|29|10|12|2|17", "G9|散货|个|5|5|1||1|"},
         head("单据数: 3   总应收金额合计: 173   总销售成本合计: 68   预期利润合计: 105"), ""},
        {"departments over the range", "部门商品销售汇总", {{"T187", day1}, {"T188", day2}}, "T21,T14,T48,T54,T95",
         {"|50|50|4|46", "一部|101.5|125|62|39.5", "二部|18|22|2|16"},
         head("单据数: 3   总应收金额合计: 169.5   总销售成本合计: 68   预期利润合计: 101.5"), ""},
        {"departments by day", "部门商品日销售汇总", {{"T187", day1}, {"T188", day2}}, "T211,T21,T14,T48,T54,T95",
         {day1 + "|一部|15|25|62|-47", day1 + "|二部|11|15|2|9", day2 + "||50|50|4|46", day2 + "|一部|86.5|100|0|86.5",
          day2 + "|二部|7|7|0|7"},
         head("单据数: 5   总应收金额合计: 169.5   总销售成本合计: 68   预期利润合计: 101.5"), ""},
        {"cashiers over the range", "收款员收款汇总", {{"T187", day1}, {"T188", day2}}, "T37,T14,T48,T54,T95,T243",
         {"A|111.5|137|64|47.5|25.5", "B|58|60|4|54|2"},
         head("单据数: 2   总应收金额合计: 169.5   总销售成本合计: 68   预期利润合计: 101.5"), ""},
        {"promoters by day", "促销员日销售汇总", {{"T187", day1}, {"T188", day2}}, "T211,T69,T14,T48,T54,T95,T243",
         {day1 + "|P1|15|25|62|-47|10", day1 + "|P2|11|15|2|9|4", day2 + "||50|50|4|46|0", day2 + "|P1|93.5|107|0|93.5|13.5"},
         head("单据数: 4   总应收金额合计: 169.5   总销售成本合计: 68   预期利润合计: 101.5"), ""},
        // Journals.
        {"lines of a day", "交易明细流水", {{"T187", day1}, {"T188", day1}}, "T47,T5,T51,T14,T21,T37", 
         {"V1|G1|2|108|一部|A", "V1|G1|3|24|一部|A", "V2|G2|2|19|一部|A", "V3|G9|5|5|二部|B", "V4|G1|1|5|二部|A"},
         head("单据数: 5   总应收金额合计: 161   总金额合计: 180   折让金额合计: 19"), "T47, T14 Desc"},
        {"receipts of a day", "销售收款流水", {{"T187", day2}, {"T188", day2}}, "T47,T14,T48,T243",
         {"V5|86.5|100|13.5", "V6|50|50|0", "V7|7|7|0"},
         head("单据数: 3   总应收金额合计: 143.5   总实收金额合计: 157   找零金额合计: 13.5"), "T47"},
        {"journal of nothing filled", "销售收款流水", {}, "T47", {},
         head("单据数: 0   总应收金额合计:    总实收金额合计:    找零金额合计: "), ""},
        // Periods of 15 May 2024: the June voucher is this year's but not this month's; the totals are
        // those of this year and last year.
        {"five periods", "综合比较分析", {}, "T135,T245,T246,T14,T48,T247,T248,T54,T95",
         {"本    月|7|24.2142857142857|169.5|197|5.14285714285714|2.94444444444444|68|101.5", "上    月|0||||0|0|0|",
          "去年同月|0||||0|0|0|", "本 年 度|8|21.3125|170.5|198|4.5|2.94444444444444|68|102.5", "上 年 度|0||||0|0|0|"},
         head("单据数: 5\r\n   总应收金额合计: 170.5   总实收金额合计: 198   找零金额合计: 27.5\r\n   销售成本合计: 68   预期利润合计: 102.5"), ""},
        // Goods analysis: the shares rest on every line; a goods without record costs nothing; the
        // discount is money.
        {"goods from a day on", "商品零售分析", {{"T187", day1}}, "T5,T10,T245,T254,T259,T256,T252,T95,T56,T258",
         {"G1|饮料|5|139|16|0.625|28|83|20|0.869565217391304", "G2|果汁|2|29|1|0.25|3|17|0|0", "G9|散货|1|5|0|0.125|5|5|3|0.130434782608696"},
         QString::fromUtf8("---以下是以商品为单位的查询结果----\r\n单据数: 3\r\n   平均销售次数: 4.0000   平均销售数量: 18.0000   "
                           "平均销售额: 86.5000\r\n   平均预期利润: 52.5000   平均库存金额: 11.5000   平均折扣金额: 8.5000\r\n"
                           "   库存中现有 2 种商品。"),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(QString::fromUtf8(c.query), c.conditions);
        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
        ui().clear();
        EXPECT_EQ(rows(QString::fromUtf8(c.columns), QString::fromUtf8(c.order)), c.rows);
        EXPECT_EQ(session().queryPaneView().summary(), QString::fromUtf8(c.query) + QStringLiteral("\r\n") + c.summary);
    }
}

// The valuation kit: each variant against the same lines. G5's box stores 10 pieces while its
// formula says 12, so the two quantity rules part; G5's tin has a formula that gives a message.
TEST_F(RetailQueryTest, TheValuationVariantsValueALineByTheirOwnRule) {
    goods(QStringLiteral("G5"), QStringLiteral("个"), 5, 0.5);
    unit(QStringLiteral("G5"), QStringLiteral("个"), 1, QStringLiteral("1"));
    unit(QStringLiteral("G5"), QStringLiteral("箱"), 10, QStringLiteral("12"));
    unit(QStringLiteral("G5"), QStringLiteral("罐"), 2, QStringLiteral("2,4"));
    using biz::BaseQuantityRule;
    using biz::LineAmountRule;
    using biz::MissingGoodsRule;
    const biz::RetailValuationVariant stored{BaseQuantityRule::StoredFactor, LineAmountRule::Computed, biz::CostPriceRule::Current,
                                             MissingGoodsRule::NoCost};
    const biz::RetailValuationVariant formula{BaseQuantityRule::Formula, LineAmountRule::Stored, biz::CostPriceRule::Current,
                                              MissingGoodsRule::EmptyCost};
    struct Row {
        const char* what;
        biz::RetailValuationVariant variant;
        biz::RetailLine line;
        double base, amount;
        std::optional<double> cost;
    } const table[] = {
        {"2 boxes by stored factor, 90 per cent", stored, {"G1", "箱", 2, 60, 90, 0}, 24, 108, 48},
        {"a unit named with blanks is found", stored, {"G1", " 箱 ", 2, 60, 90, 0}, 24, 108, 48},
        {"a unit without unit row counts as base", stored, {"G1", "盒", 2, 60, 100, 0}, 2, 120, 4},
        {"the stored factor", stored, {"G5", "箱", 1, 30, 100, 0}, 10, 30, 5},
        {"the formula, the stored amount", formula, {"G5", "箱", 1, 30, 100, 29}, 12, 29, 6},
        {"no goods record adds no cost", stored, {"G9", "个", 5, 1, 100, 5}, 5, 5, 0},
        {"no goods record leaves the cost empty", formula, {"G9", "个", 5, 1, 100, 5}, 5, 5, std::nullopt},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.what);
        biz::RetailValuation valuation(dataDb(), r.variant);
        const biz::LineFigures f = valuation.value(r.line);
        EXPECT_DOUBLE_EQ(f.base, r.base);
        EXPECT_DOUBLE_EQ(f.amount, r.amount);
        EXPECT_EQ(f.cost, r.cost);
    }

    // Every line of that goods and unit meets the message, not only the first one valued.
    biz::RetailValuation valuation(dataDb(), formula);
    for (int line = 1; line <= 2; ++line) {
        SCOPED_TRACE(line);
        try {
            valuation.value({QStringLiteral("G5"), QStringLiteral("罐"), 1, 1, 100, 1});
            ADD_FAILURE() << "a formula giving a message was used as a number";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), 13);
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("G5 罐 公式中发现非法符号"))) << e.description().toStdString();
        }
    }

    // Which summary values how.
    EXPECT_EQ(biz::retailValuationOf(QStringLiteral("本日商品销售汇总")).cost, biz::CostPriceRule::Snapshot);
    EXPECT_EQ(biz::retailValuationOf(QStringLiteral("本日商品销售汇总")).quantity, BaseQuantityRule::Formula);
    EXPECT_EQ(biz::retailValuationOf(QStringLiteral("往日商品销售汇总")).missingGoods, MissingGoodsRule::EmptyCost);
    EXPECT_EQ(biz::retailValuationOf(QStringLiteral("收款员收款汇总")).missingGoods, MissingGoodsRule::NoCost);
}

// Reading the goods and units ahead finds what each lookup would have found: the first row of a
// code (case and trailing blanks not counting), no cost for a goods without record.
TEST_F(RetailQueryTest, ReadingAheadFindsWhatEachLookupFinds) {
    goods(QStringLiteral("g1 "), QStringLiteral("个"), 7, 9);  // a later row of G1: not the one found
    unit(QStringLiteral("G1"), QStringLiteral("箱"), 6, QStringLiteral("6"));
    data(QStringLiteral("Insert Into Shang1Pin3 (T10,T15,T54) Values ('无编码',1,1)"));
    const biz::RetailValuationVariant variant{biz::BaseQuantityRule::StoredFactor, biz::LineAmountRule::Computed,
                                              biz::CostPriceRule::Current, biz::MissingGoodsRule::EmptyCost};
    const QList<biz::RetailLine> lines{{"G1", "箱", 2, 60, 90, 0}, {"g1", " 箱 ", 1, 5, 100, 0}, {"G2", "瓶", 3, 10, 100, 0},
                                       {"G9", "个", 5, 1, 100, 5}, {"G2", "盒", 1, 10, 100, 0}};
    const QString lineCodes = QStringLiteral("Select Distinct T5 From Gui4Tai2Ling2Shou4Dan1Ju4_All");
    // One code spelt two ways on one voucher: codes told apart as spelt read one goods.
    line("V8", "g1 ", "饮料", "个", 1, 5, 100, 5, "仓1");
    line("V8", "G1", "饮料", "箱", 1, 60, 100, 60, "仓1");
    line("V8", "G2", "果汁", "瓶", 1, 10, 100, 10, "仓1");
    const QString spelledCodes = QStringLiteral("Select Distinct T5 & '' From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 = ?");
    struct Way {
        const char* what;
        QString codes;
        QList<Variant> parameters;
    } const ways[] = {{"one voucher's codes", lineCodes + QStringLiteral(" Where T47 = ?"), {Variant(QStringLiteral("V1"))}},
                      {"codes of no goods record", lineCodes + QStringLiteral(" Where T47 = ?"), {Variant(QStringLiteral("V3"))}},
                      {"every line's codes", lineCodes, {}},
                      {"no codes", lineCodes + QStringLiteral(" Where T47 = ?"), {Variant(QStringLiteral("V7"))}},
                      {"a code as spelt on its lines", spelledCodes, {Variant(QStringLiteral("V8"))}},
                      {"every goods record and unit row read whole", QString(), {}}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        biz::RetailValuation looked(dataDb(), variant);
        biz::RetailValuation ahead(dataDb(), variant);
        if (w.codes.isEmpty())
            ahead.readEveryGoods();
        else
            ahead.prefetch(w.codes, w.parameters);
        for (const biz::RetailLine& l : lines) {
            SCOPED_TRACE((l.goods + QLatin1Char('/') + l.unit).toStdString());
            const biz::LineFigures a = ahead.value(l);
            const biz::LineFigures b = looked.value(l);
            EXPECT_DOUBLE_EQ(a.base, b.base);
            EXPECT_EQ(a.cost, b.cost);
            EXPECT_EQ(ahead.goods(l.goods).has_value(), looked.goods(l.goods).has_value());
        }
    }
    biz::RetailValuation valuation(dataDb(), variant);
    valuation.prefetch(lineCodes);
    EXPECT_EQ(valuation.costPrice(QStringLiteral("G1")), std::optional<double>(2));
    EXPECT_DOUBLE_EQ(valuation.value({"G1", "箱", 1, 60, 100, 0}).base, 12);
}

// Vouchers and lines are read as stored when that is their numbers' order; stored otherwise, they
// still come by day, voucher number and line number, and each line counts once.
TEST_F(RetailQueryTest, VouchersStoredOutOfTheirNumbersOrderComeInNumberOrder) {
    const QString day1 = d1(), day2 = d2();
    data(QStringLiteral("Update Gui4Tai2Ling2Shou4Dan1Ju4 Set NoS = 0 Where T47 = 'V2'"));
    run(QStringLiteral("往日商品日销售汇总"), {{"T187", day1}, {"T188", day2}});
    EXPECT_EQ(rows(QStringLiteral("T211,T5,T51,T14,T54,T242")),
              (QStringList{day1 + "|G2|2|19|8|1", day1 + "|G1|28|137|56|3", day1 + "|G9|5|5||1", day2 + "|G1|0|2|0|2",
                           day2 + "|G2|1|10|4|1"}));
    // A line numbered before the lines stored ahead of it: it still counts to its voucher's group.
    data(QStringLiteral("Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set NoS = -1 Where T47 = 'V6'"));
    run(QStringLiteral("部门商品销售汇总"), {{"T187", day1}, {"T188", day2}});
    EXPECT_EQ(rows(QStringLiteral("T21,T14,T48,T54,T95")), (QStringList{"|50|50|4|46", "一部|101.5|125|62|39.5", "二部|18|22|2|16"}));
    // The goods analysis lists its goods by the number of their first line of the period, each
    // under the name that line gives it, however the lines are stored.
    data(QStringLiteral("Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set NoS = -3 Where T47 = 'V4'"));
    data(QStringLiteral("Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set NoS = -2 Where T47 = 'V3'"));
    run(QStringLiteral("商品零售分析"), {{"T187", day1}});
    EXPECT_EQ(rows(QStringLiteral("T5,T10,T245,T254")), (QStringList{"G1|饮品|5|139", "G9|散货|1|5", "G2|果汁|2|29"}));
}

// Over most vouchers the lines find their voucher by its number as the engine compares it, however
// the numbers and lines are stored: out of order, spelt otherwise, of no voucher, or one number
// on two vouchers (whose lines go to the later one).
TEST_F(RetailQueryTest, EachLineCountsToItsOwnVouchersGroupHoweverStored) {
    const QString day1 = d1(), day2 = d2();
    const QStringList asFilled{"|50|50|4|46", "一部|101.5|125|62|39.5", "二部|18|22|2|16"};
    const QString addLine = QStringLiteral(
        "Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47,T5,T10,T17,T51,T15,T52,T14) Values (?,'G1','后补','个',1,5,100,5)");
    const QString dropLine = QStringLiteral("Delete From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T10 = '后补'");
    const struct {
        const char* what;
        QStringList change, undo;
        QList<Variant> parameters;  // of the first statement of the change
        QStringList rows;
    } cases[] = {
        {"lines naming their voucher in other letters and with blanks",
         {"Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set T47 = 'v1 ' Where T47 = 'V1'"},
         {"Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set T47 = 'V1' Where T47 = 'v1 '"},
         {},
         asFilled},
        {"a line stored after the lines of later vouchers", {addLine}, {dropLine}, {Variant(QStringLiteral("V1"))},
         {"|50|50|4|46", "一部|101.5|125|64|37.5", "二部|18|22|2|16"}},
        {"a line of no voucher between the lines of two", {"Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set T47 = 'V45' Where T47 = 'V4'"},
         {"Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set T47 = 'V4' Where T47 = 'V45'"},
         {},
         {"|50|50|4|46", "一部|101.5|125|62|39.5", "二部|18|22|0|18"}},
        {"a line of no voucher after every other", {addLine}, {dropLine}, {Variant(QStringLiteral("V9"))}, asFilled},
        {"voucher numbers that do not rise as stored",
         {"Update Gui4Tai2Ling2Shou4Dan1Ju4 Set T47 = 'V0' Where T47 = 'V6'",
          "Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set T47 = 'V0' Where T47 = 'V6'"},
         {"Update Gui4Tai2Ling2Shou4Dan1Ju4 Set T47 = 'V6' Where T47 = 'V0'",
          "Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set T47 = 'V6' Where T47 = 'V0'"},
         {},
         asFilled},
        {"one number on two vouchers", {"Update Gui4Tai2Ling2Shou4Dan1Ju4 Set T47 = 'V2' Where T47 = 'V7'"},
         {"Update Gui4Tai2Ling2Shou4Dan1Ju4 Set T47 = 'V7' Where T47 = 'V2' And T21 = '二部'"},
         {},
         {"|50|50|4|46", "一部|101.5|125|54|47.5", "二部|18|22|10|8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (qsizetype i = 0; i < c.change.size(); ++i) data(c.change.at(i), i == 0 ? c.parameters : QList<Variant>{});
        run(QStringLiteral("部门商品销售汇总"), {{"T187", day1}, {"T188", day2}});
        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows(QStringLiteral("T21,T14,T48,T54,T95")), c.rows);
        for (const QString& statement : c.undo) data(statement);
    }
}

// The analysis values the stock of the goods its lines sell, each code's places summed as the
// engine compares codes; a goods no line sells adds nothing to the total.
TEST_F(RetailQueryTest, GoodsAnalysisValuesTheStockOfTheGoodsSold) {
    data(QStringLiteral("Insert Into Huo4Wei4_ID2 (T5,T55) Values('g1 ',4)"));
    data(QStringLiteral("Insert Into Huo4Wei4_ID2 (T5,T55) Values('G3',7)"));
    run(QStringLiteral("商品零售分析"), {{QStringLiteral("T187"), d1()}});
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("T5,T56,T258")), (QStringList{"G1|28|0.903225806451613", "G2|0|0", "G9|3|0.0967741935483871"}));
    EXPECT_TRUE(session().queryPaneView().summary().contains(QStringLiteral("平均库存金额: 15.5000"))) << session().queryPaneView().summary().toStdString();
}

// A goods' rows of several days each take the code and name of their own first line, however
// another day spelt or named it; over the range its one row keeps those of its first line.
TEST_F(RetailQueryTest, EachRowOfThePastGoodsTakesItsOwnFirstLinesCodeAndName) {
    const QString day1 = d1(), day2 = d2();
    data(QStringLiteral("Update Gui4Tai2Ling2Shou4Dan1Ju4_All Set T5 = 'g1', T10 = '饮品' Where T47 = 'V5'"));
    run(QStringLiteral("往日商品日销售汇总"), {{"T187", day1}, {"T188", day2}});
    EXPECT_EQ(rows(QStringLiteral("T211,T5,T10,T17,T51,T14,T15,T54,T242,T95")),
              (QStringList{day1 + "|G1|饮料|个|28|137|5|56|3|81", day1 + "|G2|果汁|瓶|2|19|10|8|1|11", day1 + "|G9|散货|个|5|5|1||1|",
                           day2 + "|g1|饮品|个|0|2|5|0|2|2", day2 + "|G2|果汁|瓶|1|10|10|4|1|6"}));
    run(QStringLiteral("往日商品销售汇总"), {{"T187", day1}, {"T188", day2}});
    EXPECT_EQ(rows(QStringLiteral("T5,T10,T17,T51,T14,T15,T54,T242,T95")),
              (QStringList{"G1|饮料|个|28|139|5|56|5|83", "G2|果汁|瓶|3|29|10|12|2|17", "G9|散货|个|5|5|1||1|"}));
}

// The day's goods are priced by their first snapshot of the day in snapshot order, its goods code
// compared as the engine does; a snapshot of another day does not count.
TEST_F(RetailQueryTest, TheDaysGoodsTakeTheirFirstSnapshotOfTheDay) {
    const struct {
        const char* what;
        int earlierOfV3, laterOfV1;
        const char* g1;
    } cases[] = {
        {"the other voucher's, spelled otherwise, comes first", 1, 2, "G1|个|5|56|81"},
        {"the voucher's own comes first", 3, 2, "G1|个|6|84|53"},
    };
    for (const auto& c : cases) {
        data(QStringLiteral("Delete From NowCommodity"));
        data(QStringLiteral("Insert Into NowCommodity (NoS,T47,T5,T17,T15,T54) Values (?,'V3','g1 ','个',5,2)"), {c.earlierOfV3});
        data(QStringLiteral("Insert Into NowCommodity (NoS,T47,T5,T17,T15,T54) Values (?,'V1','G1','个',6,3)"), {c.laterOfV1});
        data(QStringLiteral("Insert Into NowCommodity (NoS,T47,T5,T17,T15,T54) Values (0,'V5','G1','个',9,9)"));
        run(QStringLiteral("本日商品销售汇总"), {{QStringLiteral("T49"), d1()}});
        EXPECT_EQ(rows(QStringLiteral("T5,T17,T15,T54,T95")).value(0), QString::fromUtf8(c.g1)) << c.what;
    }
}

// A sale in a unit whose formula gives a message stops the run, the last result kept, and the
// message names the goods, the unit and what the formula says.
TEST_F(RetailQueryTest, AUnitFormulaGivingAMessageStopsTheRunNamingGoodsAndUnit) {
    run(QStringLiteral("本日商品销售汇总"), {{QStringLiteral("T49"), d1()}});
    ASSERT_EQ(rows(QStringLiteral("T5")).size(), 3);
    unit(QStringLiteral("G1"), QStringLiteral("罐"), 2, QStringLiteral("2,4"));
    line("V1", "G1", "饮料", "罐", 1, 5, 100, 5, "仓1");
    ui().clear();
    biz::DispatchQuery(session());
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts().at(0).startsWith(QStringLiteral("TodayGoodsSalesQuery   13   G1 罐 公式中发现非法符号")))
        << ui().messageTexts().at(0).toStdString();
    EXPECT_EQ(rows(QStringLiteral("T5")).size(), 3);
}

// The projects are selected by statement; the words of the deadline and settlement rows test the
// end date against today and the settled mark " 1" exactly.
TEST_F(RetailQueryTest, ProjectsFollowContractDeadlineAndSettlement) {
    struct Row {
        const char* what;
        QList<std::pair<QString, QString>> conditions;
        QStringList projects;
    } const table[] = {
        {"nothing filled lists every project", {}, {"Z1", "Z2"}},
        {"settled is \" 1\" only", {{"T206", "已结清"}}, {"Z1"}},
        {"\"1\" is not settled", {{"T206", " 未结清 "}}, {"Z2"}},
        {"due today is past", {{"T205", "已过"}}, {"Z1"}},
        {"due today is still to come", {{"T205", "未到"}}, {"Z1", "Z2"}},
        {"another word tests nothing", {{"T205", "明天"}}, {"Z1", "Z2"}},
        {"a contract compares as the engine does", {{"T196", "ht2 "}, {"T205", "未到"}}, {"Z2"}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.what);
        run(QStringLiteral("装饰工程单查询"), r.conditions);
        const QString master = session().queryPaneView().recordSource(1);
        EXPECT_EQ(session().queryPaneView().tag(1), master);
        QStringList projects;
        for (const QStringList& row : queryRows(dataDb(), master)) projects << row.at(0);
        EXPECT_EQ(projects, r.projects);
        EXPECT_EQ(session().queryPaneView().summary(), QStringLiteral("   "));
    }
}

// With no goods record and no line at all, the analysis still reads: its averages are 0.
TEST_F(RetailQueryTest, GoodsAnalysisOfAnEmptyStoreAveragesNothing) {
    data(QStringLiteral("Delete From Shang1Pin3"));
    data(QStringLiteral("Delete From Gui4Tai2Ling2Shou4Dan1Ju4_All"));
    run(QStringLiteral("商品零售分析"), {{QStringLiteral("T187"), d1()}});
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    EXPECT_TRUE(rows(QStringLiteral("T5")).isEmpty());
    EXPECT_EQ(session().queryPaneView().summary(),
              QStringLiteral("商品零售分析\r\n---以下是以商品为单位的查询结果----\r\n单据数: 0\r\n   平均销售次数: 0.0000   "
                             "平均销售数量: 0.0000   平均销售额: 0.0000\r\n   平均预期利润: 0.0000   平均库存金额: 0.0000   "
                             "平均折扣金额: 0.0000\r\n   库存中现有 0 种商品。"));
}

}  // namespace
