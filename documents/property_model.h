#pragma once
// The property bar's rows: a caption in column 0 and a value in column 1 of a flex grid, both
// text. Every subsystem reads and writes the current task's property values through these
// operations, by the caption the field dictionary gives the property; the field checks and the
// editors also work on the grid's current row directly.
//
// Caption matching: the caption asked for is trimmed of blanks (spaces only); a caption that is
// blank after trimming, or Null, matches nothing; the grid's caption is compared untrimmed and
// exactly, so a row captioned "数量 " is never found. A repeated caption is read from its first
// row (GetPropertyValue), found at its last row (Sub_3) and written into every row (Sub_4).
// Properties the bar does not show have no row: they read as "" and writes to them change
// nothing.

#include "runtime/variant.h"

#include <QString>
#include <QStringList>

namespace platform {
class FlexGrid;
}

namespace biz {

class PropertyModel {
public:
    // Works on `grid` (not owned); a null grid is an empty bar.
    explicit PropertyModel(platform::FlexGrid* grid = nullptr) : grid_(grid) {}
    void setGrid(platform::FlexGrid* grid) { grid_ = grid; }
    platform::FlexGrid* grid() const { return grid_; }

    int rowCount() const;
    QString caption(int row) const;   // "" outside the rows
    QString value(int row) const;     // "" outside the rows
    void setValue(int row, const QString& text);  // outside the rows: nothing

    // The value of the first row with the caption; "" when the caption is blank, Null, or no row
    // has it. The value comes untrimmed.
    QString GetPropertyValue(const runtime::Variant& caption) const;

    // Goes through every row and keeps the last match: by caption when the trimmed caption is not
    // blank (value := the row's value), otherwise by value when the trimmed value is not blank
    // (caption := the row's caption, after which later rows are matched by that caption). row :=
    // the matching row, col := the grid's current column. Without a match nothing changes.
    void Sub_3(runtime::Variant& caption, runtime::Variant& value, qint32& col, qint32& row) const;
    void Sub_3(QString& caption, QString& value, qint32& col, qint32& row) const;
    // The value of the last row with the caption, "" when none (Sub_3 for callers that want only
    // the value).
    QString lastValue(const QString& caption) const;

    // Writes the trimmed value (a number in its text form) into every row with the caption; a
    // Null value changes nothing.
    void Sub_4(const runtime::Variant& caption, const runtime::Variant& value);

    // 0 when the current row's value is one of `items` (exactly), -1 when it is not; unchanged
    // when there are no items.
    void Jiao4Yan4_Sub1(qint16& reject, const QStringList& items) const;

    // Refills every row's value from the record of `recordsetName` (in the database GetDatabase
    // gives for `databaseName`) whose field, the caption's field code in the current task's
    // layout table, equals the trimmed value of the current row. A row whose field the source
    // lacks, or holds Null, keeps its value. When no record matches, nothing changes. Database
    // errors of opening the tables or finding the record go to the caller.
    void Sua1Xin1Shu3Xing4Lan2(const QString& caption, const QString& databaseName, const QString& recordsetName);

private:
    platform::FlexGrid* grid_;
};

// The current task's property-layout table (the table named CurrentTaskKey in Temp.mdb).
// `value` := `column` of the first row whose `keyColumn` equals `keyValue`, as text (a Null column
// raises 94, as reading it into text does);
// left as it was when no row matches. Errors of the database go to the caller.
void DShu3Xing4Lan2(const QString& keyColumn, const QString& keyValue, const QString& column, QString& value);
// Stores `newValue` in `column` of the first row whose `keyColumn` equals `keyValue`; no row
// changes when none matches. The change is in the database at once.
void XGShu3Xing4Lan2(const QString& keyColumn, const QString& keyValue, const QString& column,
                     const QString& newValue);

// One row of the current task's property-layout table, as the editors read it.
struct PropertyLayoutEntry {
    bool found = false;
    QString name, index, databaseName, recordsetName, fieldName;
    // OpenFang1Shi4 read as a 16-bit number; 0 (read-only) when it is not a number.
    qint16 editorKind = 0;
};
// The first row of the current task's layout table whose Name is `caption`; found false when
// there is none, or when the table cannot be read.
PropertyLayoutEntry propertyLayoutEntry(const QString& caption);

// The property bar's value of the first row with the caption ("" without a property bar).
QString GetPropertyValue(const runtime::Variant& caption);

}  // namespace biz
