#pragma once
// The document lists of purchases, wholesale and the stock documents, the two lists of single
// purchase and wholesale lines, and the service records.
//
// The master lists are one table: for each query its header table and number field, the columns
// its insert copies (or the query's configured list), its conditions in the order they are read,
// the guard an empty clause becomes, what it works out per document and its summary. Their lines
// show under the master row through the catalogue's detail grid.

#include "queries/query_catalogue.h"

#include <QList>
#include <QString>

namespace biz {

class QueryRun;

struct MasterList {
    int number = 0;
    QString header;          // the header table the insert reads
    QString numberField;     // the document number
    QString insertColumns;   // empty: the configured list of the query
    QString readOrder;       // the condition codes in the order the clause is built
    QString guard;           // what an empty clause becomes; empty: no guard
    QueryProcedure perDocument = nullptr;  // what is worked out per listed document
    QList<SummaryItem> summary;
    bool noSummary = false;  // three blanks instead of the summary
};

// Every master list, in catalogue order.
const QList<MasterList>& masterLists();
const MasterList* findMasterList(int number);

// The master lists' procedure: empty, insert the headers the conditions select, the per-document
// step, bind the master grid, summary.
void runMasterList(QueryRun& run);

// The lines of purchase vouchers (商品购进明细查询) and of wholesale vouchers (商品批发明细查询):
// the date bounds choose vouchers, the goods, name and place conditions the lines. Without a date
// bound the goods conditions alone choose, from vouchers of every date; with one, only lines of
// vouchers in the range are taken (none when the range holds no voucher); with no condition at
// all nothing is listed.
void runGoodsPurchaseLines(QueryRun& run);
void runGoodsWholesaleLines(QueryRun& run);

// The consultation and complaint records: the grid is bound straight to a selection of the
// record table; the summary counts them.
void runServiceRecords(QueryRun& run);

}  // namespace biz
