// The goods-class tree and the chart of accounts as a user keeps them: in 购进制单 a parent and a
// child class added from the popup, coded and named in place, and the child double-clicked for a
// new goods code; in 科目维护 accounts added, numbered and named, one dragged under another and
// given its side.

#include "tests/e2e/program_driver.h"

#include "app/session.h"
#include "data/field_dictionary.h"
#include "platform/platform.h"
#include "tests/support/fresh_session.h"
#include "workspace/starters.h"

namespace {

class Trees : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
    }
};

TEST_F(Trees, GoodsClassesGiveTheNewGoodsCode) {
    app->pressFunction(QStringLiteral("购进"));
    ASSERT_TRUE(app->shownPanes().contains(QStringLiteral("分类树")));
    const QStringList before = app->treeNodes();

    app->chooseTreePopupItem(QString(), {QStringLiteral("增加父类")});
    ASSERT_TRUE(app->treeNodes().contains(QStringLiteral("NEW 父类: 00*")));
    app->chooseTreePopupItem(QStringLiteral("NEW 父类: 00"), {QStringLiteral("增加子类")});
    app->chooseTreePopupItem(QStringLiteral("NEW 父类: 00"), {QStringLiteral("修改类标识")});
    app->typeTreeLabel(QStringLiteral("01"));
    app->chooseTreePopupItem(QStringLiteral("NEW 父类: 01"), {QStringLiteral("修改类名称")});
    app->typeTreeLabel(QStringLiteral("图书"));
    app->chooseTreePopupItem(QStringLiteral("NEW 子类: 000"), {QStringLiteral("修改类标识")});
    app->typeTreeLabel(QStringLiteral("001"));
    app->chooseTreePopupItem(QStringLiteral("NEW 子类: 001"), {QStringLiteral("修改类名称")});
    app->typeTreeLabel(QStringLiteral("小说"));
    QStringList expected = before;
    expected << QStringLiteral("图书: 01") << QStringLiteral("  小说: 001*");
    expected.sort();
    QStringList nodes = app->treeNodes();
    nodes.sort();
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(app->query(QStringLiteral("Select [Index], Name From Shang1Pin3Fen1Lei4 Where Name In ('图书', '小说') Order By NoS")),
              (QList<QStringList>{{"01", "图书"}, {"001", "小说"}}));

    // A code that breaks the rules is refused on the message line.
    app->chooseTreePopupItem(QStringLiteral("小说: 001"), {QStringLiteral("修改类标识")});
    app->typeTreeLabel(QStringLiteral("01"));
    EXPECT_EQ(app->treeMessage(), QStringLiteral("录入错误！子类中，类标识应为3位。"));

    app->doubleClickTreeNode(QStringLiteral("小说: 001"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QStringLiteral("0100100001"));
    app->screenshot(QStringLiteral("goods-code-from-the-class"));
}

TEST_F(Trees, AccountsAreNumberedNamedMovedAndGivenASide) {
    if (!biz::hasTaskStarter(testsupport::session().workspace(), biz::TaskKindId::AccountDetail)) {
        // Stands in for the starter of 科目明细 where it is not built: the kind made current, every
        // pane but the tree hidden, the chart of accounts loaded, the kind's layout applied.
        biz::registerTaskStarter(testsupport::session().workspace(), biz::TaskKindId::AccountDetail, [](biz::WorkspaceSession&) {
            biz::Session& session = testsupport::session();
            session.workspace().setCurrentTask({biz::TaskKindId::AccountDetail, session.workspace().currentTask().key});
            for (int pane : {1, 2, 4, 5}) session.workspace().mainWindowView().setPaneVisible(pane, false);
            session.workspace().mainWindowView().setPaneVisible(6, true);
            session.workspace().treePaneView().loadAccountTree();
            session.workspace().mainWindowRoutines().applyTaskLayout();
        });
    }
    app->pressFunction(QStringLiteral("科目维护"));
    ASSERT_TRUE(app->shownPanes().contains(QStringLiteral("分类树")));
    app->writeBehindTheProgram(QStringLiteral("Delete From Zhang4Ben3"));  // a chart of the scenario's own
    app->chooseTreePopupItem(QString(), {QStringLiteral("刷新")});
    EXPECT_EQ(app->treeNodes(), QStringList());

    const auto addAccount = [&](const QString& number, const QString& name) {
        app->chooseTreePopupItem(QString(), {QStringLiteral("增加科目")});
        app->chooseTreePopupItem(QStringLiteral("科目编号: 空科目"), {QStringLiteral("修改科目编号")});
        app->typeTreeLabel(number);
        app->chooseTreePopupItem(number + QStringLiteral(": 空科目"), {QStringLiteral("修改科目名称")});
        app->typeTreeLabel(name);
    };
    addAccount(QStringLiteral("1001"), QStringLiteral("现金"));
    addAccount(QStringLiteral("1002"), QStringLiteral("银行"));
    EXPECT_EQ(app->treeNodes(), (QStringList{"1001: 现金", "1002: 银行*"}));

    app->chooseTreePopupItem(QStringLiteral("1002: 银行"), {QStringLiteral("修改科目编号")});
    app->typeTreeLabel(QStringLiteral("100201"));
    app->dragTreeNode(QStringLiteral("100201: 银行"), QStringLiteral("1001: 现金"));
    EXPECT_EQ(app->treeNodes(), (QStringList{"1001: 现金*", "  100201: 银行"}));

    app->chooseTreePopupItem(QStringLiteral("100201: 银行"), {QStringLiteral("借贷方向"), QStringLiteral("借方")});
    EXPECT_EQ(app->query(QStringLiteral("Select [Index], Name, T86 From Zhang4Ben3 Where [Index] = '100201'")),
              (QList<QStringList>{{"100201", "银行", biz::FieldCaption(testsupport::session().data(), "T146")}}));
    app->screenshot(QStringLiteral("chart-of-accounts"));
}

}  // namespace
