// The reader and the import as a cashier and a clerk use them: a barcode reader on COM3 (a
// pseudo-terminal standing in for it) fills the barcode row of a 柜台零售 sale with quantity 1 and
// adds the line before the next code; a card reader that types (keyboard mode) fills a staff
// member's clock record in 考勤单 without its keys reaching the bar; a quotation's lines come into
// a 批发制单.

#include "tests/e2e/program_driver.h"
#include "tests/e2e/pty_port.h"

#include <QtTest/QTest>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class ReaderAndImport : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        // 14 December 2026 is a Monday.
        app->setClock(QDateTime(QDate(2026, 12, 14), QTime(8, 20, 0)));
    }
    void start() {
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for goods with barcodes, a place with stock, a staff member on a scheme and a
        // quotation, saved through the masters, the staff manager and the quotations.
        app->writeBehindTheProgram(
            u("Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T61,T60,T15,T52) "
              "Values('G001','螺丝钉','6901234567890','个','个、',0.17,10,11.7,3,100)"));
        app->writeBehindTheProgram(
            u("Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T61,T60,T15,T52) "
              "Values('G002','螺母','6901234567891','个','个、',0.13,2,2.26,4,100)"));
        app->writeBehindTheProgram(u("Insert Into Huo4Wei4(NOS,INDEX,T22) Values(1,'1','一号库')"));
        app->writeBehindTheProgram(
            u("Create Table Huo4Wei4_1 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, T61 Double)"));
        app->writeBehindTheProgram(u("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G001','螺丝钉',50)"));
        app->writeBehindTheProgram(u("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G002','螺母',80)"));
        app->writeBehindTheProgram(u("Insert Into KaoQinShiShu (NameS,Start2,End2) Values('标准班',#8:30:00#,#17:30:00#)"));
        app->writeBehindTheProgram(u("Insert Into Zhi2Yuan2(T20,T37,KQ) Values('0002','李四','标准班')"));
        // His department, so that his clock record is complete.
        app->writeBehindTheProgram(u("Insert Into Bu4Men2 (NoS,T21,Index) Values(7,'售后部','ID7')"));
        app->writeBehindTheProgram(u("Create Table Bu4Men2_ID7 (NoS Long, T20 Char(50), T37 Char(50))"));
        app->writeBehindTheProgram(u("Insert Into Bu4Men2_ID7 (T20,T37) Values('0002','李四')"));
        app->writeBehindTheProgram(u("Insert Into Biao4Jia4Dan1 (T143) Values('BJ-7')"));
        app->writeBehindTheProgram(u("Insert Into Biao4Jia4Dan1_All (T143,T5,T10,T99,T17,T61,T60,T19) "
                                     "Values('BJ-7','G001','螺丝钉',2,'个',10,11.7,0.17)"));
        app->writeBehindTheProgram(u("Insert Into Biao4Jia4Dan1_All (T143,T5,T10,T99,T17,T61,T60,T19) "
                                     "Values('BJ-7','G002','螺母',5,'个',2,2.26,0.13)"));
    }
    // On the tab 单据属性: the reader on this port, started; then back to 单据明细.
    void startReader(const QString& port) {
        app->openBarTab(u("单据属性"));
        app->openOptionPanel(u("条码、磁卡阅读仪设置"));
        app->typeIntoOptionPanel(u("端口"), port);
        app->clickInOptionPanel(u("启动设备"));
        app->screenshot(u("reader ") + port);
        app->openBarTab(u("单据明细"));
    }
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
};

}  // namespace

TEST_F(ReaderAndImport, BarcodesReadOnTheSerialPortFillTheSale) {
    PtyPort reader;
    ASSERT_TRUE(reader.open());
    app->mapPort(u("COM3"), reader.device());
    start();
    app->pressFunction(u("柜台零售"));
    app->typeIntoBar(u("货位"), u("一号库"));
    startReader(u("COM3"));
    EXPECT_EQ(app->barMessage(), u("设备已经启动"));

    ASSERT_TRUE(reader.write("#6901234567890#\r"));
    EXPECT_TRUE(waitFor([&] { return app->barValue(u("条形码")) == u("6901234567890"); })) << app->barValue(u("条形码")).toStdString();
    EXPECT_EQ(app->barValue(u("销售数量")), u("1"));
    EXPECT_EQ(app->barValue(u("商品编号")), u("G001"));
    EXPECT_TRUE(app->lineGridRows().isEmpty());
    app->screenshot(u("first code"));

    // The second code adds the first line.
    ASSERT_TRUE(reader.write("#6901234567891#\r"));
    EXPECT_TRUE(waitFor([&] { return app->barValue(u("条形码")) == u("6901234567891"); }));
    EXPECT_EQ(app->barValue(u("商品编号")), u("G002"));
    EXPECT_EQ(app->barValue(u("销售数量")), u("1"));
    const QList<QStringList> rows = app->lineGridRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().contains(u("G001"))) << rows.first().join(u("|")).toStdString();
    app->screenshot(u("second code"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(ReaderAndImport, ACardTypedInKeyboardModeClocksTheStaffMember) {
    start();
    app->pressFunction(u("考勤单"));
    startReader(u("Keyboard"));
    app->typeKeys(u("#0002#"));
    app->screenshot(u("card read"));
    // The code is the staff number, checked as if typed: the clock record is filled and "加入"
    // pressed. Where 考勤单's "加入" is built the record becomes the grid's line and the bar waits
    // for the next card; where it is not yet, the record stays in the bar.
    const QList<QStringList> rows = app->lineGridRows();
    const QStringList record = rows.isEmpty() ? QStringList{app->barValue(u("职员编号")), app->barValue(u("职员名称")),
                                                            app->barValue(u("打卡类别"))}
                                              : rows.first();
    const QString shown = record.join(u("|"));
    EXPECT_LE(rows.size(), 1);
    for (const char* part : {"0002", "李四", "上班"}) EXPECT_TRUE(record.contains(u(part))) << shown.toStdString();
    EXPECT_EQ(app->barValue(u("打卡类别")), u("上班"));
    EXPECT_TRUE(app->barMessage().trimmed().isEmpty()) << app->barMessage().toStdString();
    // No key of the card reached a row of the bar.
    for (const QString& caption : app->barCaptions()) EXPECT_FALSE(app->barValue(caption).contains(u("#"))) << caption.toStdString();
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(ReaderAndImport, AQuotationsLinesComeIntoAWholesaleVoucher) {
    start();
    app->pressFunction(u("批发"));
    app->typeIntoBar(u("货位"), u("一号库"));
    app->openBarTab(u("单据属性"));
    app->openOptionPanel(u("引入"));
    app->typeIntoOptionPanel(u("报价单-单据编号"), u("BJ-7"));
    app->clickInOptionPanel(u("确 定"));
    app->openBarTab(u("单据明细"));
    app->screenshot(u("imported"));
    const QList<QStringList> rows = app->lineGridRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].contains(u("G001")) && rows[0].contains(u("螺丝钉"))) << rows[0].join(u("|")).toStdString();
    EXPECT_TRUE(rows[1].contains(u("G002")) && rows[1].contains(u("一号库"))) << rows[1].join(u("|")).toStdString();
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
