#include "app/ui/functions_not_built.h"

#include "accounts/settlement_build.h"
#include "app/session.h"
#include "data/databases.h"
#include "data/not_built.h"
#include "documents/document_session.h"
#include "queries/query_run.h"
#include "queries/ui/sales_report_window.h"

namespace biz {

namespace {

// The record view is not in this build: the panes stay as they are. A query taken up again shows
// its result. The record menus' commands say that they are not available.
class TaskBarRoutinesNotBuilt : public TaskBarRoutines {
public:
    explicit TaskBarRoutinesNotBuilt(Session& session) : session_(session) {}
    void showRecord() override {}
    void refreshQueryView() override { RefreshQueryView(session_); }
    void recordCommand(const QString&, const QString& item) override { sayNotAvailable(item); }

private:
    Session& session_;
};

// The two workbook reports are not in this build; the settlement list is built on the business
// database and the cumulative sales report shows in its text window.
class QueryNeighboursOfProgram : public QueryNeighbours {
public:
    explicit QueryNeighboursOfProgram(Session& session) : session_(session) {}
    void buildSettlementList() override { accounts::BuildSettlementList(*businessDatabase()); }
    void showCumulativeSalesReport() override { ShowCumulativeSalesReport(session_); }
    void exportPaperStockPriceList() override { sayNotAvailable(QStringLiteral("纸张库存报价单")); }
    void exportTraderNetBalance() override { sayNotAvailable(QStringLiteral("往来单位中和余额表")); }

private:
    Session& session_;
};

}  // namespace

TaskBarRoutines& taskBarRoutinesNotBuilt(Session& session) { return session.own<TaskBarRoutinesNotBuilt>(session); }

void setFunctionsNotBuilt(Session& session) {
    session.setTaskBarRoutines(&taskBarRoutinesNotBuilt(session));
    session.setQueryNeighbours(&session.own<QueryNeighboursOfProgram>(session));
}

}  // namespace biz
