#pragma once
// A task's property-layout table in Temp.mdb, named by the task key: one row per property of the
// task (caption, field code, editor kind, drop-down source, whether the bar shows it) and, in
// rows of their own, the task's saved window and tab state.

#include "workspace/property_values.h"

#include <QString>
#include <QStringList>
#include <QList>
#include <utility>

namespace dao {
class Database;
}

namespace biz {

class DataSession;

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

// Makes the table named `taskKey` in `temp` (Temp.mdb) anew and empty. Dropping and creating it
// ignore errors; emptying it does not, so the routine ends with an empty table of that name
// either way, or raises.
void ResetPropertyTable(dao::Database& temp, const QString& taskKey);

// Appends to the table of the task `taskKey` in the work database of `data` one property row for
// each of the first `count` codes, in order: NoS "1" for the first `shownCount`, "2" for the rest;
// Index the code; Name, the editor kind and the drop-down source from the field dictionary of
// `data`. A code whose dictionary row names an
// OrIndex code takes that code's DatabaseName and RecordsetName and has FieldName = that code;
// otherwise its own, with FieldName = the code. A value that cannot be read is left Null and the
// row is still saved; errors while appending a row or setting NoS go to the caller. Empty texts
// are stored as a single blank, as every text in Temp.mdb.
void FillPropertyTable(const DataSession& data, const QString& taskKey, const QStringList& fieldCodes, int shownCount,
                       int count);

// Lists every "1" row of `tableName` (in the order the rows were added) as the property bar's
// rows `rows`: its Name as the caption, an empty value, the row itself as the row's layout entry;
// the bar then has as many rows as it lists, its current cell on the first row. `databaseFile` is
// a name the requireDatabase of `data` takes (callers pass the program folder followed by
// "Temp.mdb"). Errors while listing end the list.
void FillPropertyGrid(const DataSession& data, PropertyValues& rows, const QString& databaseFile, const QString& tableName);
// The rows FillPropertyGrid lists.
QList<PropertyRow> shownPropertyRows(const DataSession& data, const QString& databaseFile, const QString& tableName);
// The rows it lists from layout rows read before.
QList<PropertyRow> shownPropertyRows(const QList<PropertyLayoutEntry>& layout);

// The tables below are the tasks' tables in `temp` (Temp.mdb).

// Every row of the table of the task `taskKey`, in table order, for a press that reads the layout once
// for several steps (the errors go to the caller).
QList<PropertyLayoutEntry> readPropertyLayout(dao::Database& temp, const QString& taskKey);

// Sets NoS of the first row of the table of the task `taskKey` whose Name is `caption` to `state`
// (1 show, 0 hide) as text. A caption that no row has changes nothing. Errors go to the caller.
void SetPropertyPage(dao::Database& temp, const QString& taskKey, const QString& caption, int state);
// SetPropertyPage of the caption of each field code, in order (a code listed again takes its last
// state), the captions read from the table's own rows in one pass: a code without a row changes
// nothing. Only rows whose state changes are written.
void SetPropertyPages(dao::Database& temp, const QString& taskKey, const QList<std::pair<QString, int>>& codePages);
// The same over the table's rows as read before (readPropertyLayout), brought up to date with
// what it writes.
void SetPropertyPages(dao::Database& temp, const QString& taskKey, const QList<std::pair<QString, int>>& codePages,
                      QList<PropertyLayoutEntry>& layout);

// The property-layout table of the task `taskKey` (the table of that name in Temp.mdb).
// `value` := `column` of the first row whose `keyColumn` equals `keyValue`, as text (a Null column
// raises 94, as reading it into text does); left as it was when no row matches. Errors of the
// database go to the caller.
void DShu3Xing4Lan2(dao::Database& temp, const QString& taskKey, const QString& keyColumn, const QString& keyValue,
                    const QString& column, QString& value);
// Stores `newValue` in `column` of the first row whose `keyColumn` equals `keyValue`; no row
// changes when none matches. The change is in the database at once.
void XGShu3Xing4Lan2(dao::Database& temp, const QString& taskKey, const QString& keyColumn, const QString& keyValue,
                     const QString& column, const QString& newValue);

// The first row of the layout table of the task `taskKey` (in the work database of `data`) whose
// Name is `caption`; found false when there is none, or when the table cannot be read (the work
// database not open included).
PropertyLayoutEntry propertyLayoutEntry(const DataSession& data, const QString& taskKey, const QString& caption);

// When `code` is not blank, `caption` becomes the dictionary caption of the code; otherwise
// `code` becomes the dictionary code of `caption`. The other argument keeps its value, and so
// does this one when the dictionary has no such row.
void ResolveFieldPair(const DataSession& data, QString& code, QString& caption);

}  // namespace biz
