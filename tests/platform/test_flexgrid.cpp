// The unbound grid as the property bar and the display pane drive it.

#include "platform/ui/flexgrid.h"
#include "platform/ui/grid_common.h"
#include "runtime/variant.h"
#include "tests/support/input_events.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

using platform::FlexGrid;

namespace {

using testsupport::sendKey;

void clickCell(FlexGrid& g, int row, int col) {
    testsupport::click(g.viewport(), g.visualRect(g.model()->index(row, col)).center());
}

// A two-column bar without fixed cells, as the property bar sets it up.
struct PropertyBar : ::testing::Test {
    FlexGrid g;
    void SetUp() override {
        g.resize(400, 300);
        g.SetFixedRows(0);
        g.SetFixedCols(0);
        g.SetRows(0);
        g.SetRows(3);
        const char* captions[] = {"商品编号", "数量", "单价"};
        for (int r = 0; r < 3; ++r) g.SetTextMatrix(r, 0, QString::fromUtf8(captions[r]));
    }
};

}  // namespace

TEST(FlexGrid, NewGridHasOneFixedRowAndColumn) {
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_TRUE(g.lookOf(0, 0).fixed);
    EXPECT_TRUE(g.lookOf(1, 0).fixed);
    EXPECT_FALSE(g.lookOf(1, 1).fixed);
}

TEST_F(PropertyBar, TextMatrixRowsAndClear) {
    g.SetTextMatrix(1, 1, "12");
    EXPECT_EQ(g.TextMatrix(1, 0), QString::fromUtf8("数量"));
    EXPECT_EQ(g.TextMatrix(1, 1), "12");
    EXPECT_EQ(g.TextMatrix(2, 1), "");

    // Growing keeps the texts and adds empty rows; shrinking drops the last rows only.
    g.SetRows(5);
    EXPECT_EQ(g.TextMatrix(1, 1), "12");
    EXPECT_EQ(g.TextMatrix(4, 0), "");
    g.SetRows(2);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 1), "12");

    // Clear empties every cell but keeps the shape.
    g.Clear();
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 0), "");
    EXPECT_EQ(g.TextMatrix(1, 1), "");

    // Zero rows is a valid grid: nothing to read, the current cell reads empty.
    g.SetRows(0);
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.Text(), "");
    g.SetRows(100);
    EXPECT_EQ(g.Rows(), 100);
    EXPECT_EQ(g.Row(), 0);
}

TEST_F(PropertyBar, CurrentCellTextFollowsRowAndCol) {
    g.SetRow(2);
    g.SetCol(1);
    g.SetText("9.5");
    EXPECT_EQ(g.TextMatrix(2, 1), "9.5");
    EXPECT_EQ(g.Text(), "9.5");
    g.SetCol(0);
    EXPECT_EQ(g.Text(), QString::fromUtf8("单价"));
}

TEST_F(PropertyBar, OutOfRangeRaisesTheControlsErrors) {
    struct Case {
        const char* what;
        std::function<void()> call;
        int number;
    } cases[] = {
        {"TextMatrix row", [&] { (void)g.TextMatrix(3, 0); }, 381},
        {"TextMatrix col", [&] { (void)g.TextMatrix(0, 2); }, 381},
        {"SetTextMatrix negative", [&] { g.SetTextMatrix(-1, 0, "x"); }, 381},
        {"Row past the end", [&] { g.SetRow(3); }, 30009},
        {"Col negative", [&] { g.SetCol(-1); }, 30010},
        {"Rows negative", [&] { g.SetRows(-1); }, 380},
        {"FixedRows above Rows", [&] { g.SetFixedRows(4); }, 380},
        {"ColWidth of a missing column", [&] { (void)g.ColWidth(5); }, 30010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    EXPECT_EQ(g.Rows(), 3);  // nothing changed by the refused calls
}

TEST_F(PropertyBar, MovingTheCurrentCellRunsTheCellEventsInOrder) {
    g.SetRow(0);
    g.SetCol(1);
    QStringList seen;
    QObject::connect(&g, &FlexGrid::leaveCell, [&] { seen << QString("leave %1,%2").arg(g.Row()).arg(g.Col()); });
    QObject::connect(&g, &FlexGrid::rowColChange, [&] { seen << "rowcol"; });
    QObject::connect(&g, &FlexGrid::enterCell, [&] { seen << QString("enter %1,%2").arg(g.Row()).arg(g.Col()); });
    QObject::connect(&g, &FlexGrid::selChange, [&] { seen << "sel"; });

    g.SetRow(2);
    EXPECT_EQ(seen, QStringList({"leave 0,1", "rowcol", "enter 2,1", "sel"}));
    seen.clear();
    g.SetRow(2);  // the same cell: no move, no events
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(PropertyBar, ShrinkingBelowTheCurrentRowMovesIt) {
    g.SetRow(2);
    g.SetRows(1);
    EXPECT_EQ(g.Row(), 0);
    g.SetRows(0);
    EXPECT_EQ(g.Row(), 0);
}

TEST_F(PropertyBar, KeysReachTheFormAndArrowsMove) {
    g.show();
    g.SetRow(0);
    g.SetCol(1);
    int lastAscii = -1;
    int lastCode = -1, lastShift = -1;
    QObject::connect(&g, &FlexGrid::keyPress, [&](int& k) { lastAscii = k; });
    QObject::connect(&g, &FlexGrid::keyDown, [&](int& k, int s) {
        lastCode = k;
        lastShift = s;
    });

    sendKey(&g, Qt::Key_7, Qt::NoModifier, "7");
    EXPECT_EQ(lastAscii, '7');
    EXPECT_EQ(lastCode, 55);
    sendKey(&g, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(lastAscii, 13);
    sendKey(&g, 0, Qt::NoModifier, QString::fromUtf8("数"));
    EXPECT_EQ(lastAscii, 0x6570);  // a typed Chinese character is printable (above 32)
    sendKey(&g, Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(25)));
    EXPECT_EQ(lastCode, 89);
    EXPECT_EQ(lastShift, 3);

    sendKey(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 1);
    sendKey(&g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 2);
    sendKey(&g, Qt::Key_Down);  // already on the last row
    EXPECT_EQ(g.Row(), 2);

    // A handler that swallows the key stops the move.
    QObject::connect(&g, &FlexGrid::keyDown, [&](int& k, int) {
        if (k == 38) k = 0;
    });
    sendKey(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 2);
}

TEST(FlexGrid, ArrowsAndClicksStayOutOfFixedCells) {
    FlexGrid g;
    g.resize(400, 300);
    g.show();
    g.SetCols(3);
    g.SetRows(4);  // row 0 and column 0 fixed
    g.SetRow(1);
    g.SetCol(1);
    sendKey(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 1);
    sendKey(&g, Qt::Key_Left);
    EXPECT_EQ(g.Col(), 1);

    int clicks = 0;
    QObject::connect(&g, &FlexGrid::click, [&] { ++clicks; });
    clickCell(g, 3, 2);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    clickCell(g, 0, 1);  // a fixed cell does not become current
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(clicks, 2);

    // Code may still make a fixed cell current, as the forms do to colour headers.
    g.SetRow(0);
    g.SetCellBackColor(0x00FFFF);
    EXPECT_EQ(g.CellBackColor(), 0x00FFFFu);
    EXPECT_EQ(g.lookOf(0, 2).back, QColor(255, 255, 0));
}

TEST(FlexGrid, AddItemSplitsTabsAndFixedRowsFollow) {
    FlexGrid g;
    g.Clear();
    g.SetCols(4);
    g.SetRows(1);
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    const QStringList header = {"月份", "职工人数", "正常", "正常率"};
    for (int c = 0; c < 4; ++c) g.SetTextMatrix(0, c, header[c]);

    g.AddItem("5\t12\t30\t0.5\textra");  // a part past the last column is dropped
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), "5");
    EXPECT_EQ(g.TextMatrix(1, 3), "0.5");
    g.AddItem("first", 1);  // inserted before row 1
    EXPECT_EQ(g.TextMatrix(1, 0), "first");
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    EXPECT_EQ(g.TextMatrix(2, 0), "5");

    g.SetFixedCols(2);
    g.SetFixedRows(1);
    EXPECT_TRUE(g.lookOf(0, 3).fixed);
    EXPECT_TRUE(g.lookOf(2, 1).fixed);
    EXPECT_FALSE(g.lookOf(2, 2).fixed);
    EXPECT_EQ(g.Row(), 1);  // the current cell left the fixed area
    EXPECT_EQ(g.Col(), 2);

    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), "5");
}

TEST(FlexGrid, WidthsAndHeightsAreInTwips) {
    FlexGrid g;
    g.SetCols(16);
    g.SetColWidth(0, 500);
    g.SetColWidth(1, 800);
    EXPECT_EQ(g.ColWidth(0), 500);
    EXPECT_EQ(g.ColWidth(1), 800);
    EXPECT_EQ(g.columnWidth(1), platform::twipsToPixelsX(&g, 800));
    g.SetColWidth(-1, 1500);  // every column
    for (int c = 0; c < 16; ++c) EXPECT_EQ(g.ColWidth(c), 1500);
    g.SetRowHeight(1, 600);
    EXPECT_EQ(g.RowHeight(1), 600);
}

TEST(FlexGrid, FillStyleDecidesWhatTheCellPropertiesTouch) {
    FlexGrid g;
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetRows(3);
    g.SetCols(3);
    g.SetRow(0);
    g.SetCol(0);
    g.SetRowSel(1);
    g.SetColSel(1);

    g.SetCellForeColor(0x0000FF);  // single: the current cell only
    g.SetRow(2);
    g.SetCol(2);
    EXPECT_EQ(g.lookOf(0, 0).fore, QColor(255, 0, 0));
    EXPECT_NE(g.lookOf(1, 1).fore, QColor(255, 0, 0));

    g.SetRow(0);
    g.SetCol(0);
    g.SetRowSel(1);
    g.SetColSel(1);
    g.SetFillStyle(FlexGrid::flexFillRepeat);
    g.SetText("x");
    EXPECT_EQ(g.TextMatrix(1, 1), "x");
    EXPECT_EQ(g.TextMatrix(0, 1), "x");
    EXPECT_EQ(g.TextMatrix(2, 2), "");

    // The selected range is drawn in the selection colours the form chose.
    g.SetBackColorSel(0xC0C0C0);
    g.SetForeColorSel(0x800000);
    EXPECT_EQ(g.lookOf(1, 0).back, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(g.lookOf(1, 0).fore, QColor(0, 0, 0x80));
}
