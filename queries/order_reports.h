#pragma once
// The finished-goods daily report and the sales-order query: the two procedures of their catalogue
// rows.

#include "queries/place_columns.h"

#include <QDate>
#include <QString>

namespace biz {

class QueryRun;

// The summary label of the daily report: the query name, an empty line, "日期：" and today, then
// "累计日期从 " the start " 到 " today, dates as yyyy-mm-dd (a blank start stays blank).
QString finishedGoodsLabel(const QString& name, const QDate& today, const QDate& start);

// The daily report: one row per goods (code and name patterns), today's and cumulative intake and
// wholesale out in smallest units, the total stock and the stock of every place. The cumulative
// columns count the documents dated from the start date to today; with a blank start date they stay
// empty. A figure stays empty when no document of its kind falls in its dates; with such documents
// a goods without lines in them gets an empty intake and a wholesale of 0. A wholesale line whose
// unit has no row counts its quantity as smallest units. A place added after the task opened gets
// its column at the next run.
void FinishedGoodsDailyReport(QueryRun& run);

// The sales orders whose header meets the header conditions and that have lines (meeting the goods
// conditions, when any is filled); the master grid stands on the last order. Goods conditions that
// no line meets give no orders.
void SalesOrderQuery(QueryRun& run);

}  // namespace biz
