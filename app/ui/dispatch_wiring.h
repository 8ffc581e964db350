#pragma once
// The function dispatch wired to the windows: the display pane's presses run through it, and it
// reaches the main window, the reader's keyboard hook and the query menus through the program's
// DispatchWindows. The function panel fills the seams while it lives.

#include <QPoint>
#include <optional>

class QWidget;

namespace biz {

class DispatchWindows;

// Where the query menu of a pressed button pops up: the function panel's part in the dispatch.
class QueryMenuAnchor {
public:
    virtual ~QueryMenuAnchor() = default;
    // The widget the menu belongs to.
    virtual QWidget* menuParent() = 0;
    // Under the button of function `number`, in global points; nullopt for a button not loaded.
    virtual std::optional<QPoint> queryMenuPosition(int number) const = 0;
};

// Fills the seams through which others press a function (the display pane's command file and
// navigation page press a button with their call marker) and hands the program's windows to
// the dispatch. `install` false empties them again.
void installFunctionDispatch(bool install = true);
// The same for a function panel that comes: the query menus pop up under its buttons until it
// goes (removeFunctionDispatch), when the seams are emptied again.
void installFunctionDispatch(QueryMenuAnchor& panel);
void removeFunctionDispatch(const QueryMenuAnchor& panel);

// The program's windows as the dispatch sees them.
DispatchWindows& programDispatchWindows();

}  // namespace biz
