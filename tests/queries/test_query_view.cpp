/*
 * Checks how the display pane lays itself out for a named query. The helpers put a query task and
 * a query name into the shared test session and then call BianHua, so the pane learns of the query
 * from the session and not from an argument. The tests then read the pane's widgets through
 * probe(): which parts are hidden, what the pickers list, how the grid area is divided and what
 * the switches bring up. Several tests show a second query on the same pane, so what an earlier
 * query left behind is part of what they check.
 */
#include "data/field_dictionary.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/flexgrid.h"
#include "queries/query_run.h"
#include "tests/support/fresh_session.h"
#include "tests/queries/display_pane_fixture.h"
#include "tests/support/property_rows.h"

#include <QChartView>
#include <QComboBox>
#include <QLabel>

namespace {

class QueryViewTest : public DisplayPaneTest {
protected:
    biz::DisplayPane& queryPane(const QString& name) {
        biz::DisplayPane& p = makePane();
        show(p, name);
        return p;
    }
    // The task and the name line must be set before BianHua, which lays the pane out from them.
    // The task key is the same on each call, so only the name tells one query from the next.
    void show(biz::DisplayPane& p, const QString& name) {
        testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Query, QStringLiteral("CXD00000001")});
        testsupport::setBarLines({{QStringLiteral("查询名称"), name}});
        p.BianHua();
    }
    static QStringList items(QComboBox* box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    }
    // Which parts show: S summary, M master, R result, F statistics grid, then the switches 1-3,
    // then P when the pickers and the chart bands show.
    static QString parts(biz::DisplayPane& p) {
        // isHidden() reports a widget's own hidden state, so a part inside a hidden parent still
        // gets its letter. Each part keeps a fixed place: "---F-23P" means the statistics grid,
        // switches 2 and 3 and the pickers, with the other parts hidden.
        QString s;
        s += p.probe().summary->isHidden() ? QLatin1Char('-') : QLatin1Char('S');
        s += p.probe().masterGrid->isHidden() ? QLatin1Char('-') : QLatin1Char('M');
        s += p.probe().detailGrid->isHidden() ? QLatin1Char('-') : QLatin1Char('R');
        s += p.probe().statisticsGrid->isHidden() ? QLatin1Char('-') : QLatin1Char('F');
        for (int i = 0; i < 3; ++i) s += p.probe().viewSwitches[i]->isHidden() ? QLatin1Char('-') : QLatin1Char(char('1' + i));
        s += p.probe().axisPickers[0]->isHidden() || p.probe().bands[3]->isHidden() ? QLatin1Char('-') : QLatin1Char('P');
        return s;
    }
};

TEST_F(QueryViewTest, EachQueryShowsItsPartsOfTheView) {
    struct Case {
        const char* name;
        const char* parts;
    };
    const Case cases[] = {
        {"零售交接班查询", "S-R-12-P"}, {"零售单据明细查询", "SMR-12-P"}, {"装饰工程单查询", "SMR-12-P"},
        {"人员出勤纪录", "S-R-1--P"},   {"个人考勤统计", "---F-23P"},  {"购进单据明细查询", "SMR-12--"},
        {"商品总帐帐页", "--R-12--"},   {"咨询情况查询", "S-R-12-P"},
    };
    // One pane serves all the cases, so each query must also hide what the one before it showed.
    biz::DisplayPane& p = makePane();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(p, QString::fromUtf8(c.name));
        EXPECT_EQ(parts(p), QString::fromUtf8(c.parts));
    }
}

TEST_F(QueryViewTest, PickerItemsCarryOverAndANameOfNoQueryShowsNothing) {
    biz::DisplayPane& p = queryPane(QStringLiteral("零售交接班查询"));
    const QString cashier = biz::FieldCaption(testsupport::session().data(), QStringLiteral("T37"));
    // The list keeps duplicates: the same caption stands at places 1 and 5 of the seven.
    EXPECT_EQ(items(p.probe().axisPickers[0]).size(), 7);
    EXPECT_EQ(items(p.probe().axisPickers[0]).at(1), cashier);
    EXPECT_EQ(items(p.probe().axisPickers[0]).at(5), cashier);
    const biz::DataSession& data = testsupport::session().data();
    const QStringList sums = {biz::FieldCaption(data, QStringLiteral("T14")),
                              biz::FieldCaption(data, QStringLiteral("T48"))};
    EXPECT_EQ(items(p.probe().axisPickers[1]), sums);
    // Shown again, the pickers hold the same items with the first chosen, as new lists would.
    p.probe().axisPickers[0]->setCurrentIndex(3);
    // Both pickers are moved off the first item, so a choice that was merely kept would show as 3
    // or 1 below.
    p.probe().axisPickers[1]->setCurrentIndex(1);
    show(p, QStringLiteral("零售交接班查询"));
    EXPECT_EQ(items(p.probe().axisPickers[0]).size(), 7);
    EXPECT_EQ(p.probe().axisPickers[0]->currentIndex(), 0);
    EXPECT_EQ(items(p.probe().axisPickers[1]), sums);
    EXPECT_EQ(p.probe().axisPickers[1]->currentIndex(), 0);

    // The consultations add no item: the horizontal list is empty, the vertical keeps its items.
    show(p, QStringLiteral("咨询情况查询"));
    EXPECT_TRUE(items(p.probe().axisPickers[0]).isEmpty());
    EXPECT_EQ(items(p.probe().axisPickers[1]), sums);

    // A trailing blank is another name: nothing shows, the switches stay as they were.
    show(p, QStringLiteral("零售交接班查询 "));
    EXPECT_EQ(parts(p), QStringLiteral("----12--"));
    EXPECT_TRUE(p.probe().queryView->isVisible());
}

// The three shares fill the area: of 1200 pixels the summary gets 300, the master 400 and the
// result 500. The tolerance of 2 allows for rounding to whole pixels.
TEST_F(QueryViewTest, TheGridAreaIsSharedAQuarterAThirdAndFiveTwelfths) {
    biz::DisplayPane& p = queryPane(QStringLiteral("零售单据明细查询"));
    const int h2 = p.probe().gridArea->height();
    EXPECT_NEAR(p.probe().summary->height(), h2 / 4.0, 2);
    EXPECT_NEAR(p.probe().masterGrid->height(), h2 / 3.0, 2);
    EXPECT_NEAR(p.probe().detailGrid->height(), h2 * 5 / 12.0, 2);
    EXPECT_NEAR(p.probe().detailGrid->y(), p.probe().summary->height() + p.probe().masterGrid->height(), 2);

    // This query has no master grid, so the result takes all that the summary leaves: 900 of 1200.
    // h2 is not read again, so the area must keep its height between queries.
    show(p, QStringLiteral("零售交接班查询"));
    EXPECT_NEAR(p.probe().summary->height(), h2 / 4.0, 2);
    EXPECT_NEAR(p.probe().detailGrid->height(), h2 - p.probe().summary->height(), 2);
}

TEST_F(QueryViewTest, SwitchesShowTheChartTheGridsOrTheStatistics) {
    biz::DisplayPane& p = queryPane(QStringLiteral("零售交接班查询"));
    p.Label3_Click(5);
    EXPECT_TRUE(p.probe().chart->isVisible());
    EXPECT_FALSE(p.probe().gridArea->isVisible());
    EXPECT_EQ(p.chartType(), 14);
    p.Label3_Click(7);  // the 3D bar
    EXPECT_EQ(p.chartType(), 0);
    // A layout while the chart shows leaves 显示表格 unmarked.
    p.BianHua();
    EXPECT_NE(p.probe().viewSwitches[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // Going back to the grids hides the chart and marks the first switch red, the colour it had to
    // lack while the chart was showing.
    p.Label2_Click(0);
    EXPECT_FALSE(p.probe().chart->isVisible());
    EXPECT_TRUE(p.probe().gridArea->isVisible());
    EXPECT_EQ(p.probe().viewSwitches[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    p.Label2_Click(2);
    EXPECT_TRUE(p.probe().statisticsGrid->isVisible());
    p.Label2_Click(0);
    EXPECT_FALSE(p.probe().statisticsGrid->isVisible());

    // No query has run: the report is refused.
    ui().clear();
    // The recorder is cleared just before, so the single beep belongs to this click. The refusal
    // is read from the property bar's message.
    p.Label2_Click(1);
    EXPECT_EQ(ui().beeps(), 1);
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("需要您在属性栏填写查询条件！"));
}

}  // namespace
