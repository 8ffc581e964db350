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

// A payment spread over the ticked rows: one share per row, in the order given, and what of the
// payment no row could take. Payables and refunds are negative, receivables positive, returns
// stand against their documents with the other sign.
//
// A share never moves a row away from its due nor past it: it has the sign of the row's open
// amount and is at most that amount, so a row with nothing open takes nothing. When the rows'
// open amounts add up to the payment (or the payment goes beyond their sum in the same
// direction) every row is settled in full, whatever the signs and the order. A smaller payment
// settles first the rows that stand against it (returns, or the other side of a trader who both
// buys and sells), which it can only do because the money they free is paid on; then the rows in
// its own direction in list order, each in full while the money lasts, the first it cannot cover
// in part. A payment against the direction of the rows' sum goes only to rows in its own
// direction. Amounts compare to four decimals, as the journal's settled marks do; shares are the
// exact open amounts.
struct Spread {
    QList<double> shares;  // one per row
    double unbooked = 0;   // what is left of the payment, 0 when all of it was taken
};
Spread spreadPayment(double payment, const QList<double>& open);

// A number as the dialog writes it: up to 15 significant digits, no trailing zeros, "0" for 0.
QString amountText(double value);
// A sum of money as the dialog's messages show it: rounded to the Currency's four decimals, so
// that a difference of two amounts shows no binary remainder; no trailing zeros, "0" for 0.
QString moneyText(double value);

}  // namespace biz::accounts
