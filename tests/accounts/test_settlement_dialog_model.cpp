// The settlement dialog's state without its window: the listed rows, the totals of the ticked
// rows, the payment's checks and the posting; a new listing reaches an open dialog.

#include "accounts/settlement_amounts.h"
#include "accounts/settlement_dialog_model.h"
#include "tests/support/fresh_session.h"
#include "tests/accounts/accounts_fixture.h"
#include "app/session.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <gtest/gtest.h>

namespace {

using namespace biz::accounts;

class SettlementDialogModelTest : public accountstest::AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::session().workspace().setCurrentTask({biz::TaskKindId::Settlement, "JSD00000007"});
        putSetting("显示的字段", "结算", "NoS,T47,T118,T119,T121,VisibleS");
        for (const auto& [no, due, trader] : {std::tuple{"A", 100.0, "K1"}, {"B", 60.0, "K1"}, {"C", 5.0, "K2"}}) {
            insert("Jie2Suan4_Menu", {{"T47", no}, {"T118", due}, {"T119", 0.0}, {"T24", trader}, {"T123", "批发制单"}, {"T86", debit}});
        }
        insert("SysIniS", {{"Index", "货币"}, {"Name", "美元"}, {"Shape", "7"}});
    }
    void list(const QString& trader) {
        session().workspace().propertyBar().values().setRows({{biz::FieldCaption(session().data(), "T24"), trader, {}},
                                                  {biz::FieldCaption(session().data(), "T157"), "不显示", {}},
                                                  {biz::FieldCaption(session().data(), "T122"), "按单据", {}}});
        ShowSettlementList(session().workspace(), dataDb(), listing);
    }
    // Payable rows of a trader, as the work list holds them: a purchase negative, its return
    // positive.
    void purchases(const QString& trader, const QList<std::tuple<const char*, const char*, double, double>>& rows) {
        for (const auto& [no, kind, due, settled] : rows) {
            insert("Jie2Suan4_Menu", {{"T47", no}, {"T118", due}, {"T119", settled}, {"T24", trader}, {"T123", kind},
                                      {"T86", QString::fromUtf8(kind) == "购进退出" ? debit : credit}});
        }
    }
    void tickAll(SettlementDialogModel& model) {
        for (int i = 0; i < model.items().size(); ++i) model.setTicked(i, true);
        model.recomputeTotals();
    }
    void fillIn(SettlementDialogModel& model) {
        model.summary = "货款";
        model.methodNumber = "1002";
        model.methodName = "银行";
    }
    SettlementListing listing;
};

TEST_F(SettlementDialogModelTest, ListsTotalsChecksAndSettles) {
    list("K1");
    SettlementDialogModel model(session().workspace(), dataDb(), listing);
    model.load();
    // A code without a caption gets no column.
    ASSERT_EQ(model.columns().size(), 5);
    ASSERT_EQ(model.items().size(), 2);
    EXPECT_EQ(model.items()[0].cells.mid(1, 2), (QStringList{"A", "100"}));

    model.setTicked(0, true);
    model.setTicked(1, true);
    model.recomputeTotals();
    EXPECT_EQ(model.dueText(), "160");
    model.setPaymentText("500");
    model.leaveAmount();
    EXPECT_EQ(ui().messages().last().text, kAboveDue);
    EXPECT_EQ(model.paymentText(), "160");
    EXPECT_TRUE(model.settleInFull());
    EXPECT_EQ(model.amountBase(), 160);

    // In dollars: the totals shown converted, the payment's base value at the rate.
    model.chooseCurrency("美元", 7);
    EXPECT_EQ(model.dueText(), "22.8571428571429");
    model.setPaymentText("10");
    model.leaveAmount();
    EXPECT_EQ(model.amountBase(), 70);

    // 打印 before any 结算 says so; 结算 asks for what is missing.
    ui().clear();
    model.print();
    model.settle();
    EXPECT_EQ(ui().messages().size(), 2);
    EXPECT_EQ(ui().messages()[0].text, kNothingToPrint);
    EXPECT_EQ(ui().messages()[1].text, "没有填写" + biz::FieldCaption(session().data(), "T124"));

    model.summary = "货款";
    model.methodNumber = "1002";
    model.methodName = "银行";
    ui().clear();
    ui().answer(platform::vbOK);  // 10 dollars do not cover the due
    model.settle();
    EXPECT_EQ(ui().messages().size(), 2);
    EXPECT_EQ(ui().messages()[0].text, shortfallQuestion());
    EXPECT_EQ(ui().messages()[1].text, kSettleDone);
    EXPECT_EQ(queryRows(dataDb(), "Select T119, T121 From Jie2Suan4_Menu Order By NoS"),
              (QList<QStringList>{{"70", "否"}, {"0", "否"}, {"0", "否"}}));
    EXPECT_EQ(queryRows(dataDb(), "Select T117, T125, T96 From Jie2Suan4_All Order By NoS").first(),
              (QStringList{"JSD00000007", "\r", "\r"}));
    EXPECT_EQ(model.items()[0].cells.mid(3, 2), (QStringList{"70", "否"}));
    EXPECT_EQ(model.paymentText(), "");
    EXPECT_EQ(model.currency(), "人民币");
    ui().clear();
    model.print();
    EXPECT_TRUE(ui().messages().isEmpty());

    // A new listing reaches the open dialog.
    list("K2");
    ASSERT_EQ(model.items().size(), 1);
    EXPECT_EQ(model.items()[0].cells[1], "C");
}

TEST_F(SettlementDialogModelTest, ASettledRowIsUntickedAtTheNextTotals) {
    list("K1");
    SettlementDialogModel model(session().workspace(), dataDb(), listing);
    model.load();
    model.setTicked(0, true);
    model.recomputeTotals();
    model.clickSettleInFull();
    EXPECT_EQ(model.paymentText(), "100");
    model.summary = "货款";
    model.methodNumber = "1002";
    model.methodName = "银行";
    model.settle();
    EXPECT_TRUE(model.items()[0].settledInFull);
    EXPECT_FALSE(model.items()[0].ticked);
    model.setTicked(0, true);
    model.recomputeTotals();
    EXPECT_FALSE(model.items()[0].ticked);
    EXPECT_EQ(model.dueText(), "0");
}

// Two stations list the same payables and tick them all. The first pays part of them (a payable
// falling short is asked about as a receivable is); the second, on its own connection to the same
// file and with its list older than that payment, pays what its list shows open: the rows the
// first settled take nothing, the rest are settled, and the second is told what was not booked.
TEST_F(SettlementDialogModelTest, TwoStationsPayingTheSameRowsNeverSettleOneTwice) {
    purchases("K3", {{"JHD1", "购进制单", -100, 0}, {"JHD2", "购进制单", -100, 0}, {"JHD3", "购进制单", -100, 0}});
    list("K3");
    auto otherFile = dao::DBEngine::OpenDatabase(testsupport::session().data().dataFilePath(), false, false, QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    SettlementDialogModel first(session().workspace(), dataDb(), listing);
    SettlementDialogModel second(session().workspace(), *otherFile, listing);
    for (SettlementDialogModel* station : {&first, &second}) {
        station->load();
        ASSERT_EQ(station->items().size(), 3);
        tickAll(*station);
        fillIn(*station);
    }
    ui().clear();
    first.setPaymentText("-150");
    first.leaveAmount();
    ui().answer(platform::vbOK);
    first.settle();
    EXPECT_EQ(ui().messageTexts(), (QStringList{shortfallQuestion(), kSettleDone}));

    second.clickSettleInFull();
    ASSERT_EQ(second.paymentText(), "-300");
    ui().clear();
    second.settle();
    EXPECT_EQ(ui().messageTexts(), (QStringList{notBookedText({{"JHD1", -100, 0}, {"JHD2", -50, -50}}, -150, false), kSettleDone}));
    EXPECT_EQ(queryRows(dataDb(), "Select T119, T121, VisibleS From Jie2Suan4_Menu Where T24 = 'K3' Order By NoS"),
              (QList<QStringList>{{"-100", "是", "1"}, {"-100", "是", "1"}, {"-100", "是", "1"}}));
    EXPECT_EQ(queryRows(dataDb(), "Select T120 From Jie2Suan4_All Order By NoS"),
              (QList<QStringList>{{"-100"}, {"-50"}, {"-50"}, {"-100"}}));
    EXPECT_EQ(entries("购进制单", "T156,T147"),
              (QList<QStringList>{{"JHD1", "-100"}, {"JHD2", "-50"}, {"JHD2", "-50"}, {"JHD3", "-100"}}));
    // The second station's list shows the rows as they are now, all settled.
    for (const auto& item : second.items()) EXPECT_TRUE(item.settledInFull);
    EXPECT_EQ(second.items()[0].cells[3], "-100");

    // The first station, its list older than the second's payment, pays what it shows open:
    // nothing is booked, and it is told so instead of being told that the settlement is done.
    const QString before = snapshot(dataDb());
    first.clickSettleInFull();
    ASSERT_EQ(first.paymentText(), "-150");
    ui().clear();
    first.settle();
    EXPECT_EQ(ui().messageTexts(), QStringList{QString("单据“JHD2”的这一行在此期间已另有结算：已结算 -100，还未结算 0。\r\n"
                                                       "单据“JHD3”的这一行在此期间已另有结算：已结算 -100，还未结算 0。\r\n"
                                                       "没有发生结算动作，结算金额 -150 没有入帐。")});
    EXPECT_EQ(snapshot(dataDb()), before);
}

// What was not booked is a difference of amounts: it is shown as money, without the binary
// remainder the difference carries (-100.001 paid where -100 was open leaves -0.0010000000000047748).
TEST_F(SettlementDialogModelTest, WhatWasNotBookedIsShownAsMoney) {
    purchases("K5", {{"JHD1", "购进制单", -0.001, 0}, {"JHD2", "购进制单", -100, 0}});
    list("K5");
    auto otherFile = dao::DBEngine::OpenDatabase(testsupport::session().data().dataFilePath(), false, false, QStringLiteral(";pwd=") + testsupport::session().data().state().dataPassword);
    SettlementDialogModel first(session().workspace(), dataDb(), listing);
    SettlementDialogModel second(session().workspace(), *otherFile, listing);
    for (SettlementDialogModel* station : {&first, &second}) {
        station->load();
        tickAll(*station);
        fillIn(*station);
    }
    first.setPaymentText("-0.001");
    first.leaveAmount();
    ui().answer(platform::vbOK);
    first.settle();

    second.clickSettleInFull();
    ASSERT_EQ(second.paymentText(), "-100.001");
    ui().clear();
    second.settle();
    EXPECT_EQ(ui().messageTexts(), (QStringList{QString("单据“JHD1”的这一行在此期间已另有结算：已结算 -0.001，还未结算 0。\r\n"
                                                        "结算金额中 -0.001 没有入帐。"),
                                                kSettleDone}));
}

// A purchase and its return that leave nothing open between them are settled by a payment of 0
// (结清 offers it); a payment of 0 with nothing open is still refused.
TEST_F(SettlementDialogModelTest, RowsThatCancelOutAreSettledByAPaymentOfZero) {
    purchases("K4", {{"JHD1", "购进制单", -28.08, -16.38}, {"JHT1", "购进退出", 11.7, 0}});
    list("K4");
    SettlementDialogModel model(session().workspace(), dataDb(), listing);
    model.load();
    fillIn(model);
    ui().clear();
    model.settle();
    EXPECT_EQ(ui().messageTexts(), QStringList{kZeroAmount});

    tickAll(model);
    model.clickSettleInFull();
    EXPECT_EQ(model.paymentText(), "0");
    ui().clear();
    model.settle();
    EXPECT_EQ(ui().messageTexts(), QStringList{kSettleDone});
    EXPECT_EQ(queryRows(dataDb(), "Select T119, T121 From Jie2Suan4_Menu Where T24 = 'K4' Order By NoS"),
              (QList<QStringList>{{"-28.08", "是"}, {"11.7", "是"}}));
    EXPECT_EQ(entries("购进制单", "T147"), (QList<QStringList>{{"-11.7"}}));
    EXPECT_EQ(entries("购进退出", "T146"), (QList<QStringList>{{"11.7"}}));
}

}  // namespace
