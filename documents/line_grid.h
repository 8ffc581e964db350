#pragma once
// The line grid's shared services: column captions from the field dictionary for any data grid
// and the pane's layout arithmetic (in twips).

#include <QRect>
#include <QString>

namespace biz {

class LineGridState;
class WorkspaceSession;

// The columns of a data grid as the captioning below reads and sets them; the window that owns
// the grid implements it.
class GridColumnsView {
public:
    virtual ~GridColumnsView() = default;
    virtual int columnCount() const = 0;
    virtual QString caption(int column) const = 0;
    virtual void setCaption(int column, const QString& caption) = 0;
    virtual void setNumberFormat(int column, const QString& format) = 0;
    virtual void setVisible(int column, bool visible) = 0;
    // The column holds money amounts: shown to the fourth decimal (see isComputedAmount).
    virtual void setShowsAmount(int column) = 0;
    // The columns fitted to their texts (the workspace's AutoFitGridColumns).
    virtual void fitColumns() = 0;
};

// The amounts of money a line or an entry comes to, which the program computes from prices,
// quantities and rates, or adds up, in double precision and stores as computed: the retail line
// amount T14, the stock value T56, the amount, tax, amount with tax and retail amount T71 to T74,
// the document amount T75 and the running balance T149. A difference of two such products
// keeps a binary rest in its last digits (3 x 21.06 - 3 x 18 is 9.179999999999993), which the
// grids do not show.
bool isComputedAmount(const QString& code);

// LineGridPane.DbgrideText: captions, number formats and visibility of the columns of a grid whose
// columns are named by field codes. Column by column: a caption that looks like a field code
// ("T" followed by a number above 0) takes the dictionary caption and, when the dictionary gives
// one, its number format (a computed amount without one is shown as an amount), or is hidden
// when the dictionary lacks the code; "NoS" is hidden; a
// caption the dictionary does not know is hidden, unless it begins with a character above
// U+00FF (a Chinese result name), which is shown. Nothing else is ever made visible, so running
// it again changes nothing. Then the columns are fitted. While the line grid pane is visible the
// record counter of its state `lineGrid` is brought up to date first, whichever grid is passed.
// Errors of the settings database go to the caller.
void DbgrideText(WorkspaceSession& workspace, GridColumnsView& columns);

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

}  // namespace biz
