#pragma once
// What the query framework asks of the display pane's query view, and what it asks of the
// subsystems around it. The pane implements the view and sets it on the queries' session while it
// lives; until then (tests of logic alone) a stand-in keeps the record sources, tags and the
// summary it is given, so a run can be followed without a window.

#include <QString>

#include <optional>

namespace biz {

// The two data controls: 1 feeds the master grid DBGrid1, 2 the result or detail grid DBGrid2.
class QueryPaneView {
public:
    virtual ~QueryPaneView() = default;
    // A query task opens: the grids captioned "单据" and "单据明细", the summary showing the idle
    // text, the statistics grid emptied.
    virtual void prepareQueryView() = 0;
    // Points a data control at a record source without opening it.
    virtual void setSource(int data, const QString& connection, const QString& recordSource) = 0;
    // Binds a data control: its record source and tag become `recordSource`, and it is opened anew
    // (the grid shows the rows through the lazy model, never all of them at once). Errors of the
    // engine go to the caller.
    virtual void bind(int data, const QString& connection, const QString& recordSource, bool setTag = true) = 0;
    // Reopens a data control on the record source it has (the grid shows its rows afresh).
    virtual void requery(int data) = 0;
    virtual QString recordSource(int data) const = 0;
    virtual QString tag(int data) const = 0;
    // Moves a data control to its last row, when it has rows.
    virtual void moveLast(int data) = 0;
    virtual QString summary() const = 0;
    virtual void setSummary(const QString& text) = 0;
    // Whether a grid (1 DBGrid1, 2 DBGrid2) is visible.
    virtual bool gridShown(int grid) const = 0;
    // Whether the master grid's data control has rows.
    virtual bool masterHasRows() const = 0;
    // The text of the master grid's current row in the column named `column` (a field code or a
    // caption); nothing when no column has that name or there is no current row.
    virtual std::optional<QString> masterText(const QString& column) const = 0;
    // The master grid's current-row memory (DBGrid1.Tag), blanked before a run.
    virtual void clearMasterRowMemory() = 0;
    // The pane laid out for the current task (BianHua).
    virtual void layout() = 0;
};

// What the framework asks of the subsystems around it that have not all landed: the settlement
// list some queries rebuild first, the text report of the special-reports menu and the two
// workbook reports. The program sets its own; the stand-in says each is not available.
class QueryNeighbours {
public:
    virtual ~QueryNeighbours() = default;
    // BuildSettlementList: every unsettled document appended to the settlement journal.
    virtual void buildSettlementList() = 0;
    // The cumulative daily sales report in its text window (shown, focused, filled).
    virtual void showCumulativeSalesReport() = 0;
    virtual void exportPaperStockPriceList() = 0;
    virtual void exportTraderNetBalance() = 0;
};

}  // namespace biz
