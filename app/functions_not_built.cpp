/*
 * Registers a ledger rebalance that only tells the user it is not available; the object is static
 * because the installed pointer outlives the call.
 */
#include "app/functions_not_built.h"

#include "data/not_built.h"
#include "documents/ledger_balances.h"

namespace biz {

namespace {

class LedgerBalancesNotBuilt : public LedgerBalances {
public:
    void recompute(const QString&) override { sayNotAvailable(QStringLiteral("自动调平帐簿")); }
};

}  // namespace

void installFunctionsNotBuilt() {
    static LedgerBalancesNotBuilt ledger;
    installLedgerBalances(&ledger);
}

}  // namespace biz
