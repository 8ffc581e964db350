#pragma once
// What closing asks of the windows and of the subsystems built after the documents: the panes to
// hide, the printing of a closed document and the monthly attendance posting. The documents' part
// of the session holds one of each (documents/document_session.h); closing (documents/closing.h)
// uses them.

#include "dao/dao.h"
#include "workspace/task_kinds.h"

#include <QString>

namespace biz {

// What closing asks of the main window and its panes; the main window implements it and sets it on
// the documents' session. Without one (logic tests, before the main window) these steps are left
// out.
class ClosingView {
public:
    virtual ~ClosingView() = default;
    // The property bar, the task bar, the display pane, the line grid and the tree hidden.
    virtual void hidePanes() = 0;
    // The display pane's query result frame hidden.
    virtual void hideDisplayResult() = 0;
    // The index of the trader the property bar shows while 交易商维护 is open (the task bar's tag).
    virtual QString shownTraderIndex() const = 0;
};

// The printing of a closed document; the printing subsystem implements it. Without one a close
// that would print says the printing is not there.
class DocumentPrinter {
public:
    virtual ~DocumentPrinter() = default;
    // The document of that kind and key through the spool: straight to the printer, or into the
    // preview.
    virtual void printDocument(const TaskKind& kind, const QString& key, bool toPrinter) = 0;
    // The document on the receipt printer.
    virtual void printReceipt(const TaskKind& kind, const QString& key) = 0;
};

// The monthly attendance posting (PostAttendance) of the staff subsystem: takes up every clock
// record of KQD_All not posted yet, whichever sheet it came from. Closing an attendance sheet runs
// it after the sheet's commit (also after an empty sheet was discarded), in a transaction of its
// own: an error in it is shown with its number and leaves KQD_All as it was, and the sheet stays
// posted. The staff subsystem implements it; without one nothing is posted.
class AttendancePosting {
public:
    virtual ~AttendancePosting() = default;
    virtual void postAttendance(dao::Database& business) = 0;
};

}  // namespace biz
