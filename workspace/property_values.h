#pragma once
// The property bar's rows: the current task's properties, each a caption and a value (both
// text), with what the task's property-layout table says of it (field code, editor kind, list
// source, whether the bar shows it), and the bar's current cell. Every subsystem reads and
// writes the current task's property values here, by the caption the field dictionary gives the
// property; the field checks and the editors work on the current row. The property bar's grid
// only shows and edits these rows.
//
// Caption matching: the caption asked for is trimmed of blanks (spaces only); a caption that is
// blank after trimming, or Null, matches nothing; a row's caption is compared untrimmed and
// exactly, so a row captioned "数量 " is never found. A repeated caption is read from its first
// row (value), found at its last row (find, lastValue) and written into every row (setValue).
// Properties the bar does not show have no row: they read as "" and writes to them change
// nothing.
//
// The current cell counts rows from 0 and has two columns (0 the caption, 1 the value), as the
// bar's grid has them. A move asked for here is announced first (moving), so that a grid showing
// the rows moves too and runs its cell events while the old cell is still current.

#include "runtime/variant.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace biz {

class DataSession;
class PropertyBar;

// What a row of the current task's property-layout table says of a property.
struct PropertyLayoutEntry {
    bool found = false;
    QString name, index, databaseName, recordsetName, fieldName;
    // NoS: "1" shown in the bar, "2" held back since the task started, "0" hidden by a caller.
    QString state;
    // OpenFang1Shi4 read as a 16-bit number; 0 (read-only) when it is not a number.
    qint16 editorKind = 0;

    QString code() const { return index; }
    bool shown() const { return state == QStringLiteral("1"); }
};

struct PropertyRow {
    QString caption;
    QString value;
    // The row of the layout table that describes the property; found false for a row the layout
    // does not describe (a row put back from a saved state, an empty row).
    PropertyLayoutEntry entry;
};

class PropertyValues : public QObject {
    Q_OBJECT
public:
    PropertyValues() = default;

    // ---------------------------------------------------------------- rows by position
    int rowCount() const { return int(rows_.size()); }
    // "" outside the rows.
    QString captionAt(int row) const;
    QString valueAt(int row) const;
    // The whole row; an empty row outside the rows.
    PropertyRow rowAt(int row) const;
    // Outside the rows: nothing.
    void setValueAt(int row, const QString& text);
    // A cell's text by column (0 the caption, 1 the value); 381 outside the cells.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    // Every value set to `text`.
    void setAllValues(const QString& text);

    // Replaces every row. The current cell stays where it was, taken back into the rows.
    void setRows(const QList<PropertyRow>& rows);
    // No rows; the current cell goes back to the first row.
    void clear();
    // Cuts the rows to `count` or adds empty ones; the current cell is taken back into the rows.
    // A negative count raises 380.
    void setRowCount(int count);

    // ---------------------------------------------------------------- current cell
    int currentRow() const { return row_; }
    int currentColumn() const { return column_; }
    // 30009 (row) or 30010 (column) outside the rows and the two columns.
    void setCurrentRow(int row);
    void setCurrentColumn(int column);
    // Follows a grid that moved its own current cell (the user's click or key): no announcement.
    void followCurrentCell(int row, int column);

    // ---------------------------------------------------------------- rows by caption
    // The value of the first row with the caption; "" when the caption is blank, Null, or no row
    // has it. The value comes untrimmed.
    QString value(const runtime::Variant& caption) const;
    // Goes through every row and keeps the last match: by caption when the trimmed caption is not
    // blank (value := the row's value), otherwise by value when the trimmed value is not blank
    // (caption := the row's caption, after which later rows are matched by that caption). row :=
    // the matching row, col := the current column. Without a match nothing changes.
    void find(runtime::Variant& caption, runtime::Variant& value, qint32& col, qint32& row) const;
    void find(QString& caption, QString& value, qint32& col, qint32& row) const;
    // The value of the last row with the caption, "" when none.
    QString lastValue(const QString& caption) const;
    // Writes the trimmed value (a number in its text form) into every row with the caption; a
    // Null value changes nothing.
    void setValue(const runtime::Variant& caption, const runtime::Variant& value);

    // Whether the current row's value is one of `items` (exactly); nothing when there are no items.
    std::optional<bool> listsCurrentValue(const QStringList& items) const;

    // Refills every row's value from the record of `recordsetName` (in the database the
    // requireDatabase of `data` gives for `databaseName`) whose field, the caption's field code in
    // the layout table of the task `taskKey` (in the work database of `data`), equals the trimmed
    // value of the current row. A row whose field the source lacks, or holds Null, keeps its
    // value. When no record matches, nothing changes. Database errors of opening the tables or
    // finding the record go to the caller.
    void refillFromRecord(const DataSession& data, const QString& taskKey, const QString& caption, const QString& databaseName,
                          const QString& recordsetName);
Q_SIGNALS:
    // The rows were replaced, added or cut (captions and values may all have changed).
    void rowsReset();
    // One cell's text changed.
    void cellChanged(int row, int column);
    // A move of the current cell was asked for; the old cell is still current meanwhile.
    void moving(int row, int column);

private:
    void move(int row, int column);
    void clampCurrent();

    QList<PropertyRow> rows_;
    int row_ = 0;
    int column_ = 0;
};

// The bar's value of the first row with the caption (PropertyValues::value of its rows).
QString GetPropertyValue(const PropertyBar& bar, const runtime::Variant& caption);

}  // namespace biz
