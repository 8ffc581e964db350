#pragma once
// Closing the current task (CloseCurrentTask): a document is posted and the next one of its kind
// started, a master-data, settlement, query or account-detail task is left, and the closed
// document is printed as its kind's print switch says. Which branch a kind takes, its close
// steps and its posting are rows of the task-kind registry.
//
// A posting is one transaction of the business database: the header, the number on the lines,
// the goods costs and records, the stock of every place, the snapshots, the lines in the line
// table and the drop of the working table are committed together or not at all. Only after the
// commit is the task's property-layout table dropped, the task taken off the task list and the
// next document started; a program ended in between leaves a posted document listed, which the
// task list tells by its missing working table (IsTaskPosted). The working table exists exactly
// while the document is not posted; the posting checks it holding the write lock, so that one
// document is never posted twice.

#include "dao/dao.h"
#include "workspace/task_kinds.h"

#include <QString>

namespace biz {

class WorkspaceSession;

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
// The current session's closing view.
ClosingView& closingView();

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
// The current session's document printer.
DocumentPrinter& documentPrinter();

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
// The current session's attendance posting.
AttendancePosting& attendancePosting();

// What is shown when the attendance posting fails: its error number in the text.
QString attendanceFailureText(int number);

// What a close came to, for its caller.
enum class CloseOutcome {
    Closed,   // the task closed (posted, discarded, left, or found posted already)
    Refused,  // the task stays open; the refusal said why
    // An error the close cannot go on from: its number was shown, whatever the posting wrote was
    // rolled back and the document stays current and listed. The caller ends the program.
    Failed,
};

// Closes the current task of the workspace `ws`.
CloseOutcome CloseCurrentTask(WorkspaceSession& ws);

// What the print step does after a close.
enum class PrintAction { None, Printer, Preview, Receipt };
// The print switch a kind has stored (打印开关/<kind>: 0 自动打印单据, 1 预览, 2 不打印单据,
// 3 使用微打), its stored number rounded; a missing row is made with 2. 2 also when the row holds
// no mode or the settings cannot be read, and for the None kind.
int printSwitchOf(const TaskKind& kind);
// The print step's choice: something is printed only when a document or record was posted
// (`posted`), its kind offers the print options, a task is current after the close and it is
// no query.
PrintAction printActionFor(const TaskKind& closed, int printSwitch, const TaskKind& after, bool posted);

}  // namespace biz
