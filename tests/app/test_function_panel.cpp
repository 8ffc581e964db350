// The function panel: its layout arithmetic, the building of its groups and buttons from
// ToolBox, the small-button option, the open group kept across a restart, the highlighting and
// the buttons handing their numbers to the dispatch.

#include "platform/ui/grid_common.h"
#include "tests/app/panel_fixture.h"
#include "tests/support/fresh_session.h"
#include "tools/ui/options_dialog.h"
#include "workspace/tool_box.h"

#include <QFile>
#include <memory>

using namespace biz;

namespace {

using Group = FunctionPanelLayoutInput::Group;

// Bars are 210 high and stack upwards in steps of 240, the lowest starting 335 above the pane's
// bottom: at height 7575 three groups give 7240, 7000 and 6760. The open group's own slot goes to
// frame2, while its frame runs from 385 down to the topmost bar, so 6760 - 385 = 6375 in the
// second case.
TEST(FunctionPanelLayout, GroupsStackAtTheBottomAndTheOpenGroupFillsTheRest) {
    const struct {
        const char* name;
        // Both sides are raised to at least 1632, and frames come out 210 narrower than the pane:
        // 2700 gives 2490, and a pane of 1000 gives 1632 - 210 = 1422.
        int width, height, buttonSize;
        // One entry per group from top to bottom: whether it is marked open, and its number of
        // buttons. Only the open group's count shows in the expected buttons.
        QList<Group> groups;
        // Buttons start at 60, 210 inside their frame and wrap when the next would pass its right
        // edge. With 855 in a 2490 frame, two end at 1770 and a third would end at 2625; with 600,
        // four end at 2460. A single 1500 button ends at 1560, past 1422, so even the first moves
        // down a row, to 210 + 1500 = 1710.
        FunctionPanelLayout expected;
    } cases[] = {
        {"a small pane grows to 1632 and takes one button per row",
         1000, 1000, 855, {{true, 3}, {false, 2}},
         {1632, 1632, QRect(0, 0, 1632, 345), QRect(50, 385, 0, 0),
          {QRect(50, 385, 1422, 672), QRect(50, 1297, 1422, 210)},
          {"False", "True"}, 1,
          {QRect(60, 210, 855, 855), QRect(60, 1065, 855, 855), QRect(60, 1920, 855, 855)},
          QRect(50, 1057, 1422, 210)}},
        {"two large buttons per row in the shipped width; the open group's bar sits in the stack",
         2700, 7575, 855, {{false, 1}, {true, 5}, {false, 1}},
         {2700, 7575, QRect(0, 0, 2700, 345), QRect(50, 385, 0, 0),
          {QRect(50, 6760, 2490, 210), QRect(50, 385, 2490, 6375), QRect(50, 7240, 2490, 210)},
          {"True", "False", "True"}, 2,
          {QRect(60, 210, 855, 855), QRect(915, 210, 855, 855), QRect(60, 1065, 855, 855),
           QRect(915, 1065, 855, 855), QRect(60, 1920, 855, 855)},
          QRect(50, 7000, 2490, 210)}},
        {"four small buttons per row",
         2700, 7575, 600, {{true, 5}},
         {2700, 7575, QRect(0, 0, 2700, 345), QRect(50, 385, 0, 0),
          {QRect(50, 385, 2490, 6855)},
          {"False"}, 1,
          {QRect(60, 210, 600, 600), QRect(660, 210, 600, 600), QRect(1260, 210, 600, 600),
           QRect(1860, 210, 600, 600), QRect(60, 810, 600, 600)},
          QRect(50, 7240, 2490, 210)}},
        {"a button wider than the pane allows starts a row of its own, even the first",
         1632, 3000, 1500, {{true, 2}},
         {1632, 3000, QRect(0, 0, 1632, 345), QRect(50, 385, 0, 0),
          {QRect(50, 385, 1422, 2280)},
          {"False"}, 1,
          {QRect(60, 1710, 1500, 1500), QRect(60, 3210, 1500, 1500)},
          QRect(50, 2665, 1422, 210)}},
        {"no open group: only bars",
         2000, 2000, 855, {{false, 1}, {false, 1}},
         {2000, 2000, QRect(0, 0, 2000, 345), QRect(50, 385, 0, 0),
          {QRect(50, 1425, 1790, 210), QRect(50, 1665, 1790, 210)},
          {"True", "True"}, 0, {}, QRect()}},
        {"of two groups marked open the first is the open one",
         2000, 2000, 855, {{true, 1}, {true, 1}},
         {2000, 2000, QRect(0, 0, 2000, 345), QRect(50, 385, 0, 0),
          {QRect(50, 385, 1790, 1040), QRect(50, 1665, 1790, 210)},
          {"False", "True"}, 1, {QRect(60, 210, 855, 855)}, QRect(50, 1425, 1790, 210)}},
        {"a pane too low for its six bars leaves the open group no room, never a negative height",
         2000, 1632, 855, {{true, 1}, {false, 1}, {false, 1}, {false, 1}, {false, 1}, {false, 1}},
         {2000, 1632, QRect(0, 0, 2000, 345), QRect(50, 385, 0, 0),
          {QRect(50, 385, 1790, 0), QRect(50, 337, 1790, 210), QRect(50, 577, 1790, 210),
           QRect(50, 817, 1790, 210), QRect(50, 1057, 1790, 210), QRect(50, 1297, 1790, 210)},
          {"False", "True", "True", "True", "True", "True"}, 1, {QRect(60, 210, 855, 855)},
          QRect(50, 97, 1790, 210)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionPanelLayoutInput in;
        in.width = c.width;
        in.height = c.height;
        in.buttonSize = c.buttonSize;
        in.groups = c.groups;
        // A plain calculation from the input to rectangles, so these cases need neither a widget
        // nor a database.
        const FunctionPanelLayout l = functionPanelLayout(in);
        EXPECT_EQ(l.width, c.expected.width);
        EXPECT_EQ(l.height, c.expected.height);
        EXPECT_EQ(l.image1, c.expected.image1);
        EXPECT_EQ(l.frame0, c.expected.frame0);
        // With six bars in a height of 1632 the topmost lands at 97, above the frame's top at 385.
        // The difference of -288 has to become a height of 0.
        EXPECT_EQ(l.frames, c.expected.frames);
        // The tag reads the opposite of what one might expect: "False" marks the open group and
        // "True" a closed one.
        EXPECT_EQ(l.frameTags, c.expected.frameTags);
        // Counts from 1, and 0 means that no group is open; then the button list is empty and
        // frame2 is a null rectangle.
        EXPECT_EQ(l.openGroup, c.expected.openGroup);
        EXPECT_EQ(l.buttons, c.expected.buttons);
        EXPECT_EQ(l.frame2, c.expected.frame2);
    }
}

class FunctionPanelTest : public PanelTest {
protected:
    // The panel laid out at a size in twips, as the main window's first resize does.
    std::unique_ptr<FunctionPanel> makePanel(int width = 2700, int height = 7575) {
        auto panel = std::make_unique<FunctionPanel>(testsupport::session());
        // Qt holds back the resize event of a widget that is not shown, so Form_Resize is called
        // by hand; without it this hidden panel would not be laid out. The default size is the one
        // in the layout case with two large buttons per row.
        panel->resize(platform::twipsToPixelsX(panel.get(), width), platform::twipsToPixelsY(panel.get(), height));
        panel->Form_Resize();
        return panel;
    }

    QStringList captions(const FunctionPanel& panel) {
        QStringList out;
        // Group frames are numbered from 1 and the upper bound is itself a valid index, hence the
        // <=. An empty panel has an upper bound of 0 and yields an empty list.
        for (int i = 1; i <= panel.Frame1UBound(); ++i) out << panel.probe().groupFrame(i)->caption();
        return out;
    }

    // ToolBox has a row per function, so an open group's name comes back once for each of its rows
    // and is kept once here. Returning a list rather than one name lets a test notice a second
    // group still marked open.
    QStringList openRows() {
        QStringList names;
        for (const QStringList& row : queryRows(sysDb(), QStringLiteral("Select NameS From ToolBox Where ValueI = 1")))
            if (!names.contains(row.first())) names << row.first();
        return names;
    }
};

TEST_F(FunctionPanelTest, BuildsOneFramePerGroupAndOneButtonPerFunction) {
    auto panel = makePanel();
    EXPECT_EQ(captions(*panel), (QStringList{QStringLiteral("业务"), QStringLiteral("资料维护"), QStringLiteral("财务"),
                                             QStringLiteral("查询"), QStringLiteral("内务"), QStringLiteral("外协")}));
    QList<int> numbers;
    // The query asks for no order, so the numbers are sorted before comparing; Command8Indexes is
    // thereby expected to be ascending, with no number missing or extra.
    for (const QStringList& row : queryRows(sysDb(), QStringLiteral("Select NoS From ToolBox"))) numbers << row.first().toInt();
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(panel->Command8Indexes(), numbers);

    // Button numbers follow NoS, whatever the group: 73 is in 财务, the third frame.
    ASSERT_TRUE(panel->probe().button(73));
    EXPECT_EQ(panel->probe().button(73)->parentWidget(), panel->probe().groupFrame(3));
    EXPECT_EQ(panel->probe().button(1)->text(), QStringLiteral("柜台零售"));
    EXPECT_EQ(panel->probe().button(1)->toolTip(), QStringLiteral("柜台零售"));
    EXPECT_TRUE(panel->probe().button(1)->hasOwnPicture);
    // A blank picture path leaves the template's picture; the button is there all the same.
    EXPECT_FALSE(panel->probe().button(39)->hasOwnPicture);
    EXPECT_FALSE(panel->probe().button(39)->icon().isNull());

    // The shipped open group is 业务: its buttons in rows of two, the others where the builder put them.
    EXPECT_EQ(panel->probe().groupFrame(1)->Tag, QStringLiteral("False"));
    EXPECT_EQ(panel->probe().openGroupBar()->caption(), QStringLiteral("业务"));
    // Its caption is shown once, on its bar in the stack; every closed group shows its own.
    int shown = 0;
    // The panel itself is never shown, so isVisible() would be false throughout; isVisibleTo asks
    // whether the frame would show along with the panel. The search takes in the open group's bar
    // as well as the numbered frames.
    for (const FunctionGroupFrame* frame : panel->findChildren<FunctionGroupFrame*>())
        if (frame->isVisibleTo(panel.get()) && frame->captionShown() && frame->caption() == QStringLiteral("业务")) ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(panel->probe().groupFrame(1)->captionShown());
    EXPECT_TRUE(panel->probe().openGroupBar()->captionShown());
    EXPECT_TRUE(panel->probe().groupFrame(2)->captionShown());
    // Buttons 1, 3 and 4 are the first three of the open group and fill two rows. Button 2 has the
    // same position as button 1 without overlapping it, because positions are relative to the
    // frame each button sits in.
    EXPECT_EQ(panel->buttonGeometryTwips(1), QRect(60, 210, 855, 855));
    EXPECT_EQ(panel->buttonGeometryTwips(3), QRect(915, 210, 855, 855));
    EXPECT_EQ(panel->buttonGeometryTwips(4), QRect(60, 1065, 855, 855));
    EXPECT_EQ(panel->buttonGeometryTwips(2), QRect(60, 210, 855, 855));
    EXPECT_EQ(panel->frameGeometryTwips(2).height(), 210);
}

TEST_F(FunctionPanelTest, AMissingPictureLeavesOnlyThatButtonWithoutOne) {
    // Must happen before the panel is built, as the pictures are looked for then. The assertion
    // stops the test if the file was not there to remove, since the check below would then prove
    // little.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Dhtml/零售.gif"))));
    auto panel = makePanel();
    EXPECT_FALSE(panel->probe().button(1)->hasOwnPicture);
    EXPECT_TRUE(panel->probe().button(3)->hasOwnPicture);
}

TEST_F(FunctionPanelTest, SmallButtonsShowOnlyTheirPictures) {
    // The option's value sits in the Name column of its row. Since the row is changed directly in
    // the database, the options dialog is unloaded before the panel is built, as one loaded
    // earlier could still hold the old option.
    sys(QStringLiteral("Update SysInIs Set Name = '1' Where Index = '小的工具条按钮'"));
    OptionsDialog::unload(testsupport::session().tools());
    auto panel = makePanel();
    ASSERT_TRUE(panel->smallButtons());
    EXPECT_EQ(panel->buttonGeometryTwips(1), QRect(60, 210, 600, 600));
    // The fourth place in the row: 60 + 3 * 600 = 1860. Button 6 would end at 3060, beyond the
    // 2490 frame, and so starts the next row at 210 + 600 = 810.
    EXPECT_EQ(panel->buttonGeometryTwips(5), QRect(1860, 210, 600, 600));
    EXPECT_EQ(panel->buttonGeometryTwips(6), QRect(60, 810, 600, 600)) << "four per row";
    EXPECT_EQ(panel->buttonGeometryTwips(2), QRect(60, 210, 600, 600)) << "a closed group's button, as built";
    EXPECT_EQ(panel->probe().button(1)->text(), QString());
    EXPECT_EQ(panel->probe().button(2)->text(), QString());
    // With the caption gone from the button, the tool tip is where its name can still be read, so
    // it must survive the small size.
    EXPECT_EQ(panel->probe().button(1)->toolTip(), QStringLiteral("柜台零售"));
}

// The inner block destroys the first panel before the second is made, so the open group can only
// have been carried over by the ToolBox rows.
TEST_F(FunctionPanelTest, TheOpenGroupIsStoredAndSurvivesARestart) {
    {
        auto panel = makePanel();
        panel->Frame1_Click(2);
        EXPECT_EQ(openRows(), QStringList{QStringLiteral("资料维护")});
        EXPECT_EQ(panel->probe().groupFrame(2)->Tag, QStringLiteral("False"));
        EXPECT_EQ(panel->probe().groupFrame(1)->Tag, QStringLiteral("True"));
        EXPECT_EQ(panel->probe().openGroupBar()->caption(), QStringLiteral("资料维护"));
        // The newly opened group has been laid out in rows too: this is the second place, 60 + 855
        // = 915.
        EXPECT_EQ(panel->buttonGeometryTwips(12), QRect(915, 210, 855, 855));

        // A click on the open group itself changes nothing.
        const QRect open = panel->frameGeometryTwips(2);
        const QRect bar = panel->frameGeometryTwips(1);
        panel->Frame1_Click(2);
        EXPECT_EQ(panel->frameGeometryTwips(2), open);
        EXPECT_EQ(panel->frameGeometryTwips(1), bar);
    }
    auto restarted = makePanel();
    EXPECT_EQ(restarted->probe().groupFrame(2)->Tag, QStringLiteral("False"));
    EXPECT_EQ(restarted->probe().openGroupBar()->caption(), QStringLiteral("资料维护"));
}

TEST_F(FunctionPanelTest, AGroupNameWithAQuoteOpensLikeAnyOther) {
    // The doubled quote is SQL escaping, so the stored name has a single one. Opening the group
    // has to mark its rows by that name, and an unescaped quote would break such a statement.
    sys(QStringLiteral("Update ToolBox Set NameS = 'O''Neil' Where NameS = '外协'"));
    auto panel = makePanel();
    panel->Frame1_Click(6);
    EXPECT_EQ(openRows(), QStringList{QStringLiteral("O'Neil")});
    EXPECT_EQ(panel->probe().groupFrame(6)->Tag, QStringLiteral("False"));
}

TEST_F(FunctionPanelTest, AnEmptyToolBoxBuildsNothingAtEveryResize) {
    sys(QStringLiteral("Delete From ToolBox"));
    auto panel = makePanel();
    // makePanel has already run one resize; the second makes sure that finding no groups again
    // neither fails nor creates anything.
    panel->Form_Resize();
    EXPECT_EQ(panel->Frame1UBound(), 0);
    EXPECT_TRUE(panel->Command8Indexes().isEmpty());
    EXPECT_FALSE(panel->probe().openGroupBar()->isVisibleTo(panel.get()));
}

TEST_F(FunctionPanelTest, ClosedBarsLightUpUnderThePointer) {
    auto panel = makePanel();
    const quint32 grey = 0x808080u;
    // The lit colour is not fixed by the test, and one move is not relied on to leave grey: the
    // move is repeated while the bar is still grey, five times at most, and then anything but grey
    // will do.
    for (int i = 0; i < 5 && panel->probe().groupFrame(3)->backColor() == grey; ++i) panel->Frame1_MouseMove(3);
    EXPECT_NE(panel->probe().groupFrame(3)->backColor(), grey);
    // Moving on to another closed bar must put the previous one back to grey, so the light follows
    // the pointer.
    panel->Frame1_MouseMove(4);
    EXPECT_EQ(panel->probe().groupFrame(3)->backColor(), grey);
    // The open group's area and the open bar turn every bar grey.
    panel->Frame1_MouseMove(1);
    for (int i = 1; i <= panel->Frame1UBound(); ++i) EXPECT_EQ(panel->probe().groupFrame(i)->backColor(), grey) << i;
    // Goes over a closed bar again first, so that the move over the open group's bar has a
    // highlight to take away.
    panel->Frame1_MouseMove(5);
    panel->Frame2_MouseMove();
    for (int i = 1; i <= panel->Frame1UBound(); ++i) EXPECT_EQ(panel->probe().groupFrame(i)->backColor(), grey) << i;
}

TEST_F(FunctionPanelTest, AButtonHandsItsNumberToTheDispatch) {
    // All rights are granted so that the dispatch has no reason to turn the function down, and the
    // starter is replaced by a recording one before the click. The click must then cause exactly
    // one start and make the function the current kind, which ties button number 1 to its name.
    logInWithRights(paneltest::allRights());
    fakeStarter(QStringLiteral("柜台零售"));
    auto panel = makePanel();
    panel->probe().button(1)->click();
    EXPECT_EQ(callsOf(QStringLiteral("start:")), QStringList{QStringLiteral("start:柜台零售")});
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("柜台零售"));
}

}  // namespace
