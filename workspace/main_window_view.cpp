#include "workspace/main_window_view.h"

#include "workspace/workspace_session.h"

namespace biz {

MainWindowView& mainWindowView() { return currentWorkspaceSession().mainWindowView(); }

MainWindowRoutines& mainWindowRoutines() { return currentWorkspaceSession().mainWindowRoutines(); }

}  // namespace biz
