// A line of a purchase voucher corrected through "编辑" as a user does it, and a product intake
// and a sales order entered line by line and submitted with their totals.

#include "tests/e2e/program_driver.h"

namespace {

// Drives the property bar through a corrected purchase line, a product intake and a sales order,
// then compares what the bar shows with what the database holds. SetUp starts the program as
// administrator and writes two goods items and a storage place, which the tests refer to by code
// and name. The tests read the document's number from the bar message before entering lines,
// because that number is also the name of the table their queries read. Submitting comes last,
// since it replaces the line fields in the bar with the document's totals and header.
class LineEditIntakeAndOrder : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would go on with a program that was not set up.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for goods items saved through the goods master and a storage place added from
        // the task bar.
        app->addGoodsBehindTheProgram(QStringLiteral("G001"), QStringLiteral("螺丝钉"), QStringLiteral("6901"));
        app->addGoodsBehindTheProgram(QStringLiteral("G002"), QStringLiteral("螺母"), QStringLiteral("6902"));
        app->addFirstPlaceBehindTheProgram();
    }
    // The number the property bar shows for the current document.
    QString currentNumber() const { return app->barMessage().section(QLatin1Char(' '), -1).trimmed(); }
};

}  // namespace

TEST_F(LineEditIntakeAndOrder, APurchaseLineIsCorrectedThroughEdit) {
    app->pressFunction(QStringLiteral("购进"));
    const QString voucher = currentNumber();
    for (const char* quantity : {"1", "2"}) {
        app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
        app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
        app->typeIntoBar(QStringLiteral("进价"), QStringLiteral("10"));
        app->typeIntoBar(QStringLiteral("购进数量"), QString::fromLatin1(quantity));
        app->pressBarButton(QStringLiteral("加入"));
        // The bar must show the document number again after 加入. Checking inside the loop stops the
        // test at the first line that is answered differently.
        ASSERT_TRUE(app->barMessage().startsWith(QStringLiteral("当前单据号"))) << app->barMessage().toStdString();
    }
    ASSERT_EQ(app->lineGridRows().size(), 2);

    // The first line chosen and loaded into the bar.
    app->clickLineGridRow(0);
    // 编辑 loads the line chosen in the grid, so the click has to come first. The quantities 1 and 2
    // differ so that the value loaded shows which line it was.
    app->chooseBarMode(QStringLiteral("编辑"));
    EXPECT_EQ(app->barMode(), QStringLiteral("编辑"));
    EXPECT_EQ(app->barValue(QStringLiteral("购进数量")), QStringLiteral("1"));
    app->typeIntoBar(QStringLiteral("购进数量"), QStringLiteral("5"));
    app->screenshot(QStringLiteral("editing"));
    app->pressBarButton(QStringLiteral("加入"));

    EXPECT_EQ(app->barMode(), QStringLiteral("新建"));
    EXPECT_EQ(app->barValue(QStringLiteral("购进数量")), QString());
    // Still two rows, so 加入 in edit mode replaced the line instead of adding a third. The amount
    // follows the new quantity: 5 at 10 gives 50. Sorting by quantity puts the corrected line
    // after the untouched one.
    EXPECT_EQ(app->query(QStringLiteral("Select T70, T71 From [%1] Order By T70").arg(voucher)),
              (QList<QStringList>{{QStringLiteral("2"), QStringLiteral("20")}, {QStringLiteral("5"), QStringLiteral("50")}}));
    app->screenshot(QStringLiteral("edited"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(LineEditIntakeAndOrder, AProductIntakeIsSubmittedWithItsTotal) {
    app->pressFunction(QStringLiteral("产品进仓"));
    const QString intake = currentNumber();
    const struct {
        const char* goods;
        const char* price;
        const char* quantity;
    } lines[] = {{"G001", "3.5", "2"}, {"G002", "1", "4"}};
    for (const auto& line : lines) {
        // This compares pointers, not text: line refers to an element of the array, so it holds
        // for the first element only and the place is typed once.
        if (line.goods == lines[0].goods) app->typeIntoBar(QStringLiteral("货位"), QStringLiteral("一号库"));
        app->typeIntoBar(QStringLiteral("商品编号"), QString::fromLatin1(line.goods));
        app->typeIntoBar(QStringLiteral("成本价"), QString::fromLatin1(line.price));
        app->typeIntoBar(QStringLiteral("入库数量"), QString::fromLatin1(line.quantity));
        app->pressBarButton(QStringLiteral("加入"));
        ASSERT_TRUE(app->barMessage().startsWith(QStringLiteral("当前单据号"))) << app->barMessage().toStdString();
        // The place stays for the next line.
        EXPECT_EQ(app->barValue(QStringLiteral("货位")), QStringLiteral("一号库"));
    }
    // Both rows must carry the place, although it was typed for the first line only.
    EXPECT_EQ(app->count(QStringLiteral("Select * From [%1] Where T22 = '一号库'").arg(intake)), 2);
    app->pressBarButton(QStringLiteral("提交"));
    app->screenshot(QStringLiteral("intake submitted"));
    // 2 at 3.5 and 4 at 1 make 7 + 4 = 11, shown in the first field after submitting.
    EXPECT_EQ(app->barValue(app->barCaptions().value(0)), QStringLiteral("11"));
    EXPECT_EQ(app->barCaptions().size(), 5);
    EXPECT_EQ(app->barMessage(), QStringLiteral("当前单据号: ") + intake);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(LineEditIntakeAndOrder, ASalesOrderIsSubmittedWithItsTotal) {
    app->pressFunction(QStringLiteral("销售订单"));
    const QString order = currentNumber();
    for (const char* quantity : {"2", "3"}) {
        app->typeIntoBar(QStringLiteral("商品编号"), QStringLiteral("G001"));
        app->typeIntoBar(QStringLiteral("订货单价"), QStringLiteral("10"));
        app->typeIntoBar(QStringLiteral("数量"), QString::fromLatin1(quantity));
        // Runs after the fields that matter are typed, so it only fills what is still blank, and
        // the 1s cannot overwrite the price or quantity.
        for (const QString& caption : app->barCaptions())
            if (app->barValue(caption).trimmed().isEmpty() && caption != QStringLiteral("商品编号"))
                app->typeIntoBar(caption, QStringLiteral("1"));
        app->pressBarButton(QStringLiteral("加入"));
    }
    ASSERT_EQ(app->count(QStringLiteral("Select * From [%1]").arg(order)), 2);
    // value(0) yields an empty string when there is no row, so a missing result fails the
    // comparison below instead of reading past the end.
    const QString total = app->query(QStringLiteral("Select Sum(T73) From [%1]").arg(order)).value(0).value(0);
    EXPECT_EQ(total, QStringLiteral("56.5"));  // 2 and 3 at 10 with 13% tax
    app->pressBarButton(QStringLiteral("提交"));
    app->screenshot(QStringLiteral("order submitted"));
    const QStringList header = app->barCaptions();
    ASSERT_EQ(header.size(), 10);
    // Compared as text, so the bar and the query must also format the sum alike.
    EXPECT_EQ(app->barValue(header.value(0)), total);
    // The contract number starts as the order's number.
    EXPECT_EQ(app->barValue(header.value(2)), order);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}
