// The account books: entries appended numbered and balanced, and the recomputation of a book.

#include "accounts/ledger.h"
#include "tests/accounts/accounts_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace biz::accounts;
using runtime::Variant;

class LedgerTest : public accountstest::AccountsTest {
protected:
    // Every entry starts with a balance of 0, so any other balance seen later was put there by the
    // recomputation.
    void entry(const QString& book, int order, double debit, double credit) {
        insert("Zhang4Bu2_All", {{"T148", book}, {"T144", order}, {"T146", debit}, {"T147", credit}, {"T149", 0.0}});
    }
};

TEST(LedgerBalance, OneSideMovesTheBalance) {
    struct Case {
        double debit, credit, after;
    };
    // From 10, a debit of 5 gives 15 and a credit of 3 gives 7; with both sides or neither filled
    // the balance stays 10.
    for (const Case& c : {Case{5, 0, 15}, Case{0, 3, 7}, Case{5, 3, 10}, Case{0, 0, 10}}) {
        EXPECT_EQ(balanceAfter(10, c.debit, c.credit), c.after) << c.debit << " " << c.credit;
    }
}

TEST_F(LedgerTest, RecomputeNumbersAndBalancesInOrder) {
    insert("Zhang4Bu2", {{"T148", "甲"}, {"T154", 100.0}});
    // Entered out of order and with a gap and a tie, so that neither the row order nor the old
    // numbers alone give the result.
    entry("甲", 7, 0, 30);
    entry("甲", 3, 20, 0);
    entry("甲", 1, 5, 0);
    entry("甲", 3, 4, 4);
    entry("乙", 1, 9, 0);
    RecomputeLedgerBalances(dataDb(), "甲");
    // 1, 3, 3, 7 become 1-4, ties by the entry's row; both sides leave the balance.
    EXPECT_EQ(entries("甲"), (QList<QStringList>{{"1", "5", "0", "105"},
                                                 {"2", "20", "0", "125"},
                                                 {"3", "4", "4", "125"},
                                                 {"4", "0", "30", "95"}}));
    // The other book still has its balance of 0: a recomputation touches only the book it is
    // given.
    EXPECT_EQ(entries("乙"), (QList<QStringList>{{"1", "9", "0", "0"}}));
    // No book row: from 0.
    RecomputeLedgerBalances(dataDb(), "乙");
    EXPECT_EQ(entries("乙"), (QList<QStringList>{{"1", "9", "0", "9"}}));
}

TEST_F(LedgerTest, AppendedEntriesBalanceAsARecomputeDoes) {
    insert("Zhang4Bu2", {{"T148", "甲"}, {"T154", 50.0}});
    // The third entry has neither amount; it is stored with 0 on both sides and repeats the
    // balance before it.
    const QList<std::pair<std::optional<double>, std::optional<double>>> amounts = {
        {10.0, 0.0}, {0.0, 25.5}, {std::nullopt, std::nullopt}, {7.25, 0.0}};
    for (const auto& [debit, credit] : amounts) {
        LedgerEntry e;
        e.book = "甲";
        e.debit = debit;
        e.credit = credit;
        appendLedgerEntry(dataDb(), e);
    }
    const auto appended = entries("甲");
    // From 50: 60, 34.5, again 34.5, then 41.75, numbered 1 to 4 without the test giving numbers.
    EXPECT_EQ(appended, (QList<QStringList>{{"1", "10", "0", "60"}, {"2", "0", "25.5", "34.5"}, {"3", "0", "0", "34.5"},
                                            {"4", "7.25", "0", "41.75"}}));
    // Recomputing must change nothing, which holds only while appending and recomputing follow the
    // same rules.
    RecomputeLedgerBalances(dataDb(), "甲");
    EXPECT_EQ(entries("甲"), appended);

    // A book appended to for the first time is made, from 0.
    LedgerEntry e;
    e.book = "新";
    e.credit = 4.0;
    // The result is the balance after the entry: 0 less the credit of 4.
    EXPECT_EQ(appendLedgerEntry(dataDb(), e), -4);
    // The opening balance of the new book stays 0; the -4 belongs to the entry alone.
    EXPECT_EQ(queryRows(dataDb(), "Select T96, T154 From Zhang4Bu2 Where T148 = '新'"), (QList<QStringList>{{"系统自动生成的帐簿", "0"}}));
}

}  // namespace
