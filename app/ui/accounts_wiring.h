#pragma once
// The settlement and account books in this program: the settlement list the line grid shows, the
// settlement dialog over it, and the books' rebalance the line grid and the options ask for.

#include "accounts/settlement_list.h"
#include "accounts/ui/settlement_dialog.h"

#include <QPointer>
#include <memory>

namespace biz {

class Session;

namespace accounts {
class SettlementDialogModel;
}  // namespace accounts

// The session's settlement desk: the listing shown last and the one settlement dialog.
class SettlementDesk {
public:
    explicit SettlementDesk(Session& session);
    ~SettlementDesk();

    accounts::SettlementListing& listing() { return listing_; }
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
        accounts::SettlementDialog* dialog() const { return desk->dialog_; }
    };
    Probe probe() const { return {this}; }

private:
    Session& session_;
    accounts::SettlementListing listing_;
    std::unique_ptr<accounts::SettlementDialogModel> model_;
    QPointer<accounts::SettlementDialog> dialog_;
};

SettlementDesk& settlementDesk(Session& session);

// Hands the account books' rebalance to the session.
void setAccountsRoutines(Session& session);

}  // namespace biz
