#include "documents/document_session.h"

#include "data/not_built.h"

#include <QtGlobal>

namespace biz {

namespace {

class NoClosingView : public ClosingView {
public:
    void hidePanes() override {}
    void hideDisplayResult() override {}
    QString shownTraderIndex() const override { return {}; }
};

// Without the printing a closed document is not printed, and the user is told so.
class NoDocumentPrinter : public DocumentPrinter {
public:
    void printDocument(const TaskKind&, const QString&, bool) override { sayNotAvailable(QStringLiteral("打印单据")); }
    void printReceipt(const TaskKind&, const QString&) override { sayNotAvailable(QStringLiteral("打印单据")); }
};

class NoAttendancePosting : public AttendancePosting {
public:
    void postAttendance(dao::Database&) override {}
};

class NoLedgerBalances : public LedgerBalances {
public:
    void recompute(const QString&) override {}
};

class NoPropertyBarNeighbours : public PropertyBarNeighbours {
public:
    bool settlementListHasRows() const override { return false; }
    void showSettlementDialog() override {}
    void showAccountTree() override {}
    void showGoodsUnitsDialog() override {}
    void showReportSettings() override {}
};

}  // namespace

struct DocumentSession::DoNothing {
    NoClosingView closingView;
    NoDocumentPrinter documentPrinter;
    NoAttendancePosting attendancePosting;
    NoLedgerBalances ledgerBalances;
    NoPropertyBarNeighbours propertyBarNeighbours;
};

DocumentSession::DocumentSession()
    : doNothing_(std::make_unique<DoNothing>()),
      closingView_(&doNothing_->closingView),
      documentPrinter_(&doNothing_->documentPrinter),
      attendancePosting_(&doNothing_->attendancePosting),
      ledgerBalances_(&doNothing_->ledgerBalances),
      propertyBarNeighbours_(&doNothing_->propertyBarNeighbours) {}

DocumentSession::~DocumentSession() = default;

void DocumentSession::setClosingView(ClosingView* view) { closingView_ = view ? view : &doNothing_->closingView; }
void DocumentSession::setDocumentPrinter(DocumentPrinter* printer) {
    documentPrinter_ = printer ? printer : &doNothing_->documentPrinter;
}
void DocumentSession::setAttendancePosting(AttendancePosting* posting) {
    attendancePosting_ = posting ? posting : &doNothing_->attendancePosting;
}
void DocumentSession::setLedgerBalances(LedgerBalances* balances) {
    ledgerBalances_ = balances ? balances : &doNothing_->ledgerBalances;
}
void DocumentSession::setPropertyBarNeighbours(PropertyBarNeighbours* neighbours) {
    propertyBarNeighbours_ = neighbours ? neighbours : &doNothing_->propertyBarNeighbours;
}

DocumentSession& currentDocumentSession() {
    auto* session = dynamic_cast<DocumentSession*>(&currentSession());
    if (!session) qFatal("the program's session has no DocumentSession part");
    return *session;
}

}  // namespace biz
