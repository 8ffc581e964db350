// The account reports as a user runs them: the purchase trader page of one trader, the ageing of
// what traders owe, and the business overview over the five periods as a bar chart of the sales.

#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "tests/e2e/program_driver.h"

#include <QDate>

namespace {

// Takes UTF-8 bytes, so the Chinese captions, column values and messages below compare equal to
// the program's text as QString.
QString u(const char* text) { return QString::fromUtf8(text); }

// Each test starts the program itself through the inherited app before it writes any rows.
class AccountReports : public ScenarioTest {
protected:
    // Puts one row straight into the journal table. The date counts back from today, so a row
    // keeps its age on whatever day the test runs. The trader's name is the code with 公司 added,
    // and goods G1 with a T99 of 1 is the same for every row.
    void journal(const char* kind, const char* number, int daysBack, const char* trader, double due, double settled,
                 const char* side) {
        app->writeBehindTheProgram(
            u("Insert Into Jie2Suan4_Menu (T123, T47, T49, T24, T31, T118, T119, T86, T5, T10, T99) "
              "Values (?, ?, ?, ?, ?, ?, ?, ?, 'G1', '钢笔', 1)"),
            {u(kind), u(number), runtime::Variant::date(runtime::serialFromDate(QDate::currentDate().addDays(-daysBack))),
             u(trader), u(trader) + u("公司"), due, settled, u(side)});
    }
};

// Seven journal rows feed three reports in turn: S1 has the purchase side for the trader page, C1
// and C2 the open sales for the ageing.
TEST_F(AccountReports, TraderPageAgeingAndTheOverviewChart) {
    ASSERT_TRUE(app->startAsAdministrator());
    // Three rows share the number GJ1, so with GT1 they make two documents out of four rows.
    journal("购进制单", "GJ1", 3, "S1", -100, 0, "贷方");
    journal("购进制单", "GJ1", 3, "S1", -50, 0, "贷方");
    journal("购进制单", "GJ1", 3, "S1", -30, 0, "贷方");
    journal("购进退出", "GT1", 2, "S1", 20, 0, "借方");
    // Half of the 117 is settled, which leaves 117 - 58.5 = 58.5 open.
    journal("批发制单", "PF1", 0, "C1", 117, 58.5, "借方");
    journal("批发制单", "PF2", 45, "C1", 80, 0, "借方");
    journal("批发制单", "PF3", 100, "C2", 60, 0, "借方");

    // The menu choice is handed over before the button is pressed, here and for each later report.
    app->chooseInNextMenu({u("往来帐页"), u("购进单位往来帐页")});
    app->pressFunction(u("业务账目"));
    EXPECT_EQ(app->barValue(u("查询名称")), u("购进单位往来帐页"));
    app->typeIntoBar(u("交易商编号"), u("S1"));
    app->pressBarButton(u("查询"));
    app->screenshot(u("trader page"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // The total is -100 - 50 - 30 + 20 = -160: the return, with its positive sign, reduces what
    // the purchases add up to.
    EXPECT_EQ(app->querySummary(), u("购进单位往来帐页\r\n---查询结果----\r\n单据数: 2   贷方金额合计: -160"));
    EXPECT_EQ(app->queryGridRows(2).size(), 2);

    // Leaving a query brings the function panel back.
    app->pressBarButton(u("退出"));
    app->chooseInNextMenu({u("帐龄分析")});
    app->pressFunction(u("账簿查询"));
    app->typeIntoBar(u("帐龄类别"), u("应收交易商帐龄"));
    app->pressBarButton(u("查询"));
    app->screenshot(u("ageing"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // C1: 58.5 open today and 80 at 45 days; C2: 60 at 100 days.
    const QList<QStringList> ageing = app->query(
        u("Select T24, T266, T268, T269, T271 From [%1] Where T24 In ('C1', 'C2') Order By T24").arg(app->barMessage().mid(u("当前单据号: ").size())));
    // The result table's name is cut out of the bar message above. Stopping here on a wrong count
    // keeps at() within range.
    ASSERT_EQ(ageing.size(), 2);
    // T266 is the sum of the age columns, 58.5 + 80 = 138.5. An age without any debt reads as
    // null, not as 0.
    EXPECT_EQ(ageing.at(0), (QStringList{u("C1"), u("138.5"), u("58.5"), u("80"), u("<Null>")}));
    EXPECT_EQ(ageing.at(1), (QStringList{u("C2"), u("60"), u("<Null>"), u("<Null>"), u("60")}));
    EXPECT_GE(app->queryGridRows(2).size(), 2);

    app->pressBarButton(u("退出"));
    app->chooseInNextMenu({u("经营总况分析")});
    app->pressFunction(u("决策支持"));
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_EQ(app->queryGridRows(2).size(), 5);
    app->screenshot(u("overview"));
    app->clickQueryViewLabel(u("2D条形图"));
    ASSERT_TRUE(app->queryChartShown());
    const QStringList groups = app->queryChartGroups();
    ASSERT_EQ(groups.size(), 5);
    // Only the label up to the equals sign is compared; the text after it is left open.
    EXPECT_TRUE(groups.at(0).startsWith(u("本    月="))) << groups.at(0).toStdString();
    EXPECT_TRUE(groups.at(3).startsWith(u("本 年 度="))) << groups.at(3).toStdString();
    app->screenshot(u("overview chart"));
}

// The stock card of one goods item from a first date, and the sales status by trader.
TEST_F(AccountReports, GoodsLedgerAndSalesStatus) {
    ASSERT_TRUE(app->startAsAdministrator());
    const auto day = [](int back) { return runtime::Variant::date(runtime::serialFromDate(QDate::currentDate().addDays(-back))); };
    app->writeBehindTheProgram(u("Insert Into Go4Jin4Dan1Ju4 (T102, T49, T101) Values ('GJ1', ?, '增值税')"), {day(3)});
    // One line of 10 units at 125 in all, from which the ledger's price of 12.5 comes.
    app->writeBehindTheProgram(u("Insert Into Go4Jin4Dan1Ju4_All (T102, T5, T10, T17, T22, T70, T73, T71) "
                                 "Values ('GJ1', 'G1', '钢笔', '支', '一库', 10, 125, 110)"));
    app->writeBehindTheProgram(u("Insert Into Pi1Fa2Dan1Ju4 (T111, T49, T101) Values ('PF1', ?, '非增值税')"), {day(1)});
    // 58.5 is the 50 with 17 percent tax added: 50 * 1.17.
    app->writeBehindTheProgram(u("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T10, T17, T22, T51, T73, T71, T19) "
                                 "Values ('PF1', 'G1', '钢笔', '支', '一库', 2, 58.5, 50, 0.17)"));
    app->writeBehindTheProgram(u("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T318) Values ('G1', '支', '1')"));
    // The 18 is the cost of one unit that both profits below are worked out with.
    app->writeBehindTheProgram(u("Insert Into NowCommodity (T47, T5, T265, T54) Values ('PF1', 'G1', 8, 18)"));
    // This row counts one unit, while the document line above sells two, so the two reports show
    // different profits for PF1.
    journal("批发制单", "PF1", 1, "C1", 50, 20, "借方");

    app->chooseInNextMenu({u("商品帐页"), u("商品总帐帐页")});
    app->pressFunction(u("业务账目"));
    EXPECT_EQ(app->barValue(u("查询名称")), u("商品总帐帐页"));
    // Ten days back lies before both documents, at 3 and 1 days, so neither falls outside the
    // ledger.
    app->typeIntoBar(u("起始日期"), runtime::CStr(day(10)));
    app->typeIntoBar(u("商品编号"), u("G1"));
    app->pressBarButton(u("查询"));
    app->screenshot(u("goods ledger"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // In by date first: the purchase of 10 at 12.5, then the sale of 2 with its profit 50 - 36.
    const QList<QStringList> ledger = app->queryGridRows(2);
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_TRUE(ledger.at(0).contains(u("购进"))) << ledger.at(0).join(u("|")).toStdString();
    EXPECT_TRUE(ledger.at(0).contains(u("12.5"))) << ledger.at(0).join(u("|")).toStdString();
    EXPECT_TRUE(ledger.at(1).contains(u("批发"))) << ledger.at(1).join(u("|")).toStdString();
    // contains() matches a whole cell, so 14 has to stand alone: 50 - 2 * 18.
    EXPECT_TRUE(ledger.at(1).contains(u("14"))) << ledger.at(1).join(u("|")).toStdString();

    app->pressBarButton(u("退出"));
    app->chooseInNextMenu({u("销售状态分析")});
    app->pressFunction(u("决策支持"));
    app->typeIntoBar(u("分析角度"), u("交易商"));
    app->pressBarButton(u("查询"));
    app->screenshot(u("sales status"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // The documents written above are journaled too when the task opens, without a trader.
    QStringList c1;
    // The row is looked up by trader code because rows without a trader may stand beside it. If
    // none matches, c1 stays empty and the size check below ends the test.
    for (const QStringList& row : app->queryGridRows(2))
        if (!row.isEmpty() && row.first() == u("C1")) c1 = row;
    // C1: sold 50 in one journal row of one unit, 30 open, 20 collected, profit 50 - 18.
    ASSERT_GE(c1.size(), 3);
    EXPECT_EQ(c1.mid(0, 3), (QStringList{u("C1"), u("C1公司"), u("50")}));
    // One unit at cost 18 gives 50 - 18 = 32, against 14 in the ledger.
    EXPECT_TRUE(c1.contains(u("32"))) << c1.join(u("|")).toStdString();
}

}  // namespace
