// A new shop records its first purchase and its first sales through the windows only, from a
// fresh program folder: two storage places, a supplier and a customer and a department made from
// the task bar; in a purchase voucher the row 计量规格 opens the units editor, where the first unit
// typed becomes the smallest one and a box is added with its formula; closing the editor hands
// the units back to the bar, the new goods item's line is accepted by 加入 and the voucher posted;
// the item is then sold at the counter, in a wholesale voucher by the piece and by the box, and
// ordered by the box; the cumulative sales report counts the boxes in pieces, and the order
// prices them at twelve pieces.

#include "tests/e2e/posting_scenario.h"

#include "platform/platform.h"
#include "staff/ui/staff_manager_window.h"

#include <QApplication>
#include <QAction>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The new goods item's code: its class 啤酒 (001) under 酒水 (01), then its own number.
const QString kGoods = QStringLiteral("0100100001");

class NewShop : public PostingScenario {
protected:
    void SetUp() override {
        PostingScenario::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        department = u("销售部");
    }

    void makeMasterData() {
        app->pressFunction(u("货位维护"));
        app->addAndNameRecord(u("增加货位"), u("新货位"), u("修改货位名称"), u("一号库"));
        app->addAndNameRecord(u("增加货位"), u("新货位"), u("修改货位名称"), u("二号库"));
        app->clickToolStrip(u("退出<<货位维护>>"));

        app->pressFunction(u("交易商维护"));
        for (const auto& [name, code] : {std::pair{u("华丰供应商"), u("S01")}, std::pair{u("顺达客户"), u("C01")}}) {
            app->chooseTaskBarCommand(QString(), u("增加交易商"));
            app->clickTaskBarEntry(u("新交易商"));
            app->typeIntoBar(u("交易商名称"), name);
            app->typeIntoBar(u("交易商编号"), code);
        }
        // Clicking another trader stores the one shown.
        app->clickTaskBarEntry(u("华丰供应商"));
        app->clickToolStrip(u("退出<<交易商维护>>"));
        ASSERT_EQ(app->count(u("Select * From Ke4Shang1 Where T24 In ('S01','C01')")), 2);

        app->pressFunction(u("部门维护"));
        app->addAndNameRecord(u("增加部门"), u("新部门"), u("修改部门名称"), department);
        app->clickToolStrip(u("退出<<部门维护>>"));
        const QList<QStringList> index = app->query(u("Select Index From Bu4Men2 Where T21 = '销售部'"));
        ASSERT_EQ(index.size(), 1);
        // The administrator, who makes the vouchers, joins the department in the staff manager.
        bool joined = false;
        app->whenNextModalShows([&](QWidget& window) {
            auto* manager = qobject_cast<biz::StaffManagerWindow*>(&window);
            ASSERT_TRUE(manager);
            QTreeWidget* members = manager->probe().list(0);
            const QList<QTreeWidgetItem*> found = members->findItems(e2e::ProgramDriver::administrator(), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(members->viewport(), Qt::LeftButton, {}, members->visualItemRect(found[0]).center());
            app->whenNextModalShows([&](QWidget&) {
                app->clickListEntry(department);
                app->pressButton(u(">"));
                app->pressButton(u("确定"));
                joined = true;
            });
            manager->probe().action(u("SouShuBuMen"))->trigger();
            manager->close();
        });
        app->chooseMenu({u("设置"), u("职员管理器")});
        ASSERT_TRUE(joined);
        EXPECT_EQ(app->count(u("Select * From Bu4Men2_%1 Where T20 = '%2'").arg(index[0][0], e2e::ProgramDriver::administrator())), 1);
    }

    // The stock of the new goods item in 一号库.
    QString stock() {
        const QList<QStringList> place = app->query(u("Select Index From Huo4Wei4 Where T22 = '一号库'"));
        return place.isEmpty() ? QString() : one(u("Select T55 From Huo4Wei4_%1 Where T5 = '%2'").arg(place[0][0], kGoods));
    }

    // The new goods item has no stock limits (0 for both), so each sale warns that what is left is
    // above the upper limit; the warning never stops the sale.
    void expectStockWarning(const QString& stock, const QString& quantity) {
        EXPECT_EQ(app->messages(), QStringList{u("库存预警：商品“ ") + kGoods + u(" ”库存数量大于库存上限，库存量为 ") + stock + u("，此次销售数量为 ") +
                                               quantity + u("，库存上限被设定为 0")});
        app->forgetMessages();
    }

    // Gives up the next, empty document of the kind, back at the function panel.
    void leave(const QString& kind) {
        app->answerNextMessage(platform::vbYes);
        app->clickToolStrip(u("退出<<") + kind + u(">>"));
        app->forgetMessages();
    }
};

}  // namespace

TEST_F(NewShop, RecordsItsFirstPurchaseAndSalesThroughTheWindows) {
    ASSERT_NO_FATAL_FAILURE(makeMasterData());

    app->pressFunction(u("购进"));
    app->typeIntoBar(u("货位"), u("一号库"));
    app->typeIntoBar(u("商品编号"), kGoods);
    app->typeIntoBar(u("商品名称"), u("新螺母"));
    ASSERT_EQ(app->barValue(u("商品编号")), kGoods);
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
    EXPECT_EQ(app->query(u("Select T17,T318,T98,TextAll From Ji4Liang2Gui1Ge2 Where T5 = '%1'").arg(kGoods)),
              (QList<QStringList>{{u("个"), u("1"), u("0"), u("个、箱")}, {u("箱"), u("12*个"), u("0.5"), u("个、箱")}}));
    EXPECT_EQ(app->query(u("Select T10,T17,T97 From Shang1Pin3 Where T5 = '%1'").arg(kGoods)),
              (QList<QStringList>{{u("新螺母"), u("个"), u("个、箱")}}));

    app->forgetMessages();
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("税率"), u("0.17")}, {u("进价"), u("10")}, {u("售价"), u("15")}, {u("零售价"), u("18")}, {u("购进数量"), u("100")}}},
        {{u("税票"), u("增值税")}, {u("交易商编号"), u("S01")}}));
    EXPECT_EQ(app->count(u("Select * From JHD00000001 Where T5 = '%1' And T17 = '个'").arg(kGoods)), 1);
    confirm(u("purchase posted"));
    EXPECT_EQ(stock(), u("100"));
    leave(u("购进制单"));

    app->pressFunction(u("柜台零售"));
    ASSERT_NO_FATAL_FAILURE(addLines({{{u("货位"), u("一号库")}, {u("商品编号"), kGoods}, {u("销售数量"), u("2")}}}));
    expectStockWarning(u("100"), u("2"));
    ASSERT_NO_FATAL_FAILURE(submit({{u("实收金额"), u("36")}}));
    confirm(u("counter sale posted"));
    EXPECT_EQ(stock(), u("98"));
    leave(u("柜台零售"));

    // Three pieces and two boxes to the customer.
    app->pressFunction(u("批发"));
    ASSERT_NO_FATAL_FAILURE(addLines({{{u("货位"), u("一号库")}, {u("商品编号"), kGoods}, {u("销售数量"), u("3")}}}));
    expectStockWarning(u("98"), u("3"));
    ASSERT_NO_FATAL_FAILURE(
        addLines({{{u("货位"), u("一号库")}, {u("商品编号"), kGoods}, {u("计量单位"), u("箱")}, {u("销售数量"), u("2")}}}));
    app->forgetMessages();
    ASSERT_NO_FATAL_FAILURE(submit({{u("税票"), u("增值税")}, {u("交易商编号"), u("C01")}}));
    confirm(u("wholesale posted"));
    EXPECT_EQ(stock(), u("71"));
    leave(u("批发制单"));

    // Three boxes ordered at 1.5 a piece: a box costs twelve pieces and its addition of 0.5 each.
    app->pressFunction(u("销售订单"));
    const QString order = currentNumber();
    app->typeIntoBar(u("商品编号"), kGoods);
    app->typeIntoBar(u("订货单价"), u("1.5"));
    app->typeIntoBar(u("计量单位"), u("箱"));
    EXPECT_EQ(app->barValue(u("订货单价")), u("24"));
    app->typeIntoBar(u("税率"), u("0.17"));
    app->typeIntoBar(u("数量"), u("3"));
    EXPECT_EQ(app->barValue(u("价税合计")), u("84.24"));
    for (const QString& caption : app->barCaptions())
        if (app->barValue(caption).trimmed().isEmpty()) app->typeIntoBar(caption, u("1"));
    ASSERT_NO_FATAL_FAILURE(addLines({{}}));
    ASSERT_NO_FATAL_FAILURE(submit({{u("交易商编号"), u("C01")}}));
    for (const QString& caption : app->barCaptions())
        if (app->barValue(caption).trimmed().isEmpty()) app->typeIntoBar(caption, app->barValue(u("开单日期")));
    confirm(u("order posted"));
    EXPECT_EQ(app->query(u("Select T17, T53, T99, T73 From XiaoShouDingDan_All Where T301 = '%1'").arg(order)),
              (QList<QStringList>{{u("箱"), u("24"), u("3"), u("84.24")}}));
    leave(u("销售订单"));

    // The day's sales by goods class: the customer's pieces and boxes counted in pieces.
    app->writeBehindTheProgram(u("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('酒水', '01', 0)"));
    app->writeBehindTheProgram(u("Insert Into Shang1Pin3Fen1Lei4 (Name, [Index], Index_ID) Values ('啤酒', '001', 1)"));
    app->chooseInNextMenu({u("累计销售日报表")});
    app->pressFunction(u("特殊业务报表"));
    const QString report = app->textReport(u("cumulative"));
    EXPECT_TRUE(report.contains(u("│顺达客户│27.000  │27.000  │"))) << report.toStdString();
    EXPECT_TRUE(report.contains(u("本月产品累计销售：　非工业品 27.000"))) << report.toStdString();
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
