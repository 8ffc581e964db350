// Documents entered and confirmed as a user does it, line by line through the property bar: a
// 柜台零售 sale of goods in a box unit and a 批发制单 are posted with "确定", the next document
// opens under a new number and the places' stock is lowered by the base quantities; a 损益单, a
// 盘点 and a 拆装 move, set and turn the stock of their places; a 投诉单 is saved with "保存".

#include "tests/e2e/posting_scenario.h"

#include "data/field_dictionary.h"

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}  // namespace

namespace {

class StockPosting : public PostingScenario {
protected:
    void SetUp() override {
        PostingScenario::SetUp();
        if (HasFatalFailure()) return;
        startWithGoodsAndPlaces(30);
        if (HasFatalFailure()) return;
        // G001 also comes in boxes of twelve.
        app->writeBehindTheProgram(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2(T5,T17,T318) Values('G001','箱','12')"));
        // 二号库 lists G002, none of it in stock.
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_2 (T5,T10,T55) Values('G002','螺母',0)"));
    }
};

}  // namespace

namespace {
QString caption(const char* code) { return biz::FieldCaption(testsupport::session().data(), code); }
}  // namespace

TEST_F(StockPosting, CounterRetailSaleInABoxUnitIsPostedWithConfirm) {
    app->pressFunction(u("柜台零售"));
    const QString sale = currentNumber();
    ASSERT_EQ(sale, u("LSD00000001"));
    ASSERT_NO_FATAL_FAILURE(addLines({{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("计量单位"), u("箱")}, {u("销售数量"), u("2")}},
                                      {{u("货位"), u("二号库")}, {u("商品编号"), u("G002")}, {u("销售数量"), u("4")}}}));
    EXPECT_EQ(app->query(QStringLiteral("Select T5, T17, T51, T15, T14 From [%1] Order By T5").arg(sale)),
              (QList<QStringList>{{u("G001"), u("箱"), u("2"), u("180"), u("360")}, {u("G002"), u("个"), u("4"), u("3"), u("12")}}));
    ASSERT_NO_FATAL_FAILURE(submit({{u("实收金额"), u("400")}}));
    app->screenshot(u("sale submitted"));
    confirm(u("next sale"));
    EXPECT_EQ(currentNumber(), u("LSD00000002"));
    EXPECT_FALSE(app->tableExists(sale));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("6"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_2 Where T5 = 'G002'")), u("-4"));
    EXPECT_EQ(app->count(u("Select * From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 = 'LSD00000001'")), 2);
    EXPECT_EQ(app->count(u("Select * From NowCommodity")), 2);
    EXPECT_EQ(one(u("Select T54 From Shang1Pin3 Where T5 = 'G001'")), u("2.5"));
}

TEST_F(StockPosting, WholesaleDocumentIsPostedWithConfirm) {
    app->pressFunction(u("批发"));
    const QString voucher = currentNumber();
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit({{{u("货位"), u("一号库")},
                                             {u("商品编号"), u("G001")},
                                             {u("计量单位"), u("箱")},
                                             {u("税率"), u("0.17")},
                                             {u("售价"), u("150")},
                                             {u("销售数量"), u("1")}}},
                                           {{u("税票"), u("增值税")}, {u("交易商编号"), u("K01")}}));
    confirm(u("wholesale posted"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("18"));
    EXPECT_EQ(one(QStringLiteral("Select T24 From Pi1Fa2Dan1Ju4 Where T111 = '%1'").arg(voucher)), u("K01"));
    EXPECT_EQ(app->query(u("Select T5, T17, T51, T61, T60 From Pi1Fa2Dan1Ju4_All")),
              (QList<QStringList>{{u("G001"), u("箱"), u("1"), u("150"), u("175.5")}}));
}

TEST_F(StockPosting, LossAndGainIsPostedWithConfirm) {
    app->pressFunction(u("损益单"));
    const QString loss = currentNumber();
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("报损数量"), u("2")}},
         {{u("货位"), u("二号库")}, {u("商品编号"), u("G002")}, {u("报溢数量"), u("5")}}},
        {}));
    confirm(u("loss and gain posted"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("28"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_2 Where T5 = 'G002'")), u("5"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Sun3Yi4Dan1_All Where T162 = '%1'").arg(loss)), 2);
}

TEST_F(StockPosting, StocktakingIsPostedWithConfirm) {
    app->pressFunction(u("盘点"));
    ASSERT_NO_FATAL_FAILURE(
        enterAndSubmit({{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("实盘数量"), u("25")}}}, {}));
    confirm(u("stocktaking posted"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("25"));
}

// One G001 taken apart into four G002.
TEST_F(StockPosting, AssemblyIsPostedWithConfirm) {
    app->pressFunction(u("拆装"));
    const QString assembly = currentNumber();
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit({{{u("货位"), u("二号库")}, {u("商品编号"), u("G002")}, {u("数量"), u("4")}}},
                                           {{caption("T22"), u("一号库")},
                                            {caption("T5"), u("G001")},
                                            {caption("T183"), u("1")},
                                            {caption("T184"), u("0")},
                                            {caption("T185"), u("拆散")}}));
    app->screenshot(u("assembly submitted"));
    confirm(u("assembly posted"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("29"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_2 Where T5 = 'G002'")), u("4"));
    EXPECT_EQ(one(QStringLiteral("Select T185 From Jia1Gong1 Where T180 = '%1'").arg(assembly)), u("拆散"));
    EXPECT_EQ(app->count(u("Select * From NowCommodity")), 2);
}

// A complaint with a record in the grid is saved with "保存": the earlier record of its number
// takes the new complainant, the record is appended and the next complaint opens.
TEST_F(StockPosting, ComplaintIsSavedWithSave) {
    app->writeBehindTheProgram(QStringLiteral("Insert Into TouShuDan_All (T217,T216,T238) Values('TS-1','王先生','TSD00000009')"));
    app->pressFunction(QStringLiteral("投诉单"));
    const QString complaint = currentNumber();
    // A complaint on record: its number opens the rows of the stage it has reached.
    ASSERT_NO_FATAL_FAILURE(addLines({{{u("投诉编号"), u("TS-1")},
                                       {u("投诉人"), u("王女士")},
                                       {u("电话"), u("5551234")},
                                       {u("地址"), u("东街1号")},
                                       {u("投诉对象"), u("安装")},
                                       {u("投诉类别"), u("质量")},
                                       {u("处理意见"), u("上门")},
                                       {u("受理人"), u("系统管理员")},
                                       {u("回访方式"), u("电话")},
                                       {u("回访情况"), u("水管漏水已修好")}}}));
    app->screenshot(QStringLiteral("complaint entered"));
    app->pressBarButton(QStringLiteral("保存"));
    app->screenshot(QStringLiteral("complaint saved"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_NE(currentNumber(), complaint);
    EXPECT_FALSE(app->tableExists(complaint));
    EXPECT_EQ(app->query(QStringLiteral("Select T216, T238 From TouShuDan_All Where T217 = 'TS-1' Order By NoS")),
              (QList<QStringList>{{QStringLiteral("王女士"), QStringLiteral("TSD00000009")}, {QStringLiteral("王女士"), complaint}}));
}
