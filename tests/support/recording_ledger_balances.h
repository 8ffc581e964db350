#pragma once
// The account books' rebalance as a test sees it: the books it was asked to rebalance, in order.

#include "documents/ledger_balances.h"

#include <QStringList>

namespace testsupport {

class RecordingLedgerBalances : public biz::LedgerBalances {
public:
    RecordingLedgerBalances() { biz::installLedgerBalances(this); }
    ~RecordingLedgerBalances() override { biz::installLedgerBalances(nullptr); }
    void recompute(const QString& book) override { books << book; }

    QStringList books;
};

}  // namespace testsupport
