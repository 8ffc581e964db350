#include "workspace/property_bar_pane_view.h"

#include "workspace/workspace_session.h"

namespace biz {

PropertyBarPaneView& propertyBarPaneView() { return currentWorkspaceSession().propertyBarPaneView(); }

bool propertyBarVisible() { return propertyBarPaneView().paneShown(); }

}  // namespace biz
