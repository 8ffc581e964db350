#pragma once
// The filling of the seams through which the panes reach the workspace. It lives with the main
// window, which builds the panes.

namespace biz {

// Fills the seams through which the panes reach the workspace: the task list's routines, the
// dispatch's routines (the bar's tabs and options, also set up after a task is taken up from
// the task list), and the line grid's autoFitGridColumns. `install` false empties them again.
// Call it once the program starts (before the main window's load, which resets the workspace).
void installWorkspaceHooks(bool install = true);

}  // namespace biz
