#pragma once
// The settlement dialog's arithmetic, apart from its window: how the payment is brought into line
// with the remaining due of the ticked rows, what it is worth in the base currency, and how a
// payment is spread over the ticked rows. Amounts compare to four decimals where a row counts as
// settled, as the journal's marks do.

#include <QString>
#include <QStringList>
#include <optional>

namespace biz::accounts {

inline const QString kBaseCurrency = QStringLiteral("人民币");

inline const QString kAboveDue = QStringLiteral("结算金额大于了应结算金额，结算金额将被调整为应结算金额。");
inline const QString kNotPositive = QStringLiteral("结算金额不能为正数，结算金额将被调整为应结算金额。");
inline const QString kBelowDue = QStringLiteral("结算金额小于了应结算金额，结算金额将被调整为应结算金额。");

// The payment after the amount rules. `settleInFull` is the option as the rules leave it; each of
// `messages` is shown in its own box, in order.
struct AmountCheck {
    double amount = 0;
    bool settleInFull = false;
    QStringList messages;
    // The payment is the remaining due: its base value is the totals' base values' difference,
    // no rate is read.
    bool fromTotals = false;
};

// Rules 1-7 on leaving the payment box: due and settled are the shown totals, amountText the box.
AmountCheck checkSettleAmount(double due, double settled, const QString& amountText, bool settleInFull);

// The payment in the base currency: the totals' base difference when it is the remaining due,
// else the amount times the currency's rate (1 when the currency has none).
double basePayment(double amount, double due, double settled, double dueBase, double settledBase, std::optional<double> rate);

// The share of one ticked row in a payment: d the row's open amount (T118 - T119), rest what is
// left of the payment.
struct Share {
    double share = 0;
    double rest = 0;
    bool full = false;  // the row is settled in full: "是", shown light red
};
Share distribute(double rest, double open);

// A number as the dialog writes it: up to 15 significant digits, no trailing zeros, "0" for 0.
QString amountText(double value);

}  // namespace biz::accounts
