// The chart of accounts at work: popups by kind and key, the popup 科目's commands (add, delete,
// renumber, rename, sides, to the top, refresh, leave), the end of an account label edit, drops
// and the picks of the settlement and account-book tasks.

#include "data/field_dictionary.h"
#include "masters/tree_popups.h"
#include "tests/masters/tree_fixture.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/property_rows.h"

#include <gtest/gtest.h>

namespace {

using biz::TreeCommand;

// Every test starts from the same chart: 1001 holds 100101, which holds 10010101, and 1002 stands
// beside 1001 at the top. Tests change both the table and the loaded tree, and the two agree only
// after a reload, which several tests use to act on a node whose row is gone.
class AccountTreeTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // accounts would be written into a half-made fixture.
        if (HasFatalFailure()) return;
        kind(biz::TaskKindId::AccountDetail);
        // Each call gives back the new row's key, which the next level stores as its parent, so a
        // parent has to be written before its child. The parent "0" means the top level.
        cash = account(QStringLiteral("1001"), QStringLiteral("现金"), QStringLiteral("0"));
        coins = account(QStringLiteral("100101"), QStringLiteral("硬币"), QString::number(cash));
        small = account(QStringLiteral("10010101"), QStringLiteral("角币"), QString::number(coins));
        bank = account(QStringLiteral("1002"), QStringLiteral("银行"), QStringLiteral("0"));
        tree->loadAccountTree();
        // Loading alone does not bring in every level; the deeper accounts must be fetched before
        // a test can select them by label.
        tree->model().fetchAll();
    }
    // Reads the stored parent from the table and not from the tree, so it shows what a command
    // really saved. For a deleted row the result is "<gone>".
    QString parentOf(qint64 nos) { return field(QStringLiteral("Zhang4Ben3"), nos, QStringLiteral("Index_ID")); }

    // These are row keys (NoS), not account numbers, so they still find the account after it has
    // been renumbered.
    qint64 cash = 0, coins = 0, small = 0, bank = 0;
};

// Flattens a popup depth first, two spaces per level, so that one list comparison covers order,
// nesting, visibility and ticks. A hidden item is still listed, and its children carry no mark of
// their own.
QStringList captions(const QList<biz::TreePopupItem>& items, const QString& indent = QString()) {
    QStringList list;
    for (const biz::TreePopupItem& i : items) {
        list << indent + i.caption + (i.visible ? QString() : QStringLiteral(" (hidden)")) + (i.checked ? QStringLiteral(" ✓") : QString());
        list << captions(i.items, indent + QStringLiteral("  "));
    }
    return list;
}

TEST(TreePopups, AsData) {
    EXPECT_EQ(captions(biz::goodsClassPopup().items),
              (QStringList{"增加父类(&F)", "增加子类(&Z)", "-", "删除类(&D)", "-", "修改类名称(&C)", "修改类标识(&S)", "-", "展开全部类(&A)",
                           "缩回全部子类(&R)"}));
    // The second argument ticks the credit side. With the first one false, 借方 stays without a
    // tick.
    EXPECT_EQ(captions(biz::accountPopup(false, true).items),
              (QStringList{"修改科目编号", "修改科目名称", "可否支付 (hidden)", "  可支付", "  -", "  不可支付", "借贷方向", "  借方", "  -",
                           "  贷方 ✓", "是否结清 (hidden)", "  可结清", "  -", "  不可结清", "-", "设置到根部(&G)", "增加科目(&A)", "-", "-",
                           "删除科目(&D)", "-", "刷新(&N)", "-", "退出(&O)"}));
}

TEST_F(AccountTreeTest, PopupsByKindAndKey) {
    struct Case {
        biz::TaskKindId kind;
        const char* popup;
    };
    // An empty popup name means that neither the right button nor the space key opens anything for
    // that kind.
    const Case cases[] = {
        {biz::TaskKindId::PurchaseDocument, "popup 类动作"}, {biz::TaskKindId::OpeningStock, "popup 类动作"},
        {biz::TaskKindId::ProductIntake, "popup 类动作"},    {biz::TaskKindId::AccountDetail, "popup 科目"},
        {biz::TaskKindId::Settlement, "popup 科目"},         {biz::TaskKindId::AccountBooks, "popup 科目"},
        {biz::TaskKindId::QuotationPlans, ""},              {biz::TaskKindId::CounterRetail, ""},
        {biz::TaskKindId::Query, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(biz::kindName(c.kind).toStdString());
        kind(c.kind);
        const QStringList expected = *c.popup ? QStringList{QString::fromUtf8(c.popup)} : QStringList{};
        window->calls.clear();
        tree->rightButton();
        EXPECT_EQ(window->calls, expected);
        window->calls.clear();
        // A leftover message is planted first, so the empty text at the end proves that the key
        // press clears it, even for kinds without a popup.
        tree->setMessage(QStringLiteral("旧"));
        EXPECT_FALSE(tree->keyPressed(biz::TreeKey::Space));
        EXPECT_EQ(window->calls, expected);
        EXPECT_EQ(tree->message(), QString());
    }
}

TEST_F(AccountTreeTest, TicksFollowTheSelectedAccountsSide) {
    const QString debit = biz::FieldCaption(session().data(), "T146");
    const QString credit = biz::FieldCaption(session().data(), "T147");
    // Both captions come from the field dictionary. If they were empty or equal, the ticks below
    // could not tell one side from the other.
    ASSERT_FALSE(debit.isEmpty());
    ASSERT_NE(debit, credit);
    data(QStringLiteral("Update Zhang4Ben3 Set T86 = ? Where NoS = ?"), {debit, runtime::Variant(double(cash))});
    select(QStringLiteral("1001: 现金"));
    tree->rightButton();
    EXPECT_TRUE(tree->debitTicked());
    EXPECT_FALSE(tree->creditTicked());
    // This account has no side, so the right click must also take away the tick that 1001 left
    // behind.
    select(QStringLiteral("1002: 银行"));
    tree->rightButton();
    EXPECT_FALSE(tree->debitTicked());
    EXPECT_FALSE(tree->creditTicked());
    // A gone account leaves the ticks of the last right click.
    data(QStringLiteral("Update Zhang4Ben3 Set T86 = ? Where NoS = ?"), {credit, runtime::Variant(double(bank))});
    tree->rightButton();
    // The row is deleted behind the tree's back: the node stays selected, but the second right
    // click finds no account to read a side from.
    data(QStringLiteral("Delete From Zhang4Ben3 Where NoS = ?"), {runtime::Variant(double(bank))});
    tree->rightButton();
    EXPECT_TRUE(tree->creditTicked());
}

TEST_F(AccountTreeTest, Sides) {
    const QString debit = biz::FieldCaption(session().data(), "T146");
    const QString credit = biz::FieldCaption(session().data(), "T147");
    // Two books use the account, yet the question expected further down names just one of them,
    // 日记帐.
    entry(QStringLiteral("日记帐"), QStringLiteral("1001"), QStringLiteral("现金"));
    entry(QStringLiteral("总帐"), QStringLiteral("1001"), QStringLiteral("现金"));
    select(QStringLiteral("1001: 现金"));
    tree->run(TreeCommand::SetDebit);  // no side yet: no question
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    EXPECT_EQ(field(QStringLiteral("Zhang4Ben3"), cash, QStringLiteral("T86")), debit);
    EXPECT_TRUE(tree->debitTicked());

    // Answers are set before the command that asks. After a cancel both the stored side and the
    // tick must stay on debit.
    ui().answer(platform::vbCancel);
    tree->run(TreeCommand::SetCredit);
    EXPECT_EQ(ui().messageTexts(), QStringList{"此科目已经被帐簿‘日记帐’使用确实要修改吗？"});
    EXPECT_EQ(ui().messages().last().title, QStringLiteral("科目"));
    EXPECT_EQ(field(QStringLiteral("Zhang4Ben3"), cash, QStringLiteral("T86")), debit);
    EXPECT_TRUE(tree->debitTicked());

    ui().answer(platform::vbOK);
    // The change of side alters the chart itself, so whole snapshots would differ. Taking the text
    // after the first mention of the entries' table leaves that change out and still shows that
    // the book entries are untouched.
    const QString books = snapshot(dataDb()).section(QStringLiteral("Zhang4Bu2_All"), 1);
    tree->run(TreeCommand::SetCredit);
    EXPECT_EQ(field(QStringLiteral("Zhang4Ben3"), cash, QStringLiteral("T86")), credit);
    EXPECT_TRUE(tree->creditTicked());
    EXPECT_FALSE(tree->debitTicked());
    EXPECT_EQ(snapshot(dataDb()).section(QStringLiteral("Zhang4Bu2_All"), 1), books);
}

TEST_F(AccountTreeTest, AddAccount) {
    tree->run(TreeCommand::AddAccount);
    const qint64 added = lastNoS(QStringLiteral("Zhang4Ben3"));
    // A new account is stored with placeholder texts as number and name, a single blank as its
    // side, and the top level as its parent.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select [Index], Name, T85, T86, T87, Index_ID From Zhang4Ben3 Where NoS = ?"),
                        {runtime::Variant(double(added))}),
              (QList<QStringList>{{"科目编号", "空科目", "不可支付", " ", "不可结清", "0"}}));
    const int node = nodeNamed(QStringLiteral("科目编号: 空科目"));
    ASSERT_NE(node, -1);
    EXPECT_EQ(tree->model().node(node).tag, QStringLiteral("科目编号"));
    EXPECT_NE(tree->model().selected(), node);

    // The placeholder from the first call is still there, so a second one is refused and the count
    // stays at the four accounts of SetUp plus one.
    tree->run(TreeCommand::AddAccount);
    EXPECT_EQ(tree->message(), QStringLiteral("已经包含了一个空科目，或者您有一个科目没有填写编号或名称。"));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Zhang4Ben3")), 5);

    // With no accounts at all the command still works, and here the new node does become the
    // selected one.
    data(QStringLiteral("Delete From Zhang4Ben3"));
    tree->loadAccountTree();
    tree->run(TreeCommand::AddAccount);
    EXPECT_EQ(shown(), QStringList{"科目编号: 空科目*"});
}

TEST_F(AccountTreeTest, DeleteAccount) {
    entry(QStringLiteral("日记帐"), QStringLiteral("1001"), QStringLiteral("现金"));
    select(QStringLiteral("1001: 现金"));
    ui().answer(platform::vbCancel);
    tree->run(TreeCommand::DeleteAccount);
    EXPECT_EQ(ui().messageTexts(), QStringList{"此科目已经被帐簿‘日记帐’使用确定删除吗？"});
    EXPECT_EQ(parentOf(cash), QStringLiteral("0"));
    EXPECT_EQ(shown(), (QStringList{"1001: 现金*", "  100101: 硬币", "    10010101: 角币", "1002: 银行"}));

    ui().answer(platform::vbOK);
    tree->run(TreeCommand::DeleteAccount);
    EXPECT_EQ(parentOf(cash), QStringLiteral("<gone>"));
    // Deleting an account keeps its subtree: the child moves to the top, where 1001 stood, and the
    // grandchild stays under its own parent.
    EXPECT_EQ(parentOf(coins), QStringLiteral("0"));
    EXPECT_EQ(parentOf(small), QString::number(coins));
    tree->model().fetchAll();
    EXPECT_EQ(shown(), (QStringList{"100101: 硬币*", "  10010101: 角币", "1002: 银行"}));

    select(QStringLiteral("1002: 银行"));  // no entry: no question
    tree->run(TreeCommand::DeleteAccount);
    // The two questions are those of the cancelled and the confirmed delete of 1001; deleting 1002
    // adds none.
    EXPECT_EQ(ui().messageTexts().size(), 2);
    EXPECT_EQ(parentOf(bank), QStringLiteral("<gone>"));
}

TEST_F(AccountTreeTest, RenumberAndRename) {
    entry(QStringLiteral("日记帐"), QStringLiteral("1001"), QStringLiteral("现金"));
    select(QStringLiteral("1001: 现金"));
    ui().answer(platform::vbCancel);
    tree->run(TreeCommand::RenumberAccount);
    EXPECT_TRUE(window->calls.isEmpty());
    ui().answer(platform::vbOK);
    tree->run(TreeCommand::RenumberAccount);
    EXPECT_EQ(window->calls, QStringList{"edit 1001: 现金"});
    // The label shows number and name together, but the editor is given only the part being
    // changed, here the number.
    EXPECT_EQ(tree->model().data(tree->model().indexOf(tree->model().selected()), Qt::EditRole).toString(), QStringLiteral("1001"));
    // The test plays the view's part and hands in the typed text itself. The blanks around 1009
    // are trimmed, and the label is put together again with the unchanged name.
    biz::LabelEditResult r = tree->finishLabelEdit(tree->model().selected(), QStringLiteral(" 1009 "));
    EXPECT_FALSE(r.cancel);
    EXPECT_EQ(r.shown, QStringLiteral("1009: 现金"));
    EXPECT_EQ(tree->model().node(tree->model().selected()).tag, QStringLiteral("1009"));
    // Renumbering stops at the chart: the entry keeps the old number 1001.
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select T155 From Zhang4Bu2_All")), (QList<QStringList>{{"1001"}}));

    // The name's warning looks for the name, under the title 帐簿.
    ui().answer(platform::vbOK);
    tree->run(TreeCommand::RenameAccount);
    EXPECT_EQ(ui().messages().last().title, QStringLiteral("帐簿"));
    // The typed name is put into capitals before it is shown.
    r = tree->finishLabelEdit(tree->model().selected(), QStringLiteral("cash"));
    EXPECT_EQ(r.shown, QStringLiteral("1009: CASH"));
    EXPECT_EQ(tree->editMode(), biz::AccountNameEdit);
}

TEST_F(AccountTreeTest, AccountLabelEditRefusals) {
    struct Case {
        TreeCommand command;
        const char* typed;
        bool cancel;
        const char* message;
    };
    // The cases differ in how they end: a blank text is refused with a message but without cancel,
    // while a duplicate, a quote or 51 characters set cancel. No book entry exists here, so no
    // question comes before the edit.
    const Case cases[] = {
        {TreeCommand::RenumberAccount, "1002", true, "科目编号重复。"},
        {TreeCommand::RenumberAccount, "1001", true, "科目编号重复。"},  // its own number
        {TreeCommand::RenumberAccount, "  ", false, "科目编号不能为空。"},
        {TreeCommand::RenameAccount, "银行", true, "科目名称重复。"},
        {TreeCommand::RenameAccount, "", false, "科目名称不能为空。"},
        {TreeCommand::RenameAccount, "x'", true, ""},
        {TreeCommand::RenumberAccount, "123456789012345678901234567890123456789012345678901", true, "输入的内容超过50个字符，不能保存。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        select(QStringLiteral("1001: 现金"));
        // Clearing the message in each round matters for the quote case, which expects an empty
        // one and would otherwise see the text of the round before.
        tree->setMessage(QString());
        tree->run(c.command);
        const biz::LabelEditResult r = tree->finishLabelEdit(tree->model().selected(), QString::fromUtf8(c.typed));
        EXPECT_EQ(r.cancel, c.cancel);
        EXPECT_EQ(r.shown, QStringLiteral("1001: 现金"));
        EXPECT_EQ(tree->message(), QString::fromUtf8(c.message));
        // Whatever the refusal, the stored number and name must be the old ones, in step with the
        // label handed back.
        EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select [Index], Name From Zhang4Ben3 Where NoS = ?"), {runtime::Variant(double(cash))}),
                  (QList<QStringList>{{"1001", "现金"}}));
    }
    // The last case was a renumbering, and the edit mode keeps that value after the edit has
    // ended.
    EXPECT_EQ(tree->editMode(), biz::AccountNumberEdit);
}

TEST(TreeDrops, Decisions) {
    // 1 at the top, 2 under 1, 3 under 2, 4 at the top, 5 and 6 in a loop of their own.
    const QHash<qint64, QString> parents = {{1, "0"}, {2, "1"}, {3, "2"}, {4, "0"}, {5, "6"}, {6, "5"}};
    struct Case {
        qint64 dragged, target;
        biz::DropDecision decision;
    };
    // The decision follows the target's parents upwards. For 1 onto 3 the way is 3, 2, 1 and meets
    // the dragged account, so it is refused; 3 onto 1 is allowed. Target 9 is not in the table and
    // gives the top. Target 5 runs round 5, 6, 5, so the walk has to notice the loop and end.
    const Case cases[] = {
        {1, 1, biz::DropDecision::Nothing},          {1, 2, biz::DropDecision::RefuseDescendant},
        {1, 3, biz::DropDecision::RefuseDescendant}, {1, 9, biz::DropDecision::ToTop},
        {1, 4, biz::DropDecision::Under},            {3, 1, biz::DropDecision::Under},
        {1, 5, biz::DropDecision::Under},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(biz::decideDrop(c.dragged, c.target, parents), c.decision);
    }
}

TEST_F(AccountTreeTest, Drops) {
    struct Case {
        const char* what;
        const char* target;
        const char* cashParent;
        const char* message;
    };
    // The word "bank" stands for the key of 1002, which is known only once SetUp has written the
    // row; the loop replaces it.
    const Case cases[] = {
        {"self", "1001: 现金", "0", ""},
        {"child", "100101: 硬币", "0", "请单击鼠标选定被修改项后再进行拖放操作。"},
        {"grandchild", "10010101: 角币", "0", "请单击鼠标选定被修改项后再进行拖放操作。"},
        {"another account", "1002: 银行", "bank", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account is put back at the top before each drop, so that no case depends on where an
        // earlier one left it.
        data(QStringLiteral("Update Zhang4Ben3 Set Index_ID = '0' Where NoS = ?"), {runtime::Variant(double(cash))});
        tree->loadAccountTree();
        tree->model().fetchAll();
        ui().clear();
        select(QStringLiteral("1001: 现金"));
        tree->drop(nodeNamed(QString::fromUtf8(c.target)));
        const QString expected = QString::fromUtf8(c.cashParent) == QLatin1String("bank") ? QString::number(bank) : QString::fromUtf8(c.cashParent);
        EXPECT_EQ(parentOf(cash), expected);
        EXPECT_EQ(ui().messageTexts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(tree->model().selected(), tree->model().firstNode());  // reloaded
    }
    // The last case moved 1001 under 1002, and its whole subtree came along without any change to
    // the children's own rows.
    tree->model().fetchAll();
    EXPECT_EQ(shown(), (QStringList{"1002: 银行*", "  1001: 现金", "    100101: 硬币", "      10010101: 角币"}));

    // Empty space: nothing, no reload. A gone target: the dragged account goes to the top.
    select(QStringLiteral("1001: 现金"));
    tree->drop(-1);
    EXPECT_EQ(tree->model().node(tree->model().selected()).text, QStringLiteral("1001: 现金"));
    // The target is deleted only in the table, so its node can still be dropped on. Until then
    // 1001 lies under 1002, which makes the parent "0" a real change.
    data(QStringLiteral("Delete From Zhang4Ben3 Where NoS = ?"), {runtime::Variant(double(small))});
    tree->drop(nodeNamed(QStringLiteral("10010101: 角币")));
    EXPECT_EQ(parentOf(cash), QStringLiteral("0"));
}

TEST_F(AccountTreeTest, MoveToTopRefreshAndLeave) {
    select(QStringLiteral("100101: 硬币"));
    tree->run(TreeCommand::MoveToTop);
    EXPECT_EQ(parentOf(coins), QStringLiteral("0"));
    tree->model().fetchAll();
    // The child 10010101 moves along with its parent. Compared as text, "100101:" comes before
    // "1001:", because the digit 0 sorts before the colon. The selection is on 1001 although it is
    // not shown first.
    EXPECT_EQ(shown(), (QStringList{"100101: 硬币", "  10010101: 角币", "1001: 现金*", "1002: 银行"}));

    // The recorded calls are not cleared between the three kinds, so the list grows only when the
    // pane is hidden. Settlement hides it and keeps its task, Query does nothing, and
    // AccountDetail hides it and also clears the current task.
    kind(biz::TaskKindId::Settlement);
    tree->run(TreeCommand::Leave);
    EXPECT_EQ(window->calls, QStringList{"hide"});
    EXPECT_EQ(session().workspace().currentTask().kind, biz::TaskKindId::Settlement);
    kind(biz::TaskKindId::Query);
    tree->run(TreeCommand::Leave);
    EXPECT_EQ(window->calls, QStringList{"hide"});
    kind(biz::TaskKindId::AccountDetail);
    tree->run(TreeCommand::Leave);
    EXPECT_EQ(window->calls, (QStringList{"hide", "hide"}));
    EXPECT_EQ(session().workspace().currentTask(), biz::CurrentTask{});
}

TEST_F(AccountTreeTest, Picks) {
    testsupport::FakeLineGridView grid;
    QStringList methodAccounts;
    // For a settlement the picked account is handed on through this signal, and the property bar
    // and the line grid stay as they were.
    QObject::connect(tree.get(), &biz::TreeController::methodAccountPicked,
                     [&](const QString& number, const QString& name) { methodAccounts << number + QLatin1Char('/') + name; });
    const QString nameCaption = biz::FieldCaption(session().data(), "T150");
    const QString numberCaption = biz::FieldCaption(session().data(), "T155");

    kind(biz::TaskKindId::Settlement);
    testsupport::setBarLines({{nameCaption, ""}, {numberCaption, ""}});
    select(QStringLiteral("10010101: 角币"));
    tree->pick();
    EXPECT_EQ(methodAccounts, QStringList{"10010101/角币"});
    EXPECT_EQ(window->calls, QStringList{"hide"});
    EXPECT_TRUE(grid.calls.isEmpty());
    EXPECT_EQ(testsupport::barLines(), (QStringList{nameCaption + "=", numberCaption + "="}));

    // The selection is still 10010101 from the pick before. For the account books the same pick
    // fills both bar lines and makes the grid read again.
    kind(biz::TaskKindId::AccountBooks);
    tree->pick();
    EXPECT_EQ(testsupport::barLines(), (QStringList{nameCaption + "=角币", numberCaption + "=10010101"}));
    EXPECT_EQ(grid.calls, QStringList{"reread"});

    // In the account maintenance task a pick writes nothing, even with a fitting line in the bar.
    kind(biz::TaskKindId::AccountDetail);
    testsupport::setBarLines({{nameCaption, ""}});
    tree->pick();
    EXPECT_EQ(testsupport::barLines(), QStringList{nameCaption + "="});

    // A gone account reloads the tree and writes nothing; the program goes on.
    kind(biz::TaskKindId::AccountBooks);
    select(QStringLiteral("1002: 银行"));
    data(QStringLiteral("Delete From Zhang4Ben3 Where NoS = ?"), {runtime::Variant(double(bank))});
    tree->pick();
    EXPECT_EQ(testsupport::barLines(), QStringList{nameCaption + "="});
    // The node was still in the tree when the row was deleted, so its absence now shows that the
    // pick reloaded the tree.
    EXPECT_EQ(nodeNamed(QStringLiteral("1002: 银行")), -1);
    EXPECT_FALSE(ui().ended());
}

TEST_F(AccountTreeTest, EmptyTreeItemsDoNothing) {
    data(QStringLiteral("Delete From Zhang4Ben3"));
    tree->loadAccountTree();
    const QString before = snapshot(dataDb());
    // These commands act on the selected account, and an empty tree has none. AddAccount is left
    // out because it works without a selection.
    for (TreeCommand c : {TreeCommand::RenumberAccount, TreeCommand::RenameAccount, TreeCommand::SetDebit, TreeCommand::SetCredit,
                          TreeCommand::MoveToTop, TreeCommand::DeleteAccount, TreeCommand::SetPayable})
        tree->run(c);
    // The snapshot was taken after the accounts were deleted, so any row written by one of the
    // commands would show up here.
    EXPECT_EQ(snapshot(dataDb()), before);
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    EXPECT_TRUE(window->calls.isEmpty());
}

}  // namespace
