/*
 * Builds, on first use, the catalogue of queries and the menu trees that open them, and answers
 * lookups in both. Each compact row of kRows becomes an entry: its text is split into conditions
 * and columns, its number selects the detail lines, layout, defaults and start row, and the
 * describe functions then complete it. Menus refer to a query by its name text, so that text has
 * to agree with kRows for findQuery to succeed. Both lists are built once and never changed
 * afterwards, and lookups return pointers or values taken from them.
 */
#include "queries/query_catalogue.h"

#include "schema/field_codes.h"

#include <QHash>

namespace biz {

namespace {

// Condition rows as written in the table below: codes separated by blanks; T187 and T188 are the
// date range on T49, a code after "~" a pattern match, any other code an exact match.
QList<QueryCondition> conditions(const char* text) {
    // The rows keep the order of the text, and an empty text gives no conditions, which startRowOf
    // later takes into account.
    QList<QueryCondition> result;
    for (QString code : QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // For "T187 ~T5 ~T10" the result is T187 as DateFrom, then T5 and T10 as Pattern; T49
        // would stay Equal.
        ClauseKind kind = ClauseKind::Equal;
        if (code.startsWith(QLatin1Char('~'))) {
            kind = ClauseKind::Pattern;
            // The mark has to come off, because the bare code is what conditionsOf and other
            // lookups compare with.
            code.remove(0, 1);
        } else if (code == field::periodStart) {
            kind = ClauseKind::DateFrom;
        } else if (code == field::periodEnd) {
            kind = ClauseKind::DateTo;
        }
        result << QueryCondition{code, kind};
    }
    return result;
}

// Splits at commas only and trims nothing, so a blank after a comma would become part of the code;
// an empty text gives an empty list.
QStringList codes(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(','), Qt::SkipEmptyParts); }

// One catalogue row as plain literals, which makeCatalogue decodes as UTF-8. `number` ties the row
// to kDetails, layoutOf, defaultsOf, startRowOf and the describe functions, so renumbering a query
// means changing all of them together.
struct Row {
    int number;
    const char* name;
    const char* menuItem;
    const char* conditions;
    const char* fixedColumns;  // "" : the QueryFieldList
    bool settlementFirst;
    // This is only the text kept as procedureName. The function pointer is set separately, as
    // describeOrderReports does for 40 and 52.
    const char* procedure;
    QueryGrid grid;
};

constexpr QueryGrid D2 = QueryGrid::Data2;
constexpr QueryGrid D1 = QueryGrid::Data1;
constexpr QueryGrid FX = QueryGrid::FlexGrid;

// The catalogue in the order the names are compared.
const Row kRows[] = {
    {1, "零售交接班查询", "LSJJBCX", "T187 T188 T37 T21", "", false, "RetailShiftHandoverQuery", D2},
    {2, "零售单据明细查询", "LSDJMXCX", "T187 T188 T37 T21", "", false, "RetailVoucherListQuery", D1},
    {3, "本日商品销售汇总", "LSSPXSHZ1", field::documentDate, "", false, "TodayGoodsSalesQuery", D2},
    {4, "货位商品销售汇总", "LSHWSPXSHZ", "T49 T22", "", false, "TodayLocationGoodsSalesQuery", D2},
    {5, "部门销售查询", "LSBMXSCX", "T49 ~T21", "", false, "TodayDepartmentSalesQuery", D2},
    {6, "收款员收款查询", "LSSKYSKCX", field::documentDate, "", false, "TodayCashierReceiptsQuery", D2},
    {7, "促销员销售查询", "LSCXYXSCX", field::documentDate, "", false, "TodayPromoterSalesQuery", D2},
    {8, "每日销售汇总", "LSMRXSHZ", "T187 T188", "", false, "DailySalesSummaryQuery", D2},
    {9, "往日商品日销售汇总", "LSXSHZ", "T187 T188", "", false, "PastGoodsDailySalesQuery", D2},
    {10, "往日商品销售汇总", "LSSPXSHZ", "T187 T188", "", false, "PastGoodsSalesQuery", D2},
    {11, "部门商品销售汇总", "BMSPXSHZ", "T187 T188", "", false, "DepartmentGoodsSalesQuery", D2},
    {12, "部门商品日销售汇总", "BMSPRXSHZ", "T187 T188", "", false, "DepartmentGoodsDailySalesQuery", D2},
    {13, "收款员收款汇总", "SKYCKHZ", "T187 T188", "", false, "CashierReceiptsSummaryQuery", D2},
    {14, "收款员日收款汇总", "CKYCKRHZ", "T187 T188", "", false, "CashierDailyReceiptsQuery", D2},
    {15, "促销员销售汇总", "CXYXSHZ", "T187 T188", "", false, "PromoterSalesSummaryQuery", D2},
    {16, "促销员日销售汇总", "CXYRXSHZ", "T187 T188", "", false, "PromoterDailySalesQuery", D2},
    {17, "交易明细流水", "LSJYMXLS", "T187 T188", "", false, "TransactionJournalQuery", D2},
    {18, "销售收款流水", "LSXSSKLS", "T187 T188", "", false, "SalesReceiptJournalQuery", D2},
    {19, "商品零售分析", "LSSPLSFX", field::periodStart, "", false, "GoodsRetailAnalysis", D2},
    {20, "综合比较分析", "LSZHBJFX", "", "", false, "PeriodComparisonAnalysis", D2},
    {21, "购进单据明细查询", "GJDJMXCX", "T187 T188 T102 T21 T37 T24 T31", "", false, "PurchaseVoucherQuery", D1},
    {22, "购进退出单据明细查询", "GJTCDJMXCX", "T187 T188 T103 T21 T37", "", false, "PurchaseReturnVoucherQuery", D1},
    {23, "购进退补价单明细查询", "GJTBJDMXCX", "T187 T188 T113 T21 T37 T24 T31", "", false, "PurchasePriceAdjustQuery", D1},
    {24, "商品购进明细查询", "SPGJMXCX", "T187 T188 T5 T10 T22", "", false, "GoodsPurchaseLinesQuery", D2},
    {25, "批发单据明细查询", "PFDJMXCX", "T187 T188 T111 T21 T37 T24 T31 T101 T69", "", false, "WholesaleVoucherQuery", D1},
    {26, "批发退回单据明细查询", "PFTHDJMXCX", "T187 T188 T112 T21 T37", "", false, "WholesaleReturnVoucherQuery", D1},
    {27, "批发退补价单明细查询", "PFTBJDJMXCX", "T187 T188 T116 T21 T37 T24 T31", "", false, "WholesalePriceAdjustQuery", D1},
    {28, "商品批发明细查询", "SPPFMXCX", "T187 T188 T5 T10 T22", "", false, "GoodsWholesaleLinesQuery", D2},
    {29, "商品销售分布", "LINE19", "T187 T188 T5 T10", "", false, "GoodsSalesDistribution", D2},
    {30, "购买商品分布", "GMSPFB", "T187 T188 T24 T31", "", false, "CustomerGoodsDistribution", D2},
    {31, "购买能力比较", "GMCNBJ", "T187 T188", "", false, "CustomerPurchasingPower", D2},
    {32, "销售价格比较", "XSJGBJ", "T187 T188 T5 T10", "", false, "SalesPriceComparison", D2},
    {33, "库存余额表", "KCYRB", field::storagePlace, "", false, "StockBalanceQuery", D2},
    {34, "商品库存分布查询", "SPKCFBCX", "~T5 ~T10", "", false, "StockDistributionQuery", D1},
    {35, "商品库存预警", "KCYJ", field::storagePlace, "", false, "StockWarningQuery", D2},
    {36, "商品价目表", "SPJMB", "~T5 ~T10", "", false, "PriceListQuery", D2},
    {37, "盘点历史查询", "PDLSCX", "T187 T188", "", false, "StocktakingHistoryQuery", D1},
    {38, "报损报溢查询", "BSBYCX", "T187 T188", "", false, "LossGainQuery", D1},
    {39, "商品拆装查询", "KCSPCZCX", "T187 T188", "", false, "DisassemblyQuery", D1},
    {40, "成品入仓库存日报表", "ChengPinRuChangKuCunRiBaoBiao", "T187 ~T5 ~T10", "", true, "FinishedGoodsDailyReport", D2},
    {41, "商品总帐帐页", "SPZZZY", "T187 T5 T10", "", false, "GoodsLedgerQuery", D2},
    {42, "购进单位往来帐页", "GJDWWLZY", "T187 T24 T31", "", true, "PurchaseTraderAccountQuery", D2},
    {43, "销售单位往来帐页", "XSDWWLZY", "T187 T24 T31", "", true, "SalesTraderAccountQuery", D2},
    {44, "本期购进单位往来汇总表", "BQGJDWWLHZB", "T187 T188", "", true, "PeriodPurchaseTraderSummary", D2},
    {45, "本期销售单位往来汇总表", "BQXSDWWLHZB", "T187 T188", "", true, "PeriodSalesTraderSummary", D2},
    {46, "往来单位中和余额表", "WLDWZHYEB", "T187 T188", "", true, "TraderNetBalanceQuery", D2},
    {47, "购进单据平行帐", "GJDJPXZ", "T187 T188", "", true, "PurchaseVoucherParallelAccount", D2},
    {48, "销售单据平行帐", "XSDJPXZ", "T187 T188", "", true, "SalesVoucherParallelAccount", D2},
    {49, "应收款分析", "YSKFX", "T187 T188 T267", "", true, "ReceivablesAnalysis", D2},
    {50, "购进结算预测", "GJJSYC", field::analysisDimension, "", true, "PurchaseSettlementForecast", D2},
    {51, "帐龄分析", "ZLFX", field::ageingKind, "", true, "AgeingAnalysis", D2},
    {52, "销售订单查询", "XianShouDianDan", "T187 T188 T37 T21 ~T5 ~T10 ~T196 ~T31 ~T24 T300 ~T302 ~T96", "", false,
     "SalesOrderQuery", D1},
    {53, "帐簿汇总表", "ZBHZB", "", "", true, "AccountBookSummary", D2},
    {54, "科目明细汇总", "KMHZB", "", "", true, "AccountSubjectSummary", D2},
    {55, "进销存报表", "DRJXCBB", "T187 T188", "", true, "InOutStockReport", D2},
    {56, "成本利润表", "DRCBLRB", "T187 T188", "", true, "CostProfitReport", D2},
    {57, "无销售商品报表", "DRWXSSPBB", "T187 T188", "", true, "UnsoldGoodsReport", D2},
    {58, "经营总况分析", "JYZKFX", "", "", true, "BusinessOverviewAnalysis", D2},
    {59, "库存结构分析", "KCJGFX", field::periodStart, "", true, "StockStructureAnalysis", D2},
    {60, "销售状态分析", "XSZTFX", "T187 T188 T267", "", true, "SalesStatusAnalysis", D2},
    {61, "同期比较", "TQBJ", "T267 T134", "", true, "SamePeriodComparison", D2},
    {62, "人员出勤纪录", "RYCQJL", "T214 T215", "T50,T186,T214,T215", false, "AttendanceRecordQuery", D2},
    {63, "企业考勤汇总", "QYKQHZ", field::attendanceYear, "T50,T186,T214", false, "CompanyAttendanceSummary", FX},
    {64, "个人考勤统计", "GRKQTJ", "T214 T215 ~T21 ~T37", "T50,T186,T214,T215,T37,T21", false,
     "PersonalAttendanceStatistics", FX},
    {65, "咨询情况查询", "zxqkcx", "T187 T188 T221 T239", "T49,T221,T239,T240,T241", false, "ConsultationQuery", D2},
    {66, "投诉情况查询", "tousuchaxun",
     "T187 T188 ~T217 ~T216 ~T33 ~T25 ~T218 ~T219 ~T220 ~T221 ~T222 ~T223 ~T234 ~T235 ~T236 ~T237",
     "T217,T216,T49,T33,T25,T218,T219,T220,T221,T222,T223,T211,T238,T234,T235,T236,T237", false, "ComplaintQuery", D2},
    {67, "装饰工程单查询", "ZSGCSZMXCX", "T196 T197 T206 T198 T199 T200 T205",
     "T192,T193,T196,T197,T198,T199,T200,T187,T188,T201,T202,T203,T204,T121,T96,T186", false, "DecorationProjectQuery",
     QueryGrid::Data1AndData2},
};

// The lines each master-grid query shows under its master row. The decoration projects show
// their own entries, by project number.
struct Detail {
    // Matches Row::number. The order of the detail rows does not matter, because they are looked
    // up by this number.
    int number;
    const char* lineTable;
    const char* numberField;
};
// The numbers here are exactly those whose kRows grid is Data1 or Data1AndData2, so a new
// master-grid query needs a row in both tables. Number 34 takes its lines from CaXunTemp by goods
// code, and makeCatalogue marks it with stockDistribution as well.
const Detail kDetails[] = {
    {2, "Gui4Tai2Ling2Shou4Dan1Ju4_All", field::documentNumber},
    {67, "ZSGC_All", field::projectNumber},
    {21, "Go4Jin4Dan1Ju4_All", field::purchaseVoucherNumber},
    {22, "Go4Jin4Tui4Chu1_All", field::purchaseReturnNumber},
    {23, "Gou4Jin4Tui4Bu3Jia4Dan1_All", field::purchasePriceAdjustNumber},
    {25, "Pi1Fa2Dan1Ju4_All", field::wholesaleVoucherNumber},
    {26, "Pi1Fa1Tui4Hui2_All", field::wholesaleReturnNumber},
    {27, "Pi1Fa14Tui4Bu3Jia4Dan1_All", field::wholesalePriceAdjustNumber},
    {34, "CaXunTemp", field::goodsCode},
    {37, "Pian2Dian3Dan2_All", field::stocktakingNumber},
    {38, "Sun3Yi4Dan1_All", field::lossGainNumber},
    {39, "Jia1Gong1_All", field::assemblyNumber},
    {52, "XiaoShouDingDan_All", field::salesOrderNumber},
};

// Starts from the defaults of QueryViewLayout and changes only what the number calls for. The
// final branch serves 21 to 61, but it would also catch any number above 67, so a new query needs
// a look at these tests.
QueryViewLayout layoutOf(int n, QueryGrid grid) {
    QueryViewLayout l;
    // This follows the grid and not the number, so it stands before the branches: 67 gets a master
    // grid and still takes the Retail pickers.
    l.masterGrid = grid == QueryGrid::Data1 || grid == QueryGrid::Data1AndData2;
    if (n <= 20 || n == 67) {
        l.pickers = AxisPickers::Retail;
    } else if (n == 62) {
        l.pickers = AxisPickers::Retail;
        l.switches[1] = false;
    } else if (n == 63 || n == 64) {
        // Numbers 63 and 64 are the rows with FX in kRows. The flex grid replaces the result grid
        // here, so the grid in the table and this branch have to change together.
        l.pickers = AxisPickers::Retail;
        l.summary = false;
        l.resultGrid = false;
        l.flexGrid = true;
        l.switches[0] = false;
        l.switches[2] = true;
    } else if (n == 65 || n == 66) {
        l.pickers = AxisPickers::EmptyOnly;
    } else {
        // Within 21 to 61 the summary is off for 41, 51 and 58 to 61, and the chart refresh is off
        // for 40 and 52. Thus 40 has a summary without chart refresh, and 51 the reverse.
        l.summary = !(n == 41 || n == 51 || (n >= 58 && n <= 61));
        l.chartRefresh = !(n == 40 || n == 52);
    }
    return l;
}

// Gives the starting values by field code. Today, this year and this month are stored as kinds and
// not as values, because the catalogue is built once and a stored date would go stale when the
// program runs past midnight.
QList<QueryDefault> defaultsOf(int n) {
    switch (n) {
    case 3: case 4: case 5: case 6: case 7:
        // Numbers 3 to 7 ask for one day and not for a range, so a single date is enough.
        return {{field::documentDate, DefaultKind::Today, {}}};
    case 40: case 55: case 56: case 57: case 59:
        // Only the start date gets a value; 55, 56 and 57 also have an end date, which gets no
        // default here.
        return {{field::periodStart, DefaultKind::Today, {}}};
    case 61:
        return {{field::analysisDimension, DefaultKind::Text, QStringLiteral("部门")},
                {field::comparisonMeasure, DefaultKind::Text, QStringLiteral("销售额")}};
    case 62: case 64:
        // Numbers 62 to 64 have runsAtOpen set in makeCatalogue, so these defaults supply the
        // period of that first run. Number 63 covers a whole year and therefore gets no month.
        return {{field::attendanceYear, DefaultKind::ThisYear, {}}, {field::attendanceMonth, DefaultKind::ThisMonth, {}}};
    case 63:
        return {{field::attendanceYear, DefaultKind::ThisYear, {}}};
    default:
        return {};
    }
}

// The listed numbers win over `withConditions`, which matters only for the rest: 3 gives Unchanged
// although it has a condition, 5 gives FirstCondition, and 20, which has none, gives NameRow.
StartRow startRowOf(int n, bool withConditions) {
    switch (n) {
    case 1: case 2: case 3: case 4: case 6: case 52: case 67:
        return StartRow::Unchanged;
    default:
        return withConditions ? StartRow::FirstCondition : StartRow::NameRow;
    }
}

// Fills an entry from the tables first and hands it to the describe functions last. The result
// keeps the order of kRows, which is the order findQuery searches.
QList<QueryEntry> makeCatalogue() {
    // The pointers lead into the constant kDetails and so stay valid. Should a number stand there
    // twice, the later row would replace the earlier one.
    QHash<int, const Detail*> details;
    for (const Detail& d : kDetails) details.insert(d.number, &d);
    QList<QueryEntry> rows;
    for (const Row& r : kRows) {
        QueryEntry e;
        e.number = r.number;
        e.name = QString::fromUtf8(r.name);
        e.menuItem = QString::fromUtf8(r.menuItem);
        e.procedureName = QString::fromUtf8(r.procedure);
        e.conditions = conditions(r.conditions);
        e.fixedColumns = codes(r.fixedColumns);
        // Number 40 is the daily report whose columns also depend on the storage places, which
        // placeColumns reads from the database.
        e.placeColumns = r.number == 40;
        e.defaults = defaultsOf(r.number);
        e.settlementListFirst = r.settlementFirst;
        e.runsAtOpen = r.number >= 62 && r.number <= 64;
        // Reads e.conditions, so it must come after they are filled; earlier, each number not
        // listed in startRowOf would get NameRow.
        e.startRow = startRowOf(r.number, !e.conditions.isEmpty());
        e.grid = r.grid;
        e.layout = layoutOf(r.number, r.grid);
        // value() gives a null pointer for a number without a detail row, and the entry then keeps
        // its default detail.
        if (const Detail* d = details.value(r.number)) {
            e.detail.lineTable = QString::fromUtf8(d->lineTable);
            e.detail.numberField = QString::fromUtf8(d->numberField);
            e.detail.stockDistribution = r.number == 34;
        }
        // Each function is handed every entry. describeOrderReports shows the pattern: it tests
        // the number, sets its procedure and flags, and leaves other entries alone. Since they run
        // after the table values are in place, whatever they write stands.
        describeRetailQueries(e);
        describeTradeQueries(e);
        describeAccountReports(e);
        describeOrderReports(e);
        rows << e;
    }
    return rows;
}

// ---------------------------------------------------------------- menus

QueryMenuNode query(const char* name, const char* caption, const char* queryName = nullptr) {
    QueryMenuNode n;
    n.name = QString::fromUtf8(name);
    n.caption = QString::fromUtf8(caption);
    n.action = MenuAction::OpenQuery;
    // Without `queryName` the caption serves as the query's name. The item captioned "投诉查询" passes
    // one, because its catalogue name is "投诉情况查询".
    n.queryName = QString::fromUtf8(queryName ? queryName : caption);
    return n;
}

// A hidden item naming a query the system does not provide: it starts nothing.
QueryMenuNode none(const char* name, const char* caption) {
    QueryMenuNode n;
    n.name = QString::fromUtf8(name);
    n.caption = QString::fromUtf8(caption);
    // Neither an action nor a query name is set, so both keep the defaults of QueryMenuNode.
    n.hidden = true;
    return n;
}

// For items that start a step other than a catalogue query; queryName stays unset. The caption
// "往来单位中和余额表" occurs twice in the menus: WLDWZHYEB opens query 46, while qz_wldazhyeb carries the
// export action, so callers must go by the action and not by the caption.
QueryMenuNode action(const char* name, const char* caption, MenuAction what) {
    QueryMenuNode n;
    n.name = QString::fromUtf8(name);
    n.caption = QString::fromUtf8(caption);
    n.action = what;
    return n;
}

// A submenu has a name of its own, but findNode matches only items, so that name never yields an
// action.
QueryMenuNode sub(const char* name, const char* caption, QList<QueryMenuNode> items) {
    QueryMenuNode n;
    n.kind = QueryMenuNode::Kind::Submenu;
    n.name = QString::fromUtf8(name);
    n.caption = QString::fromUtf8(caption);
    n.children = std::move(items);
    return n;
}

// The name stays empty; the kind is what keeps findNode from matching a separator when it is asked
// for an empty name.
QueryMenuNode separator() {
    QueryMenuNode n;
    n.kind = QueryMenuNode::Kind::Separator;
    return n;
}

QueryMenuTree menu(const char* name, const char* caption, int function, QList<QueryMenuNode> items) {
    return QueryMenuTree{QString::fromUtf8(name), QString::fromUtf8(caption), function, std::move(items)};
}

// Item names and query names repeat menuItem and name from kRows, so renaming a query means
// changing both places. The lists give the order of the entries, and submenus nest by placing
// sub() inside another list.
QList<QueryMenuTree> makeMenus() {
    return {
        menu("LSCX", "零售查询", 9,
             {query("LSJJBCX", "零售交接班查询"), query("LSDJMXCX", "零售单据明细查询"),
              sub("LSBRXSCX", "本日销售查询",
                  {query("LSSPXSHZ1", "本日商品销售汇总"), query("LSHWSPXSHZ", "货位商品销售汇总"),
                   query("LSBMXSCX", "部门销售查询"), query("LSSKYSKCX", "收款员收款查询"),
                   query("LSCXYXSCX", "促销员销售查询")}),
              sub("LSWRXSCX", "往日销售查询",
                  {query("LSMRXSHZ", "每日销售汇总"),
                   sub("WRXSHZ", "往日销售汇总", {query("LSSPXSHZ", "往日商品销售汇总"), query("LSXSHZ", "往日商品日销售汇总")}),
                   sub("LSBMXSHZ", "部门销售汇总",
                       {query("BMSPXSHZ", "部门商品销售汇总"), query("BMSPRXSHZ", "部门商品日销售汇总")}),
                   sub("LSSKYSKHZ", "收款员收款汇总", {query("SKYCKHZ", "收款员收款汇总"), query("CKYCKRHZ", "收款员日收款汇总")}),
                   sub("LSCXYXSHZ", "促销员销售汇总", {query("CXYXSHZ", "促销员销售汇总"), query("CXYRXSHZ", "促销员日销售汇总")}),
                   separator(), query("LSJYMXLS", "交易明细流水"), query("LSXSSKLS", "销售收款流水")}),
              sub("LSXSFX", "零售销售分析", {query("LSZHBJFX", "综合比较分析"), query("LSSPLSFX", "商品零售分析")})}),
        menu("ZSGCCX", "装饰工程查询", 39, {query("ZSGCSZMXCX", "装饰工程单查询")}),
        menu("GJCX", "购进查询", 40,
             {query("GJDJMXCX", "购进单据明细查询"), query("GJTCDJMXCX", "购进退出单据明细查询"),
              query("GJTBJDMXCX", "购进退补价单明细查询"), query("SPGJMXCX", "商品购进明细查询")}),
        menu("PFCX", "批发查询", 41,
             {query("PFDJMXCX", "批发单据明细查询"), query("PFTHDJMXCX", "批发退回单据明细查询"),
              query("PFTBJDJMXCX", "批发退补价单明细查询"), query("SPPFMXCX", "商品批发明细查询"), separator(),
              query("LINE19", "商品销售分布"),
              sub("KHGMFX", "客户购买分析",
                  {query("GMSPFB", "购买商品分布"), query("GMCNBJ", "购买能力比较"), query("XSJGBJ", "销售价格比较")})}),
        menu("KFCX", "库房查询", 42,
             {sub("KCSP", "库存商品", {query("KCYRB", "库存余额表"), query("SPKCFBCX", "商品库存分布查询")}),
              query("KCYJ", "商品库存预警"), query("SPJMB", "商品价目表"), separator(), none("HWSPDBCX", "货位商品调拨查询"),
              none("JGBDCX", "价格变动查询"), query("PDLSCX", "盘点历史查询"), query("BSBYCX", "报损报溢查询"),
              query("KCSPCZCX", "商品拆装查询")}),
        menu("YWZM", "业务帐目", 43,
             {sub("SPZY", "商品帐页", {query("SPZZZY", "商品总帐帐页"), none("HWSPZY", "货位商品帐页")}),
              sub("WLZY", "往来帐页", {query("GJDWWLZY", "购进单位往来帐页"), query("XSDWWLZY", "销售单位往来帐页")}),
              sub("WLDWHZB", "往来单位汇总表",
                  {query("BQGJDWWLHZB", "本期购进单位往来汇总表"), query("BQXSDWWLHZB", "本期销售单位往来汇总表"),
                   query("WLDWZHYEB", "往来单位中和余额表")}),
              sub("YSYFFX", "应收应付分析",
                  {query("GJDJPXZ", "购进单据平行帐"), query("XSDJPXZ", "销售单据平行帐"), query("YSKFX", "应收款分析"),
                   query("GJJSYC", "购进结算预测")}),
              sub("DingDan", "订单", {none("GouJinDingDan", "购进订单查询"), query("XianShouDianDan", "销售订单查询")})}),
        menu("ZBCX", "帐簿查询", 44, {query("ZBHZB", "帐簿汇总表"), query("KMHZB", "科目明细汇总"), query("ZLFX", "帐龄分析")}),
        menu("JCZC", "决策支持", 47,
             {query("DRJXCBB", "进销存报表"), query("DRCBLRB", "成本利润表"), query("DRWXSSPBB", "无销售商品报表"),
              none("DRXSBB", "当日销售报表"), separator(), none("BQJXCBB", "本期进销存报表"), none("BQCBLRB", "本期成本利润表"),
              none("BQWXSSPBB", "本期无销售商品报表"), none("JYKZ", "经营快照"), none("XSPHB", "销售排行"),
              query("JYZKFX", "经营总况分析"), none("JYLCFX", "经营历程分析"), separator(), query("KCJGFX", "库存结构分析"),
              none("SPQD", "商品全档"), query("XSZTFX", "销售状态分析"), query("TQBJ", "同期比较")}),
        menu("KQCX", "内务", 52,
             {sub("kaoqin", "考勤查询",
                  {query("RYCQJL", "人员出勤纪录"), query("GRKQTJ", "个人考勤统计"), none("RYQK", "人员情况"),
                   query("QYKQHZ", "企业考勤汇总")}),
              query("tousuchaxun", "投诉查询", "投诉情况查询"), query("zxqkcx", "咨询情况查询")}),
        // The two items that open something are shown: a hidden item nobody could choose.
        menu("TQVXMZBB", "特殊业务报表", 70,
             {query("ChengPinRuChangKuCunRiBaoBiao", "成品入仓库存日报表"),
              action("LJXSRBB", "累计销售日报表", MenuAction::CumulativeSalesReport),
              action("ZZKCBJD", "纸张库存报价单", MenuAction::PaperStockPriceListExport),
              action("qz_wldazhyeb", "往来单位中和余额表", MenuAction::TraderNetBalanceExport)}),
    };
}

}  // namespace

const QList<QueryEntry>& queryCatalogue() {
    // A function-local static is built at the first call, once even when threads race for it, and
    // lives until the program ends. References and pointers into it therefore stay valid for the
    // whole run.
    static const QList<QueryEntry> rows = makeCatalogue();
    return rows;
}

// Compares the name exactly, letter case and blanks included, and returns the first match. An
// unknown name gives nullptr, which the caller must test for.
const QueryEntry* findQuery(const QString& name) {
    for (const QueryEntry& e : queryCatalogue())
        if (e.name == name) return &e;
    return nullptr;
}

const QList<QueryMenuTree>& queryMenuTrees() {
    // Kept apart from the catalogue, so asking for the menus does not build the query entries.
    static const QList<QueryMenuTree> menus = makeMenus();
    return menus;
}

namespace {

// Searches depth first: a node, then its children, then the next sibling. The result points into
// `nodes`, so that list must outlive it; the static menu trees do.
const QueryMenuNode* findNode(const QList<QueryMenuNode>& nodes, const QString& name) {
    for (const QueryMenuNode& n : nodes) {
        if (n.kind == QueryMenuNode::Kind::Item && n.name == name) return &n;
        if (const QueryMenuNode* inner = findNode(n.children, name)) return inner;
    }
    return nullptr;
}

}  // namespace

// Goes through the trees in menu order and takes the first item of that name. KCYRB gives
// OpenQuery, although it sits inside the submenu KCSP; KCSP itself is no item and gives Nothing,
// as an unknown name does.
MenuAction queryMenuAction(const QString& menuItem) {
    for (const QueryMenuTree& tree : queryMenuTrees())
        if (const QueryMenuNode* n = findNode(tree.items, menuItem)) return n->action;
    return MenuAction::Nothing;
}

}  // namespace biz
