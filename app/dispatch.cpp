#include "app/dispatch.h"

#include "app/app_session.h"
#include "data/operation_log.h"
#include "documents/closing.h"
#include "workspace/shell_routines.h"
#include "documents/goods_lookup.h"
#include "workspace/property_bar.h"
#include "workspace/property_bar_pane_view.h"
#include "platform/platform.h"
#include "workspace/display.h"
#include "workspace/main_window_view.h"
#include "workspace/starters.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <optional>

namespace biz {

namespace {

QList<FunctionRow> makeTable() {
    using A = FunctionAction;
    using K = TaskKindId;
    const auto task = [](int number, FunctionAction action, TaskKindId kind) {
        FunctionRow r;
        r.number = number;
        r.action = action;
        r.kind = kind;
        r.target = kindName(kind);
        return r;
    };
    const auto other = [](int number, FunctionAction action, const char* target) {
        FunctionRow r;
        r.number = number;
        r.action = action;
        r.target = QString::fromUtf8(target);
        return r;
    };
    FunctionRow openingStock = task(14, A::ResumeOrStart, K::OpeningStock);
    openingStock.notice = QStringLiteral("商品初装提供了一种商品入库的途径，没有对由此入库的商品进行款流和货流的计算。");
    openingStock.noticeTitle = kindName(K::OpeningStock);
    FunctionRow attendance = task(51, A::ResumeOrStart, K::AttendanceSheet);
    attendance.keyboardHook = true;
    return {
        task(1, A::StartNew, K::CounterRetail),
        task(2, A::StartNew, K::StoragePlaces),
        task(3, A::StartNew, K::WholesaleDocument),
        task(4, A::ResumeOrStart, K::PurchaseDocument),
        task(5, A::ResumeOrStart, K::PurchasePriceAdjust),
        task(6, A::ResumeOrStart, K::PurchaseReturn),
        task(7, A::ResumeOrStart, K::WholesalePriceAdjust),
        task(8, A::ResumeOrStart, K::WholesaleReturn),
        other(9, A::QueryMenu, "LSCX"),
        task(10, A::ResumeOrStart, K::Settlement),
        task(11, A::StartNew, K::Departments),
        task(12, A::StartNew, K::StoragePlaces),
        task(13, A::StartNew, K::Traders),
        openingStock,
        task(15, A::ResumeOrStart, K::QuotationPlans),
        task(20, A::CloseThenStart, K::AccountDetail),
        task(21, A::ResumeOrStart, K::GoodsMaintenance),
        task(24, A::StartNew, K::AccountBooks),
        task(32, A::ResumeOrStart, K::LossGain),
        task(33, A::ResumeOrStart, K::Stocktaking),
        task(34, A::StartNew, K::Disassembly),
        task(36, A::StartNew, K::DecorationProjects),
        other(39, A::QueryMenu, "ZSGCCX"),
        other(40, A::QueryMenu, "GJCX"),
        other(41, A::QueryMenu, "PFCX"),
        other(42, A::QueryMenu, "KFCX"),
        other(43, A::QueryMenu, "YWZM"),
        other(44, A::QueryMenu, "ZBCX"),
        other(47, A::QueryMenu, "JCZC"),
        attendance,
        other(52, A::QueryMenu, "KQCX"),
        task(53, A::ResumeOrStart, K::Complaint),
        task(54, A::ResumeOrStart, K::Consultation),
        task(59, A::ResumeOrStart, K::SupervisionRecord),
        other(61, A::SupervisionOverview, "监理纪录单"),
        task(62, A::ResumeOrStart, K::ProductIntake),
        other(70, A::QueryMenu, "TQVXMZBB"),
        task(71, A::ResumeOrStart, K::SalesOrder),
        task(73, A::ResumeOrStart, K::ReceivablesEntry),
    };
}

// The kind's starter from the registry; a kind that has none yet says so.
void startTask(WorkspaceSession& workspace, TaskKindId kind) {
    if (!RunTaskStarter(workspace, kind)) sayNotAvailable(kindName(kind));
}

bool hasParkedTask(WorkspaceSession& workspace, const QString& kind) {
    for (const TaskListItem& item : taskListItems(*workspace.data().settingsDatabase()))
        if (item.tag == kind) return true;
    return false;
}

void saveTaskState(WorkspaceSession& workspace) { workspace.mainWindowRoutines().saveTaskState(); }

// The window steps go through the shell.
void startKeyboardHook(WorkspaceSession& workspace) { workspace.shellRoutines().startKeyboardHook(); }
void stopKeyboardHook(WorkspaceSession& workspace) { workspace.shellRoutines().stopKeyboardHook(); }

// The kind becomes current; a parked task of it is resumed, otherwise its starter runs. A
// refusal (no right to the kind) gives back the task that was current before, so the kind named
// in the title, the exit label and the log is never one without a task: no kind in the common
// case, or the settlement or query that the prologue kept, with its own key.
void resumeOrStart(WorkspaceSession& workspace, const FunctionRow& row) {
    const CurrentTask before = workspace.currentTask();
    const auto refused = [&] { workspace.setCurrentTask(before); };
    const QString kind = kindName(row.kind);
    workspace.setCurrentTask({row.kind, before.key});

    if (!row.notice.isEmpty()) {
        // The notice goes between the decision for a new task and its start, so the right and the
        // parked tasks are looked at here first.
        if (!EnterTaskKind(workspace, {row.kind, before.key}, before)) return;
        if (hasParkedTask(workspace, kind)) {
            ResumeSuspendedTask(workspace);
            return;
        }
        workspace.clearCurrentTask();
        platform::MsgBox(row.notice, platform::vbOKOnly, row.noticeTitle);
        startTask(workspace, row.kind);
        return;
    }

    if (ResumeSuspendedTask(workspace)) {
        // A new task is needed and was not started on the way: the kind's starter, or the word
        // that it is not there yet.
        workspace.clearCurrentTask();
        startTask(workspace, row.kind);
        return;
    }
    // A resumed task has a key of the kind, a started one a new key; only a refusal leaves the
    // key that was current before beside the new kind.
    if (workspace.currentTask() == CurrentTask{row.kind, before.key}) refused();
}

void showQueryMenu(AppSession& app, const QString& name, int number) {
    app.dispatchWindows().popUpQueryMenu(name, number, !app.functionCallMarker().isEmpty());
}

void showSupervisionOverview(DispatchRoutines& routines, const FunctionRow& row) {
    if (routines.hasSupervisionOverview()) {
        routines.showSupervisionOverview();
        return;
    }
    sayNotAvailable(row.target);
}

// The name a function answers with when its routine is not in this build: a kind without a
// starter (and, for resume-or-start, without a parked task to resume), or the supervision
// overview without its window. Such a function says so before anything else runs.
std::optional<QString> missingRoutine(WorkspaceSession& workspace, const DispatchRoutines& routines, const FunctionRow& row) {
    switch (row.action) {
    case FunctionAction::StartNew:
    case FunctionAction::CloseThenStart:
        if (!hasTaskStarter(workspace, row.kind)) return row.target;
        break;
    case FunctionAction::ResumeOrStart:
        if (!hasTaskStarter(workspace, row.kind) && !hasParkedTask(workspace, row.target)) return row.target;
        break;
    case FunctionAction::SupervisionOverview:
        if (!routines.hasSupervisionOverview()) return row.target;
        break;
    case FunctionAction::Nothing:
    case FunctionAction::QueryMenu:
        break;
    }
    return std::nullopt;
}

void prologue(WorkspaceSession& workspace) {
    saveTaskState(workspace);
    PurgeUnfinishedGoods(workspace.data());
    workspace.propertyBar().setMessage(QString());
    workspace.treePaneView().setMessage(QString());
    if (!workspace.currentKind().is(TaskKindId::Query)) {
        workspace.displayPaneView().hideResult();
    }
    workspace.propertyBar().setCurrentTab(0);
    workspace.propertyBarPaneView().rerunTabHandling();
    if (workspace.currentKind().closedOnLeaving) closeCurrentTask(workspace);
    if (!workspace.currentKind().keptOnLeaving) AskDiscardCurrentTask(workspace);
}

void epilogue(AppSession& app, const FunctionRow& row) {
    SyncTaskList(app.workspace(), TaskListSync::Read);
    app.dispatchRoutines().setupPropertyTabs();
    app.dispatchRoutines().setupDocumentOptions();
    if (!row.keyboardHook) stopKeyboardHook(app.workspace());
    WriteOperationLog(app.data(), app.workspace().currentKind().name);
    app.functionCallMarker().clear();
}

}  // namespace

const QList<FunctionRow>& functionTable() {
    static const QList<FunctionRow> table = makeTable();
    return table;
}

FunctionRow functionRow(int number) {
    for (const FunctionRow& r : functionTable())
        if (r.number == number) return r;
    FunctionRow nothing;
    nothing.number = number;
    return nothing;
}

void RunFunction(AppSession& app, int number) {
    WorkspaceSession& workspace = app.workspace();
    const FunctionRow row = functionRow(number);
    if (const auto missing = missingRoutine(workspace, app.dispatchRoutines(), row)) {
        // Nothing changes: the current task (an open document above all) is not left for a
        // function that cannot take its place.
        sayNotAvailable(*missing);
        app.functionCallMarker().clear();
        return;
    }
    prologue(workspace);
    switch (row.action) {
    case FunctionAction::Nothing:
        break;
    case FunctionAction::StartNew:
        startTask(workspace, row.kind);
        break;
    case FunctionAction::ResumeOrStart:
        resumeOrStart(workspace, row);
        break;
    case FunctionAction::CloseThenStart:
        closeCurrentTask(workspace);
        startTask(workspace, row.kind);
        break;
    case FunctionAction::QueryMenu:
        showQueryMenu(app, row.target, number);
        break;
    case FunctionAction::SupervisionOverview:
        showSupervisionOverview(app.dispatchRoutines(), row);
        break;
    }
    if (row.keyboardHook) startKeyboardHook(workspace);
    epilogue(app, row);
}

void closeCurrentTask(WorkspaceSession& workspace) { workspace.shellRoutines().closeCurrentTask(); }

}  // namespace biz
