// The order and special reports as a user runs them: the finished-goods daily report from the
// special-reports menu with a column per storage place, the sales-order query with the lines of
// the chosen order below, and the two workbook reports written into templates the user keeps, read
// back cell by cell.

#include "tests/e2e/program_driver.h"
#include "tests/support/workbook_files.h"

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }
runtime::Variant day(const char* date) { return runtime::Variant::date(runtime::Variant(u(date)).toDate()); }

class OrderReports : public ScenarioTest {};

// The cells of a saved sheet that differ from the template's, as "A1=value" sorted by name.
QStringList writtenCells(const QString& path, const testsupport::StoredSheet& before) {
    QStringList cells;
    for (const auto& [name, cell] : testsupport::storedCells(path))
        if (!before.count(name) || !(before.at(name) == cell)) cells << name + QLatin1Char('=') + cell.value;
    return cells;
}

TEST_F(OrderReports, DailyReportSalesOrdersAndTheTwoWorkbooksAsAUserRunsThem) {
    app->setClock(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    ASSERT_TRUE(app->startAsAdministrator());
    app->addFirstPlaceBehindTheProgram();
    app->writeBehindTheProgram(u("Insert Into Huo4Wei4(NoS, Index, T22) Values(2, 'ID2', '二号 库(东)')"));
    app->writeBehindTheProgram(u("Create Table Huo4Wei4_ID2 (T5 Text(50), T10 Text(50), T55 Double)"));
    app->addGoodsBehindTheProgram(u("G001"), u("铜版纸"), u("6900000000011"));
    app->addGoodsBehindTheProgram(u("G002"), u("胶版纸"), u("6900000000028"));
    app->writeBehindTheProgram(u("Insert Into Huo4Wei4_ID1 (T5, T10, T55) Values ('G001', '铜版纸', 12)"));
    app->writeBehindTheProgram(u("Insert Into Huo4Wei4_ID2 (T5, T10, T55) Values ('G001', '铜版纸', 3.5)"));
    app->writeBehindTheProgram(u("Insert Into Ji4Liang2Gui1Ge2 (T5, T17, T99, T318) Values ('G001', '令', 500, '500')"));
    // Stand in for a posted product intake and wholesale voucher of today.
    app->writeBehindTheProgram(u("Insert Into Chan3Pin3Jin4Chang1 (T297, T49) Values ('CP1', ?)"), {day("2026-03-10")});
    app->writeBehindTheProgram(u("Insert Into Chan3Pin3Jin4Chang1_All (T297, T5, T261) Values ('CP1', 'G001', 40)"));
    app->writeBehindTheProgram(u("Insert Into Pi1Fa2Dan1Ju4 (T111, T49) Values ('PF1', ?)"), {day("2026-03-10")});
    app->writeBehindTheProgram(u("Insert Into Pi1Fa2Dan1Ju4_All (T111, T5, T17, T51) Values ('PF1', 'G001', '令', 2)"));

    // The daily report from the special-reports menu: one row per goods, a column per place.
    app->chooseInNextMenu({u("成品入仓库存日报表")});
    app->pressFunction(u("特殊业务报表"));
    EXPECT_EQ(app->barValue(u("查询名称")), u("成品入仓库存日报表"));
    // Opening the report rebuilds the settlement list, which names the wholesale voucher that stands
    // in without its settlement data.
    app->forgetMessages();
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_EQ(app->querySummary(), u("成品入仓库存日报表\r\n\r\n日期：2026-03-10\r\n累计日期从 2026-03-10 到 2026-03-10"));
    const QList<QStringList> daily = app->queryGridRows(2);
    ASSERT_EQ(daily.size(), 2);
    EXPECT_EQ(daily.at(0).mid(0, 2), (QStringList{u("G001"), u("铜版纸")}));
    EXPECT_EQ(daily.at(0).mid(4), (QStringList{u("40"), u("1000"), u("15.5"), u("40"), u("1000"), u("12"), u("3.5")}));
    app->screenshot(u("daily report"));
    app->pressBarButton(u("退出"));

    // The sales orders: the master grid on the last order, its lines below.
    app->writeBehindTheProgram(u("Insert Into XiaoShouDingDan (T301, T37, T21, T31, T24, T49, T75) "
                                 "Values ('XDD00000001', '张三', '一部', '甲公司', 'K01', ?, 100)"), {day("2026-03-09")});
    app->writeBehindTheProgram(u("Insert Into XiaoShouDingDan (T301, T37, T21, T31, T24, T49, T75) "
                                 "Values ('XDD00000002', '李四', '二部', '乙公司', 'K02', ?, 60)"), {day("2026-03-10")});
    app->writeBehindTheProgram(u("Insert Into XiaoShouDingDan_All (T301, T5, T10, T99, T53, T17) Values ('XDD00000001', 'G001', '铜版纸', 10, 10, '令')"));
    app->writeBehindTheProgram(u("Insert Into XiaoShouDingDan_All (T301, T5, T10, T99, T53, T17) Values ('XDD00000002', 'G001', '铜版纸', 2, 12, '令')"));
    app->writeBehindTheProgram(u("Insert Into XiaoShouDingDan_All (T301, T5, T10, T99, T53, T17) Values ('XDD00000002', 'G002', '胶版纸', 3, 12, '令')"));
    app->chooseInNextMenu({u("订单"), u("销售订单查询")});
    app->pressFunction(u("业务账目"));
    EXPECT_EQ(app->barValue(u("查询名称")), u("销售订单查询"));
    app->forgetMessages();
    app->pressBarButton(u("查询"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    const QList<QStringList> orders = app->queryGridRows(1);
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders.at(1).at(1), u("XDD00000002"));
    // The command's requery puts the master grid on its first order; the lines follow the row.
    QList<QStringList> lines = app->queryGridRows(2);
    ASSERT_EQ(lines.size(), 1);
    app->clickQueryGridRow(1, 1);
    lines = app->queryGridRows(2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(1).mid(0, 2), (QStringList{u("G002"), u("胶版纸")}));
    app->screenshot(u("sales orders"));
    app->pressBarButton(u("退出"));

    // The two workbooks, written into templates.
    app->writeBehindTheProgram(u("Insert Into Jie2Suan4_Menu (T24, T31, T118, T119) Values ('K01', '甲公司', 1000, 400)"));
    app->writeBehindTheProgram(u("Insert Into Jie2Suan4_Menu (T24, T31, T118, T119) Values ('K01', '甲公司', 250, 0)"));
    struct Book {
        const char* item;
        const char* file;
        QStringList expected;  // the cells written, in sheet order
    };
    const Book books[] = {
        {"纸张库存报价单", "报价单.xlsx",
         {u("A6=铜版纸"), u("B6= "), u("C6=公式中发现未知计量单位： 令件"), u("D6=公式中发现未知计量单位： 令包"), u("E6=8"),
          u("G6=6000"), u("H6=15.5"), u("I6=116.25"), u("J6= "), u("A7=胶版纸"), u("B7= "),
          u("C7=公式中发现未知计量单位： 令件"), u("D7=公式中发现未知计量单位： 令包"), u("E7=8"), u("H7=0"), u("I7=0"), u("J7= ")}},
        {"往来单位中和余额表", "往来.xlsx",
         {u("A2=交易商编号"), u("B2=交易商名称"), u("C2=电话"), u("D2=联系人"), u("E2=联系方法"), u("F2=主联络人"),
          u("G2=开票金额"), u("H2=已结算金额"), u("I2=未结差额"), u("A3=K01"), u("B3=甲公司"), u("G3=1250"), u("H3=400"),
          u("I3=850")}},
    };
    for (const Book& b : books) {
        SCOPED_TRACE(b.item);
        const QString path = scratch() + u(b.file);
        testsupport::makeTemplate(path);
        const testsupport::StoredSheet before = testsupport::storedCells(path);
        app->forgetMessages();
        ui().answerFile(path);
        app->answerNextMessage(platform::vbOK);  // the closing message
        app->chooseInNextMenu({u(b.item)});
        app->pressFunction(u("特殊业务报表"));
        EXPECT_EQ(app->lastMessage(), u(b.item) + u("‘") + path + u("’保存完毕"));
        const QStringList written = writtenCells(path, before);
        std::cout << b.item << ": " << written.join(QStringLiteral("  ")).toStdString() << std::endl;
        QStringList expected = b.expected;
        expected.sort();
        EXPECT_EQ(written, expected);
    }
    app->screenshot(u("after workbooks"));
}

}  // namespace
