/*
 * Keeps one process-wide pointer, not owned here, which must be installed before the first access
 * or qFatal ends the program.
 */
#include "documents/ledger_balances.h"

#include <QtGlobal>

namespace biz {

namespace {
LedgerBalances* g_balances = nullptr;
}

void installLedgerBalances(LedgerBalances* balances) { g_balances = balances; }

LedgerBalances& ledgerBalances() {
    if (!g_balances) qFatal("the account books' rebalance was not handed over");
    return *g_balances;
}

}  // namespace biz
