#pragma once
// What the property bar hands over to the subsystems built after the documents: the settlement
// dialog, the chart of accounts in the tree pane, the goods-units dialog and the report settings.
// The settlement work list itself is shown through the task list's routines
// (TaskListRoutines::showSettlementList), as a restored settlement task shows it. The program sets
// its implementation on the documents' session when the main window is built; without one (tests
// of the bar alone) these steps are left out.

namespace biz {

class PropertyBarNeighbours {
public:
    virtual ~PropertyBarNeighbours() = default;
    // Whether the settlement list shown in the line grid has at least one row.
    virtual bool settlementListHasRows() const = 0;
    // Shows the settlement dialog (not modally) and gives it the focus.
    virtual void showSettlementDialog() = 0;
    // Makes the tree pane visible and loads the chart of accounts into it.
    virtual void showAccountTree() = 0;
    // Prepares the goods-units dialog for the current task and shows it modally.
    virtual void showGoodsUnitsDialog() = 0;
    // The report field settings dialog (the button under the print options).
    virtual void showReportSettings() = 0;
};

}  // namespace biz
