#pragma once
// The list of open tasks (WorkStatus in SysNC.mdb, one list per installation) and the moves of a
// task through its life: registering it, resuming a suspended task of a kind, discarding the
// current document when the user leaves it, deleting a task with everything it reserved; and the
// small tests other subsystems ask of the open tasks.
//
// The panes these operations touch (the task bar, the line grid, the display pane's result
// grids) are reached through TaskPaneHooks, which the panes fill when they exist; an empty hook
// means the pane is not there and the step is left out.

#include <QList>
#include <QString>
#include <functional>

namespace biz {

// One row of WorkStatus as the task bar lists it: item key KeyS, text TextS, tag TagS (icon "a").
struct TaskListItem {
    QString key;
    QString text;
    QString tag;
    bool operator==(const TaskListItem&) const = default;
};

struct TaskPaneHooks {
    // The task bar (Form2.ListView1): show the pane and replace its items by these, in order.
    std::function<void(const QList<TaskListItem>& items)> showTaskList;
    // Make the task-bar item with this key the selected one.
    std::function<void(const QString& key)> selectTaskListItem;
    // Give the task-bar item that is selected this text (a master-data record renamed).
    std::function<void(const QString& text)> setSelectedTaskListItemText;
    // The key of the task-bar item that is selected; empty when none is.
    std::function<QString()> selectedTaskListItemKey;
    // The text of the task-bar item that is selected; empty when none is.
    std::function<QString()> selectedTaskListItemText;
    // A click on the selected task-bar item (Form2.ListView1_Click): the record it lists shown.
    std::function<void()> clickSelectedItem;
    // The same for both result grids of the display pane (Form4.Data1, then Form4.Data2).
    std::function<void(const QString& connection, const QString& recordSource)> bindDisplayGrids;
    // The display pane and its query result frame (Form4.Frame1) are both visible.
    std::function<bool()> displayResultVisible;
    // Hide the display pane's query result frame.
    std::function<void()> hideDisplayResult;
    // Put the panes and the property bar back as the current task's saved state has them
    // (SaveRestoreTaskState "Read").
    std::function<void()> restoreTaskState;
};

TaskPaneHooks& taskPaneHooks();
// Empties every hook (tests).
void resetTaskPaneHooks();

// The rows of WorkStatus in stored order, as task-bar items.
QList<TaskListItem> taskListItems();

// "Print": registers the current task in WorkStatus (TagS kind, KeyS key, TextS key + three
// blanks + kind) unless it is there already. "Read": shows the task bar with one item per row.
// Nothing while a master-data kind is current (the task bar then lists that kind's records),
// and nothing for any other mode.
void SyncTaskList(const QString& mode);

// True when no open task has this key; otherwise beeps, shows the key followed by
// " 这个单据正处于挂起状态，不能查询。" and returns false.
bool CheckKeyNotSuspended(const QString& key);

// Takes up the task that was just made current from the task list (CurrentTaskKind and
// CurrentTaskKey set from its row): its saved state is put back (TaskPaneHooks::restoreTaskState)
// and the result is true. A task whose saved state is not whole (its property-layout table, its
// working table or its reserved header row missing, or a restore that stops at a row it lacks or
// cannot read, as a start cut short leaves it) is not taken up: the user is asked
// "任务“<kind>（<key>）”没有完整保存，不能继续。\n要放弃这个任务吗？..." (Yes/No, "任务提示");
// Yes deletes it (DeleteTask), No keeps it in the list. Either way no task is current afterwards,
// the workspace is reset, and the result is false.
bool TakeUpListedTask();

// At start-up: removes the tasks of this station whose start was cut short after their tables
// were made and before the task list had their row: a property-layout table in Temp.mdb under a
// numbered key that no WorkStatus row lists and that holds no saved window state, whose working
// table is in the business database. Each goes as DeleteTask takes a task (working table,
// reserved header row, layout table). A posted document's layout table (its working table gone)
// and a task listed in WorkStatus are left alone. A task that cannot be removed now is left for
// the next start-up.
void RemoveHalfMadeTasks();

// For the function panel, after it made the button's kind current. Without the user's right to
// the kind: false, nothing changed. With an open task of the kind: it becomes current (the first
// one listed) and is taken up (TakeUpListedTask), false; when it cannot be and the user abandons
// it, the next open task of the kind is tried, then a new task as below; kept, false. Otherwise a new task is needed: the current
// kind and key are emptied and the kind's registered starter runs (false); when the kind has
// no starter, the kind and key stay emptied and the result is true, so a caller with a starter
// of its own may run it.
bool ResumeSuspendedTask();

// Offers to discard the current document as the user leaves it. Nothing without a current key.
// When the line grid is visible and holds rows, asks "删除<kind>（<key>）单据吗？" (Yes/No,
// "任务提示"): any answer but Yes keeps the task suspended in the list and empties the current
// kind and key. Otherwise the task is deleted (DeleteTask) and the exit caption refreshed. A
// current document that is not in the list any more (posting took its row and then refused it)
// is deleted directly, so its reserved number and working table are not left behind.
void AskDiscardCurrentTask();

// True when the code is blank or on no line of the current task's working table.
bool IsTaskGoodsMissing(const QString& code);

// True when the current task's working table has a row; otherwise deletes the task
// (DeleteTask with the current key and kind) and returns false.
bool CheckTaskHasLines();

// Deletes a task with everything it reserved: its WorkStatus row, its working table (not for
// 结算), its reserved header row (not for 查询, whose register row stays) and its property-layout
// table in Temp.mdb; grids showing its tables are unbound first. When it was the current task,
// the current kind and key are emptied and the workspace is reset. Key and kind are copied at
// the call, so passing the current ones is safe. Tables and header rows are only touched for
// the kinds with numbered keys: a master-data kind's fixed key names a business table that no
// task owns.
void DeleteTask(QString key, QString kind);

}  // namespace biz
