#include "app/ui/accounts_wiring.h"

#include "accounts/ledger.h"
#include "accounts/settlement_dialog_model.h"
#include "accounts/ui/settlement_dialog.h"
#include "app/session.h"
#include "app/ui/main_window.h"
#include "data/databases.h"
#include "documents/ledger_balances.h"
#include "masters/ui/tree_pane.h"
#include "platform/platform.h"
#include "tools/currencies.h"
#include "tools/ui/currency_window.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

class LedgerBalancesOfProgram : public LedgerBalances {
public:
    void recompute(const QString& book) override { accounts::RecomputeLedgerBalances(*businessDatabase(), book); }
};

// The currency window hands its double-clicked currency to the settlement dialog only while a
// settlement task is current and the dialog is on the screen.
class SettlementCurrencyOfDesk : public tools::SettlementCurrencyTarget {
public:
    explicit SettlementCurrencyOfDesk(SettlementDesk& desk) : desk_(desk) {}
    bool takesCurrency() const override {
        return desk_.dialogShown() && currentKind().is(TaskKindId::Settlement);
    }
    void chooseCurrency(const QString& name, double rate) override {
        desk_.chooseCurrency(name, rate);
    }

private:
    SettlementDesk& desk_;
};

}  // namespace

SettlementDesk::SettlementDesk(Session& session) : session_(session) {}

SettlementDesk::~SettlementDesk() { delete dialog_.data(); }

bool SettlementDesk::dialogShown() const { return dialog_ && dialog_->isVisible(); }

void SettlementDesk::chooseCurrency(const QString& name, double rate) {
    if (dialog_) dialog_->model().chooseCurrency(name, rate);
}

void SettlementDesk::showList() { accounts::ShowSettlementList(session_.workspace(), *businessDatabase(), listing_); }

bool SettlementDesk::listHasRows() const {
    LineGridState& grid = session_.workspace().lineGridState();
    return listing_.statement() && !grid.data().Tag().isEmpty() && grid.recordCount() > 0;
}

void SettlementDesk::showDialog() {
    if (!listing_.statement()) {
        platform::Beep();
        session_.workspace().propertyBar().setMessage(accounts::kNothingListed);
        return;
    }
    if (!dialog_) {
        model_ = std::make_unique<accounts::SettlementDialogModel>(session_.workspace(), *businessDatabase(), listing_);
        model_->load();
        dialog_ = new accounts::SettlementDialog(*model_, session_.app().mainWindow());
        QObject::connect(dialog_, &accounts::SettlementDialog::methodAccountWanted, dialog_,
                         [this] { session_.documents().propertyBarNeighbours().showAccountTree(); });
        QObject::connect(dialog_, &accounts::SettlementDialog::currencyWanted, dialog_, [this] {
            SettlementCurrencyOfDesk target(*this);
            tools::CurrencyWindow::showModal(*businessDatabase(), &target, session_.app().mainWindow());
        });
        // The tree's pick in a settlement task fills the method boxes while the dialog is open.
        if (TreePane* tree = session_.app().treePane())
            QObject::connect(&tree->controller(), &TreeController::methodAccountPicked, dialog_,
                             [this](const QString& number, const QString& name) { model_->setMethodAccount(number, name); });
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

SettlementDesk& settlementDesk(Session& session) { return session.runtime().own<SettlementDesk>(session); }

void setAccountsRoutines(Session& session) { session.documents().setLedgerBalances(&session.runtime().own<LedgerBalancesOfProgram>()); }

}  // namespace biz
