// The goods-class tree at work: the record service by action code, the popup 类动作, the end of a
// class label edit and the pick that hands a new goods code to the property bar.

#include "data/field_dictionary.h"
#include "tests/masters/tree_fixture.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/property_rows.h"

#include <gtest/gtest.h>

namespace {

using biz::TreeCommand;

// The fixture starts from three rows: top class 01 图书 with child 001 小说, and a second top class 02
// 文具 without children. A top class is a row whose parent number is 0; a child carries its parent's
// NoS. The tests rely on these exact labels when they select nodes.
class GoodsClassTest : public TreeTest {
protected:
    // The base set-up may fail by a fatal assertion, which returns from that function alone, so
    // the flag is tested here before tree is used. The rows go in before loadGoodsClassTree,
    // because the tree shows what the table held when it was loaded.
    void SetUp() override {
        TreeTest::SetUp();
        if (HasFatalFailure()) return;
        kind(biz::TaskKindId::PurchaseDocument);
        top = classRow(QStringLiteral("01"), QStringLiteral("图书"), 0);
        child = classRow(QStringLiteral("001"), QStringLiteral("小说"), top);
        other = classRow(QStringLiteral("02"), QStringLiteral("文具"), 0);
        tree->loadGoodsClassTree();
        tree->model().fetchAll();
    }
    // Builds a node key from a row number: NoS 7 becomes "7ID". AddingClasses compares the model's
    // own keys with the same form.
    QString key(qint64 nos) const { return QString::number(nos) + QStringLiteral("ID"); }
    // Reads the class code from the table and not from the tree label, so a test can tell a stored
    // change from a displayed one. A deleted row reads as "<gone>".
    QString code(qint64 nos) { return field(QStringLiteral("Shang1Pin3Fen1Lei4"), nos, QStringLiteral("[Index]")); }

    qint64 top = 0, child = 0, other = 0;
};

// The action codes J and D1 work as a pair: J appends a placeholder class, and D1 returns the NoS
// of that row as text in its third argument. The row inserted between the two calls has a higher
// NoS, so an answer taken from the highest number in the table would fail here.
TEST_F(GoodsClassTest, AddThenLastGivesTheRowJustAdded) {
    QString code = QStringLiteral("Publisher"), name;
    tree->XiuGai_Lei(QStringLiteral("J"), QStringLiteral("1"), code, name);
    const qint64 added = lastNoS(QStringLiteral("Shang1Pin3Fen1Lei4"));
    classRow(QStringLiteral("09"), QStringLiteral("另一站"), 0);  // another station appends meanwhile
    QString last;
    // The action code is written in lower case here and in upper case below; both must be
    // accepted.
    tree->XiuGai_Lei(QStringLiteral("d1"), QStringLiteral("1"), last, name);
    EXPECT_EQ(last, QString::number(added));
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select [Index], Name, Index_ID From Shang1Pin3Fen1Lei4 Where NoS = ?"),
                        {runtime::Variant(double(added))}),
              (QList<QStringList>{{"00", "NEW 父类", "0"}}));

    // For a child the name argument carries the parent's key on the way in. The new row must then
    // have Index_ID equal to the NoS of 图书 and the three-digit placeholder 000 in place of 00.
    code = QStringLiteral("Authors");
    name = key(top);
    tree->XiuGai_Lei(QStringLiteral("J"), QStringLiteral("1"), code, name);
    tree->XiuGai_Lei(QStringLiteral("D1"), QStringLiteral("1"), last, name);
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select [Index], Name, Index_ID From Shang1Pin3Fen1Lei4 Where NoS = ?"),
                        {runtime::Variant(last.toDouble())}),
              (QList<QStringList>{{"000", "NEW 子类", QString::number(top)}}));
}

// Action G writes a code to the row named by the key. A top class needs two characters and a child
// three, and the placeholders 00 and 000 are refused. A refused code leaves the stored one as it
// was, which is why the expected value falls back to 01 or 001.
TEST_F(GoodsClassTest, WriteUnderTheCodeRules) {
    struct Case {
        bool topClass;
        const char* code;
        const char* stored;
        const char* message;
    };
    const Case cases[] = {
        {true, "AB", "AB", ""},
        {true, "A", "01", "录入错误！父类中，类标识应为2位。"},
        {true, "ABC", "01", "录入错误！父类中，类标识应为2位。"},
        {true, "00", "01", "错误！类标识不能为‘00’。"},
        {false, "002", "002", ""},
        {false, "01", "001", "录入错误！子类中，类标识应为3位。"},
        {false, "000", "001", "错误！类标识不能为‘000’。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both codes are put back before each case, since an accepted code such as AB would
        // otherwise still be stored when the next refusal is checked against 01.
        data(QStringLiteral("Update Shang1Pin3Fen1Lei4 Set [Index] = '01' Where NoS = ?"), {runtime::Variant(double(top))});
        data(QStringLiteral("Update Shang1Pin3Fen1Lei4 Set [Index] = '001' Where NoS = ?"), {runtime::Variant(double(child))});
        tree->setMessage(QString());
        // The count is taken per case because beeps add up over the test. One beep is expected
        // whether the code is accepted or refused.
        const int beeps = ui().beeps();
        QString code = QString::fromUtf8(c.code), name = QStringLiteral("   ");
        tree->XiuGai_Lei(QStringLiteral("G"), key(c.topClass ? top : child), code, name);
        EXPECT_EQ(this->code(c.topClass ? top : child), QString::fromUtf8(c.stored));
        EXPECT_EQ(tree->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui().beeps(), beeps + 1);
    }
    // An old message is planted to show that the call clears it. With a blank code and an empty
    // name there is nothing to write, so the name stays 图书 and no error appears.
    tree->setMessage(QStringLiteral("旧"));
    QString blank = QStringLiteral(" "), name = QString();
    tree->XiuGai_Lei(QStringLiteral("g"), key(top), blank, name);
    EXPECT_EQ(tree->message(), QString());
    EXPECT_EQ(field(QStringLiteral("Shang1Pin3Fen1Lei4"), top, QStringLiteral("Name")), QStringLiteral("图书"));
}

// Action C only checks a code and hands the result back through the same argument: a free code
// comes back unchanged, a used one comes back empty with a message. Codes are compared among rows
// with the same parent.
TEST_F(GoodsClassTest, CheckFindsDuplicatesAmongSiblingsOnly) {
    const qint64 second = classRow(QStringLiteral("002"), QStringLiteral("诗歌"), top);
    classRow(QStringLiteral("003"), QStringLiteral("铅笔"), other);
    struct Case {
        qint64 nos;
        const char* code;
        const char* after;
        const char* message;
    };
    // The order matters for the message: the accepted 003 follows a refusal, so its empty message
    // shows that a passed check clears the previous one. 003 is free for 小说 because its owner 铅笔
    // lies under 文具, while 02 clashes with 文具 at the top level.
    const Case cases[] = {
        {top, "", "", ""},
        {child, "001", "", "录入错误！ 子类中，类标识名重复，请重新录入。"},  // its own code
        {second, "001", "", "录入错误！ 子类中，类标识名重复，请重新录入。"},
        {child, "003", "003", ""},  // used under another parent
        {top, "02", "", "录入错误！ 父类中，类标识名重复，请重新录入。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QString code = QString::fromUtf8(c.code), name;
        tree->XiuGai_Lei(QStringLiteral("C"), key(c.nos), code, name);
        EXPECT_EQ(code, QString::fromUtf8(c.after));
        EXPECT_EQ(tree->message(), QString::fromUtf8(c.message));
    }
    // An action code the service does not know must leave the whole database as it was.
    const QString before = snapshot(dataDb());
    QString code = QStringLiteral("x"), name;
    tree->XiuGai_Lei(QStringLiteral("Q"), key(top), code, name);
    EXPECT_EQ(snapshot(dataDb()), before);
}

// Covers the three outcomes of a delete: a parent with children is refused by a message in the
// tree, a child with goods needs a confirmation, and a childless parent goes at once. The steps
// build on each other, so their order cannot be changed.
TEST_F(GoodsClassTest, DeleteRefusesParentsWithChildrenAndAsksForGoods) {
    select(QStringLiteral("图书: 01"));
    tree->run(TreeCommand::DeleteClass);
    EXPECT_EQ(tree->message(), QStringLiteral("被删除父类包含子类！请删除子类后再删除父类。"));
    EXPECT_EQ(code(top), QStringLiteral("01"));

    // The goods code is built from the parent code 01, the child code 001 and the number 00001,
    // which places this item in 小说.
    goods(QStringLiteral("0100100001"));
    select(QStringLiteral("小说: 001"));
    ui().answer(platform::vbCancel);
    tree->run(TreeCommand::DeleteClass);
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("被删除子类包含商品纪录！确定删除子类吗？"));
    EXPECT_EQ(code(child), QStringLiteral("001"));
    EXPECT_NE(nodeNamed(QStringLiteral("小说: 001")), -1);

    // The cancelled delete left 小说 in place and selected, so the command can run again without a
    // new select.
    ui().answer(platform::vbOK);
    tree->run(TreeCommand::DeleteClass);
    EXPECT_EQ(code(child), QStringLiteral("<gone>"));
    // The star marks the selected node. With its last child gone, the parent takes the selection,
    // and the next delete depends on that. The goods record itself is kept although its class is
    // removed.
    EXPECT_EQ(shown(), (QStringList{"图书: 01*", "文具: 02"}));
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3")), 1);

    tree->run(TreeCommand::DeleteClass);  // a childless parent goes without a goods test
    EXPECT_EQ(code(top), QStringLiteral("<gone>"));
    // The two messages are the cancelled and the confirmed question about 小说. The goods code still
    // begins with 01, yet deleting 图书 adds no third one.
    EXPECT_EQ(ui().messageTexts().size(), 2);
}

TEST_F(GoodsClassTest, GoodsTestsMatchAsLikeDoes) {
    goods(QStringLiteral("ab00100001"));
    goods(QStringLiteral("X*1"));
    biz::GoodsClassRecords records(dataDb(), *tree);
    struct Case {
        const char* pattern;
        bool found;
    };
    const Case cases[] = {{"AB*", true},       {"ab001*", true}, {"AC*", false}, {"??001*", true},
                          {"??002*", false},   {"X[*]*", true},  {"X[*]2*", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(records.goodsMatch(QString::fromUtf8(c.pattern)), c.found);
    }
}

// The goods tests with leading "?"s look the codes up by their beginnings: the same answer as
// reading every code, for codes too short, of other letter case, with blanks, outside ASCII and
// outside the basic plane.
TEST_F(GoodsClassTest, GoodsTestsWithAnyFirstCharactersMatchAsLikeDoes) {
    // The literals are split after the byte escapes because a hex escape takes in each hex digit
    // that follows, so "\xA9" joined to "0011" would be read as one number. The four-byte
    // character fills two UTF-16 units in a QString, which tests how a single "?" counts it.
    for (const char* code : {"", " ", "1", "9", "ab", "a 0017", "AB003x", "zz001", "ZY00", "z", "\xC3\xA9" "0011", "\xC3\x89" "b004",
                             "\xF0\x9F\x98\x80" "b005", "x\xF0\x9F\x98\x80" "006"})
        goods(QString::fromUtf8(code));
    biz::GoodsClassRecords records(dataDb(), *tree);
    for (const char* pattern : {"??001*", "??003*", "??00*", "?001*", "???1*", "??004*", "??B004*", "?b005*", "??006*", "??009*",
                                "?0*", "??0017", "??[*]*"}) {
        SCOPED_TRACE(pattern);
        const QString p = QString::fromUtf8(pattern);
        // The expected answer is not written down but taken from the database's own Like on the
        // same pattern, so the two ways are compared for each pattern whatever the result is.
        const bool plain = count(dataDb(), QStringLiteral("Select * From Shang1Pin3 Where T5 Like ") + dao::SqlQuote(p)) > 0;
        EXPECT_EQ(records.goodsMatch(p), plain);
    }
}

// The goods code 0100000001 does fall under 01 and 000, so a goods test would find it. A class
// still carrying the placeholder code 000 is deleted without asking all the same.
TEST_F(GoodsClassTest, PlaceholderChildGoesWithoutAQuestion) {
    goods(QStringLiteral("0100000001"));
    select(QStringLiteral("图书: 01"));
    tree->run(TreeCommand::AddChildClass);
    EXPECT_EQ(shown(), (QStringList{"图书: 01*", "  小说: 001", "  NEW 子类: 000", "文具: 02"}));
    select(QStringLiteral("NEW 子类: 000"));
    tree->run(TreeCommand::DeleteClass);
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    // While a sibling remains, the selection goes to 小说 and not up to the parent.
    EXPECT_EQ(shown(), (QStringList{"图书: 01", "  小说: 001*", "文具: 02"}));
}

// Only two levels exist: adding below a child is refused with a message and one beep. Adding a top
// class works from any selection, here with the child 小说 still selected.
TEST_F(GoodsClassTest, AddingClasses) {
    select(QStringLiteral("小说: 001"));
    tree->run(TreeCommand::AddChildClass);
    EXPECT_EQ(tree->message(), QStringLiteral("错误！在子类下不予许加入类。"));
    EXPECT_EQ(ui().beeps(), 1);

    tree->run(TreeCommand::AddParentClass);
    tree->run(TreeCommand::AddParentClass);  // a second placeholder is not refused here
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3Fen1Lei4 Where [Index] = '00'")), 2);
    // The new top class becomes the selected node, and its key must come from the row just stored.
    // AddChildClass differs: it leaves the selection on the parent.
    const biz::TreeNode& added = tree->model().node(tree->model().selected());
    EXPECT_EQ(added.text, QStringLiteral("NEW 父类: 00"));
    EXPECT_EQ(added.key(), QString::number(lastNoS(QStringLiteral("Shang1Pin3Fen1Lei4"))) + QStringLiteral("ID"));
}

// Changing a code would cut goods off from their class, so it is refused when goods match;
// changing the name is not. A refused recode still sets the edit mode but never opens the label,
// which the empty window calls show.
TEST_F(GoodsClassTest, RecodeIsRefusedForClassesWithGoods) {
    // Goods of the child class 001 under another parent count for the child class 001 here.
    goods(QStringLiteral("0200100001"));
    select(QStringLiteral("小说: 001"));
    tree->run(TreeCommand::RecodeClass);
    EXPECT_EQ(tree->message(), QStringLiteral("这个类下已经包含了商品的信息，不能购修改它的标识。"));
    EXPECT_EQ(tree->editMode(), biz::ClassCodeEdit);
    EXPECT_TRUE(window->calls.isEmpty());

    select(QStringLiteral("文具: 02"));  // 02... begins with 02
    tree->run(TreeCommand::RecodeClass);
    EXPECT_TRUE(window->calls.isEmpty());
    tree->run(TreeCommand::RenameClass);  // never refused for goods
    EXPECT_EQ(window->calls, QStringList{"edit 文具: 02"});
    // The editor is given the bare name, without the code that the label 文具: 02 shows after it.
    EXPECT_EQ(tree->model().data(tree->model().indexOf(tree->model().selected()), Qt::EditRole).toString(), QStringLiteral("文具"));
    EXPECT_EQ(tree->editMode(), biz::ClassNameEdit);
}

// The cases run in sequence on one tree, so each node label is the one the case before left: 001
// becomes 00A, and 文具 becomes PENS. Typed text is trimmed and put in upper case. The cancel flag
// and the message are independent: a code of the wrong length gives a message with cancel false, a
// blank code gives cancel true without one.
TEST_F(GoodsClassTest, LabelEditEnds) {
    struct Case {
        const char* node;
        TreeCommand command;
        const char* typed;
        bool cancel;
        const char* shown;
        const char* message;
    };
    const Case cases[] = {
        {"小说: 001", TreeCommand::RecodeClass, "00a", false, "小说: 00A", ""},
        {"小说: 00A", TreeCommand::RecodeClass, "00a", true, "小说: 00A", "录入错误！ 子类中，类标识名重复，请重新录入。"},
        {"小说: 00A", TreeCommand::RecodeClass, "  ", true, "小说: 00A", ""},
        {"小说: 00A", TreeCommand::RecodeClass, "0001", false, "小说: 00A", "录入错误！子类中，类标识应为3位。"},
        {"文具: 02", TreeCommand::RecodeClass, "00", false, "文具: 02", "错误！类标识不能为‘00’。"},
        {"文具: 02", TreeCommand::RenameClass, " pens ", false, "PENS: 02", ""},
        {"PENS: 02", TreeCommand::RenameClass, "", false, "PENS: 02", ""},
        {"PENS: 02", TreeCommand::RenameClass, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", true,
         "PENS: 02", "输入的内容超过50个字符，不能保存。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tree->setMessage(QString());
        select(QString::fromUtf8(c.node));
        tree->run(c.command);
        const int n = tree->model().selected();
        // Stops the test if the command did not open the label, since finishing an edit that never
        // began would prove nothing.
        ASSERT_EQ(tree->model().editedNode(), n);
        const biz::LabelEditResult r = tree->finishLabelEdit(n, QString::fromUtf8(c.typed));
        EXPECT_EQ(r.cancel, c.cancel);
        EXPECT_EQ(r.shown, QString::fromUtf8(c.shown));
        // The node in the model must agree with the text returned for display, also after a
        // refusal.
        EXPECT_EQ(tree->model().node(n).text, QString::fromUtf8(c.shown));
        EXPECT_EQ(tree->message(), QString::fromUtf8(c.message));
    }
}

// The message quotes O'K, so the text is already in upper case when the apostrophe is found. The
// mode becomes RefusedEdit instead of staying at the name edit, and the stored name is untouched.
TEST_F(GoodsClassTest, ApostropheIsRefusedAndTheModeStays) {
    select(QStringLiteral("文具: 02"));
    tree->run(TreeCommand::RenameClass);
    const biz::LabelEditResult r = tree->finishLabelEdit(tree->model().selected(), QStringLiteral("o'k"));
    EXPECT_TRUE(r.cancel);
    EXPECT_EQ(ui().messageTexts(), QStringList{"O'K中包含“ ' ”，这是内建符号，不能使用。"});
    EXPECT_EQ(ui().messages().last().title, QStringLiteral("科目明细"));
    EXPECT_EQ(tree->editMode(), biz::RefusedEdit);
    EXPECT_EQ(field(QStringLiteral("Shang1Pin3Fen1Lei4"), other, QStringLiteral("Name")), QStringLiteral("文具"));
}

// A pick on a child class writes the next goods code into the property bar. The prefix is 01 and
// 001, and KEY00000001 already holds numbers 00001 and 00002 under it, so the result is
// 0100100003.
TEST_F(GoodsClassTest, PickGivesTheNextFreeGoodsCode) {
    // Nothing passes the grid to the tree; constructing it is enough for it to receive the calls,
    // so it has to live through the picks.
    testsupport::FakeLineGridView grid;
    data(QStringLiteral("Create Table KEY00000001 (T5 Char(50), T10 Char(50))"));
    data(QStringLiteral("Insert Into KEY00000001 (T5) Values ('0100100001')"));
    data(QStringLiteral("Insert Into KEY00000001 (T5) Values ('0100100002')"));
    goods(QStringLiteral("旧品"));
    // Gives the single goods row the name 旧品. That makes the name in the bar a known one, and the
    // pick then empties it with unit, price and barcode, while the remark line stays.
    data(QStringLiteral("Update Shang1Pin3 Set T10 = '旧品'"));
    const QString barcode = biz::FieldCaption(session().data(), "T16");
    testsupport::setBarLines({{"商品编号", ""}, {"商品名称", "旧品"}, {"计量单位", "个"}, {"进价", "3"}, {barcode, "690"}, {"备注", "留"}});
    select(QStringLiteral("小说: 001"));
    tree->pick();
    EXPECT_EQ(testsupport::barLines(),
              (QStringList{"商品编号=0100100003", "商品名称=", "计量单位=", "进价=", barcode + "=", "备注=留"}));
    EXPECT_EQ(grid.calls, QStringList{"reread"});

    // A new name stays; a second pick before the line is added gives the same code.
    testsupport::setBarLines({{"商品编号", ""}, {"商品名称", "新品"}});
    tree->pick();
    EXPECT_EQ(testsupport::barLines(), (QStringList{"商品编号=0100100003", "商品名称=新品"}));
}

// A refused pick leaves the goods code in the bar alone but still rereads the grid. A top class is
// passed over without a message; a placeholder code in the parent or the child is reported.
TEST_F(GoodsClassTest, PickRefusals) {
    testsupport::FakeLineGridView grid;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* node;
        const char* message;
    };
    const Case cases[] = {
        {"top class", [] {}, "图书: 01", ""},
        {"parent 00", [&] { data(QStringLiteral("Update Shang1Pin3Fen1Lei4 Set [Index] = '00' Where NoS = ?"), {runtime::Variant(double(top))}); },
         "小说: 001", "错误！父类的类标识不能为‘00’，请修改父类标识。"},
        {"child 000",
         [&] {
             // The case before set the parent to 00, and that would be reported first, so 01 is
             // restored to reach the check of the child code.
             data(QStringLiteral("Update Shang1Pin3Fen1Lei4 Set [Index] = '01' Where NoS = ?"), {runtime::Variant(double(top))});
             data(QStringLiteral("Update Shang1Pin3Fen1Lei4 Set [Index] = '000' Where NoS = ?"), {runtime::Variant(double(child))});
         },
         "小说: 001", "错误！子类的类标识不能为‘000’，请修改子类标识。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        testsupport::setBarLines({{"商品编号", "X"}});
        grid.calls.clear();
        // The tree is not reloaded after prepare, so the node is still found as 小说: 001 although
        // the table may hold 000. The refusal therefore depends on the stored code, not on the
        // label.
        select(QString::fromUtf8(c.node));
        tree->pick();
        EXPECT_EQ(testsupport::barLines(), QStringList{"商品编号=X"});
        EXPECT_EQ(tree->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(grid.calls, QStringList{"reread"});
    }
}

// Another station may delete a class that this tree still shows. Each command has to notice the
// missing row, reload the tree and change neither data nor property bar.
TEST_F(GoodsClassTest, AGoneClassReloadsTheTreeAndWritesNothing) {
    testsupport::FakeLineGridView grid;
    const std::function<void()> actions[] = {
        [&] { tree->run(TreeCommand::RenameClass); }, [&] { tree->run(TreeCommand::RecodeClass); },
        [&] { tree->run(TreeCommand::DeleteClass); }, [&] { tree->pick(); },
    };
    for (const auto& action : actions) {
        // Each round needs a fresh row and a freshly loaded node, because the round before ended
        // with the row gone. The first round removes the fixture's own child here.
        data(QStringLiteral("Delete From Shang1Pin3Fen1Lei4 Where Name = '小说'"));
        child = classRow(QStringLiteral("001"), QStringLiteral("小说"), top);
        tree->loadGoodsClassTree();
        tree->model().fetchAll();
        select(QStringLiteral("小说: 001"));
        // Deleting after the load is what makes the node stale; done earlier, the node would not
        // be there to select.
        data(QStringLiteral("Delete From Shang1Pin3Fen1Lei4 Where NoS = ?"), {runtime::Variant(double(child))});  // another station
        testsupport::setBarLines({{"商品编号", "X"}});
        const QString before = snapshot(dataDb());
        action();
        EXPECT_EQ(snapshot(dataDb()), before);
        EXPECT_EQ(testsupport::barLines(), QStringList{"商品编号=X"});
        EXPECT_EQ(nodeNamed(QStringLiteral("小说: 001")), -1);
        EXPECT_TRUE(window->calls.isEmpty());
    }
    EXPECT_FALSE(ui().ended());
}

// Collapsing a parent also has to leave its child closed. Expand and collapse all work through the
// window, with one call for each of the three nodes.
TEST_F(GoodsClassTest, FoldingAndTheCommandsOfTheOtherTree) {
    const int parent = nodeNamed(QStringLiteral("图书: 01"));
    const int sub = nodeNamed(QStringLiteral("小说: 001"));
    tree->expanded(parent);
    tree->expanded(sub);
    EXPECT_TRUE(tree->model().node(parent).open);
    tree->collapsed(parent);
    EXPECT_FALSE(tree->model().node(parent).open);
    EXPECT_FALSE(tree->model().node(sub).open);

    tree->run(TreeCommand::ExpandAll);
    EXPECT_EQ(window->calls, (QStringList{"view 图书: 01", "view 小说: 001", "view 文具: 02"}));
    window->calls.clear();
    tree->run(TreeCommand::CollapseAll);
    EXPECT_EQ(window->calls.size(), 3);

    const QString before = snapshot(dataDb());
    // These commands belong to the account tree. While goods classes are shown they must not write
    // anything.
    for (TreeCommand c : {TreeCommand::AddAccount, TreeCommand::DeleteAccount, TreeCommand::MoveToTop, TreeCommand::SetDebit})
        tree->run(c);
    EXPECT_EQ(snapshot(dataDb()), before);
}

// Without rows there is no node to act on, so these commands must neither reach the window nor
// write. AddParentClass needs no selection and creates the first class, which becomes the selected
// node.
TEST_F(GoodsClassTest, EmptyTreeItemsDoNothingButAdd) {
    data(QStringLiteral("Delete From Shang1Pin3Fen1Lei4"));
    tree->loadGoodsClassTree();
    for (TreeCommand c : {TreeCommand::AddChildClass, TreeCommand::DeleteClass, TreeCommand::RenameClass, TreeCommand::RecodeClass,
                          TreeCommand::ExpandAll, TreeCommand::CollapseAll})
        tree->run(c);
    EXPECT_TRUE(window->calls.isEmpty());
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From Shang1Pin3Fen1Lei4")), 0);
    tree->run(TreeCommand::AddParentClass);
    EXPECT_EQ(shown(), QStringList{"NEW 父类: 00*"});
}

}  // namespace
