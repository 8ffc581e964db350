// Returns and price adjustments from a recorded voucher, as a user makes them: the voucher's
// number picked in the bar brings its lines into the line grid with what is still open on them
// (the quantity less the posted returns, the price plus the posted adjustments) and opens a line
// in 编辑; a returned quantity above the open one, an adjusted price below 0 and a change of a
// locked row are refused. A return of two of the voucher's lines, each completed through 编辑,
// submitted shows both totals; a price adjustment's line typed into the bar with its difference,
// "加入" and "提交", its amount.

#include "tests/e2e/program_driver.h"

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class SourceVouchers : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app->startAsAdministrator());
        // Stand in for a purchase voucher and a wholesale voucher posted earlier, with a return
        // and two price adjustments posted against their first lines.
        for (const char* sql : {
                 "Insert Into Go4Jin4Dan1Ju4(T102,T101,T24,T31) Values('JHD00000001','增值税','K01','宏达公司')",
                 "Insert Into Go4Jin4Dan1Ju4_All(No_S,T102,T5,T10,T22,T59,T58,T19,T70,T17,T61,T15) "
                 "Values(1,'JHD00000001','G001','螺丝钉','一号库',10,11.7,0.17,10,'个',12,15)",
                 "Insert Into Go4Jin4Dan1Ju4_All(No_S,T102,T5,T10,T22,T59,T58,T19,T70,T17,T61,T15) "
                 "Values(2,'JHD00000001','G002','螺母','一号库',2,2.26,0.13,4,'只',3,4)",
                 "Insert Into Go4Jin4Tui4Chu1_All(T102,No_S,T104) Values('JHD00000001',1,3)",
                 "Insert Into Gou4Jin4Tui4Bu3Jia4Dan1_All(T102,No_S,T114,T115) Values('JHD00000001',1,1.5,1.755)",
                 "Insert Into Gou4Jin4Tui4Bu3Jia4Dan1_All(T102,No_S,T114,T115) Values('JHD00000001',1,-0.5,-0.585)",
                 "Insert Into Pi1Fa2Dan1Ju4(T111,T101,T24,T31,T52) Values('PFD00000001','增值税','K01','宏达公司',100)",
                 "Insert Into Pi1Fa2Dan1Ju4_All(No_S,T111,T5,T10,T22,T61,T60,T19,T51,T17) "
                 "Values(1,'PFD00000001','G001','螺丝钉','一号库',12,14.04,0.17,10,'个')",
                 "Insert Into Pi1Fa2Dan1Ju4_All(No_S,T111,T5,T10,T22,T61,T60,T19,T51,T17) "
                 "Values(2,'PFD00000001','G002','螺母','一号库',3,3.39,0.13,4,'只')",
                 "Insert Into Pi1Fa1Tui4Hui2_All(T111,No_S,T207) Values('PFD00000001',1,3)",
             })
            app->writeBehindTheProgram(QString::fromUtf8(sql));
    }
    // The cells of one column of the line grid, top to bottom.
    QStringList column(const char* caption) const {
        const int c = int(app->lineGridColumns().indexOf(QString::fromUtf8(caption)));
        QStringList cells;
        if (c < 0) return {QStringLiteral("<no column>")};
        for (const QStringList& row : app->lineGridRows()) cells << row.value(c);
        return cells;
    }
};

}  // namespace

TEST_F(SourceVouchers, APurchaseReturnTakesTheVouchersOpenQuantities) {
    app->pressFunction(QStringLiteral("购进退出"));
    app->typeIntoBar(QStringLiteral("购进单据编号"), QStringLiteral("JHD00000001"));
    EXPECT_EQ(column("商品编号"), (QStringList{QStringLiteral("G001"), QStringLiteral("G002")}));
    EXPECT_EQ(column("购进数量"), (QStringList{QStringLiteral("7"), QStringLiteral("4")}));
    // The first line of the voucher is open for editing.
    EXPECT_EQ(app->barMode(), QStringLiteral("编辑"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QStringLiteral("G001"));
    EXPECT_EQ(app->barValue(QStringLiteral("购进数量")), QStringLiteral("7"));
    EXPECT_EQ(app->barValue(QStringLiteral("交易商名称")), QStringLiteral("宏达公司"));
    app->screenshot(QStringLiteral("copied"));

    app->typeIntoBar(QStringLiteral("退出数量"), QStringLiteral("8"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("退出数量不能大于购进数量。"));
    EXPECT_NE(app->barValue(QStringLiteral("退出数量")), QStringLiteral("8"));
    app->screenshot(QStringLiteral("over-return refused"));
    app->typeIntoBar(QStringLiteral("退出数量"), QStringLiteral("7"));
    EXPECT_EQ(app->barValue(QStringLiteral("退出数量")), QStringLiteral("7"));
    // The voucher's price is locked on its line.
    app->typeIntoBar(QStringLiteral("进价"), QStringLiteral("9"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("此商品已经发生动作，不能修改税率。"));
    EXPECT_EQ(app->barValue(QStringLiteral("进价")), QStringLiteral("10"));

    // The same voucher again is refused.
    app->typeIntoBar(QStringLiteral("购进单据编号"), QStringLiteral("JHD00000001"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("此单据已经录入！"));
    EXPECT_EQ(app->lineGridRows().size(), 2);
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(SourceVouchers, AWholesaleReturnTakesTheVouchersOpenQuantities) {
    app->pressFunction(QStringLiteral("批发退回"));
    app->typeIntoBar(QStringLiteral("批发单据编号"), QStringLiteral("PFD00000001"));
    EXPECT_EQ(column("销售数量"), (QStringList{QStringLiteral("7"), QStringLiteral("4")}));
    EXPECT_EQ(app->barMode(), QStringLiteral("编辑"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QStringLiteral("G002"));
    app->screenshot(QStringLiteral("copied"));
    app->typeIntoBar(QStringLiteral("退回数量"), QStringLiteral("5"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("退出数量不能大于购进数量。"));
    app->typeIntoBar(QStringLiteral("退回数量"), QStringLiteral("4"));
    EXPECT_EQ(app->barValue(QStringLiteral("退回数量")), QStringLiteral("4"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(SourceVouchers, APurchasePriceAdjustmentStartsFromTheAdjustedPrice) {
    app->pressFunction(QStringLiteral("购进退补价"));
    app->typeIntoBar(QStringLiteral("购进单据编号"), QStringLiteral("JHD00000001"));
    EXPECT_EQ(column("进价"), (QStringList{QStringLiteral("11"), QStringLiteral("2")}));
    EXPECT_EQ(column("购进数量"), (QStringList{QStringLiteral("7"), QStringLiteral("4")}));
    EXPECT_EQ(app->barMode(), QStringLiteral("编辑"));
    EXPECT_EQ(app->barValue(QStringLiteral("商品编号")), QStringLiteral("G002"));
    app->screenshot(QStringLiteral("copied"));

    app->typeIntoBar(QStringLiteral("退补差价"), QStringLiteral("-2.5"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("退回的金额不能大于您支付的金额。"));
    app->typeIntoBar(QStringLiteral("退补差价"), QStringLiteral("-1"));
    EXPECT_EQ(app->barValue(QStringLiteral("含税退补差价")), QStringLiteral("-1.13"));
    app->typeIntoBar(QStringLiteral("购进数量"), QStringLiteral("3"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("此商品已经发生动作，不能修改数量。"));
    EXPECT_EQ(app->barValue(QStringLiteral("购进数量")), QStringLiteral("4"));
    app->screenshot(QStringLiteral("locked quantity"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(SourceVouchers, AWholesalePriceAdjustmentStartsFromTheOpenQuantity) {
    app->pressFunction(QStringLiteral("批发退补价"));
    app->typeIntoBar(QStringLiteral("批发单据编号"), QStringLiteral("PFD00000001"));
    EXPECT_EQ(column("销售数量"), (QStringList{QStringLiteral("7"), QStringLiteral("4")}));
    EXPECT_EQ(app->barMode(), QStringLiteral("编辑"));
    app->typeIntoBar(QStringLiteral("含税退补差价"), QStringLiteral("-3.4"));
    EXPECT_EQ(app->barMessage(), QStringLiteral("收入的金额不能大于您支付的金额。"));
    app->typeIntoBar(QStringLiteral("含税退补差价"), QStringLiteral("1.13"));
    EXPECT_EQ(app->barValue(QStringLiteral("退补差价")), QStringLiteral("1"));
    app->screenshot(QStringLiteral("difference"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
}

TEST_F(SourceVouchers, APurchaseReturnOfTwoVoucherLinesShowsBothTotals) {
    app->pressFunction(u("购进退出"));
    app->typeIntoBar(u("购进单据编号"), u("JHD00000001"));
    ASSERT_EQ(app->lineGridRows().size(), 2);
    const QString key = app->query(u("Select T103 From Go4Jin4Tui4Chu1")).value(0).value(0);
    // The first copied line is open in the bar in 编辑, at the full price: its returned quantity,
    // checked against what is open on it, written back into the line with "加入".
    ASSERT_EQ(app->barMode(), u("编辑"));
    EXPECT_EQ(app->barValue(u("折扣")), u("100"));
    app->typeIntoBar(u("退出数量"), u("3"));
    EXPECT_EQ(app->barValue(u("退出数量")), u("3"));
    app->pressBarButton(u("加入"));
    EXPECT_EQ(app->barMode(), u("新建")) << app->barMessage().toStdString();
    // The second line chosen in the line grid and edited the same way.
    app->clickLineGridRow(1);
    app->chooseBarMode(u("编辑"));
    EXPECT_EQ(app->barValue(u("商品编号")), u("G002"));
    app->typeIntoBar(u("退出数量"), u("2"));
    app->screenshot(u("second line in edit"));
    app->pressBarButton(u("加入"));
    EXPECT_EQ(app->barMode(), u("新建")) << app->barMessage().toStdString();
    EXPECT_EQ(app->query(QStringLiteral("Select No_S, T104, T52 From [%1] Order By No_S").arg(key)),
              (QList<QStringList>{{u("1"), u("3"), u("100")}, {u("2"), u("2"), u("100")}}));
    EXPECT_EQ(app->lineGridRows().size(), 2);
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

TEST_F(SourceVouchers, AWholesalePriceAdjustmentWithADifferenceIsSubmitted) {
    // Stand in for a goods item and a storage place saved earlier.
    app->writeBehindTheProgram(u("Insert Into Shang1Pin3(T5,T10,T16,T17,T97,T19,T59,T58,T61,T60,T15,T54) "
                                 "Values('G001','螺丝钉','6901','个','个、',0.17,10,11.7,12,14.04,15,7.5)"));
    app->addFirstPlaceBehindTheProgram();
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

// A return whose line grid holds a returned quantity above what is open on its line is refused by
// "提交", with 编辑 selected (a copied line loaded in the bar, then the bar filled in as well) and
// with 新建 selected: the refusal's message stays, the lines are as they were row for row, and the
// bar still shows the lines under "提交".
TEST_F(SourceVouchers, ARefusedSubmitOfAReturnChangesNothing) {
    const struct {
        const char* kind;
        const char* sourceRow;
        const char* source;
        const char* returnedColumn;
        const char* header;
    } kinds[] = {
        {"购进退出", "购进单据编号", "JHD00000001", "退出数量", "Select T103 From Go4Jin4Tui4Chu1"},
        {"批发退回", "批发单据编号", "PFD00000001", "退回数量", "Select T112 From Pi1Fa1Tui4Hui2"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        app->pressFunction(u(k.kind));
        app->typeIntoBar(u(k.sourceRow), u(k.source));
        ASSERT_EQ(app->lineGridRows().size(), 2);
        ASSERT_EQ(app->barMode(), u("编辑"));
        const QString key = app->query(u(k.header)).value(0).value(0);
        const QString lines = QStringLiteral("Select * From [%1] Order By No_S").arg(key);
        // 5 of the 4 still open on the voucher's second line. Stands in for a returned quantity
        // typed into the line grid's cell, which passes none of the bar's checks: the grid locks
        // its cells at the first move of its cursor, so the scenario cannot reach one there.
        app->writeBehindTheProgram(QStringLiteral("Update [%1] Set %2 = 5 Where No_S = 2")
                                       .arg(key, u(k.kind) == u("购进退出") ? u("T104") : u("T207")));
        app->pressLineGridButton(u("刷新"));
        // The first line loaded into the bar again, as the copy left it.
        app->clickLineGridRow(0);
        app->chooseBarMode(u("编辑"));
        ASSERT_EQ(app->barValue(QStringLiteral("商品编号")), QStringLiteral("G001"));
        const QList<QStringList> before = app->query(lines);
        const QStringList barCaptions = app->barCaptions();
        QStringList barValues;
        for (const QString& c : barCaptions) barValues << app->barValue(c);

        const auto expectRefused = [&](const char* step, const QStringList& values) {
            SCOPED_TRACE(step);
            app->pressBarButton(u("提交"));
            EXPECT_EQ(app->barMessage(), u("退出数量不能大于购进数量。"));
            EXPECT_EQ(app->query(lines), before);
            EXPECT_EQ(app->barCaptions(), barCaptions);
            QStringList now;
            for (const QString& c : barCaptions) now << app->barValue(c);
            EXPECT_EQ(now, values);
        };
        expectRefused("编辑, the copied line loaded", barValues);
        EXPECT_EQ(app->barMode(), u("编辑"));
        app->screenshot(u(k.kind) + u(" refused in 编辑"));

        // The loaded line's returned quantity typed into the bar: the edit would write it.
        app->typeIntoBar(u(k.returnedColumn), u("1"));
        barValues[int(barCaptions.indexOf(u(k.returnedColumn)))] = u("1");
        expectRefused("编辑, the bar filled in", barValues);
        EXPECT_EQ(app->barMode(), u("编辑"));

        app->chooseBarMode(u("新建"));
        barValues.clear();
        for (const QString& c : barCaptions) barValues << app->barValue(c);
        expectRefused("新建", barValues);
        EXPECT_EQ(app->barMode(), u("新建"));
        EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();

        // Abandoned, so that the next kind starts on an empty workspace.
        app->answerNextMessage(platform::vbYes);
        app->clickToolStrip(u("退出<<") + u(k.kind) + u(">>"));
        app->forgetMessages();
    }
}

// A return filled in from a voucher line and submitted; before it is confirmed, another station
// posts a return of the same line. "确定" refuses the return with the line named and what is
// still open on it, writes nothing, and leaves the return open and listed.
TEST_F(SourceVouchers, AReturnOfMoreThanIsStillOpenIsRefusedWhenConfirmed) {
    // Stand in for the place and the department saved through their masters.
    app->addFirstPlaceBehindTheProgram();
    app->writeBehindTheProgram(u("Insert Into Huo4Wei4_ID1(T5,T10,T55) Values('G001','螺丝钉',20)"));
    app->writeBehindTheProgram(u("Insert Into Bu4Men2 (NoS,T21,Index) Values(7,'采购部','ID7')"));
    app->writeBehindTheProgram(u("Create Table Bu4Men2_ID7 (NoS Long, T20 Char(50), T37 Char(50))"));
    app->pressFunction(u("购进退出"));
    app->typeIntoBar(u("购进单据编号"), u("JHD00000001"));
    const QString key = app->query(u("Select T103 From Go4Jin4Tui4Chu1")).value(0).value(0);
    ASSERT_EQ(app->barValue(u("购进数量")), u("7"));
    app->typeIntoBar(u("退出数量"), u("7"));
    app->pressBarButton(u("加入"));
    app->pressBarButton(u("提交"));
    app->typeIntoBar(u("部门名称"), u("采购部"));
    ASSERT_EQ(app->barValue(u("部门名称")), u("采购部")) << app->barMessage().toStdString();
    ASSERT_FALSE(app->barValue(u("职员名称")).trimmed().isEmpty());
    // The other station's return of 2 of the same voucher line.
    app->writeBehindTheProgram(u("Insert Into Go4Jin4Tui4Chu1_All(T102,No_S,T104) Values('JHD00000001',1,2)"));
    app->forgetMessages();
    app->pressBarButton(u("确定"));
    app->screenshot(u("over-return refused"));

    EXPECT_EQ(app->messages(), QStringList{u("第1行 商品“G001 螺丝钉”（购进制单“JHD00000001”）：退出数量不能大于购进数量。"
                                             "已退 5，还可退 5，本单据退 7。单据没有过帐。")});
    EXPECT_EQ(app->count(u("Select * From Go4Jin4Tui4Chu1_All")), 2);
    EXPECT_EQ(app->query(u("Select T55 From Huo4Wei4_ID1 Where T5 = 'G001'")), (QList<QStringList>{{u("20")}}));
    EXPECT_EQ(app->count(u("Select * From NowCommodity")), 0);
    EXPECT_TRUE(app->tableExists(key));
    EXPECT_EQ(app->barMessage().section(QLatin1Char(' '), -1).trimmed(), key);
    EXPECT_TRUE(app->taskBar().join('|').contains(key)) << app->taskBar().join('|').toStdString();
}
