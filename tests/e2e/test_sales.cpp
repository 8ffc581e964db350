// Sales entered as a cashier and a wholesale clerk enter them: a place chosen narrows the goods
// on offer, a goods item comes by its code and by a known barcode, another unit sets the price,
// a quantity is refused or taken with the stock warning that follows it; in the wholesale voucher
// the prices with and without tax follow the rate and each other.

#include "tests/e2e/program_driver.h"

namespace {

class Sales : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for goods, their units, two places and their stock saved through the masters
        // and postings, which are not built yet.
        app->writeBehindTheProgram(
            QStringLiteral("Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T61,T60,T15,T52,T23,T42) "
                           "Values('G001','螺丝钉','6901','个','个、',0.17,10,11.7,3,100,100,30)"));
        app->writeBehindTheProgram(
            QStringLiteral("Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T61,T60,T15,T52) "
                           "Values('G002','螺母','6902','只','只、',0.13,2,2.26,4,100)"));
        app->writeBehindTheProgram(QStringLiteral(
            "Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G001','螺丝钉','个',1,0,'个、','1')"));
        app->writeBehindTheProgram(QStringLiteral(
            "Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll,T318) Values('G001','螺丝钉','打',12,2,'打、','12')"));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4(NOS,INDEX,T22) Values(1,'1','一号库')"));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4(NOS,INDEX,T22) Values(2,'2','二号库')"));
        for (const char* place : {"1", "2"})
            app->writeBehindTheProgram(QStringLiteral("Create Table Huo4Wei4_%1 (T5 Char(50), T10 Char(50), T55 Double, "
                                                      "T15 Double, T60 Double, T61 Double)")
                                           .arg(QString::fromLatin1(place)));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G001','螺丝钉',50)"));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_2 (T5,T10,T55) Values('G002','螺母',8)"));
    }
    QStringList values(std::initializer_list<const char*> captions) const {
        QStringList v;
        for (const char* caption : captions) v << app->barValue(QString::fromUtf8(caption));
        return v;
    }
    // The reason of a refusal stays in the message line after the commit has moved on to the
    // next row, on every row of the bar.
    void expectReason(const QString& reason) { EXPECT_EQ(app->barMessage(), reason); }
    // A place, then goods by code (a goods item the place does not stock is refused), then by the
    // barcode of another goods item, then back by the first item's barcode.
    void chooseGoods() {
        app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
        app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G002"));
        expectReason(QStringLiteral("错误！商品编号非法，请重新录入。"));
        EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QString());
        app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
        EXPECT_EQ(values({"商品名称", "计量单位", "条形码"}),
                  (QStringList{QStringLiteral("螺丝钉"), QStringLiteral("个"), QStringLiteral("6901")}));
        app->screenshot(QStringLiteral("goods by code"));
        app->typeIntoBar(QStringLiteral("条形码"), QStringLiteral("6902"));
        EXPECT_EQ(values({"商品编号", "商品名称"}), (QStringList{QStringLiteral("G002"), QStringLiteral("螺母")}));
        app->typeIntoBar(QStringLiteral("条形码"), QStringLiteral("7777"));
        expectReason(QStringLiteral("错误！资料库中没有发现使用此条码的商品"));
        app->screenshot(QStringLiteral("unknown barcode"));
        EXPECT_EQ(app->barValue(QStringLiteral("条形码")), QStringLiteral("6902"));
        app->typeIntoBar(QStringLiteral("条形码"), QStringLiteral("6901"));
        EXPECT_EQ(values({"商品编号", "商品名称"}), (QStringList{QStringLiteral("G001"), QStringLiteral("螺丝钉")}));
    }
    // Quantities: `refused` is refused with `reason` and the row shows `left`, what it held
    // before; 2 dozen are taken, and the stock warning tells
    // that 50 pieces less 24 fall below the lower limit of 30.
    void enterQuantity(const QString& refused, const QString& reason, const QString& left) {
        app->typeIntoBar(QStringLiteral("销售数量"), refused);
        expectReason(reason);
        EXPECT_EQ(app->barValue(QStringLiteral("销售数量")), left);
        app->forgetMessages();
        app->typeIntoBar(QStringLiteral("销售数量"), QStringLiteral("2"));
        EXPECT_EQ(app->barValue(QStringLiteral("销售数量")), QStringLiteral("2"));
        EXPECT_EQ(app->messages(),
                  QStringList{QStringLiteral("库存预警：商品“ G001 ”库存数量小于库存下限，库存量为 50，此次销售数量为 24，库存下限被设定为 30")});
    }
};

}  // namespace

TEST_F(Sales, CounterRetailTakesPlaceGoodsBarcodeUnitAndQuantity) {
    app->pressFunction(QStringLiteral("柜台零售"));
    app->screenshot(QStringLiteral("started"));
    chooseGoods();
    EXPECT_EQ(app->barValue(QStringLiteral("零售价")), QStringLiteral("3"));
    // A dozen costs twelve pieces and the dozen's addition. The click on another row brings the
    // document number back into the message line, and an accepted unit leaves it there.
    app->typeIntoBar(QStringLiteral("计量单位"), QStringLiteral("打"));
    EXPECT_EQ(app->barValue(QStringLiteral("零售价")), QStringLiteral("60"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("当前单据号: LSD00000001"));
    enterQuantity(QStringLiteral("0"), QStringLiteral("错误！销售数量不能为零，请重新录入。"), QStringLiteral("0"));
    app->screenshot(QStringLiteral("quantity"));
}

TEST_F(Sales, WholesaleVoucherTakesPricesAndRate) {
    app->pressFunction(QStringLiteral("批发"));
    app->screenshot(QStringLiteral("started"));
    chooseGoods();
    EXPECT_EQ(values({"售价", "含税售价", "税率"}), (QStringList{QStringLiteral("10"), QStringLiteral("11.7"), QStringLiteral("0.17")}));
    app->typeIntoBar(QStringLiteral("计量单位"), QStringLiteral("打"));
    EXPECT_EQ(values({"售价", "含税售价"}), (QStringList{QStringLiteral("144"), QStringLiteral("164.4")}));
    app->typeIntoBar(QStringLiteral("税率"), QStringLiteral("0.13"));
    EXPECT_EQ(app->barValue(QStringLiteral("含税售价")), QStringLiteral("162.72"));
    app->typeIntoBar(QStringLiteral("含税售价"), QStringLiteral("113"));
    EXPECT_EQ(app->barValue(QStringLiteral("售价")), QStringLiteral("100"));
    app->typeIntoBar(QStringLiteral("售价"), QStringLiteral("-1"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("错误！售价不能为负值或零，请重新录入。"));
    EXPECT_EQ(app->barValue(QStringLiteral("售价")), QStringLiteral("100"));
    // A refused quantity leaves the row as it was: the 0 a new line starts with.
    enterQuantity(QStringLiteral("-1"), QStringLiteral("错误！销售数量不能为负值或零，请重新录入。"), QStringLiteral("0"));
    app->screenshot(QStringLiteral("quantity"));
}

// The line's tax is the difference of its two amounts, computed and stored in double precision:
// the grid shows it as the amount it is.
TEST_F(Sales, AWholesaleLinesTaxShowsWithoutTheRestOfItsComputation) {
    app->pressFunction(QStringLiteral("批发"));
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    app->typeIntoBar(QStringLiteral("售价"), QStringLiteral("18"));
    EXPECT_EQ(app->barValue(QStringLiteral("含税售价")), QStringLiteral("21.06"));
    // 3 x 21.06 is 63.17999999999999 and 3 x 18 is 54: their difference keeps a binary rest.
    app->typeIntoBar(QStringLiteral("销售数量"), QStringLiteral("3"));
    app->pressBarButton(QStringLiteral("加入"));
    const QStringList columns = app->lineGridColumns();
    const QList<QStringList> lines = app->lineGridRows();
    ASSERT_EQ(lines.size(), 1);
    const auto cell = [&](const QString& caption) { return lines[0].value(int(columns.indexOf(caption))); };
    EXPECT_EQ(cell(QStringLiteral("金额")), QStringLiteral("54"));
    EXPECT_EQ(cell(QStringLiteral("价税合计")), QStringLiteral("63.18"));
    EXPECT_EQ(cell(QStringLiteral("税额")), QStringLiteral("9.18"));
    app->screenshot(QStringLiteral("tax-shown"));
    // Stored as computed.
    EXPECT_EQ(app->query(QStringLiteral("Select T72 From PFD00000001")), QList<QStringList>{{QStringLiteral("9.17999999999999")}});
}
