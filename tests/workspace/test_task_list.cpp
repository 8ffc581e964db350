// The task list and the lifecycle of tasks: registering and listing, resuming a suspended task
// or starting a new one, discarding and deleting with everything a task reserved.

#include "data/operation_log.h"
#include "tests/support/fresh_session.h"
#include "tests/support/fake_line_grid_view.h"
#include "tests/workspace/display_pane_view_fixture.h"
#include "tests/workspace/task_list_fixture.h"
#include "tests/workspace/workspace_fixture.h"
#include "tests/support/fresh_session.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/work_table.h"

using namespace biz;

namespace {

// The selection signal, the fake views, the recorded routines and the reset action all write into
// the one events list, so a test can compare the order in which the workspace touched them. A
// typical test opens tasks with openTask, calls one workspace function and then checks events for
// the order, traces for what is left in the databases, and the session for the current task.
class TaskListTest : public WorkspaceTest {
protected:
    void SetUp() override {
        // The base set-up comes before the connection, so nothing it does to the task bar list can
        // appear in events.
        WorkspaceTest::SetUp();
        // The handle is kept because the list belongs to the session's workspace and not to this
        // fixture, so TearDown has to cut the connection. The key is read from the list when the
        // signal arrives; with nothing selected the entry is "select " and no more.
        selections = QObject::connect(&testsupport::session().workspace().taskBarList(), &TaskBarList::selectionChanged,
                                      [this] { events << QStringLiteral("select ") + testsupport::session().workspace().taskBarList().selectedKey(); });
        // Each bind adds a whole entry, such as "line temp2 (table there)". The table is looked up
        // inside the bind, so the entry tells its state at that moment and not after the
        // operation.
        lineGrid.onBind = [this](const QString& connection, const QString& source) {
            EXPECT_FALSE(connection.isEmpty());
            events << QStringLiteral("line ") + source + boundTableState();
        };
        display.shown = true;
        // This hook extends the last entry instead of adding one: the fake pane has to write its
        // own "display ..." entry before it calls onBind, because last() needs a list that is not
        // empty.
        display.onBind = [this](const QString&, const QString&) { events.last() += boundTableState(); };
        testsupport::RecordingShell& shell = testsupport::recordingShell();
        // The kind is read when the reset runs. An entry "reset " with no name after it therefore
        // shows that the current task had already been cleared by then.
        shell.actions[QStringLiteral("reset")] = [this] { events << QStringLiteral("reset ") + testsupport::session().workspace().currentKind().name; };
    }

    // While a grid is rebound: whether the watched working table is still there.
    QString boundTableState() {
        // With nothing watched there is no suffix, so the bind entries then hold the source name
        // alone. A test that cares sets watched to the task's key, which is also the name of its
        // working table.
        if (watched.isEmpty()) return QString();
        return tableExists(dataDb(), watched) ? QStringLiteral(" (table there)") : QStringLiteral(" (table gone)");
    }

    // A task as a starter leaves it: key reserved, working table, layout table, list row.
    QString openTask(const QString& kind) {
        // newTask leaves the new task current, and the steps below depend on that: they take the
        // kind and most of the keys from the session and not from this variable.
        const QString key = newTask(kind);
        CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), key, {QStringLiteral("T5"), QStringLiteral("T10")});
        // The layout table lives in the temporary database under the task key, the same name the
        // working table has in the data database. It has to be reset before it is filled for the
        // same two columns.
        ResetPropertyTable(tempDb(), testsupport::session().workspace().currentTaskKey());
        FillPropertyTable(testsupport::session().data(), testsupport::session().workspace().currentTaskKey(), {QStringLiteral("T5"), QStringLiteral("T10")}, 1, 2);
        // Register writes the list row for whatever task is current, so it must follow newTask
        // with no other change of task in between.
        SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
        return key;
    }

    // Everything a numbered task reserved, as one text.
    QString traces(const QString& kind, const QString& key) {
        // The kind must be one that findTaskKind knows, with a header table and a number field,
        // because the pointer is used without a check and both names go into the query text.
        const TaskKind* k = findTaskKind(kind);
        // The first two figures are row counts and the last two are table checks printed as 1 or
        // 0. A task fresh from openTask gives "listed 1, header 1, work 1, layout 1"; a row
        // registered twice would show as "listed 2".
        return QStringLiteral("listed %1, header %2, work %3, layout %4")
            .arg(count(sysDb(), QStringLiteral("Select * From WorkStatus Where KeyS = ?"), {key}))
            .arg(count(dataDb(), QStringLiteral("Select * From %1 Where %2 = ?").arg(k->headerTable, k->numberField), {key}))
            .arg(tableExists(dataDb(), key))
            .arg(tableExists(tempDb(), key));
    }

    QStringList listedKeys() {
        // The keys come from the stored rows in the settings database, not from the task bar, so
        // they show what was saved even when no view was refreshed.
        QStringList keys;
        for (const TaskListItem& item : taskListItems(*testsupport::session().data().settingsDatabase())) keys << item.key;
        return keys;
    }

    void TearDown() override {
        // The slot writes into events through this fixture. It is cut before the base tear-down,
        // so that changes to the list made from there on cannot reach a fixture that is going
        // away.
        QObject::disconnect(selections);
        WorkspaceTest::TearDown();
    }

    // Must stay declared before routines and display: members are built in the order of
    // declaration, and both are given this list in their initializers.
    QStringList events;
    testsupport::RecordingTaskListRoutines routines{events};
    testsupport::FakeDisplayPaneView display{events};
    // A reference into routines, so it has to be declared after it. Each inner list is one refresh
    // of the task bar with the items it was handed.
    QList<QList<TaskListItem>>& shownLists = routines.shownLists;
    QMetaObject::Connection selections;
    testsupport::FakeLineGridView lineGrid;
    // Name of the working table whose existence the bind entries report; empty turns the report
    // off.
    QString watched;
};

TEST_F(TaskListTest, PrintRegistersATaskOnceAndReadListsTheRowsInOrder) {
    setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000003"));
    // Registering the same key twice must leave one row. The expected list below has two items
    // although Register runs three times in this test.
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
    setTask(QStringLiteral("查询"), QStringLiteral("CXD00000001"));
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Read);
    // An item's text is the key, three spaces and the kind's name, and its tag is the kind's name
    // alone. The purchase document stays first because it was registered first, although CXD sorts
    // before JHD.
    const QList<TaskListItem> expected{
        {QStringLiteral("JHD00000003"), QStringLiteral("JHD00000003   购进制单"), QStringLiteral("购进制单")},
        {QStringLiteral("CXD00000001"), QStringLiteral("CXD00000001   查询"), QStringLiteral("查询")}};
    EXPECT_EQ(taskListItems(*testsupport::session().data().settingsDatabase()), expected);
    // Of the four sync calls so far only the single Read hands a list to the task bar; Register
    // writes the row and shows nothing.
    ASSERT_EQ(shownLists.size(), 1);
    EXPECT_EQ(shownLists.first(), expected);
    EXPECT_EQ(testsupport::session().workspace().taskBarList().selectedKey(), QStringLiteral("CXD00000001")) << "the current task is marked, not the first";
    // With no task current the list marks its first item.
    setTask(QString(), QString());
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Read);
    EXPECT_EQ(testsupport::session().workspace().taskBarList().selectedKey(), QStringLiteral("JHD00000003"));
}

// The task bar's list as logic sees it: keys stay unique, one item at most is selected, and a
// rename reaches only the selected item.
TEST_F(TaskListTest, TheTaskBarListKeepsKeysUniqueAndOneSelection) {
    TaskBarList& list = testsupport::session().workspace().taskBarList();
    // An empty list has no selected row, which is told by -1. Renaming in that state must neither
    // fail nor create an item.
    EXPECT_EQ(list.selectedRow(), -1);
    list.setSelectedText(QStringLiteral("nobody"));
    EXPECT_TRUE(list.items().isEmpty());

    list.setItems({{QStringLiteral("A"), QStringLiteral("甲"), QStringLiteral("购进制单")},
                   {QStringLiteral("B"), QStringLiteral("乙"), QStringLiteral("查询")}});
    EXPECT_EQ(list.selectedKey(), QStringLiteral("A")) << "the first item is selected";
    // The key alone decides what a repeat is. B is refused even with a new text, and C is taken,
    // so the two items set above become three and not four.
    EXPECT_FALSE(list.add({QStringLiteral("B"), QStringLiteral("again"), {}}));
    EXPECT_TRUE(list.add({QStringLiteral("C"), QStringLiteral("丙"), {}}));
    EXPECT_EQ(list.count(), 3);

    EXPECT_FALSE(list.selectKey(QStringLiteral("X")));
    EXPECT_EQ(list.selectedKey(), QStringLiteral("A")) << "an unknown key leaves the selection";
    // A successful selection also changes which tag is read and which item a rename reaches: B's
    // text becomes the new one while A keeps its own.
    EXPECT_TRUE(list.selectKey(QStringLiteral("B")));
    EXPECT_EQ(list.selectedTag(), QStringLiteral("查询"));
    list.setSelectedText(QStringLiteral("新名"));
    EXPECT_EQ(list.items().at(1).text, QStringLiteral("新名"));
    EXPECT_EQ(list.items().at(0).text, QStringLiteral("甲"));

    // The list holds three items, rows 0 to 2, so row 7 clears the selection. It is not clamped to
    // the last row, and the selected key becomes empty.
    list.setSelectedRow(7);
    EXPECT_EQ(list.selectedKey(), QString()) << "a row outside the list selects none";
    list.setItems({});
    EXPECT_EQ(list.selectedRow(), -1);
}

TEST_F(TaskListTest, AListReadFromATableKeepsTheFirstItemOfARepeatedKey) {
    TaskBarList& list = testsupport::session().workspace().taskBarList();
    // Five items go in with the keys A, B, A, C, B. The third and the fifth repeat earlier keys,
    // so they are left out and their keys are returned in the order they were met.
    const QStringList dropped = list.setItemsDroppingRepeats({{QStringLiteral("A"), QStringLiteral("甲"), {}},
                                                               {QStringLiteral("B"), QStringLiteral("乙"), {}},
                                                               {QStringLiteral("A"), QStringLiteral("甲二"), {}},
                                                               {QStringLiteral("C"), QStringLiteral("丙"), {}},
                                                               {QStringLiteral("B"), QStringLiteral("乙二"), {}}});
    EXPECT_EQ(dropped, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.items().at(0).text, QStringLiteral("甲"));
    EXPECT_EQ(list.items().at(1).text, QStringLiteral("乙"));
    // C was the fourth item read but is the third one kept, so its row is 2. A row number taken
    // from the source table would point past it.
    EXPECT_EQ(list.rowOfKey(QStringLiteral("C")), 2) << "rows count the items kept";
    EXPECT_EQ(list.selectedKey(), QStringLiteral("A"));
    // Keys loaded this way count as present for add as well, so uniqueness holds whichever way an
    // item came in.
    EXPECT_FALSE(list.add({QStringLiteral("C"), QStringLiteral("again"), {}}));
    // Loading an empty list drops nothing and also takes away the selection left from the load
    // before.
    EXPECT_TRUE(list.setItemsDroppingRepeats({}).isEmpty());
    EXPECT_EQ(list.selectedRow(), -1);
}

TEST_F(TaskListTest, AnEmptyListStillShowsTheTaskBar) {
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Read);
    // Read must call the view once even when there are no rows; without that call the bar would
    // never be shown for an empty list.
    ASSERT_EQ(shownLists.size(), 1);
    EXPECT_TRUE(shownLists.first().isEmpty());
}

TEST_F(TaskListTest, MasterDataKindsLeaveTheListAndTheTaskBarAlone) {
    // For these kinds both Register and Read have to do nothing. Checking the stored rows and the
    // shown lists separately tells which of the two went wrong: a stored row points at Register, a
    // shown list at Read.
    for (const char* kind : {"货位维护", "交易商维护", "部门维护", "报价方案", "帐簿维护", "装饰工程单"}) {
        setTask(QString::fromUtf8(kind), QStringLiteral("Key"));
        SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
        SyncTaskList(testsupport::session().workspace(), TaskListSync::Read);
    }
    EXPECT_TRUE(taskListItems(*testsupport::session().data().settingsDatabase()).isEmpty());
    EXPECT_TRUE(shownLists.isEmpty());
}

TEST_F(TaskListTest, TheListSurvivesARestart) {
    const QString key = openTask(QStringLiteral("批发退回"));
    setTask(QString());
    // Closing the databases and emptying the map forces the checks below to read what reached the
    // files, and not what an open connection still holds.
    for (const auto& [name, db] : testsupport::session().data().state().databases.asKeyValueRange()) db->Close();
    testsupport::session().data().state().databases.clear();
    ASSERT_TRUE(testsupport::session().data().OpenDatabases());
    EXPECT_EQ(taskListItems(*testsupport::session().data().settingsDatabase()), (QList<TaskListItem>{{key, key + QStringLiteral("   批发退回"), QStringLiteral("批发退回")}}));
    // The layout table is counted too, so the temporary database has to come through the reopening
    // with its tables intact, as a suspended task needs them when it is resumed.
    EXPECT_EQ(traces(QStringLiteral("批发退回"), key), QStringLiteral("listed 1, header 1, work 1, layout 1"));
}

TEST_F(TaskListTest, ASuspendedKeyCannotBeLookedUp) {
    setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000007"));
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
    // A key with a row in the task list is refused with one beep and one message that names it.
    EXPECT_FALSE(CheckKeyNotSuspended(*testsupport::session().data().settingsDatabase(), QStringLiteral("JHD00000007")));
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("JHD00000007 这个单据正处于挂起状态，不能查询。")});
    EXPECT_TRUE(CheckKeyNotSuspended(*testsupport::session().data().settingsDatabase(), QStringLiteral("JHD00000001")));
    // The apostrophe must reach the lookup as part of the key. Pasted into the query text it would
    // end the literal early, and the statement would fail instead of finding no row.
    EXPECT_TRUE(CheckKeyNotSuspended(*testsupport::session().data().settingsDatabase(), QStringLiteral("JHD'1")));
    // Still the one message from the refused key: the two keys that passed were accepted without a
    // word.
    EXPECT_EQ(ui().messages().size(), 1);
}

TEST_F(TaskListTest, ResumingWithoutTheRightChangesNothing) {
    // Rights are kind names, each closed by a semicolon. This user may run queries but not
    // purchase documents.
    logInWithRights(QStringLiteral("查询;"));
    setTask(QStringLiteral("购进制单"), QStringLiteral("Earlier"));
    // The right is checked before anything is changed, so kind and key stay as they were. With the
    // right granted, a resume that finds no open task clears both, as the test with the stale key
    // shows.
    EXPECT_FALSE(ResumeSuspendedTask(testsupport::session().workspace()));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QStringLiteral("购进制单"));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("Earlier"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(TaskListTest, ResumingTakesTheFirstOpenTaskOfTheKind) {
    logInWithRights(QStringLiteral("柜台零售;"));
    // The higher number is registered first on purpose of the check below: the first task is the
    // first one listed, 00000004, and not the one with the smallest number.
    for (const char* key : {"LSD00000004", "LSD00000002"}) {
        makeTaskTables(QStringLiteral("柜台零售"), QString::fromUtf8(key));
        setTask(QStringLiteral("柜台零售"), QString::fromUtf8(key));
        SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
    }
    bool started = false;
    // Registered only to notice a wrong start. While a task of the kind is open, the starter must
    // not be called.
    registerTaskStarter(testsupport::session().workspace(), biz::TaskKindId::CounterRetail, [&](biz::WorkspaceSession&) { started = true; });
    setTask(QStringLiteral("柜台零售"));
    // False tells the caller that nothing is left for it to do. It is returned when a task was
    // resumed, when a starter ran and when the right is missing, so it does not by itself mean
    // failure.
    EXPECT_FALSE(ResumeSuspendedTask(testsupport::session().workspace()));
    EXPECT_FALSE(started);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("LSD00000004"));
    // The comparison covers the whole list, so the two registrations must have recorded nothing
    // and the resumed task must be restored exactly once.
    EXPECT_EQ(events, QStringList{QStringLiteral("restore:LSD00000004")});
}

TEST_F(TaskListTest, WithoutAnOpenTaskTheKindsStarterRunsWithNoTaskCurrent) {
    logInWithRights(QStringLiteral("购进制单;盘点;"));
    QString seen = QStringLiteral("not run");
    // The starter notes the session's state at the moment it is called, as name, bar and key. A
    // bare "|" means that both were already empty, so the stale key cannot leak into the new task.
    registerTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument, [&](biz::WorkspaceSession&) { seen = testsupport::session().workspace().currentKind().name + QLatin1Char('|') + testsupport::session().workspace().currentTaskKey(); });
    setTask(QStringLiteral("购进制单"), QStringLiteral("Stale"));
    EXPECT_FALSE(ResumeSuspendedTask(testsupport::session().workspace()));
    EXPECT_EQ(seen, QStringLiteral("|"));

    // A kind nobody registered a starter for: nothing starts, the log says so, the caller may.
    setTask(QStringLiteral("盘点"), QStringLiteral("Stale"));
    // True is the one answer that hands the start back to the caller. The kind has already been
    // cleared by then, so a caller that goes on has to know the kind itself.
    EXPECT_TRUE(ResumeSuspendedTask(testsupport::session().workspace()));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
    EXPECT_TRUE(testsupport::session().data().operationLog().lastAction.contains(QStringLiteral("盘点"))) << testsupport::session().data().operationLog().lastAction.toStdString();
}

TEST_F(TaskListTest, ADocumentWithoutLinesIsDiscardedWithoutAQuestion) {
    // A task listed before it, so that the one discarded is not the one the list selects anyway.
    openTask(QStringLiteral("盘点"));
    // Both rounds must count as a document without lines: a shown grid holding 0 rows, and a
    // hidden one holding 5.
    for (const bool visible : {true, false}) {
        const QString key = openTask(QStringLiteral("购进制单"));
        lineGrid.shown = visible;
        testsupport::FakeLineGridView::holdRows(visible ? 0 : 5);  // a hidden grid counts as empty whatever it holds
        // Opening the task may have recorded entries of its own; clearing them makes sure that the
        // selection checked below comes from the discard.
        events.clear();
        QStringList announced;
        const QMetaObject::Connection announcing =
            QObject::connect(&testsupport::session().data().events(), &SessionEvents::currentTaskChanged, [&] { announced << testsupport::session().workspace().currentKind().name; });
        AskDiscardCurrentTask(testsupport::session().workspace());
        // The slot writes into announced, which lives for one round of the loop, so the connection
        // has to end within the same round.
        QObject::disconnect(announcing);
        EXPECT_TRUE(ui().messages().isEmpty());
        EXPECT_EQ(traces(QStringLiteral("购进制单"), key), QStringLiteral("listed 0, header 0, work 0, layout 0"));
        EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
        EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
        // The task was registered but not selected, as the stocktaking task stands before it. The
        // discard must therefore select it in the bar itself.
        EXPECT_TRUE(events.contains(QStringLiteral("select ") + key));
        ASSERT_FALSE(announced.isEmpty());
        EXPECT_EQ(announced.last(), QString()) << "the windows hear that no task is current";
    }
}

TEST_F(TaskListTest, ADocumentWithLinesIsDiscardedOnlyOnYes) {
    const QString key = openTask(QStringLiteral("购进制单"));
    testsupport::FakeLineGridView::holdRows(2);
    // The answer has to be waiting before the call, because the question is asked and answered
    // inside it.
    ui().answer(platform::vbNo);
    AskDiscardCurrentTask(testsupport::session().workspace());
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("删除购进制单（JHD00000001）单据吗？"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("任务提示"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbYesNo);
    // No keeps the document but still leaves it: nothing is current any more, while list row,
    // header, working table and layout all stay, ready to be resumed.
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
    EXPECT_EQ(traces(QStringLiteral("购进制单"), key), QStringLiteral("listed 1, header 1, work 1, layout 1"));

    // The answer No took the task out of the session, so it is made current again under the same
    // key before the second question.
    setTask(QStringLiteral("购进制单"), key);
    ui().answer(platform::vbYes);
    AskDiscardCurrentTask(testsupport::session().workspace());
    EXPECT_EQ(traces(QStringLiteral("购进制单"), key), QStringLiteral("listed 0, header 0, work 0, layout 0"));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
}

TEST_F(TaskListTest, ACurrentDocumentNoLongerListedIsStillDiscarded) {
    // Posting removed the row and then refused the document: it must not hold its number for ever.
    const QString key = openTask(QStringLiteral("损益单"));
    // Takes away the list row only. Header row, working table and layout table are still there,
    // and the discard has to remove them without finding the task in the list.
    sys(QStringLiteral("Delete From WorkStatus"));
    AskDiscardCurrentTask(testsupport::session().workspace());
    EXPECT_EQ(traces(QStringLiteral("损益单"), key), QStringLiteral("listed 0, header 0, work 0, layout 0"));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());
    // A settlement or query task is never discarded that way.
    setTask(QStringLiteral("查询"), QStringLiteral("CXD00000001"));
    AskDiscardCurrentTask(testsupport::session().workspace());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("CXD00000001"));
}

TEST_F(TaskListTest, DeletingASuspendedTaskLeavesTheCurrentOneAlone) {
    const QString suspended = openTask(QStringLiteral("盘点"));
    const QString current = openTask(QStringLiteral("购进制单"));
    events.clear();
    // The purchase document was opened last and is the current task, so the key passed here is not
    // the session's. Deleting by key must not fall back on the current task.
    DeleteTask(testsupport::session().workspace(), suspended, taskKind(TaskKindId::Stocktaking));
    EXPECT_EQ(traces(QStringLiteral("盘点"), suspended), QStringLiteral("listed 0, header 0, work 0, layout 0"));
    EXPECT_EQ(traces(QStringLiteral("购进制单"), current), QStringLiteral("listed 1, header 1, work 1, layout 1"));
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), current);
    // No grid was rebound, nothing was selected and no reset ran, because those steps belong to
    // the current task. The task bar is still refreshed and now shows one item.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(shownLists.last().size(), 1);
}

TEST_F(TaskListTest, DeletingTheCurrentQueryUnbindsItsGridsFirstAndKeepsItsRegisterRow) {
    const QString key = openTask(QStringLiteral("查询"));
    watched = key;
    events.clear();
    DeleteTask(testsupport::session().workspace(), testsupport::session().workspace().currentTaskKey(), testsupport::session().workspace().currentKind());
    // The grids are first moved to temp2 while the working table still exists, since a bound table
    // could not be dropped under them. Once it is gone they are bound again, to Temp2 with a
    // capital, which tells the two passes apart here. The reset finds no current kind, and the
    // result is hidden last.
    EXPECT_EQ(events, (QStringList{QStringLiteral("line temp2 (table there)"), QStringLiteral("display temp2 (table there)"),
                                   QStringLiteral("line Temp2 (table gone)"),
                                   QStringLiteral("display Temp2 (table gone)"), QStringLiteral("reset "),
                                   QStringLiteral("hideResult")}));
    // The header row of a query stays when the task goes, unlike that of a document, so its number
    // remains taken.
    EXPECT_EQ(traces(QStringLiteral("查询"), key), QStringLiteral("listed 0, header 1, work 0, layout 0"));
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, QString());
}

TEST_F(TaskListTest, ASettlementKeepsNoWorkingTableButFreesItsNumber) {
    // newTask is used instead of openTask because this task must have neither a working nor a
    // layout table of its own.
    const QString key = newTask(QStringLiteral("结算"));
    SyncTaskList(testsupport::session().workspace(), TaskListSync::Register);
    CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), key, {QStringLiteral("T5")});  // a business table of that name is not the task's
    DeleteTask(testsupport::session().workspace(), key, taskKind(TaskKindId::Settlement));
    // "header 0" shows the number is free again, and "work 1" that the table which happens to bear
    // the key's name was left alone.
    EXPECT_EQ(traces(QStringLiteral("结算"), key), QStringLiteral("listed 0, header 0, work 1, layout 0"));
}

TEST_F(TaskListTest, DeletingNeverDropsTheTableAMasterDataKeyNames) {
    // Makes sure the table is there beforehand; otherwise the check after the deletion would say
    // nothing about what the deletion did.
    ASSERT_TRUE(tableExists(dataDb(), QStringLiteral("ZSGC_All")));
    // For a document the key names a working table that is dropped with the task. Here the same
    // rule would drop a table of lasting data, so the kind has to decide and not the mere
    // existence of a table of that name.
    DeleteTask(testsupport::session().workspace(), QStringLiteral("ZSGC_All"), taskKind(TaskKindId::DecorationProjects));
    EXPECT_TRUE(tableExists(dataDb(), QStringLiteral("ZSGC_All")));
}

TEST_F(TaskListTest, AnEmptyDocumentAtPostingIsDeletedAndItsNumberReused) {
    const QString key = openTask(QStringLiteral("购进制单"));
    data(QStringLiteral("Insert Into %1(T5) Values('1001')").arg(key));
    // With one line the check answers true and leaves the task alone. Once the line is deleted the
    // same call answers false and removes everything the task reserved, so it is more than a
    // query.
    EXPECT_TRUE(CheckTaskHasLines(testsupport::session().workspace()));
    data(QStringLiteral("Delete From %1").arg(key));
    EXPECT_FALSE(CheckTaskHasLines(testsupport::session().workspace()));
    EXPECT_EQ(traces(QStringLiteral("购进制单"), key), QStringLiteral("listed 0, header 0, work 0, layout 0"));
    // The header row went with the task, so the smallest free number is the same one again.
    EXPECT_EQ(newTask(QStringLiteral("购进制单")), key);
}

TEST_F(TaskListTest, GoodsOnTheCurrentTask) {
    const QString key = openTask(QStringLiteral("批发制单"));
    // A line with a blank code is in the table, yet a blank code asked for must still count as
    // missing.
    data(QStringLiteral("Insert Into %1(T5) Values(' ')").arg(key));
    data(QStringLiteral("Insert Into %1(T5) Values('O''Neil')").arg(key));
    data(QStringLiteral("Insert Into %1(T5) Values('1001')").arg(key));
    const struct {
        const char* code;
        bool missing;
    } cases[] = {{"", true}, {"  ", true}, {"1001", false}, {"1002", true}, {"O'Neil", false}, {"O'", true}};
    // "O'Neil" must be found although it holds an apostrophe, and "O'" must not be, as the whole
    // code has to match and not only its beginning.
    for (const auto& c : cases) EXPECT_EQ(IsTaskGoodsMissing(testsupport::session().data(), testsupport::session().workspace().currentTask(), QString::fromUtf8(c.code)), c.missing) << c.code;
}

TEST_F(TaskListTest, ATaskOpensIsLeftResumedAndDiscarded) {
    logInWithRights(QStringLiteral("购进制单;"));
    int starts = 0;
    // The starter opens a complete task through openTask, so the tasks it makes can be listed,
    // resumed and discarded like any other. The counter tells a new start from a resume.
    registerTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument, [&](biz::WorkspaceSession&) {
        ++starts;
        openTask(QStringLiteral("购进制单"));
    });
    // Acts like choosing the kind again: it sets the kind, keeps whatever key is current and asks
    // for a resume. The first press finds no open task and starts one, the second resumes it, and
    // the third starts anew after the discard.
    const auto press = [] {
        testsupport::session().workspace().setCurrentTask({TaskKindId::PurchaseDocument, testsupport::session().workspace().currentTaskKey()});
        return ResumeSuspendedTask(testsupport::session().workspace());
    };
    EXPECT_FALSE(press());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000001"));

    // With three lines in the grid the discard has to ask, and the answer decides whether the next
    // press resumes or starts.
    testsupport::FakeLineGridView::holdRows(3);
    ui().answer(platform::vbNo);  // kept for later
    AskDiscardCurrentTask(testsupport::session().workspace());
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QString());

    events.clear();
    EXPECT_FALSE(press());
    // The count stays at 1: the task was found in the list and restored, not started a second
    // time.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000001"));
    EXPECT_EQ(events, QStringList{QStringLiteral("restore:JHD00000001")});

    ui().answer(platform::vbYes);
    AskDiscardCurrentTask(testsupport::session().workspace());
    EXPECT_FALSE(press());
    // A second start, but the key is JHD00000001 again, because the discard gave the number back.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), QStringLiteral("JHD00000001"));
    // One row and not two, so the discarded task left no list row behind to collide with the new
    // one of the same key.
    EXPECT_EQ(listedKeys(), QStringList{QStringLiteral("JHD00000001")});
}

}  // namespace
