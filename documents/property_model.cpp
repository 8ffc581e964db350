/*
 * Matches the rows of a grid by caption to read and write their values, and reads or edits the
 * current task's layout table, which ties a caption to a field code. Row access goes through
 * bounds-checked accessors, so the searches treat an absent grid as an empty one. The refill joins
 * both halves: the layout table turns captions into field names, and a source record supplies the
 * values. Each table function opens its own recordset, so no cursor position carries over between
 * calls.
 */
#include "documents/property_model.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "documents/form1.h"
#include "platform/flexgrid.h"
#include "runtime/functions.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

using runtime::Variant;

// The caption a caller asks for, as the rows are matched against it: trimmed, Null as "".
QString askedCaption(const Variant& caption) {
    if (caption.isNull() || caption.isEmpty()) return QString();
    return runtime::Trim(caption.displayText());
}

// The current task's layout table, updatable.
std::unique_ptr<dao::Recordset> openLayoutTable() {
    // The key is asked at each opening, so a task switch between two calls changes which table is
    // used.
    return requireDatabase(QStringLiteral("Temp.mdb"))->OpenRecordset(CurrentTaskKey(), dao::dbOpenDynaset);
}

QString criterion(const QString& column, const QString& value) { return column + QLatin1Char('=') + dao::SqlQuote(value); }

}  // namespace

// ---------------------------------------------------------------- rows

int PropertyModel::rowCount() const { return grid_ ? grid_->Rows() : 0; }

QString PropertyModel::caption(int row) const {
    if (!grid_ || row < 0 || row >= grid_->Rows() || grid_->Cols() < 1) return QString();
    return grid_->TextMatrix(row, 0);
}

QString PropertyModel::value(int row) const {
    if (!grid_ || row < 0 || row >= grid_->Rows() || grid_->Cols() < 2) return QString();
    return grid_->TextMatrix(row, 1);
}

void PropertyModel::setValue(int row, const QString& text) {
    if (!grid_ || row < 0 || row >= grid_->Rows() || grid_->Cols() < 2) return;
    grid_->SetTextMatrix(row, 1, text);
}

QString PropertyModel::GetPropertyValue(const Variant& caption) const {
    const QString asked = askedCaption(caption);
    if (asked.isEmpty()) return QString();
    for (int r = 0; r < rowCount(); ++r)
        if (this->caption(r) == asked) return value(r);
    return QString();
}

void PropertyModel::Sub_3(Variant& caption, Variant& value, qint32& col, qint32& row) const {
    // For a blank caption and the value 5 over the rows A=5, B=5, A=7, row 0 turns the caption
    // into A, row 1 then fails to match, and row 2 matches by caption and makes the value 7.
    for (int r = 0; r < rowCount(); ++r) {
        // Asked afresh for every row: a search by value turns into a search by the caption found.
        const QString asked = askedCaption(caption);
        if (!asked.isEmpty()) {
            if (asked == this->caption(r)) {
                value = Variant(this->value(r));
                row = r;
                col = grid_->Col();
            }
        } else if (!(value.isNull() || value.isEmpty()) && !runtime::Trim(value.displayText()).isEmpty()) {
            // Only the asked text is trimmed; a grid value with blanks around it finds no match
            // here.
            if (runtime::Trim(value.displayText()) == this->value(r)) {
                caption = Variant(this->caption(r));
                row = r;
                col = grid_->Col();
            }
        }
    }
}

void PropertyModel::Sub_3(QString& caption, QString& value, qint32& col, qint32& row) const {
    Variant c(caption), v(value);
    Sub_3(c, v, col, row);
    caption = c.displayText();
    value = v.displayText();
}

QString PropertyModel::lastValue(const QString& caption) const {
    QString c = caption, v;
    qint32 col = 0, row = 0;
    // A blank caption meets an empty v, so neither search of Sub_3 runs and v stays empty.
    Sub_3(c, v, col, row);
    return v;
}

void PropertyModel::Sub_4(const Variant& caption, const Variant& value) {
    if (value.isNull()) return;
    const QString asked = askedCaption(caption);
    if (asked.isEmpty()) return;
    const QString text = runtime::Trim(value.displayText());
    for (int r = 0; r < rowCount(); ++r)
        if (this->caption(r) == asked) setValue(r, text);
}

void PropertyModel::Jiao4Yan4_Sub1(qint16& reject, const QStringList& items) const {
    // Without a grid the current value is empty, so a list holding an empty item still accepts.
    const QString current = grid_ ? value(grid_->Row()) : QString();
    for (const QString& item : items) {
        if (item == current) {
            reject = 0;
            return;
        }
        // Refused for now; a later matching item still turns this into 0 and returns.
        reject = -1;
    }
}

void PropertyModel::Sua1Xin1Shu3Xing4Lan2(const QString& caption, const QString& databaseName,
                                           const QString& recordsetName) {
    // Both tables are opened outside the try below, so a failure here reaches the caller before a
    // row has changed.
    auto layout = openLayoutTable();
    auto source = requireDatabase(databaseName)->OpenRecordset(recordsetName, dao::dbOpenDynaset);

    layout->FindFirst(criterion(QStringLiteral("Name"), caption));
    if (layout->NoMatch()) return;
    const QString code = layout->Value(QStringLiteral("Index")).displayText();
    // Taken before the loop, which can also overwrite the current row.
    const QString found = grid_ ? runtime::Trim(value(grid_->Row())) : QString();
    source->FindFirst(code + QStringLiteral("= ") + dao::SqlQuote(found));
    // Without the record the rows keep their values rather than take another record's.
    if (source->NoMatch()) return;

    for (int r = 0; r < rowCount(); ++r) {
        // The try covers one row: an error skips it, and rows already refilled keep their new
        // values.
        try {
            // FindFirst starts again from the first record, so one recordset serves the rows in
            // turn.
            layout->FindFirst(criterion(QStringLiteral("Name"), this->caption(r)));
            if (layout->NoMatch()) continue;
            const QString field = layout->Value(QStringLiteral("Index")).displayText();
            const Variant v = source->Value(field);
            if (v.isNull()) continue;
            setValue(r, v.displayText());
        } catch (const dao::DaoError&) {
        } catch (const runtime::RuntimeError&) {
        }
    }
}

// ---------------------------------------------------------------- layout table

void DShu3Xing4Lan2(const QString& keyColumn, const QString& keyValue, const QString& column, QString& value) {
    auto rs = openLayoutTable();
    rs->FindFirst(criterion(keyColumn, keyValue));
    if (rs->NoMatch()) return;
    value = rs->Value(column).toString();
}

void XGShu3Xing4Lan2(const QString& keyColumn, const QString& keyValue, const QString& column,
                     const QString& newValue) {
    auto rs = openLayoutTable();
    rs->FindFirst(criterion(keyColumn, keyValue));
    if (rs->NoMatch()) return;
    // SetValue needs the Edit before it, and without Update the change would be dropped.
    rs->Edit();
    rs->SetValue(column, newValue);
    rs->Update();
}

PropertyLayoutEntry propertyLayoutEntry(const QString& caption) {
    PropertyLayoutEntry e;
    try {
        auto rs = openLayoutTable();
        rs->FindFirst(criterion(QStringLiteral("Name"), caption));
        if (rs->NoMatch()) return e;
        const auto text = [&](const char* column) { return rs->Value(QString::fromUtf8(column)).displayText(); };
        e.name = text("Name");
        e.index = text("Index");
        e.databaseName = text("DatabaseName");
        e.recordsetName = text("RecordsetName");
        e.fieldName = text("FieldName");
        // Its own try keeps a bad kind from reaching the outer one, which would return the entry
        // as not found.
        try {
            e.editorKind = runtime::CInt(rs->Value(QStringLiteral("OpenFang1Shi4")));
        } catch (const runtime::RuntimeError&) {
            e.editorKind = 0;
        }
        // Set last, so an error while reading leaves found false even if some texts are filled in;
        // test found before using them.
        e.found = true;
    } catch (const dao::DaoError&) {
    } catch (const runtime::RuntimeError&) {
    }
    return e;
}

QString GetPropertyValue(const Variant& caption) {
    Form1* bar = form1();
    return bar ? bar->rows().GetPropertyValue(caption) : QString();
}

}  // namespace biz
