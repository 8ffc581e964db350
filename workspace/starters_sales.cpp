/*
 * Supplies the starting steps peculiar to the sales and service-record kinds: binding the line
 * grid to a placeholder query, reading a column list from the settings, and placing the cursor and
 * the default values in the property bar. Property rows are addressed by the caption that
 * FieldCaption gives for a field code, so the cursor and the dated defaults depend on the captions
 * in the grid.
 */
#include "workspace/starters_sales.h"

#include "dao/dao.h"
#include "schema/field_codes.h"
#include "workspace/property_bar_pane_view.h"
#include "data/field_dictionary.h"
#include "runtime/clock.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/starters.h"
#include "workspace/workspace_session.h"

namespace biz {

void BindLineGridPlaceholder(const DataSession& data, LineGridView& grid) {
    if (!grid.isShown()) return;
    grid.bind(data.businessConnectionString(), QStringLiteral("Select * From temp "));
}

QStringList settingsLineFields(dao::Database& settings, const QString& name, const QString& numberField, bool& found) {
    found = false;
    auto rs = settings.OpenRecordset(QStringLiteral("Select * From SysInIs Where Name =?"), dao::dbOpenSnapshot, 0, {name});
    if (rs->Eof()) return {};
    const QString shape = rs->Value(QStringLiteral("Shape")).displayText();
    // A Shape of nothing but blanks counts as no list; splitting it would yield one blank column
    // name.
    if (runtime::Trim(shape).isEmpty()) return {};
    found = true;
    QStringList fields = shape.split(QLatin1Char(','));
    // A Shape of "T1,T2" with the number field T9 gives T1, T2, T9.
    fields << numberField;
    return fields;
}

void PlaceRecordCursor(WorkspaceSession& ws, const StarterKind& kind) {
    if (ws.propertyBarPaneView().paneShown()) PutRecordCursor(ws.data(), ws.propertyBar().values(), kind);
}

void PutRecordCursor(const DataSession& data, PropertyValues& rows, const StarterKind& kind) {
    qint32 row = 1;
    if (!kind.recordCursorCode.isEmpty()) {
        QString caption = FieldCaption(data, kind.recordCursorCode);
        QString value;
        qint32 col = 0;
        row = 0;
        rows.find(caption, value, col, row);
    }
    // With a single row the default row 1 fails this test (1 >= 1) and the cursor stays where it
    // was.
    if (row >= rows.rowCount()) return;
    rows.setCurrentRow(row);
    rows.setCurrentColumn(1);
}

QString attendanceDateText(const QDateTime& at) { return at.date().toString(QStringLiteral("MM-dd-yyyy")); }

QString attendanceTimeText(const QDateTime& at) { return at.time().toString(QStringLiteral("HH:mm:ss")); }

void FillRecordDefaults(const DataSession& data, PropertyValues& rows, DocumentStarterSteps& steps, const StarterKind& kind) {
    switch (kind.recordDefaults) {
    case RecordDefaults::None:
        return;
    case RecordDefaults::DateAndTime: {
        // One clock reading serves both rows, so date and time cannot fall on different sides of
        // midnight.
        const QDateTime now = runtime::currentDateTime();
        rows.setValue(runtime::Variant(FieldCaption(data, field::recordDate)), runtime::Variant(attendanceDateText(now)));
        rows.setValue(runtime::Variant(FieldCaption(data, field::recordTime)), runtime::Variant(attendanceTimeText(now)));
        return;
    }
    case RecordDefaults::DocumentDefaults:
        steps.fillDocumentDefaults();
        return;
    }
}

}  // namespace biz
