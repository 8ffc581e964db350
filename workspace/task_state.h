#pragma once
// A task's window state, kept in its property-layout table in Temp.mdb beside its property rows,
// so that leaving a task and taking it up again (also after a restart) shows it as it was left:
// the lines of the property bar with their values (rows NoS "11": Index the caption,
// OpenFang1Shi4 the value, top line first) and the panes' places, visibility, captions, button
// and option states, the selected tab and the line grid's source and permissions (rows NoS "10":
// Index a property path such as "Form1.Top", OpenFang1Shi4 its value as text).
//
// Texts are written as they are, an empty one as a single blank; truth values as "True" or
// "False"; the property bar's options as "-1" or "0"; measures in twips as the decimal text of a
// single-precision number. Every value reaches the table through the quoting helper or a
// recordset, so a quote typed into a property never breaks the save, the periodic one included.

#include <QString>

namespace biz {

class DataSession;
class WorkspaceSession;

// What SaveRestoreTaskState does with the current task's window state.
enum class TaskStateSync {
    Save,     // the present state written to the task's layout table
    Restore,  // the saved state put back
};

// SaveRestoreTaskState(mode). After one pass of the event pump, nothing at all while the current
// task key is blank. Save: replaces the task's rows "10" and "11" by the present state (every
// pane first set to its normal window state), in one transaction, so a save that fails leaves the
// previous set whole. Restore: under the snapshot cover and with the periodic save switched off,
// puts the saved state back pane by pane, reloads the goods-class tree for 购进制单, 商品初装 and
// 产品进仓, rebinds the line grid (the settlement list for 结算 and 查询, otherwise the kind's
// displayed fields of the task's working table) and switches the periodic save on again, also
// when the restore stops at an error. A saved path that has no row stops the restore there
// (error 3021, passed to the caller). Either way it ends with the closing steps: the list of
// open recordsets of Temp.mdb refreshed and the task bar's labels left to the program to edit.
// Errors of the database and the controls go to the caller.
void SaveRestoreTaskState(WorkspaceSession& ws, TaskStateSync mode);

// The connection text of a data control as the state keeps it: without its password part, so
// Temp.mdb never holds a database password.
QString connectionWithoutPassword(const QString& connection);
// The connection text a saved one stands for: for the business database or Temp.mdb of `data`,
// the program's own connection text of that database (its password added again); any other text
// as it was saved.
QString connectionForRestore(const DataSession& data, const QString& saved);

}  // namespace biz
