// A purchase return and a wholesale price adjustment submitted as a user makes them: the return's
// lines picked from a recorded purchase voucher, two returned quantities set, "提交" showing both
// totals; the adjustment's line typed into the bar with its difference, "加入"
// and "提交" showing its amount.

#include "tests/e2e/program_driver.h"

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class ReturnSubmit : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for a goods item, a storage place and a purchase voucher of two lines saved
        // and posted earlier.
        for (const char* sql : {
                 "Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T59,T58,T61,T60,T15,T54) "
                 "Values('G001','螺丝钉','6901','个','个、',0.17,10,11.7,12,14.04,15,7.5)",
                 "Insert Into Huo4Wei4(NoS, Index, T22) Values(1, 'ID1', '一号库')",
                 "Create Table Huo4Wei4_ID1 (T5 Text(50), T10 Text(50), T55 Double)",
                 "Insert Into Go4Jin4Dan1Ju4(T102,T101,T24,T31) Values('JHD00000001','增值税','K01','宏达公司')",
                 "Insert Into Go4Jin4Dan1Ju4_All(No_S,T102,T5,T10,T22,T59,T58,T19,T70,T17) "
                 "Values(1,'JHD00000001','G001','螺丝钉','一号库',10,11.7,0.17,10,'个')",
                 "Insert Into Go4Jin4Dan1Ju4_All(No_S,T102,T5,T10,T22,T59,T58,T19,T70,T17) "
                 "Values(2,'JHD00000001','G002','螺母','一号库',2,2.26,0.13,4,'只')",
             })
            app->writeBehindTheProgram(u(sql));
    }
};

}  // namespace

TEST_F(ReturnSubmit, APurchaseReturnOfTwoVoucherLinesShowsBothTotals) {
    app->pressFunction(u("购进退出"));
    app->typeIntoBar(u("购进单据编号"), u("JHD00000001"));
    ASSERT_EQ(app->lineGridRows().size(), 2);
    // The first copied line is open in the bar: its returned quantity is checked against what is
    // open on it.
    app->typeIntoBar(u("退出数量"), u("3"));
    EXPECT_EQ(app->barValue(u("退出数量")), u("3"));
    const QString key = app->query(u("Select T103 From Go4Jin4Tui4Chu1")).value(0).value(0);
    // Stand in for the edit command, which writes the bar's quantity into the line, and for the
    // same on the second line.
    app->writeBehindTheProgram(QStringLiteral("Update %1 Set T104 = 3 Where No_S = 1").arg(key));
    app->writeBehindTheProgram(QStringLiteral("Update %1 Set T104 = 2 Where No_S = 2").arg(key));
    app->pressLineGridButton(u("刷新"));
    app->screenshot(u("returned quantities"));

    app->pressBarButton(u("提交"));
    app->screenshot(u("submitted"));
    EXPECT_EQ(app->barCaptions(), (QStringList{u("金额合计"), u("税额合计"), u("开单日期"), u("部门名称"), u("职员名称")}));
    // 10 × 3 + 2 × 2, and 30 × 0.17 + 4 × 0.13.
    EXPECT_EQ(app->barValue(u("金额合计")), u("34"));
    EXPECT_EQ(app->barValue(u("税额合计")), u("5.62"));
    EXPECT_FALSE(app->barValue(u("开单日期")).isEmpty());
    EXPECT_EQ(app->barMode(), u("新建"));
    EXPECT_EQ(app->barMessage(), u("当前单据号: ") + key);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(ReturnSubmit, AWholesalePriceAdjustmentWithADifferenceIsSubmitted) {
    app->pressFunction(u("批发退补价"));
    // A number no wholesale document carries: the line is typed by hand.
    app->typeIntoBar(u("批发单据编号"), u("外来00000001"));
    app->typeIntoBar(u("商品编号"), u("G001"));
    app->typeIntoBar(u("货位"), u("一号库"));
    app->typeIntoBar(u("折扣"), u("90"));
    app->typeIntoBar(u("销售数量"), u("10"));
    app->typeIntoBar(u("退补差价"), u("2"));
    EXPECT_EQ(app->barValue(u("含税退补差价")), u("2.34"));
    EXPECT_EQ(app->barValue(u("税票")), u("增值税"));
    app->screenshot(u("line typed"));
    app->pressBarButton(u("加入"));
    ASSERT_EQ(app->lineGridRows().size(), 1);
    // The bar keeps the line for the next one.
    EXPECT_EQ(app->barValue(u("商品编号")), u("G001"));
    app->screenshot(u("line added"));

    app->pressBarButton(u("提交"));
    app->screenshot(u("submitted"));
    EXPECT_EQ(app->barCaptions(),
              (QStringList{u("金额合计"), u("开单日期"), u("交易商编号"), u("交易商名称"), u("部门名称"), u("职员名称")}));
    // 10 × 2.34 × 90 ÷ 100.
    EXPECT_EQ(app->barValue(u("金额合计")), u("21.06"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
