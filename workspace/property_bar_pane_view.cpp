#include "workspace/property_bar_pane_view.h"

namespace biz {

bool propertyBarVisible() { return propertyBarPaneView().paneShown(); }

}  // namespace biz
