// Lines added and a document submitted as a user does it: a purchase voucher of three lines in one
// storage place, the line grid showing them, then its header with the totals, the date and the
// user's defaults under "确定".

#include "tests/e2e/program_driver.h"

namespace {

class AddSubmit : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for a goods item saved through the goods master and a storage place added from
        // the task bar, whose postings are not built.
        app->addGoodsBehindTheProgram(QStringLiteral("G001"), QStringLiteral("螺丝钉"), QStringLiteral("6901"));
        app->addFirstPlaceBehindTheProgram();
    }
};

}  // namespace

TEST_F(AddSubmit, APurchaseVoucherOfThreeLinesIsSubmitted) {
    app->pressFunction(QStringLiteral("购进"));
    const QStringList lineCaptions = app->barCaptions();
    const struct {
        const char* price;
        const char* quantity;
        const char* amount;
    } lines[] = {{"10", "1", "10"}, {"10", "2", "20"}, {"10", "3", "30"}};
    int added = 0;
    for (const auto& line : lines) {
        if (added == 0) app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
        app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
        app->typeIntoBar(QStringLiteral("税率"), QStringLiteral("0.17"));
        app->typeIntoBar(QStringLiteral("进价"), QString::fromLatin1(line.price));
        app->typeIntoBar(QStringLiteral("购进数量"), QString::fromLatin1(line.quantity));
        EXPECT_EQ(app->barValue(QStringLiteral("金额")), QString::fromLatin1(line.amount));
        app->pressBarButton(QStringLiteral("加入"));
        ++added;
        // The line is in the grid; the bar is empty again but for the place.
        EXPECT_EQ(app->lineGridRows().size(), added);
        EXPECT_EQ(app->barCaptions(), lineCaptions);
        EXPECT_EQ(app->barValue(QStringLiteral("货位")), QStringLiteral("一号库"));
        EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QString());
    }
    app->screenshot(QStringLiteral("three lines"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From JHD00000001 Where T5 = 'G001' And T22 = '一号库'")), 3);
    EXPECT_EQ(app->query(QStringLiteral("Select Sum(T71), Sum(T70) From JHD00000001")),
              (QList<QStringList>{{QStringLiteral("60"), QStringLiteral("6")}}));

    app->pressBarButton(QStringLiteral("提交"));
    app->screenshot(QStringLiteral("submitted"));
    EXPECT_EQ(app->barCaptions(), (QStringList{QStringLiteral("金额合计"), QStringLiteral("税额合计"), QStringLiteral("开单日期"),
                                               QStringLiteral("税票"), QStringLiteral("部门名称"), QStringLiteral("职员名称"),
                                               QStringLiteral("交易商编号"), QStringLiteral("交易商名称")}));
    EXPECT_EQ(app->barValue(QStringLiteral("金额合计")), QStringLiteral("60"));
    EXPECT_EQ(app->barValue(QStringLiteral("税额合计")), QStringLiteral("10.2"));
    EXPECT_FALSE(app->barValue(QStringLiteral("开单日期")).trimmed().isEmpty());
    EXPECT_FALSE(app->barValue(QStringLiteral("职员名称")).trimmed().isEmpty());
    EXPECT_EQ(app->barMessage(), QStringLiteral("当前单据号: JHD00000001"));
    // Button 1 reads 确定 now; the lines are as they were, the purchase tables untouched.
    EXPECT_EQ(app->lineGridRows().size(), 3);
    EXPECT_EQ(app->count(QStringLiteral("Select * From Go4Jin4Dan1Ju4_All")), 0);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// A counter sale from the place's stock: its header shows the amount receivable, and the amount
// received typed there shows the change.
TEST_F(AddSubmit, ACounterSaleShowsWhatIsReceivableAndTheChange) {
    app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_ID1(T5, T10, T55) Values('G001', '螺丝钉', 100)"));
    app->pressFunction(QStringLiteral("柜台零售"));
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    EXPECT_EQ(app->barValue(QStringLiteral("零售价")), QStringLiteral("15"));
    app->typeIntoBar(QStringLiteral("折扣"), QStringLiteral("80"));
    app->typeIntoBar(QStringLiteral("销售数量"), QStringLiteral("2"));
    app->pressBarButton(QStringLiteral("加入"));
    EXPECT_EQ(app->lineGridRows().size(), 1);
    EXPECT_EQ(app->barValue(QStringLiteral("货位")), QStringLiteral("一号库"));
    app->pressBarButton(QStringLiteral("提交"));
    EXPECT_EQ(app->barValue(QStringLiteral("应收金额")), QStringLiteral("24"));
    EXPECT_FALSE(app->barValue(QStringLiteral("开单时间")).trimmed().isEmpty());
    app->typeIntoBar(QStringLiteral("实收金额"), QStringLiteral("50"));
    EXPECT_TRUE(app->barMessage().startsWith(QStringLiteral("找零： "))) << app->barMessage().toStdString();
    app->screenshot(QStringLiteral("change"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// A wholesale document: the totals without and with tax, the value-added-tax invoice and the
// whole-price discount preset.
TEST_F(AddSubmit, AWholesaleDocumentShowsItsTotals) {
    app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_ID1(T5, T10, T55) Values('G001', '螺丝钉', 100)"));
    app->pressFunction(QStringLiteral("批发"));
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    app->typeIntoBar(QStringLiteral("销售数量"), QStringLiteral("2"));
    app->pressBarButton(QStringLiteral("加入"));
    EXPECT_EQ(app->lineGridRows().size(), 1);
    app->pressBarButton(QStringLiteral("提交"));
    EXPECT_EQ(app->barValue(QStringLiteral("金额")), QStringLiteral("24"));
    EXPECT_EQ(app->barValue(QStringLiteral("价税合计")), QStringLiteral("27.12"));
    EXPECT_EQ(app->barValue(QStringLiteral("税票")), QStringLiteral("增值税"));
    EXPECT_EQ(app->barValue(QStringLiteral("折扣")), QStringLiteral("100"));
    app->screenshot(QStringLiteral("totals"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// Once submitted, a document's lines stay as they were submitted: the bar offers no "加入" and the
// line grid deletes no line, where before it did. An attendance sheet saves its records with
// "保存" and goes on taking and deleting records.
TEST_F(AddSubmit, SubmittedLinesCanNeitherBeAddedToNorDeletedButInAnAttendanceSheet) {
    app->pressFunction(QStringLiteral("购进"));
    for (const char* quantity : {"1", "2", "3"}) {
        app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
        app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
        app->typeIntoBar(QStringLiteral("购进数量"), QString::fromLatin1(quantity));
        app->pressBarButton(QStringLiteral("加入"));
    }
    ASSERT_EQ(app->lineGridRows().size(), 3);
    EXPECT_EQ(app->barButtons(), (QStringList{QStringLiteral("加入"), QStringLiteral("提交")}));
    app->deleteLineGridRow(2);
    ASSERT_EQ(app->lineGridRows().size(), 2);
    EXPECT_EQ(app->count(QStringLiteral("Select * From JHD00000001")), 2);

    app->pressBarButton(QStringLiteral("提交"));
    app->screenshot(QStringLiteral("submitted"));
    EXPECT_EQ(app->barButtons(), QStringList{QStringLiteral("确定")});
    app->deleteLineGridRow(0);
    EXPECT_EQ(app->lineGridRows().size(), 2);
    EXPECT_EQ(app->query(QStringLiteral("Select T70 From JHD00000001 Order By T70")),
              (QList<QStringList>{{QStringLiteral("1")}, {QStringLiteral("2")}}));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();

    // An attendance sheet: a record saved, the next one taken and deleted again.
    app->writeBehindTheProgram(QStringLiteral("Insert Into KaoQinShiShu (NameS,Start2,End2) Values('标准班',#8:30:00#,#17:30:00#)"));
    app->writeBehindTheProgram(QStringLiteral("Insert Into Zhi2Yuan2(T20,T37,KQ) Values('0002','李四','标准班')"));
    app->writeBehindTheProgram(QStringLiteral("Insert Into Bu4Men2 (NoS,T21,Index) Values(7,'售后部','ID7')"));
    app->writeBehindTheProgram(QStringLiteral("Create Table Bu4Men2_ID7 (NoS Long, T20 Char(50), T37 Char(50))"));
    app->writeBehindTheProgram(QStringLiteral("Insert Into Bu4Men2_ID7 (T20,T37) Values('0002','李四')"));
    app->answerNextMessage(platform::vbYes);
    app->clickToolStrip(QStringLiteral("退出<<购进制单>>"));
    app->forgetMessages();
    app->pressFunction(QStringLiteral("考勤单"));
    app->typeIntoBar(QStringLiteral("职员编号"), QStringLiteral("0002"));
    app->pressBarButton(QStringLiteral("加入"));
    ASSERT_EQ(app->lineGridRows().size(), 1) << app->barMessage().toStdString();
    app->pressBarButton(QStringLiteral("保存"));
    app->screenshot(QStringLiteral("attendance saved"));
    EXPECT_TRUE(app->barButtons().contains(QStringLiteral("加入"))) << app->barButtons().join(' ').toStdString();
    app->typeIntoBar(QStringLiteral("职员编号"), QStringLiteral("0002"));
    app->pressBarButton(QStringLiteral("加入"));
    const qsizetype records = app->lineGridRows().size();
    ASSERT_GE(records, 1);
    app->deleteLineGridRow(int(records) - 1);
    EXPECT_EQ(app->lineGridRows().size(), records - 1);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// A quantity is read as the user typed it: with its digit grouping, or refused with the row's
// message when it is no number a quantity can be, the row then showing what it held before; a
// refused figure never reaches a line.
TEST_F(AddSubmit, ATypedQuantityIsReadAsTypedOrRefused) {
    const QString quantity = QStringLiteral("购进数量");
    app->pressFunction(QStringLiteral("购进"));
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    app->typeIntoBar(QStringLiteral("税率"), QStringLiteral("0.17"));
    app->typeIntoBar(QStringLiteral("进价"), QStringLiteral("2"));
    ASSERT_EQ(app->barValue(quantity), QStringLiteral("0"));
    for (const QString& typed : {QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("1e309"), QString(400, QLatin1Char('9')),
                                 QStringLiteral("-3")}) {
        app->typeIntoBar(quantity, typed);
        EXPECT_EQ(app->barMessage(), QStringLiteral("错误！购进数量不能为负值或零，请重新录入。")) << typed.left(10).toStdString();
        EXPECT_EQ(app->barValue(quantity), QStringLiteral("0")) << typed.left(10).toStdString();
    }
    EXPECT_TRUE(app->lineGridRows().isEmpty());

    app->typeIntoBar(quantity, QStringLiteral("1,000"));
    EXPECT_EQ(app->barValue(quantity), QStringLiteral("1000"));
    EXPECT_EQ(app->barValue(QStringLiteral("金额")), QStringLiteral("2000"));
    app->pressBarButton(QStringLiteral("加入"));
    EXPECT_EQ(app->lineGridRows().size(), 1);
    EXPECT_EQ(app->query(QStringLiteral("Select T70, T71 From JHD00000001")),
              (QList<QStringList>{{QStringLiteral("1000"), QStringLiteral("2000")}}));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
