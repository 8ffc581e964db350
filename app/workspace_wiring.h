#pragma once
// The routine of the workspace that reaches into the property bar's tab handling, and the filling of the seams through which the
// shell and the panes reach the workspace. They live with the main window, which builds the panes.

namespace biz {

// SetPropertyBarNewMode: unless the line grid is busy (its data control's tool tip reads as the
// number 1) or "新建" is selected already, selects "新建" as a click would (the bar's handler
// runs); for 帐簿维护 it then reruns the bar's tab handler with the current tab and fills the
// document defaults. Nothing without a property bar.
void SetPropertyBarNewMode();


// Fills the seams through which the panes reach the workspace: the task list's routines, the
// dispatch's routines (the bar's tabs and options, also set up after a task is taken up from
// the task list), the
// property bar's setPropertyBarNewMode and updateDockCaptions, and the line grid's
// autoFitGridColumns. `install` false empties them again. Call it once the program starts
// (before the main window's load, which resets the workspace).
void installWorkspaceHooks(bool install = true);

}  // namespace biz
