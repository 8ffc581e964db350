// The property bar's snapshot for one tab: the rows it stores under the tab's caption, their
// forms, replacing an earlier snapshot, quotes and over-long texts, and no task current.

#include "tests/support/fresh_session.h"
#include "tests/workspace/panes_fixture.h"
#include "tests/support/fresh_session.h"
#include "workspace/tab_state.h"

namespace {

// Also the name of the task's table in the temporary database, which the fixture fills and reads
// through this constant.
const QString kKey = QStringLiteral("JSD00000001");

class TabStateTest : public PanesTest {
protected:
    void SetUp() override {
        PanesTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the inserts below would still run.
        if (HasFatalFailure()) return;
        setTask(QStringLiteral("结算"), kKey);
        makeLayoutTable();
        // These two rows are numbered 1 and 10, while a snapshot writes 12 and 13. They let each
        // test see whether saving touches rows that aren't its own.
        tempDb().Execute(QStringLiteral("Insert Into %1(NoS,Index,Name) Values('1','T47','单据号')").arg(kKey));
        tempDb().Execute(QStringLiteral("Insert Into %1(NoS,Index,OpenFang1Shi4) Values('10','Form1.Top','0')").arg(kKey));
        barState().setTabCaption(1, QStringLiteral("结算操作"));
    }

    // "NoS|Name|Index|OpenFang1Shi4" of every row of the task's table, in stored order.
    QStringList tableRows() {
        QStringList rows;
        // The query has no Order By, and the tests compare whole lists, so the order in which a
        // snapshot writes its rows is checked too.
        for (const QStringList& r : queryRows(tempDb(), QStringLiteral("Select NoS, Name, Index, OpenFang1Shi4 From ") + kKey))
            rows << r.join(QLatin1Char('|'));
        return rows;
    }

    // The six rows numbered 13, in the order they are written. The second button's caption and the
    // first button's enabled state are fixed here, so a test that changes either needs a new
    // parameter.
    static QStringList controlRows(const QString& tab, const QString& caption0, const QString& enabled1,
                                   const QString& option0, const QString& option1) {
        return {QStringLiteral("13|%1|Form1.Command1(0).Caption|%2").arg(tab, caption0),
                QStringLiteral("13|%1|Form1.Command1(1).Caption|提交").arg(tab),
                QStringLiteral("13|%1|Form1.Command1(0).Enabled|True").arg(tab),
                QStringLiteral("13|%1|Form1.Command1(1).Enabled|%2").arg(tab, enabled1),
                QStringLiteral("13|%1|Form1.Option1(0).Value|%2").arg(tab, option0),
                QStringLiteral("13|%1|Form1.Option1(1).Value|%2").arg(tab, option1)};
    }

    // The columns a seeded row leaves unset read back as <Null>, unlike an empty text in a
    // snapshot, which is stored as one blank.
    const QStringList otherRows = {QStringLiteral("1|单据号|T47|<Null>"), QStringLiteral("10|<Null>|Form1.Top|0")};
};

TEST_F(TabStateTest, WithoutATaskNothingIsStored) {
    // A key of blanks counts as no task, just like the empty one.
    for (const char* key : {"", "   "}) {
        setTask(QStringLiteral("结算"), QString::fromUtf8(key));
        EXPECT_FALSE(biz::SaveRestoreTabState(testsupport::session().workspace(), biz::TaskStateSync::Save, 1));
    }
    setTask(QStringLiteral("结算"), kKey);
    EXPECT_EQ(tableRows(), otherRows);
}

TEST_F(TabStateTest, ASnapshotHoldsTheGridLinesAndTheSixControls) {
    setBarLines({{QStringLiteral("单据号"), QStringLiteral("JHD'7")}, {QStringLiteral("备注"), QString()}});
    barState().setButtonCaption(0, QString());
    barState().setButtonEnabled(1, false);
    EXPECT_TRUE(biz::SaveRestoreTabState(testsupport::session().workspace(), biz::TaskStateSync::Save, 1));

    QStringList expected = otherRows;
    // The quote arrives undoubled, and the empty value of the second line becomes a single blank.
    // The emptied button caption below does the same.
    expected << QStringLiteral("12|结算操作|单据号|JHD'7") << QStringLiteral("12|结算操作|备注| ");
    // Enabled states are stored as the words True and False, option values as -1 for chosen and 0
    // for not.
    expected << controlRows(QStringLiteral("结算操作"), QStringLiteral(" "), QStringLiteral("False"), QStringLiteral("-1"),
                            QStringLiteral("0"));
    EXPECT_EQ(tableRows(), expected);
}

TEST_F(TabStateTest, StoringATabAgainReplacesOnlyItsOwnSnapshot) {
    setBarLines({{QStringLiteral("单据号"), QStringLiteral("1")}});
    biz::SaveRestoreTabState(testsupport::session().workspace(), biz::TaskStateSync::Save, 0);
    biz::SaveRestoreTabState(testsupport::session().workspace(), biz::TaskStateSync::Save, 1);
    setBarLines({});
    // Raised only around the change of option and lowered straight after, so that the count is
    // balanced before the next save.
    ++testsupport::session().workspace().propertyBar().suppressOptionClick;
    bar().probe().modes[1]->setChecked(true);
    --testsupport::session().workspace().propertyBar().suppressOptionClick;
    // The second save of tab 1 drops its 7 earlier rows and appends 6, as the grid is now empty.
    // Tab 0 keeps its 7, with the option values from before the change.
    biz::SaveRestoreTabState(testsupport::session().workspace(), biz::TaskStateSync::Save, 1);

    // The set-up names only tab 1, so this caption is read from the control.
    const QString first = bar().probe().tabs->TabCaption(0);
    QStringList expected = otherRows;
    expected << QStringLiteral("12|%1|单据号|1").arg(first);
    expected << controlRows(first, QStringLiteral("加入"), QStringLiteral("True"), QStringLiteral("-1"), QStringLiteral("0"));
    expected << controlRows(QStringLiteral("结算操作"), QStringLiteral("加入"), QStringLiteral("True"), QStringLiteral("0"),
                            QStringLiteral("-1"));
    EXPECT_EQ(tableRows(), expected) << "an empty grid stores only the six control rows";
}

TEST_F(TabStateTest, QuotesAndLongTextsAreStored) {
    const QString tab = QStringLiteral("Bob's tab");
    const QString longCaption = QString(60, QLatin1Char('x'));
    barState().setTabCaption(2, tab);
    setBarLines({{longCaption, QStringLiteral("it's")}});
    EXPECT_TRUE(biz::SaveRestoreTabState(testsupport::session().workspace(), biz::TaskStateSync::Save, 2));
    const QStringList rows = tableRows();
    // One grid line and six controls make 7 rows. The grid line comes first, at index 2 after the
    // two seeded rows, with its 60-character name cut to 50.
    ASSERT_EQ(rows.size(), otherRows.size() + 7);
    EXPECT_EQ(rows[2], QStringLiteral("12|%1|%2|it's").arg(tab, longCaption.left(50)));
}

TEST_F(TabStateTest, RestoreStoresNothing) {
    // Restoring reports success even though no snapshot of this tab was saved.
    EXPECT_TRUE(biz::SaveRestoreTabState(testsupport::session().workspace(), biz::TaskStateSync::Restore, 1));
    EXPECT_EQ(tableRows(), otherRows);
}

}  // namespace
