// A query as a user runs it: picked from a query menu of the function panel, its dates typed into
// the property bar, 查询 pressed; the master grid lists the vouchers, the detail grid the lines
// of the chosen one, the summary counts and sums them; the chart and back; the task left and
// taken up again from the task bar with its result.

#include "runtime/datetime.h"
#include "tests/e2e/program_driver.h"

#include <cmath>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class Queries : public ScenarioTest {
protected:
    void retailVoucher(const char* number, const char* date, const char* cashier, double receivable, double received) {
        app->writeBehindTheProgram(u("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49, T50, T37, T21, T69, T14, T48) "
                                     "Values (?, ?, ?, ?, '一部', '王五', ?, ?)"),
                                   {u(number), runtime::Variant::date(runtime::Variant(u(date)).toDate()),
                                    runtime::Variant::date(0.5), u(cashier), receivable, received});
    }
    void retailLine(const char* number, const char* goods, const char* name, double quantity, double amount) {
        app->writeBehindTheProgram(u("Insert Into Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T10, T17, T51, T15, T52, T14, T22) "
                                     "Values (?, ?, ?, '个', ?, ?, 100, ?, '一号库')"),
                                   {u(number), u(goods), u(name), quantity, amount / quantity, amount});
    }
};

TEST_F(Queries, ARetailVoucherQueryShowsMasterDetailSummaryAndChartAndOutlivesLeavingIt) {
    ASSERT_TRUE(app->startAsAdministrator());
    retailVoucher("LSD00000001", "2024-05-02", "张三", 30, 30);
    retailVoucher("LSD00000002", "2024-05-03", "李四", 12.5, 20);
    retailVoucher("LSD00000003", "2024-06-01", "张三", 99, 99);
    retailLine("LSD00000001", "G001", "钢笔", 2, 20);
    retailLine("LSD00000001", "G002", "铅笔", 5, 10);
    retailLine("LSD00000002", "G003", "橡皮", 1, 12.5);

    app->chooseInNextMenu({u("零售单据明细查询")});
    app->pressFunction(u("零售查询"));
    ASSERT_EQ(app->barButtons(), (QStringList{u("查询"), u("退出")}));
    EXPECT_EQ(app->barValue(u("查询名称")), u("零售单据明细查询"));
    EXPECT_EQ(app->querySummary(), u("需要您在属性栏填写查询条件"));
    EXPECT_TRUE(app->barMessage().startsWith(u("当前单据号: CXD")));
    app->screenshot(u("opened"));

    app->typeIntoBar(u("起始日期"), u("2024-5-1"));
    app->typeIntoBar(u("终止日期"), u("2024-5-31"));
    app->pressBarButton(u("查询"));
    app->screenshot(u("run"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_EQ(app->querySummary(),
              u("零售单据明细查询\r\n---查询结果----\r\n单据数: 2   总应收金额合计: 42.5   总实收金额合计: 50"));
    const QList<QStringList> master = app->queryGridRows(1);
    ASSERT_EQ(master.size(), 2);
    EXPECT_EQ(master.at(0).at(0), u("LSD00000001"));
    // The detail grid shows the lines of the master's current voucher, the first after the requery.
    QList<QStringList> lines = app->queryGridRows(2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).at(1), u("钢笔"));

    app->clickQueryGridRow(1, 1);
    lines = app->queryGridRows(2);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0).at(0), u("G003"));
    app->screenshot(u("second voucher"));

    app->clickQueryViewLabel(u("2D条形图"));
    EXPECT_TRUE(app->queryChartShown());
    // Grouped by voucher number, the receivable summed.
    EXPECT_EQ(app->queryChartGroups(), (QStringList{u("LSD00000001=30"), u("LSD00000002=12.5")}));
    app->screenshot(u("chart"));
    app->clickQueryViewLabel(u("显示表格"));
    EXPECT_FALSE(app->queryChartShown());
    EXPECT_EQ(app->queryGridRows(1).size(), 2);

    // Left, the task stays in the task bar; taken up again it shows its result.
    const QString key = app->barMessage().mid(QStringLiteral("当前单据号: ").size());
    app->pressBarButton(u("退出"));
    EXPECT_TRUE(app->taskBar().contains(key + u("   查询")));
    EXPECT_TRUE(app->queryGridRows(1).isEmpty());
    app->openFromTaskBar(key);
    EXPECT_EQ(app->queryGridRows(1).size(), 2);
    EXPECT_EQ(app->barValue(u("查询名称")), u("零售单据明细查询"));
    EXPECT_TRUE(app->querySummary().contains(u("单据数: 2")));
    app->screenshot(u("taken up"));

    // The text report of the special-reports menu opens in its own window, from the function panel
    // that leaving the query brings back. With the settings shipped, a shop's own goods classes
    // and traders make it: today's sale of two boxes of 12 at 50 shows in the first group.
    app->writeBehindTheProgram(u("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('文具', '01', 0)"));
    app->writeBehindTheProgram(u("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('笔类', '001', 1)"));
    app->writeBehindTheProgram(u("Insert Into Ke4Shang1 (T24, T31, T25) Values ('K1', '远方', '北京市海淀区')"));
    app->writeBehindTheProgram(u("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T99) Values ('0100100001', '箱', 12)"));
    app->writeBehindTheProgram(u("Insert Into Pi1Fa2Dan1Ju4 (T111, T49, T24, T31) Values ('PFD00000001', ?, 'K1', '远方')"),
                               {runtime::Variant::date(std::floor(runtime::Date().toDate()))});
    app->writeBehindTheProgram(
        u("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T17, T51, T61) Values ('PFD00000001', '0100100001', '箱', 2, 50)"));
    app->pressBarButton(u("退出"));
    app->chooseInNextMenu({u("累计销售日报表")});
    app->pressFunction(u("特殊业务报表"));
    const QString report = app->textReport(u("cumulative"));
    EXPECT_TRUE(report.startsWith(u("   累计销售日报表\n"))) << report.left(40).toStdString();
    EXPECT_TRUE(report.contains(u("│     笔    类     │"))) << report.toStdString();
    EXPECT_TRUE(report.contains(u("   │远方    │24.000  │24.000  │"))) << report.toStdString();
    EXPECT_TRUE(report.contains(u("本月累计销售金额：　非工业品＋工业品　单位（元）：100.000"))) << report.toStdString();
    EXPECT_EQ(app->textReportMenus(),
              (QStringList{u("文件(&F): 关闭(&Q)"), u("编辑(&E): 撤销(&U) - 复制(&C) 剪切(&T) 粘贴(&C)"), u("打印(&P)...")}));
}

}  // namespace
