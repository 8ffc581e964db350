#pragma once
// Small routines the panes and the task machinery share to present the workspace: the property
// bar's tabs for the current kind, the fitting of grid columns to their texts, the display pane's
// result grids bound to the current task and the panes' title pictures. The bar's return to new-entry mode, which reaches into
// the bar's own tab handling, is in app/workspace_wiring.h.

#include "runtime/variant.h"
#include "workspace/display_pane_view.h"

#include <QString>
#include <QStringList>

namespace biz {

class MainWindowView;
class WorkspaceSession;

// SetupPropertyTabs: the tab captions of the current kind (its descriptor's tabCaptions), the grid shown, tab 0 selected, and
// the enabled state of the bar's two buttons and two options recorded in their tags ("1" or "0").
// Nothing without a property bar.
void SetupPropertyTabs(WorkspaceSession& ws);

// MeasureCellWidth: the width a value needs in a grid column, in twips: 1200 for a date; for a
// text its width in the measuring font (the application's font at 9 points) / 90 x 120; any other
// value as its currency amount formatted "0.0000". A value that cannot be measured (Null) gives 0.
double MeasureCellWidth(const runtime::Variant& value);

// FittedColumnWidth: the width, in twips, a grid column gets when it is fitted to its texts
// (AutoFitGridColumns, workspace/ui/grid_fit.h): the width of its widest shown text or of its
// trimmed caption, whichever is larger, plus 40 twips. A text wider than 32767 twips is passed
// over; the width is never beyond 32767. -1 for a column whose caption holds an upper-case "T" (a
// caption that is still a field code): it keeps its width.
int FittedColumnWidth(const QString& caption, const QStringList& shownTexts);
// The display pane's result grids fitted to their texts (nothing without the pane).
void AutoFitDisplayGrid1(DisplayPaneView& pane);
void AutoFitDisplayGrid2(DisplayPaneView& pane);

// BindDisplayGrids: each visible result grid of the display pane is bound to "Select * From "
// followed by the current task key on the business database, and refreshed. Errors of the
// engine go to the caller.
void BindDisplayGrids(WorkspaceSession& ws);

// UpdateDockCaptions: every pane gets its plain title picture, the active pane its "-X" one.
void UpdateDockCaptions(MainWindowView& window);

// ResetWorkspace: the panes placed for the current kind (ApplyTaskLayout; after a task was left
// the kind is empty, which gives the arrangement without a task), the display pane given the
// window state its remembered tag (DisplayPane.Frame4.Tag) holds as a number, the line grid bound to the empty "Select * From Temp"
// of the business database. Errors go to the caller.
void ResetWorkspace(WorkspaceSession& ws);

}  // namespace biz
