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

#include "data/not_built.h"
#include "workspace/task_kinds.h"

#include <QList>
#include <QString>

namespace biz {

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
void RunFunction(int number);

// The call marker (the Tag of the function panel's template button Command8(0)): empty for a
// button press; "图标被按下" when the display pane's command-file poller calls. A query menu then
// pops up at the pointer instead of under the button. Every call ends by emptying it.
QString& functionCallMarker();
inline const QString kPollerCallMarker = QStringLiteral("图标被按下");

// What the dispatch and the query menus ask of the routines around them: the property bar's tabs
// and option panels for the kind now current, the supervision overview window, the query a query
// menu's item opens. The main window's load sets the program's on the session; until then (tests
// of a pane alone) the bar's steps are left out and the overview and the queries say that they
// are not available.
class DispatchRoutines {
public:
    virtual ~DispatchRoutines() = default;
    // SetupPropertyTabs: the property bar's tab captions for the current kind.
    virtual void setupPropertyTabs() = 0;
    // SetupDocumentOptions: the property bar's option panels for the current kind.
    virtual void setupDocumentOptions() = 0;
    // Whether this build has the supervision overview of decoration projects; without it its
    // function says so before the current task is left.
    virtual bool hasSupervisionOverview() const = 0;
    // SubForm_1: the supervision overview, loaded, shown and focused.
    virtual void showSupervisionOverview() = 0;
    // A query or report item of a query menu was chosen: its menu item name (LSJJBCX, ...), the
    // name of the query it opens (零售交接班查询, ...) and the item's text, which names it to the
    // user where the query is not in this build.
    virtual void openQuery(const QString& menuItem, const QString& queryName, const QString& caption) = 0;
};
// The current session's dispatch routines.
DispatchRoutines& dispatchRoutines();

// What the dispatch asks of the windows around it besides its routines and the shell's (the
// keyboard hook): the query menus. The function panel's dispatch wiring sets the
// program's on the session (app/ui/dispatch_wiring.h); until then (tests of logic alone) a query
// function pops up nothing.
class DispatchWindows {
public:
    virtual ~DispatchWindows() = default;
    // Pops up the query menu `name` (LSCX, ...) of function `number` and returns once it is
    // closed, its chosen item run: under the function's button on the function panel, or at the
    // pointer when `atPointer` (a press with the command file's call marker) or without the panel.
    virtual void popUpQueryMenu(const QString& name, int number, bool atPointer) = 0;
};
// The current session's dispatch windows.
DispatchWindows& dispatchWindows();

// Closes the task that is still current through the shell (ShellRoutines::closeCurrentTask).
void closeCurrentTask();

}  // namespace biz
