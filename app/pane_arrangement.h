#pragma once
// How the main window turns free pane places into docks. A task kind keeps its panes as
// rectangles inside the work area (they tile it, give or take a few twips); docks can only sit
// side by side or one above another. The rectangles are cut, as long as some straight line
// separates them, into columns and rows, down to single panes: the tree the docks are built
// from, with the extent of each part so the docks get the same proportions.

#include <QList>
#include <QRectF>

namespace biz {

struct PanePlace {
    int pane = 0;  // pane number, 1 to 6
    QRectF rect;   // its place in the work area, any unit
};

struct PaneNode {
    int pane = 0;  // a single pane; 0 for a split
    // Qt::Horizontal: the children stand side by side (columns), left to right;
    // Qt::Vertical: one above another (rows), top to bottom.
    Qt::Orientation orientation = Qt::Horizontal;
    QList<PaneNode> children;
    QRectF bounds;  // the part of the work area the node covers

    bool isLeaf() const { return pane != 0; }
    // The pane that stands for the node while it is being built: its first pane.
    int firstPane() const { return isLeaf() ? pane : children.first().firstPane(); }
};

// Room for a pane shown beside panes already placed (the function panel brought back by its key,
// the task bar coming into view), which would otherwise get whatever sliver the docks leave:
// `wanted` is the place a layout gives the pane inside `area`. A place as wide as nearly the whole
// area becomes a row of its own height across the top or the bottom, whichever it stands nearer;
// any other place a column of its own width down the left or the right side. The other places are
// squeezed, in proportion, into the rest of the area. The pane's own size is kept below two
// thirds of the area, so the others keep room.
QList<PanePlace> makeRoomFor(const QList<PanePlace>& placed, const PanePlace& wanted, const QRectF& area);

// The tree for the places; an empty node (pane 0, no children) for no places. Places that no
// straight line separates (overlapping ones) end up side by side in the order of their centres.
// `tolerance` is how far two neighbours may overlap and still count as separated.
PaneNode arrangePanes(QList<PanePlace> places, double tolerance);

}  // namespace biz
