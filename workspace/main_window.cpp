/*
 * Forwards to the current session's main window view and routines, looked up on each call.
 */
#include "workspace/main_window.h"

#include "workspace/workspace_session.h"

namespace biz {

MainWindowView& mainWindowView() { return currentWorkspaceSession().mainWindowView(); }

MainWindowRoutines& mainWindowRoutines() { return currentWorkspaceSession().mainWindowRoutines(); }

}  // namespace biz
