/*
 * Exercises the pane that holds the log, message board and navigation tabs and gives way to the
 * query view when the task is a query. The tests act as the user or the program would, by choosing
 * tabs, following links, changing the task or setting the window state, and then read the widgets
 * through probe(). Function presses and outside links end up in the fixture's presses and
 * externals lists, except where the real dispatch is connected. The last tests put the pane in a
 * main window, where its visibility and window state are managed by that window and mirrored in a
 * menu item.
 */
#include "app/ui/program_routines.h"
#include "app/dispatch.h"
#include "app/ui/dispatch_wiring.h"
#include "data/data_session.h"
#include "data/operation_log.h"
#include "data/options.h"
#include "data/upgrade.h"
#include "workspace/shell_routines.h"
#include "tests/support/fresh_session.h"
#include "tests/queries/display_pane_fixture.h"
#include "tests/support/database_fixture.h"
#include "workspace/task_list.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

namespace {


TEST_F(DisplayPaneTest, HomeTabsInTheirOrderWithCaptionsAndTips) {
    biz::DisplayPane& p = makePane();
    ASSERT_EQ(p.probe().tabs->count(), 3);
    const char* captions[] = {"日志", "BBS", "导航"};
    const char* tips[] = {"操作日志", "电子布告栏", "业务数据的最新信息"};
    for (int i = 0; i < 3; ++i) {
        // The tab bar counts from 0, while selectTab(), selectedTab() and the stored setting count
        // from 1.
        EXPECT_EQ(p.probe().tabs->tabText(i), QString::fromUtf8(captions[i]));
        EXPECT_EQ(p.probe().tabs->tabToolTip(i), QString::fromUtf8(tips[i]));
    }
    EXPECT_EQ(p.probe().caption->toolTip(), QStringLiteral("客显"));
    EXPECT_EQ(p.probe().send->text(), QStringLiteral("发送(&S)"));
    EXPECT_EQ(p.probe().messageLabel->text(), QStringLiteral("内容："));
    // Without a task the home tabs show, the query view does not.
    EXPECT_TRUE(p.probe().homeTabs->isVisible());
    EXPECT_FALSE(p.probe().queryView->isVisible());
    EXPECT_FALSE(p.probe().banner->isVisible());
    EXPECT_TRUE(p.probe().boardTimer->isActive());
    // Intervals are in milliseconds: the board is polled every five seconds, the command file
    // looked for twice a second.
    EXPECT_EQ(p.probe().boardTimer->interval(), 5000);
    EXPECT_TRUE(p.probe().commandFileTimer->isActive());
    EXPECT_EQ(p.probe().commandFileTimer->interval(), 500);
}

TEST_F(DisplayPaneTest, LogTabShowsTheLogNewestLineFirstAndTakesEachNewLine) {
    // Log lines carry the minute they were written, so the clock is fixed to make the expected
    // text exact.
    shelltest::fixClock(QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    // Written before the pane exists, this line can only appear if the pane reads the stored log
    // when it is made.
    biz::WriteOperationLog(testsupport::session().data(), QStringLiteral("----------登陆----------"));
    biz::DisplayPane& p = makePane();
    EXPECT_EQ(lines(p.probe().log->toPlainText()),
              QStringList{QStringLiteral("----------登陆----------|系统管理员|2024/03/05 09:07")});
    shelltest::fixClock(QDateTime(QDate(2024, 3, 5), QTime(9, 8)));
    // The pane is already open now, so this line has to reach it by itself and go above the older
    // one.
    biz::WriteOperationLog(testsupport::session().data(), QStringLiteral("柜台零售"));
    EXPECT_EQ(lines(p.probe().log->toPlainText()),
              (QStringList{QStringLiteral("柜台零售|系统管理员|2024/03/05 09:08"),
                           QStringLiteral("----------登陆----------|系统管理员|2024/03/05 09:07")}));
}

TEST_F(DisplayPaneTest, ChoosingATabStoresItsIndex) {
    biz::DisplayPane& p = makePane();
    dao::Database& settings = *testsupport::session().data().settingsDatabase();
    // With the row gone, the first choice has to create the setting and the second has to change
    // it. The count below then shows that no second row was added.
    settings.Execute(QStringLiteral("Delete From SysInIs Where Index = '系统参数' And Name = '客显选项卡'"));
    // Index 1 on the tab bar is tab 2 for the pane, which is the number stored.
    p.probe().tabs->setCurrentIndex(1);
    EXPECT_EQ(biz::ReadSetting(testsupport::session().data(), QStringLiteral("系统参数"), QStringLiteral("客显选项卡")),
              QStringLiteral("2"));
    p.selectTab(1);
    EXPECT_EQ(biz::ReadSetting(testsupport::session().data(), QStringLiteral("系统参数"), QStringLiteral("客显选项卡")),
              QStringLiteral("1"));
    EXPECT_EQ(queryRows(settings, QStringLiteral("Select * From SysInIs Where Index = '系统参数' And Name = '客显选项卡'")).size(), 1);
    // The options loader chooses through its announcement.
    Q_EMIT testsupport::session().data().events().homeTabChosen(3);
    EXPECT_EQ(p.selectedTab(), 3);
    EXPECT_EQ(p.selectedTabCaption(), QStringLiteral("导航"));
}

TEST_F(DisplayPaneTest, NavigationPageLoadsOnceAtTheFirstShowingOfItsTab) {
    biz::DisplayPane& p = makePane();
    // Showing another tab must leave the navigation page unloaded: both its state and its source
    // stay empty.
    p.selectTab(1);
    EXPECT_TRUE(p.probe().navigationState().isEmpty());
    EXPECT_TRUE(p.probe().navigationPage->source().isEmpty());

    p.selectTab(3);
    EXPECT_EQ(p.probe().navigationState(), QStringLiteral("Open"));
    EXPECT_EQ(p.probe().navigationPage->source(), QUrl::fromLocalFile(path(QStringLiteral("Dhtml/Index.htm"))));
    EXPECT_TRUE(p.probe().navigationPage->toPlainText().contains(QStringLiteral("柜台零售")));

    // The user's place is kept when the tab comes back.
    const QUrl elsewhere = QUrl::fromLocalFile(path(QStringLiteral("Dhtml/Index.htm"))).resolved(QUrl(QStringLiteral("#x")));
    p.probe().navigationPage->setSource(elsewhere);
    p.selectTab(1);
    p.selectTab(3);
    EXPECT_EQ(p.probe().navigationPage->source(), elsewhere);
}

TEST_F(DisplayPaneTest, NavigationLinksPressFunctionsOrOpenTheDesktopBrowser) {
    biz::DisplayPane& p = makePane();
    p.selectTab(3);
    struct Case {
        const char* href;
        int pressed;       // 0: none
        bool external;
    };
    // The number after function: is the function to press. Zero and text that is no number press
    // nothing, and they are not handed to the desktop browser either; http and https addresses go
    // there.
    const Case cases[] = {
        {"function:9", 9, false},
        {"function:1", 1, false},
        {"function:0", 0, false},
        {"function:abc", 0, false},
        {"https://example.org/news", 0, true},
        {"http://example.org/", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        // Both lists gather entries across calls, so they are emptied before each link.
        presses.clear();
        externals.clear();
        p.WebBrowser1_LinkClicked(QUrl(QString::fromUtf8(c.href)));
        if (c.pressed) {
            // An assertion that stops the test, because presses[0] is read next.
            ASSERT_EQ(presses.size(), 1u);
            EXPECT_EQ(presses[0].first, c.pressed);
        } else {
            EXPECT_TRUE(presses.empty());
        }
        EXPECT_EQ(externals.size(), c.external ? 1 : 0);
    }
    // The page's own links reach the pane: a click on the first one of the page presses 柜台零售.
    presses.clear();
    externals.clear();
    // Emits the page's own signal rather than calling the handler, which shows that the two are
    // connected.
    emit p.probe().navigationPage->anchorClicked(QUrl(QStringLiteral("function:1")));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].first, 1);
    // The second part of a press is the text passed along with the function number.
    EXPECT_EQ(presses[0].second, QStringLiteral("图标被按下"));
    // A local page opens in the tab.
    p.WebBrowser1_LinkClicked(QUrl(QStringLiteral("Index.htm#top")));
    EXPECT_EQ(p.probe().navigationPage->source().fileName(), QStringLiteral("Index.htm"));
    EXPECT_TRUE(externals.isEmpty());
}

// A function chosen on the navigation page is not left under the page: a maximised pane steps back
// before the press, as for the command file, and remembers to come back when the task is left.
TEST_F(DisplayPaneTest, NavigationFunctionStepsTheMaximisedPaneBack) {
    biz::DisplayPane& p = makePane();
    p.selectTab(3);
    // State 2 is maximised and 0 is normal. A press from state 2 leaves the pane at 0 with tag 2,
    // the state to return to; a press from state 0 writes tag 0.
    const struct {
        int state;
        const char* href;
        int stateAfter;
        const char* tag;
    } cases[] = {
        {2, "function:4", 0, "2"},
        {0, "function:4", 0, "0"},
        {2, "https://example.org/news", 2, "5"},  // no function: the page stays as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        p.setWindowStateNumber(c.state);
        // The 5 is a marker that no press in these cases writes, so finding it afterwards proves
        // the tag was left alone.
        p.probe().taggedWindowState() = QStringLiteral("5");
        presses.clear();
        p.WebBrowser1_LinkClicked(QUrl(QString::fromUtf8(c.href)));
        EXPECT_EQ(p.windowStateNumber(), c.stateAfter);
        EXPECT_EQ(p.probe().taggedWindowState(), QString::fromUtf8(c.tag));
    }
}

TEST_F(DisplayPaneTest, NavigationLinkReachesTheFunctionDispatch) {
    biz::UpgradeDatabases(testsupport::session().data());  // as every start-up: the columns the dispatcher's prologue reads
    biz::setFunctionDispatch(testsupport::session());
    // Takes the place of the popup menu and records its title and position for the checks below.
    testsupport::ScriptedMenuPopup menus;
    biz::DisplayPane& p = makePane();
    p.selectTab(3);
    emit p.probe().navigationPage->anchorClicked(QUrl(QStringLiteral("function:9")));
    EXPECT_EQ(menus.titles.size(), 1);
    EXPECT_EQ(menus.at, QCursor::pos());  // at the pointer, where the link was clicked
    // The marker set for a function call must be empty again once the dispatch has returned, or
    // the call would still look under way.
    EXPECT_TRUE(testsupport::session().app().functionCallMarker().isEmpty());
}

TEST_F(DisplayPaneTest, LayoutFollowsTheTaskKind) {
    biz::DisplayPane& p = makePane();
    // Only the kind of task changes; the current key is passed back in unchanged.
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Query, testsupport::session().workspace().currentTaskKey()});
    // The pane is told to lay itself out again after the task was set, and it picks its view by
    // the new kind.
    p.BianHua();
    EXPECT_TRUE(p.probe().queryView->isVisible());
    EXPECT_FALSE(p.probe().homeTabs->isVisible());
    // The workspace must refer to this very pane, so what is hidden through its view has to vanish
    // from the probe too.
    ASSERT_EQ(&testsupport::session().workspace().displayPaneView(), &p);
    EXPECT_TRUE(testsupport::session().workspace().displayPaneView().resultShown());
    testsupport::session().workspace().displayPaneView().hideResult();
    EXPECT_FALSE(p.probe().queryView->isVisible());
    EXPECT_FALSE(testsupport::session().workspace().displayPaneView().resultShown());

    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::CounterRetail, testsupport::session().workspace().currentTaskKey()});
    p.BianHua();
    EXPECT_FALSE(p.probe().queryView->isVisible());
    EXPECT_TRUE(p.probe().homeTabs->isVisible());
    // The home frame leaves 120 twips (8 pixels) at the right and at the bottom.
    EXPECT_EQ(p.probe().homeTabs->geometry(), QRect(0, 23, 733 - 8, 533 - 23 - 8));
}

TEST_F(DisplayPaneTest, MinimisedPaneIsNotLaidOutAgain) {
    biz::DisplayPane& p = makePane();
    testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Query, testsupport::session().workspace().currentTaskKey()});
    // State 1 is minimised. The task is a query already, but neither this nor the resize may bring
    // up the query view.
    p.setWindowStateNumber(1);
    p.resize(700, 500);
    settle();
    EXPECT_FALSE(p.probe().queryView->isVisible());
    EXPECT_TRUE(p.probe().homeTabs->isVisible());
    // Going back to the normal state does the layout that was held back, and the view now matches
    // the task.
    p.setWindowStateNumber(0);
    EXPECT_TRUE(p.probe().queryView->isVisible());
    EXPECT_FALSE(p.probe().homeTabs->isVisible());
}

TEST_F(DisplayPaneTest, StoredStateAtStartUpSetsTagStateAndNavigationTab) {
    biz::DisplayPane& p = makePane();
    // As the program's shell and main window's routines hand them on to the pane.
    biz::ShellRoutines& shell = biz::programShellRoutines(testsupport::session());
    biz::MainWindowRoutines& routines = biz::programMainWindowRoutines(testsupport::session());
    // One call sets three things: the tag, the window state and the navigation tab.
    shell.applyDisplayPaneState(2);
    EXPECT_EQ(p.probe().taggedWindowState(), QStringLiteral("2"));
    EXPECT_EQ(p.windowStateNumber(), 2);
    EXPECT_EQ(p.selectedTab(), 3);
    EXPECT_EQ(shell.displayPaneWindowState(), std::optional<int>(2));

    // State 0 is applied as fully as 2, and the navigation tab is chosen here too.
    shell.applyDisplayPaneState(0);
    EXPECT_EQ(p.probe().taggedWindowState(), QStringLiteral("0"));
    EXPECT_EQ(p.windowStateNumber(), 0);
    EXPECT_EQ(p.selectedTab(), 3);

    // Sets the tag alone, without applying a window state.
    routines.setDisplayPaneStateTag(QStringLiteral("2"));
    EXPECT_EQ(p.probe().taggedWindowState(), QStringLiteral("2"));
    routines.selectNavigationTab();
    EXPECT_EQ(p.selectedTab(), 3);
}

// The pane in the main window: the 客显 item hides and shows it, its tick following, and its
// timers go on while it is hidden.
class DisplayPaneInMainWindowTest : public DisplayPaneTest {
protected:
    // The window is built on the session, so it is deleted before the base class takes its own
    // fixture down.
    void TearDown() override {
        delete window;
        window = nullptr;
        DisplayPaneTest::TearDown();
    }
    // Owned by the fixture and null until a test creates it; deleting a null pointer does nothing,
    // so a test that stops early is covered.
    biz::MainWindow* window = nullptr;
};

TEST_F(DisplayPaneInMainWindowTest, ViewItemTogglesThePaneAndItsTimersRunOn) {
    window = new biz::MainWindow(testsupport::session());
    window->setWindowState(Qt::WindowNoState);
    window->resize(1200, 800);
    window->show();
    settle();
    // The pane is not made by the test: creating the main window provides it, and the session's
    // queries give access to it.
    biz::DisplayPane* p = testsupport::session().queries().displayPane();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(window->probe().pane(4), p);
    ASSERT_TRUE(window->paneVisible(4));

    // The same call hides a visible pane and shows a hidden one, and the tick of the menu item
    // must follow both times.
    window->paneItemChosen(4);
    EXPECT_FALSE(window->paneVisible(4));
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("Ke4Xian3"))->isChecked());
    EXPECT_TRUE(p->probe().boardTimer->isActive());
    EXPECT_TRUE(p->probe().commandFileTimer->isActive());
    window->paneItemChosen(4);
    EXPECT_TRUE(window->paneVisible(4));
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("Ke4Xian3"))->isChecked());

    // The window state of the pane is the main window's.
    p->setWindowStateNumber(2);
    EXPECT_EQ(window->paneWindowState(4), 2);
    EXPECT_EQ(p->windowStateNumber(), 2);
    p->setWindowStateNumber(0);
    EXPECT_EQ(window->paneWindowState(4), 0);
}

TEST_F(DisplayPaneInMainWindowTest, ClosingThePaneOutsideTheExitClearsItsTick) {
    window = new biz::MainWindow(testsupport::session());
    biz::DisplayPane* p = testsupport::session().queries().displayPane();
    ASSERT_NE(p, nullptr);
    // The window is never shown here, so the tick is set by hand to give both calls below a known
    // start.
    window->probe().menuItem(QStringLiteral("Ke4Xian3"))->setChecked(true);
    // The flag decides what closing does: during the exit the tick stays as it was, and with the
    // flag back at 0 the same call clears it.
    testsupport::session().data().state().programExiting = 1;
    p->Form_QueryUnload();
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("Ke4Xian3"))->isChecked());
    testsupport::session().data().state().programExiting = 0;
    p->Form_QueryUnload();
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("Ke4Xian3"))->isChecked());
}

}  // namespace
