// Stock documents as a user fills them: in 盘点 a place and a goods item chosen show the book
// quantity and amount, a counted quantity typed shows the other three counted rows; 损益单 and
// 拆装 likewise derive their rows from a quantity or an amount typed.

#include "tests/e2e/program_driver.h"

namespace {

// Drives the program through its property bar and compares the rows it derives with amounts worked
// out by hand from a small seeded stock. SetUp runs before each test, logs in as administrator and
// writes one goods item and one place straight into the database; the tests that submit a document
// add a second item first. Each test then opens a function, types values and reads the bar back.
// Order matters within a test, since a typed value replaces what the step before derived, and
// later expectations build on that.
class StockDocuments : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the seeding would go on with a program that was not set up.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for a goods item, a place and its stock saved through their masters.
        app->writeBehindTheProgram(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17,T15,T54) Values('G001','螺丝钉','个',15,2.5)"));
        // The place's stock is held in a table of its own, Huo4Wei4_1, created next because the
        // insert of the stock row needs it.
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4(NOS,INDEX,T22) Values(1,'1','一号库')"));
        app->writeBehindTheProgram(
            QStringLiteral("Create Table Huo4Wei4_1 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, T61 Double)"));
        // T55 is the book quantity. The 12 here and the 2.5 in T54 of the goods row give the
        // amounts expected below; the 15 in T15 does not enter into them.
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G001','螺丝钉',12)"));
    }
    // Stand in for a second goods item in the place's stock.
    void addSecondGoods() {
        // At 1.5 a piece, a gain of 2 comes to 3. The stock row that follows needs the table made
        // in SetUp, and the 20 in it is the count that yields no difference.
        app->writeBehindTheProgram(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17,T15,T54) Values('G002','螺母','个',3,1.5)"));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G002','螺母',20)"));
    }
    // Reads the rows in the order of the captions given, so an expected list must follow the same
    // order. Values are compared as displayed text: "37.5" matches, "37.50" would not.
    QStringList values(std::initializer_list<const char*> captions) const {
        QStringList v;
        for (const char* caption : captions) v << app->barValue(QString::fromUtf8(caption));
        return v;
    }
};

}  // namespace

TEST_F(StockDocuments, StocktakingShowsTheBookStockAndTheCountedRows) {
    app->pressFunction(QStringLiteral("盘点"));
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品名称")), QStringLiteral("螺丝钉"));
    // 12 pieces at 2.5 make 30.
    EXPECT_EQ(values({"库存数量", "库存金额"}), (QStringList{QStringLiteral("12"), QStringLiteral("30")}));
    app->screenshot(QStringLiteral("book stock"));
    app->typeIntoBar(QStringLiteral("实盘数量"), QStringLiteral("10"));
    // The difference is book minus counted, so a shortage is positive: 12 - 10 = 2, worth 2 x 2.5
    // = 5, and the 10 counted are worth 25.
    EXPECT_EQ(values({"实盘金额", "盘点差数", "盘点差额"}), (QStringList{QStringLiteral("25"), QStringLiteral("2"), QStringLiteral("5")}));
    app->screenshot(QStringLiteral("counted"));
    // Typing the difference works backwards to the count: 12 - (-3) = 15, worth 37.5, and the
    // surplus shows as -7.5.
    app->typeIntoBar(QStringLiteral("盘点差数"), QStringLiteral("-3"));
    EXPECT_EQ(values({"实盘数量", "实盘金额", "盘点差额"}),
              (QStringList{QStringLiteral("15"), QStringLiteral("37.5"), QStringLiteral("-7.5")}));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(StockDocuments, LossAndGainFromAQuantityOrAnAmount) {
    app->pressFunction(QStringLiteral("损益单"));
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    EXPECT_EQ(values({"成本价", "库存数量"}), (QStringList{QStringLiteral("2.5"), QStringLiteral("12")}));
    app->typeIntoBar(QStringLiteral("报损数量"), QStringLiteral("4"));
    // Here a loss is negative, the opposite sign to the stock-taking: 4 x 2.5 gives -10.
    EXPECT_EQ(values({"损益金额", "报溢数量"}), (QStringList{QStringLiteral("-10"), QStringLiteral("0")}));
    // A positive amount becomes a gain, 5 / 2.5 = 2, and clears the loss of 4 typed before.
    app->typeIntoBar(QStringLiteral("损益金额"), QStringLiteral("5"));
    EXPECT_EQ(values({"报溢数量", "报损数量"}), (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
    app->screenshot(QStringLiteral("gain"));
    app->typeIntoBar(QStringLiteral("报损数量"), QStringLiteral("-1"));
    // The refusal appears in the bar's own message line, not as a message box, which is why
    // messages() is still empty at the end. The row keeps the 0 left by the amount typed before.
    EXPECT_EQ(app->barMessage(), QStringLiteral("错误！报损数量不能为负值，请重新录入。"));
    EXPECT_EQ(app->barValue(QStringLiteral("报损数量")), QStringLiteral("0"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(StockDocuments, AssemblyAmountFromPriceAndQuantity) {
    app->pressFunction(QStringLiteral("拆装"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品名称")), QStringLiteral("螺丝钉"));
    app->typeIntoBar(QStringLiteral("数量"), QStringLiteral("4"));
    EXPECT_EQ(app->barValue(QStringLiteral("金额")), QStringLiteral("10"));
    // The amount typed is divided by the cost price: 15 / 2.5 = 6. That 6 is also what must
    // survive the refused zero below.
    app->typeIntoBar(QStringLiteral("金额"), QStringLiteral("15"));
    EXPECT_EQ(app->barValue(QStringLiteral("数量")), QStringLiteral("6"));
    app->screenshot(QStringLiteral("amount"));
    app->typeIntoBar(QStringLiteral("数量"), QStringLiteral("0"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("错误！数量不能为零，请重新录入。"));
    EXPECT_EQ(app->barValue(QStringLiteral("数量")), QStringLiteral("6"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// A loss and a gain at one place, submitted: the header shows the document amount.
TEST_F(StockDocuments, LossAndGainIsSubmittedWithItsAmount) {
    addSecondGoods();
    app->pressFunction(QStringLiteral("损益单"));
    // Taken before the first line is added, to show that "加入" leaves the same rows in the bar for
    // the next line.
    const QStringList lossCaptions = app->barCaptions();
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    app->typeIntoBar(QStringLiteral("报损数量"), QStringLiteral("4"));
    app->pressBarButton(QStringLiteral("加入"));
    EXPECT_EQ(app->barCaptions(), lossCaptions);
    // The place stays filled in after "加入", so the second line is typed without choosing it again.
    EXPECT_EQ(app->barValue(QStringLiteral("货位")), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G002"));
    app->typeIntoBar(QStringLiteral("报溢数量"), QStringLiteral("2"));
    EXPECT_EQ(app->barValue(QStringLiteral("损益金额")), QStringLiteral("3"));
    app->pressBarButton(QStringLiteral("加入"));
    EXPECT_EQ(app->lineGridRows().size(), 2);
    app->screenshot(QStringLiteral("loss and gain lines"));
    app->pressBarButton(QStringLiteral("提交"));
    app->screenshot(QStringLiteral("loss and gain submitted"));
    EXPECT_EQ(app->barCaptions(), (QStringList{QStringLiteral("开单日期"), QStringLiteral("损益总额"), QStringLiteral("部门名称"),
                                               QStringLiteral("职员名称"), QStringLiteral("备注")}));
    // The loss of 10 and the gain of 3 add up to -7.
    EXPECT_EQ(app->barValue(QStringLiteral("损益总额")), QStringLiteral("-7"));
    // The date depends on the day of the run, so only its presence is checked; trimmed() keeps a
    // row of blanks from passing as filled.
    EXPECT_FALSE(app->barValue(QStringLiteral("开单日期")).trimmed().isEmpty());
    EXPECT_FALSE(app->barValue(QStringLiteral("职员名称")).trimmed().isEmpty());
    EXPECT_EQ(app->lineGridRows().size(), 2);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

// A stock-taking of two goods of which one is counted as booked: the Submit keeps the line with a
// difference and shows its amount.
TEST_F(StockDocuments, StocktakingIsSubmittedWithTheDifferenceAmount) {
    addSecondGoods();
    app->pressFunction(QStringLiteral("盘点"));
    app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    app->typeIntoBar(QStringLiteral("实盘数量"), QStringLiteral("10"));
    app->pressBarButton(QStringLiteral("加入"));
    EXPECT_EQ(app->barValue(QStringLiteral("货位")), QStringLiteral("一号库"));
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G002"));
    app->typeIntoBar(QStringLiteral("实盘数量"), QStringLiteral("20"));
    // 20 counted against 20 booked: the line is still accepted into the grid, which holds two
    // until the Submit.
    EXPECT_EQ(app->barValue(QStringLiteral("盘点差数")), QStringLiteral("0"));
    app->pressBarButton(QStringLiteral("加入"));
    EXPECT_EQ(app->lineGridRows().size(), 2);
    app->pressBarButton(QStringLiteral("提交"));
    app->screenshot(QStringLiteral("stocktaking submitted"));
    // Only G001 contributes, 2 x 2.5 = 5.
    EXPECT_EQ(app->barValue(QStringLiteral("金额合计")), QStringLiteral("5"));
    EXPECT_FALSE(app->barValue(QStringLiteral("开单日期")).trimmed().isEmpty());
    ASSERT_EQ(app->lineGridRows().size(), 1);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
