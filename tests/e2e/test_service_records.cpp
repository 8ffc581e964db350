// Service records and a sales order as a user fills them from the function panel: in 考勤单 a
// staff number typed brings the name, the departments, the clock kind and the status; in 投诉单
// a known complaint number opens the rows of its next stage; in 销售订单 goods, unit price, unit
// and quantity give the amount with tax.

#include "tests/e2e/program_driver.h"

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class ServiceRecords : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        // 14 December 2026 is a Monday.
        app->setClock(QDateTime(QDate(2026, 12, 14), QTime(8, 20, 0)));
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for a scheme, a staff member and his department saved through the staff manager.
        app->writeBehindTheProgram(u("Insert Into KaoQinShiShu (NameS,Start2,End2) Values('标准班',#8:30:00#,#17:30:00#)"));
        app->writeBehindTheProgram(u("Insert Into Zhi2Yuan2(T20,T37,KQ) Values('0002','李四','标准班')"));
        app->writeBehindTheProgram(u("Insert Into Bu4Men2 (NoS,T21,Index) Values(7,'售后部','ID7')"));
        app->writeBehindTheProgram(u("Create Table Bu4Men2_ID7 (NoS Long, T20 Char(50), T37 Char(50))"));
        app->writeBehindTheProgram(u("Insert Into Bu4Men2_ID7 (T20,T37) Values('0002','李四')"));
    }
};

}  // namespace

TEST_F(ServiceRecords, AttendanceStaffNumberFillsTheLine) {
    app->pressFunction(u("考勤单"));
    app->typeIntoBar(u("职员编号"), u("0002"));
    EXPECT_EQ(app->barValue(u("职员名称")), u("李四"));
    EXPECT_EQ(app->barValue(u("部门名称")), u("售后部"));
    EXPECT_EQ(app->barValue(u("打卡类别")), u("上班"));
    EXPECT_EQ(app->barValue(u("考勤状态")), u("正常 √"));
    EXPECT_EQ(app->barValue(u("记录日期")), u("12-14-2026"));
    EXPECT_EQ(app->barValue(u("记录时间")), u("08:20:00"));
    app->screenshot(u("staff number"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(ServiceRecords, KnownComplaintOpensItsSecondStage) {
    app->writeBehindTheProgram(u("Insert Into TouShuDan_All (T217,T216,T222,T223) Values('TS-1','老客户投诉','漏水','电话')"));
    app->pressFunction(u("投诉单"));
    QStringList captions = app->barCaptions();
    ASSERT_GE(captions.size(), 2);
    EXPECT_EQ(captions.mid(captions.size() - 2), (QStringList{u("投诉方式"), u("投诉内容")}));
    app->typeIntoBar(u("投诉编号"), u("TS-1"));
    captions = app->barCaptions();
    EXPECT_EQ(captions.mid(captions.size() - 2), (QStringList{u("跟进方式"), u("跟进情况")}));
    EXPECT_EQ(app->barValue(u("跟进方式")).trimmed(), QString());
    app->screenshot(u("stage two"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(ServiceRecords, SalesOrderLineAmount) {
    app->writeBehindTheProgram(u("Insert Into Shang1Pin3(T5,T10,T17,T19,T15) Values('G001','螺丝钉','个',0.17,15)"));
    app->writeBehindTheProgram(u("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G001','螺丝钉','个',1,0,'个、','1')"));
    app->writeBehindTheProgram(u("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G001','螺丝钉','盒',10,2,'盒、','10')"));
    app->pressFunction(u("销售订单"));
    app->typeIntoBar(u("商品编号"), u("G001"));
    EXPECT_EQ(app->barValue(u("商品名称")), u("螺丝钉"));
    app->typeIntoBar(u("订货单价"), u("10"));
    app->typeIntoBar(u("计量单位"), u("盒"));
    EXPECT_EQ(app->barValue(u("订货单价")), u("120"));
    app->typeIntoBar(u("数量"), u("2"));
    EXPECT_EQ(app->barValue(u("价税合计")), u("280.8"));
    app->screenshot(u("order line"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// Clock records added one after another: each goes into the grid, and the bar waits for the next
// staff number with the clock kind kept and the moment it was prepared.
TEST_F(ServiceRecords, AttendanceRecordsAreAddedOneAfterAnother) {
    app->writeBehindTheProgram(u("Insert Into Zhi2Yuan2(T20,T37,KQ) Values('0003','王五','标准班')"));
    app->writeBehindTheProgram(u("Insert Into Bu4Men2_ID7 (T20,T37) Values('0003','王五')"));
    app->pressFunction(u("考勤单"));
    const struct {
        const char* number;
        const char* name;
        const char* time;
    } staff[] = {{"0002", "李四", "08:20:00"}, {"0003", "王五", "08:21:30"}};
    int added = 0;
    for (const auto& s : staff) {
        app->typeIntoBar(u("职员编号"), u(s.number));
        EXPECT_EQ(app->barValue(u("职员名称")), u(s.name));
        app->setClock(QDateTime(QDate(2026, 12, 14), QTime::fromString(QString::fromLatin1(s.time), QStringLiteral("HH:mm:ss")).addSecs(90)));
        app->pressBarButton(u("加入"));
        ++added;
        EXPECT_EQ(app->lineGridRows().size(), added);
        EXPECT_EQ(app->barValue(u("职员编号")), QString());
        EXPECT_EQ(app->barValue(u("职员名称")), QString());
        EXPECT_EQ(app->barValue(u("打卡类别")), u("上班"));
        EXPECT_EQ(app->barValue(u("记录日期")), u("12-14-2026"));
    }
    // The second record carries the moment the bar was prepared after the first Add.
    EXPECT_EQ(app->barValue(u("记录时间")), u("08:23:00"));
    app->screenshot(u("two records"));
    const QList<QStringList> rows = app->lineGridRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.at(0).join(u("|")).contains(u("李四")));
    EXPECT_TRUE(rows.at(1).join(u("|")).contains(u("王五")));
    EXPECT_TRUE(rows.at(1).contains(u("8:21:30")));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
