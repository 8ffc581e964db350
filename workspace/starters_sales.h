#pragma once
// The steps of their own that the starter sequence (starters_documents.h) runs for the sales kinds
// and the service records: the counter retail's placeholder binding, the supervision record's
// columns from the settings, and the records' cursor and default values.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace biz {

class DataSession;
class DocumentStarterSteps;
class LineGridView;
class PropertyValues;
class WorkspaceSession;
struct StarterKind;

// While the line-grid pane is visible: the line grid shows the empty placeholder table of the
// business database of `data` ("Select * From temp ").
void BindLineGridPlaceholder(const DataSession& data, LineGridView& grid);

// The working-table columns named by the settings: the field codes listed, separated by commas,
// in the Shape of the first SysInIs row of `settings` (any section) whose Name is `name`, in their
// order, then
// `numberField`. nullopt-like: `found` false, and an empty list, when there is no such row or it
// lists no code.
QStringList settingsLineFields(dao::Database& settings, const QString& name, const QString& numberField, bool& found);

// Record kinds, while the property bar is visible: its current cell goes to the value column of
// the record's first row: the last row captioned as `recordCursorCode` (row 0 when none has that
// caption), or row 1 when the kind names no code.
void PlaceRecordCursor(WorkspaceSession& ws, const StarterKind& kind);
// The same whether the bar is visible or not (the next record after an Add).
void PutRecordCursor(const DataSession& data, PropertyValues& rows, const StarterKind& kind);

// Record kinds: the default values of a new record. 考勤单 writes today's date and the time into
// the rows of T211 and T212; the other records run FillDocumentDefaults.
void FillRecordDefaults(const DataSession& data, PropertyValues& rows, DocumentStarterSteps& steps, const StarterKind& kind);

// The attendance texts, whatever the system's date settings: "mm-dd-yyyy" and "hh:mm:ss" (24 h).
QString attendanceDateText(const QDateTime& at);
QString attendanceTimeText(const QDateTime& at);

}  // namespace biz
