#pragma once
// The two reports that write into a workbook the user keeps as a template: the paper stock price
// list and the trader net balance table. Each asks for the file, writes its values into the
// active sheet (headings, borders and print settings stay the template's) and saves it, then
// says so. A file that cannot be opened or saved gives its message and nothing is said saved; the
// file then stays as it was. The main window is disabled while the file is written and enabled
// again however the report ends. Both require the right of the queries.

#include <QString>

#include <optional>

namespace dao {
class Database;
}

namespace biz {

class DataSession;
struct PlaceLookupCache;

// What the reports ask of the program around them.
class WorkbookReportHost {
public:
    virtual ~WorkbookReportHost() = default;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // BuildSettlementList: every document not yet taken over appended to the settlement journal.
    virtual void buildSettlementList() = 0;
};

struct SheetCell {
    int row = 0;
    int column = 0;
    bool operator==(const SheetCell&) const = default;
};

// The price list's pages: 36 rows each, two blocks of 26 goods side by side (columns 1 to 10 and
// 12 to 21) from row 6. The first cell of goods n (counted from 1).
SheetCell priceListGoodsCell(qint64 goods);
// After goods n: where the running stock total goes when n closes a block (row 36p+32, column H
// or S), and where today's date goes when it closes a page (row 36p+34, column R).
std::optional<SheetCell> priceListTotalCell(qint64 goods);
std::optional<SheetCell> priceListDateCell(qint64 goods);

// The trader table: header rows at 60k+2, 58 traders under each. The row of trader n (from 1),
// and whether a header row follows it (two rows below).
int traderRow(qint64 trader);
std::optional<int> traderHeaderAfter(qint64 trader);

// 纸张库存报价单 and 往来单位中和余额表.
void PaperStockPriceListExport(DataSession& data, PlaceLookupCache& places, dao::Database& db,
                               WorkbookReportHost& host);
void TraderNetBalanceExport(DataSession& data, dao::Database& db, WorkbookReportHost& host);

}  // namespace biz
