#include "workspace/starters_documents.h"

#include "workspace/main_window_view.h"
#include "workspace/shell_routines.h"
#include "dao/dao.h"
#include "data/app_state.h"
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
void bindWorkTable(WorkspaceSession& ws, const QStringList& lineFields) {
    LineGridView& grid = ws.lineGridView();
    if (!grid.isPresent()) return;
    QString fields;
    GetDisplayedFields(ws.data(), ws.currentKind().name, fields);
    if (runtime::Trim(fields).isEmpty()) {
        QStringList columns;
        for (const QString& code : lineFields)
            if (!runtime::Trim(code).isEmpty()) columns << code;
        fields = columns.join(QLatin1Char(','));
    }
    // Binding also captions the columns from the field dictionary (step 6).
    grid.bind(ws.data().businessConnectionString(),
              QStringLiteral(" SELECT ") + fields + QStringLiteral(" FROM ") + ws.currentTask().key);
}

// The panes take the places the layout gave them now, and not at a later turn of the event loop,
// where their resizing would undo the steps that follow (the property bar's own layout moves its
// current cell).
void settlePanes(MainWindowView& window) {
    if (!window.isPresent()) return;
    window.arrangePanes();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void setCurrentCell(PropertyValues& rows) {
    if (rows.rowCount() < 1) return;
    rows.setCurrentRow(0);
    rows.setCurrentColumn(1);
}

void setGridPermissions(WorkspaceSession& ws, const StarterKind& kind) {
    if (!ws.lineGridView().isPresent()) return;
    LineGridState& lines = ws.lineGridState();
    lines.setAllowAddNew(false);
    lines.setAllowDelete(kind.allowDelete);
    lines.setAllowUpdate(kind.allowUpdate);
}

void setButtons(PropertyBar& bar, const StarterKind& kind) {
    bar.setButtonEnabled(0, true);
    bar.setButtonEnabled(1, true);
    bar.setButtonCaption(0, QStringLiteral("加入"));
    bar.setButtonCaption(1, kind.secondButton);
}

void enableOptions(PropertyBar& bar) {
    bar.setOptionEnabled(0, true);
    bar.setOptionEnabled(1, true);
}

void closingStep(WorkspaceSession& ws, StarterStep step, const StarterKind& kind) {
    switch (step) {
    case StarterStep::CurrentCell:
        setCurrentCell(ws.propertyBar().values());
        return;
    case StarterStep::CurrentCellIfShown:
        if (ws.propertyBarPaneView().paneShown()) setCurrentCell(ws.propertyBar().values());
        return;
    case StarterStep::NumberLabel:
        ws.propertyBar().setMessage(QStringLiteral("当前单据号: ") + runtime::Trim(ws.currentTask().key));
        return;
    case StarterStep::GridPermissions:
        setGridPermissions(ws, kind);
        return;
    case StarterStep::Buttons:
        setButtons(ws.propertyBar(), kind);
        return;
    case StarterStep::Options:
        enableOptions(ws.propertyBar());
        return;
    case StarterStep::TaskList:
        SyncTaskList(ws, TaskListSync::Register);
        SyncTaskList(ws, TaskListSync::Read);
        return;
    case StarterStep::SaveState:
        SaveRestoreTaskState(ws, TaskStateSync::Save);
        return;
    case StarterStep::Focus:
        if (ws.propertyBarPaneView().paneShown()) ws.propertyBarPaneView().focusGrid();
        return;
    case StarterStep::RecordCursor:
        PlaceRecordCursor(ws, kind);
        return;
    case StarterStep::RecordDefaults:
        FillRecordDefaults(ws.data(), ws.propertyBar().values(), ws.documentStarterSteps(), kind);
        return;
    }
}

// Steps 2 to 18, once the kind is current with the user's right. `reservedKey` holds the new key
// as soon as it is reserved.
void startSteps(WorkspaceSession& ws, const StarterKind& kind, QString& reservedKey) {
    // 2.
    if (ws.lineGridView().isPresent()) ws.lineGridState().setAllowAddNew(false);
    if (kind.placeholderBinding) BindLineGridPlaceholder(ws.data(), ws.lineGridView());

    // The working table's columns, before a number is taken.
    QStringList lineFields = kind.lineFields;
    if (!kind.lineFieldsSetting.isEmpty()) {
        bool found = false;
        lineFields = settingsLineFields(*ws.data().settingsDatabase(), kind.lineFieldsSetting, taskKind(kind.kind).numberField,
                                        found);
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
    NewTask(ws, [&] {
        const QString key = ws.currentTask().key;
        CreateWorkTable(ws.data(), ws.currentKind(), key, lineFields, int(lineFields.size()));
        dao::DatabasePtr temp = ws.data().tempDatabase();
        dao::Transaction layout(*temp);
        ResetPropertyTable(*temp, key);
        FillPropertyTable(ws.data(), key, kind.propertyFields, kind.shownCount, int(kind.propertyFields.size()));
        if (!kind.readOnlyUpdate.isEmpty()) temp->Execute(QStringLiteral("Update ") + dao::SqlName(key) + kind.readOnlyUpdate);
        layout.commit();
        temp->RecordsetsRefresh();
    });
    reservedKey = ws.currentTask().key;
    const QString key = ws.currentTask().key;

    // 5, 6.
    bindWorkTable(ws, lineFields);

    // 9.
    if (kind.goodsClassTree) {
        ws.treePaneView().loadGoodsClassTree(QString());
    }

    // 10.
    FillPropertyGrid(ws.data(), ws.propertyBar().values(), ws.data().state().programFolder + QStringLiteral("Temp.mdb"), key);

    for (StarterStep step : kind.closingSteps) closingStep(ws, step, kind);
}

// Removes what a failed start had made and leaves no task current. Errors on the way are passed
// over: the start's own error (or message) is the one the user gets.
void giveBack(WorkspaceSession& ws, TaskKindId id, const QString& reservedKey) {
    try {
        if (!reservedKey.isEmpty()) {
            ws.setCurrentTask({id, reservedKey});
            DeleteTask(ws, reservedKey, taskKind(id));
        }
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (...) {
    }
    if (ws.currentTask() != CurrentTask{}) {
        ws.clearCurrentTask();
        try {
            ws.shellRoutines().resetWorkspace();
        } catch (const platform::ProgramEnded&) {
            throw;
        } catch (...) {
        }
    }
}

void start(WorkspaceSession& ws, TaskKindId kind) {
    if (const StarterKind* k = findStarterKind(kind)) RunDocumentStarter(ws, *k);
}

}  // namespace

bool RunDocumentStarter(WorkspaceSession& ws, const StarterKind& kind) {
    // 1. The right is asked at every start, also when the kind is current already (the next
    // document the program opens by itself after a posting): a right taken away while the user
    // worked holds from the next document on, as it does on every other way into the kind.
    const bool placePanes = ws.currentTask().kind != kind.kind;
    if (!EnterTaskKind(ws, kind.kind)) return false;
    QString reservedKey;
    try {
        if (placePanes) {
            ApplyTaskLayout(ws);
            settlePanes(ws.mainWindowView());
        }
        startSteps(ws, kind, reservedKey);
        return true;
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const StartGivenUp& givenUp) {
        giveBack(ws, kind.kind, reservedKey);
        platform::MsgBox(givenUp.message, platform::vbOKOnly | platform::vbExclamation);
        return false;
    } catch (...) {
        giveBack(ws, kind.kind, reservedKey);
        throw;
    }
}

void StartPurchaseDocument(WorkspaceSession& ws) { start(ws, TaskKindId::PurchaseDocument); }
void StartPurchasePriceAdjust(WorkspaceSession& ws) { start(ws, TaskKindId::PurchasePriceAdjust); }
void StartPurchaseReturn(WorkspaceSession& ws) { start(ws, TaskKindId::PurchaseReturn); }
void StartOpeningStock(WorkspaceSession& ws) { start(ws, TaskKindId::OpeningStock); }
void StartGoodsMaintenance(WorkspaceSession& ws) { start(ws, TaskKindId::GoodsMaintenance); }
void StartLossGain(WorkspaceSession& ws) { start(ws, TaskKindId::LossGain); }
void StartStocktaking(WorkspaceSession& ws) { start(ws, TaskKindId::Stocktaking); }
void StartDisassembly(WorkspaceSession& ws) { start(ws, TaskKindId::Disassembly); }
void StartProductIntake(WorkspaceSession& ws) { start(ws, TaskKindId::ProductIntake); }

void StartCounterRetail(WorkspaceSession& ws) { start(ws, TaskKindId::CounterRetail); }
void StartWholesaleDocument(WorkspaceSession& ws) { start(ws, TaskKindId::WholesaleDocument); }
void StartWholesaleReturn(WorkspaceSession& ws) { start(ws, TaskKindId::WholesaleReturn); }
void StartWholesalePriceAdjust(WorkspaceSession& ws) { start(ws, TaskKindId::WholesalePriceAdjust); }
void StartSalesOrder(WorkspaceSession& ws) { start(ws, TaskKindId::SalesOrder); }
void StartReceivablesEntry(WorkspaceSession& ws) { start(ws, TaskKindId::ReceivablesEntry); }
void StartAttendanceSheet(WorkspaceSession& ws) { start(ws, TaskKindId::AttendanceSheet); }
void StartComplaint(WorkspaceSession& ws) { start(ws, TaskKindId::Complaint); }
void StartConsultation(WorkspaceSession& ws) { start(ws, TaskKindId::Consultation); }
void StartSupervisionRecord(WorkspaceSession& ws) { start(ws, TaskKindId::SupervisionRecord); }

void registerDocumentStarters(WorkspaceSession& session, DocumentStarterSteps& steps) {
    session.setDocumentStarterSteps(&steps);
    const struct {
        TaskKindId kind;
        void (*starter)(WorkspaceSession&);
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
