/*
 * Fills in a trade query's catalogue entry according to its number, so that running the entry
 * reaches the right procedure. Numbers in the master list table take source, guard and summary
 * from there and share one procedure; the others are set one by one in a switch.
 */
#include "queries/attendance_queries.h"
#include "queries/query_catalogue.h"
#include "queries/trade_folds.h"
#include "queries/trade_lists.h"
#include "queries/trade_stock.h"
#include "schema/field_codes.h"

namespace biz {

void describeTradeQueries(QueryEntry& e) {
    // The table is asked first, so a number listed there never reaches the switch. Number 21, for
    // example, gets runMasterList, which looks its list up again by the entry's number.
    if (const MasterList* list = findMasterList(e.number)) {
        e.source = list->header;
        e.guard = list->guard;
        e.summary = list->summary;
        e.noSummary = list->noSummary;
        e.procedure = runMasterList;
        return;
    }
    switch (e.number) {
    // No source is set here, since the procedure names its voucher and line tables itself.
    case 24: e.procedure = runGoodsPurchaseLines;
        e.summary = {{field::amount, QStringLiteral("金额合计")},
                     {field::amountWithTax, QStringLiteral("价税合计")},
                     {field::retailAmount, QStringLiteral("零售金额合计")}};
        break;
    case 28: e.procedure = runGoodsWholesaleLines;
        e.summary = {{field::amount, QStringLiteral("金额合计")},
                     {field::amountWithTax, QStringLiteral("价税合计")},
                     {field::profitAmount, QStringLiteral("预期利润合计")}};
        break;
    case 29: e.procedure = runGoodsSalesDistribution; break;
    case 30: e.procedure = runCustomerGoodsDistribution; break;
    case 31: e.procedure = runCustomerPurchasingPower; break;
    case 32: e.procedure = runSalesPriceComparison; break;
    case 33: e.procedure = runStockBalance;
        e.summary = {{field::stockAmount, QStringLiteral("库存金额合计")}};
        break;
    case 34: e.procedure = runStockDistribution;
        e.summary = {{field::stockAmount, QStringLiteral("库存金额合计")}};
        break;
    case 35: e.procedure = runStockWarning; break;
    case 62: e.procedure = runAttendanceRecord; break;
    case 63: e.procedure = runCompanyAttendanceSummary; break;
    case 64: e.procedure = runPersonalAttendanceStatistics; break;
    // runServiceRecords selects from and counts the entry's source, so 65 and 66 differ only in
    // that table.
    case 65: e.source = QStringLiteral("ZhiXunDan_All"); e.procedure = runServiceRecords; break;
    case 66: e.source = QStringLiteral("TouShuDan_All"); e.procedure = runServiceRecords; break;
    // Other numbers leave the entry unchanged.
    default: break;
    }
}

}  // namespace biz
