/*
 * Keeps a pointer to the registered pane without owning it; with none registered, the bar counts
 * as hidden.
 */
#include "workspace/property_bar_pane.h"

namespace biz {

namespace {
PropertyBarPaneView* g_view = nullptr;
}  // namespace

PropertyBarPaneView* propertyBarPaneView() { return g_view; }

void setPropertyBarPaneView(PropertyBarPaneView* view) { g_view = view; }

bool propertyBarVisible() { return g_view && g_view->paneShown(); }

}  // namespace biz
