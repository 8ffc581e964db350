/*
 * Works out what a payment settles: the typed amount is held against the remaining due, valued in
 * the base currency and divided among the open rows. The functions keep no state, and the sign of
 * an amount carries its direction throughout, so comparisons of size use absolute values or a
 * separate case for each sign.
 */
#include "accounts/settlement_amounts.h"

#include "documents/check_numbers.h"
#include "documents/settled_amounts.h"
#include "runtime/functions.h"

#include <cmath>

namespace biz::accounts {

namespace {

// To four decimals, as Currency holds it.
double currency(double v) { return runtime::Round(runtime::Variant(v), 4).toDouble(); }

}  // namespace

QString amountText(double value) { return checks::NumberText(value); }

// Going through Currency drops binary remainders: 0.1 + 0.2 shows as 0.3.
QString moneyText(double value) { return runtime::CStr(runtime::Variant(runtime::CCur(runtime::Variant(value)))); }

AmountCheck checkSettleAmount(double due, double settled, const QString& text, bool settleInFull) {
    AmountCheck c;
    c.settleInFull = settleInFull;
    c.amount = checks::Val(text);
    const double remaining = due - settled;
    if (remaining != c.amount) c.settleInFull = false;
    const auto correct = [&](const QString& message) {
        c.messages << message;
        c.amount = remaining;
        c.settleInFull = true;
    };
    // A correction sets the amount to the remaining due, so the later tests no longer hold and at
    // most one message results. Due 100, settled 40 and a typed 80 give 60.
    if (remaining > 0 && c.amount > remaining) correct(kAboveDue);
    if (remaining < 0 && c.amount > 0) correct(kNotPositive);
    if (remaining < 0 && c.amount < remaining) correct(kBelowDue);
    // A due of 0 overrides any correction above, though its message stays.
    if (due == 0) {
        c.amount = 0;
        c.settleInFull = false;
    }
    c.fromTotals = c.amount == remaining;
    return c;
}

double basePayment(double amount, double due, double settled, double dueBase, double settledBase, std::optional<double> rate) {
    // The last payment takes the base difference, so no rate rounding is left open. With base
    // totals 700 and 280, paying the remaining 60 gives 420.
    if (amount == due - settled) return dueBase - settledBase;
    return amount * rate.value_or(1.0);
}

Spread spreadPayment(double payment, const QList<double>& open) {
    Spread spread;
    spread.shares = QList<double>(open.size(), 0.0);
    const auto sign = [](double v) { return currency(v) > 0 ? 1 : currency(v) < 0 ? -1 : 0; };
    double net = 0;
    for (const double d : open) {
        if (sign(d) != 0) net += d;
    }
    const int direction = sign(payment);
    const bool withTheRows = direction != 0 && direction == sign(net);
    // Open rows 100 and -30 have a net of 70. A payment of 90 settles both and leaves 20 unbooked.
    if (currency(payment) == currency(net) || (withTheRows && std::abs(currency(payment)) > std::abs(currency(net)))) {
        for (qsizetype i = 0; i < open.size(); ++i) {
            if (sign(open[i]) != 0) spread.shares[i] = open[i];
        }
        spread.unbooked = currency(payment) == currency(net) ? 0.0 : payment - net;
        return spread;
    }
    double rest = payment;
    // With the same rows a payment of 50 first takes the -30, which raises the rest to 80; the 100
    // row then gets 80 in part.
    if (withTheRows) {
        for (qsizetype i = 0; i < open.size(); ++i) {
            if (sign(open[i]) == -direction) {
                spread.shares[i] = open[i];
                rest -= open[i];
            }
        }
    }
    for (qsizetype i = 0; i < open.size() && currency(rest) != 0; ++i) {
        // A payment of -50 against those rows reaches only the -30 and leaves -20 unbooked.
        if (sign(open[i]) != direction) continue;
        const bool covered = std::abs(currency(open[i])) <= std::abs(currency(rest));
        spread.shares[i] = covered ? open[i] : rest;
        rest = covered ? rest - open[i] : 0.0;
    }
    spread.unbooked = currency(rest) == 0 ? 0.0 : rest;
    return spread;
}

}  // namespace biz::accounts
