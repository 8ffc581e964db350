#pragma once
// What the workspace asks of the display pane and of the tree pane, held by the session
// (workspace/workspace_session.h).

#include <QString>

namespace biz {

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

// What the workspace asks of the tree pane: its message line (TreePane.Label1) read and written,
// and the goods classes (LoadGoodsClassTree) or the chart of accounts (LoadAccountTree) loaded
// into its tree. The pane sets itself on the
// session when it is built and takes itself back when it goes; until then (tests of logic alone)
// nothing is read (an empty text) and nothing is done.
class TreePaneView {
public:
    virtual ~TreePaneView() = default;
    virtual QString message() const = 0;
    virtual void setMessage(const QString& text) = 0;
    virtual void loadGoodsClassTree(const QString& mode) = 0;
    virtual void loadAccountTree() = 0;
};

}  // namespace biz
