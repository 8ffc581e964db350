/*
 * Passes the property bar's requests on to the settlement desk, the account tree, the units editor
 * and the report settings dialog. It stores only the session and finds its targets at the call, so
 * it can be handed over before they exist.
 */
#include "app/ui/property_bar_wiring.h"

#include "app/session.h"
#include "app/ui/accounts_wiring.h"
#include "app/ui/main_window.h"
#include "data/not_built.h"
#include "documents/property_bar_neighbours.h"
#include "masters/ui/tree_pane.h"
#include "masters/ui/units_editor.h"
#include "printing/ui/print_settings_dialogs.h"

namespace biz {

namespace {

class PropertyBarNeighboursOfProgram : public PropertyBarNeighbours {
public:
    explicit PropertyBarNeighboursOfProgram(Session& session) : session_(session) {}
    bool settlementListHasRows() const override { return settlementDesk(session_).listHasRows(); }
    void showSettlementDialog() override { settlementDesk(session_).showDialog(); }
    void showAccountTree() override {
        // Without a loaded tree pane the request is dropped silently.
        if (TreePane* tree = session_.masters().treePane()) tree->showAccountTree();
    }
    void showGoodsUnitsDialog() override { UnitsEditorWindow::showModal(session_.workspace(), session_.app().mainWindow()); }
    void showReportSettings() override { PrintOption::showModal(session_.data(), session_.app().mainWindow()); }

private:
    Session& session_;
};

}  // namespace

PropertyBarNeighbours& propertyBarNeighboursOfProgram(Session& session) {
    // Owned by the session's runtime, so the caller does not delete it.
    return session.runtime().own<PropertyBarNeighboursOfProgram>(session);
}

}  // namespace biz
