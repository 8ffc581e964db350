// The property bar as a window: the layout arithmetic, the message line and its log, the tabs
// and option panels, the print switch, the command buttons and the 新建/编辑 option.

#include "tests/support/fresh_session.h"
#include "tests/support/recording_shell.h"
#include "data/field_dictionary.h"
#include "platform/ui/grid_common.h"
#include "documents/edit_line.h"
#include "tests/documents/closing_fixture.h"
#include "tests/documents/property_bar_fixture.h"
#include "tests/documents/property_bar_neighbours_fixture.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/fake_property_bar_pane.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

using runtime::Variant;
using namespace proptest;

// ---------------------------------------------------------------- layout arithmetic

TEST(PropertyBarLayout, ThePaneIsAtLeast1950SquareAndItsControlsFollowItsSize) {
    // All measures are in twips. The caller passes the heights of the buttons and options and the
    // widths of the buttons; the layout only places them.
    biz::PropertyBarLayoutInput in;
    in.command0Width = in.command1Width = 720;
    in.commandHeight = 330;
    in.optionHeight = 270;

    // Both sides are below the minimum and are raised separately to 1950.
    in.width = in.height = 1000;
    biz::PropertyBarLayout l = biz::propertyBarLayout(in);
    EXPECT_EQ(l.width, 1950);
    EXPECT_EQ(l.height, 1950);

    in.width = 4200;
    in.height = 6600;
    // The lower rows hang together: label1 ends at 2520, the buttons start at 2540 and 2540 + 720
    // = 3260, and the second one ends at 3980, the right edge of the grid (30 + 3950). The options
    // lie directly under the buttons at 5890 + 330 = 6220 and take over their widths.
    l = biz::propertyBarLayout(in);
    EXPECT_EQ(l.image1, QRect(0, 0, 4125, 345));
    EXPECT_EQ(l.ssTab, QRect(40, 425, 4010, 5455));
    EXPECT_EQ(l.grid, QRect(30, 365, 3950, 5010));
    EXPECT_EQ(l.frame1, QRect(70, 750, 3950, 5010));
    EXPECT_EQ(l.label1, QRect(30, 5890, 2490, 570));
    EXPECT_EQ(l.command0, QRect(2540, 5890, 720, 330));
    EXPECT_EQ(l.command1, QRect(3260, 5890, 720, 330));
    EXPECT_EQ(l.option0, QRect(2540, 6220, 720, 270));
    EXPECT_EQ(l.option1, QRect(3260, 6220, 720, 270));
}

TEST(PropertyBarLayout, ColumnWidthsFollowTheGridWidth) {
    // Both forms leave 360 of the grid width free. Below 3040 the two columns share the rest
    // equally, (3000 - 360) / 2 = 1320. From 3040 on the caption is fixed at 1520 and the value
    // column takes what remains, 4000 - 1880 = 2120.
    struct Case {
        int gridWidth;
        bool narrow;
        int caption, value;
    } cases[] = {
        {3000, true, 1320, 1320},
        {3001, true, 1320, 1320},  // 1320.5: halves to the even neighbour
        {3003, true, 1322, 1322},  // 1321.5
        {3039, true, 1340, 1340},  // 1339.5
        {3040, false, 1520, 1160},
        {4000, false, 1520, 2120},
    };
    for (const Case& c : cases) {
        biz::PropertyBarLayoutInput in;
        in.width = c.gridWidth + 250;  // the grid is 250 twips narrower than the pane
        in.height = 5000;
        const biz::PropertyBarLayout l = biz::propertyBarLayout(in);
        EXPECT_EQ(l.grid.width(), c.gridWidth);
        EXPECT_EQ(l.narrow, c.narrow) << c.gridWidth;
        EXPECT_EQ(l.captionColumn, c.caption) << c.gridWidth;
        EXPECT_EQ(l.valueColumn, c.value) << c.gridWidth;
    }
}

namespace {

class PropertyBarPaneTest : public PropertyBarTest {
protected:
    // Adds plain rows with made-up codes from T900 upward and then fills the grid from them. The
    // rows are added to those already there, so a smaller count needs the property table reset
    // first.
    void rows(int count) {
        for (int i = 0; i < count; ++i)
            addProperty(QStringLiteral("属性%1").arg(i), QStringLiteral("T%1").arg(900 + i), QStringLiteral("1"));
        fill();
    }
    // Tests state sizes in twips and widgets work in pixels. Sizes that are multiples of 15
    // convert without rounding at 15 twips to the pixel.
    int twipsX(int t) { return platform::twipsToPixelsX(bar.get(), t); }
    int twipsY(int t) { return platform::twipsToPixelsY(bar.get(), t); }
};

}  // namespace

TEST_F(PropertyBarPaneTest, TheLayoutSetsTheColumnsAndLeavesRowOneCurrent) {
    rows(4);
    grid()->SetCol(1);
    // Row 3 is chosen so that the return to row 1 can be seen.
    grid()->SetRow(3);
    // 15 twips to the pixel: a pane of 4245 twips has a grid of 3995.
    bar->resize(twipsX(4245), twipsY(6000));
    // Called by hand because Qt holds back the resize event of a widget that is not shown.
    bar->BianHua();
    EXPECT_EQ(grid()->ColWidth(0), 1520);
    EXPECT_EQ(grid()->ColWidth(1), 3995 - 1880);
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_EQ(grid()->Col(), 1);
    EXPECT_EQ(grid()->width(), twipsX(3995));

    bar->resize(twipsX(3150), twipsY(6000));  // a grid of 2900
    bar->BianHua();
    // A grid of 2900 is under the limit of 3040, so both columns get (2900 - 360) / 2 = 1270.
    EXPECT_EQ(grid()->ColWidth(0), 1270);
    EXPECT_EQ(grid()->ColWidth(1), 1270);

    // Fewer than two rows: the row is left alone without a message.
    biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey());
    // With a single row there is no row 1 to go to. Row 0 stays current, and no error message may
    // appear.
    rows(1);
    bar->resize(twipsX(4250), twipsY(6000));
    bar->BianHua();
    EXPECT_EQ(grid()->Row(), 0);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(PropertyBarPaneTest, AResizeCommitsAnOpenDatePickerWithTheUsersDate) {
    addProperty(QStringLiteral("开单日期"), QStringLiteral("T49"), QStringLiteral("3"));
    addProperty(QStringLiteral("备注"), QStringLiteral("T96"), QStringLiteral("1"));
    fill();
    // The picker is opened by a real click and closed by a real resize event, and both need the
    // bar on screen.
    showBar();
    clickValue(0);
    ASSERT_FALSE(bar->editCycle().probe().datePicker->isHidden());
    // The date is set in the picker but not confirmed, so only the resize can carry it into the
    // row.
    bar->editCycle().probe().datePicker->setDate(QDate(2003, 12, 5));
    bar->resize(bar->width() + 30, bar->height());
    // Lets the event loop deliver what the resize has queued before the picker is looked at.
    QApplication::processEvents();
    EXPECT_TRUE(bar->editCycle().probe().datePicker->isHidden());
    // Month and day are written without leading zeros.
    EXPECT_EQ(value(0), QStringLiteral("2003-12-5"));
}

TEST_F(PropertyBarPaneTest, EveryNewMessageIsLoggedOnceAndClearingLogsNothing) {
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("错误！数量非法。"));
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("错误！数量非法。"));
    testsupport::session().workspace().propertyBar().setMessage(QString());
    // The same text returns after the line was cleared and is still not logged again. The
    // comparison is therefore with the text last logged, not with the one last shown.
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("错误！数量非法。"));
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("设备已经启动"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("设备已经启动"));
    EXPECT_EQ(loggedActions(), (QStringList{QStringLiteral("错误！数量非法。"), QStringLiteral("设备已经启动")}));
}

TEST_F(PropertyBarPaneTest, TheOptionsTabDisablesTheButtonsAndABlankTabReturnsToThePreviousOne) {
    rows(3);
    EXPECT_EQ(bar->probe().tabs->TabCaption(0), QStringLiteral("单据明细"));
    EXPECT_EQ(bar->probe().tabs->TabCaption(1), QStringLiteral("单据属性"));
    EXPECT_EQ(bar->probe().tabs->TabCaption(2), QStringLiteral("     "));
    int readerRuns = 0;
    // Counts how often the shell is asked for the reader; entering the options tab must do so
    // once.
    testsupport::recordingShell().actions[QStringLiteral("reader")] = [&] { ++readerRuns; };
    // 编辑 selected: the tab handling returns the bar to 新建.
    ++testsupport::session().workspace().propertyBar().suppressOptionClick;
    // Raising suppressOptionClick around the change selects 编辑 without running the option's own
    // action, which would try to load a line.
    testsupport::session().workspace().propertyBar().setOptionChecked(1, true);
    --testsupport::session().workspace().propertyBar().suppressOptionClick;
    // The tags hold the enabled state that the tab handling gives back later: "1" enabled, "0"
    // disabled. The buttons and options are given mixed values so that simply enabling all of them
    // on return would fail.
    testsupport::session().workspace().propertyBar().setButtonTag(0, QStringLiteral("1"));
    testsupport::session().workspace().propertyBar().setButtonTag(1, QStringLiteral("0"));
    testsupport::session().workspace().propertyBar().setOptionTag(0, QStringLiteral("1"));
    testsupport::session().workspace().propertyBar().setOptionTag(1, QStringLiteral("0"));

    testsupport::session().workspace().propertyBar().setCurrentTab(1);
    EXPECT_TRUE(grid()->isHidden());
    EXPECT_FALSE(bar->optionPanels().probe().optionFrame->isHidden());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(bar->probe().buttons[i]->isEnabled());
        EXPECT_FALSE(bar->probe().modes[i]->isEnabled());
    }
    // Leaving the line tab runs the reader action and puts the bar back to 新建.
    EXPECT_EQ(readerRuns, 1);
    EXPECT_TRUE(testsupport::session().workspace().propertyBar().optionChecked(0));

    testsupport::session().workspace().propertyBar().setCurrentTab(2);  // blank: back to "单据属性"
    EXPECT_EQ(bar->probe().tabs->Tab(), 1);
    testsupport::session().workspace().propertyBar().setCurrentTab(0);
    EXPECT_FALSE(grid()->isHidden());
    EXPECT_TRUE(bar->optionPanels().probe().optionFrame->isHidden());
    EXPECT_TRUE(bar->probe().buttons[0]->isEnabled());
    EXPECT_FALSE(bar->probe().buttons[1]->isEnabled());
    EXPECT_TRUE(bar->probe().modes[0]->isEnabled());
    EXPECT_FALSE(bar->probe().modes[1]->isEnabled());
    // Tried again from tab 0. The blank tab leads back to the tab that was open before it, not to
    // a fixed one.
    testsupport::session().workspace().propertyBar().setCurrentTab(2);
    EXPECT_EQ(bar->probe().tabs->Tab(), 0);
}

TEST_F(PropertyBarPaneTest, AccountBookTabsKeepTheEntryValuesAndShowTheTargetBookOnlyForCarryOver) {
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::AccountBooks, testsupport::session().workspace().currentTaskKey()});
    const QStringList codes = {QStringLiteral("T148"), QStringLiteral("T156"), QStringLiteral("T145"), QStringLiteral("T150"),
                               QStringLiteral("T155"), QStringLiteral("T151"), QStringLiteral("T152"), QStringLiteral("T153"),
                               QStringLiteral("T154")};
    for (const QString& code : codes) {
        // Values are stored and found by caption. An empty caption would make the later
        // comparisons meaningless, so the test stops here.
        ASSERT_FALSE(biz::FieldCaption(testsupport::session().data(), code).isEmpty()) << code.toStdString();
        addProperty(biz::FieldCaption(testsupport::session().data(), code), code, QStringLiteral("1"));
    }
    // The tenth row, which is left out of the 9 shown on the entry tab and appears only on 结转.
    addProperty(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T191")), QStringLiteral("T191"), QStringLiteral("2"), QStringLiteral(" "),
                QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("0"));
    testsupport::session().workspace().propertyBar().setTabCaption(1, QStringLiteral("结转"));
    testsupport::session().workspace().propertyBar().setTabCaption(2, QStringLiteral("单据属性"));
    fill();
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T148")), Variant("现金日记帐"));
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T156")), Variant("0007"));
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T145")), Variant("2004-2-1"));
    // This row is not one of those carried across the tab change. It has a value so that its
    // emptying can be seen beside the three that are kept.
    testsupport::session().workspace().propertyBar().values().setValue(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T151")), Variant("lost"));

    testsupport::session().workspace().propertyBar().setCurrentTab(1);
    // The 9 entry rows and the target book, which comes last at index 9. Row 1 is current, as
    // after a new layout.
    EXPECT_EQ(grid()->Rows(), 10);
    EXPECT_EQ(grid()->Row(), 1);
    EXPECT_EQ(grid()->TextMatrix(9, 0), biz::FieldCaption(testsupport::session().data(), QStringLiteral("T191")));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T148"))), QStringLiteral("现金日记帐"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T156"))), QStringLiteral("0007"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T145"))), QStringLiteral("2004-2-1"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T151"))), QString());

    testsupport::session().workspace().propertyBar().setCurrentTab(0);
    EXPECT_EQ(grid()->Rows(), 9);
    // On the way back the row of the target book is hidden and its value is empty, while the entry
    // values survive the second change too.
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T191"))), QString());
    EXPECT_EQ(testsupport::session().workspace().propertyBar().values().value(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T148"))), QStringLiteral("现金日记帐"));
}

TEST_F(PropertyBarPaneTest, SettlementOperationNeedsAListAndAlwaysEndsOnTheSearchTab) {
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Settlement, testsupport::session().workspace().currentTaskKey()});
    addProperty(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T49")), QStringLiteral("T49"), QStringLiteral("3"));
    fill();
    testsupport::session().workspace().propertyBar().setTabCaption(0, QStringLiteral("搜索"));
    testsupport::session().workspace().propertyBar().setTabCaption(1, QStringLiteral("结算操作"));
    testsupport::session().workspace().propertyBar().setTabCaption(2, QStringLiteral("单据属性"));
    // An old date, so that today's date set by the tab change stands out.
    setValue(0, QStringLiteral("2003-1-1"));
    // Records the calls to the neighbouring parts of the program and answers whether the list has
    // rows. At first it has none.
    RecordingPropertyBarNeighbours neighbours;

    testsupport::session().workspace().propertyBar().setCurrentTab(1);
    // The bar returns to the search tab without opening the dialog; a beep and a message tell the
    // user to run a query first.
    EXPECT_EQ(bar->probe().tabs->Tab(), 0);
    EXPECT_TRUE(neighbours.calls.isEmpty());
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("没有可进行结算的单据，请进行查询。"));
    EXPECT_EQ(value(0), QStringLiteral("2004-2-29"));  // every tab change sets today
    EXPECT_FALSE(bar->probe().modes[0]->isEnabled());
    EXPECT_FALSE(bar->probe().modes[1]->isEnabled());

    // Now the dialog opens, but the bar still ends on the search tab. The operation tab works as a
    // command and does not stay open.
    neighbours.listHasRows = true;
    testsupport::session().workspace().propertyBar().setCurrentTab(1);
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("settlement dialog")});
    EXPECT_EQ(bar->probe().tabs->Tab(), 0);
}

TEST_F(PropertyBarPaneTest, OptionPanelsFoldAndStackWithTheirGaps) {
    bar->resize(twipsX(4250), twipsY(8000));
    bar->BianHua();
    biz::OptionPanel* reader = bar->optionPanels().probe().panels[1];
    biz::OptionPanel* print = bar->optionPanels().probe().panels[2];
    biz::OptionPanel* import = bar->optionPanels().probe().panels[3];
    // 255 is the height of a folded panel, of which only the heading shows.
    EXPECT_EQ(reader->HeightTwips(), 255);
    bar->optionPanels().Frame3_Click(1);  // the panel area is hidden: ignored
    EXPECT_EQ(reader->HeightTwips(), 255);

    testsupport::session().workspace().propertyBar().setCurrentTab(1);
    // Each panel is preceded by a gap of 100: 100 + 255 + 100 = 455 for the second and 455 + 255 +
    // 100 = 810 for the third.
    EXPECT_EQ(print->geometry().top(), twipsY(455));
    EXPECT_EQ(import->geometry().top(), twipsY(810));
    bar->optionPanels().Frame3_Click(1);
    EXPECT_EQ(reader->HeightTwips(), 3075);
    EXPECT_EQ(reader->geometry().top(), twipsY(100));
    // Unfolded, the reader panel is 3075 high, which pushes the next one to 100 + 3075 + 100 =
    // 3275.
    EXPECT_EQ(print->geometry().top(), twipsY(3275));
    EXPECT_EQ(bar->optionPanels().probe().panelScroll->minimum(), 10);
    // The scroll bar counts in tens of twips. The total of 3885 becomes 388, since the division
    // drops the remainder.
    EXPECT_EQ(bar->optionPanels().probe().panelScroll->maximum(), (100 + 3075 + 100 + 255 + 100 + 255) / 10);

    // A panel not offered for the kind takes no room.
    print->SetTag(QStringLiteral("False"));
    // The changed tag takes effect only when the panels are next arranged, and this click brings
    // that about. The import panel then moves up into the place at 3275.
    bar->optionPanels().Frame3_Click(0);
    EXPECT_TRUE(print->isHidden());
    EXPECT_EQ(import->geometry().top(), twipsY(3275));
    // Folding an expanded panel moves the panels below it up.
    bar->optionPanels().Frame3_Click(1);
    EXPECT_EQ(reader->HeightTwips(), 255);
    // With print hidden and the reader folded, import follows directly: 100 + 255 + 100 = 455.
    EXPECT_EQ(import->geometry().top(), twipsY(455));

    bar->optionPanels().probe().panelScroll->setValue(10);
    EXPECT_EQ(bar->optionPanels().probe().panelColumn->y(), twipsY(20));
    bar->optionPanels().Frame3_Click(1);
    bar->optionPanels().probe().panelScroll->setValue(30);
    // Both scroll positions fit 120 minus ten times the value: 120 - 100 = 20 and 120 - 300 =
    // -180. At the minimum of 10 the column therefore stands 20 below the top.
    EXPECT_EQ(bar->optionPanels().probe().panelColumn->y(), twipsY(-180));
}

TEST_F(PropertyBarPaneTest, ThePrintSwitchIsStoredPerKind) {
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::WholesaleDocument, testsupport::session().workspace().currentTaskKey()});
    // A setting stored for another kind, which must remain unchanged while this kind's switch is
    // moved.
    putSetting(QStringLiteral("打印开关"), QStringLiteral("购进制单"), QStringLiteral("0"));
    // Checking the option stores its index at once under the name of the current kind; no
    // confirmation is needed.
    bar->optionPanels().probe().printOptions[1]->setChecked(true);
    EXPECT_EQ(setting(QStringLiteral("打印开关"), QStringLiteral("批发制单")), QStringLiteral("1"));
    EXPECT_EQ(bar->optionPanels().selectedPrintOption(), 1);
    bar->optionPanels().probe().printOptions[3]->setChecked(true);
    EXPECT_EQ(setting(QStringLiteral("打印开关"), QStringLiteral("批发制单")), QStringLiteral("3"));
    // The second choice overwrites the first. One row per kind is kept, so a later read cannot
    // meet an older value.
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From SysInIs Where Index = '打印开关' And Name = '批发制单'")), 1);
    EXPECT_EQ(setting(QStringLiteral("打印开关"), QStringLiteral("购进制单")), QStringLiteral("0"));

    RecordingPropertyBarNeighbours neighbours;
    bar->optionPanels().probe().printSetup->click();
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("report settings")});
}

namespace {

class CommandTest : public PropertyBarPaneTest {
protected:
    void SetUp() override {
        PropertyBarPaneTest::SetUp();
        if (HasFatalFailure()) return;
        // The closing view is a member of this fixture, and the documents object keeps only its
        // address. TearDown has to take it back before the fixture is destroyed.
        testsupport::session().documents().setClosingView(&closing);
        // Stands in for the bar's pane where logic asks it (the defaults give it the focus).
        pane = std::make_unique<testsupport::FakePropertyBarPane>();
        // The fake line grid writes its calls into the same list as the lock entries below, so the
        // two appear in the order in which they happen.
        lineGrid.log = &calls;
        // The submitted lines locked in the line grid's state.
        QObject::connect(&testsupport::session().workspace().lineGridState(), &biz::LineGridState::textsChanged, &receiver, [this] {
            const QString message = testsupport::session().workspace().lineGridState().message();
            // The signal reports any change of the grid's texts. Only the change to 不可修改！ counts
            // as a lock, and remembering the last message keeps a repeated signal from being
            // counted twice.
            if (message != gridMessage && message == QStringLiteral("不可修改！")) calls << QStringLiteral("lock");
            gridMessage = message;
        });
    }
    void TearDown() override {
        pane.reset();
        testsupport::session().documents().setClosingView(nullptr);
        // A line left loaded would make a later test believe that an edit is under way.
        testsupport::session().documents().editedLine().forget();
        PropertyBarPaneTest::TearDown();
    }
    // How often the document defaults were filled since the last look.
    int defaultsFilled() {
        // Filling the defaults ends by giving the grid the focus, and that call stands for the
        // whole step. The list is emptied after each look, so a caller can also use this to
        // discard what came before.
        const int n = int(pane->calls.count(QStringLiteral("focusGrid")));
        pane->calls.clear();
        return n;
    }

    QStringList calls;
    testsupport::FakeLineGridView lineGrid;
    closingtest::RecordingView closing;
    std::unique_ptr<testsupport::FakePropertyBarPane> pane;
    QString gridMessage;
    // Context object of the connection made in SetUp. When it is destroyed Qt drops the
    // connection, so the lambda cannot run with a fixture that is gone.
    QObject receiver;
};

}  // namespace

// The commands are told apart by what each does first with a bar whose one row is empty: the
// add and the edit of a document refuse it ("check", with a beep), the add of a query says that
// queries are not built yet, the closing of a task that is no kind shows the busy pointer a second
// time, its own, before the default one comes back.
TEST_F(CommandTest, ButtonsGoToTheCommandsByIndexCaptionAndMode) {
    // The single row stays empty, so a document command stops at its first check and writes
    // nothing.
    rows(1);
    struct Case {
        // Index of the button pressed. The captions of both are set because the same button does
        // different things depending on its caption, the mode and the kind.
        int index;
        const char* caption0;
        const char* caption1;
        bool editMode;
        const char* kind;
        // Written in the order in which the loop below collects: the query notice, one "check" for
        // each beep, "close", then the recorded calls. The order between these groups is not the
        // order in time.
        QStringList expected;
    } cases[] = {
        {0, "  ", "提交", false, "购进制单", {}},
        {1, "加入", "确定", false, "", {QStringLiteral("close")}},
        {1, "查询", "退出", true, "", {QStringLiteral("close")}},
        {0, "退出", "确定", false, "帐簿维护", {QStringLiteral("check"), QStringLiteral("lock"), QStringLiteral("reread")}},
        {0, "退出", "退出", true, "帐簿维护", {QStringLiteral("check")}},
        {0, "加入", "提交", false, "查询", {QStringLiteral("add0"), QStringLiteral("reread")}},
        {0, "加入", "提交", true, "查询", {QStringLiteral("check")}},
        {1, "加入", "提交", false, "购进制单", {QStringLiteral("check"), QStringLiteral("reread")}},
        // A Submit that did not reach the header: the edit command follows.
        {1, "加入", "提交", true, "购进制单", {QStringLiteral("check"), QStringLiteral("check")}},
        {1, "加入", "保存", false, "考勤单", {QStringLiteral("check"), QStringLiteral("reread")}},
    };
    for (const Case& c : cases) {
        calls.clear();
        closing.calls.clear();
        // Beeps, messages and pointer history are all cleared, because the loop reads them as
        // totals for the one case.
        ui().clear();
        testsupport::session().workspace().propertyBar().setMessage(QString());
        testsupport::session().workspace().lineGridState().setMessage(QString());
        // An empty name yields a task that is no kind, which the two closing cases need.
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(QString::fromUtf8(c.kind)), testsupport::session().workspace().currentTaskKey()});
        testsupport::session().workspace().propertyBar().setButtonCaption(0, QString::fromUtf8(c.caption0));
        testsupport::session().workspace().propertyBar().setButtonCaption(1, QString::fromUtf8(c.caption1));
        testsupport::session().workspace().propertyBar().suppressOptionClick = 1;  // only the mode, not the options' actions
        bar->probe().modes[c.editMode ? 1 : 0]->setChecked(true);
        testsupport::session().workspace().propertyBar().suppressOptionClick = 0;
        bar->Command1_Click(c.index);
        QStringList seen;
        if (ui().messageTexts().contains(QStringLiteral("“查询”在本版本中尚未提供。"))) seen << QStringLiteral("add0");
        // Two entries mean two refusals. Submit in edit mode first has its own check refused and
        // then runs the edit command, which refuses the same empty row again.
        for (int i = 0; i < ui().beeps(); ++i) seen << QStringLiteral("check");
        const QList<platform::Pointer> closePointers = {platform::Pointer::ArrowBusy, platform::Pointer::ArrowBusy, platform::Pointer::Default};
        // The whole history is compared, so a single busy pointer, as shown by any command, does
        // not pass for a close.
        if (ui().pointerHistory() == closePointers) seen << QStringLiteral("close");
        seen += calls;
        EXPECT_EQ(seen, c.expected) << c.index << " " << c.caption0 << "/" << c.caption1 << " " << c.kind;
    }
    // Whatever the last command did, the pointer must not be left busy.
    EXPECT_EQ(ui().pointer(), platform::Pointer::Default);
}

TEST_F(CommandTest, TheNewOptionClearsTheBarByKind) {
    // The attendance sheet is a kind of its own here: its rows are set to a single blank, not
    // emptied, and its date and time rows get the present moment.
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::AttendanceSheet, testsupport::session().workspace().currentTaskKey()});
    addProperty(QStringLiteral("职员名称"), QStringLiteral("T37"), QStringLiteral("2"));
    addProperty(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T211")), QStringLiteral("T211"), QStringLiteral("3"));
    addProperty(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T212")), QStringLiteral("T212"), QStringLiteral("4"));
    addProperty(QStringLiteral("备注"), QStringLiteral("T96"), QStringLiteral("1"));
    fill();
    ASSERT_FALSE(biz::FieldCaption(testsupport::session().data(), QStringLiteral("T211")).isEmpty());
    // Every row is given a value first, so that a row left untouched would show.
    for (int r = 0; r < 4; ++r) setValue(r, QStringLiteral("x"));
    bar->Option1_Click(0);
    EXPECT_EQ(value(0), QStringLiteral(" "));
    // The test clock stands at 29 February 2004, 9:30:15.
    EXPECT_EQ(value(1), QStringLiteral("2004-2-29"));
    EXPECT_EQ(value(2), QStringLiteral("9:30:15"));
    EXPECT_EQ(value(3), QStringLiteral(" "));

    // Emptied; 投诉单 then fills the defaults (its date row), 购进制单 does not.
    defaultsFilled();
    // Both kinds empty the bar; the difference lies in the step after it. For 投诉单 row 1, the date
    // row, is filled again with today, and for 购进制单 it stays empty.
    for (const char* kind : {"投诉单", "购进制单"}) {
        const bool complaint = QString::fromUtf8(kind) == QStringLiteral("投诉单");
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(QString::fromUtf8(kind)), testsupport::session().workspace().currentTaskKey()});
        for (int r = 0; r < 4; ++r) setValue(r, QStringLiteral("x"));
        bar->Option1_Click(0);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(value(r), complaint && r == 1 ? QStringLiteral("2004-2-29") : QString()) << kind << " " << r;
        // The focus call is counted along with the values, so a second filling that leaves the
        // same values would be noticed.
        EXPECT_EQ(defaultsFilled(), complaint ? 1 : 0) << kind;
    }

    testsupport::session().workspace().propertyBar().suppressOptionClick = 1;
    // While the suppression is set, a click on either option must do nothing, so this value
    // survives both.
    setValue(0, QStringLiteral("kept"));
    bar->Option1_Click(0);
    bar->Option1_Click(1);
    EXPECT_EQ(value(0), QStringLiteral("kept"));
}

TEST_F(CommandTest, TheEditOptionLoadsTheSelectedLineOrFallsBackToNew) {
    rows(2);
    // A line loaded into the bar is the line the edit writes back to.
    const auto loaded = [] { return testsupport::session().documents().editedLine().current() != nullptr; };
    // Sets how many lines the fake grid reports. With 0 there is nothing to edit.
    testsupport::FakeLineGridView::holdRows(0);

    setValue(0, QStringLiteral("x"));
    // Checking the option runs its action at once. The action finds no line, switches back to 新建
    // and clears the bar just as a click on 新建 would.
    bar->probe().modes[1]->setChecked(true);  // an empty line grid: back to 新建, values cleared
    EXPECT_TRUE(bar->probe().modes[0]->isChecked());
    EXPECT_EQ(value(0), QString());
    EXPECT_FALSE(loaded());

    // With lines in the grid the same step now loads one and stays in 编辑; the counter text shows
    // the 3 lines.
    testsupport::FakeLineGridView::holdRows(3);
    bar->probe().modes[1]->setChecked(true);
    EXPECT_TRUE(bar->probe().modes[1]->isChecked());
    EXPECT_TRUE(loaded());
    EXPECT_EQ(testsupport::session().workspace().lineGridState().counterText(0), QStringLiteral(" 记录数目:3"));
    // The loaded line is dropped on purpose. If the next check finds one, the mouse handler must
    // have loaded it, since the option was already checked and did not change.
    testsupport::session().documents().editedLine().forget();
    bar->Option1_MouseUp(1);  // 编辑 again loads the line now selected
    EXPECT_TRUE(loaded());
    testsupport::session().documents().editedLine().forget();

    // Account books edit lines on "单据明细" only.
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::AccountBooks, testsupport::session().workspace().currentTaskKey()});
    // The bar remains on its first tab and only the caption changes, which shows that the rule
    // goes by the caption and not by the tab's position.
    testsupport::session().workspace().propertyBar().setTabCaption(0, QStringLiteral("结转"));
    bar->Option1_Click(1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("在帐簿维护功能中，只能在单据明细选项卡内进行修改单据明细项的动作。"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("帐簿维护"));
    EXPECT_EQ(ui().lastMessage().buttons, int(platform::vbExclamation));
    // The refusal also returns the bar to 新建, so the mode shown agrees with the fact that no line
    // is loaded.
    EXPECT_TRUE(bar->probe().modes[0]->isChecked());
    EXPECT_FALSE(loaded());
}

TEST_F(CommandTest, AUserClickOnAnOptionRunsItsActionOnce) {
    // The click below is sent to the widget itself, so the bar has to be on screen.
    showBar();
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Complaint, testsupport::session().workspace().currentTaskKey()});
    // One line is needed for 编辑 to stay selected; with an empty grid the bar would fall back to 新建
    // and the click would change nothing.
    testsupport::FakeLineGridView::holdRows(1);
    bar->probe().modes[1]->setChecked(true);
    // Discards the focus calls made so far, so that the count at the end belongs to the click
    // alone.
    defaultsFilled();

    QRadioButton* option = bar->probe().modes[0];
    // A real click reaches the option both as a change of state and as a release of the mouse
    // button. Each has a handler, and together they may fill the defaults only once.
    testsupport::click(option, option->rect().center());
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(defaultsFilled(), 1);
}
