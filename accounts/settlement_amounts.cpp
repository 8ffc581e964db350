#include "accounts/settlement_amounts.h"

#include "documents/check_numbers.h"
#include "documents/settled_amounts.h"
#include "runtime/functions.h"

namespace biz::accounts {

namespace {

// To four decimals, as Currency holds it.
double currency(double v) { return runtime::Round(runtime::Variant(v), 4).toDouble(); }

}  // namespace

QString amountText(double value) { return checks::NumberText(value); }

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
    if (remaining > 0 && c.amount > remaining) correct(kAboveDue);
    if (remaining < 0 && c.amount > 0) correct(kNotPositive);
    if (remaining < 0 && c.amount < remaining) correct(kBelowDue);
    if (due == 0) {
        c.amount = 0;
        c.settleInFull = false;
    }
    c.fromTotals = c.amount == remaining;
    return c;
}

double basePayment(double amount, double due, double settled, double dueBase, double settledBase, std::optional<double> rate) {
    if (amount == due - settled) return dueBase - settledBase;
    return amount * rate.value_or(1.0);
}

Share distribute(double rest, double open) {
    const double r = currency(rest);
    const double d = currency(open);
    if (r > 0 || d >= 0) {
        if (d <= r) return {open, rest - open, true};
        return {rest, 0, false};
    }
    if (d > r) return {open, rest - open, true};
    if (d == r) return {open, 0, true};
    return {rest, 0, false};
}

}  // namespace biz::accounts
