#pragma once
// Property values and records: the completeness check of the property bar, the line selected in
// the line grid copied into the bar, the bar written into a stored record, and the trader
// properties written into the trader's record. Rows are the property bar's (PropertyBarPane), found by the
// field dictionary caption of their field code.

#include "runtime/variant.h"

#include <QList>
#include <QString>

namespace biz {

class DataSession;
class EditedLineMemory;
class PropertyValues;
class WorkspaceSession;

// Whether every row of the property bar has a value (something besides blanks; a carriage
// return counts). An empty row that the current kind may leave empty gets the kind's placeholder
// first (a carriage return, or "否" for T121 of 结算). At the first row still empty: a beep,
// "缺少常量：请添入“<caption>”值" in the message line, that row current and the grid focused, and
// false. False, without a message, for a bar without rows (or no bar).
bool CheckPropertiesComplete(WorkspaceSession& workspace);

// The field code of the bar's row `row`: the code its layout row names, or, for a row without
// one (put back from a saved state), the dictionary's code of its caption.
QString PropertyRowCode(const DataSession& data, const PropertyValues& rows, int row);

// Copies the line grid's current record into the bar, field by field into every row captioned
// like the field's code (a Null field empties them). Nothing when the line grid is unbound, when
// the second button reads "确定", when the line grid has no records or the bar is hidden. The
// line is remembered in `editedLine` as the one an edit writes to.
void LoadLineIntoProperties(WorkspaceSession& workspace, EditedLineMemory& editedLine);

// Writes every row of the bar (`rows`) into the first record of `table` (business database) that meets
// `condition` (such as "T102 = ?" with `conditionValues` {"JHD00000012"}), other users kept from writing the table
// meanwhile; nothing when either is empty or no record meets it. A row whose value is exactly
// empty is stored, and then shown, as a single blank; T21 is stored with at most 25 characters;
// a row whose caption the dictionary does not know names no field and is passed over, while a
// dictionary that cannot be read is an error. All rows are stored together or not at all. Busy errors show "数据库被占用，稍候请按确定重新尝试。" and the
// write runs again; any other error shows "Menu.bjfadel   " and its number and ends the program.
void WritePropertiesToRecord(const DataSession& data, PropertyValues& rows, const QString& condition, const QString& table,
                             const QList<runtime::Variant>& conditionValues = {});

// Writes the trader properties of the bar's rows (T24, T31, T26, T25, T33, T32, T304 to T316,
// T96) into the Ke4Shang1 row whose Index is `traderIndex`, in three updates run together; an
// index that no trader has changes nothing. Errors as for WritePropertiesToRecord.
void UpdateTraderFromProperties(const DataSession& data, const PropertyValues& rows, const QString& traderIndex);

}  // namespace biz
