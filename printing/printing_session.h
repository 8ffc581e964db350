#pragma once
// The printing's part of the program session: the pages of the spool file the preview shows, and
// the windows printing reaches: the preview window, the rest of the main window as the preview
// sees it, and the display pane's query result. Until the program hands its own over, a
// do-nothing one stands in: no preview is shown or closed, panning tells nobody, and there is no
// query result to print.

#include "documents/document_session.h"
#include "printing/preview_pages.h"
#include "printing/query_result_view.h"
#include "printing/spool_fonts.h"
#include "printing/spool_state.h"
#include "runtime/held.h"

namespace biz {

class PrintingSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession,
                                                   platform::PlatformSession, DataSession, WorkspaceSession,
                                                   DocumentSession> {
public:
    explicit PrintingSession(const Refs& lower);
    ~PrintingSession();

    PreviewPages& previewPages() { return previewPages_; }
    SpoolState& spoolState() { return spoolState_; }
    // Points the spool at another folder (tests); an empty text returns to the private folder.
    void setSpoolFolder(const QString& folder) { spoolState_.setFolder(folder); }
    // How the spool's writers measure text; a setter hands another over (tests: fixed metrics),
    // nullptr gives the font metrics back.
    TextMeasure& textMeasure() { return textMeasure_.get(); }
    void setTextMeasure(TextMeasure* measure) { textMeasure_.set(measure); }

    // A `use` hands a window over (not owned); nullptr gives the do-nothing one back.
    PreviewHost& previewHost() { return previewHost_.get(); }
    void usePreviewHost(PreviewHost* host) { previewHost_.set(host); }
    PreviewNeighbours& previewNeighbours() { return previewNeighbours_.get(); }
    void usePreviewNeighbours(PreviewNeighbours* neighbours) { previewNeighbours_.set(neighbours); }
    QueryResultView& queryResultView() { return queryResultView_.get(); }
    void useQueryResultView(QueryResultView* view) { queryResultView_.set(view); }

    // Opens the preview when the spool holds pages to show and a window shows them; true when it
    // did. Print jobs call it as they end with pages left for the user.
    bool showPrintPreview();
    // Closes the preview window when one is open.
    void closePrintPreview();

private:
    PreviewPages previewPages_;
    SpoolState spoolState_;
    runtime::Held<TextMeasure> textMeasure_;
    runtime::Held<PreviewHost> previewHost_;
    runtime::Held<PreviewNeighbours> previewNeighbours_;
    runtime::Held<QueryResultView> queryResultView_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::PrintingSession, Holder> {
public:
    biz::PrintingSession& printing() const { return Holder::template of<biz::PrintingSession>(*this); }
};

}  // namespace runtime
