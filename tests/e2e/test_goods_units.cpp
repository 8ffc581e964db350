// A new goods item's units entered as a user of a new shop enters them: in a purchase voucher the
// row 计量规格 opens the units editor, where the first unit typed becomes the smallest one and a
// box is added with its formula; closing the editor hands the units back to the bar, and the line
// of the new goods item is accepted by 加入.

#include "tests/e2e/program_driver.h"

#include "platform/platform.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class GoodsUnits : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        // Stands in for the storage place added from the task bar, which another part builds.
        app->addFirstPlaceBehindTheProgram();
    }
};

}  // namespace

TEST_F(GoodsUnits, ANewGoodsItemGetsItsUnitsFromTheMeasureRowAndIsAdded) {
    app->pressFunction(u("购进"));
    app->typeIntoBar(u("货位"), u("一号库"));
    app->typeIntoBar(u("商品编号"), u("G100"));
    app->typeIntoBar(u("商品名称"), u("新螺母"));
    ASSERT_EQ(app->barValue(u("商品编号")), u("G100"));
    ASSERT_EQ(app->barValue(u("商品名称")), u("新螺母"));

    bool shown = false;
    app->whenNextModalShows([&](QWidget& window) {
        shown = true;
        // The window manager makes the new dialog the active window, where the keys and the
        // focus go.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
        app->screenshot(u("units editor"));
        // The first unit of the goods item: leaving its box offers it as the smallest unit.
        app->typeIntoField(u("计量单位"), u("个"));
        app->answerNextMessage(platform::vbOK);
        app->pressKeyInDialog(Qt::Key_Return);
        EXPECT_EQ(app->lastMessage(),
                  u("设置个为最小计量单位时，计量公式值为 1 浮动值为 0 ，\r\n系统将以此计量单位计算商品的库存数量。 确认改变吗？"));
        // A box of twelve.
        app->typeIntoField(u("计量单位"), u("箱"));
        app->typeIntoField(u("计量公式"), u("12*个"));
        app->typeIntoField(u("浮动值"), u("0.5"));
        app->pressButton(u("加入"));
        app->screenshot(u("two units"));
        app->pressButton(u("关闭"));
    });
    app->clickBarValue(u("计量规格"));
    EXPECT_TRUE(shown);
    app->screenshot(u("units in the bar"));
    EXPECT_EQ(app->barValue(u("计量规格")), u("个、箱"));
    EXPECT_EQ(app->barValue(u("计量单位")), u("个"));
    EXPECT_EQ(app->query(u("Select T17,T318,T98,TextAll From Ji4Liang2Gui1Ge2 Where T5 = 'G100'")),
              (QList<QStringList>{{u("个"), u("1"), u("0"), u("个、箱")}, {u("箱"), u("12*个"), u("0.5"), u("个、箱")}}));
    EXPECT_EQ(app->query(u("Select T10,T17,T97 From Shang1Pin3 Where T5 = 'G100'")),
              (QList<QStringList>{{u("新螺母"), u("个"), u("个、箱")}}));

    app->typeIntoBar(u("税率"), u("0.17"));
    app->typeIntoBar(u("进价"), u("10"));
    app->typeIntoBar(u("售价"), u("15"));
    app->typeIntoBar(u("零售价"), u("18"));
    app->typeIntoBar(u("购进数量"), u("2"));
    app->pressBarButton(u("加入"));
    EXPECT_EQ(app->lineGridRows().size(), 1) << app->barMessage().toStdString();
    EXPECT_EQ(app->count(u("Select * From JHD00000001 Where T5 = 'G100' And T17 = '个'")), 1);
    app->screenshot(u("line added"));
}
