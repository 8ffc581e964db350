#include "workspace/property_values.h"

#include "dao/dao.h"
#include "data/data_session.h"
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

// A Find's criteria take no "?", so the value is written into them.
QString criterion(const QString& column, const QString& value) { return column + QLatin1Char('=') + dao::SqlQuote(value); }

constexpr int kColumns = 2;

}  // namespace

// ---------------------------------------------------------------- rows by position

QString PropertyValues::captionAt(int row) const { return row >= 0 && row < rowCount() ? rows_[row].caption : QString(); }

QString PropertyValues::valueAt(int row) const { return row >= 0 && row < rowCount() ? rows_[row].value : QString(); }

PropertyRow PropertyValues::rowAt(int row) const { return row >= 0 && row < rowCount() ? rows_[row] : PropertyRow(); }

void PropertyValues::setValueAt(int row, const QString& text) {
    if (row < 0 || row >= rowCount()) return;
    if (rows_[row].value == text) return;
    rows_[row].value = text;
    Q_EMIT cellChanged(row, 1);
}

QString PropertyValues::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns) runtime::raise(381);
    return column == 0 ? rows_[row].caption : rows_[row].value;
}

void PropertyValues::setText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns) runtime::raise(381);
    QString& cell = column == 0 ? rows_[row].caption : rows_[row].value;
    if (cell == text) return;
    cell = text;
    Q_EMIT cellChanged(row, column);
}

void PropertyValues::setAllValues(const QString& text) {
    for (int r = 0; r < rowCount(); ++r) setValueAt(r, text);
}

void PropertyValues::setRows(const QList<PropertyRow>& rows) {
    rows_ = rows;
    clampCurrent();
    Q_EMIT rowsReset();
}

void PropertyValues::clear() {
    rows_.clear();
    row_ = 0;
    clampCurrent();
    Q_EMIT rowsReset();
}

void PropertyValues::setRowCount(int count) {
    if (count < 0) runtime::raise(380);
    if (count == rowCount()) return;
    while (rowCount() > count) rows_.removeLast();
    while (rowCount() < count) rows_.append(PropertyRow());
    clampCurrent();
    Q_EMIT rowsReset();
}

// A grid's rule for its current cell after its rows change: the last row when it lay beyond
// them, the first cell when there are none.
void PropertyValues::clampCurrent() {
    const auto clamp = [](int v, int count) {
        if (count <= 0) return 0;
        if (v >= count) v = count - 1;
        return v < 0 ? 0 : v;
    };
    row_ = clamp(row_, rowCount());
    column_ = clamp(column_, kColumns);
}

// ---------------------------------------------------------------- current cell

void PropertyValues::setCurrentRow(int row) {
    if (row < 0 || row >= rowCount()) throw runtime::RuntimeError(30009, QStringLiteral("Invalid Row value"));
    move(row, column_);
}

void PropertyValues::setCurrentColumn(int column) {
    if (column < 0 || column >= kColumns) throw runtime::RuntimeError(30010, QStringLiteral("Invalid Column value"));
    move(row_, column);
}

void PropertyValues::move(int row, int column) {
    if (row == row_ && column == column_) return;
    // A grid showing the rows moves now and runs its cell events; the cell it leaves is still the
    // current one meanwhile, and the grid reports the new one through followCurrentCell.
    Q_EMIT moving(row, column);
    row_ = row;
    column_ = column;
}

void PropertyValues::followCurrentCell(int row, int column) {
    row_ = row;
    column_ = column;
}

// ---------------------------------------------------------------- rows by caption

QString PropertyValues::value(const Variant& caption) const {
    const QString asked = askedCaption(caption);
    if (asked.isEmpty()) return QString();
    for (const PropertyRow& r : rows_)
        if (r.caption == asked) return r.value;
    return QString();
}

void PropertyValues::find(Variant& caption, Variant& value, qint32& col, qint32& row) const {
    for (int r = 0; r < rowCount(); ++r) {
        // Asked afresh for every row: a search by value turns into a search by the caption found.
        const QString asked = askedCaption(caption);
        if (!asked.isEmpty()) {
            if (asked == rows_[r].caption) {
                value = Variant(rows_[r].value);
                row = r;
                col = column_;
            }
        } else if (!(value.isNull() || value.isEmpty()) && !runtime::Trim(value.displayText()).isEmpty()) {
            if (runtime::Trim(value.displayText()) == rows_[r].value) {
                caption = Variant(rows_[r].caption);
                row = r;
                col = column_;
            }
        }
    }
}

void PropertyValues::find(QString& caption, QString& value, qint32& col, qint32& row) const {
    Variant c(caption), v(value);
    find(c, v, col, row);
    caption = c.displayText();
    value = v.displayText();
}

QString PropertyValues::lastValue(const QString& caption) const {
    QString c = caption, v;
    qint32 col = 0, row = 0;
    find(c, v, col, row);
    return v;
}

void PropertyValues::setValue(const Variant& caption, const Variant& value) {
    if (value.isNull()) return;
    const QString asked = askedCaption(caption);
    if (asked.isEmpty()) return;
    const QString text = runtime::Trim(value.displayText());
    for (int r = 0; r < rowCount(); ++r)
        if (rows_[r].caption == asked) setValueAt(r, text);
}

std::optional<bool> PropertyValues::listsCurrentValue(const QStringList& items) const {
    if (items.isEmpty()) return std::nullopt;
    return items.contains(valueAt(row_));
}

void PropertyValues::refillFromRecord(const DataSession& data, const QString& taskKey, const QString& caption,
                                      const QString& databaseName, const QString& recordsetName) {
    auto layout = data.tempDatabase()->OpenRecordset(taskKey, dao::dbOpenDynaset);
    dao::Database& sourceDb = *data.requireDatabase(databaseName);

    layout->FindFirst(criterion(QStringLiteral("Name"), caption));
    if (layout->NoMatch()) return;
    const QString code = layout->Value(QStringLiteral("Index")).displayText();
    const QString found = runtime::Trim(valueAt(row_));
    // Only the matching records are read, through the field's index where it has one: a goods
    // list of any size is refilled as fast as a short one. They come in the order they were
    // stored, so the first is the one a search of the whole table from its top finds.
    auto source = sourceDb.OpenRecordset(QStringLiteral("Select * From %1 Where %2= ?").arg(dao::SqlName(recordsetName), code),
                                         dao::dbOpenDynaset, dao::dbReadOnly, {found});
    // Without the record the rows keep their values rather than take another record's.
    if (source->Eof()) return;

    for (int r = 0; r < rowCount(); ++r) {
        try {
            layout->FindFirst(criterion(QStringLiteral("Name"), rows_[r].caption));
            if (layout->NoMatch()) continue;
            const QString field = layout->Value(QStringLiteral("Index")).displayText();
            const Variant v = source->Value(field);
            if (v.isNull()) continue;
            setValueAt(r, v.displayText());
        } catch (const runtime::NumberedError&) {
        }
    }
}

}  // namespace biz
