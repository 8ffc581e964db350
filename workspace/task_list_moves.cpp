#include "workspace/task_list.h"

#include "workspace/shell_routines.h"
#include "dao/dao.h"
#include "data/operation_log.h"
#include "data/session_events.h"
#include "data/unhandled_error.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/display_pane_view.h"
#include "workspace/line_grid_state.h"
#include "workspace/main_window_view.h"
#include "workspace/property_bar.h"
#include "workspace/starters.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QScopeGuard>
#include <QSet>

namespace biz {

namespace {

void dropIgnoringErrors(const dao::DatabasePtr& db, const QString& table) {
    try {
        db->TableDefs().Delete(table);
    } catch (const dao::DaoError&) {
    }
}

void bindLineGrid(const DataSession& data, LineGridView& grid, const QString& recordSource) {
    grid.bind(data.businessConnectionString(), recordSource);
}

void bindDisplayGrids(const DataSession& data, DisplayPaneView& pane, const QString& recordSource) {
    pane.bindResultGrids(data.businessConnectionString(), recordSource);
}

}  // namespace

QList<TaskListItem> taskListItems(dao::Database& settings) {
    QList<TaskListItem> items;
    auto rs = settings.OpenRecordset(QStringLiteral("WorkStatus"), dao::dbOpenSnapshot);
    while (!rs->Eof()) {
        items << TaskListItem{rs->Value(QStringLiteral("KeyS")).displayText(),
                              rs->Value(QStringLiteral("TextS")).displayText(),
                              rs->Value(QStringLiteral("TagS")).displayText()};
        rs->MoveNext();
    }
    return items;
}

void SyncTaskList(WorkspaceSession& ws, TaskListSync mode) {
    const TaskKind& current = ws.currentKind();
    const QString kind = current.name;
    const QString key = ws.currentTask().key;
    if (current.masterData) return;
    if (mode == TaskListSync::Register) {
        dao::DatabasePtr db = ws.data().settingsDatabase();
        auto rs = db->OpenRecordset(QStringLiteral("Select * From WorkStatus Where TagS = ? and KeyS = ?"), dao::dbOpenDynaset, 0,
                                    {kind, key});
        if (!rs->Eof()) return;
        rs->AddNew();
        rs->SetValue(QStringLiteral("TagS"), kind);
        rs->SetValue(QStringLiteral("KeyS"), key);
        rs->SetValue(QStringLiteral("TextS"), key + QStringLiteral("   ") + kind);
        rs->Update();
    } else {
        // The current task stays the marked one: the list's own default, its first item, may be
        // a parked task, and 放弃 acts on the marked item.
        ws.taskBarList().setItems(taskListItems(*ws.data().settingsDatabase()));
        ws.taskBarList().selectKey(key);
        Q_EMIT ws.data().events().taskListChanged();
    }
}

namespace {

bool listedTask(dao::Database& settings, const QString& key) {
    auto rs = settings.OpenRecordset(
        QStringLiteral("Select * From WorkStatus Where KeyS = ?"), dao::dbOpenSnapshot, 0, {key});
    return !rs->Eof();
}

int rowsOf(dao::Database& db, const QString& sql, const QList<runtime::Variant>& parameters = {}) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, parameters);
    return rs->Eof() ? 0 : int(rs->Fields(0).Value().toLong());
}

// Whether everything a listed task of that kind holds is there (by the kind's descriptor).
bool taskIsWhole(const DataSession& data, const QString& key, const TaskKind& kind) {
    dao::DatabasePtr temp = data.tempDatabase();
    if (!temp->TableDefs().Exists(key)) return false;
    if (rowsOf(*temp, QStringLiteral("Select Count(*) From %1 Where NoS = '0' Or NoS = '1' Or NoS = '2'").arg(dao::SqlName(key))) == 0) return false;
    if (!kind.isNumbered()) return true;
    dao::DatabasePtr business = data.businessDatabase();
    if (kind.hasWorkTable && !business->TableDefs().Exists(key)) return false;
    return rowsOf(*business, QStringLiteral("Select Count(*) From %1 Where %2 = ?")
                                 .arg(dao::SqlName(kind.headerTable), dao::SqlName(kind.numberField)), {key}) > 0;
}

// The layout table first, the list row last: a removal cut short leaves the task listed, and the
// next opening finishes it.
void removePostedTask(WorkspaceSession& ws, const QString& key) {
    dropIgnoringErrors(ws.data().tempDatabase(), key);
    auto rs = ws.data().settingsDatabase()->OpenRecordset(
        QStringLiteral("Select * From WorkStatus Where KeyS = ?"), dao::dbOpenDynaset, 0, {key});
    for (; !rs->Eof(); rs->MoveNext()) rs->Delete();
    rs->Close();
    SyncTaskList(ws, TaskListSync::Read);
}

// The numbered kind whose keys look like this one (prefix and eight digits); nullptr for none.
const TaskKind* numberedKindOfKey(const QString& key) {
    const TaskKind* found = nullptr;
    for (const TaskKind& k : taskKinds()) {
        if (!k.isNumbered() || key.size() != k.prefix.size() + 8 || !key.startsWith(k.prefix, Qt::CaseInsensitive)) continue;
        bool digits = true;
        for (qsizetype i = k.prefix.size(); i < key.size(); ++i) digits = digits && key.at(i).isDigit() && key.at(i).unicode() < 128;
        // The longest prefix decides ("PFTBJD" before "PFT").
        if (digits && (!found || k.prefix.size() > found->prefix.size())) found = &k;
    }
    return found;
}

}  // namespace

bool TakeUpListedTask(WorkspaceSession& ws) {
    const QString key = ws.currentTask().key;
    const TaskKind& kind = ws.currentKind();
    bool posted = false;
    try {
        posted = IsTaskPosted(ws.data(), key, kind);
        if (!posted && taskIsWhole(ws.data(), key, kind)) {
            ws.taskListRoutines().restoreTaskState();
            ws.taskBarList().selectKey(key);
            return true;
        }
    } catch (const runtime::NumberedError&) {
    }
    // Half put back or not at all: nothing of it stays on screen as if it were current.
    ws.clearCurrentTask();
    ws.shellRoutines().resetWorkspace();
    if (posted) {
        // Its document and number belong to the posting: only what the task itself held goes.
        try {
            removePostedTask(ws, key);
        } catch (const dao::DaoError&) {
            // Stays listed; the next opening tries again.
        }
        platform::MsgBox(QStringLiteral("任务“") + kind.name + QStringLiteral("（") + key +
                             QStringLiteral("）”已经过帐，不能再修改。\n它已从任务列表中去掉，单据和单据号都保留。"),
                         platform::vbOKOnly | platform::vbInformation, QStringLiteral("任务提示"));
        return false;
    }
    const int answer = platform::MsgBox(QStringLiteral("任务“") + kind.name + QStringLiteral("（") + key +
                                            QStringLiteral("）”没有完整保存，不能继续。\n"
                                                           "要放弃这个任务吗？放弃后，它占用的单据号和表都将删除。"),
                                        platform::vbYesNo | platform::vbExclamation, QStringLiteral("任务提示"));
    if (answer == platform::vbYes) {
        DeleteTask(ws, key, kind);
    }
    return false;
}

void RemoveHalfMadeTasks(WorkspaceSession& ws) {
    try {
        dao::DatabasePtr temp = ws.data().tempDatabase();
        dao::DatabasePtr business = ws.data().businessDatabase();
        QSet<QString> listed;
        for (const TaskListItem& item : taskListItems(*ws.data().settingsDatabase())) listed.insert(item.key.toUpper());
        for (const QString& table : temp->TableDefs().Names()) {
            const TaskKind* kind = numberedKindOfKey(table);
            if (!kind || !kind->hasWorkTable || listed.contains(table.toUpper())) continue;
            try {
                // A posted document's working table is gone; a task that was ever listed had its
                // window state saved right after.
                if (!business->TableDefs().Exists(table)) continue;
                if (rowsOf(*temp, QStringLiteral("Select Count(*) From %1 Where NoS = '10' Or NoS = '11'")
                                      .arg(dao::SqlName(table))) > 0)
                    continue;
                DeleteTask(ws, table, *kind);
            } catch (const dao::DaoError&) {
                // Another station holds the business database: tried again at the next start-up.
            }
        }
    } catch (const runtime::NumberedError&) {
    }
}

bool IsTaskPosted(const DataSession& data, const QString& key, const TaskKind& kind) {
    if (!kind.isNumbered() || !kind.posting || !kind.hasWorkTable) return false;
    dao::DatabasePtr business = data.businessDatabase();
    if (business->TableDefs().Exists(key)) return false;
    return rowsOf(*business, QStringLiteral("Select Count(*) From %1 Where %2 = ?")
                                 .arg(dao::SqlName(kind.headerTable), dao::SqlName(kind.numberField)), {key}) > 0;
}

bool CheckKeyNotSuspended(dao::Database& settings, const QString& key) {
    auto rs = settings.OpenRecordset(
        QStringLiteral("Select * From WorkStatus Where KeyS = ?"), dao::dbOpenSnapshot, 0, {key});
    if (rs->Eof()) return true;
    platform::Beep();
    platform::MsgBox(key + QStringLiteral(" 这个单据正处于挂起状态，不能查询。"), platform::vbOKOnly);
    return false;
}

bool ResumeSuspendedTask(WorkspaceSession& ws) {
    const TaskKind& kind = ws.currentKind();
    if (!UserMayWorkIn(ws.data(), kind)) return false;
    QSet<QString> abandoned;
    for (;;) {
        QString key;
        {
            auto rs = ws.data().settingsDatabase()->OpenRecordset(
                QStringLiteral("Select * From WorkStatus Where TagS = ?"), dao::dbOpenSnapshot, 0, {kind.name});
            for (; !rs->Eof() && key.isNull(); rs->MoveNext()) {
                const QString listed = rs->Value(QStringLiteral("KeyS")).displayText();
                if (!abandoned.contains(listed)) key = listed;
            }
        }
        if (key.isNull()) break;
        ws.setCurrentTask({kind.id, key});
        if (TakeUpListedTask(ws)) return false;
        // Kept in the list for the user to decide later: nothing more happens now.
        if (listedTask(*ws.data().settingsDatabase(), key)) return false;
        abandoned.insert(key);
    }
    // A new task: the starter finds no kind current, so it tests the right and places the panes.
    ws.clearCurrentTask();
    if (kind.is(TaskKindId::None)) {
        WriteOperationLog(ws.data(), missingStarterLogText(kind.name));
        return true;
    }
    return !RunTaskStarter(ws, kind.id);
}

bool SwitchToSelectedTask(WorkspaceSession& ws) {
    TaskBarList& list = ws.taskBarList();
    if (list.count() < 1) return true;
    const TaskKind& leaving = ws.currentKind();
    const bool selected = !leaving.taskBarRecords && list.selectedRow() >= 0;
    // The item is taken before the current task may be discarded, which refills the list: the
    // switch goes to the task the user chose.
    const QString key = selected ? list.selectedKey() : QString();
    const TaskKind& chosen = taskKindNamed(selected ? list.selectedTag() : QString());
    if (selected && !UserMayWorkIn(ws.data(), chosen)) return false;

    ws.propertyBar().setMessage(QString());
    const bool grid = ws.lineGridView().isPresent();
    LineGridState& lines = ws.lineGridState();
    if (grid) lines.setBusy(true);
    const auto busyEnds = qScopeGuard([grid, &lines] {
        if (grid) lines.setBusy(false);
    });
    // A master-data list shows records, not tasks.
    if (leaving.taskBarRecords) return true;
    const bool settlement = leaving.is(TaskKindId::Settlement);
    ignoringErrors([&] {
        if (!selected && !settlement) return;
        ws.mainWindowRoutines().saveTaskState();
        if (!selected) return;
        if (!settlement && !leaving.is(TaskKindId::Query)) AskDiscardCurrentTask(ws);
        if (key == ws.currentTask().key) return;
        if (!settlement) {
            MainWindowView& window = ws.mainWindowView();
            if (window.paneWindowState(4) == 2) window.setPaneWindowState(4, 0);
        }
        ws.setCurrentTask({chosen.id, key});
        TakeUpListedTask(ws);
    });
    return true;
}

void AbandonSelectedTask(WorkspaceSession& ws) {
    const TaskBarList& list = ws.taskBarList();
    if (list.selectedRow() < 0) return;
    const TaskKind& kind = taskKindNamed(list.selectedTag());
    if (!UserMayWorkIn(ws.data(), kind)) return;
    const QString currentKey = ws.currentTask().key;
    const bool wasCurrent = !runtime::Trim(currentKey).isEmpty() && list.selectedKey() == currentKey;
    DeleteTask(ws, list.selectedKey(), kind);
    if (wasCurrent && ws.currentTask().key.isEmpty()) {
        // The abandoned task was the current one: nothing may still name it, as after a task
        // is closed. The bar's values and its "当前单据号" line go with it.
        ws.propertyBar().values().setAllValues(QString());
        ws.propertyBar().setMessage(QString());
    }
}

void KeepCurrentTaskForUser(WorkspaceSession& ws) {
    const TaskKind& kind = ws.currentKind();
    if (kind.is(TaskKindId::None) || UserMayWorkIn(ws.data(), kind)) return;
    ShellRoutines& shell = ws.shellRoutines();
    if (kind.isNumbered()) {
        // Its owner, or anyone else with the right, takes it up again from the task bar.
        ws.mainWindowRoutines().saveTaskState();
        ws.clearCurrentTask();
    } else {
        shell.closeCurrentTask();
    }
    ws.displayPaneView().hideResult();
    shell.stopKeyboardHook();
    shell.resetWorkspace();
    SyncTaskList(ws, TaskListSync::Read);
}

void AskDiscardCurrentTask(WorkspaceSession& ws) {
    const QString key = ws.currentTask().key;
    const TaskKind& kind = ws.currentKind();
    if (runtime::Trim(key).isEmpty()) return;
    if (ws.lineGridView().isShown() && ws.lineGridState().recordCount() >= 1) {
        const int answer = platform::MsgBox(QStringLiteral("删除") + kind.name + QStringLiteral("（") + key +
                                                QStringLiteral("）单据吗？"),
                                            platform::vbYesNo, QStringLiteral("任务提示"));
        if (answer != platform::vbYes) {
            ws.clearCurrentTask();
            return;
        }
    }
    SyncTaskList(ws, TaskListSync::Read);
    // While a master-data kind is current the task bar lists that kind's records, not tasks.
    if (kind.masterData) return;
    for (const TaskListItem& item : taskListItems(*ws.data().settingsDatabase())) {
        if (item.key != key) continue;
        ws.taskBarList().selectKey(item.key);
        DeleteTask(ws, item.key, taskKindNamed(item.tag));
        return;
    }
    if (kind.isNumbered() && !kind.keptOnLeaving) {
        DeleteTask(ws, key, kind);
    }
}

bool IsTaskGoodsMissing(const DataSession& data, const CurrentTask& task, const QString& code) {
    if (runtime::Trim(code).isEmpty()) return true;
    auto rs = data.businessDatabase()->OpenRecordset(QStringLiteral("Select *   From %1  Where T5 = ?").arg(dao::SqlName(task.key)),
                                                     dao::dbOpenSnapshot, 0, {code});
    return rs->Eof();
}

bool CheckTaskHasLines(WorkspaceSession& ws) {
    {
        auto rs = ws.data().businessDatabase()->OpenRecordset(ws.currentTask().key, dao::dbOpenSnapshot);
        if (!rs->Eof()) return true;
    }
    DeleteTask(ws, ws.currentTask().key, ws.currentKind());
    return false;
}

void DeleteTask(WorkspaceSession& ws, QString key, const TaskKind& kind) {
    // 1. The list row; its kind tells whether the task was a query.
    QString listedKind;
    {
        auto rs = ws.data().settingsDatabase()->OpenRecordset(
            QStringLiteral("Select * From WorkStatus Where KeyS = ?"), dao::dbOpenDynaset, 0, {key});
        if (!rs->Eof()) {
            listedKind = rs->Value(QStringLiteral("TagS")).displayText();
            rs->Delete();
        }
    }

    // 2. Grids that hold the working table open would keep it from being dropped.
    const bool listedQuery = isKind(listedKind, TaskKindId::Query);
    const CurrentTask& current = ws.currentTask();
    if (kind.id == current.kind || taskKind(current.kind).is(TaskKindId::Query) || listedQuery) {
        if (key == current.key) bindLineGrid(ws.data(), ws.lineGridView(), QStringLiteral("temp2"));
        if (listedQuery && key == current.key) bindDisplayGrids(ws.data(), ws.displayPaneView(), QStringLiteral("temp2"));
    }

    if (kind.isNumbered()) {
        dao::DatabasePtr db = ws.data().businessDatabase();
        // The working table and the reserved row go together or not at all. A document that is
        // posted (here or by another station: the posting drops the working table in the
        // transaction that writes the header row) keeps its header row and so its number; that is
        // looked at holding the write lock, so that no posting comes in between.
        dao::Transaction transaction(*db);
        const bool posted = kind.posting && kind.hasWorkTable && !db->TableDefs().Exists(key);
        if (!posted) {
            // 3. The working table (a settlement has none).
            if (kind.hasWorkTable) dropIgnoringErrors(db, key);
            // 4. The reserved header row frees the number; a query's register row stays.
            if (!kind.keepsHeaderRow) {
                auto rs = db->OpenRecordset(QStringLiteral("Select * From %1 Where %2 = ?")
                                                .arg(dao::SqlName(kind.headerTable), kind.numberField),
                                            dao::dbOpenDynaset, 0, {key});
                if (!rs->Eof()) rs->Delete();
                rs->Close();
            }
        }
        transaction.commit();
    }

    // 5.
    SyncTaskList(ws, TaskListSync::Read);

    // 6. The current task is gone: nothing may show its tables any more.
    if (key == current.key && kind.id == current.kind) {
        ws.clearCurrentTask();
        if (ws.lineGridView().isShown()) bindLineGrid(ws.data(), ws.lineGridView(), QStringLiteral("Temp2"));
        try {
            if (ws.displayPaneView().resultShown()) bindDisplayGrids(ws.data(), ws.displayPaneView(), QStringLiteral("Temp2"));
        } catch (const runtime::NumberedError&) {
        }
        ws.shellRoutines().resetWorkspace();
        ws.displayPaneView().hideResult();
    }

    // 7. The property-layout table.
    dropIgnoringErrors(ws.data().tempDatabase(), key);
}

}  // namespace biz
