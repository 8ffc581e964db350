#pragma once
// The account books' rebalance as the line grid and the options window ask for it: after a line
// of a book was deleted, or when the direction of an account changed, every entry of the book is
// numbered again and its running balance written anew. The account books are built after the
// documents: the program sets their implementation on the documents' session when it starts.

#include <QString>

namespace biz {

class LedgerBalances {
public:
    virtual ~LedgerBalances() = default;
    // RecomputeLedgerBalances(book).
    virtual void recompute(const QString& book) = 0;
};

}  // namespace biz
