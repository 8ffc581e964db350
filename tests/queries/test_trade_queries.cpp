#include "dao/dao.h"
#include "documents/goods_stock.h"
#include "data/field_dictionary.h"
#include "queries/attendance_grid.h"
#include "queries/attendance_queries.h"
#include "queries/scheduled_work_days.h"
#include "queries/queries_session.h"
#include "queries/query_catalogue.h"
#include "queries/query_run.h"
#include "queries/trade_stock.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/catalogue.h"
#include "tests/support/fresh_session.h"
#include "tests/support/task_fixture.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QDate>

using runtime::Variant;

namespace {

Variant day(int month, int d) { return Variant::date(runtime::serialFromDate(QDate(2024, month, d))); }
QString dayText(int month, int d) { return runtime::CStr(day(month, d)); }
const Variant kNull = Variant::null();

// Purchases and returns, wholesale vouchers of three invoice kinds with snapshot and current
// costs, settlement rows, goods stocked in three places, attendance sheets and service records.
class TradeQueriesTest : public testsupport::TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        logInWithRights(QStringLiteral("查询;"));
        fixture();
    }

    biz::QueriesSession& session() { return testsupport::session().queries(); }
    biz::QueryPaneView& view() { return session().queryPaneView(); }

    void insert(const char* table, const char* columns, const QList<Variant>& values) {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
        data(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                 .arg(QString::fromUtf8(table), QString::fromUtf8(columns), marks.join(QLatin1Char(','))),
             values);
    }

    void fixture() {
        // The lookup indexes a start-up gives the business: the queries must list as without them.
        biz::schema::ensureLookupIndexes(dataDb(), biz::schema::businessLookupIndexes());
        for (const auto& [code, name, unit, cost, upper, lower] :
             QList<std::tuple<const char*, const char*, const char*, double, double, double>>{
                 {"G1", "螺丝", "个", 1, 0, 0},   {"G2", "螺母", "个", 1, 0, 0},   {"G3", "垫片", "件", 8, 0, 0},
                 {"S1", "钢板", "张", 2.5, 0, 0}, {"S2", "钢管", " ", 1, 0, 0},   {"S3", "角铁", "根", 1, 10, 20},
                 {"S4", "铁丝", "卷", 1, 0, 0},   {"G4", "垫圈", "件", 1, 0, 0}})
            insert("Shang1Pin3", "T5,T10,T17,T54,T23,T42", {code, name, unit, cost, upper, lower});
        // The unit formulas come with the database upgrade.
        if (!dataDb().TableDefs().Item(QStringLiteral("Ji4Liang2Gui1Ge2")).HasField(QStringLiteral("T318")))
            data(QStringLiteral("Alter Table Ji4Liang2Gui1Ge2 Add T318 Char(50)"));
        for (const auto& [goods, unit, factor] : QList<std::tuple<const char*, const char*, double>>{
                 {"G1", "个", 1}, {"G1", "箱", 12}, {"G2", "个", 1}, {"G2", "箱", 12}, {"G3", "件", 1}, {"G4", "件", 1},
                 {"X8", "个", 1}})
            insert("Ji4Liang2Gui1Ge2", "T5,T17,T99,T318", {goods, unit, factor, QString::number(factor)});

        // Purchases: a voucher with a line, one without; a return line of 4 out of 10.
        insert("Go4Jin4Dan1Ju4", "T102,T49,T24,T31,T75,T76,T21,T37,T101",
               {"JHD1", day(3, 1), "K1", "甲", 100.0, 17.0, "一部", "张三", "增值税"});
        insert("Go4Jin4Dan1Ju4", "T102,T49,T75", {"JHD2", day(3, 5), 20.0});
        insert("Go4Jin4Dan1Ju4_All", "T102,T5,T10,T70,T59,T15,T71,T73,T74,T22",
               {"JHD1", "G1", "螺丝", 10.0, 3.0, 4.0, 30.0, 35.1, 40.0, "一库"});
        insert("Go4Jin4Tui4Chu1", "T103,T49,T75,T76", {"GJT1", day(3, 2), 10.0, 1.7});
        insert("Go4Jin4Tui4Chu1_All", "T103,T5,T70,T104,T59,T15,T52", {"GJT1", "G1", 10.0, 4.0, 2.5, 3.0, 100.0});

        // Wholesale: K1 buys three times under two names; PFD5 has no trader code; PFD4 has no
        // snapshot; PFD7's quantities cancel.
        for (const auto& [number, month, d, trader, name, kind, net, gross] :
             QList<std::tuple<const char*, int, int, Variant, const char*, const char*, double, double>>{
                 {"PFD1", 3, 1, "K1", "甲", "增值税", 50, 58.5},      {"PFD2", 3, 1, "K1", "甲乙", "非增值税", 50, 58.5},
                 {"PFD3", 3, 1, "K1", "甲", " ", 50, 58.5},           {"PFD4", 3, 2, "K2", "乙", "非增值税", 50, 58.5},
                 {"PFD5", 3, 3, kNull, "散客", "非增值税", 30, 35.1}, {"PFD6", 4, 1, "K3", "丙", "增值税", 100, 117},
                 {"PFD7", 3, 4, "K2", "乙", "非增值税", 0, 0}})
            insert("Pi1Fa2Dan1Ju4", "T111,T49,T24,T31,T101,T71,T73", {number, day(month, d), trader, name, kind, net, gross});
        for (const auto& [number, goods, name, unit, quantity, net, gross] :
             QList<std::tuple<const char*, const char*, const char*, const char*, double, double, double>>{
                 {"PFD1", "G1", "螺丝", "箱", 2, 50, 58.5}, {"PFD2", "G1", "螺丝", "箱", 2, 50, 58.5},
                 {"PFD3", "G1", "螺丝", "箱", 2, 50, 58.5}, {"PFD4", "G2", "螺母", "箱", 2, 50, 58.5},
                 {"PFD5", "G1", "螺丝", "箱", 2, 30, 35.1}, {"PFD6", "G3", "垫片", "件", 10, 100, 117},
                 {"PFD7", "G2", "螺母", "个", 5, 10, 11.7},  {"PFD7", "G2", "螺母", "个", -5, -10, -11.7}})
            insert("Pi1Fa2Dan1Ju4_All", "T111,T5,T10,T17,T51,T71,T73,T22", {number, goods, name, unit, quantity, net, gross, "一库"});
        for (const char* number : {"PFD1", "PFD2", "PFD3", "PFD5"})
            insert("NowCommodity", "T47,T5,T54,T100", {number, "G1", 1.5, "批1"});
        insert("NowCommodity", "T47,T5,T54,T100", {"PFD6", "G3", 8.0, "批2"});
        // February: K4 buys X8, which has a unit row but neither goods record nor snapshot; G4 is
        // sold at 0 (no basis) and on a line whose voucher is gone, after a 增值税 line.
        insert("Pi1Fa2Dan1Ju4", "T111,T49,T24,T31,T101,T71,T73", {"PFD9", day(2, 10), "K4", "丁", "增值税", 40.0, 46.8});
        insert("Pi1Fa2Dan1Ju4_All", "T111,T5,T10,T17,T51,T71,T73", {"PFD9", "X8", "无档", "个", 4.0, 40.0, 46.8});
        insert("Pi1Fa2Dan1Ju4", "T111,T49,T24,T31,T101,T71,T73", {"PFD12", day(2, 20), "K4", "丁", "非增值税", 0.0, 0.0});
        insert("Pi1Fa2Dan1Ju4", "T111,T49,T24,T31,T101,T71,T73", {"PFD11", day(2, 20), "K4", "丁", "增值税", 10.0, 11.7});
        for (const auto& [number, net, gross] : QList<std::tuple<const char*, double, double>>{
                 {"PFD12", 0, 0}, {"PFD11", 10, 11.7}, {"PFD0", 10, 11.7}}) {
            insert("Pi1Fa2Dan1Ju4_All", "T111,T5,T10,T17,T51,T71,T73", {number, "G4", "垫圈", "件", 1.0, net, gross});
            insert("NowCommodity", "T47,T5,T54,T100", {number, "G4", 8.0, "批3"});
        }
        insert("Jie2Suan4_Menu", "T47,T119", {"PFD1", 10.0});
        insert("Jie2Suan4_Menu", "T47,T119", {"PFD1", 5.0});
        insert("Jie2Suan4_Menu", "T47,T119", {"PFD4", 0.0});
        // Returns: 3 boxes of 12 at 1 now; a line of a goods without record or unit row.
        insert("Pi1Fa1Tui4Hui2", "T112,T49,T75", {"PFT1", day(3, 2), 70.0});
        insert("Pi1Fa1Tui4Hui2", "T112,T49,T75", {"PFT2", day(3, 3), 0.0});
        insert("Pi1Fa1Tui4Hui2_All", "T112,T5,T17,T207", {"PFT1", "G1", "箱", 3.0});
        insert("Pi1Fa1Tui4Hui2_All", "T112,T5,T17,T207", {"PFT1", "X9", "件", 2.0});
        insert("Jia1Gong1", "T180,T49,T183,T184", {"JG1", day(3, 1), "3", "2.5"});
        insert("Jia1Gong1", "T180,T49,T183,T184", {"JG2", day(3, 2), "abc", "2"});

        // Stock in three places.
        data(QStringLiteral("Delete From Huo4Wei4"));
        for (const auto& [index, place] : QList<std::pair<const char*, const char*>>{{"ID1", "一库"}, {"ID2", "二库"}, {"ID3", "三库"}}) {
            insert("Huo4Wei4", "[Index],T22", {index, place});
            data(QStringLiteral("Create Table Huo4Wei4_%1 (T5 Text(50), T10 Text(50), T55 Double)").arg(QString::fromUtf8(index)));
        }
        for (const auto& [place, goods, name, quantity] : QList<std::tuple<const char*, const char*, const char*, double>>{
                 {"ID1", "S1", "钢板", 10}, {"ID1", "S2", "钢管", 4}, {"ID1", "S3", "角铁", 15}, {"ID2", "S1", "旧钢板", 0},
                 {"ID2", "S4", "铁丝", -3}, {"ID2", "X9", "无档", 5}, {"ID3", "S1", "钢板", -2}})
            data(QStringLiteral("Insert Into Huo4Wei4_%1 (T5,T10,T55) Values (?,?,?)").arg(QString::fromUtf8(place)), {goods, name, quantity});

        // Attendance: Z1 in May and June, Z2 in May; Z1 works Monday to Friday.
        insert("Zhi2Yuan2", "T20,T37,KQ", {"Z1", "张三", "常班"});
        const Variant start = Variant::date(8.0 / 24), end = Variant::date(17.0 / 24);
        insert("KaoQinShiShu", "NameS,Start2,End2,Start3,End3,Start4,End4,Start5,End5,Start6,End6",
               {"常班", start, end, start, end, start, end, start, end, start, end});
        insert("KQD_Menu", "T21,T20,T37,T214,T215,Day1,Day2,Day3",
               {"一部", "Z1", "张三", "2024", "5", "早退 ⊙迟到 ◎", "迟到 ◎加班 §", "正常 √ "});
        insert("KQD_Menu", "T21,T20,T37,T214,T215,Day1", {"一部", "Z1", "张三", "2024", "6", "旷工 ×"});
        insert("KQD_Menu", "T21,T20,T37,T214,T215,Day1", {"二部", "Z2", "李四", "2024", "5", "正常 √"});

        insert("ZhiXunDan_All", "T241,T49,T221,T239,T240", {"ZX1", day(3, 1), "张三", "价格", "问价"});
        insert("ZhiXunDan_All", "T241,T49,T221,T239,T240", {"ZX2", day(3, 5), "李四", "质量", "问质量"});
        insert("TouShuDan_All", "T238,T217,T49,T25", {"TS1", "T1", day(3, 1), "服务态度差"});
        insert("TouShuDan_All", "T238,T217,T49,T25", {"TS2", "T2", day(3, 2), "质量"});
    }

    void run(const QString& name, const QHash<QString, QString>& conditions) {
        biz::OpenQueryTask(session(), name);
        for (auto it = conditions.begin(); it != conditions.end(); ++it)
            session().workspace().propertyBar().values().setValue(Variant(biz::FieldCaption(session().data(), it.key())), Variant(it.value()));
        biz::DispatchQuery(session());
    }

    static QStringList rowsOf(dao::Recordset& rs, const QStringList& columns) {
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount() && i < columns.size(); ++i) {
                const Variant v = columns.at(i).isEmpty() ? rs.Fields(i).Value() : rs.Value(columns.at(i));
                cells << (v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v));
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The rows the query shows: its result table, the selection its grid is bound to, or the
    // attendance grid.
    QStringList shownRows(const biz::QueryEntry& entry, const QString& columns) {
        if (entry.grid == biz::QueryGrid::FlexGrid) {
            QStringList rows;
            for (const QStringList& r : session().attendanceGrid().rows()) rows << r.join(QLatin1Char('|'));
            return rows;
        }
        if (columns.startsWith(QLatin1Char('@'))) {
            auto rs = dataDb().OpenRecordset(view().tag(2), dao::dbOpenSnapshot);
            return rowsOf(*rs, QStringList(columns.mid(1).toInt(), QString()));
        }
        auto rs = dataDb().OpenRecordset(QStringLiteral("Select %1 From [%2]").arg(columns, testsupport::session().workspace().currentTaskKey()), dao::dbOpenSnapshot);
        return rowsOf(*rs, columns.split(QLatin1Char(',')));
    }
};

QString head(const char* name) { return QString::fromUtf8(name) + QStringLiteral("\r\n---查询结果----\r\n"); }

TEST_F(TradeQueriesTest, EachQueryListsItsRowsAndSumsThemUp) {
    struct Case {
        const char* query;
        QHash<QString, QString> conditions;
        const char* columns;  // result columns; "@n": the first n columns of the bound selection
        QStringList rows;
        QString summary;
    };
    const QHash<QString, QString> march{{QStringLiteral("T187"), dayText(3, 1)}, {QStringLiteral("T188"), dayText(3, 31)}};
    const QHash<QString, QString> early{{QStringLiteral("T187"), dayText(3, 1)}, {QStringLiteral("T188"), dayText(3, 3)}};
    const QHash<QString, QString> february{{QStringLiteral("T187"), dayText(2, 1)}, {QStringLiteral("T188"), dayText(2, 15)}};
    const QHash<QString, QString> april{{QStringLiteral("T187"), dayText(4, 1)}, {QStringLiteral("T188"), dayText(4, 30)}};
    const QHash<QString, QString> springToApril{{QStringLiteral("T187"), dayText(2, 1)}, {QStringLiteral("T188"), dayText(4, 30)}};
    auto with = [](QHash<QString, QString> base, const char* code, const char* value) {
        base.insert(QString::fromUtf8(code), QString::fromUtf8(value));
        return base;
    };
    const Case cases[] = {
        {"购进单据明细查询", {}, "T102", {}, head("购进单据明细查询") + "单据数: 0   成本金额合计:    零售金额合计: "},
        {"购进单据明细查询", {{"T187", dayText(3, 1)}}, "T102,T54,T74,T73", {"JHD1|30|40|117", "JHD2|||"},
         head("购进单据明细查询") + "单据数: 2   成本金额合计: 30   零售金额合计: 40"},
        // The return is valued at the 4 returned, not the 10 the purchase line had left.
        {"购进退出单据明细查询", march, "T103,T54,T74,T73,T259", {"GJT1|10|12|11.7|10"},
         head("购进退出单据明细查询") + "单据数: 1   成本金额合计: 10   零售金额合计: 12"},
        {"商品购进明细查询", {{"T5", "G1"}}, "T102,T5,T71,T73,T74", {"JHD1|G1|30|35.1|40"},
         head("商品购进明细查询") + "单据数: 1   金额合计: 30   价税合计: 35.1   零售金额合计: 40"},
        {"商品购进明细查询", with(march, "T5", "G2"), "T102", {}, head("商品购进明细查询") + "单据数: 0   金额合计:    价税合计:    零售金额合计: "},
        // 2 boxes of 12 at 1.5; the voucher without snapshot adds no cost; tax by invoice kind.
        {"批发单据明细查询", early, "T111,T54,T95,T76",
         {"PFD1|36|14|8.5", "PFD2|36|14|0", "PFD3|36|14|", "PFD4|0|50|0", "PFD5|36|-6|0"}, QStringLiteral("   ")},
        {"批发单据明细查询", with(early, "T101", "增值税"), "T111", {"PFD1"}, QStringLiteral("   ")},
        // Vouchers stay in the order they were written, also where the range is found by date.
        {"批发单据明细查询", springToApril, "T111", {"PFD1", "PFD2", "PFD3", "PFD4", "PFD5", "PFD6", "PFD7", "PFD9", "PFD12", "PFD11"},
         QStringLiteral("   ")},
        {"销售价格比较", springToApril, "T24,T211",
         {"K1|" + dayText(3, 1), "K1|" + dayText(3, 1), "K1|" + dayText(3, 1), "K2|" + dayText(3, 2), "|" + dayText(3, 3),
          "K3|" + dayText(4, 1), "K4|" + dayText(2, 10), "K4|" + dayText(2, 20), "K4|" + dayText(2, 20)},
         head("销售价格比较") + "单据数: 9   销售额合计: 364   预期利润合计: 162"},
        {"批发退回单据明细查询", march, "T112,T54", {"PFT1|36", "PFT2|0"},
         head("批发退回单据明细查询") + "单据数: 2   金额合计: 70   成本金额合计: 36"},
        // The rate is signed: a loss gives a negative one.
        {"商品批发明细查询", early, "T111,T24,T211,T54,T95,T523",
         {"PFD1|K1|" + dayText(3, 1) + "|36|22.5|0.384615384615385", "PFD2|K1|" + dayText(3, 1) + "|36|14|0.28",
          "PFD3|K1|" + dayText(3, 1) + "|36|14|0.28", "PFD4|K2|" + dayText(3, 2) + "|||", "PFD5||" + dayText(3, 3) + "|36|-6|-0.2"},
         head("商品批发明细查询") + "单据数: 5   金额合计: 230   价税合计: 269.1   预期利润合计: 44.5"},
        {"商品销售分布", april, "T24,T31,T51,T254,T95,T242", {"K3|丙|10|117|20|1"},
         head("商品销售分布") + "单据数: 1   销售数量合计: 10   销售额合计: 117\r\n   预期利润合计: 20   销售批次合计: 1"},
        // The first name of a code stays; a Null code is a trader of its own; a voucher whose
        // quantities cancel still counts as a batch.
        {"商品销售分布", march, "T24,T31,T51,T254,T95,T242", {"K1|甲|72|108.5|78|3", "K2|乙|24|50|26|2", "|散客|24|30|6|1"},
         head("商品销售分布") + "单据数: 3   销售数量合计: 120   销售额合计: 188.5\r\n   预期利润合计: 110   销售批次合计: 6"},
        {"商品销售分布", {{"T5", "G1"}}, "T24", {}, head("商品销售分布") + "单据数: 0   销售数量合计:    销售额合计: \r\n   预期利润合计:    销售批次合计: "},
        {"购买商品分布", april, "T5,T10,T51,T254,T95,T242", {"G3|垫片|10|117|37|1"},
         head("购买商品分布") + "单据数: 1   销售数量合计: 10   销售额合计: 117\r\n   预期利润合计: 37   销售批次合计: 1"},
        {"购买商品分布", {{"T24", "K1"}}, "T5,T10,T51,T254,T95,T242", {"G1|螺丝|72|108.5|36.5|3"},
         head("购买商品分布") + "单据数: 1   销售数量合计: 72   销售额合计: 108.5\r\n   预期利润合计: 36.5   销售批次合计: 3"},
        {"购买能力比较", march, "T24,T31,T119,T254,T95,T242", {"K1|甲|15|108.5|36.5|3", "K2|乙|0|50|26|2", "|散客|0|30|6|1"},
         head("购买能力比较") + "单据数: 3   已结算金额合计: 15   销售额合计: 188.5\r\n   预期利润合计: 68.5   销售批次合计: 6"},
        // A line of a goods without record or snapshot adds no cost: its profit is its whole amount.
        {"购买商品分布", february, "T5,T10,T51,T254,T95,T242", {"X8|无档|4|46.8|46.8|1"},
         head("购买商品分布") + "单据数: 1   销售数量合计: 4   销售额合计: 46.8\r\n   预期利润合计: 46.8   销售批次合计: 1"},
        {"购买能力比较", february, "T24,T31,T119,T254,T95,T242", {"K4|丁|0|46.8|46.8|1"},
         head("购买能力比较") + "单据数: 1   已结算金额合计: 0   销售额合计: 46.8\r\n   预期利润合计: 46.8   销售批次合计: 1"},
        {"销售价格比较", with(february, "T5", "X8"), "T24,T101,T51,T248,T254,T95", {"K4|增值税|4|11.7|46.8|46.8"},
         head("销售价格比较") + "单据数: 1   销售额合计: 46.8   预期利润合计: 46.8"},
        // A basis of 0 gives no rate; the line whose voucher is gone takes its basis from T71, not
        // the 增值税 of the line before it.
        {"商品批发明细查询", {{"T5", "G4"}}, "T111,T24,T54,T95,T523",
         {"PFD12|K4|8|-8|", "PFD11|K4|8|3.7|0.316239316239316", "PFD0||8|2|0.2"},
         head("商品批发明细查询") + "单据数: 3   金额合计: 20   价税合计: 23.4   预期利润合计: -2.3"},
        {"销售价格比较", with(march, "T5", "G1"), "T24,T101,T51,T248,T254,T95",
         {"K1|增值税|24|2.4375|58.5|34.5", "K1|非增值税|24|2.08333333333333|50|26", "K1| |24|0|0|-24", "|非增值税|24|1.25|30|6"},
         head("销售价格比较") + "单据数: 4   销售额合计: 138.5   预期利润合计: 42.5"},
        // A goods whose unit is one blank is listed like any other.
        {"库存余额表", {}, "T5,T10,T55,T17,T56", {"S1|钢板|8|张|20", "S2|钢管|4| |4", "S3|角铁|15|根|15", "S4|铁丝|-3|卷|-3"},
         head("库存余额表") + "单据数: 4   库存金额合计: 36"},
        {"库存余额表", {{"T22", "二库"}}, "T5,T10,T55", {"S1|旧钢板|0", "S4|铁丝|-3"}, head("库存余额表") + "单据数: 2   库存金额合计: -3"},
        {"库存余额表", {{"T22", "无此库"}}, "T5", {}, head("库存余额表") + "单据数: 0   库存金额合计: "},
        {"商品库存分布查询", {{"T10", "钢"}}, "T5,T55", {"S1|8", "S2|4"}, head("商品库存分布查询") + "单据数: 2   库存金额合计: 24"},
        // Limits of 0 are limits: any stock is above the upper one, a negative stock below the lower.
        {"商品库存预警", {}, "T5,T55,T96", {"S1|8|超出上限 8↑", "S2|4|超出上限 4↑", "S3|15|低于库存下限 5↓", "S4|-3|低于库存下限 3↓"},
         head("商品库存预警") + "单据数: 4"},
        {"商品价目表", {{"T5", "S"}}, "T5", {"S1", "S2", "S3", "S4"}, head("商品价目表") + "单据数: 4"},
        {"商品拆装查询", {}, "T180", {"JG1", "JG2"}, head("商品拆装查询") + "单据数: 2   加工费用合计: 7.5"},
        {"咨询情况查询", {{"T221", "张三"}}, "@1", {"ZX1"}, head("咨询情况查询") + "单据数: 1"},
        {"投诉情况查询", {{"T25", "态度"}}, "@1", {"TS1"}, head("投诉情况查询") + "单据数: 1"},
        {"投诉情况查询", {}, "@1", {}, head("投诉情况查询") + "单据数: 0"},
        {"人员出勤纪录", {{"T214", "2024"}, {"T215", "5"}}, "@3", {"一部|Z1|张三", "二部|Z2|李四"},
         "2024" + biz::FieldCaption(testsupport::session().data(), QStringLiteral("T214")) + "5" +
             biz::FieldCaption(testsupport::session().data(), QStringLiteral("T215")) +
             head("人员出勤纪录") + "参与考勤人数: 2\r\n\r\n---标注----\r\n正常 √、迟到 ◎、早退 ⊙、旷工 ×、事假 ▲、病假 △、加班 §"},
        // Two staff over two months; each rate over the five day cells that hold a mark.
        {"企业考勤汇总", {{"T214", "2024"}}, "", {"5-6|2|2|40.00%|2|40.00%|1|20.00%|1|20.00%|0|0.00%|0|0.00%|1|20.00%"}, "   "},
        {"企业考勤汇总", {{"T214", "2023"}}, "", {}, "   "},
        {"个人考勤统计", {{"T214", "2024"}, {"T215", "5"}, {"T21", ""}, {"T37", ""}}, "",
         {"一部|Z1|张三|23|2|1|2|1|0|0|0|1", "二部|Z2|李四|0|1|1|0|0|0|0|0|0"}, "   "},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.query);
        SCOPED_TRACE(name.toStdString() + " " + QStringList(c.conditions.keys()).join(QLatin1Char(',')).toStdString());
        ui().clear();
        run(name, c.conditions);
        EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(shownRows(*biz::findQuery(name), QString::fromUtf8(c.columns)), c.rows);
        EXPECT_EQ(view().summary(), c.summary);
    }
}

// Dates choose vouchers, goods conditions lines; a range without vouchers lists no line.
TEST_F(TradeQueriesTest, WholesaleLinesAreChosenByVouchersOfTheRangeThenByGoods) {
    struct Case {
        QHash<QString, QString> conditions;
        QStringList vouchers;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"T5", "G3"}}, {"PFD6"}},
        {{{"T187", dayText(3, 1)}, {"T188", dayText(3, 1)}}, {"PFD1", "PFD2", "PFD3"}},
        {{{"T187", dayText(3, 2)}, {"T5", "G1"}}, {"PFD5"}},
        {{{"T187", dayText(5, 1)}}, {}},
        {{{"T188", dayText(2, 1)}, {"T5", "G1"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringList(c.conditions.values()).join(QLatin1Char(',')).toStdString());
        run(QStringLiteral("商品批发明细查询"), c.conditions);
        EXPECT_EQ(shownRows(*biz::findQuery(QStringLiteral("商品批发明细查询")), QStringLiteral("T111")), c.vouchers);
    }
}

TEST_F(TradeQueriesTest, AUnitWithoutFactorStopsTheRunNamingGoodsAndUnitAndKeepsTheLastResult) {
    run(QStringLiteral("批发单据明细查询"), {{QStringLiteral("T187"), dayText(3, 3)}, {QStringLiteral("T188"), dayText(3, 10)}});
    const QStringList before{"PFD5", "PFD7"};
    ASSERT_EQ(shownRows(*biz::findQuery(QStringLiteral("批发单据明细查询")), QStringLiteral("T111")), before);
    insert("Pi1Fa2Dan1Ju4", "T111,T49,T101,T71,T73", {"PFD8", day(3, 10), "增值税", 1.0, 1.0});
    insert("Pi1Fa2Dan1Ju4_All", "T111,T5,T17,T51", {"PFD8", "G1", "盒", 1.0});
    ui().clear();
    biz::DispatchQuery(session());
    ASSERT_EQ(ui().messageTexts().size(), 1);
    const QString message = ui().messageTexts().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("WholesaleVoucherQuery   13"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("G1")) && message.contains(QStringLiteral("盒"))) << message.toStdString();
    EXPECT_EQ(shownRows(*biz::findQuery(QStringLiteral("批发单据明细查询")), QStringLiteral("T111")), before);
}

TEST_F(TradeQueriesTest, AttendanceCountsEachMarkOnceAPerCellAndPrintsTheGridItShows) {
    struct Case {
        const char* cell;
        const char* counts;  // 全勤 迟到 早退 旷工 事假 病假 其他
        bool attended;
    };
    const Case cases[] = {
        {"早退 ⊙迟到 ◎", "0110000", true},     {"迟到 ◎加班 §", "0100001", false}, {"正常 √ ", "1000000", true},
        {"加班 §", "0000001", false},            {"正常 √正常 √", "1000000", false}, {"正常\u3000√", "0000000", false},
        {" ", "0000000", false},                 {"事假 ▲病假 △旷工 ×", "0001110", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        biz::MarkCounts counts{};
        biz::countMarks(QString::fromUtf8(c.cell), counts);
        QString shown;
        for (qint64 n : counts) shown += QString::number(n);
        EXPECT_EQ(shown, QString::fromUtf8(c.counts));
        EXPECT_EQ(biz::isAttendedDay(QString::fromUtf8(c.cell)), c.attended);
    }

    // The scheme of Z1 works Monday to Friday; Z2 has no staff record.
    EXPECT_EQ(biz::ScheduledWorkDays(dataDb(), QStringLiteral("Z1"), QStringLiteral("2024"), QStringLiteral("5")), 23);
    EXPECT_EQ(biz::ScheduledWorkDays(dataDb(), QStringLiteral("Z1"), QStringLiteral("2024"), QStringLiteral("2")), 21);
    EXPECT_EQ(biz::ScheduledWorkDays(dataDb(), QStringLiteral("Z2"), QStringLiteral("2024"), QStringLiteral("5")), 0);
    EXPECT_THROW(biz::ScheduledWorkDays(dataDb(), QStringLiteral("Z1"), QStringLiteral("2024"), QStringLiteral("13")), runtime::RuntimeError);

    // The scheduled days of the statistics are the staff manager's count: 23 for Z1 in May 2024.
    run(QStringLiteral("个人考勤统计"), {{QStringLiteral("T214"), QStringLiteral("2024")}, {QStringLiteral("T215"), QStringLiteral("5")},
                                       {QStringLiteral("T37"), QStringLiteral("张")}});
    const biz::AttendanceGrid& grid = session().attendanceGrid();
    ASSERT_EQ(grid.rows().size(), 1);
    EXPECT_EQ(grid.rows().first().mid(0, 5), (QStringList{"一部", "Z1", "张三", "23", "2"}));
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedColumns(), 3);

    run(QStringLiteral("企业考勤汇总"), {{QStringLiteral("T214"), QStringLiteral("2024")}});
    QList<QStringList> printed;
    for (const QStringList& row : queryRows(tempDb(), QStringLiteral("Select * From PrintTempTable")))
        printed << row.mid(row.size() - 16);
    EXPECT_EQ(printed, grid.rows());
    EXPECT_EQ(grid.captions().mid(0, 4), (QStringList{"月份", "职工人数", "全勤", "全勤％"}));
}

struct WarningCase {
    double total;
    Variant upper, lower;
    const char* warning;
};
const WarningCase kWarningCases[] = {
    {150, 100.0, 0.0, "超出上限 50↑"},
    {2.5, 0.0, 4.0, "低于库存下限 1.5↓"},
    {15, 10.0, 20.0, "低于库存下限 5↓"},
    {10, 10.0, 0.0, ""},
    {20, 30.0, 20.0, ""},
    // A limit of 0 (the goods default) is a limit: any stock crosses the upper one, a negative
    // stock the lower one.
    {5, 0.0, 0.0, "超出上限 5↑"},
    {0.5, 0.0, kNull, "超出上限 0.5↑"},
    {-2, 0.0, 0.0, "低于库存下限 2↓"},
    {0, 0.0, 0.0, ""},
    {5, kNull, kNull, ""},
};

TEST(StockWarning, NamesTheLimitCrossedAndByHowMuch) {
    for (const WarningCase& c : kWarningCases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(biz::stockWarning(c.total, c.upper, c.lower), QString::fromUtf8(c.warning));
    }
}

// The warning list computes the rule inside its statement: the expression gives the very texts.
TEST_F(TradeQueriesTest, TheWarningStatementNamesTheLimitsAsTheRuleDoes) {
    data(QStringLiteral("Create Table Limits (Nr Long, Qty Double, Up Double, Low Double)"));
    for (int i = 0; i < int(std::size(kWarningCases)); ++i)
        insert("Limits", "Nr,Qty,Up,Low", {Variant(qint64(i)), kWarningCases[i].total, kWarningCases[i].upper, kWarningCases[i].lower});
    const QList<QStringList> rows =
        queryRows(dataDb(), QStringLiteral("Select Nr, ") + biz::stockWarningExpression(QStringLiteral("Qty"), QStringLiteral("Up"), QStringLiteral("Low")) +
                                 QStringLiteral(" As W From Limits Order By Nr"));
    ASSERT_EQ(rows.size(), int(std::size(kWarningCases)));
    // No warning is Null, so that the list leaves the goods out.
    for (int i = 0; i < rows.size(); ++i) {
        const QString warning = QString::fromUtf8(kWarningCases[i].warning);
        EXPECT_EQ(rows[i].at(1), warning.isEmpty() ? QStringLiteral("<Null>") : warning) << i;
    }
}

// The fold as the grouped statement meets it: codes that differ in case and trailing blanks are
// one goods, the name is the first row's by place then by row, a row without quantity adds 0,
// rows without a code and codes without a goods record are left out.
TEST_F(TradeQueriesTest, TheStockFoldGroupsCodesAsTheDatabaseComparesThem) {
    data(QStringLiteral("Insert Into Huo4Wei4_ID3 (T5,T10,T55) Values ('s1 ', '小写', 1)"));
    data(QStringLiteral("Insert Into Huo4Wei4_ID3 (T5,T10,T55) Values ('S4', '铁丝三', 2)"));
    data(QStringLiteral("Insert Into Huo4Wei4_ID1 (T5,T10,T55) Values ('S4', '铁丝一', Null)"));
    data(QStringLiteral("Insert Into Huo4Wei4_ID1 (T5,T10,T55) Values (Null, '无码', 7)"));
    data(QStringLiteral("Insert Into Huo4Wei4_ID2 (T5,T10,T55) Values ('', '空码', 2)"));
    run(QStringLiteral("库存余额表"), {});
    EXPECT_EQ(shownRows(*biz::findQuery(QStringLiteral("库存余额表")), QStringLiteral("T5,T10,T55")),
              (QStringList{"S1|钢板|9", "S2|钢管|4", "S3|角铁|15", "S4|铁丝一|-1"}));
    run(QStringLiteral("商品库存预警"), {});
    EXPECT_EQ(shownRows(*biz::findQuery(QStringLiteral("商品库存预警")), QStringLiteral("T5,T55,T96")),
              (QStringList{"S1|9|超出上限 9↑", "S2|4|超出上限 4↑", "S3|15|低于库存下限 5↓", "S4|-1|低于库存下限 1↓"}));
}

// The warning list and a sale's own stock warning judge an upper limit of 0 alike: a goods the
// list shows above it is one a sale warns about, naming that limit.
TEST_F(TradeQueriesTest, TheWarningListAndTheSalesWarningAgreeOnAnUpperLimitOf0) {
    data(QStringLiteral("Insert Into Huo4Wei4_ID1 (T5,T10,T55) Values ('G1', '螺丝', 6)"));
    run(QStringLiteral("商品库存预警"), {});
    const QStringList listed = shownRows(*biz::findQuery(QStringLiteral("商品库存预警")), QStringLiteral("T5,T96"));
    EXPECT_TRUE(listed.contains(QStringLiteral("G1|超出上限 6↑"))) << listed.join(QLatin1Char(';')).toStdString();

    putSetting(QStringLiteral("系统参数"), QStringLiteral("商品产生 0 库存时提示"), QStringLiteral("1"));
    ui().clear();
    biz::StockWarning(testsupport::session().data(), testsupport::session().documents().placeLookupCache(), QStringLiteral("G1"), 0);
    EXPECT_EQ(ui().messageTexts(),
              QStringList{QStringLiteral("库存预警：商品“ G1 ”库存数量大于库存上限，库存量为 6，此次销售数量为 0，库存上限被设定为 0")});
}

// The year's line counts distinct staff and the months found; cells without text count nothing.
TEST_F(TradeQueriesTest, TheAttendanceSummaryGroupsTheYearsSheets) {
    insert("KQD_Menu", "T21,T20,T37,T214,T215,Day1,Day2", {"一部", "Z1", "张三", "2025", "12", "正常 √", ""});
    insert("KQD_Menu", "T21,T20,T37,T214,T215,Day1,Day2", {"一部", "z1 ", "张三", "2025", " 3", "正常 √ ", kNull});
    insert("KQD_Menu", "T21,T20,T37,T214,T215,Day1", {"一部", "Z3", "王五", "2025", "3", "迟到 ◎"});
    run(QStringLiteral("企业考勤汇总"), {{QStringLiteral("T214"), QStringLiteral("2025")}});
    EXPECT_EQ(session().attendanceGrid().rows(),
              (QList<QStringList>{{"3-12", "2", "2", "66.67%", "1", "33.33%", "0", "0.00%", "0", "0.00%", "0", "0.00%", "0", "0.00%", "0", "0.00%"}}));
}

}  // namespace
