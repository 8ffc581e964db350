#pragma once
// The routines through which the panes reach the workspace, set on the session. They live with
// the main window, which builds the panes.

namespace biz {

class Session;

// Sets on the session the routines through which the panes reach the workspace: the task list's
// routines and the dispatch's routines (the bar's tabs and options, also set up after a task is
// taken up from the task list); and has the task bar come into view when the open tasks are read. The main window's load runs it before the window's Form_Load,
// which resets the workspace.
void setWorkspaceRoutines(Session& session);

}  // namespace biz
