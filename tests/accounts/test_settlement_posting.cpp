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

TEST_F(SettlementPostingTest, EachRowThatTakesAShareIsBookedWithItsSettlementRow) {
    const qint32 a = row("JHD1", "购进制单", -100, 0, credit);
    const qint32 b = row("JHD2", "购进制单", -50, -10, credit);
    const qint32 c = row("PFD1", "批发制单", -30, 0, debit);
    const qint32 d = row("PFD2", "批发制单", -20, 0, "?");
    const qint32 untouched = row("PFD3", "批发制单", 10, 0, debit, 4);

    const SettlementOutcome outcome = postSettlement(testsupport::session().data(), dataDb(), payment(-175), {a, b, c, d});
    ASSERT_EQ(outcome.rows.size(), 4u);
    EXPECT_EQ(outcome.unbooked, 0);
    EXPECT_TRUE(outcome.rows[0].full);
    EXPECT_EQ(outcome.rows[1].share, -40);
    EXPECT_EQ(outcome.rows[1].settledBefore, -10);
    EXPECT_EQ(outcome.rows[1].document, "JHD2");
    EXPECT_FALSE(outcome.rows[3].full);
    EXPECT_EQ(outcome.rows[3].share, -5);

    EXPECT_EQ(queryRows(dataDb(), "Select NoS, T119, T120, T121, VisibleS From Jie2Suan4_Menu Order By NoS"),
              (QList<QStringList>{{QString::number(a), "-100", "0", "是", "1"},
                                  {QString::number(b), "-50", "0", "是", "1"},
                                  {QString::number(c), "-30", "0", "是", "1"},
                                  {QString::number(d), "-5", "0", "否", "0"},
                                  // a pending amount is cleared, never added to what is settled
                                  {QString::number(untouched), "0", "0", "否", "0"}}));
    EXPECT_EQ(queryRows(dataDb(), "Select T117, T120, T121, T124, T125, T126, T127, T37, T96, JSM_NoS From Jie2Suan4_All Order By NoS").first(),
              (QStringList{"JSD00000001", "-100", "是", "货款", "C-1", "1002", "银行存款", "测试员", "备", QString::number(a)}));
    EXPECT_EQ(count(dataDb(), "Select * From Jie2Suan4_All"), 4);
    // One book per kind, made when missing; the side names the column; a side of neither caption
    // books neither.
    EXPECT_EQ(entries("购进制单", "T144,T146,T147,T149,T150,T155,T156,T96"),
              (QList<QStringList>{{"1", "0", "-100", "100", "银行存款", "1002", "JHD1", "购进制单 支票号：C-1"},
                                  {"2", "0", "-40", "140", "银行存款", "1002", "JHD2", "购进制单 支票号：C-1"}}));
    EXPECT_EQ(entries("批发制单"), (QList<QStringList>{{"1", "-30", "0", "-30"}, {"2", "0", "0", "-30"}}));
    EXPECT_EQ(count(dataDb(), "Select * From Zhang4Bu2 Where T96 = '系统自动生成的帐簿'"), 2);
}

// A payment spread over the ticked rows as the posting reads them: payables and refunds are
// negative, receivables positive, returns the other way. No row moves away from its due or past
// it; rows whose open amounts add up to the payment are all settled; only rows that take a share
// get a settlement row and a book entry, each with the row's own share in the column of its side.
TEST_F(SettlementPostingTest, SpreadsAPaymentOverRowsOfEitherSign) {
    struct Row {
        const char* kind;
        double due, settled;
    };
    const struct {
        const char* what;
        QList<Row> rows;
        double payment;
        QStringList settled;  // T119 of each row afterwards
        QString marks;        // T121 of each row afterwards
        QStringList entries;  // "book debit credit", in posting order
        double unbooked;
    } cases[] = {
        {"receivables, part of the due, in list order",
         {{"批发制单", 100, 0}, {"批发制单", 60, 0}, {"批发制单", 5, 0}},
         120,
         {"100", "20", "0"},
         "是否否",
         {"批发制单 100 0", "批发制单 20 0"},
         0},
        {"receivables with a return after the money ran out, the net paid",
         {{"批发制单", 100, 0}, {"批发制单", 50, 0}, {"批发退回", -10, 0}},
         140,
         {"100", "50", "-10"},
         "是是是",
         {"批发制单 100 0", "批发制单 50 0", "批发退回 0 -10"},
         0},
        {"receivables, a refund books nothing",
         {{"批发制单", 100, 0}},
         -5,
         {"0"},
         "否",
         {},
         -5},
        {"receivables, a refund larger than the due books nothing",
         {{"批发制单", 100, 0}},
         -150,
         {"0"},
         "否",
         {},
         -150},
        {"payables, part of the due, in list order",
         {{"购进制单", -100, 0}, {"购进制单", -50, -10}, {"购进制单", -30, 0}},
         -120,
         {"-100", "-30", "0"},
         "是否否",
         {"购进制单 0 -100", "购进制单 0 -20"},
         0},
        {"payables with a return, 结清",
         {{"购进制单", -93.6, 0}, {"购进制单", -28.08, 0}, {"购进退出", 11.7, 0}},
         -109.98,
         {"-93.6", "-28.08", "11.7"},
         "是是是",
         {"购进制单 0 -93.6", "购进制单 0 -28.08", "购进退出 11.7 0"},
         0},
        {"payables with a return, part of the due: the return first",
         {{"购进制单", -93.6, 0}, {"购进制单", -28.08, 0}, {"购进退出", 11.7, 0}},
         -50,
         {"-61.7", "0", "11.7"},
         "否否是",
         {"购进制单 0 -61.7", "购进退出 11.7 0"},
         0},
        {"a purchase and its return that cancel out, paid 0",
         {{"购进制单", -28.08, -16.38}, {"购进退出", 11.7, 0}},
         0,
         {"-28.08", "11.7"},
         "是是",
         {"购进制单 0 -11.7", "购进退出 11.7 0"},
         0},
        {"a settled row ticked with an open one",
         {{"购进制单", -117, -117}, {"购进制单", -50, 0}},
         -50,
         {"-117", "-50"},
         "是是",
         {"购进制单 0 -50"},
         0},
        {"a trader who buys and sells, the net paid",
         {{"批发制单", 100, 0}, {"购进制单", -150, 0}},
         -50,
         {"100", "-150"},
         "是是",
         {"批发制单 100 0", "购进制单 0 -150"},
         0},
        {"a trader who buys and sells, part of the net",
         {{"批发制单", 100, 0}, {"购进制单", -150, 0}},
         -20,
         {"100", "-120"},
         "是否",
         {"批发制单 100 0", "购进制单 0 -120"},
         0},
        {"a trader who buys and sells, paid against the net",
         {{"批发制单", 100, 0}, {"购进制单", -150, 0}},
         30,
         {"30", "0"},
         "否否",
         {"批发制单 30 0"},
         0},
        {"more than is open: every row settled, the rest left",
         {{"购进制单", -30, 0}, {"购进制单", -20, -20}},
         -50,
         {"-30", "-20"},
         "是是",
         {"购进制单 0 -30"},
         -20},
    };
    // The sides as the work list gives them: what is sold is a debit, what is bought a credit, a
    // return the other side of its document.
    const auto sideOf = [&](const QString& kind) { return kind == "批发制单" || kind == "购进退出" ? debit : credit; };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        for (const char* table : {"Jie2Suan4_Menu", "Jie2Suan4_All", "Zhang4Bu2", "Zhang4Bu2_All"})
            data(QStringLiteral("Delete From %1").arg(QString::fromLatin1(table)));
        QList<qint32> ticked;
        for (const Row& r : k.rows) ticked << row("D" + QString::number(ticked.size()), r.kind, r.due, r.settled, sideOf(r.kind));

        const SettlementOutcome outcome = postSettlement(testsupport::session().data(), dataDb(), payment(k.payment), ticked);
        QStringList settled, booked, shares, entryShares;
        QString marks;
        for (const QStringList& r : queryRows(dataDb(), "Select T119, T121 From Jie2Suan4_Menu Order By NoS")) {
            settled << r[0];
            marks += r[1];
        }
        for (const QStringList& e : queryRows(dataDb(), "Select T148, T146, T147 From Zhang4Bu2_All Order By NoS")) {
            booked << e.join(' ');
            entryShares << (e[1] != "0" ? e[1] : e[2]);
        }
        for (const QStringList& e : queryRows(dataDb(), "Select T120 From Jie2Suan4_All Order By NoS")) shares << e.first();
        EXPECT_EQ(settled, k.settled);
        EXPECT_EQ(marks, k.marks);
        EXPECT_EQ(booked, k.entries);
        // One settlement row for each entry, with the same share.
        EXPECT_EQ(shares, entryShares);
        EXPECT_NEAR(outcome.unbooked, k.unbooked, 1e-9);
    }
}

// Another station settled the row after this one listed it: the posting works on what is open
// now, so the row is never settled beyond its due, and what it could not take is left over.
TEST_F(SettlementPostingTest, ARowSettledMeanwhileIsNotSettledTwice) {
    const qint32 a = row("JHD1", "购进制单", 100, 0, debit);
    const qint32 b = row("JHD2", "购进制单", 50, 0, debit);
    data("Update Jie2Suan4_Menu Set T119 = 100 Where NoS = ?", {Variant::longValue(a)});
    const SettlementOutcome outcome = postSettlement(testsupport::session().data(), dataDb(), payment(150), {a, b});
    EXPECT_EQ(outcome.rows[0].share, 0);
    EXPECT_EQ(outcome.rows[0].settledBefore, 100);
    EXPECT_EQ(outcome.rows[1].share, 50);
    EXPECT_EQ(outcome.unbooked, 100);
    EXPECT_EQ(queryRows(dataDb(), "Select T119, T121 From Jie2Suan4_Menu Order By NoS"),
              (QList<QStringList>{{"100", "是"}, {"50", "是"}}));
    EXPECT_EQ(queryRows(dataDb(), "Select JSM_NoS From Jie2Suan4_All"), (QList<QStringList>{{QString::number(b)}}));
    // A ticked row that is gone meanwhile is passed over.
    data("Delete From Jie2Suan4_Menu Where NoS = ?", {Variant::longValue(b)});
    EXPECT_TRUE(postSettlement(testsupport::session().data(), dataDb(), payment(10), {b}).rows.empty());
}

TEST_F(SettlementPostingTest, CurrencyRate) {
    insert("SysIniS", {{"Index", "货币"}, {"Name", "美元"}, {"Shape", "7.1"}});
    EXPECT_EQ(currencyRate(dataDb(), "美元"), 7.1);
    EXPECT_EQ(currencyRate(dataDb(), "美'元"), std::nullopt);
}

}  // namespace
