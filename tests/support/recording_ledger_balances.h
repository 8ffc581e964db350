#pragma once
// The account books' rebalance as a test sees it: the books it was asked to rebalance, in order.

#include "documents/ledger_balances.h"
#include "tests/support/fresh_session.h"

#include <QStringList>

namespace testsupport {

class RecordingLedgerBalances : public biz::LedgerBalances {
public:
    RecordingLedgerBalances() { session().documents().setLedgerBalances(this); }
    ~RecordingLedgerBalances() override { session().documents().setLedgerBalances(nullptr); }
    void recompute(const QString& book) override { books << book; }

    QStringList books;
};

}  // namespace testsupport
