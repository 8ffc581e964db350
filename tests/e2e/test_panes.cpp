// The panes as a user meets them: a function chosen on the navigation page shows its task's panes,
// a pane brought back by its key takes a place of its own beside them, and leaving a task gives the
// panes of no task back, as the log-in left them.

#include "tests/e2e/program_driver.h"

#include "platform/platform.h"

namespace {

const QString kProduct = QStringLiteral("TradeDesk 商业管理");

using Panes = ScenarioTest;

TEST_F(Panes, EachTaskShowsItsPanesAndLeavingItGivesThePanesOfNoTaskBack) {
    ASSERT_TRUE(app->startAsAdministrator());
    const QStringList noTask = app->shownPanes();
    ASSERT_EQ(noTask, (QStringList{QStringLiteral("任务"), QStringLiteral("功能"), QStringLiteral("客显")}));

    // The master-data tasks, each left by the exit label.
    for (const QString& function : {QStringLiteral("货位维护"), QStringLiteral("交易商维护"), QStringLiteral("部门维护")}) {
        SCOPED_TRACE(function.toStdString());
        app->pressFunction(function);
        EXPECT_EQ(app->shownPanes(),
                  (QStringList{QStringLiteral("属性"), QStringLiteral("任务"), QStringLiteral("客显"), QStringLiteral("单据")}));
        app->clickToolStrip(app->exitLabel());
        EXPECT_EQ(app->title(), kProduct);
        EXPECT_EQ(app->shownPanes(), noTask);
        for (const QString& pane : noTask) EXPECT_GT(app->paneShare(pane).height(), 0.9) << pane.toStdString();
    }

    // The function panel brought back by its key in a task whose layout hides it: a column of its
    // own down the left, its buttons within reach; the task's panes keep theirs beside it.
    app->pressFunction(QStringLiteral("货位维护"));
    ASSERT_FALSE(app->shownPanes().contains(QStringLiteral("功能")));
    app->chooseMenu({QStringLiteral("视图"), QStringLiteral("功能")});
    app->screenshot(QStringLiteral("function panel by its key"));
    EXPECT_GT(app->paneShare(QStringLiteral("功能")).height(), 0.9);
    EXPECT_GT(app->paneShare(QStringLiteral("功能")).width(), 0.1);
    for (const QString& pane : {QStringLiteral("属性"), QStringLiteral("任务"), QStringLiteral("客显"), QStringLiteral("单据")}) {
        EXPECT_GT(app->paneShare(pane).width(), 0.1) << pane.toStdString();
        EXPECT_GT(app->paneShare(pane).height(), 0.3) << pane.toStdString();
    }
    app->pressFunction(QStringLiteral("科目维护"));
    app->screenshot(QStringLiteral("accounts"));
    EXPECT_EQ(app->exitLabel(), QStringLiteral("退出<<科目明细>>"));
    EXPECT_GT(app->paneShare(QStringLiteral("分类树")).height(), 0.9);
    EXPECT_FALSE(app->shownPanes().contains(QStringLiteral("功能")));

    // Brought back there too, the panel stands beside the tree, which keeps its height.
    app->chooseMenu({QStringLiteral("视图"), QStringLiteral("功能")});
    EXPECT_GT(app->paneShare(QStringLiteral("功能")).height(), 0.9);
    EXPECT_GT(app->paneShare(QStringLiteral("分类树")).height(), 0.9);
    EXPECT_GT(app->paneShare(QStringLiteral("分类树")).width(), 0.1);
    app->clickToolStrip(app->exitLabel());
    EXPECT_EQ(app->shownPanes(), noTask);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// On a first start the navigation page fills the window; a function chosen there shows its task's
// panes within reach, and leaving the task brings the page back as the log-in showed it.
TEST_F(Panes, AFunctionChosenOnTheNavigationPageShowsItsTask) {
    ASSERT_TRUE(app->startAndLogIn(e2e::ProgramDriver::administrator(), e2e::ProgramDriver::administratorPassword()));
    for (const QString& function : {QStringLiteral("购进"), QStringLiteral("货位维护"), QStringLiteral("科目维护")}) {
        SCOPED_TRACE(function.toStdString());
        app->pressNavigationLink(function);
        app->screenshot(function);
        EXPECT_NE(app->title(), kProduct);
        if (function == QStringLiteral("购进")) {
            app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G-0815"));
            EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QStringLiteral("G-0815"));
        }
        app->clickToolStrip(app->exitLabel());
        EXPECT_EQ(app->title(), kProduct);
    }
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// The navigation page closed when the program was left: the next start shows it closed, and the
// tool strip's label offers to open it, not to close it; its clicks open and close the page.
TEST_F(Panes, ThePageClosedAtTheExitStaysClosedAndTheLabelSaysWhatItsClickDoes) {
    const QString admin = e2e::ProgramDriver::administrator(), password = e2e::ProgramDriver::administratorPassword();
    ASSERT_TRUE(app->startAndLogIn(admin, password));
    EXPECT_TRUE(app->navigationPageCovers());
    EXPECT_EQ(app->navigationLabel(), QStringLiteral("关闭导航"));
    app->clickToolStrip(QStringLiteral("关闭导航"));
    ASSERT_FALSE(app->navigationPageCovers());
    const QStringList noTask = app->shownPanes();
    ASSERT_TRUE(noTask.contains(QStringLiteral("功能")));
    app->answerNextMessage(platform::vbOK);
    app->chooseMenu({QStringLiteral("文件"), QStringLiteral("退出")});
    ASSERT_TRUE(app->ended());

    ASSERT_TRUE(app->startAndLogIn(admin, password));
    app->screenshot(QStringLiteral("started with the page closed"));
    EXPECT_FALSE(app->navigationPageCovers());
    EXPECT_EQ(app->shownPanes(), noTask);
    EXPECT_EQ(app->navigationLabel(), QStringLiteral("导航"));
    app->clickToolStrip(QStringLiteral("导航"));
    EXPECT_TRUE(app->navigationPageCovers());
    app->clickToolStrip(QStringLiteral("导航"));
    EXPECT_FALSE(app->navigationPageCovers());
    EXPECT_EQ(app->shownPanes(), noTask);
}

}  // namespace
