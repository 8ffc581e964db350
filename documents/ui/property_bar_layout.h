#pragma once
// Where the property bar's controls go and what a click on a value cell does: plain arithmetic
// and rules, with no control of their own, so that the pane, its editors and its option panels
// share them and tests can run them alone.
//
// Measures are twips and are turned into pixels once, where a control is placed (15 twips per
// pixel at 96 dpi).

#include "workspace/task_kinds.h"

#include <QRect>
#include <QString>

class QWidget;

namespace biz {

// Where the bar's controls go for a pane of a given size, all in twips (PropertyBarPane.BianHua).
struct PropertyBarLayoutInput {
    int width = 0, height = 0;                  // the pane
    int image1Width = 4125, image1Height = 345;  // the title picture
    int label1Height = 570;                     // the message line keeps its height
    int command0Width = 0, command1Width = 0, commandHeight = 0;
    int optionHeight = 0;
};
struct PropertyBarLayout {
    int width = 0, height = 0;  // the pane after widening to at least 1950 x 1950
    QRect image1;
    QRect ssTab;                // in the pane
    QRect grid;                 // in the tab control
    QRect frame1;               // in the pane, over the grid
    QRect label1, command0, command1, option0, option1;  // in the pane
    // Column widths: both columns alike below a grid width of 3040, else caption and value.
    bool narrow = false;
    int captionColumn = 0, valueColumn = 0;
};
PropertyBarLayout propertyBarLayout(const PropertyBarLayoutInput& in);

// What a click on a value cell does, by task kind and the row's field code (PropertyBarPane.MSFlexGrid1_Click).
enum class ValueClick {
    Nothing,            // 部门维护 and 报表维护: no editing in the bar at all
    PassOver,           // the next row becomes current, nothing opens
    OpenEditor,         // the row's editor (PropertyBarPane.XuanChu)
    UnitList,           // the units of the bar's goods (openUnitList)
    GoodsUnitsDialog,   // the goods-units dialog
    AccountTree,        // the account tree, after passing over the row
};
ValueClick valueClickRule(const TaskKind& taskKind, const QString& fieldCode);

// Places `w` at a rectangle in twips, converted at the pane's resolution (`pane`).
void placeInTwips(const QWidget* pane, QWidget* w, int left, int top, int width, int height);

}  // namespace biz
