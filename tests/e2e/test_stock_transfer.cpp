// Goods moved between storage places as a user moves them: a stock line of one place dragged onto
// another place in the task bar, the quantity clicked on the number pad and a right click; then
// the same goods moved back with the property bar's "移库", which writes the transfer journal.

#include "tests/e2e/posting_scenario.h"

namespace {

class StockTransferScenario : public PostingScenario {
protected:
    void SetUp() override {
        PostingScenario::SetUp();
        if (HasFatalFailure()) return;
        startWithGoodsAndPlaces(10);
        if (HasFatalFailure()) return;
        // Stands in for the storage-place task until its starter is built.
        app->openStoragePlacesBehindTheProgram(QStringLiteral("一号库"));
    }
    QString held(const char* table) {
        return one(QStringLiteral("Select T55 From %1 Where T5 = 'G001'").arg(QString::fromLatin1(table)));
    }
};

}  // namespace

TEST_F(StockTransferScenario, ALineDraggedOntoAnotherPlaceMovesWhatThePadSays) {
    app->screenshot(QStringLiteral("storage places"));
    ASSERT_EQ(app->lineGridRows().size(), 1);
    app->dragLineOntoTaskBar(0, QStringLiteral("二号库"));
    ASSERT_TRUE(app->numberPadShown());
    EXPECT_EQ(app->numberPadPrompt(), QStringLiteral("商品数量-右健结束"));
    EXPECT_EQ(app->barValue(QStringLiteral("调入货位")), QStringLiteral("二号库"));
    for (const char* key : {"2", ".", "5"}) app->clickNumberPad(QString::fromLatin1(key));
    EXPECT_EQ(app->numberPadText(), QStringLiteral("2.5"));
    app->screenshot(QStringLiteral("pad keyed"));
    app->rightClickNumberPad(QStringLiteral("5"));
    app->screenshot(QStringLiteral("moved by the pad"));

    EXPECT_FALSE(app->numberPadShown());
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_EQ(held("Huo4Wei4_1"), QStringLiteral("7.5"));
    EXPECT_EQ(held("Huo4Wei4_2"), QStringLiteral("2.5"));
    EXPECT_EQ(app->lineGridRows().size(), 1);

    // Back with the bar's 移库: one journal row with the user, both places changed.
    app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
    app->typeIntoBar(QStringLiteral("商品名称"), QStringLiteral("螺丝钉"));
    app->typeIntoBar(QStringLiteral("数量"), QStringLiteral("1"));
    app->screenshot(QStringLiteral("bar filled"));
    app->pressBarButton(QStringLiteral("移库"));
    app->screenshot(QStringLiteral("moved by the bar"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_EQ(held("Huo4Wei4_1"), QStringLiteral("6.5"));
    EXPECT_EQ(held("Huo4Wei4_2"), QStringLiteral("3.5"));
    EXPECT_EQ(one(QStringLiteral("Select T5, T99, T296, T20 From Shang1Pin3Yi2Ku4_All")),
              QStringLiteral("G001/1/二号库/") + e2e::ProgramDriver::administrator());
    // The bar blanked for the next move.
    EXPECT_EQ(app->barValue(QStringLiteral("数量")), QStringLiteral(" "));
}
