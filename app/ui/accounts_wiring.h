#pragma once
// The settlement and account books in this program: the settlement list the line grid shows, the
// settlement dialog over it, and the books' rebalance the line grid and the options ask for.

#include "accounts/settlement_list.h"
#include "accounts/ui/settlement_dialog.h"

namespace biz {

class Session;

// The session's settlement desk: the listing shown last and the one settlement dialog, both kept
// by the account books' part of the session.
class SettlementDesk {
public:
    explicit SettlementDesk(Session& session);

    accounts::SettlementListing& listing();
    // ShowSettlementList on the business database.
    void showList();
    // The line grid holds a settlement listing with at least one row.
    bool listHasRows() const;
    // Shows the dialog (loaded when it is not) and gives it the focus; without a listing the
    // property bar says so.
    void showDialog();
    // The dialog is loaded and on the screen.
    bool dialogShown() const;
    // Hands a currency and its rate to the dialog's payment, while it is loaded.
    void chooseCurrency(const QString& name, double rate);

    struct Probe {
        const SettlementDesk* desk;
        accounts::SettlementDialog* dialog() const { return desk->dialog(); }
    };
    Probe probe() const { return {this}; }

private:
    accounts::SettlementDialog* dialog() const;

    Session& session_;
};

SettlementDesk& settlementDesk(Session& session);

// Hands the account books' rebalance to the session.
void setAccountsRoutines(Session& session);

}  // namespace biz
