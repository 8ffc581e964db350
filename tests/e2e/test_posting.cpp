// Posting documents as a user enters and confirms them: a purchase voucher of three lines (one
// goods item bought for the first time), a 商品初装 and a 产品进仓 are typed line by line, added, submitted
// and confirmed with "确定"; each time the next document opens under a new number, and the stock,
// the costs and the line tables are right in the files. A voucher whose program died right after
// its posting is found posted at the next start, once, and its number is not given again.

#include "dao/testing/statement_faults.h"
#include "tests/support/fresh_session.h"
#include "tests/e2e/posting_scenario.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "platform/platform.h"

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}  // namespace

namespace {

class Posting : public PostingScenario {
protected:
    void SetUp() override {
        PostingScenario::SetUp();
        if (HasFatalFailure()) return;
        startWithGoodsAndPlaces(10);
    }
};

}  // namespace

TEST_F(Posting, PurchaseVoucherOfThreeLinesIsPostedWithConfirm) {
    app->pressFunction(u("购进"));
    const QString voucher = currentNumber();
    ASSERT_EQ(voucher, u("JHD00000001"));
    // Stands in for a goods item saved through the goods master, never bought: it has no cost yet.
    app->writeBehindTheProgram(u("Insert Into Shang1Pin3(T5,T10,T17,T97,T15) Values('G003','垫片','个','个、',4)"));
    // G001: 10 in stock at 2.5, 30 bought at 4 plus a quarter's tax.
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("税率"), u("0.25")}, {u("进价"), u("4")}, {u("购进数量"), u("30")}},
         {{u("货位"), u("二号库")}, {u("商品编号"), u("G002")}, {u("税率"), u("0.2")}, {u("进价"), u("1")}, {u("购进数量"), u("20")}},
         {{u("货位"), u("一号库")}, {u("商品编号"), u("G003")}, {u("税率"), u("0.2")}, {u("进价"), u("2")}, {u("购进数量"), u("5")}}},
        {{u("税票"), u("增值税")}, {u("交易商编号"), u("K01")}}));
    app->screenshot(u("voucher submitted"));
    confirm(u("next voucher"));
    EXPECT_EQ(currentNumber(), u("JHD00000002"));
    EXPECT_EQ(app->query(u("Select T5, T22, T70, T59, T58 From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000001' Order By T5")),
              (QList<QStringList>{{u("G001"), u("一号库"), u("30"), u("4"), u("5")},
                                  {u("G002"), u("二号库"), u("20"), u("1"), u("1.2")},
                                  {u("G003"), u("一号库"), u("5"), u("2"), u("2.4")}}));
    EXPECT_FALSE(app->tableExists(voucher));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("40"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_2 Where T5 = 'G002'")), u("20"));
    EXPECT_EQ(one(u("Select T54, T10 From Shang1Pin3 Where T5 = 'G003'")), u("2.4/垫片"));
    // (10 × 2.5 + 30 × 5) ÷ 40: the old stock at the old cost, the bought quantity at the price with tax.
    EXPECT_EQ(one(u("Select T54 From Shang1Pin3 Where T5 = 'G001'")), u("4.375"));
    EXPECT_EQ(one(u("Select T101, T24 From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001'")), u("增值税/K01"));
    EXPECT_TRUE(app->taskBar().join('|').contains(u("JHD00000002"))) << app->taskBar().join('|').toStdString();
    EXPECT_FALSE(app->taskBar().join('|').contains(u("JHD00000001")));
}

TEST_F(Posting, ProductIntakeIsPostedWithConfirm) {
    app->pressFunction(u("产品进仓"));
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("成本价"), u("5")}, {u("入库数量"), u("20")}}}, {}));
    confirm(u("intake posted"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("30"));
    // Stock 10 at 2.5 and 20 at 5.
    EXPECT_EQ(one(u("Select T54 From Shang1Pin3 Where T5 = 'G001'")), u("4.16666666666667"));
    EXPECT_EQ(app->count(u("Select * From Chan3Pin3Jin4Chang1_All")), 1);
}

TEST_F(Posting, OpeningStockIsPostedWithConfirm) {
    app->pressFunction(u("商品初装"));
    app->forgetMessages();
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit({{{u("货位"), u("一号库")},
                                             {u("商品编号"), u("G002")},
                                             {u("税率"), u("0.25")},
                                             {u("进价"), u("2")},
                                             {u("初装数量"), u("4")}}},
                                           {{u("税票"), u("非增值税")}, {u("交易商编号"), u("K01")}}));
    confirm(u("opening stock posted"));
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G002'")), u("4"));
    // Not a goods item completed at this workstation: its cost becomes the line's price.
    EXPECT_EQ(one(u("Select T54 From Shang1Pin3 Where T5 = 'G002'")), u("2"));
    EXPECT_EQ(app->count(u("Select * From SPCZDJ_All")), 1);
    EXPECT_EQ(app->count(u("Select * From NowCommodity")), 1);
}

// The program dies right after the posting's commit, before the voucher left the task list. At
// the next start the voucher is still listed; opening it says it is posted and takes it off the
// list, its header and lines stay, and the next voucher gets a number of its own.
TEST_F(Posting, AVoucherWhoseProgramDiedRightAfterItsPostingStaysPostedOnce) {
    app->pressFunction(u("购进"));
    const QString voucher = currentNumber();
    ASSERT_EQ(voucher, u("JHD00000001"));
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("税率"), u("0.25")}, {u("进价"), u("4")}, {u("购进数量"), u("10")}},
         {{u("货位"), u("二号库")}, {u("商品编号"), u("G002")}, {u("税率"), u("0.2")}, {u("进价"), u("1")}, {u("购进数量"), u("20")}}},
        {{u("税票"), u("增值税")}, {u("交易商编号"), u("K01")}}));
    // The process ends at the first statement on the work database once the posting is committed.
    bool died = false;
    std::function<void()> dieOnceCommitted;
    dieOnceCommitted = [&] {
        if (testsupport::session().data().businessDatabase()->TableDefs().Exists(voucher)) {
            dao::testing::atStatement(testsupport::session().dao(), 1, dieOnceCommitted, u("Temp.mdb"));
            return;
        }
        died = true;
        throw platform::ProgramEnded(9);
    };
    dao::testing::atStatement(testsupport::session().dao(), 1, dieOnceCommitted, u("Temp.mdb"));
    app->pressBarButton(u("确定"));
    dao::testing::atStatement(testsupport::session().dao(), 0, nullptr);
    ASSERT_TRUE(died);
    ASSERT_TRUE(app->ended());
    const auto header = [&] { return one(u("Select T24, T101 From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000001'")); };
    const QString posted = header();
    ASSERT_EQ(posted, u("K01/增值税"));

    ASSERT_TRUE(app->startAsAdministrator());
    EXPECT_TRUE(app->taskBar().join('|').contains(voucher)) << app->taskBar().join('|').toStdString();
    app->forgetMessages();
    app->pressFunction(u("购进"));
    app->screenshot(u("posted voucher taken off the list"));
    EXPECT_EQ(app->messages(), QStringList{u("任务“购进制单（JHD00000001）”已经过帐，不能再修改。\n它已从任务列表中去掉，单据和单据号都保留。")});
    EXPECT_EQ(currentNumber(), u("JHD00000002"));
    EXPECT_FALSE(app->taskBar().join('|').contains(voucher)) << app->taskBar().join('|').toStdString();
    EXPECT_EQ(header(), posted);
    EXPECT_EQ(app->count(u("Select * From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000001'")), 2);
    EXPECT_EQ(app->count(u("Select * From Go4Jin4Dan1Ju4 Where T102 = 'JHD00000002'")), 1);
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("20"));

    // The new voucher posts under its own number.
    app->forgetMessages();
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("税率"), u("0.25")}, {u("进价"), u("4")}, {u("购进数量"), u("1")}}},
        {{u("税票"), u("增值税")}, {u("交易商编号"), u("K01")}}));
    confirm(u("next voucher posted"));
    EXPECT_EQ(currentNumber(), u("JHD00000003"));
    EXPECT_EQ(app->count(u("Select * From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000001'")), 2);
    EXPECT_EQ(app->count(u("Select * From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000002'")), 1);
}

// The right to purchase vouchers is taken from the user's group (by the staff manager of another
// station) while the user is in a voucher. The voucher he confirms is posted, but the program
// opens no next one for him: the rights warning, no task current, no number reserved, as when he
// presses the function without the right.
TEST_F(Posting, ARightTakenAwayWhileWorkingRefusesTheNextDocument) {
    app->pressFunction(u("购进"));
    ASSERT_EQ(currentNumber(), u("JHD00000001"));
    ASSERT_NO_FATAL_FAILURE(enterAndSubmit(
        {{{u("货位"), u("一号库")}, {u("商品编号"), u("G001")}, {u("税率"), u("0.25")}, {u("进价"), u("4")}, {u("购进数量"), u("3")}}},
        {{u("税票"), u("增值税")}, {u("交易商编号"), u("K01")}}));

    // Stands in for the staff manager at another station, which stores the group's rights list
    // without the right.
    const QString rights = one(u("Select Quan2Xian4 From Zhu Where Zhu3Ming2 = 'Administrator'"));
    const QString without = QString(u(";") + rights).replace(u(";购进制单;"), u(";")).mid(1);
    ASSERT_NE(without, rights);
    app->writeBehindTheProgram(u("Update Zhu Set Quan2Xian4 = ? Where Zhu3Ming2 = 'Administrator'"), {without});

    app->forgetMessages();
    app->pressBarButton(u("确定"));
    app->screenshot(u("next voucher refused"));
    const QString kNoRight = u("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系");
    EXPECT_EQ(app->messages(), QStringList{kNoRight});
    EXPECT_EQ(app->count(u("Select * From Go4Jin4Dan1Ju4_All Where T102 = 'JHD00000001'")), 1) << "the voucher is posted";
    EXPECT_EQ(one(u("Select T55 From Huo4Wei4_1 Where T5 = 'G001'")), u("13"));
    EXPECT_EQ(app->count(u("Select * From Go4Jin4Dan1Ju4 Where T102 <> 'JHD00000001'")), 0) << "no number reserved";
    EXPECT_FALSE(app->tableExists(u("JHD00000002")));
    EXPECT_EQ(app->title(), u("TradeDesk 商业管理"));
    EXPECT_EQ(app->exitLabel(), u("退出系统"));
    EXPECT_TRUE(app->taskBar().isEmpty()) << app->taskBar().join('|').toStdString();
    EXPECT_FALSE(app->barButtons().contains(u("加入"))) << app->barButtons().join('|').toStdString();

    // Every other way in says the same.
    app->forgetMessages();
    app->pressFunction(u("购进"));
    EXPECT_EQ(app->messages(), QStringList{kNoRight});
    EXPECT_EQ(app->count(u("Select * From Go4Jin4Dan1Ju4 Where T102 <> 'JHD00000001'")), 0);
}
