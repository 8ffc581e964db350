// The settlement dialog's amount rules and the spreading of a payment over the ticked rows.

#include "accounts/settlement_amounts.h"

#include <gtest/gtest.h>

namespace {

using namespace biz::accounts;

TEST(SettleAmountRules, CorrectThePaymentAgainstTheRemainingDue) {
    struct Case {
        double due, settled;
        const char* typed;
        bool optionBefore;
        double amount;
        bool option;
        QStringList messages;
        bool fromTotals;
    };
    const QList<Case> cases = {
        {100, 40, "30", true, 30, false, {}, false},
        {100, 40, "60", false, 60, false, {}, true},  // typed exact: the option stays as it was
        {100, 40, "60", true, 60, true, {}, true},
        {100, 40, "80abc", false, 60, true, {kAboveDue}, true},
        {100, 40, "-5", true, -5, false, {}, false},  // a refund against a positive due stays
        {-50, 0, "10", false, -50, true, {kNotPositive}, true},
        {-50, 0, "-70", false, -50, true, {kBelowDue}, true},
        {-50, -20, "-10", false, -10, false, {}, false},
        {0, 0, "25", true, 0, false, {}, true},     // nothing ticked
        {30, 30, "25", true, 25, false, {}, false},  // remaining 0, totals not 0
        {100, 0, "x", false, 0, false, {}, false},
    };
    for (const Case& c : cases) {
        const AmountCheck r = checkSettleAmount(c.due, c.settled, QString::fromUtf8(c.typed), c.optionBefore);
        EXPECT_EQ(r.amount, c.amount) << c.due << " " << c.settled << " " << c.typed;
        EXPECT_EQ(r.settleInFull, c.option) << c.due << " " << c.settled << " " << c.typed;
        EXPECT_EQ(r.messages, c.messages) << c.due << " " << c.settled << " " << c.typed;
        EXPECT_EQ(r.fromTotals, c.fromTotals) << c.due << " " << c.settled << " " << c.typed;
    }
}

TEST(SettleAmountRules, BasePayment) {
    EXPECT_EQ(basePayment(60, 100, 40, 700, 280, 7.0), 420);  // the remaining due: no rate
    EXPECT_EQ(basePayment(10, 100, 40, 700, 280, 7.0), 70);
    EXPECT_EQ(basePayment(10, 100, 40, 700, 280, std::nullopt), 10);
}

// Where a row counts as covered: to four decimals, as the journal's settled marks, while the
// shares stay the exact open amounts. (The spreading itself is shown on the journal, with the
// posting.)
TEST(SettlementSpread, ComparesToFourDecimals) {
    struct Case {
        const char* name;
        double payment;
        QList<double> open;
        QList<double> shares;
        double unbooked;
    };
    const QList<Case> cases = {
        {"a rounding remainder is covered", 0.1 + 0.2, {0.3}, {0.3}, 0},
        {"a refund a rounding remainder short", -0.30000000001, {-0.3}, {-0.3}, 0},
        {"beyond four decimals the row is open", 0.3, {0.30006}, {0.3}, 0},
        {"a row open by less than the fourth decimal takes nothing", -5, {-0.00001, -5}, {0, -5}, 0},
    };
    for (const Case& c : cases) {
        const Spread s = spreadPayment(c.payment, c.open);
        EXPECT_EQ(s.shares, c.shares) << c.name;
        EXPECT_EQ(s.unbooked, c.unbooked) << c.name;
    }
}

}  // namespace
