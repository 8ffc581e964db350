/*
 * Appends entries to the account books and renumbers whole books, storing with each entry the
 * balance that follows it. Both paths move the balance through balanceAfter, so they treat debits
 * and credits alike. Appending goes on from the book's last entry, or from a tail the caller keeps
 * between calls, while recomputing starts again at the opening balance. Of these functions only
 * RecomputeLedgerBalances opens a transaction; the others rely on the caller's.
 */
#include "accounts/ledger.h"

#include "data/databases.h"
#include "documents/posting_kit.h"
#include "schema/field_codes.h"

namespace biz::accounts {

namespace {

using runtime::Variant;

double numberIn(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

}  // namespace

double balanceAfter(double balance, double debit, double credit) {
    // From 100, a debit of 30 gives 130 and a credit of 50 gives 50; with both set the balance
    // stays 100. An entry with neither side ends here too and adds 0.
    if (credit == 0) return balance + debit;
    if (debit == 0) return balance - credit;
    return balance;
}

double ensureBook(dao::Database& db, const QString& book) {
    // One dynaset serves the lookup and the AddNew, and dbDenyWrite keeps other users from adding
    // the same book in between.
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenDynaset, dao::dbDenyWrite,
                               {book});
    if (!rs->Eof()) {
        const double opening = numberIn(rs->Value(field::openingBalance));
        rs->Close();
        return opening;
    }
    const Variant blank(QStringLiteral(" "));
    rs->AddNew();
    rs->SetValue(field::bookHandler, blank);
    rs->SetValue(field::bookHandlerSecond, blank);
    rs->SetValue(field::leaderInstructions, blank);
    rs->SetValue(field::remark, Variant(kSystemBookRemark));
    rs->SetValue(field::openingBalance, Variant(0.0));
    rs->SetValue(field::bookName, Variant(book));
    rs->SetValue(field::accountSide, blank);
    rs->Update();
    rs->Close();
    return 0;
}

double appendLedgerEntry(dao::Database& db, const LedgerEntry& entry, std::optional<BookTail>* tail) {
    BookTail last;
    // A filled tail skips both ensureBook and the query for the last entry. It must therefore
    // belong to entry.book, and nobody else may append to that book while it is in use.
    if (tail && *tail) {
        last = **tail;
    } else {
        // The opening balance stands only while the book has no entries; the order then stays 0
        // and the first entry gets number 1.
        last.balance = ensureBook(db, entry.book);
        // The last entry by order number, the newest of equal numbers: its balance is the one to
        // go on from.
        auto rs = db.OpenRecordset(
            QStringLiteral("Select Top 1 T144, T149 From Zhang4Bu2_All Where T148 = ? Order By T144 Desc, NoS Desc"),
            dao::dbOpenSnapshot, 0, {entry.book});
        if (!rs->Eof()) {
            last.order = qint64(numberIn(rs->Value(field::bookEntryOrder)));
            last.balance = numberIn(rs->Value(field::runningBalance));
        }
        rs->Close();
    }
    const qint64 order = last.order;
    double balance = last.balance;
    const double debit = entry.debit.value_or(0.0);
    const double credit = entry.credit.value_or(0.0);
    // With a last entry numbered 7 and a balance of 100, a credit of 30 is stored as entry 8 with
    // balance 70.
    balance = balanceAfter(balance, debit, credit);

    auto rs = db.OpenRecordset(QStringLiteral("Zhang4Bu2_All"), dao::dbOpenDynaset, dao::dbAppendOnly);
    rs->AddNew();
    rs->SetValue(field::bookEntryOrder, Variant(order + 1));
    rs->SetValue(field::entryDate, entry.date);
    // An unset side counted as 0 above but is not written, so the column keeps its default.
    if (entry.debit) rs->SetValue(field::debitAmount, Variant(*entry.debit));
    if (entry.credit) rs->SetValue(field::creditAmount, Variant(*entry.credit));
    rs->SetValue(field::runningBalance, Variant(balance));
    rs->SetValue(field::bookName, Variant(entry.book));
    rs->SetValue(field::remark, Variant(entry.remark));
    rs->SetValue(field::entryVoucherNumber, Variant(entry.number));
    rs->SetValue(field::accountName, Variant(entry.accountName));
    rs->SetValue(field::accountNumber, Variant(entry.accountNumber));
    rs->Update();
    rs->Close();
    // An empty tail is filled here after the first append, so the next call can go on without
    // reading the book.
    if (tail) *tail = BookTail{order + 1, balance};
    return balance;
}

void recomputeBalancesIn(dao::Database& db, const QString& book) {
    // NoS settles the order of entries with equal numbers: orders 3, 3 and 7 become 1, 2 and 3.
    auto entries = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2_All Where T148 = ? Order By T144, NoS"),
                                    dao::dbOpenDynaset, dao::dbDenyWrite, {book});
    auto bookRow = db.OpenRecordset(QStringLiteral("Select T154 From Zhang4Bu2 Where T148 = ?"), dao::dbOpenSnapshot, 0, {book});
    double balance = bookRow->Eof() ? 0.0 : numberIn(bookRow->Value(field::openingBalance));
    bookRow->Close();
    qint64 n = 1;
    for (; !entries->Eof(); entries->MoveNext(), ++n) {
        const double debit = numberIn(entries->Value(field::debitAmount));
        const double credit = numberIn(entries->Value(field::creditAmount));
        balance = balanceAfter(balance, debit, credit);
        entries->Edit();
        entries->SetValue(field::bookEntryOrder, Variant(n));
        // A Null on the side that does not count becomes 0. For an entry with neither side only
        // the credit is written.
        if (credit == 0) entries->SetValue(field::creditAmount, Variant(0.0));
        if (debit == 0 && credit != 0) entries->SetValue(field::debitAmount, Variant(0.0));
        entries->SetValue(field::runningBalance, Variant(balance));
        entries->Update();
    }
    entries->Close();
}

void RecomputeLedgerBalances(dao::Database& db, const QString& book) {
    runDatabaseStep(posting::kFailureTag, [&] {
        // The transaction is made inside the step, so a retry begins with a new one.
        dao::Transaction transaction(db);
        recomputeBalancesIn(db, book);
        transaction.commit();
    });
}

}  // namespace biz::accounts
