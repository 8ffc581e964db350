#pragma once
// The line grid's shared services: column captions from the field dictionary for any data grid,
// the pane's layout arithmetic (in twips), and the seams to the routines the pane hands over to.

#include <QRect>
#include <QString>
#include <functional>

namespace platform {
class DataGrid;
}

namespace biz {

// LineGridPane.DbgrideText: captions, number formats and visibility of the columns of a grid whose
// columns are named by field codes. Column by column: a caption that looks like a field code
// ("T" followed by a number above 0) takes the dictionary caption and, when the dictionary gives
// one, its number format, or is hidden when the dictionary lacks the code; "NoS" is hidden; a
// caption the dictionary does not know is hidden, unless it begins with a character above
// U+00FF (a Chinese result name), which is shown. Nothing else is ever made visible, so running
// it again changes nothing. Then the columns are fitted (AutoFitGridColumns). While the line
// grid pane is visible its record counter is brought up to date first, whichever grid is passed.
// Errors of the settings database go to the caller.
void DbgrideText(platform::DataGrid& grid);

// Where the pane's controls go, in twips (LineGridPane.BianHua).
struct LineGridLayoutInput {
    int width = 0, height = 0;                   // the pane
    int image1Width = 4125, image1Height = 345;  // the title strip
    int label10Width = 0, label11Width = 0;      // record count and current line
    int labelHeight = 0;
    int commandWidth = 0, commandHeight = 0;     // "刷新"
};
struct LineGridLayout {
    int width = 0, height = 0;  // the pane, at least 1632 x 1632
    QRect image1, grid, label10, label11, command10, label2;
    // The layout stopped where a size came out negative (a very small pane); the controls from
    // that one on keep their places.
    bool complete = true;
};
LineGridLayout lineGridLayout(const LineGridLayoutInput& in);


// The fitting of a grid's columns as the line grid asks for it (the workspace's
// AutoFitGridColumns).
void fitGridColumns(platform::DataGrid& grid);

}  // namespace biz
