/*
 * Turns a pane size into rectangles and column widths in twips, and picks the action for a click
 * on a value cell. Both are computed from the arguments alone, with no shared state. The
 * rectangles stay in twips until placeInTwips converts them and moves the widget.
 */
#include "documents/ui/property_bar_layout.h"

#include "platform/ui/grid_common.h"

#include <QWidget>

#include <cmath>

namespace biz {

namespace {
constexpr int kMinimumPane = 1950;
}  // namespace

PropertyBarLayout propertyBarLayout(const PropertyBarLayoutInput& in) {
    PropertyBarLayout l;
    l.width = qMax(in.width, kMinimumPane);
    l.height = qMax(in.height, kMinimumPane);
    l.image1 = QRect(0, 0, in.image1Width, in.image1Height);

    const int tabHeight = l.height - in.label1Height - in.image1Height - 230;
    const int tabWidth = l.width - 190;
    l.ssTab = QRect(40, in.image1Height + 80, tabWidth, tabHeight);

    const int gridHeight = tabHeight - 100 - in.image1Height;
    const int gridWidth = tabWidth - 60;
    l.grid = QRect(30, in.image1Height + 20, gridWidth, gridHeight);
    l.frame1 = QRect(l.grid.left() + 40, l.grid.top() + in.image1Height + 40, gridWidth, gridHeight);

    // Top plus height, because QRect::bottom() is one less than that sum.
    const int below = l.ssTab.top() + tabHeight + 10;
    // The width leaves a gap of 20 twips before command0, which itself ends where command1 starts.
    l.label1 = QRect(l.grid.left(), below,
                     tabWidth - in.command0Width - 50 - l.grid.left() - in.command1Width, in.label1Height);
    l.command0 = QRect(tabWidth - in.command0Width - 30 - in.command1Width, below, in.command0Width, in.commandHeight);
    l.command1 = QRect(tabWidth - in.command1Width - 30, below, in.command1Width, in.commandHeight);
    l.option0 = QRect(l.command0.left(), below + in.commandHeight, in.command0Width, in.optionHeight);
    l.option1 = QRect(l.command1.left(), below + in.commandHeight, in.command1Width, in.optionHeight);

    // Whole twips, halves to the even neighbour.
    if (gridWidth < 3040) {
        l.narrow = true;
        // The two columns together leave about 360 twips of the grid free, as in the wide case: a
        // grid of 1700 gives 670 each.
        l.captionColumn = l.valueColumn = int(std::nearbyint(gridWidth / 2.0 - 180));
    } else {
        l.captionColumn = 1520;
        l.valueColumn = gridWidth - 1520 - 360;
    }
    return l;
}

ValueClick valueClickRule(const TaskKind& kind, const QString& code) {
    if (kind.is(TaskKindId::None)) return ValueClick::OpenEditor;
    const ValueClickRules& rules = kind.clicks;
    // Tested before the empty code, so a row without a code opens nothing here either.
    if (rules.noEditing) return ValueClick::Nothing;
    if (code.isEmpty()) return ValueClick::OpenEditor;
    // The first list that holds the code wins, so passing over beats the lists below.
    if (rules.passOver.contains(code)) return ValueClick::PassOver;
    if (rules.unitList.contains(code)) return ValueClick::UnitList;
    if (rules.unitsDialog.contains(code)) return ValueClick::GoodsUnitsDialog;
    if (rules.accountTree.contains(code)) return ValueClick::AccountTree;
    return ValueClick::OpenEditor;
}

void placeInTwips(const QWidget* pane, QWidget* w, int left, int top, int width, int height) {
    // Sizes stop at zero, since wide buttons can make the message line's computed width negative.
    w->setGeometry(platform::twipsToPixelsX(pane, left), platform::twipsToPixelsY(pane, top),
                   qMax(0, platform::twipsToPixelsX(pane, width)), qMax(0, platform::twipsToPixelsY(pane, height)));
}

}  // namespace biz
