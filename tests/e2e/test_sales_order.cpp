// A sales order taken as a clerk takes it: a line in a unit whose row has no formula, 提交, the
// header filled by hand with the delivery date typed as the bar shows dates, and 确定 posting it.

#include "tests/e2e/program_driver.h"

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class SalesOrder : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        app->setClock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for a goods item, its boxes of twelve and a trader saved through the masters,
        // which are not built yet. The box row has no formula, as rows written before formulas
        // existed have none.
        app->addGoodsBehindTheProgram(u("G001"), u("螺丝钉"), u("6901"));
        app->writeBehindTheProgram(
            u("Insert Into Ji4Liang2Gui1Ge2(T5,T10,T17,T99,T98,TextAll) Values('G001','螺丝钉','箱',12,0,'箱、')"));
        app->writeBehindTheProgram(u("Insert Into Ke4Shang1(T24,T31) Values('K01','远方商行')"));
        // And for a department with its member, saved through the staff administration.
        app->writeBehindTheProgram(u("Insert Into Zhi2Yuan2(T20,T37) Values('0002','李四')"));
        app->writeBehindTheProgram(u("Insert Into Bu4Men2 (NoS,T21,Index) Values(7,'销售部','ID7')"));
        app->writeBehindTheProgram(u("Create Table Bu4Men2_ID7 (NoS Long, T20 Char(50), T37 Char(50))"));
        app->writeBehindTheProgram(u("Insert Into Bu4Men2_ID7 (T20,T37) Values('0002','李四')"));
    }
    // The number the property bar shows for the current document.
    QString currentNumber() const { return app->barMessage().section(QLatin1Char(' '), -1).trimmed(); }
};

}  // namespace

TEST_F(SalesOrder, AnOrderWithATypedDeliveryDateIsPosted) {
    app->pressFunction(u("销售订单"));
    const QString order = currentNumber();
    app->typeIntoBar(u("商品编号"), u("G001"));
    app->typeIntoBar(u("订货单价"), u("10"));
    // The box has no formula: its packing alone prices it.
    app->typeIntoBar(u("计量单位"), u("箱"));
    EXPECT_EQ(app->barValue(u("订货单价")), u("120"));
    EXPECT_EQ(app->barValue(u("计量单位")), u("箱"));
    app->typeIntoBar(u("数量"), u("2"));
    for (const QString& caption : app->barCaptions())
        if (app->barValue(caption).trimmed().isEmpty()) app->typeIntoBar(caption, u("1"));
    app->pressBarButton(u("加入"));
    ASSERT_EQ(app->count(QStringLiteral("Select * From [%1]").arg(order)), 1);

    app->pressBarButton(u("提交"));
    app->screenshot(u("submitted"));
    // The bar shows dates as 开单日期 reads; the delivery date is typed in that form and in the
    // others a user types, each kept as the date it names.
    EXPECT_EQ(app->barValue(u("开单日期")), u("2026-3-2"));
    const struct {
        const char* typed;
        const char* kept;
    } dates[] = {{"2026-3-9", "2026-3-9"}, {"2026-03-10", "2026-3-10"}, {"2026/3/11", "2026-3-11"}};
    for (const auto& d : dates) {
        app->typeIntoBar(u("交货日期"), u(d.typed));
        EXPECT_EQ(app->barValue(u("交货日期")), u(d.kept)) << d.typed;
    }
    // A date that does not exist is refused with its reason and the date is typed again.
    app->forgetMessages();
    app->typeRefusedDateIntoBar(u("交货日期"), u("2026-2-30"));
    EXPECT_EQ(app->messages(), QStringList{u("错误！输入的日期不存在，请重新录入。")});
    app->forgetMessages();
    app->typeIntoBar(u("交货日期"), u("2026-3-9"));
    EXPECT_EQ(app->barValue(u("交货日期")), u("2026-3-9"));
    app->typeIntoBar(u("交易商编号"), u("K01"));
    EXPECT_EQ(app->barValue(u("交易商名称")), u("远方商行"));
    app->typeIntoBar(u("部门名称"), u("销售部"));
    app->typeIntoBar(u("职员名称"), u("李四"));
    app->screenshot(u("header filled"));

    app->pressBarButton(u("确定"));
    app->screenshot(u("posted"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_NE(currentNumber(), order);
    EXPECT_EQ(app->query(QStringLiteral("Select T300, T31, T37 From XiaoShouDingDan Where T301 = '%1'").arg(order)),
              (QList<QStringList>{{u("2026-3-9"), u("远方商行"), u("李四")}}));
    EXPECT_EQ(app->query(QStringLiteral("Select T17, T53, T99 From XiaoShouDingDan_All Where T301 = '%1'").arg(order)),
              (QList<QStringList>{{u("箱"), u("120"), u("2")}}));
}
