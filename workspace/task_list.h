#pragma once
// The list of open tasks (WorkStatus in SysNC.mdb, one list per installation) and the moves of a
// task through its life: registering it, resuming a suspended task of a kind, discarding the
// current document when the user leaves it, deleting a task with everything it reserved; and the
// small tests other subsystems ask of the open tasks.
//
// The task bar's items and selection are the session's TaskBarList; what the operations ask of the
// program around them (the task bar brought into view, the selected record shown, a task's saved
// state put back) goes through TaskListRoutines, the display pane's result grids through
// DisplayPaneView. Reading the open tasks into the list is announced (SessionEvents::taskListChanged).

#include "workspace/task_bar_list.h"
#include "workspace/task_kinds.h"

#include <QList>
#include <QString>

namespace dao {
class Database;
}

namespace biz {

class DataSession;
class WorkspaceSession;
struct CurrentTask;

// What the task list asks of the program around it. The main window's load sets the program's on
// the session; until then (tests of logic alone) the session's do-nothing one leaves the steps out.
class TaskListRoutines {
public:
    virtual ~TaskListRoutines() = default;
    // As a click on the selected task-bar item (TaskBarPane.ListView1_Click): the record it lists shown.
    virtual void showSelectedRecord() = 0;
    // The panes and the property bar put back as the current task's saved state has them
    // (SaveRestoreTaskState Restore), with the bar's option panels for its kind.
    virtual void restoreTaskState() = 0;
    // ShowSettlementList: the settlement journal in the line grid by the bar's search values, as a
    // settlement or query task's saved state is put back and as the settlement task's search asks.
    virtual void showSettlementList() = 0;
    // The property bar's "查询" of a query task: the query named in the bar runs and the display
    // pane shows its result (the query framework, built after the documents).
    virtual void runQuery() = 0;
};

// The rows of WorkStatus (in `settings`, SysNC.mdb) in stored order, as task-bar items.
QList<TaskListItem> taskListItems(dao::Database& settings);

// What SyncTaskList does with the list of open tasks.
enum class TaskListSync {
    Register,  // the current task written to WorkStatus
    Read,      // the task bar's list read from WorkStatus
};

// Register: registers the current task in WorkStatus (TagS kind, KeyS key, TextS key + three
// blanks + kind) unless it is there already. Read: the task bar's list gets one item per row,
// the first selected (the current task's when it is listed), and the change is announced (the
// task bar comes into view).
// Nothing while a master-data kind is current (the task bar then lists that kind's records).
void SyncTaskList(WorkspaceSession& ws, TaskListSync mode);

// True when no open task (in WorkStatus of `settings`) has this key; otherwise beeps, shows the
// key followed by " 这个单据正处于挂起状态，不能查询。" and returns false.
bool CheckKeyNotSuspended(dao::Database& settings, const QString& key);

// Takes up the task that was just made current from the task list (CurrentTaskKind and
// CurrentTaskKey set from its row): its saved state is put back (TaskListRoutines::restoreTaskState)
// and the result is true. A task whose document is posted already (IsTaskPosted: the program
// ended between the posting's commit and the task's removal) is not taken up: its layout table
// and then its list row are removed, never its posted rows, and the user is told
// "任务“<kind>（<key>）”已经过帐，不能再修改。\n它已从任务列表中去掉，单据和单据号都保留。"
// (OK, "任务提示"); no task is current, the workspace is reset, the result is false. A task whose
// saved state is not whole (its property-layout table, its working table or its reserved header
// row missing, or a restore that stops at a row it lacks or cannot read, as a start cut short
// leaves it) is not taken up: the user is asked
// "任务“<kind>（<key>）”没有完整保存，不能继续。\n要放弃这个任务吗？..." (Yes/No, "任务提示");
// Yes deletes it (DeleteTask), No keeps it in the list. Either way no task is current afterwards,
// the workspace is reset, and the result is false.
bool TakeUpListedTask(WorkspaceSession& ws);

// At start-up: removes the tasks of this station whose start was cut short after their tables
// were made and before the task list had their row: a property-layout table in Temp.mdb under a
// numbered key that no WorkStatus row lists and that holds no saved window state, whose working
// table is in the business database. Each goes as DeleteTask takes a task (working table,
// reserved header row, layout table). A posted document's layout table (its working table gone)
// and a task listed in WorkStatus are left alone. A task that cannot be removed now is left for
// the next start-up.
void RemoveHalfMadeTasks(WorkspaceSession& ws);

// For the function panel, after it made the button's kind current. Without the user's right to
// the kind: false, nothing changed. With an open task of the kind: it becomes current (the first
// one listed) and is taken up (TakeUpListedTask), false. When it cannot be and the user abandons
// it, or its document was posted already and it was removed, the next open task of the kind is
// tried, then a new task as below; when the user keeps it, false. Otherwise a new task is needed:
// the current kind and key are emptied and the kind's registered starter runs (false); when the
// kind has no starter, the kind and key stay emptied and the result is true, so a caller with a
// starter of its own may run it.
bool ResumeSuspendedTask(WorkspaceSession& ws);

// A double click (or Enter) on the task bar while it lists the open tasks: the selected task
// becomes the current one. The user's right to the selected task's kind is asked first
// (UserMayWorkIn): refused, the result is false and nothing has changed (the current task is
// neither saved nor left). Otherwise the bar's message line is cleared and, while the switch runs,
// the line grid is marked busy, so its moves do not put the bar into 新建; the current task's
// state is saved; unless a settlement or a query is current, the user is offered to discard the
// current document (AskDiscardCurrentTask); then, when the selected task is not the current one,
// the display pane comes back from full size (not from a settlement) and the task is made
// current and taken up (TakeUpListedTask). A failing step ends the switch where it failed.
// While a master-data kind is current the bar lists records and nothing is switched; an empty
// list switches nothing either. True unless refused.
bool SwitchToSelectedTask(WorkspaceSession& ws);

// 放弃(&Q) of the task bar's task menu: the selected task is deleted with everything it reserved
// (DeleteTask), when the user may work in its kind (UserMayWorkIn; refused, nothing changes).
// When it was the current task, the property bar's values and message line are emptied with it.
void AbandonSelectedTask(WorkspaceSession& ws);

// After another user logged in: the task left open stays when the new user may work in it
// (UserMayWorkIn, which shows the rights warning when not). Otherwise it is set aside as it
// stands, with no question and nothing of it removed: a listed task (a document, a settlement, a
// query) keeps its saved state and its row in the task list for a user who holds its right; any
// other (a master-data task, 科目明细) is closed. No task is current afterwards: the query result
// is hidden, the keyboard hook released, the workspace reset and the open tasks listed again.
void KeepCurrentTaskForUser(WorkspaceSession& ws);

// Offers to discard the current document as the user leaves it. Nothing without a current key.
// When the line grid is visible and holds rows, asks "删除<kind>（<key>）单据吗？" (Yes/No,
// "任务提示"): any answer but Yes keeps the task suspended in the list and empties the current
// kind and key. Otherwise the task is deleted (DeleteTask). A
// current document that is not in the list any more (posting took its row and then refused it)
// is deleted directly, so its reserved number and working table are not left behind.
void AskDiscardCurrentTask(WorkspaceSession& ws);

// True when the task of that key and kind holds a posted document: its kind posts documents into
// a working table, the working table is gone and the header row stands. The posting drops the
// working table in the transaction that writes the document, and a start or a deletion makes or
// removes the working table and the reserved row together, so nothing else leaves that state.
// The business database of `data` is asked only for such a kind.
bool IsTaskPosted(const DataSession& data, const QString& key, const TaskKind& kind);

// True when the code is blank or on no line of the task's working table (in the business
// database of `data`, asked only for a code that is not blank).
bool IsTaskGoodsMissing(const DataSession& data, const CurrentTask& task, const QString& code);

// True when the current task's working table has a row; otherwise deletes the task
// (DeleteTask with the current key and kind) and returns false.
bool CheckTaskHasLines(WorkspaceSession& ws);

// Deletes a task with everything it reserved: its WorkStatus row, its working table (not for
// 结算) together with its reserved header row (not for 查询, whose register row stays) in one
// transaction, and its property-layout table in Temp.mdb. A posted document (IsTaskPosted, looked
// at in that transaction) keeps its header row, so its number is never handed out again. Grids
// showing its tables are unbound first. When it was the current task, the current kind and key
// are emptied and the workspace is reset. The key is copied at the call, so passing the current
// one is safe. Tables and header rows are only touched for
// the kinds with numbered keys: a master-data kind's fixed key names a business table that no
// task owns.
void DeleteTask(WorkspaceSession& ws, QString key, const TaskKind& kind);

}  // namespace biz
