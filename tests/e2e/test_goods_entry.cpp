// Goods entered as a user enters them: a goods item picked from the list of a purchase voucher,
// its rate, price and quantity typed, the price with tax and the line amounts following, a
// refused price taken back with its reason; the opening stock likewise; the product intake with
// its own quantity; a new smallest unit confirmed and stored with the goods item. (A click passes
// the unit row of these kinds over: the goods-units dialog hands the unit to the bar, so the
// scenarios open the row's own editor to reach the unit's check.)

#include "tests/e2e/program_driver.h"

#include "platform/platform.h"

namespace {

class GoodsEntry : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        // Stands in for a goods item saved through the goods master, whose posting is not built.
        app->addGoodsBehindTheProgram(QStringLiteral("G001"), QStringLiteral("螺丝钉"), QStringLiteral("6901"));
    }

    QStringList amounts() const {
        QStringList a;
        for (const char* caption : {"金额", "价税合计", "零售金额", "税额"}) a << app->barValue(QString::fromUtf8(caption));
        return a;
    }

    // Picks G001 from the code row's list and types rate, price and quantity.
    void enterLine(const QString& quantityCaption) {
        app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
        EXPECT_EQ(app->barValue(QStringLiteral("商品名称")), QStringLiteral("螺丝钉"));
        EXPECT_EQ(app->barValue(QStringLiteral("进价")), QStringLiteral("8"));
        app->typeIntoBar(QStringLiteral("零售价"), QStringLiteral("15"));
        app->typeIntoBar(QStringLiteral("税率"), QStringLiteral("0.17"));
        EXPECT_EQ(app->barValue(QStringLiteral("含税进价")), QStringLiteral("9.36"));
        app->typeIntoBar(QStringLiteral("进价"), QStringLiteral("10"));
        EXPECT_EQ(app->barValue(QStringLiteral("含税进价")), QStringLiteral("11.7"));
        app->typeIntoBar(quantityCaption, QStringLiteral("3"));
        EXPECT_EQ(app->barValue(quantityCaption), QStringLiteral("3"));
        EXPECT_EQ(amounts(), (QStringList{QStringLiteral("30"), QStringLiteral("35.1"), QStringLiteral("45"), QStringLiteral("5.1")}));
    }

    // A new smallest unit, confirmed: the goods item keeps it and the bar shows its packing (计量规格).
    void confirmNewUnit(const QString& unit) {
        app->forgetMessages();
        app->answerNextMessage(platform::vbYes);
        app->typeIntoBarEditor(QStringLiteral("计量单位"), unit);
        EXPECT_EQ(app->messages(), QStringList{QStringLiteral("确定将‘%1’作为此商品的最小计量单位吗？").arg(unit)});
        EXPECT_EQ(app->barValue(QStringLiteral("计量单位")), unit);
        EXPECT_EQ(app->barValue(QStringLiteral("计量规格")), QStringLiteral("个、"));
        EXPECT_EQ(app->query(QStringLiteral("Select T17 From Shang1Pin3 Where T5 = 'G001'")), (QList<QStringList>{{unit}}));
        app->forgetMessages();
    }

    // A price of -1 is refused with its reason; the price and the amounts stay.
    void refusePrice() {
        app->typeIntoBar(QStringLiteral("进价"), QStringLiteral("-1"));
        EXPECT_EQ(app->barMessage(), QStringLiteral("错误！进价不能为负值或零，请重新录入。"));
        EXPECT_EQ(app->barValue(QStringLiteral("进价")), QStringLiteral("10"));
        EXPECT_EQ(amounts()[0], QStringLiteral("30"));
    }
};

}  // namespace

TEST_F(GoodsEntry, PurchaseVoucherFollowsRatePriceAndQuantity) {
    app->pressFunction(QStringLiteral("购进"));
    app->screenshot(QStringLiteral("started"));
    enterLine(QStringLiteral("购进数量"));
    app->screenshot(QStringLiteral("amounts"));
    refusePrice();
    app->screenshot(QStringLiteral("refused"));
    confirmNewUnit(QStringLiteral("箱"));
    app->screenshot(QStringLiteral("new unit"));

    // A barcode another goods item carries is refused too.
    app->typeIntoBar(QStringLiteral("条形码"), QStringLiteral("6901"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("错误！此条码已被使用。"));
    app->typeIntoBar(QStringLiteral("条形码"), QStringLiteral("6902"));
    EXPECT_EQ(app->barValue(QStringLiteral("条形码")), QStringLiteral("6902"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(GoodsEntry, OpeningStockLikewise) {
    app->pressFunction(QStringLiteral("商品初装"));
    // The start says what the opening stock is for.
    EXPECT_EQ(app->messages(),
              QStringList{QStringLiteral("商品初装提供了一种商品入库的途径，没有对由此入库的商品进行款流和货流的计算。")});
    app->forgetMessages();
    enterLine(QStringLiteral("初装数量"));
    refusePrice();
    confirmNewUnit(QStringLiteral("盒"));
    // Any number stands as the opening quantity, and the amounts follow it.
    app->typeIntoBar(QStringLiteral("初装数量"), QStringLiteral("-2"));
    EXPECT_EQ(amounts(), (QStringList{QStringLiteral("-20"), QStringLiteral("-23.4"), QStringLiteral("-30"), QStringLiteral("-3.4")}));
    app->screenshot(QStringLiteral("negative"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(GoodsEntry, ProductIntakeTakesItsOwnQuantity) {
    app->pressFunction(QStringLiteral("产品进仓"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品名称")), QStringLiteral("螺丝钉"));
    EXPECT_EQ(app->barValue(QStringLiteral("成本价")), QStringLiteral("7.5"));
    app->typeIntoBar(QStringLiteral("入库数量"), QStringLiteral("0"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("错误！入库数量不能为负值或零，请重新录入。"));
    EXPECT_EQ(app->barValue(QStringLiteral("入库数量")), QString());
    app->screenshot(QStringLiteral("refused"));
    app->typeIntoBar(QStringLiteral("入库数量"), QStringLiteral("3件"));
    EXPECT_EQ(app->barValue(QStringLiteral("入库数量")), QStringLiteral("3"));
    confirmNewUnit(QStringLiteral("件"));
    // The cost price has no sign test.
    app->typeIntoBar(QStringLiteral("成本价"), QStringLiteral("-5"));
    EXPECT_EQ(app->barValue(QStringLiteral("成本价")), QStringLiteral("-5"));
    // A goods name not in the list is a new goods item: the rows of G001 go, quantity and cost stay.
    app->typeIntoBar(QStringLiteral("商品名称"), QStringLiteral("新螺母"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QString());
    EXPECT_EQ(app->barValue(QStringLiteral("计量单位")), QString());
    EXPECT_EQ(app->barValue(QStringLiteral("入库数量")), QStringLiteral("3"));
    EXPECT_EQ(app->barValue(QStringLiteral("成本价")), QStringLiteral("-5"));
    app->screenshot(QStringLiteral("new goods"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
