/*
 * Keeps the page and zoom selections within their lists, refusing a value outside them and
 * signalling a selection only when it changes.
 */
#include "printing/preview_pages.h"

namespace biz {

const QList<int>& PreviewPages::zoomSteps() {
    static const QList<int> steps{25, 50, 75, 100, 125, 150, 175, 200};
    return steps;
}

void PreviewPages::setPageCount(int count) {
    pageCount_ = qMax(0, count);
    // No pageSelected follows from here: a listener must take the new selection, page 1 or none,
    // from pagesListed.
    currentPage_ = pageCount_ > 0 ? 1 : 0;
    Q_EMIT pagesListed();
}

bool PreviewPages::selectPage(int page) {
    if (page < 1 || page > pageCount_) return false;
    if (page != currentPage_) {
        currentPage_ = page;
        Q_EMIT pageSelected(page);
    }
    return true;
}

bool PreviewPages::selectZoom(int index) {
    if (index < 0 || index >= zoomSteps().size()) return false;
    if (index != zoomIndex_) {
        zoomIndex_ = index;
        Q_EMIT zoomSelected(index);
    }
    return true;
}

void PreviewPages::reset() {
    previewZoom_ = 1.0f;
    selectZoom(kInitialZoomIndex);
    setPageCount(0);
}

}  // namespace biz
