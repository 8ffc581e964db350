#pragma once
// The function dispatch: the one place where a chosen function enters the task logic. A
// function number (the NoS of a ToolBox row, the index of its function-panel button) is handled
// in three stages: the prologue leaves the current task (its state saved, a master-data task
// closed, an open document kept or discarded), the number's row of the function table does what
// it stands for (resume or start a task, pop up a query menu, open a window), and the epilogue
// brings the shell up to date (captions, task list, property tabs, log line).
//
// Routines of subsystems that are built later are reached through DispatchRoutines; one that is
// not in this build says plainly that the function is not available yet, so that no button ever
// does nothing without a word.

#include "app/dispatch_routines.h"
#include "data/not_built.h"
#include "workspace/task_kinds.h"

#include <QList>
#include <QString>

namespace biz {

class WorkspaceSession;

// What a function number does after the prologue.
enum class FunctionAction {
    // Nothing: only the prologue and the epilogue run (0 and every number not in the table).
    Nothing,
    // The kind's starter runs at once, whatever parked task of the kind there is.
    StartNew,
    // The kind becomes current; a parked task of the kind is resumed, otherwise (with the right)
    // the kind's starter runs.
    ResumeOrStart,
    // Whatever task is still current is closed, then the kind's starter runs (科目明细).
    CloseThenStart,
    // A query menu pops up on the function panel.
    QueryMenu,
    // The supervision overview window of decoration projects opens.
    SupervisionOverview,
};

struct FunctionRow {
    int number = 0;
    FunctionAction action = FunctionAction::Nothing;
    // The task kind (StartNew, ResumeOrStart, CloseThenStart).
    TaskKindId kind = TaskKindId::None;
    // What the user is told the function is: the kind's name, the menu name (QueryMenu) or the
    // window's name (SupervisionOverview).
    QString target;
    // Shown (OK only, under `noticeTitle`) right before a new task of the kind starts; never
    // when a parked one is resumed.
    QString notice;
    QString noticeTitle;
    // The reader's keyboard hook is switched on after the row ran, and left on by the epilogue.
    bool keyboardHook = false;
};

// The function table, in ascending order of number.
const QList<FunctionRow>& functionTable();
// The row of a number: a row with FunctionAction::Nothing for 0 and for numbers not listed.
FunctionRow functionRow(int number);

// FunctionPanel.Command8_Click: leaves the current task, does what the number stands for and refreshes
// the shell. The number 0 only leaves the current task. A function whose routine is not in this
// build (a kind without its starter, the supervision overview without its window) only says so
// and changes nothing. No error is handled here: each routine called handles its own, and what
// it lets through goes to the caller.
void RunFunction(WorkspaceSession& workspace, int number);

// The call marker (the Tag of the function panel's template button Command8(0)): empty for a
// button press; "图标被按下" when the display pane's command-file poller calls. A query menu then
// pops up at the pointer instead of under the button. Every call ends by emptying it.
QString& functionCallMarker();
inline const QString kPollerCallMarker = QStringLiteral("图标被按下");

// Closes the task that is still current through the shell (ShellRoutines::closeCurrentTask).
void closeCurrentTask();

}  // namespace biz
