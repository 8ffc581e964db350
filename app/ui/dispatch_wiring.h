#pragma once
// The function dispatch wired to the windows: the display pane's presses run through it, and it
// reaches the main window, the reader's keyboard hook and the query menus through the program's
// DispatchWindows. The function panel fills the seams while it lives.

namespace biz {

class DispatchWindows;

// Fills the seams through which others press a function (the display pane's command file and
// navigation page press a button with their call marker) and hands the program's windows to
// the dispatch. `install` false empties them again.
void installFunctionDispatch(bool install = true);

// The program's windows as the dispatch sees them.
DispatchWindows& programDispatchWindows();

}  // namespace biz
