#pragma once
// What the workspace asks of the property bar's window beyond its state (propertyBar()): whether
// it is shown, and the focus for its grid. The pane hands itself over when it is built and takes
// itself back when it goes; without it (in tests of logic) the steps that show something are left
// out.

namespace biz {

class PropertyBarPaneView {
public:
    virtual ~PropertyBarPaneView() = default;
    virtual bool paneShown() const = 0;
    virtual void focusGrid() = 0;
};

PropertyBarPaneView* propertyBarPaneView();
void setPropertyBarPaneView(PropertyBarPaneView* view);

// Whether this run has the pane and it is shown.
bool propertyBarVisible();

}  // namespace biz
