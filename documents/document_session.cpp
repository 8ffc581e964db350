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

// The edited line memory is built from workspace(), which works because the base class holding the
// lower sessions is initialised before the members.
DocumentSession::DocumentSession(const Refs& lower)
    : LowerParts(lower), editedLine_(workspace()),
      closingView_(std::in_place_type<NoClosingView>),
      documentPrinter_(std::in_place_type<NoDocumentPrinter>),
      attendancePosting_(std::in_place_type<NoAttendancePosting>),
      ledgerBalances_(std::in_place_type<NoLedgerBalances>),
      propertyBarNeighbours_(std::in_place_type<NoPropertyBarNeighbours>) {}

// The QPointer becomes null if the window was destroyed earlier, and deleting null does nothing.
DocumentSession::~DocumentSession() { delete numberPadWindow_.data(); }

}  // namespace biz
