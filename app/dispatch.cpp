#include "app/dispatch.h"

#include "app/account_policy.h"
#include "app/form3.h"
#include "app/frm_main.h"
#include "app/operation_log.h"
#include "app/pane_hook.h"
#include "app/query_menus.h"
#include "app/shell_hooks.h"
#include "documents/form1.h"
#include "documents/goods_lookup.h"
#include "documents/property_bar_widgets.h"
#include "platform/platform.h"
#include "queries/form4.h"
#include "workspace/starters.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QCursor>
#include <QMenu>

namespace biz {

namespace {

const QString kSettlement = QStringLiteral("结算");
const QString kQuery = QStringLiteral("查询");
const QString kAccountDetail = QStringLiteral("科目明细");

QList<FunctionRow> makeTable() {
    const auto row = [](int number, FunctionAction action, const char* target) {
        FunctionRow r;
        r.number = number;
        r.action = action;
        r.target = QString::fromUtf8(target);
        return r;
    };
    using A = FunctionAction;
    FunctionRow openingStock = row(14, A::ResumeOrStart, "商品初装");
    openingStock.notice = QStringLiteral("商品初装提供了一种商品入库的途径，没有对由此入库的商品进行款流和货流的计算。");
    openingStock.noticeTitle = QStringLiteral("商品初装");
    FunctionRow attendance = row(51, A::ResumeOrStart, "考勤单");
    attendance.keyboardHook = true;
    return {
        row(1, A::StartNew, "柜台零售"),
        row(2, A::StartNew, "货位维护"),
        row(3, A::StartNew, "批发制单"),
        row(4, A::ResumeOrStart, "购进制单"),
        row(5, A::ResumeOrStart, "购进退补价"),
        row(6, A::ResumeOrStart, "购进退出"),
        row(7, A::ResumeOrStart, "批发退补价"),
        row(8, A::ResumeOrStart, "批发退回"),
        row(9, A::QueryMenu, "LSCX"),
        row(10, A::ResumeOrStart, "结算"),
        row(11, A::StartNew, "部门维护"),
        row(12, A::StartNew, "货位维护"),
        row(13, A::StartNew, "交易商维护"),
        openingStock,
        row(15, A::ResumeOrStart, "报价方案"),
        row(20, A::CloseThenStart, "科目明细"),
        row(21, A::ResumeOrStart, "商品资料维护"),
        row(24, A::StartNew, "帐簿维护"),
        row(32, A::ResumeOrStart, "损益单"),
        row(33, A::ResumeOrStart, "盘点"),
        row(34, A::StartNew, "拆装"),
        row(36, A::StartNew, "装饰工程单"),
        row(39, A::QueryMenu, "ZSGCCX"),
        row(40, A::QueryMenu, "GJCX"),
        row(41, A::QueryMenu, "PFCX"),
        row(42, A::QueryMenu, "KFCX"),
        row(43, A::QueryMenu, "YWZM"),
        row(44, A::QueryMenu, "ZBCX"),
        row(47, A::QueryMenu, "JCZC"),
        attendance,
        row(52, A::QueryMenu, "KQCX"),
        row(53, A::ResumeOrStart, "投诉单"),
        row(54, A::ResumeOrStart, "咨询单"),
        row(59, A::ResumeOrStart, "监理纪录"),
        row(61, A::SupervisionOverview, "监理纪录单"),
        row(62, A::ResumeOrStart, "产品进仓"),
        row(70, A::QueryMenu, "TQVXMZBB"),
        row(71, A::ResumeOrStart, "销售订单"),
        row(73, A::ResumeOrStart, "应收应付登记"),
    };
}

// The kind's starter from the registry; a kind that has none yet says so.
void startTask(const QString& kind) {
    if (!RunTaskStarter(kind)) sayNotAvailable(kind);
}

bool hasParkedTask(const QString& kind) {
    for (const TaskListItem& item : taskListItems())
        if (item.tag == kind) return true;
    return false;
}

void saveTaskState() {
    if (const auto& save = mainWindowHooks().saveTaskState) save();
}

void resetWorkspace() {
    if (const auto& reset = shellHooks().resetWorkspace) reset();
}

// The kind becomes current; a parked task of it is resumed, otherwise its starter runs. A
// refusal (no right to the kind) gives back the task that was current before, so the kind named
// in the title, the exit label and the log is never one without a task: no kind in the common
// case, or the settlement or query that the prologue kept, with its own key.
void resumeOrStart(const FunctionRow& row) {
    const QString kindBefore = CurrentTaskKind();
    const QString keyBefore = CurrentTaskKey();
    const auto refused = [&] {
        CurrentTaskKind() = kindBefore;
        CurrentTaskKey() = keyBefore;
    };
    CurrentTaskKind() = row.target;

    if (!row.notice.isEmpty()) {
        // The notice goes between the decision for a new task and its start, so the right and the
        // parked tasks are looked at here first.
        if (!CheckUserRight(row.target)) {
            refused();
            return;
        }
        if (hasParkedTask(row.target)) {
            ResumeSuspendedTask();
            return;
        }
        CurrentTaskKey().clear();
        CurrentTaskKind().clear();
        platform::MsgBox(row.notice, platform::vbOKOnly, row.noticeTitle);
        startTask(row.target);
        return;
    }

    if (ResumeSuspendedTask()) {
        // A new task is needed and was not started on the way: the kind's starter, or the word
        // that it is not there yet.
        CurrentTaskKey().clear();
        CurrentTaskKind().clear();
        startTask(row.target);
        return;
    }
    // A resumed task has a key of the kind, a started one a new key; only a refusal leaves the
    // key that was current before beside the new kind.
    if (CurrentTaskKind() == row.target && CurrentTaskKey() == keyBefore) refused();
}

void showQueryMenu(const QString& name, int number) {
    Form3* panel = form3();
    std::unique_ptr<QMenu> menu = buildQueryMenu(name, panel);
    if (!menu) return;
    QPoint at = QCursor::pos();
    if (functionCallMarker().isEmpty() && panel) {
        if (const auto below = panel->queryMenuPosition(number)) at = *below;
    }
    popupMenu(*menu, at);
}

void showSupervisionOverview(const FunctionRow& row) {
    if (const auto& show = dispatchHooks().showSupervisionOverview) {
        show();
        return;
    }
    sayNotAvailable(row.target);
}

void prologue() {
    saveTaskState();
    PurgeUnfinishedGoods();
    Form1* bar = form1();
    if (bar) bar->SetLabel1(QString());
    if (const auto& clear = dispatchHooks().clearTreeMessage) clear();
    if (CurrentTaskKind() != kQuery) {
        if (const auto& hide = taskPaneHooks().hideDisplayResult) hide();
    }
    if (bar) {
        bar->SSTab1()->SetTab(0);
        bar->SSTab1_Click(0);
    }
    if (isClosedOnLeaving(CurrentTaskKind())) closeCurrentTask();
    if (CurrentTaskKind() != kSettlement && CurrentTaskKind() != kQuery) AskDiscardCurrentTask();
    UpdateExitCaption();
}

void epilogue(const FunctionRow& row) {
    UpdateMainCaption();
    SyncTaskList(QStringLiteral("Read"));
    if (const auto& tabs = dispatchHooks().setupPropertyTabs) tabs();
    if (const auto& options = dispatchHooks().setupDocumentOptions) options();
    if (!row.keyboardHook) StopKeyboardHook();
    WriteOperationLog(CurrentTaskKind());
    functionCallMarker().clear();
    UpdateExitCaption();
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

bool isClosedOnLeaving(const QString& kind) {
    static const QStringList kinds = {
        QStringLiteral("部门维护"), QStringLiteral("交易商维护"), QStringLiteral("货位维护"), QStringLiteral("商品初装1"),
        QStringLiteral("报价方案"), QStringLiteral("帐簿维护"),   QStringLiteral("装饰工程单"),
    };
    return kinds.contains(kind);
}

QString& functionCallMarker() {
    static QString marker;
    return marker;
}

void RunFunction(int number) {
    const FunctionRow row = functionRow(number);
    prologue();
    switch (row.action) {
    case FunctionAction::Nothing:
        break;
    case FunctionAction::StartNew:
        startTask(row.target);
        break;
    case FunctionAction::ResumeOrStart:
        resumeOrStart(row);
        break;
    case FunctionAction::CloseThenStart:
        closeCurrentTask();
        startTask(row.target);
        break;
    case FunctionAction::QueryMenu:
        showQueryMenu(row.target, number);
        break;
    case FunctionAction::SupervisionOverview:
        showSupervisionOverview(row);
        break;
    }
    if (row.keyboardHook) StartKeyboardHook();
    epilogue(row);
}

DispatchHooks& dispatchHooks() {
    static DispatchHooks hooks;
    return hooks;
}

void resetDispatchHooks() { dispatchHooks() = DispatchHooks(); }

void sayNotAvailable(const QString& function) {
    platform::MsgBox(QStringLiteral("“") + function + QStringLiteral("”在本版本中尚未提供。"),
                     platform::vbOKOnly | platform::vbInformation);
}

void closeCurrentTask() {
    if (const auto& close = shellHooks().closeCurrentTask) {
        close();
        return;
    }
    const QString kind = CurrentTaskKind();
    if (isClosedOnLeaving(kind) || kind == kSettlement) {
        DeleteTask(CurrentTaskKey(), kind);
        SyncTaskList(QStringLiteral("Read"));
    } else if (kind == kQuery) {
        saveTaskState();
        CurrentTaskKind().clear();
        CurrentTaskKey().clear();
        SyncTaskList(QStringLiteral("Read"));
        resetWorkspace();
    } else if (kind == kAccountDetail) {
        CurrentTaskKind().clear();
        CurrentTaskKey().clear();
        resetWorkspace();
    }
}

QAction* popupMenu(QMenu& menu, const QPoint& globalPos) {
    if (const auto& popup = dispatchHooks().popupMenu) return popup(menu, globalPos);
    return menu.exec(globalPos);
}

void installFunctionDispatch(bool install) {
    if (!install) {
        shellHooks().leaveCurrentTask = nullptr;
        displayPaneHooks().pressFunction = nullptr;
        return;
    }
    shellHooks().leaveCurrentTask = [] { RunFunction(0); };
    displayPaneHooks().pressFunction = [](int number, const QString& marker) {
        functionCallMarker() = marker;
        RunFunction(number);
    };
}

}  // namespace biz
