#include "accounts/ledger.h"

#include "data/databases.h"
#include "documents/posting_kit.h"

namespace biz::accounts {

namespace {

using runtime::Variant;

double numberIn(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

}  // namespace

double balanceAfter(double balance, double debit, double credit) {
    if (credit == 0) return balance + debit;
    if (debit == 0) return balance - credit;
    return balance;
}

double ensureBook(dao::Database& db, const QString& book) {
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenDynaset, dao::dbDenyWrite,
                               {book});
    if (!rs->Eof()) {
        const double opening = numberIn(rs->Value(QStringLiteral("T154")));
        rs->Close();
        return opening;
    }
    const Variant blank(QStringLiteral(" "));
    rs->AddNew();
    rs->SetValue(QStringLiteral("T151"), blank);
    rs->SetValue(QStringLiteral("T152"), blank);
    rs->SetValue(QStringLiteral("T153"), blank);
    rs->SetValue(QStringLiteral("T96"), Variant(kSystemBookRemark));
    rs->SetValue(QStringLiteral("T154"), Variant(0.0));
    rs->SetValue(QStringLiteral("T148"), Variant(book));
    rs->SetValue(QStringLiteral("T86"), blank);
    rs->Update();
    rs->Close();
    return 0;
}

double appendLedgerEntry(dao::Database& db, const LedgerEntry& entry, std::optional<BookTail>* tail) {
    BookTail last;
    if (tail && *tail) {
        last = **tail;
    } else {
        last.balance = ensureBook(db, entry.book);
        // The last entry by order number, the newest of equal numbers: its balance is the one to
        // go on from.
        auto rs = db.OpenRecordset(
            QStringLiteral("Select Top 1 T144, T149 From Zhang4Bu2_All Where T148 = ? Order By T144 Desc, NoS Desc"),
            dao::dbOpenSnapshot, 0, {entry.book});
        if (!rs->Eof()) {
            last.order = qint64(numberIn(rs->Value(QStringLiteral("T144"))));
            last.balance = numberIn(rs->Value(QStringLiteral("T149")));
        }
        rs->Close();
    }
    const qint64 order = last.order;
    double balance = last.balance;
    const double debit = entry.debit.value_or(0.0);
    const double credit = entry.credit.value_or(0.0);
    balance = balanceAfter(balance, debit, credit);

    auto rs = db.OpenRecordset(QStringLiteral("Zhang4Bu2_All"), dao::dbOpenDynaset, dao::dbAppendOnly);
    rs->AddNew();
    rs->SetValue(QStringLiteral("T144"), Variant(order + 1));
    rs->SetValue(QStringLiteral("T145"), entry.date);
    if (entry.debit) rs->SetValue(QStringLiteral("T146"), Variant(*entry.debit));
    if (entry.credit) rs->SetValue(QStringLiteral("T147"), Variant(*entry.credit));
    rs->SetValue(QStringLiteral("T149"), Variant(balance));
    rs->SetValue(QStringLiteral("T148"), Variant(entry.book));
    rs->SetValue(QStringLiteral("T96"), Variant(entry.remark));
    rs->SetValue(QStringLiteral("T156"), Variant(entry.number));
    rs->SetValue(QStringLiteral("T150"), Variant(entry.accountName));
    rs->SetValue(QStringLiteral("T155"), Variant(entry.accountNumber));
    rs->Update();
    rs->Close();
    if (tail) *tail = BookTail{order + 1, balance};
    return balance;
}

void recomputeBalancesIn(dao::Database& db, const QString& book) {
    auto entries = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2_All Where T148 = ? Order By T144, NoS"),
                                    dao::dbOpenDynaset, dao::dbDenyWrite, {book});
    auto bookRow = db.OpenRecordset(QStringLiteral("Select T154 From Zhang4Bu2 Where T148 = ?"), dao::dbOpenSnapshot, 0, {book});
    double balance = bookRow->Eof() ? 0.0 : numberIn(bookRow->Value(QStringLiteral("T154")));
    bookRow->Close();
    qint64 n = 1;
    for (; !entries->Eof(); entries->MoveNext(), ++n) {
        const double debit = numberIn(entries->Value(QStringLiteral("T146")));
        const double credit = numberIn(entries->Value(QStringLiteral("T147")));
        balance = balanceAfter(balance, debit, credit);
        entries->Edit();
        entries->SetValue(QStringLiteral("T144"), Variant(n));
        if (credit == 0) entries->SetValue(QStringLiteral("T147"), Variant(0.0));
        if (debit == 0 && credit != 0) entries->SetValue(QStringLiteral("T146"), Variant(0.0));
        entries->SetValue(QStringLiteral("T149"), Variant(balance));
        entries->Update();
    }
    entries->Close();
}

void RecomputeLedgerBalances(dao::Database& db, const QString& book) {
    runDatabaseStep(posting::kFailureTag, [&] {
        dao::Transaction transaction(db);
        recomputeBalancesIn(db, book);
        transaction.commit();
    });
}

}  // namespace biz::accounts
