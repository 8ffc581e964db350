/*
 * Keeps the WorkStatus table, the current kind and key, and the tables a task reserved in step
 * with each other as tasks are registered, resumed, discarded and deleted. The current kind and
 * key are shared state that most operations read and several empty. The discard question and the
 * check for lines both end in DeleteTask, which removes the list row, frees the grids, drops the
 * tables and then refreshes the list. The screen is reached through hooks that are tested before
 * each call, so an unset hook just leaves its step out.
 */
#include "workspace/task_list.h"

#include "app/account_policy.h"
#include "app/shell_hooks.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/starters.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

// A table that is missing or cannot be dropped counts as done, so a deletion goes on to its later
// steps. Errors other than DaoError still reach the caller.
void dropIgnoringErrors(const dao::DatabasePtr& db, const QString& table) {
    try {
        db->TableDefs().Delete(table);
    } catch (const dao::DaoError&) {
    }
}


void bindLineGrid(const QString& recordSource) {
    if (LineGridView* grid = lineGridView()) grid->bind(GetAdoConnectionString(QStringLiteral(".\\DataVOV.mdb")), recordSource);
}

void bindDisplayGrids(const QString& recordSource) {
    if (auto& bind = taskPaneHooks().bindDisplayGrids) bind(GetAdoConnectionString(QStringLiteral(".\\DataVOV.mdb")), recordSource);
}

void updateExitCaption() {
    if (auto& update = shellHooks().updateExitCaption) update();
}

void resetWorkspace() {
    if (auto& reset = shellHooks().resetWorkspace) reset();
}

}  // namespace

// Returns a reference to one shared object, so a hook assigned through it stays set until
// resetTaskPaneHooks replaces the whole set with an empty one.
TaskPaneHooks& taskPaneHooks() {
    static TaskPaneHooks hooks;
    return hooks;
}

void resetTaskPaneHooks() { taskPaneHooks() = TaskPaneHooks(); }

QList<TaskListItem> taskListItems() {
    QList<TaskListItem> items;
    auto rs = settingsDatabase()->OpenRecordset(QStringLiteral("WorkStatus"), dao::dbOpenSnapshot);
    while (!rs->Eof()) {
        items << TaskListItem{rs->Value(QStringLiteral("KeyS")).displayText(),
                              rs->Value(QStringLiteral("TextS")).displayText(),
                              rs->Value(QStringLiteral("TagS")).displayText()};
        rs->MoveNext();
    }
    return items;
}

// "Print" registers the current task and "Read" shows the list; any other mode does nothing.
void SyncTaskList(const QString& mode) {
    const QString kind = CurrentTaskKind();
    const QString key = CurrentTaskKey();
    if (isMasterDataKind(kind)) return;
    if (mode == QStringLiteral("Print")) {
        dao::DatabasePtr db = settingsDatabase();
        auto rs = db->OpenRecordset(QStringLiteral("Select * From WorkStatus Where TagS = %1 and KeyS = %2")
                                        .arg(dao::SqlQuote(kind), dao::SqlQuote(key)));
        // Keeps one row per kind and key however often the task is registered.
        if (!rs->Eof()) return;
        rs->AddNew();
        rs->SetValue(QStringLiteral("TagS"), kind);
        rs->SetValue(QStringLiteral("KeyS"), key);
        // Key, three blanks, kind: key "A1" of kind "B" is listed as "A1   B".
        rs->SetValue(QStringLiteral("TextS"), key + QStringLiteral("   ") + kind);
        rs->Update();
    } else if (mode == QStringLiteral("Read")) {
        const QList<TaskListItem> items = taskListItems();
        if (auto& show = taskPaneHooks().showTaskList) show(items);
    }
}

// Looks for the key under any kind, not just the current one.
bool CheckKeyNotSuspended(const QString& key) {
    auto rs = settingsDatabase()->OpenRecordset(
        QStringLiteral("Select * From WorkStatus Where KeyS = %1").arg(dao::SqlQuote(key)), dao::dbOpenSnapshot);
    if (rs->Eof()) return true;
    platform::Beep();
    platform::MsgBox(key + QStringLiteral(" 这个单据正处于挂起状态，不能查询。"), platform::vbOKOnly);
    return false;
}

// True comes back only when RunTaskStarter returns false. A refused right, a resumed task and a
// starter that ran all give false, so false does not mean failure.
bool ResumeSuspendedTask() {
    // A copy, because the current kind is emptied below before the starter is called with it.
    const QString kind = CurrentTaskKind();
    if (!CheckUserRight(kind)) return false;
    {
        auto rs = settingsDatabase()->OpenRecordset(
            QStringLiteral("Select * From WorkStatus Where TagS = %1").arg(dao::SqlQuote(kind)), dao::dbOpenSnapshot);
        if (!rs->Eof()) {
            CurrentTaskKey() = rs->Value(QStringLiteral("KeyS")).displayText();
            // Closed before the restore hook runs, so this recordset is not still open on
            // WorkStatus meanwhile.
            rs->Close();
            if (auto& restore = taskPaneHooks().restoreTaskState) restore();
            return false;
        }
    }
    // A new task: the starter finds no kind current, so it tests the right and places the panes.
    CurrentTaskKey().clear();
    CurrentTaskKind().clear();
    return !RunTaskStarter(kind);
}

void AskDiscardCurrentTask() {
    const QString key = CurrentTaskKey();
    const QString kind = CurrentTaskKind();
    if (runtime::Trim(key).isEmpty()) return;
    // Without a visible grid holding at least one row there is no question, and the code goes
    // straight on to the deletion.
    if (lineGridShown() && lineGridState().recordCount() >= 1) {
        const int answer = platform::MsgBox(QStringLiteral("删除") + kind + QStringLiteral("（") + key +
                                                QStringLiteral("）单据吗？"),
                                            platform::vbYesNo, QStringLiteral("任务提示"));
        if (answer != platform::vbYes) {
            // Only the current kind and key are emptied; the WorkStatus row stays, so the task can
            // be resumed later.
            CurrentTaskKind().clear();
            CurrentTaskKey().clear();
            return;
        }
    }
    SyncTaskList(QStringLiteral("Read"));
    // While a master-data kind is current the task bar lists that kind's records, not tasks.
    if (isMasterDataKind(kind)) return;
    // Loops over a list already read into memory, so DeleteTask may change WorkStatus meanwhile.
    for (const TaskListItem& item : taskListItems()) {
        if (item.key != key) continue;
        if (auto& select = taskPaneHooks().selectTaskListItem) select(item.key);
        DeleteTask(item.key, item.tag);
        updateExitCaption();
        return;
    }
    const TaskKind* left = findTaskKind(kind);
    // Reached when WorkStatus has no row for the key. Only a numbered kind not marked
    // keptOnLeaving is deleted then.
    if (left && left->isNumbered() && !left->keptOnLeaving) {
        DeleteTask(key, kind);
        updateExitCaption();
    }
}

bool IsTaskGoodsMissing(const QString& code) {
    if (runtime::Trim(code).isEmpty()) return true;
    auto rs = businessDatabase()->OpenRecordset(QStringLiteral("Select *   From %1  Where T5 = %2")
                                              .arg(dao::SqlName(CurrentTaskKey()), dao::SqlQuote(code)),
                                          dao::dbOpenSnapshot);
    return rs->Eof();
}

// The inner block lets go of the recordset before DeleteTask, which has to drop the very table it
// was reading.
bool CheckTaskHasLines() {
    {
        auto rs = businessDatabase()->OpenRecordset(CurrentTaskKey(), dao::dbOpenSnapshot);
        if (!rs->Eof()) return true;
    }
    DeleteTask(CurrentTaskKey(), CurrentTaskKind());
    return false;
}

// Both parameters are copies: callers pass the current key and kind themselves, which step 6
// empties while step 7 still needs the key.
void DeleteTask(QString key, QString kind) {
    // 1. The list row; its kind tells whether the task was a query.
    QString listedKind;
    {
        auto rs = settingsDatabase()->OpenRecordset(
            QStringLiteral("Select * From WorkStatus Where KeyS = %1").arg(dao::SqlQuote(key)));
        if (!rs->Eof()) {
            listedKind = rs->Value(QStringLiteral("TagS")).displayText();
            rs->Delete();
        }
    }

    // 2. Grids that hold the working table open would keep it from being dropped.
    const bool listedQuery = isKind(listedKind, TaskKindId::Query);
    if (kind == CurrentTaskKind() || currentKind().is(TaskKindId::Query) || listedQuery) {
        if (key == CurrentTaskKey()) bindLineGrid(QStringLiteral("temp2"));
        if (listedQuery && key == CurrentTaskKey()) bindDisplayGrids(QStringLiteral("temp2"));
    }

    const TaskKind* numbered = findTaskKind(kind);
    if (numbered && numbered->isNumbered()) {
        dao::DatabasePtr db = businessDatabase();
        // 3. The working table (a settlement has none).
        if (numbered->hasWorkTable) dropIgnoringErrors(db, key);
        // 4. The reserved header row frees the number; a query's register row stays.
        if (!numbered->keepsHeaderRow) {
            auto rs = db->OpenRecordset(QStringLiteral("Select * From %1 Where %2 = %3")
                                            .arg(numbered->headerTable, numbered->numberField, dao::SqlQuote(key)));
            if (!rs->Eof()) rs->Delete();
        }
    }

    // 5.
    SyncTaskList(QStringLiteral("Read"));

    // 6. The current task is gone: nothing may show its tables any more.
    if (key == CurrentTaskKey() && kind == CurrentTaskKind()) {
        CurrentTaskKey().clear();
        CurrentTaskKind().clear();
        if (lineGridShown()) bindLineGrid(QStringLiteral("Temp2"));
        try {
            auto& visible = taskPaneHooks().displayResultVisible;
            if (visible && visible()) bindDisplayGrids(QStringLiteral("Temp2"));
        } catch (const dao::DaoError&) {
        } catch (const runtime::RuntimeError&) {
        }
        resetWorkspace();
        if (auto& hide = taskPaneHooks().hideDisplayResult) hide();
    }

    // 7. The property-layout table.
    dropIgnoringErrors(requireDatabase(QStringLiteral("Temp.mdb")), key);
}

}  // namespace biz
