// Pane arrangements per task kind: the scale factors and the measures they give, the pane numbers
// of the stored rows, applying the rows of a kind to the main window's panes and their view
// items, and saving the present places as the kind's rows.

#include "tests/workspace/panes_fixture.h"
#include "tests/support/fresh_session.h"
#include "runtime/functions.h"
#include "workspace/pane_layout.h"

#include <QTimer>

namespace {

using biz::LayoutScale;
using biz::StoredPanePlace;

// The factor is 1 on a screen of 800 by 600 pixels at 15 twips each. It grows with the size in
// twips and once more with the twips per pixel: 1280 pixels at 12 twips give 15360 x 12 / 180000 =
// 1.024, where 180000 is the 800 x 15 x 15 of the base screen. Width and height are scaled apart,
// as 1920 by 1080 shows with 2.4 and 1.8.
TEST(PaneLayoutScale, FactorsFollowTheScreen) {
    struct Case {
        float widthPixels, heightPixels, twipsPerPixel;
        double horizontal, vertical;
    };
    const Case cases[] = {
        {800, 600, 15, 1.0, 1.0},
        {1024, 768, 15, 1.28, 1.28},
        {1920, 1080, 15, 2.4, 1.8},
        {1280, 1024, 12, 1280 * 12 * 12 / 180000.0, 1024 * 12 * 12 / 135000.0},
    };
    for (const Case& c : cases) {
        const LayoutScale s = biz::layoutScale(c.twipsPerPixel, c.twipsPerPixel, c.widthPixels * c.twipsPerPixel,
                                               c.heightPixels * c.twipsPerPixel);
        EXPECT_DOUBLE_EQ(s.horizontal, c.horizontal) << c.widthPixels;
        EXPECT_DOUBLE_EQ(s.vertical, c.vertical) << c.heightPixels;
    }
}

TEST(PaneLayoutScale, AppliedMeasuresAreFlooredAndSavedOnesKeepFractions) {
    const LayoutScale large = biz::layoutScale(15, 15, 1024 * 15, 768 * 15);
    // 3330 x 1.28 = 4262.4; 7875 x 1.28 = 10080; 4050 x 1.28 = 5184; 3885 x 1.28 = 4972.8.
    EXPECT_EQ(biz::appliedPanePlace({7875, 0, 4050, 3885}, large), QRect(10080, 0, 5184, 4972));
    EXPECT_EQ(biz::appliedPanePlace({0, 3330, 3330, 3330}, large), QRect(0, 4262, 4262, 4262));
    // Saving divides by the factor and does not round: 4262 / 1.28 = 3329.6875. Cut to 3329, it
    // would be applied as 4261 next time (3329 x 1.28 = 4261.12), and the pane would shrink.
    const StoredPanePlace saved = biz::storedPanePlace(QRect(0, 0, 4262, 4262), large);
    EXPECT_DOUBLE_EQ(saved.height, 3329.6875);
    EXPECT_DOUBLE_EQ(saved.width, 3329.6875);

    // At factor 1 stored whole numbers come back unchanged.
    const LayoutScale one = biz::layoutScale(15, 15, 800 * 15, 600 * 15);
    EXPECT_EQ(biz::appliedPanePlace({0, 3870, 11940, 3705}, one), QRect(0, 3870, 11940, 3705));

    // A pane dragged partly off the left or top edge is saved at 0; its size as it is.
    EXPECT_EQ(biz::storedPanePlace(QRect(-300, -45, 2000, 1500), one), (StoredPanePlace{0, 0, 2000, 1500}));
}

// A form name counts when it reads as a whole number from 1 to 6; a blank in front or a zero
// fraction does no harm. Other text, Null and numbers such as 7 or 2.5 give 0, which stands for no
// pane.
TEST(PaneLayoutRows, PaneNumberOfAFormName) {
    const std::pair<runtime::Variant, int> cases[] = {
        {runtime::Variant("3"), 3},    {runtime::Variant(" 3"), 3},    {runtime::Variant("3.0"), 3},
        {runtime::Variant("6"), 6},    {runtime::Variant("1"), 1},     {runtime::Variant("Form3"), 0},
        {runtime::Variant(""), 0},     {runtime::Variant::null(), 0},  {runtime::Variant("7"), 0},
        {runtime::Variant("0"), 0},    {runtime::Variant("2.5"), 0},   {runtime::Variant(4), 4},
    };
    for (const auto& [name, pane] : cases) EXPECT_EQ(biz::layoutPaneNumber(name), pane) << name.displayText().toStdString();
}

// The tests either store layout rows and apply them to the panes, or save the panes and read the
// rows back. Both ways go through the current task, so setTask must come before the call.
class PaneLayoutTest : public PanesTest {
protected:
    // A kind no function starts, so that no other case's rows are its own.
    const QString kind = biz::kindName(biz::TaskKindId::ReportMaintenance);

    // `visible` and `measures` go into the statement as SQL text, and the measures come in the
    // order left, top, height, width. place() takes the width first: the row 3330,0,3870,4560 is
    // place(3330, 0, 4560, 3870).
    void addRow(const QString& formName, const QString& visible, const QString& measures) {
        sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(Gong1Neng2Hao4,FormName,FormVisible,FormLeft,FormTop,FormHeight,"
                           "FormWidth) Values(?,?,%1,%2)")
                .arg(visible, measures),
            QList<runtime::Variant>({kind, formName}));
    }

    // The rows of the kind as "pane visible left top width height", in stored order.
    QStringList kindRows(const QString& k) {
        // The width is selected before the height here, the other way round from addRow. A Null
        // measure reads <Null> in the joined text, so tests can tell a missing measure from 0.
        QStringList rows;
        for (const QStringList& r :
             queryRows(sysDb(), QStringLiteral("Select FormName, FormVisible, FormLeft, FormTop, FormWidth, FormHeight From "
                                               "Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = ? Order By NoS"),
                       {k}))
            rows << r.join(QLatin1Char(' '));
        return rows;
    }

    // Expected places go through the scale of the screen the test runs on, so they are not tied to
    // one screen size.
    QRect place(double left, double top, double width, double height) {
        return biz::appliedPanePlace({left, top, width, height}, biz::screenLayoutScale(testsupport::session().workspace().mainWindowView()));
    }

    bool ticked(int pane) { return window->paneMenuItem(pane)->isChecked(); }
};

TEST_F(PaneLayoutTest, ApplyingPlacesShownPanesHidesOthersAndTicksTheirItems) {
    // Panes 1 and 2 shown, 3 hidden, an older row "Form4" passed over, two rows for pane 5 (the
    // later wins), no row for pane 6.
    addRow(QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("3330,0,3870,4560"));
    addRow(QStringLiteral(" 2"), QStringLiteral("-1"), QStringLiteral("7875,0,3885,4050"));
    addRow(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0,0,3855,3330"));
    addRow(QStringLiteral("Form4"), QStringLiteral("0"), QStringLiteral("0,0,3855,3330"));
    addRow(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0,0,100,100"));
    addRow(QStringLiteral("5.0"), QStringLiteral("-1"), QStringLiteral("0,3870,3705,11940"));
    window->setPaneVisible(4, true);
    window->setPaneVisible(6, true);
    // This state must be back at 0 after applying, even though no row that counts names pane 4.
    window->setPaneWindowState(4, 2);
    const QRect treeBefore = window->paneGeometry(6);
    setTask(kind);

    biz::ApplyTaskLayout(testsupport::session().workspace());

    EXPECT_EQ(window->paneGeometry(1), place(3330, 0, 4560, 3870));
    EXPECT_EQ(window->paneGeometry(2), place(7875, 0, 4050, 3885));
    EXPECT_EQ(window->paneGeometry(5), place(0, 3870, 11940, 3705));
    EXPECT_EQ(window->paneGeometry(6), treeBefore);
    // Indexed by pane number, so entry 0 is unused. Panes 4 and 6 stay shown because no valid row
    // speaks for them, while pane 5 follows its second row.
    const bool shown[7] = {false, true, true, false, true, true, true};
    for (int pane = 1; pane <= 6; ++pane) {
        EXPECT_EQ(window->paneVisible(pane), shown[pane]) << pane;
        EXPECT_EQ(ticked(pane), shown[pane]) << pane;
        EXPECT_EQ(window->paneWindowState(pane), 0) << pane;
    }
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->isChecked());
    EXPECT_TRUE(window->probe().coverTimer->isActive()) << "the cover is up while the panes move";
}

// Without rows neither place nor visibility changes, but the window state does: pane 4 goes from 2
// back to 0.
TEST_F(PaneLayoutTest, AKindWithoutRowsLeavesEveryPaneWhereItIs) {
    window->setPaneWindowState(4, 2);
    QRect before[7];
    bool shown[7] = {};
    for (int pane = 1; pane <= 6; ++pane) {
        before[pane] = window->paneGeometry(pane);
        shown[pane] = window->paneVisible(pane);
    }
    setTask(biz::kindName(biz::TaskKindId::QuotationEdit));
    biz::ApplyTaskLayout(testsupport::session().workspace());
    for (int pane = 1; pane <= 6; ++pane) {
        // A hidden dock has no place of its own to compare.
        if (shown[pane]) { EXPECT_EQ(window->paneGeometry(pane), before[pane]) << pane; }
        EXPECT_EQ(window->paneVisible(pane), shown[pane]) << pane;
        EXPECT_EQ(window->paneWindowState(pane), 0) << pane;
    }
}

TEST_F(PaneLayoutTest, NoTaskAppliesTheRowsOfTheEmptyKind) {
    sys(QStringLiteral("Delete From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = ''"));
    sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(Gong1Neng2Hao4,FormName,FormVisible,FormLeft,FormTop,FormHeight,"
                       "FormWidth) Values('','6','-1',120,240,1000,2000)"));
    window->setPaneVisible(6, false);
    setTask(QString());
    biz::ApplyTaskLayout(testsupport::session().workspace());
    EXPECT_TRUE(window->paneVisible(6));
    EXPECT_EQ(window->paneGeometry(6), place(120, 240, 2000, 1000));
}

// The first save writes a row for each of the six panes with its visibility, and measures for the
// shown ones alone. The later save works on those same rows: it writes the measures of ticked
// panes and leaves FormVisible as the first save set it.
TEST_F(PaneLayoutTest, AFirstSaveAddsSixRowsAndLaterSavesMoveOnlyTickedPanes) {
    setTask(kind);
    const bool shown[7] = {false, true, false, false, true, true, false};
    const QRect places[7] = {{}, {0, 0, 3000, 4000}, {3000, 0, 2000, 4000}, {-150, -30, 2500, 4000},
                             {5000, 0, 3000, 4000}, {0, 4000, 8000, 3000}, {8000, 0, 1000, 7000}};
    for (int pane = 1; pane <= 6; ++pane) {
        window->setPaneGeometry(pane, places[pane]);
        window->setPaneVisible(pane, shown[pane]);
    }
    const LayoutScale scale = biz::screenLayoutScale(testsupport::session().workspace().mainWindowView());
    biz::SaveTaskLayout(testsupport::session().workspace());

    QStringList expected;
    for (int pane = 1; pane <= 6; ++pane) {
        if (!shown[pane]) {
            expected << QStringLiteral("%1 0 <Null> <Null> <Null> <Null>").arg(pane);
            continue;
        }
        const StoredPanePlace s = biz::storedPanePlace(places[pane], scale);
        // The pane number fills %1; the call with four strings then fills %2 to %5 in one go, in
        // the column order of kindRows.
        expected << QStringLiteral("%1 -1 %2 %3 %4 %5")
                        .arg(pane)
                        .arg(runtime::CStr(s.left), runtime::CStr(s.top), runtime::CStr(s.width), runtime::CStr(s.height));
    }
    EXPECT_EQ(kindRows(kind), expected);

    // Pane 1 hidden and pane 3 shown and moved (with a place partly off the edges) before the
    // next save: only ticked panes get measures, no FormVisible changes.
    window->setPaneVisible(1, false);
    window->setPaneGeometry(3, QRect(-150, -30, 2500, 4000));
    window->setPaneVisible(3, true);
    biz::SaveTaskLayout(testsupport::session().workspace());
    const QStringList rows = kindRows(kind);
    // The second save must update the rows and add none. The indexes below rely on the count too.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], expected[0]) << "a hidden pane's row keeps its measures and visibility";
    // Pane 3 is on screen now, yet its visibility stays 0 from the first save. Its Null measures
    // are filled: left -150 and top -30 become 0, and the size is the pane's own divided by the
    // factors.
    EXPECT_EQ(rows[2], QStringLiteral("3 0 0 0 %1 %2")
                           .arg(runtime::CStr(2500 / scale.horizontal), runtime::CStr(4000 / scale.vertical)));
}

TEST_F(PaneLayoutTest, SavedPlacesComeBackWhenApplied) {
    setTask(kind);
    window->setPaneGeometry(5, QRect(0, 3870, 11940, 3705));
    window->setPaneVisible(5, true);
    window->setPaneVisible(2, false);
    biz::SaveTaskLayout(testsupport::session().workspace());
    // Place and visibility are turned away from what was saved, so the checks pass only if
    // ApplyTaskLayout puts them back. The exact rectangle is expected, so dividing on saving and
    // flooring on applying must not lose a unit.
    window->setPaneGeometry(5, QRect(10, 10, 10, 10));
    window->setPaneVisible(5, false);
    window->setPaneVisible(2, true);
    biz::ApplyTaskLayout(testsupport::session().workspace());
    EXPECT_EQ(window->paneGeometry(5), QRect(0, 3870, 11940, 3705));
    EXPECT_TRUE(window->paneVisible(5));
    EXPECT_FALSE(window->paneVisible(2));
}

// The row leaves out FormTop and FormHeight, and a missing measure does not count as 0: the pane
// keeps its own 300 and 2400, unscaled, while left and width come from the row.
TEST_F(PaneLayoutTest, AShownRowWithoutAMeasureKeepsThePanesOwn) {
    sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(Gong1Neng2Hao4,FormName,FormVisible,FormLeft,FormWidth) "
                       "Values(?,'6','-1',600,1500)"),
        {kind});
    window->setPaneGeometry(6, QRect(0, 300, 900, 2400));
    setTask(kind);
    biz::ApplyTaskLayout(testsupport::session().workspace());
    // The two zeros are fillers; of this rectangle just x and the width are used.
    const QRect scaled = place(600, 0, 1500, 0);
    EXPECT_EQ(window->paneGeometry(6), QRect(scaled.x(), 300, scaled.width(), 2400));
}

}  // namespace
