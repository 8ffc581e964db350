// The retail queries as a user runs them: the voucher list with the lines of the chosen voucher,
// today's department sales drawn as a bar chart of the receivable by department, and the
// comparison of the five periods.

#include "tests/e2e/program_driver.h"

#include "runtime/datetime.h"

#include <QDate>

namespace {

// Decodes the literals as UTF-8, so the Chinese captions match only if the compiler stores plain
// char strings in that encoding.
QString u(const char* text) { return QString::fromUtf8(text); }

// The helpers write rows straight into the tables, and nothing ties a voucher's receivable to the
// sum of its lines. The caller keeps them equal, as in 40 = 2 × 10 + 10 × 2 for LSD00000001.
class RetailQueries : public ScenarioTest {
protected:
    // The day and the time go into separate columns: T49 takes the date serial, T50 a fixed 0.5,
    // which is noon as a fraction of a day.
    void voucher(const char* number, const QDate& day, const char* cashier, const char* department, double receivable,
                 double received) {
        app->writeBehindTheProgram(u("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49, T50, T37, T21, T69, T14, T48) "
                                     "Values (?, ?, ?, ?, ?, '王五', ?, ?)"),
                                   {u(number), runtime::Variant::date(runtime::serialFromDate(day)), runtime::Variant::date(0.5),
                                    u(cashier), u(department), receivable, received});
    }
    void line(const char* number, const char* goods, const char* name, double quantity, double price) {
        app->writeBehindTheProgram(u("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T10, T17, T51, T15, T52, T14, T22) "
                                     "Values (?, ?, ?, '个', ?, ?, 100, ?, '一号库')"),
                                   {u(number), u(goods), u(name), quantity, price, quantity * price});
    }
    // The cost lands in T54, and the cost and profit totals of the department query rest on it.
    void goods(const char* code, const char* name, double cost) {
        app->writeBehindTheProgram(u("Insert Into Shang1Pin3 (T5, T10, T17, T15, T54) Values (?, ?, '个', 10, ?)"),
                                   {u(code), u(name), cost});
    }
};

TEST_F(RetailQueries, VoucherListDepartmentChartAndPeriodComparison) {
    ASSERT_TRUE(app->startAsAdministrator());
    const QDate today = QDate::currentDate();
    goods("G001", "钢笔", 6);
    goods("G002", "铅笔", 1);
    // Received differs from receivable here, so the two sums in the summary come out as 60 and 70
    // and cannot be mistaken for each other.
    voucher("LSD00000001", today, "张三", "文具部", 40, 50);
    voucher("LSD00000002", today, "李四", "办公部", 20, 20);
    // Stays out of both queries on today and counts only in the period comparison. From 29
    // February, addYears gives 28 February, still the same month.
    voucher("LSD00000003", today.addYears(-1), "张三", "文具部", 30, 30);
    line("LSD00000001", "G001", "钢笔", 2, 10);
    line("LSD00000001", "G002", "铅笔", 10, 2);
    line("LSD00000002", "G002", "铅笔", 10, 2);
    line("LSD00000003", "G001", "钢笔", 3, 10);

    // The voucher list: the vouchers of today, the lines of the chosen one below.
    app->chooseInNextMenu({u("零售单据明细查询")});
    // The menu choice is registered beforehand, because this press is what opens the menu.
    app->pressFunction(u("零售查询"));
    const QString day = QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day());
    app->typeIntoBar(u("起始日期"), day);
    app->typeIntoBar(u("终止日期"), day);
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_EQ(app->querySummary(), u("零售单据明细查询\r\n---查询结果----\r\n单据数: 2   总应收金额合计: 60   总实收金额合计: 70"));
    ASSERT_EQ(app->queryGridRows(1).size(), 2);
    // The row count identifies the voucher: LSD00000001 has two lines, LSD00000002 only one.
    app->clickQueryGridRow(1, 0);
    QList<QStringList> lines = app->queryGridRows(2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).at(1), u("钢笔"));
    app->screenshot(u("voucher list"));
    app->pressBarButton(u("退出"));

    // Today's department sales, and their chart: the receivable of each department.
    app->chooseInNextMenu({u("本日销售查询"), u("部门销售查询")});
    app->pressFunction(u("零售查询"));
    // No date is typed for this query; the bar has to bring its own.
    EXPECT_FALSE(app->barValue(u("开单日期")).trimmed().isEmpty());
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // 文具部: 20 + 20 sold, costing 12 + 10; 办公部: 20 sold, costing 10.
    EXPECT_EQ(app->querySummary(),
              u("部门销售查询\r\n---查询结果----\r\n单据数: 2   总应收金额合计: 60   成本金额合计: 32   预期利润合计: 28"));
    EXPECT_EQ(app->queryGridRows(2).size(), 2);
    app->screenshot(u("department sales"));
    app->clickQueryViewLabel(u("2D条形图"));
    app->chooseQueryAxis(0, u("部门名称"));
    app->chooseQueryAxis(1, u("应收金额"));
    ASSERT_TRUE(app->queryChartShown());
    QStringList groups = app->queryChartGroups();
    // Sorted so that the check does not depend on the order of the bars; 办 sorts before 文 by code
    // point.
    groups.sort();
    EXPECT_EQ(groups, (QStringList{u("办公部=20"), u("文具部=40")}));
    app->screenshot(u("department chart"));
    app->clickQueryViewLabel(u("显示表格"));
    app->pressBarButton(u("退出"));

    // The five periods side by side.
    app->chooseInNextMenu({u("零售销售分析"), u("综合比较分析")});
    app->pressFunction(u("零售查询"));
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    // The periods overlap, since this month's vouchers also lie in this year. Adding up all five
    // rows would count them twice, so the total of 90 cannot be a plain sum of the rows.
    const QList<QStringList> periods = app->queryGridRows(2);
    ASSERT_EQ(periods.size(), 5);
    EXPECT_EQ(periods.at(0).at(0), u("本    月"));
    EXPECT_EQ(periods.at(0).at(1), u("2"));
    EXPECT_EQ(periods.at(2).at(0), u("去年同月"));
    EXPECT_EQ(periods.at(2).at(1), u("1"));
    // This year and last year hold every voucher once: 60 + 30 receivable.
    EXPECT_TRUE(app->querySummary().contains(u("总应收金额合计: 90"))) << app->querySummary().toStdString();
    app->screenshot(u("period comparison"));
}

}  // namespace
