#pragma once
// The account and decision reports: trader pages and period summaries, voucher parallel accounts,
// receivables by dimension, ageing, account books, and the decision-support analyses. Each is a
// catalogue row; where a report cannot be one set-based statement, a small procedure of its own
// (in this unit or in account_analyses) finishes it.

#include "runtime/variant.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace biz {

class QueryRun;

// A dimension the user picks (T267) and the journal columns it groups by. A value that is none of
// the four falls back to a dimension named by the report ("明细" for rows without grouping).
struct ReportDimension {
    QString name;         // "交易商", "部门", "职员", "商品", or the fallback
    QStringList columns;  // the grouping columns; empty for "明细"
};
// The dimension a value names, compared exactly (no trimming); `fallback` for any other value.
ReportDimension reportDimension(const QString& value, const QString& fallback);

// The age bucket column of a journal row dated `rowDay` on `today` (date serials, time parts
// dropped): T268 up to 30 days (a row dated later than today included), T269 to 60, T270 to 90,
// T271 beyond.
QString ageingBucket(double rowDay, double today);

// The procedures of the analyses that need more than statements of the catalogue row.
void InOutStockReport(QueryRun& run);
void CostProfitReport(QueryRun& run);
void UnsoldGoodsReport(QueryRun& run);
void StockStructureAnalysis(QueryRun& run);
void BusinessOverviewAnalysis(QueryRun& run);
void GoodsLedgerQuery(QueryRun& run);
void SalesStatusAnalysis(QueryRun& run);

// The dimension row's value read as a dimension; a value that is none of the four is written back
// into the bar as `fallback`, so that the bar shows what was run.
ReportDimension readReportDimension(QueryRun& run, const QString& fallback);

// The clause of a report's date rows only (its other rows it reads itself).
struct QueryClause;
QueryClause reportDateClause(const QueryRun& run);

// The expected profit of the journal rows the condition `where` selects (counter-retail and
// wholesale rows): each row's amount (wholesale with VAT: net of the first line's rate) less its
// quantity at the cost of the snapshot of its own document and goods. A row without snapshot, or
// a wholesale row without header or of another tax kind, adds nothing.
double SumExpectedProfit(dao::Database& db, const QString& where, const QList<runtime::Variant>& parameters = {});

}  // namespace biz
