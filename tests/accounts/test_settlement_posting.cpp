// The settlement posting: a payment spread over the ticked rows, each with its settlement row and
// its book entry, the journal re-marked; rows read again inside the posting.

#include "accounts/settlement_posting.h"
#include "tests/accounts/accounts_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace biz::accounts;
using runtime::Variant;

class SettlementPostingTest : public accountstest::AccountsTest {
protected:
    qint32 row(const QString& no, const QString& kind, double due, double settled, const QString& side, double pending = 0) {
        insert("Jie2Suan4_Menu", {{"T47", no}, {"T123", kind}, {"T118", due}, {"T119", settled}, {"T120", pending}, {"T86", side}});
        return qint32(queryRows(dataDb(), "Select Max(NoS) From Jie2Suan4_Menu").first().first().toInt());
    }
    SettlementPayment payment(double amount) {
        SettlementPayment p;
        p.amount = amount;
        p.summary = "货款";
        p.methodNumber = "1002";
        p.methodName = "银行存款";
        p.cheque = "C-1";
        p.remark = "备";
        p.taskKey = "JSD00000001";
        p.user = "测试员";
        p.date = Variant::date(46000);
        return p;
    }
};

TEST_F(SettlementPostingTest, APartialPaymentSettlesInListOrder) {
    const qint32 a = row("JHD1", "购进制单", -100, 0, credit);
    const qint32 b = row("JHD2", "购进制单", -50, -10, credit);
    const qint32 c = row("PFD1", "批发制单", -30, 0, debit);
    const qint32 d = row("PFD2", "批发制单", -20, 0, "?");
    const qint32 untouched = row("PFD3", "批发制单", 10, 0, debit, 4);

    const auto settled = postSettlement(dataDb(), payment(-120), {a, b, c, d});
    ASSERT_EQ(settled.size(), 4u);
    EXPECT_TRUE(settled[0].full);
    EXPECT_EQ(settled[0].share, -100);
    EXPECT_FALSE(settled[1].full);
    EXPECT_EQ(settled[1].share, -20);
    EXPECT_EQ(settled[2].share, 0);
    EXPECT_EQ(settled[3].share, 0);

    EXPECT_EQ(queryRows(dataDb(), "Select NoS, T119, T120, T121, VisibleS From Jie2Suan4_Menu Order By NoS"),
              (QList<QStringList>{{QString::number(a), "-100", "0", "是", "1"},
                                  {QString::number(b), "-30", "0", "否", "0"},
                                  {QString::number(c), "0", "0", "否", "0"},
                                  {QString::number(d), "0", "0", "否", "0"},
                                  // a pending amount is cleared, never added to what is settled
                                  {QString::number(untouched), "0", "0", "否", "0"}}));
    EXPECT_EQ(queryRows(dataDb(), "Select T117, T120, T121, T124, T125, T126, T127, T37, T96, JSM_NoS From Jie2Suan4_All Order By NoS").size(), 4);
    EXPECT_EQ(queryRows(dataDb(), "Select T120, T121, JSM_NoS From Jie2Suan4_All Order By NoS").first(),
              (QStringList{"-100", "是", QString::number(a)}));
    // One book per kind, made when missing; the side names the column; a side of neither caption
    // books neither.
    EXPECT_EQ(entries("购进制单", "T144,T146,T147,T149,T150,T155,T156,T96"),
              (QList<QStringList>{{"1", "0", "-100", "100", "银行存款", "1002", "JHD1", "购进制单 支票号：C-1"},
                                  {"2", "0", "-20", "120", "银行存款", "1002", "JHD2", "购进制单 支票号：C-1"}}));
    EXPECT_EQ(entries("批发制单"), (QList<QStringList>{{"1", "0", "0", "0"}, {"2", "0", "0", "0"}}));
    EXPECT_EQ(count(dataDb(), "Select * From Zhang4Bu2 Where T96 = '系统自动生成的帐簿'"), 2);
}

// Another station settled the row after this one listed it: the posting works on what is open
// now, so the row is never settled beyond its due.
TEST_F(SettlementPostingTest, ARowSettledMeanwhileIsNotSettledTwice) {
    const qint32 a = row("JHD1", "购进制单", 100, 0, debit);
    const qint32 b = row("JHD2", "购进制单", 50, 0, debit);
    data("Update Jie2Suan4_Menu Set T119 = 100 Where NoS = ?", {Variant::longValue(a)});
    const auto settled = postSettlement(dataDb(), payment(150), {a, b});
    EXPECT_EQ(settled[0].share, 0);
    EXPECT_EQ(settled[1].share, 50);
    EXPECT_EQ(queryRows(dataDb(), "Select T119, T121 From Jie2Suan4_Menu Order By NoS"),
              (QList<QStringList>{{"100", "是"}, {"50", "是"}}));
    // A ticked row that is gone meanwhile is passed over.
    data("Delete From Jie2Suan4_Menu Where NoS = ?", {Variant::longValue(b)});
    EXPECT_TRUE(postSettlement(dataDb(), payment(10), {b}).empty());
}

TEST_F(SettlementPostingTest, CurrencyRate) {
    insert("SysIniS", {{"Index", "货币"}, {"Name", "美元"}, {"Shape", "7.1"}});
    EXPECT_EQ(currencyRate(dataDb(), "美元"), 7.1);
    EXPECT_EQ(currencyRate(dataDb(), "美'元"), std::nullopt);
}

}  // namespace
