/*
 * Joins the settlement list, its dialog, the account tree and the currency window. SettlementDesk
 * stores neither listing nor dialog: it asks session.accounts() for them at every call, so its
 * methods see the same current objects. showDialog refuses until the listing has a statement, then
 * builds the model before the dialog that refers to it. A currency travels from CurrencyWindow
 * through SettlementCurrencyOfDesk and the desk into that model. The ledger rebalance is a
 * separate path, handed to the documents part of the session.
 */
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
    explicit LedgerBalancesOfProgram(const DataSession& data) : data_(data) {}
    // The business database is fetched at each call instead of being kept, so this object can be
    // made from the data session alone.
    void recompute(const QString& book) override { accounts::RecomputeLedgerBalances(*data_.businessDatabase(), book); }

private:
    const DataSession& data_;
};

// The currency window hands its double-clicked currency to the settlement dialog only while a
// settlement task is current and the dialog is on the screen.
class SettlementCurrencyOfDesk : public tools::SettlementCurrencyTarget {
public:
    SettlementCurrencyOfDesk(SettlementDesk& desk, const WorkspaceSession& workspace) : desk_(desk), workspace_(workspace) {}
    bool takesCurrency() const override {
        // Both conditions are asked when the window calls, so hiding the dialog or changing the
        // task takes effect at once.
        return desk_.dialogShown() && workspace_.currentKind().is(TaskKindId::Settlement);
    }
    void chooseCurrency(const QString& name, double rate) override {
        desk_.chooseCurrency(name, rate);
    }

private:
    SettlementDesk& desk_;
    const WorkspaceSession& workspace_;
};

}  // namespace

SettlementDesk::SettlementDesk(Session& session) : session_(session) {}

accounts::SettlementListing& SettlementDesk::listing() { return session_.accounts().settlementListing(); }

accounts::SettlementDialog* SettlementDesk::dialog() const {
    // The cast is unchecked: nothing but a SettlementDialog may be stored in this slot. Null means
    // that no dialog is loaded.
    return static_cast<accounts::SettlementDialog*>(session_.accounts().settlementDialog().data());
}

void SettlementDesk::showList() {
    accounts::ShowSettlementList(session_.workspace(), *session_.data().businessDatabase(), listing());
}

bool SettlementDesk::dialogShown() const { return dialog() && dialog()->isVisible(); }

void SettlementDesk::chooseCurrency(const QString& name, double rate) {
    // Without a loaded dialog the choice is dropped. A loaded but hidden dialog still takes it, as
    // visibility is checked in takesCurrency and not here.
    if (accounts::SettlementDialog* shown = dialog()) shown->model().chooseCurrency(name, rate);
}

bool SettlementDesk::listHasRows() const {
    LineGridState& grid = session_.workspace().lineGridState();
    // A statement alone is not enough: the grid must also carry a tag and at least one record, so
    // an empty listing answers false.
    return session_.accounts().settlementListing().statement() && !grid.data().Tag().isEmpty() &&
           grid.recordCount() > 0;
}

void SettlementDesk::showDialog() {
    AccountsSession& books = session_.accounts();
    if (!books.settlementListing().statement()) {
        platform::Beep();
        session_.workspace().propertyBar().setMessage(accounts::kNothingListed);
        return;
    }
    // A dialog that is already loaded is only shown again: the model is not rebuilt or reloaded,
    // and the signals are not connected a second time.
    accounts::SettlementDialog* shown = dialog();
    if (!shown) {
        // The session's slot owns the model and the dialog gets a reference to it, so the model
        // must not be replaced while a dialog is using it.
        std::unique_ptr<accounts::SettlementDialogModel>& model = books.settlementModel();
        model = std::make_unique<accounts::SettlementDialogModel>(
            session_.workspace(), *session_.data().businessDatabase(), books.settlementListing());
        model->load();
        shown = new accounts::SettlementDialog(*model, session_.app().mainWindow());
        books.settlementDialog() = shown;
        // The dialog is the context object of these connections, so they end with it. The lambdas
        // hold this desk, which therefore has to outlive the dialog.
        QObject::connect(shown, &accounts::SettlementDialog::methodAccountWanted, shown,
                         [this] { session_.documents().propertyBarNeighbours().showAccountTree(); });
        QObject::connect(shown, &accounts::SettlementDialog::currencyWanted, shown, [this] {
            // The target lives on the stack for this one call, so the currency window must not
            // keep its address afterwards.
            SettlementCurrencyOfDesk target(*this, session_.workspace());
            tools::CurrencyWindow::showModal(*session_.data().businessDatabase(), &target, session_.app().mainWindow());
        });
        // The tree's pick in a settlement task fills the method boxes while the dialog is open.
        if (TreePane* tree = session_.masters().treePane())
            QObject::connect(&tree->controller(), &TreeController::methodAccountPicked, shown,
                             [&books](const QString& number, const QString& name) {
                                 books.settlementModel()->setMethodAccount(number, name);
                             });
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

SettlementDesk& settlementDesk(Session& session) { return session.runtime().own<SettlementDesk>(session); }

void setAccountsRoutines(Session& session) {
    // The documents part gets a plain address; the object itself is held by the session's runtime.
    session.documents().setLedgerBalances(&session.runtime().own<LedgerBalancesOfProgram>(session.data()));
}

}  // namespace biz
