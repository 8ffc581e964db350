#include "printing/printing_session.h"

#include "runtime/variant.h"

#include <QtGlobal>

namespace biz {

namespace {

class NoPreviewHost : public PreviewHost {
public:
    // Being never open, this host is not asked to close anything by closePrintPreview.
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

PrintingSession::PrintingSession(const Refs& lower)
    : LowerParts(lower),
      textMeasure_(fontMetricsMeasure()),
      previewHost_(std::in_place_type<NoPreviewHost>),
      previewNeighbours_(std::in_place_type<NoPreviewNeighbours>),
      queryResultView_(std::in_place_type<NoQueryResultView>) {}

PrintingSession::~PrintingSession() = default;

bool PrintingSession::showPrintPreview() { return previewPages_.pageCount() > 0 && previewHost().showPreview(); }

void PrintingSession::closePrintPreview() {
    PreviewHost& host = previewHost();
    if (host.isPreviewOpen()) host.closePreview();
}

}  // namespace biz
