#include "printing/printing_session.h"

#include "runtime/variant.h"

#include <QtGlobal>

namespace biz {

namespace {

class NoPreviewHost : public PreviewHost {
public:
    bool isPreviewOpen() const override { return false; }
    bool showPreview() override { return false; }
    void closePreview() override {}
};

class NoPreviewNeighbours : public PreviewNeighbours {
public:
    void previewPanned() override {}
};

class NoQueryResultView : public QueryResultView {
public:
    bool resultShown() const override { return false; }
    bool summaryShown() const override { return false; }
    QString summaryText() const override { return {}; }
    bool masterGridShown() const override { return false; }
    bool detailGridShown() const override { return false; }
    QString masterStatement() const override { return {}; }
    QString detailStatement() const override { return {}; }
    bool hasMasterRecord() const override { return false; }
    runtime::Variant masterValue(const QString&) const override { return {}; }
};

}  // namespace

struct PrintingSession::DoNothing {
    NoPreviewHost previewHost;
    NoPreviewNeighbours previewNeighbours;
    NoQueryResultView queryResultView;
};

PrintingSession::PrintingSession()
    : doNothing_(std::make_unique<DoNothing>()),
      previewHost_(&doNothing_->previewHost),
      previewNeighbours_(&doNothing_->previewNeighbours),
      queryResultView_(&doNothing_->queryResultView) {}

PrintingSession::~PrintingSession() = default;

void PrintingSession::usePreviewHost(PreviewHost* host) { previewHost_ = host ? host : &doNothing_->previewHost; }
void PrintingSession::usePreviewNeighbours(PreviewNeighbours* neighbours) {
    previewNeighbours_ = neighbours ? neighbours : &doNothing_->previewNeighbours;
}
void PrintingSession::useQueryResultView(QueryResultView* view) {
    queryResultView_ = view ? view : &doNothing_->queryResultView;
}

PrintingSession& currentPrintingSession() {
    auto* session = dynamic_cast<PrintingSession*>(&currentSession());
    if (!session) qFatal("the program's session has no PrintingSession part");
    return *session;
}

}  // namespace biz
