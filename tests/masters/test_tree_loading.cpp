// Loading the goods-class tree and the chart of accounts: which rows become nodes, where, with
// which text and tag, in which order, which node is selected, and how children reach the view.

#include "masters/tree_model.h"
#include "tests/masters/tree_fixture.h"

#include <gtest/gtest.h>

namespace {

// One row to insert before the load. Its position in the case matters as well as its content,
// because later rows name it by that position; the real NoS is known only once the row is written.
struct ClassRow {
    const char* code;
    const char* name;
    int parent;  // the number of an earlier row of the case (1-based), 0 for none, -n for NoS n outright
};

// `shown` is the expected tree, one line per node: two blanks of indent per level, then "name:
// code", then "*" on the selected node.
struct ClassCase {
    const char* what;
    QList<ClassRow> rows;
    QStringList shown;
};

class ClassTreeLoading : public TreeTest, public ::testing::WithParamInterface<ClassCase> {};

// Writes the rows in the order of the case, loads the tree, brings in the children and compares
// the whole picture at once, so a missing, extra, misplaced or wrongly selected node fails the
// same comparison.
TEST_P(ClassTreeLoading, NodesTextsAndSelection) {
    QList<qint64> numbers;
    for (const ClassRow& r : GetParam().rows) {
        // A positive parent is turned into the NoS its row received: 1 reads numbers[0]. It must
        // name an earlier row, since the list holds just the rows written so far. 0 stays 0, and
        // -999 becomes 999, the NoS of no row in that case.
        const qint64 parent = r.parent > 0 ? numbers[r.parent - 1] : -r.parent;
        numbers << classRow(QString::fromUtf8(r.code), QString::fromUtf8(r.name), parent);
    }
    tree->loadGoodsClassTree();
    // Children otherwise wait until their parent is unfolded, see
    // ChildrenReachTheViewWhenTheirParentUnfolds.
    tree->model().fetchAll();
    EXPECT_EQ(shown(), GetParam().shown);
    EXPECT_EQ(tree->model().content(), biz::KindTree::GoodsClasses);
}

// The trimmed length of the code decides the level: two characters make a top class, three a
// child. " 01" and "001 " therefore count as 01 and 001, while "1" and "0001" get no node, and
// neither does "001" under the unknown parent 999. "02" naming row 1 still stands on top, because
// its length outweighs its parent. In the last case "002" names "001", which is itself a child,
// and is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassTreeLoading,
    ::testing::Values(
        ClassCase{"empty", {}, {}},
        ClassCase{"trimmed codes", {{" 01", "书", 0}, {"001 ", "小说", 1}}, {"书: 01*", "  小说: 001"}},
        // Node number 1 (the first row) is selected, though the sorted top level shows it second.
        ClassCase{"sorted top level, children in table order",
                  {{"02", "B类", 0}, {"01", "A类", 0}, {"002", "乙", 1}, {"001", "甲", 1}},
                  {"A类: 01", "B类: 02*", "  乙: 002", "  甲: 001"}},
        ClassCase{"orphans and odd codes",
                  {{"01", "A", 0}, {"001", "孤儿", -999}, {"1", "短", 0}, {"0001", "长", 0}, {"002", "子", 1}},
                  {"A: 01*", "  子: 002"}},
        // A row coded as a top class that names a top class as its parent is shown once, on top.
        ClassCase{"a second node under one key", {{"01", "A", 0}, {"02", "B", 1}}, {"A: 01*", "B: 02"}},
        ClassCase{"a child of a child gets no node", {{"01", "A", 0}, {"001", "子", 1}, {"002", "孙", 2}}, {"A: 01*", "  子: 001"}}),
    [](const auto& info) {
        QString name = QString::fromUtf8(info.param.what);
        // GoogleTest accepts just letters, digits and underscores in a case name, and the names
        // must differ. "sorted top level, children in table order" becomes
        // sorted_top_level_children_in_table_order; other punctuation in a new name would have to
        // be removed here too.
        name.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','));
        return name.toStdString();
    });

struct AccountRow {
    const char* number;
    const char* name;
    // "0" for a top account, "#n" for the NoS of the n-th row of the case (with the text around it),
    // any other text as stored
    const char* parent;
};

// Expected lines are built as for the classes, but with the number first: "number: name".
struct AccountCase {
    const char* what;
    QList<AccountRow> rows;
    QStringList shown;
};

class AccountTreeLoading : public TreeTest, public ::testing::WithParamInterface<AccountCase> {};

// Works in two passes, because a row can name a parent that has no NoS yet: the first writes the
// rows, the second points the forward references.
TEST_P(AccountTreeLoading, NodesTextsAndSelection) {
    QList<qint64> numbers;
    // Rows whose parent names a later row are written with a placeholder and pointed afterwards.
    QList<std::pair<qint64, int>> later;
    for (const AccountRow& r : GetParam().rows) {
        QString parent = QString::fromUtf8(r.parent);
        int target = 0;
        // Text without "#", such as "0" or "00", skips this block and is stored as it stands.
        // After "#" the row number must follow, counted from 1.
        if (const qsizetype hash = parent.indexOf(QLatin1Char('#')); hash >= 0) {
            qsizetype end = hash + 1;
            while (end < parent.size() && parent[end].isDigit()) ++end;
            // For " #1" the hash is at 1 and the end at 3, so the target is 1 and the blank before
            // the hash stays in front of the NoS. "0#1" likewise gives a zero followed by the NoS.
            target = parent.mid(hash + 1, end - hash - 1).toInt();
            parent = parent.left(hash) +
                     (target <= numbers.size() ? QString::number(numbers[target - 1]) : QStringLiteral("x")) + parent.mid(end);
        }
        numbers << account(QString::fromUtf8(r.number), QString::fromUtf8(r.name), parent);
        // The row itself is already counted here, so a larger target is a row still to come. In
        // the loop case row 1 names "#2": it is stored with "x", the list then has one entry, and
        // 2 > 1 puts it on the list for the second pass.
        if (target > numbers.size()) later.append({numbers.last(), target});
    }
    // The update stores the bare NoS as text, so blanks or zeros around a reference survive just
    // for references to earlier rows.
    for (const auto& [nos, target] : later)
        data(QStringLiteral("Update Zhang4Ben3 Set Index_ID = ? Where NoS = ?"),
             {QString::number(numbers[target - 1]), runtime::Variant(double(nos))});
    tree->loadAccountTree();
    tree->model().fetchAll();
    EXPECT_EQ(shown(), GetParam().shown);
    EXPECT_EQ(tree->model().content(), biz::KindTree::Accounts);
}

// The walk starts at rows whose parent is "0" and descends from there. "00" and " 0" are not that
// text, so their rows are never reached, nor is the row hanging below one of them; two rows naming
// each other are missed for the same reason. In the first case "2" is selected because it is the
// first row of the table, though the sorted top level shows it last. Unlike class codes, " 7" and
// "名 " keep their blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountTreeLoading,
    ::testing::Values(
        AccountCase{"empty", {}, {}},
        AccountCase{"depth first at any depth",
                    {{"2", "银行", "0"}, {"1", "现金", "0"}, {"11", "零钱", "#2"}, {"111", "硬币", "#3"}, {"12", "备用金", "#2"}},
                    {"1: 现金", "  11: 零钱", "    111: 硬币", "  12: 备用金", "2: 银行*"}},
        AccountCase{"parents 00 and blank 0 reach no top", {{"1", "甲", "00"}, {"2", "乙", " 0"}, {"3", "丙", "#1"}}, {}},
        AccountCase{"a loop never appears", {{"1", "甲", "#2"}, {"2", "乙", "#1"}, {"3", "丙", "0"}}, {"3: 丙*"}},
        AccountCase{"texts untrimmed", {{" 7", "名 ", "0"}}, {" 7: 名 *"}},
        // A reference names a row as the database compares texts: trailing blanks do not count,
        // leading blanks and zeros do.
        AccountCase{"references with blanks and zeros",
                    {{"1", "甲", "0 "}, {"2", "乙", "#1  "}, {"3", "丙", " #1"}, {"4", "丁", "0#1"}, {"5", "戊", "#2"}},
                    {"1: 甲*", "  2: 乙", "    5: 戊"}}),
    [](const auto& info) {
        QString name = QString::fromUtf8(info.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

// The key is built from the NoS and the tag from the account number, so the two must not be mixed
// up: keyNumber() leads from a key back to the row.
TEST_F(TreeTest, AccountTagsAndKeysFollowTheRows) {
    const qint64 cash = account(QStringLiteral("1001"), QStringLiteral("现金"), QStringLiteral("0"));
    tree->loadAccountTree();
    // The table holds a single account, so the node selected by the load is the one just written.
    const biz::TreeNode& node = tree->model().node(tree->model().selected());
    EXPECT_EQ(node.key(), QString::number(cash) + QStringLiteral("ID"));
    EXPECT_EQ(node.tag, QStringLiteral("1001"));
    EXPECT_EQ(biz::keyNumber(node.key()), cash);
    EXPECT_EQ(tree->model().data(tree->model().indexOf(tree->model().selected()), biz::TreeModel::PictureRole).toString(),
              QStringLiteral("closed"));
}

// Follows the lazy loading protocol of Qt models step by step for one parent with two children.
TEST_F(TreeTest, ChildrenReachTheViewWhenTheirParentUnfolds) {
    const qint64 top = classRow(QStringLiteral("01"), QStringLiteral("A"), 0);
    classRow(QStringLiteral("001"), QStringLiteral("甲"), top);
    classRow(QStringLiteral("002"), QStringLiteral("乙"), top);
    tree->loadGoodsClassTree();
    biz::TreeModel& m = tree->model();
    const QModelIndex parent = m.index(0, 0);
    // The parent admits to children while its row count is still 0. That difference lets a view
    // offer to unfold a node whose rows it has not received.
    EXPECT_TRUE(m.hasChildren(parent));
    EXPECT_EQ(m.rowCount(parent), 0);
    ASSERT_TRUE(m.canFetchMore(parent));
    m.fetchMore(parent);
    EXPECT_EQ(m.rowCount(parent), 2);
    EXPECT_FALSE(m.canFetchMore(parent));
    EXPECT_EQ(m.data(m.index(1, 0, parent)).toString(), QStringLiteral("乙: 002"));
    EXPECT_EQ(m.parent(m.index(1, 0, parent)), parent);
    // In the class tree the tag tells the level, not the row: "Authors" on a child, "Publisher" on
    // a top class.
    EXPECT_EQ(m.node(m.nodeOf(m.index(1, 0, parent))).tag, QStringLiteral("Authors"));
    EXPECT_EQ(m.node(m.nodeOf(parent)).tag, QStringLiteral("Publisher"));
}

// One model serves both trees, so flags and drop actions have to change with the content loaded
// last; the classes are loaded first to show the switch.
TEST_F(TreeTest, DragAndDropOnlyInTheChartOfAccounts) {
    classRow(QStringLiteral("01"), QStringLiteral("A"), 0);
    account(QStringLiteral("1"), QStringLiteral("现金"), QStringLiteral("0"));
    tree->loadGoodsClassTree();
    EXPECT_FALSE(tree->model().flags(tree->model().index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_EQ(tree->model().supportedDropActions(), Qt::IgnoreAction);
    tree->loadAccountTree();
    EXPECT_TRUE(tree->model().flags(tree->model().index(0, 0)) & Qt::ItemIsDragEnabled);
    EXPECT_NE(tree->model().supportedDropActions(), Qt::IgnoreAction);
}

// Tables whose NoS is a plain number, so that two rows can share one (a copied or repaired file):
// the row reached first keeps the NoS, a row whose NoS is the 0 of the top rows is walked once.
struct RepeatedNoSCase {
    const char* what;
    // Chooses the table that is rebuilt and the loader that is run.
    bool accounts;
    QList<std::tuple<int, const char*, const char*, const char*>> rows;  // NoS, code, name, parent
    QStringList shown;
    int foundByKey1;  // the line of `shown` (0-based) the key "1ID" finds
};

class RepeatedNoS : public TreeTest, public ::testing::WithParamInterface<RepeatedNoSCase> {};

// Rebuilds the table with a NoS the test can set freely, loads it, and checks both the shown tree
// and which of the rows sharing NoS 1 the key leads to.
TEST_P(RepeatedNoS, OneNodePerNoS) {
    const RepeatedNoSCase& c = GetParam();
    if (c.accounts) {
        data(QStringLiteral("Drop Table Zhang4Ben3"));
        data(QStringLiteral("Create Table Zhang4Ben3 (NoS Long, [Index] Char(50), Name Char(50), Index_ID Char(50), T86 Char(50))"));
    } else {
        data(QStringLiteral("Drop Table Shang1Pin3Fen1Lei4"));
        data(QStringLiteral("Create Table Shang1Pin3Fen1Lei4 (NoS Long, [Index] Char(4), Name Char(50), Index_ID Long)"));
    }
    for (const auto& [nos, code, name, parent] : c.rows) {
        const QString p = QString::fromUtf8(parent);
        // The parent is stored as text in the chart of accounts and as a number in the class
        // table, hence the two inserts.
        if (c.accounts)
            data(QStringLiteral("Insert Into Zhang4Ben3 (NoS, [Index], Name, Index_ID) Values (?, ?, ?, ?)"),
                 {runtime::Variant(double(nos)), QString::fromUtf8(code), QString::fromUtf8(name), p});
        else
            data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 (NoS, [Index], Name, Index_ID) Values (?, ?, ?, ?)"),
                 {runtime::Variant(double(nos)), QString::fromUtf8(code), QString::fromUtf8(name), runtime::Variant(p.toDouble())});
    }
    if (c.accounts) tree->loadAccountTree();
    else tree->loadGoodsClassTree();
    biz::TreeModel& m = tree->model();
    m.fetchAll();
    EXPECT_EQ(shown(), c.shown);
    const int found = m.findKey(QStringLiteral("1ID"));
    ASSERT_TRUE(m.isNode(found));
    // Rebuilds the line as shown() writes it, with the star but without the indent, which
    // trimmed() takes off the expected line: "  1: 一" is compared as "1: 一".
    EXPECT_EQ(m.nodeText(found).toString() + (m.selected() == found ? QStringLiteral("*") : QString()),
              c.shown[c.foundByKey1].trimmed());
}

// In account_zero the first row is its own parent. Descending from it finds the rows with parent
// "0", so "1" becomes its child and is not repeated on top afterwards. In classes, "02" and "003"
// both carry the NoS 1 already taken by "01" and disappear, while "03" with its own NoS stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedNoS,
    ::testing::Values(
        RepeatedNoSCase{"accounts", true, {{1, "1", "甲", "0"}, {1, "2", "乙", "0"}, {2, "21", "丙", "1"}}, {"1: 甲*", "  21: 丙"}, 0},
        RepeatedNoSCase{"account_zero",
                        true,
                        {{0, "0", "零", "0"}, {1, "1", "一", "0"}, {2, "11", "十一", "1"}},
                        {"0: 零*", "  1: 一", "    11: 十一"},
                        1},
        RepeatedNoSCase{"classes",
                        false,
                        {{1, "01", "A", "0"}, {1, "02", "B", "0"}, {2, "001", "子", "1"}, {1, "003", "重", "1"}, {3, "03", "C", "0"}},
                        {"A: 01*", "  子: 001", "C: 03"},
                        0}),
    [](const auto& info) { return std::string(info.param.what); });

// Children added after a load, under parents whose children stood elsewhere, then removed.
TEST_F(TreeTest, ChildrenAddedAndRemovedAfterALoad) {
    const qint64 a = classRow(QStringLiteral("01"), QStringLiteral("A"), 0);
    const qint64 b = classRow(QStringLiteral("02"), QStringLiteral("B"), 0);
    classRow(QStringLiteral("001"), QStringLiteral("甲"), a);
    classRow(QStringLiteral("001"), QStringLiteral("乙"), b);
    tree->loadGoodsClassTree();
    biz::TreeModel& m = tree->model();
    const int na = nodeNamed(QStringLiteral("A: 01"));
    const int nb = nodeNamed(QStringLiteral("B: 02"));
    // Just A is unfolded before the additions, so nodes are added both to a parent whose children
    // the view already has and to one whose children still wait.
    m.fetchMore(m.indexOf(na));
    const int a2 = m.addChildNode(na, 901, QStringLiteral("丙: 002"), QStringLiteral("Authors"));
    // Adding to B between two additions to A means the children of neither parent were made in one
    // run; each must still list its own in order of addition.
    m.addChildNode(nb, 902, QStringLiteral("丁: 002"), QStringLiteral("Authors"));
    m.addChildNode(na, 903, QStringLiteral("戊: 003"), QStringLiteral("Authors"));
    m.fetchAll();
    EXPECT_EQ(shown(), (QStringList{"A: 01*", "  甲: 001", "  丙: 002", "  戊: 003", "B: 02", "  乙: 001", "  丁: 002"}));
    EXPECT_EQ(m.rowCount(m.indexOf(na)), 3);
    EXPECT_EQ(m.data(m.index(2, 0, m.indexOf(na))).toString(), QStringLiteral("戊: 003"));
    EXPECT_EQ(m.findKey(QStringLiteral("903ID")), nodeNamed(QStringLiteral("戊: 003")));
    // Removing the selected node hands the selection to the sibling after it, 戊, which moves up
    // from row 2 to row 1.
    m.setSelected(a2);
    m.removeNode(a2);
    EXPECT_EQ(shown(), (QStringList{"A: 01", "  甲: 001", "  戊: 003*", "B: 02", "  乙: 001", "  丁: 002"}));
    EXPECT_EQ(m.findKey(QStringLiteral("901ID")), -1);
    EXPECT_EQ(m.parent(m.index(1, 0, m.indexOf(na))), m.indexOf(na));
    // The children go with their parent, keys included, and the selection passes to B. Three nodes
    // remain: B and its two children.
    m.removeNode(na);
    EXPECT_EQ(shown(), (QStringList{"B: 02*", "  乙: 001", "  丁: 002"}));
    EXPECT_EQ(m.findKey(QStringLiteral("903ID")), -1);
    EXPECT_EQ(m.nodeCount(), 3);
}

}  // namespace
