#pragma once
// What the workspace asks of the property bar's window beyond its state (PropertyBar): whether
// it is shown, the focus for its grid, and its tab handling run again. The pane sets itself on the
// session when it is built and takes itself back when it goes; until then (in tests of logic) the
// session's do-nothing one answers.

namespace biz {

class PropertyBarPaneView {
public:
    virtual ~PropertyBarPaneView() = default;
    // False only for the session's stand-in while the run has no property bar pane.
    virtual bool isPresent() const { return true; }
    virtual bool paneShown() const = 0;
    virtual void focusGrid() = 0;
    // The bar's tab handling for the current tab, as a click on that tab runs it.
    virtual void rerunTabHandling() = 0;
};

// Whether this run has the pane and it is shown.
bool propertyBarVisible(const PropertyBarPaneView& pane);

}  // namespace biz
