/*
 * Writes a snapshot of the property bar into the table named by the current task's key, with one
 * row per grid line and six more for the buttons and options. A save deletes the earlier rows of
 * the same caption, then inserts the new ones, all inside one transaction. The restore mode reads
 * nothing back and shares just the final label setting.
 */
#include "workspace/tab_state.h"

#include "dao/dao.h"
#include "runtime/functions.h"
#include "workspace/display.h"
#include "workspace/main_window_view.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"


namespace biz {

namespace {

// The text columns of a property-layout table hold 50 characters.
constexpr int kTextColumn = 50;

QString stored(const QString& text) {
    if (text.isEmpty()) return QStringLiteral(" ");
    return text.left(kTextColumn);
}

void storeSnapshot(dao::Database& db, const PropertyBar& bar, const QString& key, const QString& caption) {
    dao::Transaction transaction(db);
    // A table name cannot be a bound parameter, so SqlName puts it into the text, while the
    // caption is bound. Rows of other tabs or with other Nos values stay.
    db.Execute(QStringLiteral("Delete From ") + dao::SqlName(key) + QStringLiteral(" Where Name = ? And (Nos = '12' Or Nos = '13')"), 0,
               {caption});

    const PropertyValues& rows = bar.values();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString value = rows.valueAt(r).isEmpty() ? QStringLiteral(" ") : rows.valueAt(r);
        db.Execute(QStringLiteral("Insert Into ") + dao::SqlName(key) + QStringLiteral("(NoS,Name,Index,OpenFang1Shi4) Values('12' ,?,?,?)"), 0,
                   {caption, stored(rows.captionAt(r)), value});
    }

    const auto truth = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    const auto option = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
    const std::pair<const char*, QString> controls[] = {
        {"Form1.Command1(0).Caption", bar.buttonCaption(0)},
        {"Form1.Command1(1).Caption", bar.buttonCaption(1)},
        {"Form1.Command1(0).Enabled", truth(bar.buttonEnabled(0))},
        {"Form1.Command1(1).Enabled", truth(bar.buttonEnabled(1))},
        {"Form1.Option1(0).Value", option(bar.optionChecked(0))},
        {"Form1.Option1(1).Value", option(bar.optionChecked(1))},
    };
    // Opened after the inserts and on the same database object, so these six rows belong to the
    // same transaction.
    auto rs = db.OpenRecordset(key, dao::dbOpenTable);
    for (const auto& [index, state] : controls) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("NoS"), kSavedTabButtons);
        rs->SetValue(QStringLiteral("Index"), QString::fromUtf8(index));
        rs->SetValue(QStringLiteral("Name"), caption);
        rs->SetValue(QStringLiteral("OpenFang1Shi4"), state.isEmpty() ? QStringLiteral(" ") : state);
        rs->Update();
    }
    rs->Close();
    transaction.commit();
}

}  // namespace

bool SaveRestoreTabState(WorkspaceSession& ws, TaskStateSync mode, qint16 tab) {
    const QString key = ws.currentTask().key;
    if (runtime::Trim(key).isEmpty()) return false;
    dao::DatabasePtr db = ws.data().tempDatabase();
    if (mode == TaskStateSync::Save) {
        // The caption is cut before any use, so the Delete looks for the same Name the inserts
        // store; a caption of 60 characters is saved and found by its first 50.
        const QString caption = stored(ws.propertyBar().tabCaption(tab));
        storeSnapshot(*db, ws.propertyBar(), key, caption);
    }
    ws.mainWindowView().setTaskBarLabelEditManual();
    return true;
}

}  // namespace biz
