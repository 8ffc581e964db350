#include "workspace/starters_documents.h"

#include "workspace/main_window_view.h"
#include "workspace/shell_routines.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "workspace/property_bar_pane_view.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/workspace_session.h"
#include "workspace/display.h"
#include "workspace/line_grid_state.h"
#include "workspace/pane_layout.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/starters.h"
#include "workspace/starters_sales.h"
#include "workspace/task_kinds.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"
#include "workspace/task_state.h"
#include "workspace/work_table.h"

#include <QCoreApplication>
#include <QEvent>

namespace biz {

namespace {


// A start given up on purpose, with the message the user gets once its leftovers are removed.
struct StartGivenUp {
    QString message;
};

// Step 5: the line grid shows the new working table with the kind's displayed fields. Without a
// displayed-field setting for the kind the grid shows the working table's own columns, so that
// the record source always opens.
void bindWorkTable(const QStringList& lineFields) {
    LineGridView& grid = lineGridView();
    if (!grid.isPresent()) return;
    QString fields;
    GetDisplayedFields(currentKind().name, fields);
    if (runtime::Trim(fields).isEmpty()) {
        QStringList columns;
        for (const QString& code : lineFields)
            if (!runtime::Trim(code).isEmpty()) columns << code;
        fields = columns.join(QLatin1Char(','));
    }
    // Binding also captions the columns from the field dictionary (step 6).
    grid.bind(businessConnectionString(),
              QStringLiteral(" SELECT ") + fields + QStringLiteral(" FROM ") + currentTaskKey());
}

// The panes take the places the layout gave them now, and not at a later turn of the event loop,
// where their resizing would undo the steps that follow (the property bar's own layout moves its
// current cell).
void settlePanes() {
    MainWindowView& window = mainWindowView();
    if (!window.isPresent()) return;
    window.arrangePanes();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void setCurrentCell() {
    PropertyValues& rows = propertyBar().values();
    if (rows.rowCount() < 1) return;
    rows.setCurrentRow(0);
    rows.setCurrentColumn(1);
}

void setGridPermissions(const StarterKind& kind) {
    if (!lineGridView().isPresent()) return;
    LineGridState& lines = lineGridState();
    lines.setAllowAddNew(false);
    lines.setAllowDelete(kind.allowDelete);
    lines.setAllowUpdate(kind.allowUpdate);
}

void setButtons(const StarterKind& kind) {
    PropertyBar& bar = propertyBar();
    bar.setButtonEnabled(0, true);
    bar.setButtonEnabled(1, true);
    bar.setButtonCaption(0, QStringLiteral("加入"));
    bar.setButtonCaption(1, kind.secondButton);
}

void enableOptions() {
    PropertyBar& bar = propertyBar();
    bar.setOptionEnabled(0, true);
    bar.setOptionEnabled(1, true);
}

void closingStep(StarterStep step, const StarterKind& kind) {
    switch (step) {
    case StarterStep::CurrentCell:
        setCurrentCell();
        return;
    case StarterStep::CurrentCellIfShown:
        if (propertyBarVisible()) setCurrentCell();
        return;
    case StarterStep::NumberLabel:
        propertyBar().setMessage(QStringLiteral("当前单据号: ") + runtime::Trim(currentTaskKey()));
        return;
    case StarterStep::GridPermissions:
        setGridPermissions(kind);
        return;
    case StarterStep::Buttons:
        setButtons(kind);
        return;
    case StarterStep::Options:
        enableOptions();
        return;
    case StarterStep::TaskList:
        SyncTaskList(TaskListSync::Register);
        SyncTaskList(TaskListSync::Read);
        return;
    case StarterStep::SaveState:
        SaveRestoreTaskState(TaskStateSync::Save);
        return;
    case StarterStep::Focus:
        if (propertyBarVisible()) propertyBarPaneView().focusGrid();
        return;
    case StarterStep::RecordCursor:
        PlaceRecordCursor(kind);
        return;
    case StarterStep::RecordDefaults:
        FillRecordDefaults(kind);
        return;
    }
}

// Steps 2 to 18, once the kind is current with the user's right. `reservedKey` holds the new key
// as soon as it is reserved.
void startSteps(const StarterKind& kind, QString& reservedKey) {
    // 2.
    if (lineGridView().isPresent()) lineGridState().setAllowAddNew(false);
    if (kind.placeholderBinding) BindLineGridPlaceholder();

    // The working table's columns, before a number is taken.
    QStringList lineFields = kind.lineFields;
    if (!kind.lineFieldsSetting.isEmpty()) {
        bool found = false;
        lineFields = settingsLineFields(kind.lineFieldsSetting, taskKind(kind.kind).numberField, found);
        if (!found) {
            const QString name = kindName(kind.kind);
            throw StartGivenUp{name + QStringLiteral("：系统设置中没有“") + kind.lineFieldsSetting +
                               QStringLiteral("”的字段列表，不能建立新的") + name + QStringLiteral("。")};
        }
    }

    // 3, 4, 7, 8. The reserved row and the working table are committed together, and the
    // property-layout table is whole before they are: a start cut short at any moment leaves
    // either nothing in the business database, or a task whose every table is whole and which
    // only the task list lacks (removed at the next start-up).
    NewTask([&] {
        const QString key = currentTaskKey();
        CreateWorkTable(key, lineFields, int(lineFields.size()));
        dao::DatabasePtr temp = tempDatabase();
        dao::Transaction layout(*temp);
        ResetPropertyTable();
        FillPropertyTable(kind.propertyFields, kind.shownCount, int(kind.propertyFields.size()));
        if (!kind.readOnlyUpdate.isEmpty()) temp->Execute(QStringLiteral("Update ") + dao::SqlName(key) + kind.readOnlyUpdate);
        layout.commit();
        temp->RecordsetsRefresh();
    });
    reservedKey = currentTaskKey();
    const QString key = currentTaskKey();

    // 5, 6.
    bindWorkTable(lineFields);

    // 9.
    if (kind.goodsClassTree) {
        treePaneView().loadGoodsClassTree(QString());
    }

    // 10.
    FillPropertyGrid(appState().programFolder + QStringLiteral("Temp.mdb"), key);

    for (StarterStep step : kind.closingSteps) closingStep(step, kind);
}

// Removes what a failed start had made and leaves no task current. Errors on the way are passed
// over: the start's own error (or message) is the one the user gets.
void giveBack(TaskKindId id, const QString& reservedKey) {
    try {
        if (!reservedKey.isEmpty()) {
            setCurrentTask(id, reservedKey);
            DeleteTask(reservedKey, taskKind(id));
        }
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (...) {
    }
    if (currentTask() != CurrentTask{}) {
        clearCurrentTask();
        try {
            shellRoutines().resetWorkspace();
        } catch (const platform::ProgramEnded&) {
            throw;
        } catch (...) {
        }
    }
}

void start(TaskKindId kind) {
    if (const StarterKind* k = findStarterKind(kind)) RunDocumentStarter(*k);
}

}  // namespace

bool RunDocumentStarter(const StarterKind& kind) {
    // 1.
    const bool placePanes = currentTask().kind != kind.kind;
    if (placePanes) {
        setCurrentTask(kind.kind, currentTaskKey());
        if (!UserMayWorkIn(taskKind(kind.kind))) {
            setCurrentTask(TaskKindId::None, currentTaskKey());
            return false;
        }
    }
    QString reservedKey;
    try {
        if (placePanes) {
            ApplyTaskLayout();
            settlePanes();
        }
        startSteps(kind, reservedKey);
        return true;
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const StartGivenUp& givenUp) {
        giveBack(kind.kind, reservedKey);
        platform::MsgBox(givenUp.message, platform::vbOKOnly | platform::vbExclamation);
        return false;
    } catch (...) {
        giveBack(kind.kind, reservedKey);
        throw;
    }
}

void StartPurchaseDocument() { start(TaskKindId::PurchaseDocument); }
void StartPurchasePriceAdjust() { start(TaskKindId::PurchasePriceAdjust); }
void StartPurchaseReturn() { start(TaskKindId::PurchaseReturn); }
void StartOpeningStock() { start(TaskKindId::OpeningStock); }
void StartGoodsMaintenance() { start(TaskKindId::GoodsMaintenance); }
void StartLossGain() { start(TaskKindId::LossGain); }
void StartStocktaking() { start(TaskKindId::Stocktaking); }
void StartDisassembly() { start(TaskKindId::Disassembly); }
void StartProductIntake() { start(TaskKindId::ProductIntake); }

void StartCounterRetail() { start(TaskKindId::CounterRetail); }
void StartWholesaleDocument() { start(TaskKindId::WholesaleDocument); }
void StartWholesaleReturn() { start(TaskKindId::WholesaleReturn); }
void StartWholesalePriceAdjust() { start(TaskKindId::WholesalePriceAdjust); }
void StartSalesOrder() { start(TaskKindId::SalesOrder); }
void StartReceivablesEntry() { start(TaskKindId::ReceivablesEntry); }
void StartAttendanceSheet() { start(TaskKindId::AttendanceSheet); }
void StartComplaint() { start(TaskKindId::Complaint); }
void StartConsultation() { start(TaskKindId::Consultation); }
void StartSupervisionRecord() { start(TaskKindId::SupervisionRecord); }

void registerDocumentStarters(WorkspaceSession& session, DocumentStarterSteps& steps) {
    session.setDocumentStarterSteps(&steps);
    const struct {
        TaskKindId kind;
        void (*starter)();
    } starters[] = {
        {TaskKindId::PurchaseDocument, &StartPurchaseDocument}, {TaskKindId::PurchasePriceAdjust, &StartPurchasePriceAdjust},
        {TaskKindId::PurchaseReturn, &StartPurchaseReturn},   {TaskKindId::OpeningStock, &StartOpeningStock},
        {TaskKindId::GoodsMaintenance, &StartGoodsMaintenance}, {TaskKindId::LossGain, &StartLossGain},
        {TaskKindId::Stocktaking, &StartStocktaking},          {TaskKindId::Disassembly, &StartDisassembly},
        {TaskKindId::ProductIntake, &StartProductIntake},
        {TaskKindId::CounterRetail, &StartCounterRetail},   {TaskKindId::WholesaleDocument, &StartWholesaleDocument},
        {TaskKindId::WholesaleReturn, &StartWholesaleReturn}, {TaskKindId::WholesalePriceAdjust, &StartWholesalePriceAdjust},
        {TaskKindId::SalesOrder, &StartSalesOrder},      {TaskKindId::ReceivablesEntry, &StartReceivablesEntry},
        {TaskKindId::AttendanceSheet, &StartAttendanceSheet},   {TaskKindId::Complaint, &StartComplaint},
        {TaskKindId::Consultation, &StartConsultation},      {TaskKindId::SupervisionRecord, &StartSupervisionRecord},
    };
    for (const auto& s : starters) session.taskStarters().insert(int(s.kind), s.starter);
}

}  // namespace biz
