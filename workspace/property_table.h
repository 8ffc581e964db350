#pragma once
// A task's property-layout table in Temp.mdb, named by the task key: one row per property of the
// task (caption, field code, editor kind, drop-down source, whether the bar shows it) and, in
// rows of their own, the task's saved window and tab state.

#include <QString>
#include <QStringList>

namespace platform {
class FlexGrid;
}

namespace biz {

// The columns, in order: NoS, Index, Name, DatabaseName, RecordsetName, FieldName (Text 50) and
// OpenFang1Shi4 (Memo).
//
// Row states held in NoS: property rows "1" shown in the bar, "2" hidden since the task started,
// "0" hidden by a caller; saved-state rows "10" (window state), "11" (property-bar values), "12"
// and "13" (a tab's grid rows and button states). Only "1" rows ever reach the bar.
inline const QString kPropertyShown = QStringLiteral("1");
inline const QString kPropertyHidden = QStringLiteral("0");
inline const QString kPropertyHeld = QStringLiteral("2");
inline const QString kSavedWindowState = QStringLiteral("10");
inline const QString kSavedPropertyValues = QStringLiteral("11");
inline const QString kSavedTabGrid = QStringLiteral("12");
inline const QString kSavedTabButtons = QStringLiteral("13");

// The table's definition (for the routines that make or check one).
QStringList propertyTableColumns();

// Makes the table named CurrentTaskKey in Temp.mdb anew and empty. Dropping and creating it
// ignore errors; emptying it does not, so the routine ends with an empty table of that name
// either way, or raises.
void ResetPropertyTable();

// Appends to the current task's table one property row for each of the first `count` codes, in
// order: NoS "1" for the first `shownCount`, "2" for the rest; Index the code; Name, the editor
// kind and the drop-down source from the field dictionary. A code whose dictionary row names an
// OrIndex code takes that code's DatabaseName and RecordsetName and has FieldName = that code;
// otherwise its own, with FieldName = the code. A value that cannot be read is left Null and the
// row is still saved; errors while appending a row or setting NoS go to the caller. Empty texts
// are stored as a single blank, as every text in Temp.mdb.
void FillPropertyTable(const QStringList& fieldCodes, int shownCount, int count);

// Lists the Name of every "1" row of `tableName` (in the order the rows were added) in column 0
// of the property bar's grid, column 1 empty, from row 0; the grid then has as many rows as it
// lists. `databaseFile` is a name GetDatabase takes (callers pass the program folder followed by
// "Temp.mdb"). Errors while listing are ignored. Without a property bar it does nothing.
void FillPropertyGrid(const QString& databaseFile, const QString& tableName);
// The same into a given grid.
void FillPropertyGrid(platform::FlexGrid& grid, const QString& databaseFile, const QString& tableName);
// The captions FillPropertyGrid lists; errors while listing end the list.
QStringList shownPropertyCaptions(const QString& databaseFile, const QString& tableName);
// Where FillPropertyGrid writes when no grid is given: the property bar registers its grid here.
// nullptr (the default) when there is no property bar.
void setPropertyGridProvider(platform::FlexGrid* (*provider)());

// Sets NoS of the first row of the current task's table whose Name is `caption` to `state`
// (1 show, 0 hide) as text. A caption that no row has changes nothing. Errors go to the caller.
void SetPropertyPage(const QString& caption, int state);

// When `code` is not blank, `caption` becomes the dictionary caption of the code; otherwise
// `code` becomes the dictionary code of `caption`. The other argument keeps its value, and so
// does this one when the dictionary has no such row.
void ResolveFieldPair(QString& code, QString& caption);

}  // namespace biz
