// Documents confirmed as a user confirms them: a 柜台零售 sale of goods in a box unit and a
// 批发制单 are posted with "确定", the next document opens under a new number and the places'
// stock is lowered by the base quantities; a 损益单, a 盘点 and a 拆装 move, set and turn the
// stock of their places; a 投诉单 is saved with "保存".

#include "tests/e2e/posting_scenario.h"

#include "data/field_dictionary.h"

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
    }

    // "确定" posts the document `number` without a word and opens the next one.
    void confirm(const QString& number, const QString& shot) {
        app->pressBarButton(QStringLiteral("确定"));
        app->screenshot(shot);
        EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
        EXPECT_NE(currentNumber(), number);
    }
};

}  // namespace

TEST_F(StockPosting, CounterRetailSaleInABoxUnitIsPostedWithConfirm) {
    app->pressFunction(QStringLiteral("柜台零售"));
    const QString sale = currentNumber();
    ASSERT_EQ(sale, QStringLiteral("LSD00000001"));
    enterAndSubmit(sale,
                   {QStringLiteral("Insert Into [%1] (T5,T10,T22,T17,T51,T15,T14) Values('G001','螺丝钉','一号库',' 箱 ',2,180,360)"),
                    QStringLiteral("Insert Into [%1] (T5,T10,T22,T17,T51,T15,T14) Values('G002','螺母','二号库','个',4,3,12)")},
                   {{QStringLiteral("开单日期"), QStringLiteral("2004-02-29")}});
    app->screenshot(QStringLiteral("sale submitted"));
    app->pressBarButton(QStringLiteral("确定"));
    app->screenshot(QStringLiteral("next sale"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_EQ(currentNumber(), QStringLiteral("LSD00000002"));
    EXPECT_FALSE(app->tableExists(sale));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), QStringLiteral("6"));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_2 Where T5 = 'G002'")), QStringLiteral("-4"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Gui4Tai2Ling2Shou4Dan1Ju4_All Where T47 = 'LSD00000001'")), 2);
    EXPECT_EQ(app->count(QStringLiteral("Select * From NowCommodity")), 2);
    EXPECT_EQ(one(QStringLiteral("Select T54 From Shang1Pin3 Where T5 = 'G001'")), QStringLiteral("2.5"));
}

TEST_F(StockPosting, WholesaleDocumentIsPostedWithConfirm) {
    app->pressFunction(QStringLiteral("批发"));
    const QString voucher = currentNumber();
    enterAndSubmit(voucher,
                   {QStringLiteral("Insert Into [%1] (T5,T10,T22,T17,T51,T61,T60) Values('G001','螺丝钉','一号库','箱',1,150,175.5)")},
                   {{QStringLiteral("开单日期"), QStringLiteral("2004-02-29")},
                    {QStringLiteral("税票"), QStringLiteral("增值税")},
                    {QStringLiteral("交易商编号"), QStringLiteral("K01")}});
    confirm(voucher, QStringLiteral("wholesale posted"));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), QStringLiteral("18"));
    EXPECT_EQ(one(QStringLiteral("Select T24 From Pi1Fa2Dan1Ju4 Where T111 = '%1'").arg(voucher)), QStringLiteral("K01"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Pi1Fa2Dan1Ju4_All")), 1);
}

namespace {
const QList<std::pair<QString, QString>> kDated = {{QStringLiteral("开单日期"), QStringLiteral("2004-02-29")}};
QString caption(const char* code) { return biz::FieldCaption(QString::fromLatin1(code)); }
}  // namespace

TEST_F(StockPosting, LossAndGainIsPostedWithConfirm) {
    app->pressFunction(QStringLiteral("损益单"));
    const QString loss = currentNumber();
    enterAndSubmit(loss,
                   {QStringLiteral("Insert Into [%1] (T22,T5,T10,T159,T160) Values('一号库','G001','螺丝钉',2,0)"),
                    QStringLiteral("Insert Into [%1] (T22,T5,T10,T159,T160) Values('二号库','G002','螺母',0,5)")},
                   kDated);
    confirm(loss, QStringLiteral("loss and gain posted"));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), QStringLiteral("28"));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_2 Where T5 = 'G002'")), QStringLiteral("5"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From Sun3Yi4Dan1_All Where T162 = '%1'").arg(loss)), 2);
}

TEST_F(StockPosting, StocktakingIsPostedWithConfirm) {
    app->pressFunction(QStringLiteral("盘点"));
    const QString count = currentNumber();
    enterAndSubmit(count, {QStringLiteral("Insert Into [%1] (T22,T5,T10,T55,T165) Values('一号库','G001','螺丝钉',30,25)")}, kDated);
    confirm(count, QStringLiteral("stocktaking posted"));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), QStringLiteral("25"));
}

// One G001 taken apart into four G002.
TEST_F(StockPosting, AssemblyIsPostedWithConfirm) {
    app->pressFunction(QStringLiteral("拆装"));
    const QString assembly = currentNumber();
    enterAndSubmit(assembly, {QStringLiteral("Insert Into [%1] (T22,T5,T10,T99) Values('二号库','G002','螺母',4)")},
                   {{caption("T22"), QStringLiteral("一号库")},
                    {caption("T5"), QStringLiteral("G001")},
                    {caption("T10"), QStringLiteral("螺丝钉")},
                    {caption("T183"), QStringLiteral("1")},
                    {caption("T185"), QStringLiteral("拆散")},
                    kDated.first()});
    app->screenshot(QStringLiteral("assembly submitted"));
    confirm(assembly, QStringLiteral("assembly posted"));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), QStringLiteral("29"));
    EXPECT_EQ(one(QStringLiteral("Select T55 From Huo4Wei4_2 Where T5 = 'G002'")), QStringLiteral("4"));
    EXPECT_EQ(one(QStringLiteral("Select T185 From Jia1Gong1 Where T180 = '%1'").arg(assembly)), QStringLiteral("拆散"));
    EXPECT_EQ(app->count(QStringLiteral("Select * From NowCommodity")), 2);
}

// A complaint with a record in the grid is saved with "保存": the earlier record of its number
// takes the new complainant, the record is appended and the next complaint opens.
TEST_F(StockPosting, ComplaintIsSavedWithSave) {
    app->writeBehindTheProgram(QStringLiteral("Insert Into TouShuDan_All (T217,T216,T238) Values('TS-1','王先生','TSD00000009')"));
    app->pressFunction(QStringLiteral("投诉单"));
    const QString complaint = currentNumber();
    app->writeBehindTheProgram(
        QStringLiteral("Insert Into [%1] (T217,T216,T49,T221,T222) Values('TS-1','王女士',#3-1-2004#,'李四','水管漏水')").arg(complaint));
    app->pressLineGridButton(QStringLiteral("刷新"));
    app->screenshot(QStringLiteral("complaint entered"));
    app->pressBarButton(QStringLiteral("保存"));
    app->screenshot(QStringLiteral("complaint saved"));
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
    EXPECT_NE(currentNumber(), complaint);
    EXPECT_FALSE(app->tableExists(complaint));
    EXPECT_EQ(app->query(QStringLiteral("Select T216, T238 From TouShuDan_All Where T217 = 'TS-1' Order By NoS")),
              (QList<QStringList>{{QStringLiteral("王女士"), QStringLiteral("TSD00000009")}, {QStringLiteral("王女士"), complaint}}));
}
