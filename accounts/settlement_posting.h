#pragma once
// The settlement posting of the settlement dialog: one payment spread over the ticked journal
// rows. The rows are read again inside the posting's transaction, so that a row settled meanwhile
// at another station (the dialog's list is older) is never settled twice: the payment is spread
// over what is open on them now. Each row that takes a share has its settled amount raised and
// its mark set, one settlement row (Jie2Suan4_All), and one entry in the account book named after
// the row's document kind (made when missing), numbered and balanced. Then every row's pending
// amount is cleared and the journal re-marked by the one settled rule. All in one transaction.

#include "dao/dao.h"
#include "runtime/variant.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace biz {
class DataSession;
}

namespace biz::accounts {

inline const QString kSettleDone = QStringLiteral("结算完毕。");
inline const QString kZeroAmount = QStringLiteral("结算金额为零，不能实现结算操作。");
inline const QString kNothingToPrint = QStringLiteral("没有发生结算动作，不能打印此单据．");
// The question before a payment below the remaining due (a line break between its two parts).
QString shortfallQuestion();

// The payment and what every settlement row of it carries.
struct SettlementPayment {
    double amount = 0;       // in the base currency
    QString summary;         // T124
    QString methodNumber;    // T126
    QString methodName;      // T127
    QString cheque;          // T125
    QString remark;          // T96
    QString taskKey;         // T117
    QString user;            // T37
    runtime::Variant date;   // T49 and the entries' T145
};

// One ticked row as the posting found it and left it; nothing for a row that no longer exists.
struct SettledRow {
    qint32 nos = 0;
    QString document;           // T47
    double due = 0;             // T118
    double settledBefore = 0;   // T119 as read inside the posting
    double share = 0;           // 0: nothing booked on the row
    double settled = 0;         // T119 afterwards
    bool full = false;          // settled in full afterwards
};

struct SettlementOutcome {
    std::vector<SettledRow> rows;  // the ticked rows that exist, in list order
    double unbooked = 0;           // what of the payment no row could take
    // Whether any row took a share: a payment whose rows were all settled meanwhile books nothing.
    bool booked() const;
};

// What the user is told when part of a payment, or all of it, was not booked: each ticked row
// that another settlement had changed since the list was read, with what is settled and open on
// it now, then the amount left. A payment that booked nothing says that no settlement took place,
// in place of the "结算完毕。" a payment that booked something ends with. Amounts are shown as
// money, to the four decimals the journal keeps.
struct ChangedMeanwhile {
    QString document;
    double settled = 0, open = 0;  // as the posting found the row
};
QString notBookedText(const QList<ChangedMeanwhile>& rows, double unbooked, bool bookedNothing);

// The rate of a currency (SysIniS 货币/<name>, its Shape read as a number); nothing when the
// currency has no row.
std::optional<double> currencyRate(dao::Database& db, const QString& currency);

// Posts the payment over the rows (by NoS, in list order), spread by spreadPayment over what is
// open on them now. Only a row that takes a share gets its settlement row and its book entry;
// the entry is the one a settlement of that row alone by its share makes (the share with its own
// sign, in the column the row's side names), also for a return settled within a payment the other
// way. A busy database is retried after the user's OK; any other error shows "Menu.bjfadel   "
// and its number and ends the program, nothing posted. The sides are the captions of T146 and
// T147 in the dictionary of `data`; the rows and the books are those of `db`.
SettlementOutcome postSettlement(const DataSession& data, dao::Database& db, const SettlementPayment& payment,
                                 const QList<qint32>& ticked);
// The same inside the caller's transaction, without error handling.
SettlementOutcome postSettlementIn(const DataSession& data, dao::Database& db, const SettlementPayment& payment,
                                   const QList<qint32>& ticked);

}  // namespace biz::accounts
