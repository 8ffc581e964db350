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

DocumentSession::DocumentSession()
    : closingView_(std::in_place_type<NoClosingView>),
      documentPrinter_(std::in_place_type<NoDocumentPrinter>),
      attendancePosting_(std::in_place_type<NoAttendancePosting>),
      ledgerBalances_(std::in_place_type<NoLedgerBalances>),
      propertyBarNeighbours_(std::in_place_type<NoPropertyBarNeighbours>) {}

DocumentSession::~DocumentSession() { delete numberPadWindow_.data(); }

DocumentSession& currentDocumentSession() {
    auto* session = dynamic_cast<DocumentSession*>(&currentSession());
    if (!session) qFatal("the program's session has no DocumentSession part");
    return *session;
}

// The free shorthands declared beside each collaborator, for the code not yet handed the
// session by reference; defined here so that the collaborators' own units do not need it.
ClosingView& closingView() { return currentDocumentSession().closingView(); }
DocumentPrinter& documentPrinter() { return currentDocumentSession().documentPrinter(); }
AttendancePosting& attendancePosting() { return currentDocumentSession().attendancePosting(); }
FieldCheckRegistry& fieldChecks() { return currentDocumentSession().fieldChecks(); }
void rememberEditedLine() { currentDocumentSession().editedLine().remember(); }
void forgetEditedLine() { currentDocumentSession().editedLine().forget(); }
const EditedLine* editedLine() { return currentDocumentSession().editedLine().current(); }
PlaceLookupCache& placeLookupCache() { return currentDocumentSession().placeLookupCache(); }
CheckScratch& checkScratch() { return currentDocumentSession().checkScratch(); }
NumberPad& numberPad() { return currentDocumentSession().numberPad(); }

}  // namespace biz
