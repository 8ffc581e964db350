#pragma once
// What the print preview shows, kept apart from its window: the page list (one entry per closed
// page of the spool, the page selected in it), the zoom list and the drawing scale. The spool
// engine fills the page list after every closed page; the preview window shows and edits this
// model, the print dialog reads it.
//
// The window itself is reached through PreviewHost, which the window layer implements and the
// application sets on the printing's session when it builds the main window.

#include <QList>
#include <QObject>

namespace biz {

class PreviewPages : public QObject {
    Q_OBJECT
public:
    // The zoom list's items, percent.
    static const QList<int>& zoomSteps();
    // The zoom a new preview starts at: "100".
    static constexpr int kInitialZoomIndex = 3;

    int pageCount() const { return pageCount_; }
    // The page selected in the page list, 1-based; 0 when the list is empty.
    int currentPage() const { return currentPage_; }
    // Lists the pages 1 to `count` and selects the first (none when `count` is 0).
    void setPageCount(int count);
    // Selects a listed page; false (and no change) for a page that is not listed.
    bool selectPage(int page);

    int zoomIndex() const { return zoomIndex_; }
    int zoomPercent() const { return zoomSteps().at(zoomIndex_); }
    // Selects a zoom step; false (and no change) outside the list.
    bool selectZoom(int index);

    // The ratio of the drawn page's height to the page's own height (1 at 100 %), as the
    // preview last sized its page picture.
    float previewZoom() const { return previewZoom_; }
    void setPreviewZoom(float zoom) { previewZoom_ = zoom; }

    // Empty page list, zoom 100, scale 1: the state of a fresh preview.
    void reset();

Q_SIGNALS:
    void pagesListed();         // the page list was filled anew
    void pageSelected(int page);
    void zoomSelected(int index);

private:
    int pageCount_ = 0;
    int currentPage_ = 0;
    int zoomIndex_ = kInitialZoomIndex;
    float previewZoom_ = 1.0f;
};


// The preview window as the spool engine sees it.
class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    virtual bool isPreviewOpen() const = 0;
    // Shows the preview (a new window when none is open) on the pages listed; true when it did.
    virtual bool showPreview() = 0;
    // Closes the preview window. Closing it by hand starts an empty spool (TempInit); this call
    // comes from the engine, which does that itself.
    virtual void closePreview() = 0;
};

// The rest of the main window as the preview sees it.
class PreviewNeighbours {
public:
    virtual ~PreviewNeighbours() = default;
    // The user has panned a page of the preview: the display pane's banner stops scrolling.
    virtual void previewPanned() = 0;
};


}  // namespace biz
