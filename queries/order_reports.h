#pragma once
// The finished-goods daily report and the sales-order query: the two procedures of their catalogue
// rows, and the storage-place columns of the daily report's result table.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace biz {

class QueryRun;

// A storage place as a column of the daily report: its INDEX (which names its stock table) and the
// column it fills. The column is the place's name (T22, trimmed); a name that an earlier place or
// one of `taken` already gives (letter case aside), or a blank one, is followed by the place's
// INDEX, so that two places never share a column.
struct PlaceColumn {
    QString index;
    QString column;
};
QList<PlaceColumn> placeColumns(dao::Database& db, const QStringList& taken = {});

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
