#pragma once
// What the workspace asks of the property bar's window beyond its state (propertyBar()): whether
// it is shown, the focus for its grid, and its tab handling run again. The pane hands itself over
// when it is built and takes itself back when it goes; without it (in tests of logic) the steps
// that show something are left out.

namespace biz {

class PropertyBarPaneView {
public:
    virtual ~PropertyBarPaneView() = default;
    virtual bool paneShown() const = 0;
    virtual void focusGrid() = 0;
    // The bar's tab handling for the current tab, as a click on that tab runs it.
    virtual void rerunTabHandling() = 0;
};

PropertyBarPaneView* propertyBarPaneView();
void setPropertyBarPaneView(PropertyBarPaneView* view);

// Whether this run has the pane and it is shown.
bool propertyBarVisible();

}  // namespace biz
