// The tree pane on screen (offscreen): the model in its tree view, a drag of the pressed account
// onto another, a label edit typed into the view's edit box, Enter and the right button.

#include "data/field_dictionary.h"
#include "data/operation_log.h"
#include "masters/ui/tree_pane.h"
#include "workspace/main_window_view.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/support/property_rows.h"
#include "tests/support/database_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The main window as the pane sees it: its places and visibility, recorded.
class PaneWindow : public biz::IdleMainWindowView {
public:
    // Pane 6 is the one this window keeps track of. Other numbers are reported as hidden, and
    // changes to them are dropped.
    bool paneVisible(int number) const override { return number == 6 && treeShown; }
    void setPaneVisible(int number, bool visible) override {
        if (number == 6) treeShown = visible;
    }
    // Answers with the same rectangle whatever number is asked for.
    QRect paneGeometry(int) const override { return treePlace; }
    void setPaneGeometry(int number, const QRect& twips) override {
        if (number == 6) treePlace = twips;
    }
    // Changes the size alone; the top left corner stays, which the settlement test relies on.
    void resizePane(int number, const QSize& twips) override {
        if (number == 6) treePlace.setSize(twips);
    }

    bool treeShown = true;
    QRect treePlace{100, 200, 4000, 3000};
};

// Gives each test a shown pane over a chart of exactly two top accounts, 1001 and 1002, with
// helpers that find nodes by their full text.
class TreePaneTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp() merely returns from that function, so it has to be
        // checked before the database is used.
        if (HasFatalFailure()) return;
        // Emptied so that row counts and looked-up texts depend on nothing but the rows a test
        // writes.
        for (const char* table : {"Shang1Pin3Fen1Lei4", "Zhang4Ben3", "Zhang4Bu2_All"})
            data(QStringLiteral("Delete From ") + QString::fromLatin1(table));
        // Written before the pane exists, because the tests expect the accounts in it without
        // calling a load.
        cash = account(QStringLiteral("1001"), QStringLiteral("现金"));
        bank = account(QStringLiteral("1002"), QStringLiteral("银行"));
        pane = std::make_unique<biz::TreePane>(session().workspace());
        pane->resize(300, 400);
        pane->show();
        // Clicks are aimed at row positions, which need a window that is really up and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    void TearDown() override {
        // The pane was built on the session's workspace, so it goes before the base class takes
        // its own setup down.
        pane.reset();
        DatabaseTest::TearDown();
    }
    // Adds a top account with a blank T86 and returns its NoS. Reading the highest NoS works
    // because nothing else inserts between the two statements.
    qint64 account(const QString& number, const QString& name) {
        data(QStringLiteral("Insert Into Zhang4Ben3 ([Index], Name, Index_ID, T86) Values (?, ?, '0', ' ')"), {number, name});
        return queryRows(dataDb(), QStringLiteral("Select Max(NoS) From Zhang4Ben3")).first().first().toLongLong();
    }
    QTreeView* view() { return pane->probe().tree; }
    // Searches from the first top row down through the children for an exact text. An invalid
    // index means no such node, which tests also use to prove that a node is gone.
    QModelIndex row(const QString& text) {
        const QModelIndexList found = view()->model()->match(view()->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                             Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }
    // The point is in viewport coordinates, so events built from it must be sent to
    // view()->viewport(), not to the view.
    QPoint at(const QString& text) { return view()->visualRect(row(text)).center(); }

    std::unique_ptr<biz::TreePane> pane;
    qint64 cash = 0, bank = 0;
};

// The drag mode of the view follows the loaded tree, so loading the classes has to take back what
// the accounts allowed.
TEST_F(TreePaneTest, FirstShownItHoldsTheChartOfAccounts) {
    EXPECT_EQ(pane->controller().model().content(), biz::KindTree::Accounts);
    EXPECT_EQ(view()->currentIndex(), row(QStringLiteral("1001: 现金")));
    EXPECT_EQ(view()->dragDropMode(), QAbstractItemView::DragDrop);
    pane->loadGoodsClassTree(QString());
    EXPECT_EQ(view()->dragDropMode(), QAbstractItemView::NoDragDrop);
    EXPECT_FALSE(view()->acceptDrops());
}

TEST_F(TreePaneTest, TheMessageLineShowsAndLogs) {
    pane->setMessage(QStringLiteral("科目编号重复。"));
    EXPECT_EQ(pane->probe().message->text(), QStringLiteral("科目编号重复。"));
    EXPECT_EQ(session().data().operationLog().lastAction, QStringLiteral("科目编号重复。"));
    // A key pressed in the tree clears the line; the log was checked before that.
    QTest::keyClick(view(), Qt::Key_A);
    EXPECT_EQ(pane->probe().message->text(), QString());
}

// The drag events are sent by hand, since a real drag would run its own event loop and wait for
// the mouse.
TEST_F(TreePaneTest, DragThePressedAccountOntoAnother) {
    // The press selects 1002, the account to be moved; the events below supply the target.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at(QStringLiteral("1002: 银行")));
    EXPECT_EQ(pane->controller().model().node(pane->controller().model().selected()).text, QStringLiteral("1002: 银行"));
    // mimeData() hands ownership to the caller, and the events keep a bare pointer to it, so it
    // has to outlive all three.
    std::unique_ptr<QMimeData> mime(view()->model()->mimeData({row(QStringLiteral("1002: 银行"))}));
    const QPoint target = at(QStringLiteral("1001: 现金"));
    QDragEnterEvent enter(target, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(target, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &move);
    QDropEvent drop(QPointF(target), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &drop);
    // The table is checked first: the Index_ID of 1002 must now be the NoS of 1001 as text, in
    // place of "0".
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select Index_ID From Zhang4Ben3 Where NoS = ?"), {runtime::Variant(double(bank))}),
              (QList<QStringList>{{QString::number(cash)}}));
    // 1002 is now a child, so the tree is unfolded before it is looked up below 1001.
    view()->expandAll();
    EXPECT_EQ(row(QStringLiteral("1002: 银行")).parent(), row(QStringLiteral("1001: 现金")));
}

// Runs one edit to its end and abandons a second, checking each time the node text, which is made
// of number and name although just one of them is edited.
TEST_F(TreePaneTest, LabelEditTypedIntoTheView) {
    session().workspace().setCurrentTask({biz::TaskKindId::AccountDetail, QString()});
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at(QStringLiteral("1002: 银行")));
    pane->controller().run(biz::TreeCommand::RenameAccount);
    QTest::qWait(20);  // the edit box opens after the command
    // The box is a child widget the view creates for the edit. It offers the name alone, "银行",
    // without the "1002: " of the node.
    auto* editor = view()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("银行"));
    EXPECT_EQ(row(QStringLiteral("1002: 银行")).data().toString(), QStringLiteral("1002: 银行"));  // the node keeps its text
    editor->setText(QStringLiteral("工商银行"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(20);  // the delegate commits after the key
    EXPECT_EQ(queryRows(dataDb(), QStringLiteral("Select Name From Zhang4Ben3 Where NoS = ?"), {runtime::Variant(double(bank))}),
              (QList<QStringList>{{"工商银行"}}));
    EXPECT_TRUE(row(QStringLiteral("1002: 工商银行")).isValid());

    // Abandoned: nothing is written, the node keeps its full text.
    pane->controller().run(biz::TreeCommand::RenumberAccount);
    QTest::qWait(20);
    // Looked up again because the first box was closed by the commit; the old pointer must not be
    // used.
    editor = view()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("9999"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::qWait(20);
    EXPECT_TRUE(row(QStringLiteral("1002: 工商银行")).isValid());
    // -1 means that no node is being edited, so Escape has also ended the edit in the model.
    EXPECT_EQ(pane->controller().model().editedNode(), -1);
}

TEST_F(TreePaneTest, EnterPicksAndDoesNotReachTheTree) {
    testsupport::FakeLineGridView grid;
    session().workspace().setCurrentTask({biz::TaskKindId::AccountBooks, QStringLiteral("Zhang2Bu4Zhi1Liao4Wei2Hu4")});
    // The bar lines are matched by caption, so the captions come from the field dictionary instead
    // of being written out here.
    const QString name = biz::FieldCaption(session().data(), "T150");
    const QString number = biz::FieldCaption(session().data(), "T155");
    testsupport::setBarLines({{name, ""}, {number, ""}});
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at(QStringLiteral("1002: 银行")));
    // Enter splits "1002: 银行" over the two lines, name and number. The comparison with a single
    // "reread" also proves that the grid was asked once and for nothing else.
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(testsupport::barLines(), (QStringList{name + "=银行", number + "=1002"}));
    EXPECT_EQ(grid.calls, QStringList{"reread"});
}

// Chooses the item with this caption in the popup that opens next, and records the popup's shown
// captions and the tree's current node while the popup is up.
struct NextPopup {
    // The timer is set before the click, because an open popup runs its own event loop and the
    // test gets no turn until it closes; the timer fires inside that loop. The callback writes
    // into this object, which therefore has to live until the popup has been handled.
    NextPopup(QTreeView* view, const QString& choice) {
        QTimer::singleShot(0, [this, view, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a popup nothing is recorded, and the empty `seen` and `current` let the test
            // notice it.
            if (!menu) return;
            current = view->currentIndex().data().toString();
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isVisible()) seen << a->text();
                if (a->text() == choice) chosen = a;
            }
            // Closed first, so that the command does not run under an open menu.
            menu->close();
            if (chosen) chosen->trigger();
        });
    }
    QStringList seen;
    QString current;
};

// Checks the popup offered for an account detail task, one item that must be absent included, and
// that the chosen command really adds a node.
TEST_F(TreePaneTest, RightButtonRaisesThePopupOfTheKind) {
    session().workspace().setCurrentTask({biz::TaskKindId::AccountDetail, QString()});
    NextPopup popup(view(), QStringLiteral("增加科目(&A)"));
    QTest::mouseClick(view()->viewport(), Qt::RightButton, Qt::NoModifier, at(QStringLiteral("1002: 银行")));
    QTest::qWait(50);
    EXPECT_EQ(popup.seen.first(), QStringLiteral("修改科目编号"));
    EXPECT_TRUE(popup.seen.contains(QStringLiteral("借贷方向")));
    EXPECT_FALSE(popup.seen.contains(QStringLiteral("可否支付")));
    EXPECT_TRUE(row(QStringLiteral("科目编号: 空科目")).isValid());
}

// In both trees the node under the pointer is selected before the popup opens, so that its
// commands act on the node the user clicked, not on the one selected before.
TEST_F(TreePaneTest, TheRightButtonSelectsTheNodeUnderThePointerFirst) {
    data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 ([Index], Name, Index_ID) Values ('01', '五金', 0)"));
    data(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 ([Index], Name, Index_ID) Values ('02', '木材', 0)"));
    // Each case selects `kept` with the left button, then deletes through a right click on
    // `clicked`. A popup acting on the earlier selection would delete the wrong row.
    const struct {
        biz::TaskKindId kind;
        QString kept, clicked, command;
        QString table;
    } cases[] = {
        {biz::TaskKindId::AccountDetail, QStringLiteral("1001: 现金"), QStringLiteral("1002: 银行"), QStringLiteral("删除科目(&D)"),
         QStringLiteral("Zhang4Ben3")},
        {biz::TaskKindId::PurchaseDocument, QStringLiteral("五金: 01"), QStringLiteral("木材: 02"), QStringLiteral("删除类(&D)"),
         QStringLiteral("Shang1Pin3Fen1Lei4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // The kind is set before the load and the click, as the popup depends on the current task.
        session().workspace().setCurrentTask({c.kind, QStringLiteral("KEY00000001")});
        if (c.kind == biz::TaskKindId::AccountDetail) pane->loadAccountTree();
        else pane->loadGoodsClassTree(QString());
        QTest::qWait(20);  // the view lays the new rows out
        ASSERT_TRUE(row(c.clicked).isValid());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at(c.kept));
        // Has to hold first: were `clicked` already current, the right click would prove nothing.
        ASSERT_EQ(view()->currentIndex(), row(c.kept));

        NextPopup popup(view(), c.command);
        QTest::mouseClick(view()->viewport(), Qt::RightButton, Qt::NoModifier, at(c.clicked));
        QTest::qWait(50);
        EXPECT_EQ(popup.current, c.clicked);
        EXPECT_FALSE(row(c.clicked).isValid());
        EXPECT_TRUE(row(c.kept).isValid());
        // One of the two rows is left, so the deletion reached the table and not just the tree.
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From ") + c.table), 1);
    }
    // The side ticks are those of the account clicked.
    data(QStringLiteral("Update Zhang4Ben3 Set T86 = ? Where [Index] = '1001'"),
         {biz::FieldCaption(session().data(), "T146")});
    // The first case deleted 1002, so it is written again, with a blank T86 unlike that of 1001.
    bank = account(QStringLiteral("1002"), QStringLiteral("银行"));
    session().workspace().setCurrentTask({biz::TaskKindId::AccountDetail, QString()});
    pane->loadAccountTree();
    QTest::qWait(20);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at(QStringLiteral("1002: 银行")));
    NextPopup sides(view(), QString());
    QTest::mouseClick(view()->viewport(), Qt::RightButton, Qt::NoModifier, at(QStringLiteral("1001: 现金")));
    QTest::qWait(50);
    // 1002 was selected before the right click, and its T86 is blank; the tick can come just from
    // 1001, the account clicked.
    EXPECT_TRUE(pane->controller().debitTicked());
}

// In a settlement the pane is a temporary picker that hides when the focus leaves it; in the
// account detail it stays. Both halves move the focus the same way, so the task kind makes the
// difference.
TEST_F(TreePaneTest, APickerInTheSettlementAndTheBooks) {
    PaneWindow window;
    session().workspace().setMainWindowView(&window);
    // The tree and a second widget share one window, so that the focus can pass from one to the
    // other.
    QWidget host;
    auto* other = new QWidget(&host);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(320, 0, 50, 50);
    pane->setParent(&host);
    host.resize(400, 420);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    session().workspace().setCurrentTask({biz::TaskKindId::Settlement, QStringLiteral("JSD00000001")});
    pane->showAccountTree();
    EXPECT_TRUE(window.treeShown);
    // From 4000 by 3000 to 3000 by 6000, with the corner still at 100, 200.
    EXPECT_EQ(window.treePlace, QRect(100, 200, 3000, 6000));
    view()->setFocus();
    // Lets the focus change be delivered before the next one is made.
    QApplication::processEvents();
    other->setFocus();  // another pane becomes active
    QApplication::processEvents();
    EXPECT_FALSE(window.treeShown);

    // In other kinds the pane keeps its place and stays.
    session().workspace().setCurrentTask({biz::TaskKindId::AccountDetail, QString()});
    // The first half left the pane hidden and resized, so both are set back to values that would
    // reveal a change.
    window.treeShown = true;
    window.treePlace = QRect(0, 0, 4000, 3000);
    pane->Form_Activate();
    view()->setFocus();
    QApplication::processEvents();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(window.treeShown);
    EXPECT_EQ(window.treePlace, QRect(0, 0, 4000, 3000));
    // A widget deletes its children, and `host` dies at the end of this test while `pane` belongs
    // to the fixture. Left inside, it would be deleted twice.
    pane->setParent(nullptr);
    // `window` is local too, and the workspace lives on into TearDown(), so it must not keep the
    // pointer.
    session().workspace().setMainWindowView(nullptr);
}

}  // namespace
