#pragma once
// Small routines the panes and the task machinery share to present the workspace: the property
// bar's tabs for the current kind, the fitting of grid columns to their texts, the display pane's
// result grids bound to the current task, the panes' title pictures and the cover laid over the
// main window while the workspace is rebuilt. The bar's return to new-entry mode, which reaches into
// the bar's own tab handling, is in app/workspace_wiring.h.

#include "runtime/variant.h"

#include <QString>
#include <QStringList>

namespace biz {


// SetupPropertyTabs: the tab captions of the current kind (its descriptor's tabCaptions), the grid shown, tab 0 selected, and
// the enabled state of the bar's two buttons and two options recorded in their tags ("1" or "0").
// Nothing without a property bar.
void SetupPropertyTabs();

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
void AutoFitDisplayGrid1();
void AutoFitDisplayGrid2();

// BindDisplayGrids: each visible result grid of the display pane is bound to "Select * From "
// followed by the current task key on the business database, and refreshed. Errors of the
// engine go to the caller.
void BindDisplayGrids();

// UpdateDockCaptions: every pane gets its plain title picture, the active pane its "-X" one.
void UpdateDockCaptions();

// ShowSnapshotCover: lays a still picture of the main window over it while the workspace is
// rebuilt, keeps its window state in MainWindow.Tag and starts the cover timer (MainWindow.Timer4),
// whose tick takes the cover away and gives the window its state again.
void ShowSnapshotCover();

// The task bar's list takes label edits only when the program starts one (LabelEdit manual).
void SetTaskBarLabelEditManual();



// What the workspace asks of the display pane. The pane sets itself on the session when it is
// built and takes itself back when it goes; until then (tests of logic alone) the session's
// do-nothing one answers.
class DisplayPaneView {
public:
    virtual ~DisplayPaneView() = default;
    // The window state its remembered tag (DisplayPane.Frame4.Tag) holds as a number given back to it.
    virtual void restoreTaggedWindowState() = 0;
    // Both result grids (DisplayPane.Data1, then DisplayPane.Data2) bound to this source of the connection.
    virtual void bindResultGrids(const QString& connection, const QString& recordSource) = 0;
    // Whether the pane and its query result frame (DisplayPane.Frame1) are both visible.
    virtual bool resultShown() const = 0;
    // Hides the query result frame.
    virtual void hideResult() = 0;
    // Each result grid that is visible bound to this source of the connection and refreshed
    // (BindShownGrid, workspace/ui/grid_fit.h).
    virtual void bindShownResultGrids(const QString& connection, const QString& recordSource) = 0;
    // A result grid's columns fitted to their texts (AutoFitGridColumns); 1 or 2.
    virtual void fitResultGridColumns(int grid) = 0;
    // The remembered tag of a result grid's data control (DisplayPane.Data1.Tag, DisplayPane.Data2.Tag).
    virtual QString resultGridTag(int grid) const = 0;
    virtual void setResultGridTag(int grid, const QString& tag) = 0;
    // The summary line of the query view (DisplayPane.Label1).
    virtual QString summaryText() const = 0;
    virtual void setSummaryText(const QString& text) = 0;
    // The field a field list of the chart view shows (DisplayPane.Combo1(0) to DisplayPane.Combo1(2)).
    virtual QString chartFieldText(int index) const = 0;
};
// The current session's display pane.
DisplayPaneView& displayPaneView();

// What the workspace asks of the tree pane: its message line (TreePane.Label1) read and written,
// and the goods classes loaded into its tree (LoadGoodsClassTree). The pane sets itself on the
// session when it is built and takes itself back when it goes; until then (tests of logic alone)
// nothing is read (an empty text) and nothing is done.
class TreePaneView {
public:
    virtual ~TreePaneView() = default;
    virtual QString message() const = 0;
    virtual void setMessage(const QString& text) = 0;
    virtual void loadGoodsClassTree(const QString& mode) = 0;
};
// The current session's tree pane.
TreePaneView& treePaneView();

// ResetWorkspace: the panes placed for the current kind (ApplyTaskLayout; after a task was left
// the kind is empty, which gives the arrangement without a task), the display pane given the
// window state its remembered tag (DisplayPane.Frame4.Tag) holds as a number, the line grid bound to the empty "Select * From Temp"
// of the business database. Errors go to the caller.
void ResetWorkspace();

}  // namespace biz
