#pragma once
// The account books (Zhang4Bu2, entries in Zhang4Bu2_All) kept balanced: every entry appended
// here is numbered after the book's highest order number and carries the running balance after
// it, so a book never waits for a rebalance to show the right figures. Callers hold the
// transaction the entry belongs to.

#include "dao/dao.h"
#include "runtime/variant.h"

#include <QString>
#include <optional>

namespace biz::accounts {

// The text a book made by the program carries in its remark.
inline const QString kSystemBookRemark = QStringLiteral("系统自动生成的帐簿");

// The balance after one entry: a debit counts when the credit is 0, a credit when the debit is 0;
// an entry holding both, or neither, leaves the balance as it was.
double balanceAfter(double balance, double debit, double credit);

// The opening balance of a book; the book row is added (blank texts, the system remark, opening
// balance 0, blank side) when there is none.
double ensureBook(dao::Database& db, const QString& book);

// One entry to append. A side left unset keeps the column default (0).
struct LedgerEntry {
    QString book;                  // T148
    runtime::Variant date;         // T145
    std::optional<double> debit;   // T146
    std::optional<double> credit;  // T147
    QString accountName;           // T150
    QString accountNumber;         // T155
    QString number;                // T156
    QString remark;                // T96
};

// The last entry of a book: its order number and the balance after it.
struct BookTail {
    qint64 order = 0;
    double balance = 0;
};

// Appends the entry to its book (made when missing): T144 = the book's highest order number + 1,
// T149 = the balance of that last entry (the opening balance for the first) moved by this one.
// Returns the new balance. A writer that appends many entries to one book while it holds the
// write lock passes `tail`: read from the book the first time, then kept up to date here.
double appendLedgerEntry(dao::Database& db, const LedgerEntry& entry, std::optional<BookTail>* tail = nullptr);

// RecomputeLedgerBalances: the book's entries, taken by order number (ties by their row key),
// numbered 1, 2, 3 ... and each given the balance from the opening balance (0 without a book row)
// through that entry; an entry with only one side has the other side set to 0. One transaction;
// a busy database is retried after the user's OK, any other error shows "Menu.bjfadel   " and its
// number and ends the program, nothing written.
void RecomputeLedgerBalances(dao::Database& db, const QString& book);
// The same without the error handling, inside the caller's transaction.
void recomputeBalancesIn(dao::Database& db, const QString& book);

}  // namespace biz::accounts
