#pragma once
// The documents' part of the program session: the number pad of a drop, the checks' scratch
// values and registered field checks, the reader the property bar made, and what the documents
// ask of the windows and of the subsystems built after them. Each of those collaborators is always
// there: until the program hands its own over, a do-nothing one stands in (see the setters).

#include "documents/check_scratch.h"
#include "documents/closing_view.h"
#include "documents/edited_line.h"
#include "documents/field_check_dispatch.h"
#include "documents/goods_stock.h"
#include "documents/ledger_balances.h"
#include "documents/number_pad.h"
#include "documents/property_bar_neighbours.h"
#include "runtime/held.h"
#include "workspace/workspace_session.h"

#include <QObject>
#include <QPointer>

namespace biz {

class LineGridPane;
class PropertyBarPane;
class Reader;

class DocumentSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession,
                                                   platform::PlatformSession, DataSession, WorkspaceSession> {
public:
    explicit DocumentSession(const Refs& lower);
    ~DocumentSession();

    NumberPad& numberPad() { return numberPad_; }
    CheckScratch& checkScratch() { return checkScratch_; }
    EditedLineMemory& editedLine() { return editedLine_; }
    PlaceLookupCache& placeLookupCache() { return placeLookupCache_; }
    FieldCheckRegistry& fieldChecks() { return fieldChecks_; }

    // The collaborators; a setter hands one over (not owned), nullptr gives the do-nothing one
    // back. Without the program's own: closing leaves the panes' steps out and sees no trader
    // shown, a closed document's print says the printing is not there, no attendance is posted,
    // an account book is not rebalanced and the property bar's neighbours show nothing.
    ClosingView& closingView() { return closingView_.get(); }
    void setClosingView(ClosingView* view) { closingView_.set(view); }
    DocumentPrinter& documentPrinter() { return documentPrinter_.get(); }
    void setDocumentPrinter(DocumentPrinter* printer) { documentPrinter_.set(printer); }
    AttendancePosting& attendancePosting() { return attendancePosting_.get(); }
    void setAttendancePosting(AttendancePosting* posting) { attendancePosting_.set(posting); }
    LedgerBalances& ledgerBalances() { return ledgerBalances_.get(); }
    void setLedgerBalances(LedgerBalances* balances) { ledgerBalances_.set(balances); }
    PropertyBarNeighbours& propertyBarNeighbours() { return propertyBarNeighbours_.get(); }
    void setPropertyBarNeighbours(PropertyBarNeighbours* neighbours) { propertyBarNeighbours_.set(neighbours); }

    // The reader of the property bar while the bar lives; nullptr before it made one (and in tests
    // that made none). Detaching takes back that reader only.
    Reader* reader() const { return reader_; }
    void attachReader(Reader* reader) { reader_ = reader; }
    void detachReader(Reader* reader) {
        if (reader_ == reader) reader_ = nullptr;
    }

    // The documents' panes, each set by itself while it lives; nullptr before it is built and after
    // it went (or was unloaded).
    LineGridPane* lineGridPane() const { return lineGridPane_; }
    void setLineGridPane(LineGridPane* pane) { lineGridPane_ = pane; }
    PropertyBarPane* propertyBarPane() const { return propertyBarPane_; }
    void setPropertyBarPane(PropertyBarPane* pane) { propertyBarPane_ = pane; }
    // The window of the number pad, made at its first opening and kept for the session's later
    // drops; the session deletes it when it ends.
    QPointer<QObject>& numberPadWindow() { return numberPadWindow_; }

private:
    NumberPad numberPad_;
    CheckScratch checkScratch_;
    EditedLineMemory editedLine_;
    PlaceLookupCache placeLookupCache_;
    FieldCheckRegistry fieldChecks_;
    runtime::Held<ClosingView> closingView_;
    runtime::Held<DocumentPrinter> documentPrinter_;
    runtime::Held<AttendancePosting> attendancePosting_;
    runtime::Held<LedgerBalances> ledgerBalances_;
    runtime::Held<PropertyBarNeighbours> propertyBarNeighbours_;
    Reader* reader_ = nullptr;
    LineGridPane* lineGridPane_ = nullptr;
    PropertyBarPane* propertyBarPane_ = nullptr;
    QPointer<QObject> numberPadWindow_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::DocumentSession, Holder> {
public:
    biz::DocumentSession& documents() const { return Holder::template of<biz::DocumentSession>(*this); }
};

}  // namespace runtime
