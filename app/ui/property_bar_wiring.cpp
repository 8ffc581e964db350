#include "app/ui/property_bar_wiring.h"

#include "app/session.h"
#include "app/ui/main_window.h"
#include "data/not_built.h"
#include "documents/property_bar_neighbours.h"
#include "printing/ui/print_settings_dialogs.h"

namespace biz {

namespace {

// The account tree and the goods-units dialog are left out as the bar has always left them out
// without them; no settlement list is ever shown (TaskListRoutines::showSettlementList), so there
// is none to settle.
class PropertyBarNeighboursOfProgram : public PropertyBarNeighbours {
public:
    explicit PropertyBarNeighboursOfProgram(Session& session) : session_(session) {}
    bool settlementListHasRows() const override { return false; }
    void showSettlementDialog() override { sayNotAvailable(QStringLiteral("结算操作")); }
    void showAccountTree() override {}
    void showGoodsUnitsDialog() override {}
    void showReportSettings() override { PrintOption::showModal(session_.mainWindow()); }

private:
    Session& session_;
};

}  // namespace

PropertyBarNeighbours& propertyBarNeighboursOfProgram(Session& session) {
    return session.own<PropertyBarNeighboursOfProgram>(session);
}

}  // namespace biz
