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

DocumentSession::~DocumentSession() {
    delete numberPadWindow_.data();
    delete optionsWindow_.data();
}

namespace {
DocumentSession& newest() { return runtime::requireNewestSessionWith<DocumentSession>(); }
}  // namespace

// The free shorthands declared beside each collaborator, for the code not yet handed the
// session by reference; defined here so that the collaborators' own units do not need it.
ClosingView& closingView() { return newest().closingView(); }
DocumentPrinter& documentPrinter() { return newest().documentPrinter(); }
AttendancePosting& attendancePosting() { return newest().attendancePosting(); }
FieldCheckRegistry& fieldChecks() { return newest().fieldChecks(); }
void rememberEditedLine() { newest().editedLine().remember(); }
void forgetEditedLine() { newest().editedLine().forget(); }
const EditedLine* editedLine() { return newest().editedLine().current(); }
PlaceLookupCache& placeLookupCache() { return newest().placeLookupCache(); }
CheckScratch& checkScratch() { return newest().checkScratch(); }
NumberPad& numberPad() { return newest().numberPad(); }

}  // namespace biz
