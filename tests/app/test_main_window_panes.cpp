#include "tests/app/main_window_fixture.h"

#include "app/pane_arrangement.h"
#include "tests/support/input_events.h"
#include "tests/support/fresh_session.h"
#include "workspace/pane_layout.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <functional>

namespace {

// A node as text: a pane number, or the children in brackets, "|" between columns and "/"
// between rows.
QString shape(const biz::PaneNode& node) {
    if (node.isLeaf()) return QString::number(node.pane);
    QStringList parts;
    for (const biz::PaneNode& child : node.children) parts << shape(child);
    return QLatin1Char('(') + parts.join(node.orientation == Qt::Horizontal ? QLatin1Char('|') : QLatin1Char('/')) +
           QLatin1Char(')');
}

}  // namespace

TEST(PaneArrangement, CutsThePlacesIntoColumnsAndRows) {
    struct Case {
        const char* name;
        QList<biz::PanePlace> places;
        QString shape;
    } cases[] = {
        {"nothing", {}, "()"},
        {"one pane", {{4, QRectF(0, 0, 12000, 7575)}}, "4"},
        {"no task: three columns", {{2, QRectF(9300, 0, 2640, 7575)}, {3, QRectF(0, 0, 2700, 7575)}, {4, QRectF(2700, 0, 6600, 7575)}}, "(3|4|2)"},
        // Neighbours overlapping by 15 twips, as the stored places do.
        {"document: three on top, the lines below",
         {{1, QRectF(3330, 0, 4560, 3870)}, {2, QRectF(7875, 0, 4050, 3885)}, {4, QRectF(0, 0, 3330, 3855)}, {5, QRectF(0, 3870, 11940, 3705)}},
         "((4|1|2)/5)"},
        {"master data: the list left of everything",
         {{1, QRectF(3330, 0, 4560, 3870)}, {2, QRectF(0, 0, 3330, 7575)}, {4, QRectF(7890, 0, 4050, 3870)}, {5, QRectF(3330, 3870, 8610, 3705)}},
         "(2|((1|4)/5))"},
        {"settlement",
         {{1, QRectF(0, 0, 3330, 7575)}, {2, QRectF(7645, 4515, 4295, 3060)}, {5, QRectF(3330, 0, 8610, 4500)}, {6, QRectF(3330, 4515, 4300, 3060)}},
         "(1|(5/(6|2)))"},
        {"overlapping panes side by side", {{6, QRectF(100, 0, 3330, 3855)}, {4, QRectF(0, 0, 3330, 3855)}}, "(4|6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(biz::arrangePanes(c.places, 120)), c.shape);
    }
    const biz::PaneNode columns = biz::arrangePanes(cases[2].places, 120);
    ASSERT_EQ(columns.children.size(), 3);
    EXPECT_DOUBLE_EQ(columns.children[1].bounds.width(), 6600);
    EXPECT_EQ(columns.firstPane(), 3);
}

// A pane brought into view among placed ones gets a column or a row of its own; the others share
// the rest of the area in their proportions.
TEST(PaneArrangement, MakesRoomForAPaneShownBesideTheOthers) {
    const QRectF area(0, 0, 12000, 7500);
    const QList<biz::PanePlace> master = {{2, QRectF(0, 0, 3000, 7500)}, {1, QRectF(3000, 0, 9000, 7500)}};
    struct Case {
        const char* name;
        biz::PanePlace wanted;
        QList<biz::PanePlace> expected;
    } cases[] = {
        {"a narrow place on the left: a column down the left",
         {3, QRectF(0, 0, 3000, 3800)},
         {{2, QRectF(3000, 0, 2250, 7500)}, {1, QRectF(5250, 0, 6750, 7500)}, {3, QRectF(0, 0, 3000, 7500)}}},
        {"a narrow place on the right: a column down the right",
         {4, QRectF(8000, 0, 4000, 3800)},
         {{2, QRectF(0, 0, 2000, 7500)}, {1, QRectF(2000, 0, 6000, 7500)}, {4, QRectF(8000, 0, 4000, 7500)}}},
        {"a place across the whole width low down: a row along the bottom",
         {5, QRectF(0, 3750, 12000, 3750)},
         {{2, QRectF(0, 0, 3000, 3750)}, {1, QRectF(3000, 0, 9000, 3750)}, {5, QRectF(0, 3750, 12000, 3750)}}},
        {"a place as wide as the area is kept to two thirds",
         {6, QRectF(0, 0, 10000, 7500)},
         {{2, QRectF(8000, 0, 1000, 7500)}, {1, QRectF(9000, 0, 3000, 7500)}, {6, QRectF(0, 0, 8000, 7500)}}},
        {"a place with no size still gets a usable column",
         {3, QRectF(0, 0, 0, 0)},
         {{2, QRectF(1500, 0, 2625, 7500)}, {1, QRectF(4125, 0, 7875, 7500)}, {3, QRectF(0, 0, 1500, 7500)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<biz::PanePlace> made = biz::makeRoomFor(master, c.wanted, area);
        ASSERT_EQ(made.size(), c.expected.size());
        for (int i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].pane, c.expected[i].pane) << i;
            EXPECT_EQ(made[i].rect, c.expected[i].rect) << made[i].pane;
        }
    }
}

TEST_F(MainWindowTest, PanesStandInDocksWithTitlesAndTicksThatFollowThem) {
    showNormal();
    const bool shownAtStart[7] = {false, false, true, true, true, false, false};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(window->paneVisible(n), shownAtStart[n]);
        EXPECT_EQ(window->paneMenuItem(n)->isChecked(), shownAtStart[n]);
        EXPECT_NE(window->probe().paneDock(n)->titleBarWidget(), nullptr);
    }
    // The view items and the pane menu work on the same panes.
    QMenu* popup = window->createPopupMenu();
    EXPECT_EQ(popup->title(), QStringLiteral("Form窗口"));
    ASSERT_EQ(popup->actions().size(), 5);
    popup->actions().first()->trigger();  // 任务
    EXPECT_FALSE(window->paneVisible(2));
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("Ren4Wu4Zhu3"))->isChecked());
    delete popup;
    window->probe().menuItem(QStringLiteral("Ren4Wu4Zhu3"))->trigger();
    EXPECT_TRUE(window->paneVisible(2));
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("Ren4Wu4Zhu3"))->isChecked());
    window->paneMenuItem(5)->trigger();
    EXPECT_TRUE(window->paneVisible(5));
    EXPECT_TRUE(window->paneMenuItem(5)->isChecked());

    // The close button at the right end of a title hides the pane; its tick goes with it.
    QWidget* title = window->probe().paneDock(4)->titleBarWidget();
    testsupport::click(title, QPointF(title->width() - 13, 11));
    EXPECT_FALSE(window->paneVisible(4));
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("Ke4Xian3"))->isChecked());
}

TEST_F(MainWindowTest, PanesTakeTheirPlacesFromTheTaskLayout) {
    showNormal();
    const QRect places[7] = {{}, {3330, 0, 4560, 3870}, {7875, 0, 4050, 3885}, {}, {0, 0, 3330, 3855},
                             {0, 3870, 11940, 3705}, {}};
    for (int n = 1; n <= 6; ++n) {
        window->setPaneVisible(n, !places[n].isNull());
        if (!places[n].isNull()) window->setPaneGeometry(n, places[n]);
    }
    EXPECT_EQ(window->paneGeometry(1), places[1]) << "a place set is read back before it is arranged";
    window->arrangePanes();
    settle();
    auto geometry = [this](int n) { return window->probe().paneDock(n)->geometry(); };
    // The display pane, the property bar and the task bar side by side above the line grid.
    EXPECT_LT(geometry(4).right(), geometry(1).left());
    EXPECT_LT(geometry(1).right(), geometry(2).left());
    for (int n : {4, 1, 2}) EXPECT_LT(geometry(n).bottom(), geometry(5).top()) << n;
    EXPECT_GT(geometry(5).width(), window->width() * 9 / 10);
    // Widths in proportion to the places: 3330 : 4560 : 4050.
    EXPECT_NEAR(double(geometry(1).width()) / geometry(4).width(), 4560.0 / 3330, 0.15);
    EXPECT_NEAR(double(geometry(2).width()) / geometry(4).width(), 4050.0 / 3330, 0.15);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(window->paneMenuItem(n)->isChecked(), !places[n].isNull()) << n;

    // The places read back are in twips, inside the work area.
    const QRect grid = window->paneGeometry(5);
    EXPECT_GT(grid.top(), window->paneGeometry(4).bottom());
    EXPECT_GE(grid.left(), 0);
}

// The settlement's panes: the property bar down the left, the line grid above the tree and the
// task bar. The tree sizing itself as a picker moves only its splitters.
TEST_F(MainWindowTest, APaneResizedWhereItStandsLeavesTheOthersInPlace) {
    showNormal();
    const QRect places[7] = {{}, {0, 0, 3330, 7575}, {7645, 4515, 4295, 3060}, {}, {}, {3330, 0, 8610, 4500},
                             {3330, 4515, 4300, 3060}};
    for (int n = 1; n <= 6; ++n) {
        window->setPaneVisible(n, !places[n].isNull());
        if (!places[n].isNull()) window->setPaneGeometry(n, places[n]);
    }
    window->arrangePanes();
    settle();
    window->resizePane(6, QSize(3000, 6000));
    settle();
    auto geometry = [this](int n) { return window->probe().paneDock(n)->geometry(); };
    EXPECT_LT(geometry(1).right(), geometry(5).left());
    for (int n : {6, 2}) EXPECT_LT(geometry(5).bottom(), geometry(n).top()) << n;
    EXPECT_LT(geometry(6).right(), geometry(2).left());
    EXPECT_GT(geometry(2).width(), window->width() / 5) << "the task bar keeps a usable width";
}

// A pane brought into view outside its task's layout (by its key or the view menu) gets a place
// of its own where the layout rows put it, a column or a row across the work area, and the task's
// panes keep theirs beside it: none is left a sliver.
TEST_F(MainWindowTest, APaneBroughtIntoViewGetsAPlaceOfItsOwn) {
    struct Case {
        const char* name;
        const char* kind;
        const char* key;
        int pane;
        std::function<void()> bring;
        bool row;    // a row across the area, else a column down it
        bool first;  // the top row or the left column
    } cases[] = {
        {"the function panel by F5 in the storage places", "货位维护", "Huo4Wie4Wei2Hu4Temp", 3,
         [this] { window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->trigger(); }, false, true},
        {"the task bar by F4 in the chart of accounts", "科目明细", "", 2,
         [this] { window->probe().menuItem(QStringLiteral("Ren4Wu4Zhu3"))->trigger(); }, false, false},
        {"the line grid by F8 in the chart of accounts", "科目明细", "", 5,
         [this] { window->probe().menuItem(QStringLiteral("Form5Menu"))->trigger(); }, true, false},
    };
    showNormal();
    auto geometry = [this](int n) { return window->probe().paneDock(n)->geometry(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTask(QString::fromUtf8(c.kind), QString::fromUtf8(c.key));
        biz::ApplyTaskLayout(testsupport::session().workspace());
        window->arrangePanes();
        settle();
        ASSERT_FALSE(window->paneVisible(c.pane));
        c.bring();
        settle();
        ASSERT_TRUE(window->paneVisible(c.pane));
        QRect area;
        for (int n = 1; n <= 6; ++n)
            if (window->paneVisible(n)) area |= geometry(n);
        const QRect shown = geometry(c.pane);
        if (c.row) {
            EXPECT_GT(shown.width(), area.width() * 9 / 10);
            EXPECT_GT(shown.height(), area.height() / 8);
        } else {
            EXPECT_GT(shown.height(), area.height() * 9 / 10);
            EXPECT_GT(shown.width(), area.width() / 8);
        }
        for (int n = 1; n <= 6; ++n) {
            if (n == c.pane || !window->paneVisible(n)) continue;
            SCOPED_TRACE(n);
            EXPECT_GT(geometry(n).width(), area.width() / 10);
            EXPECT_GT(geometry(n).height(), area.height() / 10);
            if (c.row) EXPECT_TRUE(c.first ? shown.bottom() < geometry(n).top() : geometry(n).bottom() < shown.top());
            else EXPECT_TRUE(c.first ? shown.right() < geometry(n).left() : geometry(n).right() < shown.left());
        }
    }
}

TEST_F(MainWindowTest, TilingLinesTheVisiblePanesUp) {
    showNormal();
    window->findChild<QAction*>(QStringLiteral("mnuWindowTileHorizontal"))->trigger();  // 横向平铺: one above another
    settle();
    EXPECT_LT(window->probe().paneDock(2)->geometry().bottom(), window->probe().paneDock(3)->geometry().top());
    EXPECT_LT(window->probe().paneDock(3)->geometry().bottom(), window->probe().paneDock(4)->geometry().top());
    window->findChild<QAction*>(QStringLiteral("mnuWindowTileVertical"))->trigger();  // 纵向平铺: side by side
    settle();
    EXPECT_LT(window->probe().paneDock(2)->geometry().right(), window->probe().paneDock(3)->geometry().left());
    EXPECT_LT(window->probe().paneDock(3)->geometry().right(), window->probe().paneDock(4)->geometry().left());
    window->findChild<QAction*>(QStringLiteral("mnuWindowCascade"))->trigger();
    settle();
    EXPECT_EQ(window->tabifiedDockWidgets(window->probe().paneDock(2)).size(), 2);
}

TEST_F(MainWindowTest, ActivePaneGetsItsHighlightedTitle) {
    showNormal();
    EXPECT_EQ(window->activePane(), 0);
    QWidget* pane = window->probe().pane(2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 40), pane->mapToGlobal(QPointF(5, 40)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->probe().paneDock(2), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 40), pane->mapToGlobal(QPointF(5, 40)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->probe().paneDock(2), &release);
    EXPECT_EQ(window->activePane(), 2);
}
