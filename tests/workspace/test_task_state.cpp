// A task's saved window state: the rows a save writes into its property-layout table, their
// value forms, the restore of the panes, the property bar and the line grid (also after a restart
// of the program), quotes in the values, the connection text kept without its password, and the
// failures that stop a restore.

#include "data/field_dictionary.h"
#include "platform/ui/datagrid.h"
#include "runtime/functions.h"
#include "tests/support/fresh_session.h"
#include "tests/workspace/panes_fixture.h"
#include "tests/workspace/task_list_fixture.h"
#include "tests/workspace/tree_pane_view_fixture.h"
#include "workspace/line_grid_state.h"
#include "workspace/task_state.h"
#include "workspace/work_table.h"

#include <QLabel>
#include <QTimer>

namespace {

using biz::SaveRestoreTaskState;
using biz::TaskStateSync;

// Runs SaveRestoreTaskState in both directions and compares the panes with the rows of the task's
// layout table. That one table holds three sorts of row, told apart by NoS: '1' for property rows,
// '11' for the lines of the property bar, and '10' for one value per path such as Form1.Top, kept
// in OpenFang1Shi4. The fixture sets a task, makes its layout table and working table and then
// puts two fakes in place, which log into one shared list. A typical test changes the panes,
// saves, changes them again or restarts, restores, and looks at the result. Others edit or delete
// rows between the save and the restore, or make a save fail midway.
const QString kKind = QStringLiteral("购进制单");
const QString kKey = QStringLiteral("JHD00000001");

class TaskStateTest : public PanesTest {
protected:
    // Shared by both fakes, so one list shows which of them a restore called. It is declared
    // before them because the tree fake keeps a reference to it and must be destroyed first.
    QStringList events;
    // The displayed fields of the current kind, separated by commas. startTask fills it, and the
    // restart test builds the expected record source from it.
    QString fields;

    // A fatal failure inside the base SetUp leaves only that function, so it is asked for here
    // before the window and databases are used. The fakes come last, once the task is in place.
    void SetUp() override {
        PanesTest::SetUp();
        if (HasFatalFailure()) return;
        startTask(kKind, kKey);
        // In place of the tree pane and the settlement list, which the main window's own do not have.
        tree = std::make_unique<testsupport::FakeTreePaneView>(events);
        taskList = std::make_unique<testsupport::RecordingTaskListRoutines>(events);
    }
    // The fakes go in the reverse order of their making, and before the base closes what they were
    // handed to. This also runs after a SetUp that stopped early, when both pointers are still
    // empty and reset does nothing.
    void TearDown() override {
        taskList.reset();
        tree.reset();
        PanesTest::TearDown();
    }
    std::unique_ptr<testsupport::FakeTreePaneView> tree;
    std::unique_ptr<testsupport::RecordingTaskListRoutines> taskList;

    // The task's layout table with one property row, and its working table of the kind's
    // displayed fields.
    void startTask(const QString& kind, const QString& key) {
        // Comes first because the steps below read the current kind back from the workspace.
        setTask(kind, key);
        makeLayoutTable();
        // The row leaves its value column unset, so it reads back as "T5=<Null>". Tests compare
        // against that text to see that a save leaves property rows alone.
        tempDb().Execute(QStringLiteral("Insert Into %1(NoS,Index,Name) Values('1','T5','商品编号')").arg(key));
        fields.clear();
        // The list is emptied beforehand so that nothing of an earlier kind's fields remains when
        // a test starts several tasks in turn.
        biz::GetDisplayedFields(testsupport::session().data(), testsupport::session().workspace().currentKind().name, fields);
        // A kind without displayed fields gets no working table at all. Otherwise the list is
        // split at its commas, and the columns follow that order.
        if (!fields.isEmpty()) biz::CreateWorkTable(testsupport::session().data(), testsupport::session().workspace().currentKind(), key, fields.split(QLatin1Char(',')));
    }

    // Reads one '10' row of the current task's table. A missing row gives "<no row>", which keeps
    // it apart from an empty value, since a save stores that as a single blank.
    QString stateValue(const QString& path) {
        const QList<QStringList> rows = queryRows(
            tempDb(), QStringLiteral("Select OpenFang1Shi4 From %1 Where NoS = '10' And Index = ?").arg(dao::SqlName(testsupport::session().workspace().currentTaskKey())),
            {path});
        return rows.isEmpty() ? QStringLiteral("<no row>") : rows.first().first();
    }

    // Only changes a row that is already there. Before the first save of a task it would match
    // nothing and leave the table as it was, so tests save first.
    void setStateValue(const QString& path, const QString& value) {
        tempDb().Execute(QStringLiteral("Update %1 Set OpenFang1Shi4 = ? Where NoS = '10' And Index = ?").arg(dao::SqlName(testsupport::session().workspace().currentTaskKey())),
                         0, {value, path});
    }

    // Selects an option as the program does, without the bar's option handler.
    static void selectOption(int index) {
        // The count has to be up before setChecked, which sends its signals before it returns.
        // Lowering it by one afterwards gives back whatever value it had, even if another caller
        // had raised it too.
        ++testsupport::session().workspace().propertyBar().suppressOptionClick;
        bar().probe().modes[index]->setChecked(true);
        --testsupport::session().workspace().propertyBar().suppressOptionClick;
    }
};

// Every path of a save, in the order written, for a bar with three tabs.
QStringList savedPaths() {
    // The order counts as much as the names, since the result is compared as a list. It also tells
    // which panes a restore has reached when it stops: Form2 stands before Form3, so a missing
    // Form2 path leaves Form3 untouched.
    QStringList paths;
    const auto add = [&](const char* pane, std::initializer_list<const char*> names) {
        for (const char* n : names) paths << QLatin1String(pane) + QLatin1Char('.') + QString::fromUtf8(n);
    };
    // Form4 and Form3 put Height before Width, while the other panes have Width first. Sorting
    // these names alike would break the comparison.
    add("Form4", {"Data1.Tag", "Data2.Tag", "Top", "Left", "Height", "Width", "Visible", "Combo1(0).Text",
                  "Combo1(1).Text", "Combo1(2).Text", "Label1.Caption"});
    // One TabCaption path is written per tab, here 0 to 2, so this part of the list grows with the
    // tabs of the bar.
    add("Form1", {"Top", "Left", "Width", "Height", "Tag", "Label1.Caption", "Command1(0).Caption",
                  "Command1(1).Caption", "Command1(0).Enabled", "Command1(1).Enabled", "Visible", "Option1(0).Value",
                  "Option1(1).Value", "Option1(0).Enabled", "Option1(1).Enabled", "SSTab1.TabCaption(0)",
                  "SSTab1.TabCaption(1)", "SSTab1.TabCaption(2)", "SSTab1.Tab"});
    add("Form2", {"Top", "Left", "Width", "Height", "Tag", "Visible"});
    add("Form3", {"Top", "Left", "Height", "Width", "Visible"});
    add("Form5", {"Top", "Left", "Width", "Height", "Label1(0).Caption", "Label1(1).Caption", "Label2.Caption",
                  "Command1(0).Caption", "Visible", "Data1.ConnectionString", "DBGrid1.AllowAddNew",
                  "DBGrid1.AllowDelete", "DBGrid1.AllowUpdate"});
    // Form6 stands last, and the test of a failed save relies on that: an error while the tree
    // pane is read comes after the rows of the five other panes.
    add("Form6", {"Top", "Left", "Width", "Height", "Label1.Caption", "Visible"});
    return paths;
}

TEST_F(TaskStateTest, ASaveWritesTheBarLinesAndOneRowPerPathOnce) {
    // The three lines cover a quote inside a value, an empty value and a plain one. The empty one
    // is stored as a blank, hence "备注= " below.
    setBarLines({{QStringLiteral("供应商"), QStringLiteral("O'Brien 商行")},
                 {QStringLiteral("备注"), QString()},
                 {QStringLiteral("数量"), QStringLiteral("12")}});
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    // The second save must replace the rows of the first. If it added to them, both lists below
    // would come out twice as long.
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);

    EXPECT_EQ(stateRows(QStringLiteral("11")),
              (QStringList{QStringLiteral("供应商=O'Brien 商行"), QStringLiteral("备注= "), QStringLiteral("数量=12")}));
    QStringList paths;
    // Cuts each "path=value" text at its first equals sign, so a value with such signs of its own,
    // like a connection text, does not disturb the path.
    for (const QString& row : stateRows(QStringLiteral("10"))) paths << row.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(paths, savedPaths());
    // The panes give 11 + 19 + 6 + 5 + 13 + 6 = 60 paths, of which 3 are the tab captions.
    EXPECT_EQ(paths.size(), 57 + 3);
    EXPECT_EQ(stateRows(QStringLiteral("1")), QStringList{QStringLiteral("T5=<Null>")})
        << "property rows are never touched";
}

TEST_F(TaskStateTest, ValuesAreWrittenInTheirForms) {
    // Button 1 and option 1 are switched off while button 0 and option 0 stay on, so both written
    // forms of each state turn up in the table.
    barState().setButtonEnabled(1, false);
    barState().setOptionEnabled(1, false);
    testsupport::session().workspace().propertyBar().setMessage(QString());
    window->setPaneGeometry(1, QRect(3330, 0, 4560, 3870));
    window->setPaneVisible(1, true);
    window->setPaneVisible(6, false);
    // Gives the line grid a real connection text, so that there is a password for the save to
    // leave out.
    testsupport::session().documents().lineGridPane()->Data1()->SetConnectionString(testsupport::session().data().businessConnectionString());
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    // Measures as the panes stand once the save has let the pending layout run.
    const QRect place = window->paneGeometry(1);

    // Truth values have two forms: buttons and Visible are written as "True" or "False", options
    // as "-1" or "0". Empty texts, such as the cleared message and the tag of Form4.Data1, become
    // one blank.
    const std::pair<const char*, QString> cases[] = {
        {"Form1.Top", QString::number(place.y())},
        {"Form1.Left", QString::number(place.x())},
        {"Form1.Width", QString::number(place.width())},
        {"Form1.Height", QString::number(place.height())},
        {"Form1.Label1.Caption", QStringLiteral(" ")},
        {"Form1.Command1(0).Enabled", QStringLiteral("True")},
        {"Form1.Command1(1).Enabled", QStringLiteral("False")},
        {"Form1.Option1(0).Value", QStringLiteral("-1")},
        {"Form1.Option1(1).Value", QStringLiteral("0")},
        {"Form1.Option1(0).Enabled", QStringLiteral("-1")},
        {"Form1.Option1(1).Enabled", QStringLiteral("0")},
        {"Form1.SSTab1.Tab", QStringLiteral("0")},
        {"Form6.Visible", QStringLiteral("False")},
        {"Form5.Command1(0).Caption", QStringLiteral("刷新")},
        {"Form4.Data1.Tag", QStringLiteral(" ")},
    };
    for (const auto& [path, value] : cases) EXPECT_EQ(stateValue(QString::fromUtf8(path)), value) << path;

    // The connection text names the business database, without its password.
    const QString connection = stateValue(QStringLiteral("Form5.Data1.ConnectionString"));
    EXPECT_TRUE(connection.contains(QStringLiteral("Data Source=") + testsupport::session().data().dataFilePath())) << connection.toStdString();
    EXPECT_FALSE(connection.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
    // An empty text counts as contained in every string, so with an empty password the loop below
    // would fail for each row and say nothing about the save.
    ASSERT_FALSE(testsupport::session().data().state().dataPassword.isEmpty());
    // Goes through the whole table whatever the NoS, so the password may not turn up in a bar line
    // or a property row either.
    for (const QStringList& row : queryRows(tempDb(), QStringLiteral("Select OpenFang1Shi4 From ") + kKey))
        EXPECT_FALSE(row.first().contains(testsupport::session().data().state().dataPassword));
}

TEST_F(TaskStateTest, ConnectionTextsComeBackWithTheProgramsOwnPassword) {
    // Taking the password out and putting it back must give exactly the text the program builds
    // itself, for each of the two database names.
    for (const QString& name : {QStringLiteral(".\\DataVOV.mdb"), QStringLiteral("Temp.mdb")}) {
        const QString full = testsupport::session().data().GetAdoConnectionString(name);
        const QString kept = biz::connectionWithoutPassword(full);
        EXPECT_FALSE(kept.contains(QStringLiteral("Password"), Qt::CaseInsensitive)) << kept.toStdString();
        EXPECT_EQ(biz::connectionForRestore(testsupport::session().data(), kept), full);
    }
    // A database that is neither of the two comes back unchanged, with no password added.
    const QString other = QStringLiteral("Provider=Microsoft.Jet.OLEDB.3.51;Data Source=") + scratch() + QStringLiteral("x.mdb");
    EXPECT_EQ(biz::connectionForRestore(testsupport::session().data(), other), other);
    // A single blank is how an empty connection is stored, so it has to pass through as it is.
    EXPECT_EQ(biz::connectionForRestore(testsupport::session().data(), QStringLiteral(" ")), QStringLiteral(" "));
}

TEST_F(TaskStateTest, ATaskComesBackAsItWasLeftAfterARestart) {
    // Quotes stand in a name as well as in values, single and double, because both columns have to
    // survive the way into the table and back.
    setBarLines({{QStringLiteral("供应商"), QStringLiteral("O'Brien's")},
                 {QStringLiteral("备注"), QString()},
                 {QStringLiteral("It's"), QStringLiteral("\"quoted\"")}});
    testsupport::session().workspace().propertyBar().setMessage(QStringLiteral("当前单据号: ") + kKey);
    testsupport::session().workspace().propertyBar().setTag(QStringLiteral("bar tag"));
    barState().setButtonCaption(1, QStringLiteral("确定"));
    barState().setButtonEnabled(0, false);
    barState().setOptionEnabled(1, false);
    barState().setTabCaption(2, QStringLiteral("第三页"));
    window->setPaneGeometry(1, QRect(3330, 0, 4560, 3870));
    window->setPaneVisible(1, true);
    window->setPaneVisible(3, false);
    window->setPaneVisible(5, true);
    window->probe().pane(2)->setProperty("Tag", QStringLiteral("task bar tag"));
    biz::LineGridState& lines = testsupport::session().workspace().lineGridState();
    lines.setMessage(QString());
    // The three permissions are not all alike, so a restore that mixed up AllowUpdate with one of
    // the others would show.
    lines.setAllowAddNew(true);
    lines.setAllowDelete(true);
    lines.setAllowUpdate(false);
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    // Read after the save, which may still run a pending layout and move the pane.
    const QRect barPlace = window->paneGeometry(1);

    // The window goes before the databases are reopened and a new one is made after that. The
    // values checked below can then come only from the saved rows, not from the old panes.
    closeWindow();
    reopenDatabases();
    openWindow();
    testsupport::session().workspace().setTreePaneView(tree.get());  // in place of the new window's own
    // Uses setTask and not startTask, which would make the layout table again and add its property
    // row a second time.
    setTask(kKind, kKey);
    // The item is checked in a fresh window. Its unchecked state further down is therefore the
    // work of the restore, which hides pane 3.
    ASSERT_TRUE(window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->isChecked());
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Restore);

    EXPECT_EQ(barLines(), (QStringList{QStringLiteral("供应商=O'Brien's"), QStringLiteral("备注= "),
                                       QStringLiteral("It's=\"quoted\"")}));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + kKey);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().tag(), QStringLiteral("bar tag"));
    EXPECT_EQ(bar().probe().buttons[1]->text(), QStringLiteral("确定"));
    EXPECT_FALSE(workspacetest::controlEnabled(bar().probe().buttons[0]));
    EXPECT_TRUE(workspacetest::controlEnabled(bar().probe().buttons[1]));
    EXPECT_TRUE(bar().probe().modes[0]->isChecked());
    EXPECT_FALSE(workspacetest::controlEnabled(bar().probe().modes[1]));
    EXPECT_EQ(bar().probe().tabs->TabCaption(2), QStringLiteral("第三页"));
    EXPECT_EQ(window->paneGeometry(1), barPlace);
    EXPECT_TRUE(window->paneVisible(1));
    EXPECT_FALSE(window->paneVisible(3));
    EXPECT_FALSE(window->probe().menuItem(QStringLiteral("Ren4Wu4Xiang1"))->isChecked()) << "the 功能 item follows the function panel";
    EXPECT_EQ(window->probe().pane(2)->property("Tag").toString(), QStringLiteral("task bar tag"));
    // Fetched again from the session, as the pane used before the save went with the old window.
    biz::LineGridPane& restored = *testsupport::session().documents().lineGridPane();
    EXPECT_EQ(restored.probe().message->text(), QStringLiteral(" "));
    EXPECT_TRUE(restored.probe().grid->AllowAddNew());
    EXPECT_TRUE(restored.probe().grid->AllowDelete());
    EXPECT_FALSE(restored.probe().grid->AllowUpdate());
    // The line grid shows the working table through the kind's displayed fields.
    ASSERT_FALSE(fields.isEmpty());
    // Compared letter by letter, including the blank before SELECT.
    EXPECT_EQ(restored.Data1()->RecordSource(), QStringLiteral(" SELECT ") + fields + QStringLiteral(" FROM ") + kKey);
    EXPECT_TRUE(restored.Data1()->Recordset()->IsOpen());
    EXPECT_TRUE(window->probe().autoSaveTimer->isActive()) << "the periodic save is on again";
    // The goods-class tree is loaded once, with an empty mode, which the fake logs as "tree:".
    // Neither the account tree nor the settlement list is asked for.
    EXPECT_EQ(events, QStringList{QStringLiteral("tree:")});
}

TEST_F(TaskStateTest, TheEditModeComesBackWithTheValuesShown) {
    setBarLines({{QStringLiteral("数量"), QStringLiteral("5")}});
    selectOption(1);
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    EXPECT_EQ(stateValue(QStringLiteral("Form1.Option1(1).Value")), QStringLiteral("-1"));
    // Option and lines are changed after the save, so the restore has to bring back both and
    // cannot pass by doing nothing.
    selectOption(0);
    setBarLines({});
    // Within a task switch, which marks the line grid busy: its moves leave the mode alone.
    testsupport::session().workspace().lineGridState().setBusy(true);
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Restore);
    testsupport::session().workspace().lineGridState().setBusy(false);
    EXPECT_TRUE(bar().probe().modes[1]->isChecked());
    EXPECT_FALSE(bar().probe().modes[0]->isChecked());
    EXPECT_EQ(barLines(), QStringList{QStringLiteral("数量=5")});
}

TEST_F(TaskStateTest, OnlyMinusOneSelectsAnOption) {
    // This save creates the rows that setStateValue changes next.
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    setStateValue(QStringLiteral("Form1.Option1(0).Value"), QStringLiteral("True"));
    setStateValue(QStringLiteral("Form1.Option1(1).Value"), QStringLiteral("1"));
    setStateValue(QStringLiteral("Form1.Option1(0).Enabled"), QStringLiteral("1"));
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Restore);
    // The stored "1" does not select option 1, although many readings would take it as true. Only
    // "-1" counts.
    EXPECT_FALSE(bar().probe().modes[1]->isChecked());
    // The same rule holds for Enabled: a stored "1" leaves the option switched off.
    EXPECT_FALSE(workspacetest::controlEnabled(bar().probe().modes[0]));
}

TEST_F(TaskStateTest, ARestoreWithoutBarLinesKeepsTheLinesShown) {
    setBarLines({{QStringLiteral("旧"), QStringLiteral("1")}});
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    // Only the bar's lines go. The '10' rows stay, so the restore still finds each path and runs
    // to its end; finding no lines, it keeps those shown and does not empty the bar.
    tempDb().Execute(QStringLiteral("Delete From %1 Where NoS = '11'").arg(kKey));
    setBarLines({{QStringLiteral("现在"), QStringLiteral("2")}});
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Restore);
    EXPECT_EQ(barLines(), QStringList{QStringLiteral("现在=2")});
}

TEST_F(TaskStateTest, AMissingPathStopsTheRestoreAndThePeriodicSaveComesBack) {
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    tempDb().Execute(QStringLiteral("Delete From %1 Where NoS = '10' And Index = 'Form2.Tag'").arg(kKey));
    // Pane 3 is shown while its stored value says hidden. It would disappear if the restore went
    // past the missing Form2.Tag, because Form3 follows Form2.
    window->setPaneVisible(3, true);
    setStateValue(QStringLiteral("Form3.Visible"), QStringLiteral("False"));
    try {
        SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Restore);
        FAIL() << "the restore went on";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), 3021);
    }
    EXPECT_TRUE(window->paneVisible(3)) << "the function panel comes after the task bar";
    // The error must not leave the timer stopped, or the task would no longer be saved
    // periodically after a failed restore.
    EXPECT_TRUE(window->probe().autoSaveTimer->isActive());
}

TEST_F(TaskStateTest, ABlankKeyTouchesNoTable) {
    setBarLines({{QStringLiteral("数量"), QStringLiteral("5")}});
    // A key of blanks names no table. The table of kKey exists since SetUp, so finding no state
    // rows in it afterwards shows that the save did not write there either.
    setTask(kKind, QStringLiteral("   "));
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Restore);
    setTask(kKind, kKey);
    EXPECT_TRUE(stateRows(QStringLiteral("10")).isEmpty());
    EXPECT_TRUE(stateRows(QStringLiteral("11")).isEmpty());
    EXPECT_EQ(barLines(), QStringList{QStringLiteral("数量=5")});
}

TEST_F(TaskStateTest, ASaveSetsAMaximisedPaneBackToNormal) {
    // No saved path holds the window state, so a restore could not bring it back. The save itself
    // turns state 2 into 0.
    window->setPaneWindowState(4, 2);
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    EXPECT_EQ(window->paneWindowState(4), 0);
}

TEST_F(TaskStateTest, TheLineGridIsRebuiltByKind) {
    struct Case {
        const char* kind;
        const char* key;
        QStringList events;
    };
    // The events are what a restore of that kind should log. The empty list for 批发退回 means that
    // neither the goods-class tree nor the settlement list is built.
    const Case cases[] = {
        {"商品初装", "SPCZ00000001", {QStringLiteral("tree:")}},
        {"产品进仓", "JCD00000001", {QStringLiteral("tree:")}},
        {"批发退回", "PFT00000001", {}},
        {"结算", "JSD00000001", {QStringLiteral("settlement list")}},
        {"查询", "CXD00000001", {QStringLiteral("settlement list")}},
    };
    for (const Case& c : cases) {
        startTask(QString::fromUtf8(c.kind), QString::fromUtf8(c.key));
        testsupport::session().documents().lineGridPane()->Data1()->SetConnectionString(testsupport::session().data().businessConnectionString());
        SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
        // Emptied after the save so that the check at the end sees the restored text and not the
        // one set before.
        testsupport::session().documents().lineGridPane()->Data1()->SetConnectionString(QString());
        // Drops whatever was logged up to here, so that only the calls of the restore are
        // compared.
        events.clear();
        SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Restore);
        EXPECT_EQ(events, c.events) << c.kind;
        // The saved connection is back (for a settlement until its list is built).
        EXPECT_EQ(testsupport::session().documents().lineGridPane()->Data1()->ConnectionString(),
                  biz::connectionWithoutPassword(testsupport::session().data().businessConnectionString()))
            << c.kind;
    }
}

TEST_F(TaskStateTest, ThePeriodicSaveStoresAQuoteTypedIntoAProperty) {
    // Puts the program's own routines into the session, so the save and the restore below run
    // through them and not by a direct call of SaveRestoreTaskState.
    biz::setWorkspaceRoutines(testsupport::session());
    setBarLines({{QStringLiteral("备注"), QStringLiteral("it's 5' long")}});
    biz::programMainWindowRoutines(testsupport::session()).saveTaskState();
    EXPECT_EQ(stateRows(QStringLiteral("11")), QStringList{QStringLiteral("备注=it's 5' long")});
    // The bar is emptied so that the line can come back only from the table.
    setBarLines({});
    testsupport::session().workspace().taskListRoutines().restoreTaskState();
    EXPECT_EQ(barLines(), QStringList{QStringLiteral("备注=it's 5' long")});
}

}  // namespace

TEST_F(TaskStateTest, AFailedSaveLeavesThePreviousStateWhole) {
    setBarLines({{QStringLiteral("供应商"), QStringLiteral("甲商行")}, {QStringLiteral("数量"), QStringLiteral("1")}});
    testsupport::session().workspace().lineGridState().setMessage(QStringLiteral("旧的消息"));
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    // Both lists are taken while the table holds a whole state, to be compared with the table
    // after the failed save.
    const QStringList linesBefore = stateRows(QStringLiteral("11"));
    const QStringList stateBefore = stateRows(QStringLiteral("10"));
    ASSERT_EQ(stateBefore.size(), savedPaths().size());

    // The next save fails at its last pane, after the bar's lines and five panes were written.
    setBarLines({{QStringLiteral("供应商"), QStringLiteral("乙商行")}});
    // This text belongs to Form5.Label2.Caption, which is written before the failing pane. If the
    // rows already written were not taken back, the new text would be found below.
    testsupport::session().workspace().lineGridState().setMessage(QStringLiteral("新的消息"));
    // From now on the fake throws when its message line is read.
    tree->failRead = true;
    EXPECT_ANY_THROW(SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save));
    // The failed save had one line to write where the table has two, so a partly replaced list
    // would differ in length as well as in text.
    EXPECT_EQ(stateRows(QStringLiteral("11")), linesBefore);
    EXPECT_EQ(stateRows(QStringLiteral("10")), stateBefore);
    EXPECT_EQ(stateValue(QStringLiteral("Form5.Label2.Caption")), QStringLiteral("旧的消息"));
    EXPECT_EQ(stateRows(QStringLiteral("1")), QStringList{QStringLiteral("T5=<Null>")});

    // Once the pane answers again, the save goes through whole.
    tree->failRead = false;
    // Also shows that the failed save left nothing open that would stop the next one.
    SaveRestoreTaskState(testsupport::session().workspace(), TaskStateSync::Save);
    EXPECT_EQ(stateRows(QStringLiteral("11")), QStringList{QStringLiteral("供应商=乙商行")});
    EXPECT_EQ(stateValue(QStringLiteral("Form5.Label2.Caption")), QStringLiteral("新的消息"));
}
