// Purchase, stock and attendance queries as a user runs them: the purchase vouchers of a range
// with the lines of the chosen one below, the stock of every goods over the places, and the
// year's attendance in one line of the statistics grid, kept for printing.

#include "tests/e2e/program_driver.h"

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// The helpers write rows straight into the tables, and a voucher and its lines are tied together
// by the same number in T102. Nothing here checks that the header's total agrees with its lines,
// so a test has to pass matching figures.
class TradeQueries : public ScenarioTest {
protected:
    // The date text is turned into a date value before it is bound, so the row holds a date for
    // the range query to compare and not the literal's spelling.
    void purchase(const char* number, const char* date, double total) {
        app->writeBehindTheProgram(u("Insert Into Go4Jin4Dan1Ju4 (T102, T49, T24, T31, T75, T76, T21, T37, T101) "
                                     "Values (?, ?, 'K1', '光明文具', ?, 0, '一部', '张三', '非增值税')"),
                                   {u(number), runtime::Variant::date(runtime::Variant(u(date)).toDate()), total});
    }
    // T71 is worked out as quantity times price and T74 as quantity times the fixed 15 of T15. Ten
    // pieces at 8 give 80 and 150.
    void purchaseLine(const char* number, const char* goods, const char* name, double quantity, double price) {
        app->writeBehindTheProgram(u("Insert Into Go4Jin4Dan1Ju4_All (T102, T5, T10, T17, T70, T59, T15, T71, T74, T22) "
                                     "Values (?, ?, ?, '个', ?, ?, 15, ?, ?, '一号库')"),
                                   {u(number), u(goods), u(name), quantity, price, quantity * price, quantity * 15});
    }
};

TEST_F(TradeQueries, PurchaseVouchersStockBalanceAndCompanyAttendance) {
    ASSERT_TRUE(app->startAsAdministrator());
    // Stands in for two posted purchase vouchers.
    purchase("JHD00000001", "2024-05-02", 100);
    purchase("JHD00000002", "2024-05-20", 24);
    purchaseLine("JHD00000001", "G001", "钢笔", 10, 8);
    purchaseLine("JHD00000001", "G002", "铅笔", 4, 5);
    purchaseLine("JHD00000002", "G001", "钢笔", 3, 8);

    app->chooseInNextMenu({u("购进单据明细查询")});
    app->pressFunction(u("购进查询"));
    app->typeIntoBar(u("起始日期"), u("2024-5-1"));
    app->typeIntoBar(u("终止日期"), u("2024-5-31"));
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // The cost is 80 + 20 + 24 = 124, which is also the sum of the header totals 100 and 24. The
    // retail sum is (10 + 4 + 3) * 15 = 255.
    EXPECT_EQ(app->querySummary(), u("购进单据明细查询\r\n---查询结果----\r\n单据数: 2   成本金额合计: 124   零售金额合计: 255"));
    const QList<QStringList> vouchers = app->queryGridRows(1);
    ASSERT_EQ(vouchers.size(), 2);
    EXPECT_EQ(vouchers.at(0).at(0), u("JHD00000001"));
    // Before any click the lower grid already shows the two lines of the first voucher.
    EXPECT_EQ(app->queryGridRows(2).size(), 2);
    // Rows count from zero, so row 1 is JHD00000002, whose single line replaces the two shown
    // before.
    app->clickQueryGridRow(1, 1);
    const QList<QStringList> lines = app->queryGridRows(2);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0).at(1), u("钢笔"));
    app->screenshot(u("purchase vouchers"));
    app->pressBarButton(u("退出"));

    // Stands in for goods and a storage place saved through the masters, and stock posted to it.
    app->addGoodsBehindTheProgram(u("G001"), u("钢笔"), u("6901"));
    app->addGoodsBehindTheProgram(u("G002"), u("铅笔"), u("6902"));
    app->addFirstPlaceBehindTheProgram();
    app->writeBehindTheProgram(u("Insert Into Huo4Wei4_ID1 (T5, T10, T55) Values ('G001', '钢笔', 13)"));
    app->writeBehindTheProgram(u("Insert Into Huo4Wei4_ID1 (T5, T10, T55) Values ('G002', '铅笔', 4)"));
    app->chooseInNextMenu({u("库存商品"), u("库存余额表")});
    app->pressFunction(u("库房查询"));
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // At the purchase prices 8 and 5 the 13 and 4 pieces would come to 124, so 127.5 shows that
    // the stock is not valued from the voucher lines above. The count of 2 is the two stock rows.
    EXPECT_EQ(app->querySummary(), u("库存余额表\r\n---查询结果----\r\n单据数: 2   库存金额合计: 127.5"));
    const QList<QStringList> stock = app->queryGridRows(2);
    ASSERT_EQ(stock.size(), 2);
    EXPECT_EQ(stock.at(0).mid(0, 3), (QStringList{u("G001"), u("钢笔"), u("13")}));
    app->screenshot(u("stock balance"));
    app->pressBarButton(u("退出"));

    // Stands in for the monthly attendance posting.
    app->writeBehindTheProgram(u("Insert Into KQD_Menu (T21, T20, T37, T214, T215, Day1, Day2, Day3) "
                                 "Values ('一部', 'Z1', '张三', '2024', '5', '正常 √', '迟到 ◎', '加班 §')"));
    app->writeBehindTheProgram(u("Insert Into KQD_Menu (T21, T20, T37, T214, T215, Day1) "
                                 "Values ('二部', 'Z2', '李四', '2024', '5', '正常 √')"));
    app->chooseInNextMenu({u("考勤查询"), u("企业考勤汇总")});
    app->pressFunction(u("内务"));
    app->typeIntoBar(u("年"), u("2024"));
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    const QList<QStringList> grid = app->queryFlexGridRows();
    // The first row is the heading and the second is May; both employees fall into that one line.
    ASSERT_EQ(grid.size(), 2);
    EXPECT_EQ(grid.at(0).mid(0, 4), (QStringList{u("月份"), u("职工人数"), u("全勤"), u("全勤％")}));
    // The shares are taken over the four day marks entered, not over the two employees: two normal
    // marks make 50.00%, and the late and the overtime mark 25.00% each.
    const QStringList line{u("5"), u("2"), u("2"), u("50.00%"), u("1"), u("25.00%"), u("0"), u("0.00%"), u("0"),
                           u("0.00%"), u("0"), u("0.00%"), u("0"), u("0.00%"), u("1"), u("25.00%")};
    EXPECT_EQ(grid.at(1), line);
    // The printable copy holds the same line.
    EXPECT_EQ(app->printTableRows(), QList<QStringList>{line});
    app->screenshot(u("company attendance"));
}

}  // namespace
