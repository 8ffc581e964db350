#pragma once
// The routines of the workspace that reach into the panes above it (the property bar's tab
// handling, the display pane's window state), and the filling of the seams through which the
// shell and the panes reach the workspace. They live with the main window, which builds the panes.

namespace biz {

// SetPropertyBarNewMode: unless the line grid is busy (its data control's tool tip reads as the
// number 1) or "新建" is selected already, selects "新建" as a click would (the bar's handler
// runs); for 帐簿维护 it then reruns the bar's tab handler with the current tab and fills the
// document defaults. Nothing without a property bar.
void SetPropertyBarNewMode();

// ResetWorkspace: the panes placed for the current kind (ApplyTaskLayout; after a task was left
// the kind is empty, which gives the arrangement without a task), the display pane given the
// window state its remembered tag (Form4.Frame4.Tag) holds as a number, the line grid bound to the empty "Select * From Temp"
// of the business database, and the exit label refreshed. Errors go to the caller.
void ResetWorkspace();

// Fills the seams through which the shell and the panes reach the workspace:
// shellHooks().resetWorkspace, taskPaneHooks().restoreTaskState, the main window's
// applyTaskLayout, saveTaskLayout and saveTaskState, the dispatch's setupPropertyTabs, the
// property bar's setPropertyBarNewMode and updateDockCaptions, and the line grid's
// autoFitGridColumns. `install` false empties them again. Call it once the program starts
// (before the main window's load, which resets the workspace).
void installWorkspaceHooks(bool install = true);

}  // namespace biz
