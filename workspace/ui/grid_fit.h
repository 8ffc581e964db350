#pragma once
// The grid side of the workspace's display routines: a data grid's columns fitted to the texts it
// shows, and a result grid bound to its source. The widths themselves are the workspace's rule
// (FittedColumnWidth, workspace/display.h).

#include <QString>

namespace platform {
class DataGrid;
}

namespace biz {

// AutoFitGridColumns: each column gets the width FittedColumnWidth gives its caption and the
// texts of the rows in the grid's window (all of them up to 3 rows, all but the last one beyond,
// which may be cut off or the new-record row); a column whose caption is still a field code keeps
// its width. The cells are read without moving the current cell, so the grid's row-change
// handling does not run, and the grid is not repainted meanwhile.
void AutoFitGridColumns(platform::DataGrid& grid);

// What the display pane does for each of its result grids when the shown ones are bound: a grid
// that is hidden or has no data control is left alone; the others are bound and refreshed.
void BindShownGrid(platform::DataGrid& grid, const QString& connection, const QString& recordSource);

}  // namespace biz
