// Posting documents as a user confirms them: a purchase voucher of three lines (one goods item
// new to the master), a 商品初装 and a 产品进仓 are confirmed with "确定"; each time the next
// document opens under a new number, and the stock, the costs and the line tables are right in
// the files.

#include "tests/e2e/posting_scenario.h"

namespace {

class Posting : public PostingScenario {
protected:
    void SetUp() override {
        PostingScenario::SetUp();
        if (HasFatalFailure()) return;
        startWithGoodsAndPlaces(10);
    }
};

}  // namespace

TEST_F(Posting, PurchaseVoucherOfThreeLinesIsPostedWithConfirm) {
    app->pressFunction(QStringLiteral("购进"));
    const QString voucher = currentNumber();
    ASSERT_EQ(voucher, QStringLiteral("JHD00000001"));
    enterAndSubmit(voucher,
                   {QStringLiteral("Insert Into [%1] (T5,T10,T22,T70,T59,T58,T15) Values('G001','螺丝钉','一号库',10,4,4.5,15)"),
                    QStringLiteral("Insert Into [%1] (T5,T10,T22,T70,T59,T58,T15) Values('G002','螺母','二号库',20,1,1.2,3)"),
                    QStringLiteral("Insert Into [%1] (T5,T10,T22,T70,T59,T58,T15) Values('G003','垫片','一号库',5,2,2.4,4)")},
                   {{QStringLiteral("开单日期"), QStringLiteral("2004-02-29")},
                    {QStringLiteral("税票"), QStringLiteral("增值税")},
                    {QStringLiteral("交易商编号"), QStringLiteral("K01")}});
    app->screenshot(QStringLiteral("voucher submitted"));
    app->pressBarButton(QStringLiteral("确定"));
    app->screenshot(QStringLiteral("next voucher"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_EQ(currentNumber(), QStringLiteral("JHD00000002"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000001'")), 3);
    EXPECT_FALSE(app->tableExists(voucher));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), QStringLiteral("20"));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_2 Where T5 = 'G002'")), QStringLiteral("20"));
    EXPECT_EQ(one(QStringLiteral("Select T54, T10 From Shang1Pin3 Where T5 = 'G003'")), QStringLiteral("2.4/垫片"));
    EXPECT_EQ(one(QStringLiteral("Select T54 From Shang1Pin3 Where T5 = 'G001'")), QStringLiteral("3.5"));
    EXPECT_EQ(one(QStringLiteral("Select T101 From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001'")), QStringLiteral("增值税"));
    EXPECT_TRUE(app->taskBar().join('|').contains(QStringLiteral("JHD00000002"))) << app->taskBar().join('|').toStdString();
    EXPECT_FALSE(app->taskBar().join('|').contains(QStringLiteral("JHD00000001")));
}

TEST_F(Posting, ProductIntakeIsPostedWithConfirm) {
    app->pressFunction(QStringLiteral("产品进仓"));
    const QString intake = currentNumber();
    enterAndSubmit(intake, {QStringLiteral("Insert Into [%1] (T5,T10,T22,T261,T54) Values('G001','螺丝钉','一号库',20,5)")},
                   {{QStringLiteral("开单日期"), QStringLiteral("2004-02-29")}});
    app->pressBarButton(QStringLiteral("确定"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_NE(currentNumber(), intake);
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), QStringLiteral("30"));
    // Stock 10 at 2.5 and 20 at 5.
    EXPECT_EQ(one(QStringLiteral("Select T54 From Shang1Pin3 Where T5 = 'G001'")), QStringLiteral("4.16666666666667"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Chan3Pin3Jin4Chang1_All")), 1);
}

TEST_F(Posting, OpeningStockIsPostedWithConfirm) {
    app->pressFunction(QStringLiteral("商品初装"));
    const QString opening = currentNumber();
    app->forgetMessages();
    enterAndSubmit(opening, {QStringLiteral("Insert Into [%1] (T5,T10,T22,T208,T59,T58) Values('G002','螺母','一号库',4,2,2.5)")},
                   {{QStringLiteral("开单日期"), QStringLiteral("2004-02-29")}, {QStringLiteral("税票"), QStringLiteral("非增值税")}});
    app->pressBarButton(QStringLiteral("确定"));
    app->screenshot(QStringLiteral("opening stock posted"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_NE(currentNumber(), opening);
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_1 Where T5 = 'G002'")), QStringLiteral("4"));
    // Not a goods item completed at this workstation: its cost becomes the line's price.
    EXPECT_EQ(one(QStringLiteral("Select T54 From Shang1Pin3 Where T5 = 'G002'")), QStringLiteral("2"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From SPCZDJ_All")), 1);
    EXPECT_EQ(app->count(QStringLiteral("Select * From NowCommodity")), 1);
}
