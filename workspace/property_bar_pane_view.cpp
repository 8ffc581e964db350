/*
 * Answers whether a pane is shown by asking the pane itself.
 */
#include "workspace/property_bar_pane_view.h"

namespace biz {

bool propertyBarVisible(const PropertyBarPaneView& pane) { return pane.paneShown(); }

}  // namespace biz
