#include "tests/app/main_window_fixture.h"

#include "app/ui/screen_capture_window.h"
#include "app/ui/splash_window.h"
#include "app/ui/program_routines.h"
#include "app/startup.h"
#include "data/options.h"
#include "data/settings.h"
#include "app/ui/property_bar_wiring.h"
#include "documents/property_bar_neighbours.h"
#include "platform/ui/grid_common.h"
#include "platform/identity.h"
#include "platform/settings_store.h"
#include "tests/support/fresh_session.h"
#include "workspace/task_list.h"
#include "app/ui/function_panel.h"
#include "app/ui/task_bar_pane.h"
#include "data/upgrade.h"
#include "documents/ui/line_grid_pane.h"
#include "documents/ui/property_bar_pane.h"
#include "masters/ui/tree_pane.h"
#include "queries/ui/display_pane.h"
#include "workspace/display.h"
#include "workspace/line_grid_state.h"
#include "workspace/main_window_view.h"
#include "workspace/property_bar_pane_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

using namespace shelltest;

namespace {

// The data part of the case's session.
biz::DataSession& dataPart() { return testsupport::session().data(); }

// Initialised with the file's statics, outside any test case, so it cannot depend on a session.
const QString kProduct = platform::identity::productName();

// Clock time as seconds after a fixed morning hour; the auto-save cases look at differences
// between such times, so the date itself has no meaning.
QDateTime at(int seconds) { return QDateTime(QDate(2024, 3, 1), QTime(9, 0)).addSecs(seconds); }

// The program's own main window in place of the fixture's, loaded at the end of the log-in as the
// start-up loads it.
biz::MainWindow* loadAfterLogIn(biz::MainWindow*& fixtureWindow) {
    // The parameter is a reference to the fixture's own pointer, so setting it to null also keeps
    // the fixture from using or deleting the old window afterwards.
    delete fixtureWindow;
    fixtureWindow = nullptr;
    // Has to come before AfterLogin, which loads the window through whatever shell routines are
    // set; with the recording ones still in place no real window would come of it.
    testsupport::session().workspace().setShellRoutines(&biz::programShellRoutines(testsupport::session()));
    biz::AfterLogin(testsupport::session().workspace());
    return testsupport::session().app().mainWindow();
}

}  // namespace

// ---- title, status line and exit label

TEST_F(MainWindowTest, CaptionAndExitLabelFollowTheCurrentTask) {
    // Three blanks follow the product name even without a task. They separate the end of the title
    // from its beginning when it scrolls round.
    EXPECT_EQ(window->windowTitle(), kProduct + QStringLiteral("   "));
    // Changes just the current task. The title, the status panel and the exit label are brought up
    // to date by the two calls below.
    setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000001"));
    biz::UpdateMainCaption(testsupport::session());
    biz::UpdateExitCaption(testsupport::session());
    EXPECT_EQ(window->windowTitle(), kProduct + QStringLiteral("   《购进制单》 -  JHD00000001   "));
    EXPECT_EQ(window->probe().statusPanel->text(), QStringLiteral("状态：购进制单"));
    EXPECT_EQ(window->probe().exitLabel->text(), QStringLiteral("退出<<购进制单>>"));

    setTask(QString(), QString());
    biz::UpdateMainCaption(testsupport::session());
    biz::UpdateExitCaption(testsupport::session());
    EXPECT_EQ(window->windowTitle(), kProduct + QStringLiteral("   "));
    // With no task the status panel falls back to the product name, while the exit label offers to
    // leave the program instead of the task.
    EXPECT_EQ(window->probe().statusPanel->text(), QStringLiteral("状态：") + kProduct);
    EXPECT_EQ(window->probe().exitLabel->text(), QStringLiteral("退出系统"));
}

TEST_F(MainWindowTest, TitleScrollRotatesOneCharacterPerTickAndANewTaskStartsAgain) {
    setTask(QStringLiteral("结算"), QStringLiteral("JSD00000002"));
    biz::UpdateMainCaption(testsupport::session());
    const QString full = window->windowTitle();
    // Runs two ticks past a full turn to cover the wrap. For a title of 10 characters, tick 3
    // shows characters 4 to 10 followed by 1 to 3, tick 10 gives k = 0 and the whole title, and
    // ticks 11 and 12 begin the second turn.
    for (int n = 1; n <= full.size() + 2; ++n) {
        window->scrollTitle();
        const int k = n % full.size();
        ASSERT_EQ(window->windowTitle(), full.mid(k) + full.left(k)) << n;
    }
    // The loop ends with the title turned by two characters, so the check below holds only if the
    // update puts the unturned title back.
    biz::UpdateMainCaption(testsupport::session());
    EXPECT_EQ(window->windowTitle(), full);
    EXPECT_EQ(window->probe().titleScrollTimer->interval(), 300);
    EXPECT_TRUE(window->probe().titleScrollTimer->isActive());
}

// ---- auto-save

TEST_F(MainWindowTest, AutoSaveCountsClockSecondsWhileATaskIsCurrent) {
    int saves = 0;
    routines->actions[QStringLiteral("save state")] = [&] { ++saves; };
    int now = 0;
    testsupport::session().runtime().setClock([&] { return at(now); });
    window->setTimer3Enabled(true);
    // Asserted because the loop lengths below are built on 600 seconds.
    ASSERT_EQ(biz::options(testsupport::session().data()).autoSaveSeconds(), 600) << "the default interval of 10 minutes";

    // No task: time passes, nothing is counted.
    for (int i = 0; i < 700; ++i) {
        ++now;
        window->countAutoSave();
    }
    EXPECT_EQ(testsupport::session().data().state().autoSaveCount, 0);
    EXPECT_EQ(saves, 0);

    // The 700 seconds without a task are used up and not saved for later: 600 more ticks of one
    // second bring the count to exactly 600, not 1300.
    setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000001"));
    for (int i = 0; i < 600; ++i) {
        ++now;
        window->countAutoSave();
    }
    EXPECT_EQ(testsupport::session().data().state().autoSaveCount, 600);
    EXPECT_EQ(saves, 0);
    // A save needs a count above the interval, not equal to it. At 600 nothing happens; at 601 the
    // state is saved and the count goes back to 0.
    ++now;
    window->countAutoSave();
    EXPECT_EQ(saves, 1) << "saved on the 601st second counted";
    EXPECT_EQ(testsupport::session().data().state().autoSaveCount, 0);
    // The second save takes another 601 seconds, which shows that the count restarted from 0.
    for (int i = 0; i < 601; ++i) {
        ++now;
        window->countAutoSave();
    }
    EXPECT_EQ(saves, 2);
    testsupport::session().runtime().setClock(nullptr);  // it reads this case's locals
}

TEST_F(MainWindowTest, AutoSaveCountsOnlyTimeThatPassedWhileTheTimerRan) {
    int saves = 0;
    routines->actions[QStringLiteral("save state")] = [&] { ++saves; };
    // The interval is kept as text in seconds, so a save is due when the count reaches 6.
    biz::options(testsupport::session().data()).autoSaveSecondsText = QStringLiteral("5");
    qint64 ms = 0;
    testsupport::session().runtime().setClock([&] { return at(0).addMSecs(ms); });
    window->setTimer3Enabled(true);
    setTask(QStringLiteral("盘点"), QStringLiteral("PDD00000001"));

    // Running total for the rows: 999 ms count nothing, 1001 ms make one second with 1 ms over,
    // 2501 ms make two with 501 ms over, and 4001 ms make four. After the step back, the new time
    // becomes the starting point, since 1000 ms more already count as the fifth second; otherwise
    // the count would stand still until the lost ten seconds were made up.
    struct Step {
        qint64 advanceMs;
        int expectedCount;
    } steps[] = {
        {0, 0},        // a tick without time passing counts nothing
        {999, 0},      // less than a second
        {2, 1},        // the second is complete; the rest is kept
        {1500, 2},     // a late tick counts the whole seconds only
        {1500, 4},     // ...and the half second carried over
        {-10000, 4},   // the clock set back counts nothing
        {1000, 5},
    };
    for (const Step& s : steps) {
        ms += s.advanceMs;
        window->countAutoSave();
        EXPECT_EQ(testsupport::session().data().state().autoSaveCount, s.expectedCount) << s.advanceMs;
    }
    window->setTimer3Enabled(false);
    EXPECT_FALSE(window->probe().autoSaveTimer->isActive());
    ms += 60000;  // a restore switched the count off for a minute
    window->setTimer3Enabled(true);
    ms += 1000;
    // Five seconds were counted before the switch-off and this tick adds the sixth, the first
    // value above the interval, so the state is saved and the count cleared.
    window->countAutoSave();
    EXPECT_EQ(saves, 1) << "6 seconds counted, over the 5 configured";
    EXPECT_EQ(testsupport::session().data().state().autoSaveCount, 0);

    // A kind of blanks only is no task.
    setTask(QStringLiteral("   "), QString());
    ms += 3000;
    window->countAutoSave();
    EXPECT_EQ(testsupport::session().data().state().autoSaveCount, 0);
    testsupport::session().runtime().setClock(nullptr);  // it reads this case's locals
}

// ---- load and window place

TEST_F(MainWindowTest, LoadTakesTheStoredPlaceAndIsMaximisedWithItsSteps) {
    // The third row mixes values: text that is no number and an empty text each fall back to the
    // default of 1000, while 7.5e3 is read as 7500. Each of the four values is judged by itself,
    // so a bad one does not discard the others.
    struct Case {
        QStringList stored;  // MainLeft, MainTop, MainWidth, MainHeight; empty: none stored
        QList<int> twips;
    } cases[] = {
        {{}, {1000, 1000, 6500, 6500}},
        {{"1500", "750", "9000", "7200"}, {1500, 750, 9000, 7200}},
        {{"abc", "", "9000", "7.5e3"}, {1000, 1000, 9000, 7500}},
    };
    const QString keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    // Counts how often the load has the reader settings read; three rows give three loads and so
    // three reads.
    int readerReads = 0;
    routines->actions[QStringLiteral("reader settings")] = [&] { ++readerReads; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.join(',').toStdString());
        for (int i = 0; i < 4; ++i) {
            // No stored place means that the keys are absent, which is a different case from keys
            // holding an empty text, so they are deleted here.
            if (c.stored.isEmpty())
                platform::DeleteSetting(platform::identity::title(), QStringLiteral("Settings"), keys[i]);
            else
                platform::SaveSetting(platform::identity::title(), QStringLiteral("Settings"), keys[i], c.stored[i]);
        }
        // Form_Load has to run on a window that has not been loaded before. The new one is put in
        // the fixture's pointer, where the rest of the case and the fixture find it.
        delete window;
        window = new biz::MainWindow(testsupport::session());
        biz::SplashWindow* splash = biz::loadSplash(testsupport::session());
        QString splashLine;
        // The splash is gone by the time Form_Load returns, so its text is copied during the load,
        // from within the reset step. After the load the splash pointer must not be used.
        shell->actions[QStringLiteral("reset")] = [&] { splashLine = splash->probe().progress->text(); };
        window->Form_Load();
        EXPECT_EQ(splashLine, QStringLiteral("正在打开工程......"));
        EXPECT_EQ(biz::splashWindow(testsupport::session()), nullptr) << "the load unloads the splash";
        // The stored place is in twips, 1440 to the inch, and has to be converted for the screen:
        // at 96 dots per inch, 1500 twips are 100 pixels.
        EXPECT_EQ(window->pos(), QPoint(platform::twipsToPixelsX(window, c.twips[0]),
                                        platform::twipsToPixelsY(window, c.twips[1])));
        EXPECT_EQ(window->size(), QSize(platform::twipsToPixelsX(window, c.twips[2]),
                                        platform::twipsToPixelsY(window, c.twips[3])));
        // State 2 is maximised. The place read above is thus the one for the window's normal
        // state.
        EXPECT_EQ(window->windowStateNumber(), 2);
        EXPECT_EQ(*window->probe().coverReturnState, QStringLiteral("2"));
        EXPECT_EQ(window->probe().exitLabel->text(), QStringLiteral("退出系统"));
    }
    EXPECT_EQ(readerReads, 3);
    // The place is read, never written.
    platform::DeleteSetting(platform::identity::title(), QStringLiteral("Settings"));
    // A changed size and the deletion of the window give it both occasions to store its place; the
    // settings must still be empty after them.
    window->resize(900, 700);
    delete window;
    window = nullptr;
    EXPECT_TRUE(platform::GetSettingKeys(platform::identity::title(), QStringLiteral("Settings")).isEmpty());
    // Leaves the fixture with a window again, as it had before the case deleted it.
    window = new biz::MainWindow(testsupport::session());
}

TEST_F(MainWindowTest, NormalWindowKeepsItsMinimumSize) {
    showNormal();
    // The minimum is given in twips, 7000 by 5000, and compared in pixels of the present screen.
    const int minW = platform::twipsToPixelsX(window, 7000);
    const int minH = platform::twipsToPixelsY(window, 5000);
    window->resize(minW - 100, minH - 100);
    settle();
    EXPECT_GE(window->width(), minW);
    EXPECT_GE(window->height(), minH);
    // Above the minimum the size asked for is taken exactly, so the limit works from below only.
    window->resize(minW + 400, minH + 300);
    settle();
    EXPECT_EQ(window->size(), QSize(minW + 400, minH + 300));
}

// ---- menus

TEST_F(MainWindowTest, MenuItemsThatDoNothingCannotBeChosen) {
    // Enabled and visible are checked separately, since many items stay in sight although they
    // cannot be chosen. Items that become available with their window, such as mnuFileSave and
    // HuoBi, are missing here because the next case follows them through both states.
    struct Item {
        const char* name;
        bool enabled;
        bool visible;
    } items[] = {
        {"mnuFileNew", false, false},       {"mnuFileOpen", false, true},
        {"mnuFileClose", false, true},      {"mnuFileSaveAs", false, true},
        {"mnuFileSaveAll", false, true},    {"mnuFileProperties", false, true},
        {"mnuFilePageSetup", true, true},   {"mnuFilePrintPreview", false, true},
        {"mnuFilePrint", false, true},      {"mnuFileSend", false, true},
        {"ChongXinDengLu", true, true},     {"mnuFileExit", true, true},
        {"mnuEditUndo", false, true},       {"mnuEditCut", false, true},
        {"mnuEditCopy", false, true},       {"mnuViewToolbar", true, true},
        {"mnuViewStatusBar", true, true},   {"Ren4Wu4Xiang1", true, true},
        {"mnuViewRefresh", true, true},     {"mnuEditPaste", true, true},
        {"mnuWindowNewWindow", true, true}, {"mnuWindowCascade", true, true},
        {"mnuWindowTileHorizontal", true, true}, {"mnuWindowTileVertical", true, true},
        {"mnuWindowArrangeIcons", false, true},  {"mnuViewOptions", true, true},
        {"YMJZ", false, false},              {"SJBF", false, true},
        {"SJKQK", true, true},              {"mnuViewBrowser", true, true},
        {"mnuHelpContents", true, true},    {"mnuHelpSearch", true, true},
        {"mnuHelpAbout", true, true},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        QAction* a = window->findChild<QAction*>(QLatin1String(item.name));
        // Asserted so that a missing or renamed item ends the case here instead of being
        // dereferenced.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), item.enabled);
        EXPECT_EQ(a->isVisible(), item.visible);
    }
    EXPECT_EQ(window->probe().menuItem(QStringLiteral("mnuEditCopy"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(window->probe().menuItem(QStringLiteral("HuoBi"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST_F(MainWindowTest, ItemsOfWindowsNotBuiltYetAreDisabledUntilTheirWindowComes) {
    // The order matters: the items are triggered in this sequence further down, and the recorded
    // calls are compared as an ordered list.
    QAction* const items[] = {window->probe().menuItem(QStringLiteral("mnuFileSave")), window->probe().menuItem(QStringLiteral("UserTools")), window->probe().menuItem(QStringLiteral("Report")), window->probe().menuItem(QStringLiteral("HuoBi")),
                              window->probe().menuItem(QStringLiteral("XiuFuYaSuoMDB"))};
    for (QAction* a : items) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("mnuEditPasteSpecial"))->isEnabled()) << "the layout is always there to be saved";

    routines->windows = {biz::MenuWindow::ImportExport, biz::MenuWindow::StaffManager, biz::MenuWindow::ReportLayout,
                         biz::MenuWindow::CurrencyDialog, biz::MenuWindow::RepairDialog};
    // The items are brought up to date when a menu is about to open. Sending that signal by hand
    // does the same without showing the menu, and the one signal is enough for all five.
    emit window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"))->aboutToShow();
    for (QAction* a : items) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    routines->calls.clear();
    // The names do not tell what the items do: mnuEditPasteSpecial saves the layout and
    // mnuFileSave opens the import and export window, as the recorded calls below show.
    window->probe().menuItem(QStringLiteral("mnuEditPasteSpecial"))->trigger();
    for (QAction* a : items) a->trigger();
    EXPECT_EQ(routines->calls, (QStringList{"save layout", "show import export", "show staff", "show report",
                                            "show currency", "show repair"}));
    EXPECT_FALSE(window->isEnabled()) << "the wizard works beside a disabled main window";
}

// The program's own routines have a window for every item of the menus.
TEST_F(MainWindowTest, TheProgramHasEveryMenuWindow) {
    // Asks the program's own routines, not the fixture's, whose list of windows is whatever a case
    // puts in it.
    biz::MainWindowRoutines& program = biz::programMainWindowRoutines(testsupport::session());
    // The loop variable hides the fixture's window of the same name inside the loop.
    for (biz::MenuWindow window : {biz::MenuWindow::StaffManager, biz::MenuWindow::ReportLayout, biz::MenuWindow::CurrencyDialog,
                                   biz::MenuWindow::RepairDialog, biz::MenuWindow::Options, biz::MenuWindow::ImportExport})
        EXPECT_TRUE(program.hasWindow(window)) << int(window);
}

TEST_F(MainWindowTest, StaffManagerNeedsItsRight) {
    // The group's rights text names one right, which is not the one for managing staff, so the
    // first attempt is refused.
    addGroup(QStringLiteral("柜台"), QStringLiteral("柜台零售;"));
    addStaff(QStringLiteral("007"), QStringLiteral("pw"), {}, QStringLiteral("柜台"));
    testsupport::session().data().state().userNumber = QStringLiteral("007");
    window->showStaffManager();
    EXPECT_FALSE(routines->calls.contains(QStringLiteral("show staff")));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    testsupport::session().data().state().userNumber = adminNumber();
    window->showStaffManager();
    // A count of one also shows that the refused attempt did not reach the routine.
    EXPECT_EQ(routines->calls.count(QStringLiteral("show staff")), 1);
}

TEST_F(MainWindowTest, ToolbarAndStatusBarItems) {
    showNormal();
    EXPECT_FALSE(window->probe().statusBar->isVisible());
    // The item starts checked although the bar is hidden. The first choice therefore just removes
    // the mark, and the second sets it again and shows the bar.
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("mnuViewStatusBar"))->isChecked());
    window->probe().menuItem(QStringLiteral("mnuViewStatusBar"))->trigger();
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("mnuViewStatusBar"))->isChecked());
    EXPECT_FALSE(window->probe().statusBar->isVisible()) << "the first choice leaves the hidden bar hidden";
    window->probe().menuItem(QStringLiteral("mnuViewStatusBar"))->trigger();
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("mnuViewStatusBar"))->isChecked());
    EXPECT_TRUE(window->probe().statusBar->isVisible());

    // The tool strip and its item agree from the start, so here each choice switches both at once.
    EXPECT_TRUE(window->probe().toolStrip->isVisible());
    window->probe().menuItem(QStringLiteral("mnuViewToolbar"))->trigger();
    EXPECT_FALSE(window->probe().toolStrip->isVisible());
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("mnuViewToolbar"))->isChecked());
    window->probe().menuItem(QStringLiteral("mnuViewToolbar"))->trigger();
    EXPECT_TRUE(window->probe().toolStrip->isVisible());
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("mnuViewToolbar"))->isChecked());
}

TEST_F(MainWindowTest, HelpSaysThereIsNoHelpAndPageSetupShowsThePaperSize) {
    setTask(QStringLiteral("结算"), QStringLiteral("JSD00000001"));
    // The help messages carry the window's title as it stands at that moment, so it is given a
    // task first to tell it from the bare product name.
    biz::UpdateMainCaption(testsupport::session());
    window->probe().menuItem(QStringLiteral("mnuHelpContents"))->trigger();
    window->probe().menuItem(QStringLiteral("mnuHelpSearch"))->trigger();
    ASSERT_EQ(ui().messages().size(), 2);
    for (const platform::ShownMessage& m : ui().messages()) {
        EXPECT_EQ(m.text, QStringLiteral("无法显示帮助目录，该工程没有相关联的帮助。"));
        EXPECT_EQ(m.buttons, platform::vbOKOnly | platform::vbInformation);
        EXPECT_EQ(m.title, window->windowTitle());
    }
    ui().clear();
    ui().cancelPrintSetup();
    window->pageSetup();
    EXPECT_TRUE(ui().messages().isEmpty()) << "a cancelled printer dialog ends the action";
    // The paper of the program's one printer, which the print preview and printing use too; the
    // number comes with the name of the size it stands for.
    const std::pair<QPageSize::PageSizeId, const char*> sizes[] = {
        {QPageSize::A4, "当前打印机的纸张规格：9（A4）"},
        {QPageSize::A3, "当前打印机的纸张规格：8（A3）"},
        {QPageSize::A0, "当前打印机的纸张规格：256"}};
    for (const auto& [paper, text] : sizes) {
        ui().clear();
        // The printer dialog is answered with a PDF file in the scratch folder, so no real printer
        // takes part.
        ui().answerPrintSetupToPdf(scratch() + QStringLiteral("page.pdf"), paper);
        window->pageSetup();
        EXPECT_EQ(ui().messageTexts(), QStringList{QString::fromUtf8(text)});
        // The list is emptied by clear() at the top of the loop, so one entry means one dialog for
        // each call.
        EXPECT_EQ(ui().printSetups().size(), 1);
    }
}

// ---- database clearing

class DatabaseClearingTest : public MainWindowTest {
protected:
    // Counts the rows instead of asking whether there is one, so a second trigger row would be
    // noticed too.
    int triggerRows() {
        return count(QStringLiteral("Select * From SysInIs Where Index = '系统参数' And Name = '创建数据库'"));
    }
    int count(const QString& sql) {
        auto rs = dataPart().settingsDatabase()->OpenRecordset(sql);
        int n = 0;
        // Goes through the records one by one to the end; an empty result skips the loop and gives
        // 0.
        for (; !rs->Eof(); rs->MoveNext()) ++n;
        return n;
    }
};

// The guards are tried in turn: the right, the current task, the tasks left in the task bar, and
// then the question. The second row has a current task and a row in the task bar, yet expects the
// message about the current task, which fixes the order of those two. In each row exactly one
// message appears and no trigger row is written.
TEST_F(DatabaseClearingTest, GuardsRefuseAndChangeNothing) {
    addGroup(QStringLiteral("柜台"), QStringLiteral("柜台零售;"));
    addStaff(QStringLiteral("007"), QStringLiteral("pw"), {}, QStringLiteral("柜台"));
    struct Case {
        const char* name;
        QString user;
        QString kind;
        bool openTask;
        int answer;  // to the question, 0 when it is not asked
        QString message;
    } cases[] = {
        {"no right", "007", "", false, 0, "您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系"},
        {"task current", "Administrator", "购进制单", true, 0, "请您先退出购进制单。"},
        {"tasks in the task bar", "Administrator", "", true, 0, "任务条内有没有完成的任务，请您先将其结束。"},
        {"cancelled", "Administrator", "", false, platform::vbCancel, "确定要清空数据库吗？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        testsupport::session().data().state().userNumber = c.user;
        setTask(c.kind, c.kind.isEmpty() ? QString() : QStringLiteral("JHD00000001"));
        // Cleared for each row, so that a task put in by an earlier one does not block the
        // cancelled case before its question.
        dataPart().settingsDatabase()->Execute(QStringLiteral("Delete From WorkStatus"));
        if (c.openTask)
            dataPart().settingsDatabase()
                ->Execute(QStringLiteral("Insert Into WorkStatus(TagS,KeyS,TextS) Values('购进制单','JHD00000001','JHD00000001   购进制单')"));
        // An answer is prepared only where a question is expected. vbCancel is not 0, so 0 is free
        // to mean that none is asked.
        if (c.answer) ui().answer(c.answer);
        window->emptyDatabase();
        EXPECT_EQ(ui().messageTexts(), QStringList{c.message});
        // Narrows the check to the two refusals over open tasks; the question and the refusal for
        // lack of a right are checked by their text alone.
        if (c.answer == 0 && c.user != QLatin1String("007")) {
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbOKOnly);
            EXPECT_EQ(ui().lastMessage().title, platform::identity::title());
        }
        EXPECT_EQ(triggerRows(), 0);
        EXPECT_FALSE(ui().ended());
    }
}

TEST_F(DatabaseClearingTest, ConfirmedClearingWritesTheTriggerAndEndsWithoutAsking) {
    // A task left in the task bar would stop the action before the question is asked.
    dataPart().settingsDatabase()->Execute(QStringLiteral("Delete From WorkStatus"));
    ui().answer(platform::vbOK);
    EXPECT_THROW(window->emptyDatabase(), platform::ProgramEnded);
    // Two messages, the question and the closing notice, show that the usual question about
    // leaving the program is not asked on top. Asserted because both are read by index below.
    ASSERT_EQ(ui().messages().size(), 2) << ui().messageTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages()[0].buttons, platform::vbOKCancel);
    EXPECT_EQ(ui().messages()[1].text,
              QStringLiteral("新建的数据库的名称为DataVOV.mdb，系统将自建两个职员用户名为： Administrator 和 z 用户口令分别为 ") +
                  biz::seededAdministratorPassword(testsupport::session().data().state()) + QStringLiteral(" 和 ") + biz::seededTemporaryUserPassword(testsupport::session().data().state()) +
                  QStringLiteral(" 。请您重新启动系统。"));
    // The databases are not cleared at this point. The action leaves a row with the value Start
    // and asks for a restart, so the row is what the next run has to find.
    EXPECT_EQ(triggerRows(), 1);
    EXPECT_EQ(biz::ReadSetting(dataPart(), QStringLiteral("系统参数"), QStringLiteral("创建数据库")), QStringLiteral("Start"));
    // With an empty log the index would be -1, for which value() gives an empty text, so the check
    // fails without reading out of range.
    EXPECT_EQ(logActions().value(logActions().size() - 1), QStringLiteral("--------退出系统---------"));
    EXPECT_EQ(testsupport::session().data().state().programExiting, 1);
    // The process goes on after the thrown end of the program, so the mark is taken back by hand.
    testsupport::session().data().state().programExiting = 0;
}

// ---- tool strip

TEST_F(MainWindowTest, ExitLabelLeavesTheTaskOrAsksToExit) {
    QStringList& calls = shell->calls;
    // Plays the part of closing: the task is current until this step runs. The leave step has no
    // such action, so the task outlives it and the window has to go on to close.
    shell->actions[QStringLiteral("close")] = [&] { setTask(QString(), QString()); };

    setTask(QStringLiteral("货位维护"), QStringLiteral("Huo4Wei4"));
    biz::UpdateExitCaption(testsupport::session());
    window->exitLabelClicked();
    EXPECT_EQ(calls, (QStringList{"leave", "close", "reset"})) << "a task still current after leaving is closed";
    EXPECT_TRUE(ui().messages().isEmpty()) << "no exit question while a task is current";

    calls.clear();
    biz::UpdateExitCaption(testsupport::session());
    // Cancel keeps the program running, so the empty list of calls shows that the question comes
    // before any step is taken.
    ui().answer(platform::vbCancel);
    window->exitLabelClicked();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("确认退出系统吗？")});
    EXPECT_TRUE(calls.isEmpty()) << calls.join(',').toStdString();
    EXPECT_FALSE(ui().ended());
}

TEST_F(MainWindowTest, NavigationLabelMaximisesAndRestoresTheDisplayPane) {
    QStringList& calls = routines->calls;
    showNormal();
    calls.clear();
    EXPECT_EQ(window->probe().navigationLabel->text(), QStringLiteral("关闭导航"));
    // Hidden beforehand, so the click has to make the pane visible as well as maximise it.
    window->setPaneVisible(4, false);

    window->navigationLabelClicked();
    // The tag is set before the navigation tab is chosen; on the way back the tag is cleared
    // before the layout is made.
    EXPECT_EQ(calls, (QStringList{"tag 2", "navigation tab"}));
    EXPECT_EQ(window->probe().navigationLabel->text(), QStringLiteral("导航"));
    EXPECT_EQ(window->paneWindowState(4), 2);
    EXPECT_TRUE(window->paneVisible(4));
    EXPECT_TRUE(window->paneMenuItem(4)->isChecked());
    EXPECT_TRUE(window->probe().pane(4)->isVisible());
    EXPECT_NE(window->probe().pane(4)->parentWidget(), window->probe().paneDock(4)) << "it fills the work area";

    calls.clear();
    window->navigationLabelClicked();
    EXPECT_EQ(calls, (QStringList{"tag 0", "layout"}));
    // The label does not return to its first text: after one full round it still reads as it did
    // while the pane was maximised.
    EXPECT_EQ(window->probe().navigationLabel->text(), QStringLiteral("导航"));
    EXPECT_EQ(window->paneWindowState(4), 0);
    // A maximised pane is taken out of its host, so the way back is checked on both links: the
    // dock holds the host again, and the host holds the pane.
    EXPECT_EQ(window->probe().paneDock(4)->widget(), window->probe().paneHost(4)) << "back in its dock";
    EXPECT_EQ(window->probe().pane(4)->parentWidget(), window->probe().paneHost(4));
}

TEST_F(MainWindowTest, FunctionItemShowsAndHidesThePanel) {
    showNormal();
    ASSERT_TRUE(window->paneVisible(3));
    window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->trigger();
    EXPECT_FALSE(window->paneVisible(3));
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->isChecked());
    window->probe().navigationButton->click();  // the navigation button does the same
    EXPECT_TRUE(window->paneVisible(3));
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->isChecked());

    // With the display pane maximised the item only brings it back and focuses the panel.
    window->setPaneWindowState(4, 2);
    window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->trigger();
    EXPECT_EQ(window->paneWindowState(4), 0);
    EXPECT_TRUE(window->paneVisible(3));
    EXPECT_TRUE(window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->isChecked());
}

// ---- snapshot cover

TEST_F(MainWindowTest, CoverLiesOverTheWindowUntilItsTimerEnds) {
    showNormal();
    window->coverForRebuild();
    EXPECT_TRUE(window->probe().cover->isVisible());
    EXPECT_EQ(window->probe().cover->geometry(), window->rect());
    EXPECT_FALSE(window->probe().cover->picture().isNull());
    // The state to return to is kept as text; 0 is the normal window that was showing when the
    // cover was laid.
    EXPECT_EQ(*window->probe().coverReturnState, QStringLiteral("0"));
    EXPECT_TRUE(window->probe().coverTimer->isActive());
    EXPECT_EQ(window->probe().coverTimer->interval(), 1200);
    EXPECT_EQ(window->windowStateNumber(), 0) << "not minimised behind the cover";

    // Called directly in place of waiting out the 1200 ms. It has to stop the timer itself as well
    // as hide the cover.
    window->endCover();
    EXPECT_FALSE(window->probe().coverTimer->isActive());
    EXPECT_FALSE(window->probe().cover->isVisible());
    EXPECT_EQ(window->windowStateNumber(), 0);

    // A state of minimised kept in Tag comes back maximised.
    *window->probe().coverReturnState = QStringLiteral("1");
    // Started by hand because no new cover is laid for this part; endCover() then runs from the
    // same position as at a real timeout.
    window->probe().coverTimer->start();
    window->endCover();
    EXPECT_EQ(*window->probe().coverReturnState, QStringLiteral("2"));
    EXPECT_EQ(window->windowStateNumber(), 2);
}

// ---- start-up

TEST_F(MainWindowTest, AfterLoginLoadsTheMainWindowWithItsPanes) {
    // Loaded first, so that its absence after the log-in shows that the window's load removed it.
    biz::loadSplash(testsupport::session());
    biz::MainWindow* main = loadAfterLogIn(window);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowStateNumber(), 2);
    EXPECT_EQ(biz::splashWindow(testsupport::session()), nullptr);
    // Each pane sits in a host and each host in a dock, and the pane's menu item is checked
    // exactly when the pane is visible. The numbers run from 1 to 6.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(main->probe().paneDock(n), nullptr);
        EXPECT_EQ(main->probe().paneDock(n)->widget(), main->probe().paneHost(n));
        EXPECT_EQ(main->probe().pane(n)->parentWidget(), main->probe().paneHost(n));
        EXPECT_EQ(main->paneMenuItem(n)->isChecked(), main->paneVisible(n));
    }
    EXPECT_EQ(main->probe().exitLabel->text(), QStringLiteral("退出系统"));
    EXPECT_EQ(logActions(), QStringList{QStringLiteral("----------登陆----------")});
    EXPECT_EQ(testsupport::session().workspace().shellRoutines().mainWindowCaption(), main->windowTitle());
    // The display pane has a window state of its own: it is normal, 0, while the main window
    // around it is maximised, 2.
    EXPECT_EQ(testsupport::session().workspace().shellRoutines().displayPaneWindowState(), std::optional<int>(0));

    // What the property bar and the task list hand over: with no settlement task current there is
    // no settlement list, so the settlement stage finds nothing to settle, and a listing asked for
    // only marks the settled rows.
    biz::PropertyBarNeighbours& neighbours = testsupport::session().documents().propertyBarNeighbours();
    // Compares addresses: the documents part must have been given the program's own object, not
    // another that merely answers alike.
    EXPECT_EQ(&neighbours, &biz::propertyBarNeighboursOfProgram(testsupport::session()));
    EXPECT_FALSE(neighbours.settlementListHasRows());
    testsupport::session().workspace().taskListRoutines().showSettlementList();
    EXPECT_FALSE(neighbours.settlementListHasRows());
    EXPECT_TRUE(ui().messageTexts().isEmpty());

    // A QPointer turns null when its object is deleted, so it can be asked about the window after
    // the unload, when the plain pointer can no longer be trusted.
    const QPointer<biz::MainWindow> unloaded(main);
    testsupport::session().workspace().shellRoutines().unloadMainWindow();
    EXPECT_EQ(testsupport::session().app().mainWindow(), nullptr);
    // The routines stay usable without a window: the caption is then empty, and the pane's state
    // is no value at all rather than 0, which would mean normal.
    EXPECT_EQ(testsupport::session().workspace().shellRoutines().mainWindowCaption(), QString());
    EXPECT_EQ(testsupport::session().workspace().shellRoutines().displayPaneWindowState(), std::nullopt);
    // The window is deleted through a posted event. No event loop runs here, so the event is
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(unloaded.isNull());
}

// The exit runs inside the handler of the window's own 退出 item. The window, and the item whose
// signal is still being sent, must outlive the handler and go once it has returned; what the
// unload owes the next run (the task bar's view mode) and the forgetting of the window and its
// panes cannot wait for that.
TEST_F(MainWindowTest, ExitThroughItsOwnMenuItemUnloadsTheWindowOnceTheHandlerHasReturned) {
    biz::UpgradeDatabases(testsupport::session().data());
    biz::MainWindow* main = loadAfterLogIn(window);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(testsupport::session().app().taskBarPane(), nullptr);
    // Sets a known view mode, which the unload has to store; it is read back below as the text 0.
    testsupport::session().app().taskBarPane()->SetViewMode(biz::lvwIcon);
    auto* exitItem = main->findChild<QAction*>(QStringLiteral("mnuFileExit"));
    ASSERT_NE(exitItem, nullptr);
    const QPointer<biz::MainWindow> alive(main);
    const QPointer<QAction> item(exitItem);

    ui().answer(platform::vbOK);
    // The exception travels out through the item's own trigger, so the lines below see the state
    // just after the handler was left and before posted deletions have run.
    EXPECT_THROW(exitItem->trigger(), platform::ProgramEnded);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("确认退出系统吗？")});
    EXPECT_FALSE(alive.isNull()) << "deleted inside its own handler";
    EXPECT_FALSE(item.isNull()) << "deleted while its signal was being sent";
    // The conditions are worked out here, while the window still exists, so they show that it was
    // forgotten before it was deleted. The view accessors return references and cannot give null;
    // for these the cast checks that the object behind the reference is no longer the window or
    // its pane.
    const struct {
        const char* name;
        bool forgotten;
    } accessors[] = {
        {"mainWindow", testsupport::session().app().mainWindow() == nullptr},
        {"mainWindowView", !dynamic_cast<biz::MainWindow*>(&testsupport::session().workspace().mainWindowView())},
        {"propertyBarPane", testsupport::session().documents().propertyBarPane() == nullptr},
        {"propertyBarPaneView", !dynamic_cast<biz::PropertyBarPane*>(&testsupport::session().workspace().propertyBarPaneView())},
        {"taskBarPane", testsupport::session().app().taskBarPane() == nullptr},
        {"functionPanel", testsupport::session().app().functionPanel() == nullptr},
        {"displayPane", testsupport::session().queries().displayPane() == nullptr},
        {"displayPaneView", !dynamic_cast<biz::DisplayPane*>(&testsupport::session().workspace().displayPaneView())},
        {"lineGridPane", testsupport::session().documents().lineGridPane() == nullptr},
        {"lineGridView", !dynamic_cast<biz::LineGridPane*>(&testsupport::session().workspace().lineGridView())},
        {"treePane", testsupport::session().masters().treePane() == nullptr},
        {"treePaneView", !dynamic_cast<biz::TreePane*>(&testsupport::session().workspace().treePaneView())},
    };
    for (const auto& a : accessors) EXPECT_TRUE(a.forgotten) << a.name;
    EXPECT_EQ(biz::ReadSetting(dataPart(), QStringLiteral("系统临时数据"), QStringLiteral("Form2.ListView1.View")),
              QStringLiteral("0"));
    // The window lives on until its posted deletion, so a timer left running could still call into
    // a window the session has already forgotten.
    for (QTimer* timer : main->findChildren<QTimer*>()) EXPECT_FALSE(timer->isActive()) << timer->interval();

    // Delivers the posted deletion. Together with the checks above it shows the order: first the
    // handler returns, then the window goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    testsupport::session().data().state().programExiting = 0;
}
