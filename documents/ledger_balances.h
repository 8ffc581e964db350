#pragma once
// The account books' rebalance as the line grid and the options window ask for it: after a line
// of a book was deleted, or when the direction of an account changed, every entry of the book is
// numbered again and its running balance written anew. The account books are built after the
// documents: their implementation is handed over when the program starts.

#include <QString>

namespace biz {

class LedgerBalances {
public:
    virtual ~LedgerBalances() = default;
    // RecomputeLedgerBalances(book).
    virtual void recompute(const QString& book) = 0;
};

// Hands the implementation over (not owned); nullptr takes it back.
void installLedgerBalances(LedgerBalances* balances);
// The implementation; asking for it before one is installed is a programming error that stops
// the program.
LedgerBalances& ledgerBalances();

}  // namespace biz
