#include "app/ui/functions_not_built.h"

#include "accounts/settlement_build.h"
#include "app/session.h"
#include "app/ui/main_window.h"
#include "data/databases.h"
#include "data/not_built.h"
#include "documents/document_session.h"
#include "masters/master_starters.h"
#include "masters/record_lists.h"
#include "masters/ui/master_windows.h"
#include "queries/query_run.h"
#include "queries/workbook_exports.h"
#include "queries/ui/sales_report_window.h"

namespace biz {

namespace {

// The record view and the record menus' commands are the master-data lists'; a query taken up
// again shows its result.
class TaskBarRoutinesOfProgram : public TaskBarRoutines {
public:
    TaskBarRoutinesOfProgram(Session& session, masters::RecordLists& lists) : session_(session), lists_(lists) {}
    void showRecord() override { lists_.showRecord(); }
    void refreshQueryView() override { RefreshQueryView(session_.queries()); }
    void recordCommand(const QString& menu, const QString& item) override { lists_.command(menu, item); }

private:
    Session& session_;
    masters::RecordLists& lists_;
};

// The settlement list is built on the business database, the cumulative sales report shows in its
// text window, and the two workbook reports write on the business database with the main window
// disabled meanwhile.
class QueryNeighboursOfProgram : public QueryNeighbours, private WorkbookReportHost {
public:
    explicit QueryNeighboursOfProgram(Session& session) : session_(session) {}
    void buildSettlementList() override { accounts::BuildSettlementList(session_.data(), *session_.data().businessDatabase()); }
    void showCumulativeSalesReport() override { ShowCumulativeSalesReport(session_.queries()); }
    void exportPaperStockPriceList() override {
        PaperStockPriceListExport(session_.data(), session_.documents().placeLookupCache(),
                                  *session_.data().businessDatabase(), *this);
    }
    void exportTraderNetBalance() override {
        TraderNetBalanceExport(session_.data(), *session_.data().businessDatabase(), *this);
    }

private:
    void setMainWindowEnabled(bool enabled) override {
        if (QWidget* window = session_.app().mainWindow()) window->setEnabled(enabled);
    }

    Session& session_;
};

}  // namespace

masters::RecordLists& recordLists(Session& session) {
    masters::RecordNeighbours& neighbours = masters::recordWindows(session.documents());
    return session.runtime().own<masters::RecordLists>(session.documents(), neighbours);
}

TaskBarRoutines& programTaskBarRoutines(Session& session) {
    return session.runtime().own<TaskBarRoutinesOfProgram>(session, recordLists(session));
}

void setFunctionsNotBuilt(Session& session) {
    session.app().setTaskBarRoutines(&programTaskBarRoutines(session));
    masters::registerMasterStarters(session.documents(), recordLists(session));
    session.queries().setQueryNeighbours(&session.runtime().own<QueryNeighboursOfProgram>(session));
}

}  // namespace biz
