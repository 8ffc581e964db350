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
#include "documents/closing_view.h"
#include "workspace/task_kinds.h"

#include <QString>

namespace biz {

class DataSession;
class DocumentSession;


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

// Closes the current task of the session `docs` belongs to.
CloseOutcome CloseCurrentTask(DocumentSession& docs);

// What the print step does after a close.
enum class PrintAction { None, Printer, Preview, Receipt };
// The print switch a kind has stored (打印开关/<kind>: 0 自动打印单据, 1 预览, 2 不打印单据,
// 3 使用微打), its stored number rounded; a missing row is made with 2. 2 also when the row holds
// no mode or the settings cannot be read, and for the None kind.
int printSwitchOf(DataSession& data, const TaskKind& kind);
// The print step's choice: something is printed only when a document or record was posted
// (`posted`), its kind offers the print options, a task is current after the close and it is
// no query.
PrintAction printActionFor(const TaskKind& closed, int printSwitch, const TaskKind& after, bool posted);

}  // namespace biz
