#pragma once
// A snapshot of the property bar for one of its tabs, kept in the current task's property-layout
// table in Temp.mdb under the tab's caption: one row NoS "12" per grid line (Index the caption,
// OpenFang1Shi4 the value) and six rows NoS "13" with the captions and enabled states of the two
// buttons and the selection of the two options. The settlement's operation tab stores one when
// it is entered.

#include "workspace/task_state.h"

#include <QtGlobal>

namespace biz {

class WorkspaceSession;

// SaveRestoreTabState(mode, tab): false, with nothing read or written, while the current task
// key is blank; otherwise true. Save replaces the snapshot of the tab's
// caption: the grid lines top first, then "Form1.Command1(0).Caption",
// "Form1.Command1(1).Caption", "Form1.Command1(0).Enabled", "Form1.Command1(1).Enabled" (True or
// False), "Form1.Option1(0).Value" and "Form1.Option1(1).Value" ("-1" or "0"); an empty text is
// stored as a single blank, a text longer than its column (50 characters) is cut to fit, and the
// whole snapshot is written in one transaction. Restore stores nothing. Both end by leaving
// the task bar's labels to the program to edit.
// Errors of the database go to the caller.
bool SaveRestoreTabState(WorkspaceSession& ws, TaskStateSync mode, qint16 tab);

}  // namespace biz
