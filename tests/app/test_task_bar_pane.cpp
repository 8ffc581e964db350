// The task bar: its layout arithmetic, the view mode kept between runs, the renames of storage
// places, departments and account books, task switching, and the right-button menus.

#include "app/ui/functions_not_built.h"
#include "platform/ui/grid_common.h"
#include "tests/support/fresh_session.h"
#include "tests/app/panel_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace biz;

namespace {

// Tests the task bar from its layout arithmetic up to its effect on the database. The fixtures
// build on each other: the base one puts a pane over the session and replaces its routines with a
// recorder, and the derived ones add account books to rename or parked tasks to switch between. A
// test sets the current task, selects an item and calls a handler of the pane or sends it input.
// It then compares messages, tables, the session's current task and the recorded calls. That call
// list is shared with the fixture's own hooks and is compared in order, so it must be cleared
// after any preparation that adds to it.
const QString kNoRight = QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系");

TEST(TaskBarLayout, ListBelowTheButtonsAndNeverSmallerThan1632) {
    const struct {
        int width, height;
        TaskBarLayout expected;
    } cases[] = {
        {1000, 1000,
         {1632, 1632, QRect(0, 0, 1632, 345), QRect(50, 680, 1440, 687),
          {QRect(60, 360, 360, 300), QRect(425, 360, 360, 300), QRect(785, 360, 360, 300)}, QRect(1145, 360, 360, 300)}},
        {2640, 7575,
         {2640, 7575, QRect(0, 0, 2640, 345), QRect(50, 680, 2448, 6630),
          {QRect(60, 360, 360, 300), QRect(425, 360, 360, 300), QRect(785, 360, 360, 300)}, QRect(1145, 360, 360, 300)}},
    };
    // The inputs are width, height, 345 for the picture and 300 for the buttons. Buttons start at
    // 345 + 15 = 360 and the list at 360 + 300 + 20 = 680. The list is 192 narrower and 945 lower
    // than the bar: 2640 gives 2448, 7575 gives 6630. A bar of 1000 by 1000 is first raised to
    // 1632, giving 1440 by 687.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const TaskBarLayout l = taskBarLayout({c.width, c.height, 345, 300});
        EXPECT_EQ(l.width, c.expected.width);
        EXPECT_EQ(l.height, c.expected.height);
        EXPECT_EQ(l.image1, c.expected.image1);
        EXPECT_EQ(l.listView, c.expected.listView);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(l.command1[i], c.expected.command1[i]) << i;
        EXPECT_EQ(l.command2, c.expected.command2);
    }
}

// The task bar's routines, recording what the bar asks of them.
class RecordingTaskBarRoutines : public TaskBarRoutines {
public:
    // Keeps a reference, not a copy, so the list must outlive this object and entries mix in order
    // with those other parts of the fixture add.
    explicit RecordingTaskBarRoutines(QStringList& calls) : calls_(calls) {}
    // Off by default so that tests comparing the whole call list need not allow for refreshes.
    bool queryViews = false;  // whether refreshQueryView is recorded
    void showRecord() override { calls_ << QStringLiteral("record"); }
    void refreshQueryView() override {
        if (queryViews) calls_ << QStringLiteral("queryView");
    }
    void recordCommand(const QString& menu, const QString& item) override {
        calls_ << QStringLiteral("command:") + menu + QLatin1Char(':') + item;
    }

private:
    QStringList& calls_;
};

class TaskBarPaneTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        // Set before the pane is built, so that nothing the pane asks for while loading goes to
        // other routines.
        testsupport::session().app().setTaskBarRoutines(&routines);
        bar = std::make_unique<TaskBarPane>(testsupport::session());
    }
    void TearDown() override {
        // The pane works on the session, so it goes before the base fixture takes its surroundings
        // down.
        bar.reset();
        PanelTest::TearDown();
    }
    // The base class is constructed first, so its call list already exists when this member binds
    // to it.
    RecordingTaskBarRoutines routines{calls};

    TaskListView& list() { return *bar->probe().list; }
    // An unknown key gives an invalid index, which clears the current item instead of failing.
    void select(const QString& key) { list().setCurrentIndex(list().findKey(key)); }
    QString label(const QString& key) { return TaskListView::text(list().findKey(key)); }
    // Takes the first column of each row, in the order the query returns them; several tests rely
    // on that order without an Order By.
    QStringList values(const QString& sql) {
        QStringList out;
        for (const QStringList& row : queryRows(dataDb(), sql)) out << row.first();
        return out;
    }

    std::unique_ptr<TaskBarPane> bar;
};

TEST_F(TaskBarPaneTest, TheViewModeIsStoredAndComesBackAfterARestart) {
    EXPECT_EQ(setting(QStringLiteral("系统临时数据"), QStringLiteral("Form2.ListView1.View")), QStringLiteral("2"))
        << "the first load stores the list's present mode";
    bar->probe().viewButtons[0]->click();
    EXPECT_EQ(bar->View(), lvwIcon);
    // Destroying the pane and building another over the same session stands for a restart. The
    // setting is read in between, when no pane is alive to supply the answer.
    bar.reset();
    EXPECT_EQ(setting(QStringLiteral("系统临时数据"), QStringLiteral("Form2.ListView1.View")), QStringLiteral("0"));
    bar = std::make_unique<TaskBarPane>(testsupport::session());
    EXPECT_EQ(bar->View(), lvwIcon);
    EXPECT_EQ(bar->probe().list->viewMode(), QListView::IconMode);
    bar->SetViewMode(7);
    EXPECT_EQ(bar->View(), lvwIcon) << "an unknown mode changes nothing";
}

// The pane shows the task bar's list as it changes and hands the user's selection back to it.
TEST_F(TaskBarPaneTest, TheListShowsTheModelAndReportsTheSelection) {
    TaskBarList& model = testsupport::session().workspace().taskBarList();
    model.setItems({{QStringLiteral("K1"), QStringLiteral("一"), QStringLiteral("购进制单")},
                    {QStringLiteral("K2"), QStringLiteral("二"), QStringLiteral("批发制单")}});
    ASSERT_EQ(list().count(), 2);
    // Nothing was selected by hand: filling the list makes its first item current.
    EXPECT_EQ(TaskListView::key(list().currentIndex()), QStringLiteral("K1"));
    EXPECT_EQ(TaskListView::tag(list().item(1)), QStringLiteral("批发制单"));

    select(QStringLiteral("K2"));
    EXPECT_EQ(model.selectedKey(), QStringLiteral("K2"));
    // The text goes to the model's selected item, which the line above has just moved to K2. The
    // view must follow without being refilled.
    model.setSelectedText(QStringLiteral("二号"));
    EXPECT_EQ(label(QStringLiteral("K2")), QStringLiteral("二号"));
    model.add({QStringLiteral("K3"), QStringLiteral("三"), {}});
    EXPECT_EQ(label(QStringLiteral("K3")), QStringLiteral("三"));
    // Adding an item must not move the selection off K2.
    EXPECT_EQ(TaskListView::key(list().currentIndex()), QStringLiteral("K2"));

    // A second pane over the same list shows what the list holds.
    bar = std::make_unique<TaskBarPane>(testsupport::session());
    // The new pane is built before the assignment destroys the old one, so for a moment both use
    // the same list. Neither step may change its items or its selection.
    EXPECT_EQ(list().count(), 3);
    EXPECT_EQ(TaskListView::key(list().currentIndex()), QStringLiteral("K2"));
    model.setItems({});
    EXPECT_EQ(list().count(), 0);
}

TEST_F(TaskBarPaneTest, StoragePlacesAndDepartmentsAreRenamedTrimmedAndNeverBlank) {
    data(QStringLiteral("Insert Into Huo4Wei4([Index],T22) Values('ID7','一号库')"));
    data(QStringLiteral("Insert Into Huo4Wei4([Index],T22) Values('ID8','二号库')"));
    data(QStringLiteral("Insert Into Bu4Men2([Index],T21) Values('ID3','财务部')"));
    const struct {
        const char* kind;
        const char* key;
        const char* typed;
        const char* message;  // "" for none
        const char* stored;   // what the record holds afterwards
        const char* sql;
    } cases[] = {
        {"货位维护", "ID7", "   ", "货位名称不能为空！", "一号库", "Select T22 From Huo4Wei4 Where [Index] = 'ID7'"},
        {"货位维护", "ID7", "  新库 ", "", "新库", "Select T22 From Huo4Wei4 Where [Index] = 'ID7'"},
        {"货位维护", "ID7", "A'B", "", "A'B", "Select T22 From Huo4Wei4 Where [Index] = 'ID7'"},
        {"部门维护", "ID3", "", "部门名称不能为空！", "财务部", "Select T21 From Bu4Men2 Where [Index] = 'ID3'"},
        {"部门维护", "ID3", " 销售部 ", "", "销售部", "Select T21 From Bu4Men2 Where [Index] = 'ID3'"},
    };
    // The cases run in order on the same records, so each starts from the name the one before
    // stored: ID7 goes from 一号库 to 新库 and then to A'B. The apostrophe checks that a typed quote
    // does not break the update.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " \"" + c.typed + "\"");
        ui().clear();
        setTask(QString::fromUtf8(c.kind));
        list().clear();
        // The label is taken from the record, so after a refused name both must still show this
        // old value.
        const QString before = values(QString::fromUtf8(c.sql)).value(0);
        list().addItem(QString::fromUtf8(c.key), before);
        select(QString::fromUtf8(c.key));
        bar->commitLabelEdit(QString::fromUtf8(c.typed));
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(ui().messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_EQ(values(QString::fromUtf8(c.sql)), QStringList{QString::fromUtf8(c.stored)});
        EXPECT_EQ(label(QString::fromUtf8(c.key)), QString::fromUtf8(c.stored));
    }
    // The neighbouring place keeps its name, which shows the update was limited to the selected
    // key.
    EXPECT_EQ(values(QStringLiteral("Select T22 From Huo4Wei4 Where [Index] = 'ID8'")), QStringList{QStringLiteral("二号库")});

    // A place another station removed meanwhile: nothing is written, the old label stays.
    setTask(QStringLiteral("货位维护"));
    list().clear();
    list().addItem(QStringLiteral("ID99"), QStringLiteral("旧名"));
    select(QStringLiteral("ID99"));
    bar->commitLabelEdit(QStringLiteral("别名"));
    EXPECT_EQ(label(QStringLiteral("ID99")), QStringLiteral("旧名"));
    // The typed name must not turn up under another key either, so a missing record is not
    // replaced by a new one.
    EXPECT_TRUE(values(QStringLiteral("Select T22 From Huo4Wei4 Where T22 = '别名'")).isEmpty());
}

// Sets up two account books, A with two entries and B with one, and selects A. A book has no
// separate identifier: its name links it to its entries in Zhang4Bu2_All, and its list key is the
// name followed by ID. A rename therefore has to change both tables and the key together.
class BookRenameTest : public TaskBarPaneTest {
protected:
    void SetUp() override {
        TaskBarPaneTest::SetUp();
        if (HasFatalFailure()) return;
        // Books already in the database would appear in the exact lists the tests compare.
        data(QStringLiteral("Delete From Zhang4Bu2"));
        data(QStringLiteral("Delete From Zhang4Bu2_All"));
        for (const char* book : {"A", "B"}) data(QStringLiteral("Insert Into Zhang4Bu2(T148) Values('%1')").arg(QLatin1String(book)));
        for (const char* book : {"A", "A", "B"})
            data(QStringLiteral("Insert Into Zhang4Bu2_All(T148) Values('%1')").arg(QLatin1String(book)));
        setTask(QStringLiteral("帐簿维护"), QStringLiteral("Zhang2Bu4Zhi1Liao4Wei2Hu4"));
        list().addItem(QStringLiteral("AID"), QStringLiteral("A"));
        list().addItem(QStringLiteral("BID"), QStringLiteral("B"));
        select(QStringLiteral("AID"));
    }
    QStringList books() { return values(QStringLiteral("Select T148 From Zhang4Bu2")); }
    QStringList entries() { return values(QStringLiteral("Select T148 From Zhang4Bu2_All")); }
};

TEST_F(BookRenameTest, ABookRenameMovesItsEntriesAndItsKey) {
    bar->commitLabelEdit(QStringLiteral(" C "));
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    // The typed name had blanks around it and is stored trimmed. The renamed row keeps its place
    // before B, as it is updated and not deleted and inserted again.
    EXPECT_EQ(books(), (QStringList{QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("B")}));
    // The key follows the name, so AID becomes CID; a lookup by the old key must now fail.
    ASSERT_TRUE(list().findKey(QStringLiteral("CID")).isValid());
    EXPECT_EQ(label(QStringLiteral("CID")), QStringLiteral("C"));
    EXPECT_FALSE(list().findKey(QStringLiteral("AID")).isValid());
    EXPECT_EQ(calls, QStringList{QStringLiteral("record")}) << "the book is shown again";
}

TEST_F(BookRenameTest, ExistingOwnAndBlankNamesAreRefused) {
    const struct {
        const char* typed;
        // A book's own name counts as taken too, even unchanged. The entry with blanks around A
        // shows that trimming comes before the comparison.
        const char* message;
    } cases[] = {{"B", "此帐簿已经存在。"}, {"A", "此帐簿已经存在。"}, {" A ", "此帐簿已经存在。"}, {"  ", "帐簿名称不能为空！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui().clear();
        bar->commitLabelEdit(QString::fromUtf8(c.typed));
        EXPECT_EQ(ui().messageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(ui().lastMessage().title, QStringLiteral("帐簿维护"));
        // A refusal changes neither table, so each case starts from the same state and their order
        // does not matter.
        EXPECT_EQ(books(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(label(QStringLiteral("AID")), QStringLiteral("A"));
    }
}

TEST_F(BookRenameTest, AFailureBetweenTheTwoUpdatesLeavesTheOldName) {
    // Without the entries table that half of the rename cannot succeed. The book table must then
    // still read A, or the book would be cut off from its entries.
    dataDb().TableDefs().Delete(QStringLiteral("Zhang4Bu2_All"));
    // The failure is reported in a message and then ends the program, which shows up here as an
    // exception.
    EXPECT_THROW(bar->commitLabelEdit(QStringLiteral("C")), platform::ProgramEnded);
    EXPECT_TRUE(ui().lastMessage().text.startsWith(QStringLiteral("Menu.bjfadel   "))) << ui().lastMessage().text.toStdString();
    EXPECT_EQ(books(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(list().findKey(QStringLiteral("AID")).isValid());
}

TEST_F(BookRenameTest, TheRenameCommandEditsTheLabelInPlace) {
    // The label editor is a child widget of the list, so the pane is shown before editing starts.
    bar->show();
    bar->Menu_RenZB_Click();
    auto* editor = list().findChild<QLineEdit*>();
    ASSERT_TRUE(editor) << "the label is being edited";
    editor->setText(QStringLiteral("D"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // Qt's item delegates put off the commit after Return to the event loop, so the rename may not
    // have happened when sendEvent returns.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(books(), (QStringList{QStringLiteral("D"), QStringLiteral("B")}));
    EXPECT_EQ(label(QStringLiteral("DID")), QStringLiteral("D"));
}

// Parks a purchase and a wholesale document, reads both into the list and makes the purchase
// document current. The user has the rights to both kinds and to queries, so a test of refusals
// has to take rights away.
class TaskSwitchTest : public TaskBarPaneTest {
protected:
    void SetUp() override {
        TaskBarPaneTest::SetUp();
        if (HasFatalFailure()) return;
        logInWithRights(paneltest::allRights() + QStringLiteral("查询;"));
        park(QStringLiteral("购进制单"), QStringLiteral("JHD00000001"));
        park(QStringLiteral("批发制单"), QStringLiteral("PFD00000002"));
        SyncTaskList(testsupport::session().workspace(), TaskListSync::Read);
        setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000001"));
        gridHolds(4);
        // Parking and setting the task may have left entries, and the tests compare the list from
        // its start.
        calls.clear();
    }
};

TEST_F(TaskSwitchTest, ADoubleClickParksOrDiscardsTheCurrentTaskAndRestoresTheChosenOne) {
    ASSERT_EQ(list().count(), 2);
    select(QStringLiteral("PFD00000002"));
    // The question asks whether to delete the task being left, so No means keep it. The answer is
    // set beforehand because the question comes up inside the double click.
    ui().answer(platform::vbNo);
    bar->ListView1_DblClick();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("删除购进制单（JHD00000001）单据吗？")});
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("批发制单"));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("PFD00000002"));
    // The order matters: the task being left is saved before the chosen one is restored, or its
    // lines would be replaced in the grid unsaved.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("save"), QStringLiteral("restore:PFD00000002")}));
    EXPECT_EQ(parkedKeys(), (QStringList{QStringLiteral("JHD00000001"), QStringLiteral("PFD00000002")}));

    // Yes discards the task being left; the switch still goes to the task double-clicked, though
    // the list was filled again meanwhile.
    setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000001"));
    select(QStringLiteral("PFD00000002"));
    ui().answer(platform::vbYes);
    bar->ListView1_DblClick();
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("PFD00000002"));
    // After Yes the purchase document is gone from the parked tasks, while the chosen one stays
    // parked although it is now current.
    EXPECT_EQ(parkedKeys(), QStringList{QStringLiteral("PFD00000002")});
}

// Every way into a task the task bar offers asks the user's right to the task's kind, as the
// function panel does; refused, the rights warning is all that happens.
TEST_F(TaskSwitchTest, AWayIntoATaskWithoutItsRightIsRefusedAndChangesNothing) {
    park(QStringLiteral("查询"), QStringLiteral("CXD00000003"));
    park(QStringLiteral("柜台零售"), QStringLiteral("LSD00000004"));
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Read);
    const CurrentTask own{TaskKindId::CounterRetail, QStringLiteral("LSD00000004")};
    setTask(kindName(own.kind), own.key);
    // The group keeps the right to the task it is in, so a refusal below can only come from the
    // kind it tries to enter.
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = '柜台零售;'"));
    const QStringList listed = parkedKeys();
    bar->show();
    // The clicks below need real item positions, so the shown pane gets time to lay itself out.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // A double click as the user's: the item pressed first, then the double click on it.
    const auto doubleClick = [this](const QString& key) {
        const QPoint at = list().visualRect(list().findKey(key)).center();
        QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };

    // A settlement is the one current task the switch treats apart: it keeps no working table.
    const CurrentTask settlement{TaskKindId::Settlement, QStringLiteral("JSD00000005")};
    // A way consists of the key selected beforehand, the input that tries to enter the task and,
    // if needed, another current task. Discarding is included because it is refused by the same
    // right.
    const struct {
        const char* way;
        const char* key;
        std::function<void(const QString& key)> act;
        const CurrentTask* current = nullptr;  // the counter-retail task unless given
    } ways[] = {
        {"double click", "PFD00000002", doubleClick},
        {"double click under a settlement", "PFD00000002", doubleClick, &settlement},
        {"double click on a query", "CXD00000003", doubleClick},
        {"Enter", "JHD00000001", [&](const QString&) { QTest::keyClick(&list(), Qt::Key_Return); }},
        {"放弃", "JHD00000001",
         [&](const QString&) {
             // Stands in for the user's choice in the menu the next line opens.
             choose = [](QMenu& menu) { return paneltest::findAction(menu, QStringLiteral("放弃(&Q)")); };
             bar->ListView1_MouseUp(2, QPoint(10, 10));
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const QString key = QString::fromUtf8(w.key);
        const CurrentTask current = w.current ? *w.current : own;
        setTask(kindName(current.kind), current.key);
        ui().clear();
        calls.clear();
        select(key);
        w.act(key);
        // Exactly one message: the right is asked before the question about deleting the current
        // task, which must not come up at all.
        EXPECT_EQ(ui().messageTexts(), QStringList{kNoRight});
        EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
        EXPECT_EQ(testsupport::session().workspace().currentTask(), current);
        EXPECT_TRUE(callsOf(QStringLiteral("save")).isEmpty());
        EXPECT_TRUE(callsOf(QStringLiteral("restore")).isEmpty());
        EXPECT_EQ(parkedKeys(), listed);
        // The parked task's table bears its key as name. Checking the list alone would miss a
        // discard that dropped the table before being refused.
        EXPECT_TRUE(dataDb().TableDefs().Exists(key));
    }

    // With the right, Enter takes the task up as a double click does.
    data(QStringLiteral("Update Zhu Set Quan2Xian4 = '柜台零售;批发制单;'"));
    ui().clear();
    ui().answer(platform::vbNo);
    select(QStringLiteral("PFD00000002"));
    QTest::keyClick(&list(), Qt::Key_Return);
    // The deletion question appearing shows that the right was granted this time and the switch
    // went ahead.
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("删除柜台零售（LSD00000004）单据吗？")});
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("PFD00000002"));
}

TEST_F(TaskSwitchTest, DoubleClickingTheCurrentTaskRestoresItAfterNo) {
    select(QStringLiteral("JHD00000001"));
    ui().answer(platform::vbNo);
    bar->ListView1_DblClick();
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000001"));
    // Saving comes first here too, so the restore brings back the task just saved and not an older
    // state.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("save"), QStringLiteral("restore:JHD00000001")}));
}

TEST_F(TaskSwitchTest, NoSwitchUnderMasterDataAndNoQuestionUnderASettlement) {
    setTask(QStringLiteral("货位维护"), QStringLiteral("Huo4Wie4Wei2Hu4Temp"));
    select(QStringLiteral("PFD00000002"));
    bar->ListView1_DblClick();
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("货位维护"));
    EXPECT_TRUE(calls.isEmpty());

    setTask(QStringLiteral("结算"), QStringLiteral("JSD00000005"));
    // The wholesale document selected above is still current in the list; only the current task
    // has changed to a settlement.
    bar->ListView1_DblClick();
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("PFD00000002"));
    // No question does not mean no saving: the save step still runs before the restore.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("save"), QStringLiteral("restore:PFD00000002")}));
}

TEST_F(TaskSwitchTest, AQueryViewIsRefreshedEvenFromAnEmptyList) {
    // Switched on here because the refresh is the very call under test.
    routines.queryViews = true;
    list().clear();
    setTask(QStringLiteral("查询"), QStringLiteral("CXD00000001"));
    bar->ListView1_DblClick();
    // With no item to switch to, the refresh must still come, so it cannot depend on a selection.
    EXPECT_EQ(calls, QStringList{QStringLiteral("queryView")});
}

TEST_F(TaskSwitchTest, TheRightButtonOpensTheKindsMenu) {
    // A document or query: the task menu, whose item discards the selected task.
    select(QStringLiteral("PFD00000002"));
    choose = [](QMenu& menu) { return paneltest::findAction(menu, QStringLiteral("放弃(&Q)")); };
    bar->ListView1_MouseUp(2, QPoint(10, 10));
    EXPECT_EQ(callsOf(QStringLiteral("menu:")), QStringList{QStringLiteral("menu:WorkS")});
    // The selected document is discarded, not the current one: the purchase document was current
    // and stays parked.
    EXPECT_EQ(parkedKeys(), QStringList{QStringLiteral("JHD00000001")});

    // Storage places: the place menu; the initial-stock store cannot be renamed.
    calls.clear();
    setTask(QStringLiteral("货位维护"), QStringLiteral("Huo4Wie4Wei2Hu4Temp"));
    list().clear();
    list().addItem(QStringLiteral("All"), QStringLiteral("初装库"));
    select(QStringLiteral("All"));
    choose = [](QMenu& menu) { return paneltest::findAction(menu, QStringLiteral("修改货位名称")); };
    bar->ListView1_MouseUp(2, QPoint(10, 10));
    EXPECT_EQ(callsOf(QStringLiteral("menu:")), QStringList{QStringLiteral("menu:Huo4Wei4")});
    // The refusal is a beep without a message, and no label editor opens. The key All marks this
    // store.
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_FALSE(list().findChild<QLineEdit*>());

    // The program's record commands: a new storage place is listed.
    testsupport::session().app().setTaskBarRoutines(&programTaskBarRoutines(testsupport::session()));
    choose = [](QMenu& menu) { return paneltest::findAction(menu, QStringLiteral("增加货位")); };
    // The recorder would only note the command. With the program's own routines in place, the menu
    // item really adds a record.
    bar->ListView1_MouseUp(2, QPoint(10, 10));
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    // The store listed above plus the new place, which is appended after it.
    ASSERT_EQ(testsupport::session().workspace().taskBarList().count(), 2);
    EXPECT_EQ(testsupport::session().workspace().taskBarList().items().at(1).text, QStringLiteral("新货位"));

    // Only the right button opens a menu.
    calls.clear();
    bar->ListView1_MouseUp(1, QPoint(10, 10));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(TaskSwitchTest, ArrowKeysShowTheNewlySelectedRecord) {
    // The handler is called directly, so the selection does not move; the record shown is that of
    // the item already current.
    bar->ListView1_KeyUp(40);
    EXPECT_EQ(calls, QStringList{QStringLiteral("record")});
    EXPECT_EQ(testsupport::session().workspace().taskBarList().shownRecordKey(), TaskListView::key(list().currentIndex()));
    calls.clear();
    // Two cases share the one check below: a key that is not an arrow while an item is selected,
    // and an arrow key when the list is empty. Neither may show a record.
    bar->ListView1_KeyUp(65);
    list().clear();
    bar->ListView1_KeyUp(38);
    EXPECT_TRUE(calls.isEmpty());
}

}  // namespace
