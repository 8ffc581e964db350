/*
 * Moves values between the property bar and stored records, with the field dictionary translating
 * between row captions and field codes. LoadLineIntoProperties copies the grid's line into the bar
 * and remembers it for a later edit; CheckPropertiesComplete fills permitted gaps and stops at the
 * first empty row. WritePropertiesToRecord and UpdateTraderFromProperties store the bar through
 * runDatabaseStep, each inside one transaction, so a step that fails partway leaves nothing half
 * written.
 */
#include "documents/doc_values.h"
#include "data/busy_retry.h"
#include "schema/field_codes.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/edited_line.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_bar_pane_view.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace biz {

namespace {

using runtime::Variant;

const QString kWriteTag = kMenuErrorTag;

bool isEmptyValue(const QString& value) { return runtime::Trim(value).isEmpty(); }

}  // namespace

bool CheckPropertiesComplete(WorkspaceSession& workspace) {
    PropertyBar& bar = workspace.propertyBar();
    PropertyValues& rows = bar.values();
    bool complete = false;
    const QList<OptionalRow>& optional = workspace.currentKind().optionalRows;
    for (int r = 0; r < rows.rowCount(); ++r) {
        complete = true;
        if (isEmptyValue(rows.valueAt(r))) {
            // Matched by the row's own code, which its caption stands for.
            const QString code = PropertyRowCode(workspace.data(), rows, r);
            for (const OptionalRow& o : optional) {
                if (o.code == code) {
                    // The placeholder goes into the bar itself, so whatever reads the rows after
                    // this check sees it as the row's value.
                    rows.setValue(Variant(runtime::Trim(rows.captionAt(r))), Variant(o.placeholder));
                    break;
                }
            }
        }
        // Read again instead of using an else branch, because the placeholder may just have filled
        // the row. A row without one, or with a blank one, still stops here.
        if (isEmptyValue(rows.valueAt(r))) {
            platform::Beep();
            bar.setMessage(QStringLiteral("缺少常量：请添入“") + rows.captionAt(r) + QStringLiteral("”值"));
            QString caption = rows.captionAt(r), value;
            qint32 col = 0, row = r;
            // The row made current below is the one find leaves in this variable, which starts at
            // r.
            rows.find(caption, value, col, row);
            rows.setCurrentRow(row);
            workspace.propertyBarPaneView().focusGrid();
            return false;
        }
    }
    return complete;
}

QString PropertyRowCode(const DataSession& data, const PropertyValues& rows, int row) {
    const PropertyRow listed = rows.rowAt(row);
    const QString code = runtime::Trim(listed.entry.index);
    // The layout's code comes before the dictionary's. An entry that was found but has a blank
    // index is resolved through the caption as well.
    return listed.entry.found && !code.isEmpty() ? code : FieldCode(data, runtime::Trim(rows.captionAt(row)));
}

// The remembered line is dropped first and set again only after the copy. Each early return
// therefore leaves no line to edit, and a later edit cannot write the bar into a line loaded
// before.
void LoadLineIntoProperties(WorkspaceSession& workspace, EditedLineMemory& editedLine) {
    // The edit writes to the line loaded here, wherever the grid's cursor goes meanwhile.
    editedLine.forget();
    PropertyBar& bar = workspace.propertyBar();
    if (!workspace.lineGridView().isPresent()) return;
    dao::AdoData* data = &workspace.lineGridState().data();
    if (data->ConnectionString().isEmpty()) return;
    if (bar.buttonCaption(1) == QStringLiteral("确定")) return;

    dao::AdoRecordset* rs = data->Recordset();
    if (rs->IsOpen() && rs->RecordCount() >= 1 && propertyBarVisible(workspace.propertyBarPaneView())) {
        for (int i = 0; i < rs->FieldCount(); ++i) {
            QString caption, code = rs->Fields(i).Name();
            // The caption goes in empty and is looked up from the column's name. A column whose
            // caption stays empty has no row to go to.
            LookupFieldPair(workspace.data(), caption, code);
            if (caption.isEmpty()) continue;
            // A numbered error on one field is passed over, so that the remaining fields are still
            // copied.
            try {
                // Null becomes empty text; skipping it would leave the previous line's value in
                // the row.
                const Variant v = rs->Fields(i).Value();
                bar.values().setValue(Variant(caption), v.isNull() ? Variant(QString()) : v);
            } catch (const runtime::NumberedError&) {
            }
        }
        editedLine.remember();
    }
}

void WritePropertiesToRecord(const DataSession& data, PropertyValues& rows, const QString& condition, const QString& table,
                             const QList<Variant>& conditionValues) {
    if (condition.isEmpty() || table.isEmpty()) return;
    runDatabaseStep(kWriteTag, [&] {
        dao::Database& db = *data.businessDatabase();
        // One transaction for the whole record: a failure leaves none of the bar's fields stored.
        dao::Transaction transaction(db);
        // The condition is joined into the statement as it stands and only conditionValues are
        // bound, so values belong in that list, in the order of the question marks.
        auto rs = db.OpenRecordset(QStringLiteral("Select *     From ") + dao::SqlName(table) + QStringLiteral("    Where ") + condition,
                                   dao::dbOpenDynaset, dao::dbDenyWrite, conditionValues);
        if (rs->Eof()) return;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // A dictionary that cannot be read fails the write like any other error: a header
            // written without some of its fields would pass for a complete one.
            const QString field = runtime::Trim(FieldCode(data, rows.captionAt(r)));
            if (field.isEmpty()) continue;  // a caption outside the dictionary names no field
            // Every row is an Edit and Update of its own on the same record. If two rows name the
            // same field, the lower one's value is what stays.
            rs->Edit();
            // The blank goes into the bar before the value is read, so a repeated run after a busy
            // error stores the same text.
            if (rows.valueAt(r).isEmpty()) rows.setValueAt(r, QStringLiteral(" "));
            QString value = rows.valueAt(r);
            // Only the stored copy is cut: of a list of 30 characters the record gets the first
            // 25, while the bar goes on showing all 30.
            if (field.compare(field::department, Qt::CaseInsensitive) == 0) value = runtime::Left(value, 25);
            rs->SetValue(field, Variant(value));
            rs->Update();
        }
        rs->Close();
        transaction.commit();
    });
}

namespace {

// `barValue` gives the bar's value of a field code's row, `business` the business database,
// asked inside the write's handling of errors.
void updateTrader(const std::function<QString(const QString& code)>& barValue, const std::function<dao::DatabasePtr()>& business,
                  const QString& traderIndex) {
    const auto v = [&barValue](const char* code) { return Variant(barValue(QString::fromLatin1(code))); };
    const Variant where(traderIndex);
    // The values are read from the bar here, before the database step starts, so a repeated run
    // writes the same ones. They are bound in the order of the question marks, which is why the
    // index stands last in each list.
    const std::pair<QString, QList<Variant>> statements[3] = {
        {QStringLiteral("Update Ke4Shang1 Set T24 = ?,T31 = ?,T26 = ?,T25 = ?,T33 = ?,T32 = ?      Where Index = ?"),
         {v(field::traderCode), v(field::traderName), v(field::traderText1), v(field::traderAddress), v(field::traderText2), v(field::traderText3), where}},
        {QStringLiteral("Update Ke4Shang1 Set T304 = ?,T305 = ?,T306 = ?,T307 = ?,T308 = ?,T309 = ?     Where Index = ?"),
         {v(field::postcode), v(field::contactPerson), v(field::contactMethod), v(field::fax), v(field::traderHandler), v(field::validityPeriod), where}},
        {QStringLiteral("Update Ke4Shang1 Set T310 = ?,T311 = ?,T312 = ?,T313 = ?,T314 = ?,T315 = ?,T316 = ?,T96 = ?     Where Index = ?"),
         {v(field::traderCategory), v(field::mainContact), v(field::contactTitle), v(field::email), v(field::traderRequirements), v(field::traderCredit), v(field::traderPreferences), v(field::remark), where}},
    };
    runDatabaseStep(kWriteTag, [&] {
        dao::Database& db = *business();
        dao::Transaction transaction(db);
        for (const auto& [sql, values] : statements) db.Execute(sql, 0, values);
        transaction.commit();
    });
}

}  // namespace

// Goes from fixed codes to captions, the reverse of WritePropertiesToRecord, which starts from the
// bar's captions. Rows outside the listed codes are not stored.
void UpdateTraderFromProperties(const DataSession& data, const PropertyValues& rows, const QString& traderIndex) {
    updateTrader([&](const QString& code) { return rows.value(Variant(FieldCaption(data, code))); },
                 [&data] { return data.businessDatabase(); }, traderIndex);
}

}  // namespace biz
