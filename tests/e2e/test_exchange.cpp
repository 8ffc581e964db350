// A shop carries its account books out into an exchange file and back in, under new names, while
// the account-book maintenance task is open; then it moves its goods into a business database of
// its own through the goods exchange file. Everything through the wizard's pages.

#include "tests/e2e/program_driver.h"

#include "data/databases.h"
#include "platform/platform.h"
#include "app/ui/main_window.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class Exchange : public ScenarioTest {
protected:
    // The wizard from the menu item: on to the set-up page of `operation`, where `setUp` is the
    // user, and on to the run.
    void runWizard(const QString& operation, const std::function<void()>& setUp) {
        app->whenNextModalShows([&](QWidget&) {
            app->pressButton(u("下一步 》"));
            app->clickListEntry(operation);
            app->pressButton(u("下一步 》"));
            setUp();
            app->pressButton(u("下一步 》"));
        });
        app->chooseMenu({u("文件"), u("导入导出")});
    }
    bool mainWindowEnabled() { return session().app().mainWindow()->isEnabled(); }
};

}  // namespace

TEST_F(Exchange, BooksGoOutAndComeBackRenamedAndGoodsMoveToAnotherDatabase) {
    ASSERT_TRUE(app->startAsAdministrator());
    for (const char* name : {"现金帐", "银行帐"}) {
        app->writeBehindTheProgram(u("Insert Into Zhang4Bu2 (T148, T154) Values (?, 100)"), {u(name)});
        for (int i = 1; i <= 2; ++i)
            app->writeBehindTheProgram(u("Insert Into Zhang4Bu2_All (T144, T145, T146, T147, T148, T149) "
                                         "Values (?, #6-1-2024#, 50, 0, ?, 150)"),
                                       {i, u(name)});
    }
    app->addGoodsBehindTheProgram(u("G001"), u("螺丝"), u("6900001"));
    app->addGoodsBehindTheProgram(u("G002"), u("螺母"), u("6900002"));
    app->pressFunction(u("账簿维护"));
    ASSERT_TRUE(app->taskBar().contains(u("现金帐")));

    // ---------------------------------------------------------------- both books out
    const QString books = path(u("Back.mdb"));
    app->whenNextModalShows([&](QWidget&) {
        EXPECT_FALSE(mainWindowEnabled());
        app->screenshot(u("wizard welcome"));
        app->pressButton(u("下一步 》"));
        app->clickListEntry(u("帐簿导出"));
        app->screenshot(u("wizard operations"));
        app->pressButton(u("下一步 》"));
        EXPECT_EQ(app->listEntries(0), (QStringList{u("现金帐"), u("银行帐")}));
        app->clickListEntry(u("银行帐"));  // the first is chosen already
        app->typeIntoField(u("导出到文件或地址"), books);
        app->screenshot(u("wizard book export"));
        app->pressButton(u("下一步 》"));
    });
    app->chooseMenu({u("文件"), u("导入导出")});
    EXPECT_EQ(app->lastMessage(), u("帐簿导出成功。"));
    EXPECT_TRUE(mainWindowEnabled());
    EXPECT_TRUE(QFile::exists(books));

    // ---------------------------------------------------------------- and back under new names
    runWizard(u("帐簿导入"), [&] {
        app->typeIntoField(u("从文件或地址导入"), books);
        app->screenshot(u("wizard book import"));
    });
    EXPECT_EQ(app->lastMessage(), u("帐簿导入成功。"));
    EXPECT_TRUE(mainWindowEnabled());
    // The task bar of the open maintenance task shows the books as they now stand.
    const QStringList bar = app->taskBar();
    for (const char* name : {"现金帐", "银行帐", "现金帐(1)", "银行帐(1)"})
        EXPECT_TRUE(bar.contains(u(name))) << name << " not in " << bar.join(u(",")).toStdString();
    EXPECT_EQ(app->count(u("Select * From Zhang4Bu2_All Where T148 = '银行帐(1)'")), 2);
    app->screenshot(u("books imported"));
    app->clickToolStrip(u("退出<<帐簿维护>>"));

    // ---------------------------------------------------------------- goods into another database
    const QString goods = path(u("Commodity.mdb"));
    runWizard(u("商品明细导出"), [&] { app->typeIntoField(u("导出到文件或地址"), goods); });
    EXPECT_EQ(app->lastMessage(), u("商品资料导出成功。"));

    const QString shop2 = path(u("Shop2.mdb"));
    ui().answerFile(shop2);
    app->whenNextModalShows([&](QWidget& window) {
        window.findChild<QTabWidget*>()->setCurrentIndex(3);
        app->pressButton(u("新建"));
        app->pressButton(u("确定"));
    });
    app->chooseMenu({u("设置"), u("参数设置")});
    const QString inUse = testsupport::session().data().dataFilePath();
    ASSERT_TRUE(biz::sameFile(inUse, shop2)) << inUse.toStdString();
    EXPECT_EQ(app->count(u("Select * From Shang1Pin3 Where T5 In ('G001', 'G002')")), 0);

    runWizard(u("商品明细导入"), [&] {
        app->typeIntoField(u("从文件或地址导入"), goods);
        app->screenshot(u("wizard goods import"));
    });
    EXPECT_EQ(app->lastMessage(), u("商品明细导入成功。"));
    EXPECT_EQ(app->query(u("Select T5, T10, T16 From Shang1Pin3 Where T5 In ('G001', 'G002') Order By T5")),
              (QList<QStringList>{{u("G001"), u("螺丝"), u("6900001")}, {u("G002"), u("螺母"), u("6900002")}}));
}
