#pragma once
// The printing's part of the program session: the pages of the spool file the preview shows, and
// the windows printing reaches: the preview window, the rest of the main window as the preview
// sees it, and the display pane's query result. Until the program hands its own over, a
// do-nothing one stands in: no preview is shown or closed, panning tells nobody, and there is no
// query result to print.

#include "documents/document_session.h"
#include "printing/preview_pages.h"
#include "printing/print_preparation.h"

#include <memory>

namespace biz {

class PrintingSession : public DocumentSession {
public:
    PrintingSession();
    ~PrintingSession() override;

    PreviewPages& previewPages() { return previewPages_; }

    // A `use` hands a window over (not owned); nullptr gives the do-nothing one back.
    PreviewHost& previewHost() { return *previewHost_; }
    void usePreviewHost(PreviewHost* host);
    PreviewNeighbours& previewNeighbours() { return *previewNeighbours_; }
    void usePreviewNeighbours(PreviewNeighbours* neighbours);
    QueryResultView& queryResultView() { return *queryResultView_; }
    void useQueryResultView(QueryResultView* view);

private:
    struct DoNothing;

    PreviewPages previewPages_;
    std::unique_ptr<DoNothing> doNothing_;
    PreviewHost* previewHost_;
    PreviewNeighbours* previewNeighbours_;
    QueryResultView* queryResultView_;
};

// The newest printing session alive, for the code that does not yet receive it by reference.
PrintingSession& currentPrintingSession();

}  // namespace biz
