// The workspace display routines: the property bar's tabs per kind, measuring and fitting grid
// columns, the bar's return to new-entry mode, the display pane's grids bound to the task, the
// cover, the workspace reset, and the seams the workspace fills.

#include <QGuiApplication>
#include "dao/adodata.h"
#include "data/field_dictionary.h"
#include "documents/bar_options.h"
#include "platform/ui/datagrid.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "tests/workspace/display_pane_view_fixture.h"
#include "tests/workspace/panes_fixture.h"
#include "workspace/pane_layout.h"
#include "workspace/ui/grid_fit.h"
#include "tests/support/fresh_session.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTimer>
#include <cmath>
#include <memory>

namespace {

using runtime::Variant;

// Each test sets a task and the state of the bar or the panes, calls a display routine of biz and
// reads the outcome back from the live widgets. Grids stand over real tables of the business
// database, and expected widths use the routine's own text measuring, so they hold under whatever
// font the machine has.
class DisplayTest : public PanesTest {
protected:
    // A data grid of its own over a table of the business database, tall enough to show every row.
    struct BoundGrid {
        // The grid is given a pointer to this member. Members are destroyed in reverse order, so
        // the grid goes before its data source; swapping the two declarations would turn that
        // round.
        dao::AdoData data;
        platform::DataGrid grid;
    };

    std::unique_ptr<BoundGrid> gridOver(const QString& table) {
        auto g = std::make_unique<BoundGrid>();
        g->data.SetConnectionString(testsupport::session().data().businessConnectionString());
        g->data.SetRecordSource(QStringLiteral("Select * From ") + table);
        g->data.Refresh();
        g->grid.SetDataSource(&g->data);
        // Fitting measures the rows on show, so the height decides what a test gets: at 1200 the
        // ten rows of FitTen are visible. Showing and settling come before the return because
        // callers read VisibleRows or fit straight away.
        g->grid.resize(900, 1200);
        g->grid.show();
        settle();
        return g;
    }

    // The first column is named T5 so that its caption counts as a field code, while Name and Note
    // are plain captions to be fitted. A row needs three strings, as r[0] to r[2] are read. The
    // values are bound, but the table name goes into the statement text as it is.
    void makeTable(const QString& table, const QList<QStringList>& rows) {
        data(QStringLiteral("Create Table %1 (T5 Text(50), Name Text(50), Note Text(50))").arg(table));
        for (const QStringList& r : rows)
            data(QStringLiteral("Insert Into %1(T5,Name,Note) Values(?,?,?)").arg(table), QList<runtime::Variant>({r[0], r[1], r[2]}));
    }

    // The width a fitted column should have: each text is rounded on its own, the widest is taken
    // and 40 added. Texts measuring 610.4 and 480.7, say, give 610 + 40 = 650. Callers pass the
    // caption along with the cells, for it competes with them.
    static int fitted(std::initializer_list<QString> texts) {
        double widest = 0;
        for (const QString& t : texts) widest = std::max(widest, std::nearbyint(biz::MeasureCellWidth(Variant(t))));
        return int(widest) + 40;
    }
};

// The kind picks the captions. Where a kind here has two tabs of its own, the third caption is
// three blanks, so the count stays at three; the empty kind gets the same set as 购进制单.
TEST_F(DisplayTest, TabsFollowTheKindAndTheTagsRecordTheEnabledControls) {
    const std::pair<const char*, QStringList> cases[] = {
        {"帐簿维护", {QStringLiteral("单据明细"), QStringLiteral("结转"), QStringLiteral("单据属性")}},
        {"结算", {QStringLiteral("搜索"), QStringLiteral("结算操作"), QStringLiteral("单据属性")}},
        {"货位维护", {QStringLiteral("移库"), QStringLiteral("单据属性"), QStringLiteral("   ")}},
        {"交易商维护", {QStringLiteral("交易商资料"), QStringLiteral("单据属性"), QStringLiteral("   ")}},
        {"购进制单", {QStringLiteral("单据明细"), QStringLiteral("单据属性"), QStringLiteral("   ")}},
        {"", {QStringLiteral("单据明细"), QStringLiteral("单据属性"), QStringLiteral("   ")}},
    };
    for (const auto& [kind, captions] : cases) {
        // The tab handler of 帐簿维护 works on the task's layout table.
        setTask(QString::fromUtf8(kind), QStringLiteral("TabTest"));
        makeLayoutTable();
        barState().setCurrentTab(0);
        // The pattern on, off, off, on is what the tags must record: two button tags and two
        // option tags joined read 1001. A swapped index would give 0101 or 1010, and buttons taken
        // for options 0110.
        barState().setButtonEnabled(0, true);
        barState().setButtonEnabled(1, false);
        barState().setOptionEnabled(0, false);
        barState().setOptionEnabled(1, true);
        barState().setGridShown(false);
        biz::SetupPropertyTabs(testsupport::session().workspace());
        QStringList shown;
        for (int i = 0; i < bar().probe().tabs->Tabs(); ++i) shown << bar().probe().tabs->TabCaption(i);
        EXPECT_EQ(shown, captions) << kind;
        EXPECT_FALSE(barGrid().isHidden()) << kind;
        EXPECT_EQ(testsupport::session().workspace().propertyBar().buttonTag(0) + testsupport::session().workspace().propertyBar().buttonTag(1) + testsupport::session().workspace().propertyBar().optionTag(0) + testsupport::session().workspace().propertyBar().optionTag(1),
                  QStringLiteral("1001"))
            << kind;
    }
    // The kind is still the empty one from the last round of the loop. With tab 1 current, the
    // call must come back to tab 0; inside the loop the tab was 0 from the start and could not
    // show this.
    barState().setCurrentTab(1);
    biz::SetupPropertyTabs(testsupport::session().workspace());
    EXPECT_EQ(bar().probe().tabs->Tab(), 0);
}

// A date takes a fixed 1200, with or without a time of day. Other numbers are measured as text
// with four decimals, so 12.5 counts as 12.5000 and true, being -1, as -1.0000. Null and empty
// text measure 0.
TEST_F(DisplayTest, MeasuringAValue) {
    EXPECT_EQ(biz::MeasureCellWidth(Variant::date(45000.5)), 1200);
    EXPECT_EQ(biz::MeasureCellWidth(Variant::date(1)), 1200);
    EXPECT_EQ(biz::MeasureCellWidth(Variant(12.5)), biz::MeasureCellWidth(Variant("12.5000")));
    EXPECT_EQ(biz::MeasureCellWidth(Variant(true)), biz::MeasureCellWidth(Variant("-1.0000")));
    EXPECT_EQ(biz::MeasureCellWidth(Variant::null()), 0);
    EXPECT_EQ(biz::MeasureCellWidth(Variant("")), 0);
    EXPECT_GT(biz::MeasureCellWidth(Variant("活动扳手")), biz::MeasureCellWidth(Variant("活动")));
    EXPECT_GT(biz::MeasureCellWidth(Variant("活动")), 0);

    // A width measured before follows the application's font when it changes, and back.
    const QFont before = QGuiApplication::font();
    const double normal = biz::MeasureCellWidth(Variant("活动扳手 M12"));
    QFont wider = before;
    wider.setFamily(QStringLiteral("DejaVu Sans Mono"));
    wider.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    QGuiApplication::setFont(wider);
    const double spaced = biz::MeasureCellWidth(Variant("活动扳手 M12"));
    // The font belongs to the whole application, so it is put back before the checks. The last
    // check measures again in the restored font and needs exactly the first figure; a width
    // remembered from the wider font would fail it.
    QGuiApplication::setFont(before);
    EXPECT_GT(spaced, normal);
    EXPECT_EQ(biz::MeasureCellWidth(Variant("活动扳手 M12")), normal);
}

// The longest name stands in the tenth and last shown row, which is skipped, so the Name column
// must take its width from row 4. The Note column gets its width from row 0, so the first shown
// row has to be measured too.
TEST_F(DisplayTest, ColumnsFitTheirShownCellsAndCaptions) {
    QList<QStringList> rows;
    for (int i = 0; i < 9; ++i) rows << QStringList{QStringLiteral("x"), QStringLiteral("短"), QStringLiteral("n")};
    rows[4][1] = QStringLiteral("长一点的名称");
    rows[0][2] = QStringLiteral("备注的文字");
    // The last shown row of more than three is not measured (it may be cut off).
    rows << QStringList{QStringLiteral("x"), QStringLiteral("最后一行的特别特别长的名称"), QStringLiteral("n")};
    makeTable(QStringLiteral("FitTen"), rows);
    auto g = gridOver(QStringLiteral("FitTen"));
    platform::DataGrid& grid = g->grid;
    ASSERT_EQ(grid.VisibleRows(), 10);
    // The selection is set before the signal is connected, so `moves` counts what the fitting
    // causes and not this set-up.
    grid.SetRow(2);
    grid.SetCol(1);
    int moves = 0;
    QObject::connect(&grid, &platform::DataGrid::rowColChange, [&] { ++moves; });
    const int codeWidth = grid.Columns(0).Width();

    biz::AutoFitGridColumns(grid);

    EXPECT_EQ(grid.Columns(0).Width(), codeWidth) << "a caption holding an upper-case T is a field code";
    EXPECT_EQ(grid.Columns(1).Width(), fitted({QStringLiteral("长一点的名称"), QStringLiteral("Name")}));
    EXPECT_EQ(grid.Columns(2).Width(), fitted({QStringLiteral("备注的文字"), QStringLiteral("Note")}))
        << "a lower-case t does not hold a column back";
    // However the fitting reads its rows, it must leave no trace: the same cell is selected,
    // rowColChange has not fired, and painting is switched on again.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(grid.updatesEnabled());
}

// With three rows the last is measured too: skipping it would leave the caption and two one-letter
// cells to decide the width of Name. An empty table has no cells to measure, so the caption alone
// counts.
TEST_F(DisplayTest, UpToThreeShownRowsAreAllMeasuredAndNoneLeavesTheCaption) {
    makeTable(QStringLiteral("FitThree"), {{QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("")},
                                           {QStringLiteral("x"), QStringLiteral("b"), QStringLiteral("")},
                                           {QStringLiteral("x"), QStringLiteral("第三行的名称"), QStringLiteral("")}});
    auto three = gridOver(QStringLiteral("FitThree"));
    biz::AutoFitGridColumns(three->grid);
    EXPECT_EQ(three->grid.Columns(1).Width(), fitted({QStringLiteral("第三行的名称"), QStringLiteral("Name")}));

    makeTable(QStringLiteral("FitNone"), {});
    auto none = gridOver(QStringLiteral("FitNone"));
    biz::AutoFitGridColumns(none->grid);
    EXPECT_EQ(none->grid.Columns(1).Width(), fitted({QStringLiteral("Name")}));
}

// The width rule itself, without a grid: a text too wide for a 16-bit width is passed over, a
// caption too wide gives the largest width.
TEST(FittedColumnWidth, WidestTextOrCaptionWithinSixteenBits) {
    const auto twips = [](const QString& t) { return int(std::nearbyint(biz::MeasureCellWidth(Variant(t)))); };
    const QString huge(4000, QChar(0x5BBD));
    ASSERT_GT(biz::MeasureCellWidth(Variant(huge)), 32767);
    // A width of -1 is the answer for a field code: the column keeps what it has. A text over
    // 32767 drops out, and the widest of the other texts and the caption counts, plus 40. A
    // caption over the limit gives 32767 flat, without the 40.
    const struct {
        const char* what;
        QString caption;
        QStringList shown;
        int width;
    } cases[] = {
        {"a field code keeps its width", QStringLiteral("T5"), {QStringLiteral("x")}, -1},
        {"no rows: the caption", QStringLiteral("Name"), {}, twips(QStringLiteral("Name")) + 40},
        {"the caption trimmed", QStringLiteral("  Name  "), {}, twips(QStringLiteral("Name")) + 40},
        {"the widest text", QStringLiteral("Name"), {QStringLiteral("短"), QStringLiteral("长一点的名称"), QString()},
         twips(QStringLiteral("长一点的名称")) + 40},
        {"a text too wide is passed over", QStringLiteral("Name"), {huge, QStringLiteral("短")},
         std::max(twips(QStringLiteral("Name")), twips(QStringLiteral("短"))) + 40},
        {"a caption too wide gives the largest width", huge, {QStringLiteral("短")}, 32767},
    };
    for (const auto& c : cases) EXPECT_EQ(biz::FittedColumnWidth(c.caption, c.shown), c.width) << c.what;
}

// The value of 数量 tells the three calls apart. With the line grid busy, 5 stays 5; with it free,
// the mode switches and the value is emptied; with 新建 already selected, a fresh 6 stays, where a
// second run of the handler would have emptied it.
TEST_F(DisplayTest, NewModeIsLeftAloneWhileTheLineGridIsBusyOrNewIsSelected) {
    setTask(QStringLiteral("购进制单"), QStringLiteral("JHD00000001"));
    setBarLines({{QStringLiteral("数量"), QStringLiteral("5")}});
    // Raised while the mode is set up, so that the change is not handled as a click by the user.
    // It must be lowered again before the call under test, whose own switch has to reach the bar's
    // handler.
    ++testsupport::session().workspace().propertyBar().suppressOptionClick;
    bar().probe().modes[1]->setChecked(true);
    --testsupport::session().workspace().propertyBar().suppressOptionClick;

    // The tool tip text of Data1 serves as the busy flag: 1 holds the switch back, 0 lets it
    // through.
    testsupport::session().documents().lineGridPane()->Data1()->SetToolTipText(QStringLiteral("1"));
    biz::SetPropertyBarNewMode(testsupport::session().workspace());
    EXPECT_TRUE(bar().probe().modes[1]->isChecked());
    EXPECT_EQ(barLines(), QStringList{QStringLiteral("数量=5")});

    // As a click on 新建: the bar's handler empties the values.
    testsupport::session().documents().lineGridPane()->Data1()->SetToolTipText(QStringLiteral("0"));
    biz::SetPropertyBarNewMode(testsupport::session().workspace());
    EXPECT_TRUE(bar().probe().modes[0]->isChecked());
    EXPECT_FALSE(bar().probe().modes[1]->isChecked());
    EXPECT_EQ(barLines(), QStringList{QStringLiteral("数量=")});

    setBarLines({{QStringLiteral("数量"), QStringLiteral("6")}});
    biz::SetPropertyBarNewMode(testsupport::session().workspace());
    EXPECT_EQ(barLines(), QStringList{QStringLiteral("数量=6")}) << "新建 already selected";
}

// In this kind the switch to 新建 does more than empty the values: the date row starts empty and
// must end up holding today's date.
TEST_F(DisplayTest, NewModeInTheBookMaintenanceFillsTheDefaults) {
    setTask(QStringLiteral("帐簿维护"), QStringLiteral("Zhang4Bu2Wei2Hu4"));
    makeLayoutTable();
    // A tab whose handling keeps the rows, and a date row the defaults fill.
    testsupport::session().workspace().propertyBar().setTabCaption(0, QStringLiteral("科目"));
    const QString dateCaption = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T145"));
    setBarLines({{dateCaption, QString()}});
    ++testsupport::session().workspace().propertyBar().suppressOptionClick;
    bar().probe().modes[1]->setChecked(true);
    --testsupport::session().workspace().propertyBar().suppressOptionClick;
    biz::SetPropertyBarNewMode(testsupport::session().workspace());
    EXPECT_TRUE(bar().probe().modes[0]->isChecked());
    EXPECT_EQ(barLines(), QStringList{dateCaption + QLatin1Char('=') + runtime::Format(runtime::Date(), QStringLiteral("Short Date"))});
}

TEST_F(DisplayTest, VisibleDisplayGridsAreBoundToTheTask) {
    makeTable(QStringLiteral("CXD00000001"), {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}});
    setTask(QStringLiteral("查询"), QStringLiteral("CXD00000001"));
    const QString business = testsupport::session().data().businessConnectionString();

    // The display pane is asked to bind its shown grids to the task on the business database
    // and to fit each grid.
    QStringList asked;
    {
        testsupport::FakeDisplayPaneView display(asked);
        QString connection;
        // The log line holds the statement but not the connection, so the connection is caught
        // here and checked on its own.
        display.onBind = [&](const QString& c, const QString&) { connection = c; };
        biz::BindDisplayGrids(testsupport::session().workspace());
        biz::AutoFitDisplayGrid1(testsupport::session().workspace().displayPaneView());
        biz::AutoFitDisplayGrid2(testsupport::session().workspace().displayPaneView());
        EXPECT_EQ(asked, (QStringList{QStringLiteral("display shown Select * From [CXD00000001]"), QStringLiteral("fit 1"),
                                      QStringLiteral("fit 2")}));
        EXPECT_EQ(connection, business);
    }

    // What the pane does for each of its grids: a hidden one is left alone.
    BoundGrid shown, hidden;
    shown.grid.SetDataSource(&shown.data);
    hidden.grid.SetDataSource(&hidden.data);
    shown.grid.show();
    hidden.grid.hide();
    // Both grids get the same call. The hidden one must keep its empty record source, so it has to
    // be passed over before anything is set on it.
    for (BoundGrid* g : {&shown, &hidden}) biz::BindShownGrid(g->grid, business, QStringLiteral("Select * From CXD00000001"));
    EXPECT_EQ(shown.data.RecordSource(), QStringLiteral("Select * From CXD00000001"));
    ASSERT_TRUE(shown.data.Recordset()->IsOpen());
    EXPECT_EQ(shown.data.Recordset()->RecordCount(), 1);
    EXPECT_TRUE(hidden.data.RecordSource().isEmpty());

    shown.grid.resize(900, 600);
    settle();
    biz::AutoFitGridColumns(shown.grid);
    EXPECT_EQ(shown.grid.Columns(1).Width(), fitted({QStringLiteral("b"), QStringLiteral("Name")}));
}

TEST_F(DisplayTest, TheCoverKeepsTheWindowStateAndStartsItsTimer) {
    window->probe().coverTimer->stop();
    biz::ShowSnapshotCover(testsupport::session().workspace().mainWindowView());
    EXPECT_TRUE(window->probe().coverTimer->isActive());
    EXPECT_EQ(*window->probe().coverReturnState, QString::number(window->windowStateNumber()));
}

// A label edit the user started by a double click stays possible in no task-bar list once the
// program has set them to manual; without a main window nothing happens.
TEST_F(DisplayTest, TaskBarListsTakeLabelEditsOnlyWhenTheProgramStartsOne) {
    const QList<QAbstractItemView*> lists = window->probe().pane(2)->findChildren<QAbstractItemView*>();
    // With no lists found, the loops below would pass without checking anything.
    ASSERT_FALSE(lists.isEmpty());
    for (QAbstractItemView* list : lists) list->setEditTriggers(QAbstractItemView::DoubleClicked);
    biz::SetTaskBarLabelEditManual(testsupport::session().workspace().mainWindowView());
    for (QAbstractItemView* list : lists) EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);

    closeWindow();
    biz::SetTaskBarLabelEditManual(testsupport::session().workspace().mainWindowView());
}

// The rows stored under the empty kind hide pane 5 and show pane 4; pane 5 is made visible
// beforehand so that the hiding can be seen. The window state 2 kept on the display pane must
// return on pane 4, and Data1 must turn from Zhi2Yuan2 to Temp.
TEST_F(DisplayTest, TheResetShowsTheArrangementWithoutATaskAndAnEmptyLineGrid) {
    sys(QStringLiteral("Delete From Wei4Zhi4Xin4Xi1 Where Gong1Neng2Hao4 = ''"));
    sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(Gong1Neng2Hao4,FormName,FormVisible,FormLeft,FormTop,FormHeight,"
                       "FormWidth) Values('','5','0',0,0,1000,1000)"));
    sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(Gong1Neng2Hao4,FormName,FormVisible,FormLeft,FormTop,FormHeight,"
                       "FormWidth) Values('','4','-1',0,0,7575,6600)"));
    window->setPaneVisible(5, true);
    testsupport::session().queries().displayPane()->setTaggedWindowState(QStringLiteral("2"));
    testsupport::session().documents().lineGridPane()->Data1()->SetRecordSource(QStringLiteral("Select * From Zhi2Yuan2"));
    // The task left: the exit label has followed it.
    setTask(QStringLiteral("购进制单"));
    setTask(QString());

    biz::ResetWorkspace(testsupport::session().workspace());

    EXPECT_FALSE(window->paneVisible(5));
    EXPECT_TRUE(window->paneVisible(4));
    EXPECT_EQ(window->paneWindowState(4), 2);
    EXPECT_EQ(testsupport::session().documents().lineGridPane()->Data1()->RecordSource(), QStringLiteral("Select * From Temp"));
    EXPECT_TRUE(testsupport::session().documents().lineGridPane()->Data1()->Recordset()->IsOpen());
    EXPECT_EQ(window->probe().exitLabel->text(), QStringLiteral("退出系统"));
}

TEST_F(DisplayTest, TheWorkspaceSetsItsRoutinesOnTheSession) {
    biz::Session& session = testsupport::session();
    // The addresses are kept for comparison and not called through, since setWorkspaceRoutines
    // puts other objects in their place.
    const biz::TaskListRoutines* noTaskList = &session.workspace().taskListRoutines();
    const biz::DispatchRoutines* noDispatch = &session.app().dispatchRoutines();
    biz::setWorkspaceRoutines(session);
    EXPECT_NE(&session.workspace().taskListRoutines(), noTaskList);
    EXPECT_NE(&session.app().dispatchRoutines(), noDispatch);

    // The main window's 读取视窗默认值 places the panes through the program's routines.
    sys(QStringLiteral("Insert Into Wei4Zhi4Xin4Xi1(Gong1Neng2Hao4,FormName,FormVisible) Values('','6','0')"));
    window->setPaneVisible(6, true);
    setTask(QString());
    // Takes the main window's way to the layout code. Pane 6 was made visible just before, so it
    // can be hidden here only if the routine reaches the stored row.
    biz::programMainWindowRoutines(testsupport::session()).applyTaskLayout();
    EXPECT_FALSE(window->paneVisible(6));
}

}  // namespace
