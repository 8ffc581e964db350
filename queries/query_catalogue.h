#pragma once
// The one catalogue of queries: a row per query name with everything that opens, runs and shows
// it (its condition rows and how each becomes a clause, its result columns, defaults, the grids
// it fills, the layout of the query view, the detail lines of its master grid, and its procedure),
// and the query menus of the function panel, built from the same rows. The menus, the opening of
// a query task, the dispatch of "查询" and the query view all read it; nothing else lists queries.
//
// A procedure is either the plain one the row describes (empty the result table, one
// INSERT … SELECT over `source` with the filled conditions, bind, count and sum) or a small
// function of its own. A row with neither opens its task and answers "查询" with 尚未提供.

#include <QList>
#include <QString>
#include <QStringList>

namespace biz {

class QueryRun;

// How a condition row enters the clause.
enum class ClauseKind {
    DateFrom,  // " And T49 >= " the date
    DateTo,    // " And T49 <= " the date
    Equal,     // " And <code> = " the value as typed
    Pattern,   // " And <code> Like " the value anywhere in the field
};

struct QueryCondition {
    QString code;
    ClauseKind kind = ClauseKind::Equal;
};

// The display pane's grid that the procedure fills.
enum class QueryGrid {
    Data2,          // the result grid DBGrid2
    Data1,          // the master grid DBGrid1; DBGrid2 shows the lines of its current row
    FlexGrid,       // the statistics grid, filled cell by cell
    Data1AndData2,  // a direct selection into the master grid with its detail lines
};

enum class DefaultKind { Today, ThisYear, ThisMonth, Text };
struct QueryDefault {
    QString code;
    DefaultKind kind = DefaultKind::Today;
    QString text;  // DefaultKind::Text
};

// The property bar's current row once the task is open.
enum class StartRow { FirstCondition, NameRow, Unchanged };

// The axis pickers of the query view.
enum class AxisPickers {
    None,       // both hidden, the horizontal list empty
    Retail,     // horizontal and vertical shown: T47 T37 T49 T50 T21 T37 T69 / T14 T48
    EmptyOnly,  // horizontal and vertical shown; nothing added to either list
    Listed,     // horizontal and vertical shown, offering the layout's own codes
};

// What the query view shows for a query (the display pane's layout of its query name).
struct QueryViewLayout {
    bool summary = true;                              // Label1
    bool switches[3] = {true, true, false};           // 显示表格, 生成报表, 统计分析
    bool masterGrid = false;                          // DBGrid1
    bool resultGrid = true;                           // DBGrid2
    bool flexGrid = false;                            // MSHFlexGrid1
    AxisPickers pickers = AxisPickers::None;
    QStringList groupCodes;  // AxisPickers::Listed: the horizontal list, the first chosen
    QStringList sumCodes;    // AxisPickers::Listed: the vertical list, the first chosen
    bool chartRefresh = true;                         // Combo1_Click(0) after the layout
};

// Where the detail grid takes the lines of the master grid's current row.
struct DetailSource {
    QString lineTable;      // empty: no detail lines
    QString numberField;    // the master column that ties a line to its document
    bool stockDistribution = false;  // the stock of the goods in each storage place (CaXunTemp)
};

struct SummaryItem {
    QString expression;  // what is summed: a code ("T14") or an expression over the result table
    QString caption;     // "总应收金额合计"
};

using QueryProcedure = void (*)(QueryRun&);

struct QueryEntry {
    int number = 0;
    QString name;           // the query name, written into T189 and compared exactly
    QString menuItem;       // the menu item that opens it
    QString procedureName;  // the name its procedure goes by
    QList<QueryCondition> conditions;  // the rows after T189, in order
    QStringList fixedColumns;          // empty: the QueryFieldList of the name
    bool placeColumns = false;         // one further column per storage place
    QList<QueryDefault> defaults;
    bool settlementListFirst = false;
    bool runsAtOpen = false;
    StartRow startRow = StartRow::FirstCondition;
    QueryGrid grid = QueryGrid::Data2;
    QueryViewLayout layout;
    DetailSource detail;

    // The plain procedure: the source table of its INSERT … SELECT of the column list, the guard
    // that an empty clause becomes (empty: none), the summary items, and whether the bound master
    // moves to its last row. A row without `source` and without `procedure` has not landed.
    QString source;
    QString guard;
    QList<SummaryItem> summary;
    bool noSummary = false;  // three blanks instead of the summary text
    bool moveLast = false;
    QueryProcedure procedure = nullptr;

    bool landed() const { return procedure != nullptr || !source.isEmpty(); }
    // The data control the procedure binds: 1 (Data1) or 2 (Data2).
    int boundData() const { return grid == QueryGrid::Data1 || grid == QueryGrid::Data1AndData2 ? 1 : 2; }
};

// Every query, in the order the names are compared.
const QList<QueryEntry>& queryCatalogue();
// The entry of exactly that name; nullptr for any other.
const QueryEntry* findQuery(const QString& name);

// ---------------------------------------------------------------- menus

// What choosing a menu item does.
enum class MenuAction {
    Nothing,                  // a hidden item naming a query the system does not provide
    OpenQuery,                // OpenQueryTask with the item's query name
    CumulativeSalesReport,    // the text report 累计销售日报表
    PaperStockPriceListExport,  // writes a workbook, opens no task
    TraderNetBalanceExport,     // writes a workbook, opens no task
};

struct QueryMenuNode {
    enum class Kind { Item, Submenu, Separator };
    Kind kind = Kind::Item;
    QString name;     // the object name (LSJJBCX)
    QString caption;  // the text
    bool hidden = false;
    MenuAction action = MenuAction::Nothing;
    QString queryName;  // MenuAction::OpenQuery
    QList<QueryMenuNode> children;  // Kind::Submenu
};

struct QueryMenuTree {
    QString name;     // LSCX
    QString caption;  // 零售查询
    int function = 0;  // the function-panel button that pops it up
    QList<QueryMenuNode> items;
};

// The ten query menus, in the function panel's order.
const QList<QueryMenuTree>& queryMenuTrees();
// What the item of that object name does; Nothing for a name of no item.
MenuAction queryMenuAction(const QString& menuItem);

// ---------------------------------------------------------------- procedures

// The procedures of the rows, by group: each group's unit fills the rows it runs (a plain
// procedure's source, guard and summary, or a function of its own) and leaves every other row as
// it is. A row no group fills opens its task and answers "查询" with 尚未提供.
//
// Counter retail: shift hand-over, voucher lists, day and range summaries, journals, analyses.
void describeRetailQueries(QueryEntry& entry);
// Purchase, wholesale, stock, attendance and service records.
void describeTradeQueries(QueryEntry& entry);
// Trader accounts, receivables, books, goods ledger, profit and period analyses.
void describeAccountReports(QueryEntry& entry);
// The finished-goods daily report and the sales orders.
void describeOrderReports(QueryEntry& entry);

}  // namespace biz
