/*
 * Books one payment over the ticked journal rows and reports what happened to each. postSettlement
 * wraps the work in a retried transaction; postSettlementIn does it inside a transaction the
 * caller already holds. The work goes in two passes, because the payment can be spread only once
 * the open amounts of all the rows are known: first the rows are read, then the shares are written
 * to the journal, the settlement table and the account books. The outcome carries the figures from
 * which a caller can build the text of notBookedText.
 */
#include "accounts/settlement_posting.h"

#include "accounts/ledger.h"
#include "accounts/settlement_amounts.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/posting_kit.h"
#include "documents/settled_amounts.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <algorithm>

namespace biz::accounts {

namespace {

using runtime::Variant;

double numberIn(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }
QString textIn(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v); }

}  // namespace

QString shortfallQuestion() {
    return QStringLiteral("您所提供的‘结算金额’不够支付勾对的单据中的‘实际应结金额’，如果\r\n"
                          "您同意系统‘按照金额自动勾对’，请按确定，否者请安取消结束结算动作。");
}

// Nothing is returned only when the currency has no row; a row with an empty Shape still goes
// through Val, as empty text. Index is a reserved word in SQL, hence the brackets.
std::optional<double> currencyRate(dao::Database& db, const QString& currency) {
    auto rs = db.OpenRecordset(QStringLiteral("Select Shape From SysIniS Where [Index] = '货币' And Name = ?"), dao::dbOpenSnapshot,
                               0, {currency});
    if (rs->Eof()) return std::nullopt;
    return checks::Val(textIn(rs->Value(QStringLiteral("Shape"))));
}

// The test is for not zero rather than above zero, because the share of a return can be negative.
bool SettlementOutcome::booked() const {
    return std::any_of(rows.begin(), rows.end(), [](const SettledRow& r) { return r.share != 0; });
}

QString notBookedText(const QList<ChangedMeanwhile>& rows, double unbooked, bool bookedNothing) {
    QString text;
    for (const ChangedMeanwhile& r : rows) {
        // The three values go in through one arg call, so a document number that itself contains
        // "%2" is not taken for a placeholder.
        text += QStringLiteral("单据“%1”的这一行在此期间已另有结算：已结算 %2，还未结算 %3。\r\n")
                    .arg(r.document, moneyText(r.settled), moneyText(r.open));
    }
    if (bookedNothing) return text + QStringLiteral("没有发生结算动作，结算金额 %1 没有入帐。").arg(moneyText(unbooked));
    return text + QStringLiteral("结算金额中 %1 没有入帐。").arg(moneyText(unbooked));
}

SettlementOutcome postSettlementIn(const DataSession& data, dao::Database& db, const SettlementPayment& p,
                                   const QList<qint32>& ticked) {
    const QString debitSide = FieldCaption(data, field::debitAmount);
    const QString creditSide = FieldCaption(data, field::creditAmount);
    struct Row {
        SettledRow settled;
        QString kind, side;
    };
    // What is open on each row now, under the transaction's write lock: the list the user ticked
    // may be older than another station's settlement of the same rows.
    std::vector<Row> rows;
    QList<double> open;
    for (const qint32 nos : ticked) {
        auto rs = db.OpenRecordset(QStringLiteral("Select T47, T118, T119, T123, T86 From Jie2Suan4_Menu Where NoS = ?"),
                                   dao::dbOpenSnapshot, 0, {Variant::longValue(nos)});
        // A vanished row is left out of both rows and open, so the same index keeps meaning the
        // same row in the two lists.
        if (rs->Eof()) continue;
        Row row;
        row.settled.nos = nos;
        row.settled.document = textIn(rs->Value(field::documentNumber));
        row.settled.settledBefore = numberIn(rs->Value(field::amountSettled));
        row.settled.due = numberIn(rs->Value(field::amountDue));
        row.kind = textIn(rs->Value(field::documentKind));
        row.side = textIn(rs->Value(field::accountSide));
        rs->Close();
        // A row with 100 due and 30 settled has 70 open; a return with -100 due and -30 settled
        // has -70 open.
        open << row.settled.due - row.settled.settledBefore;
        rows.push_back(row);
    }
    const Spread spread = spreadPayment(p.amount, open);

    SettlementOutcome outcome;
    outcome.unbooked = spread.unbooked;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        SettledRow& r = row.settled;
        // With 100 due and 30 settled before, a share of 50 makes 80 settled, so the row is not
        // full and its mark is "否".
        r.share = spread.shares[qsizetype(i)];
        r.settled = r.settledBefore + r.share;
        r.full = isFullySettled(r.settled, r.due);
        // The row is recorded before the zero-share test, so the outcome also names ticked rows on
        // which nothing was booked.
        outcome.rows.push_back(r);
        if (r.share == 0) continue;
        const QString mark = r.full ? QStringLiteral("是") : QStringLiteral("否");
        db.Execute(QStringLiteral("Update Jie2Suan4_Menu Set T119 = ?, T121 = ? Where NoS = ?"), dao::dbFailOnError,
                   {Variant(r.settled), Variant(mark), Variant::longValue(r.nos)});

        auto all = db.OpenRecordset(QStringLiteral("Jie2Suan4_All"), dao::dbOpenDynaset, dao::dbAppendOnly);
        // The values set after AddNew reach the table only with Update; closing the recordset
        // without it would drop the new row.
        all->AddNew();
        all->SetValue(field::settlementNumber, Variant(p.taskKey));
        all->SetValue(field::documentDate, p.date);
        all->SetValue(field::settlementAmount, Variant(r.share));
        all->SetValue(field::settled, Variant(mark));
        all->SetValue(field::settlementAccountNumber, Variant(p.methodNumber));
        all->SetValue(field::settlementAccountName, Variant(p.methodName));
        all->SetValue(field::chequeNumber, Variant(p.cheque));
        all->SetValue(field::settlementSummary, Variant(p.summary));
        all->SetValue(field::staffName, Variant(p.user));
        all->SetValue(field::remark, Variant(p.remark));
        all->SetValue(QStringLiteral("JSM_NoS"), Variant::longValue(r.nos));
        all->Update();
        all->Close();

        LedgerEntry entry;
        entry.book = row.kind;
        entry.date = p.date;
        // The share keeps its sign in the row's own column: -20 on the debit side is booked as
        // debit -20, not as credit 20.
        if (row.side == debitSide) {
            entry.debit = r.share;
            entry.credit = 0.0;
        } else if (row.side == creditSide) {
            entry.debit = 0.0;
            entry.credit = r.share;
        }
        entry.accountName = p.methodName;
        entry.accountNumber = p.methodNumber;
        entry.remark = row.kind + QStringLiteral(" 支票号：") + p.cheque;
        entry.number = r.document;
        appendLedgerEntry(db, entry);
    }
    // A pending amount is what a dialog or the bar had in hand, never a settlement: it is cleared,
    // and every row marked by the one settled rule.
    db.Execute(QStringLiteral("Update Jie2Suan4_Menu set T120 = 0 Where T120 Is Null Or T120 <> 0"), dao::dbFailOnError);
    // The loop wrote T121 but not VisibleS, so these two updates must follow it to bring both
    // columns into line. They are not limited to the ticked rows, so a T121 that
    // ShowSettlementList blanked gets its "是" or "否" back as well.
    db.Execute(QStringLiteral("Update Jie2Suan4_Menu set VisibleS = 1,T121 = '是' Where ") + fullySettledCondition(), dao::dbFailOnError);
    db.Execute(QStringLiteral("Update Jie2Suan4_Menu set VisibleS = 0,T121 = '否' Where ") + notFullySettledCondition(),
               dao::dbFailOnError);
    return outcome;
}

SettlementOutcome postSettlement(const DataSession& data, dao::Database& db, const SettlementPayment& payment,
                                 const QList<qint32>& ticked) {
    SettlementOutcome outcome;
    runDatabaseStep(posting::kFailureTag, [&] {
        dao::Transaction transaction(db);
        // A retry runs the whole posting again, reading the rows afresh, and the assignment
        // replaces the outcome of the earlier try instead of adding to it.
        outcome = postSettlementIn(data, db, payment, ticked);
        transaction.commit();
    });
    return outcome;
}

}  // namespace biz::accounts
