/*
 * Checks the scrolling start banner of the display pane, first as plain arithmetic and then on a
 * live pane. The layout and scroll-step functions take numbers alone, so they are tested without a
 * window. The pane tests show the banner, call its timer handler directly instead of waiting for
 * the 200 ms interval, and inspect the widgets through the pane's probe. Visibility and timer are
 * checked together, because a hidden banner must not go on ticking.
 */
#include "queries/banner.h"

#include "platform/ui/grid_common.h"
#include "platform/identity.h"
#include "tests/support/fresh_session.h"
#include "tests/support/input_events.h"
#include "tests/queries/display_pane_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {

class BannerTest : public DisplayPaneTest {
protected:
    static void click(QWidget* w) { testsupport::click(w, QPointF(2, 2)); }
};

// With a width of 11000 the image is 11000 - 300 = 10700 wide and 11000 / 11 = 1000 high. The
// lower strip hangs from the bottom edge, so its top, 7655 - 1400 = 6255, is also where the text
// begins.
TEST(BannerLayout, PictureStripFollowsTheWidth) {
    const biz::BannerLayout l = biz::bannerLayout(11000, 7655);
    EXPECT_EQ(l.picture2, QRect(0, 0, 11000, 7655));
    EXPECT_EQ(l.image2, QRect(100, 0, 10700, 1000));
    EXPECT_EQ(l.picture3, QRect(0, 7655 - 1400, 11000, 1400));
    EXPECT_EQ(l.textLeft, 300);
    EXPECT_EQ(l.textTop, 7655 - 1400);
}

TEST(BannerScroll, TextMovesUpAndStartsAgainAtTheStripOnceGone) {
    struct Case {
        int top, height, restart, expected;
    };
    // The step subtracts 40 first and then tests the lower edge, restarting only when it is below
    // zero: -460 gives -500, and -500 + 500 = 0 still counts as visible, while -480 gives -520,
    // whose lower edge is -20.
    const Case cases[] = {
        {6000, 500, 6000, 5960},
        {-460, 500, 6000, -500},   // still touching the panel
        {-480, 500, 6000, 6000},   // gone above the top
        {50, 0, 6000, 10},
        {30, 0, 6000, 6000},       // an empty text starts again once above the edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(biz::bannerScrollStep(c.top, c.height, c.restart), c.expected);
    }
    // A text taller than the panel passes through completely before it comes round again.
    int top = 6000;
    int steps = 0;
    // Ends only when the step returns the restart position, so a step function that never wrapped
    // would hang here. The 375th step reaches exactly -9000, which still touches the edge, and the
    // 376th wraps.
    while (true) {
        const int next = biz::bannerScrollStep(top, 9000, 6000);
        ++steps;
        if (next == 6000) break;
        top = next;
    }
    EXPECT_LT(top, -9000 + 40);
    EXPECT_EQ(steps, (6000 + 9000) / 40 + 1);
}

TEST_F(BannerTest, TextComesFromTheLockDatabase) {
    // The expected caption is read from the table instead of being written here, so rewording the
    // shipped text does not break the test.
    auto rs = testsupport::session().data().state().onlyDb->OpenRecordset(
        QStringLiteral("Select * From 系统表述 Where Index = '简介' And Name = '系统启动'"));
    ASSERT_FALSE(rs->Eof());
    const QString shipped = rs->Value(QStringLiteral("Caption")).displayText();
    rs->Close();
    EXPECT_FALSE(shipped.isEmpty());
    EXPECT_EQ(biz::StartBannerText(testsupport::session().data().state()), shipped);

    // With the row gone the banner falls back to the product name, so it still has something to
    // scroll.
    testsupport::session().data().state().onlyDb->Execute(QStringLiteral("Delete From 系统表述 Where Name = '系统启动'"));
    EXPECT_EQ(biz::StartBannerText(testsupport::session().data().state()), platform::identity::productName());
}

TEST_F(BannerTest, ShownBannerScrollsUntilItsPanelOrTextIsClicked) {
    struct Case {
        const char* what;
        bool onText;
    };
    // Each pass builds its own pane, since the click ends the banner: one pass clicks the panel,
    // the other the text lying on it, and both must lead to the home tabs.
    for (const Case& c : {Case{"panel", false}, Case{"text", true}}) {
        SCOPED_TRACE(c.what);
        biz::DisplayPane& p = makePane();
        p.showStartBanner();
        EXPECT_TRUE(p.probe().banner->isVisible());
        EXPECT_TRUE(p.probe().bannerTimer->isActive());
        EXPECT_EQ(p.probe().bannerTimer->interval(), 200);
        EXPECT_EQ(p.probe().bannerText->text(), biz::StartBannerText(testsupport::session().data().state()));
        // The picture strip spans the pane's width less 300 twips, a eleventh of it high.
        const int frameWidth = platform::pixelsToTwipsX(&p, p.probe().banner->width());
        // Widgets sit on whole pixels, so sizes converted back to twips may be off by a little; 15
        // twips is one pixel at 96 dpi.
        EXPECT_NEAR(platform::pixelsToTwipsX(&p, p.probe().bannerPicture->width()), frameWidth - 300, 15);
        EXPECT_NEAR(platform::pixelsToTwipsY(&p, p.probe().bannerPicture->height()), frameWidth / 11, 15);
        // The text starts at the upper edge of the strip and moves up 40 twips a tick.
        EXPECT_EQ(p.probe().bannerText->y(), p.probe().bannerStrip->y());
        const int start = p.bannerTextTop();
        p.Timer1_Timer();
        p.Timer1_Timer();
        EXPECT_EQ(p.bannerTextTop(), start - 80);

        // A settling resize of the docks keeps the banner, the text as far above the strip as it was.
        const int above = p.probe().bannerStrip->y() - p.probe().bannerText->y();
        p.resize(p.width() - 20, p.height() + 60);
        settle();
        EXPECT_TRUE(p.probe().banner->isVisible());
        EXPECT_NEAR(p.probe().bannerStrip->y() - p.probe().bannerText->y(), above, 1);

        click(c.onText ? static_cast<QWidget*>(p.probe().bannerText) : p.probe().bannerPanel);
        EXPECT_FALSE(p.probe().banner->isVisible());
        EXPECT_FALSE(p.probe().bannerTimer->isActive());
        EXPECT_TRUE(p.probe().homeTabs->isVisible());
        pane.reset();
    }
}

// Two separate routes must end the banner: a change of window state by itself, and a layout run
// after a task has become current. The banner is shown again in between so that the second route
// has something to hide.
TEST_F(BannerTest, LayingThePaneOutForATaskOrANewWindowStateHidesTheBanner) {
    biz::DisplayPane& p = makePane();
    p.showStartBanner();
    p.setWindowStateNumber(2);
    EXPECT_FALSE(p.probe().banner->isVisible());
    EXPECT_FALSE(p.probe().bannerTimer->isActive());

    p.showStartBanner();
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Query, testsupport::session().workspace().currentTaskKey()});
    p.BianHua();
    EXPECT_FALSE(p.probe().banner->isVisible());
    EXPECT_TRUE(p.probe().queryView->isVisible());
    EXPECT_FALSE(p.probe().homeTabs->isVisible());
}

// Laying out without a prior showStartBanner must neither start the timer nor load the text.
TEST_F(BannerTest, HiddenBannerFrameIsNotPrepared) {
    biz::DisplayPane& p = makePane();
    p.BianHua_2();
    EXPECT_FALSE(p.probe().bannerTimer->isActive());
    EXPECT_TRUE(p.probe().bannerText->text().isEmpty());
}

}  // namespace
