#include "app/ui/functions_not_built.h"

#include "app/session.h"
#include "data/not_built.h"
#include "documents/document_session.h"
#include "masters/master_starters.h"
#include "masters/record_lists.h"
#include "masters/ui/master_windows.h"

namespace biz {

namespace {

class LedgerBalancesNotBuilt : public LedgerBalances {
public:
    void recompute(const QString&) override { sayNotAvailable(QStringLiteral("自动调平帐簿")); }
};

// The record view and the record menus' commands are the master-data lists'; the query view is
// not in this build: the panes stay as they are.
class TaskBarRoutinesOfProgram : public TaskBarRoutines {
public:
    explicit TaskBarRoutinesOfProgram(masters::RecordLists& lists) : lists_(lists) {}
    void showRecord() override { lists_.showRecord(); }
    void refreshQueryView() override {}
    void recordCommand(const QString& menu, const QString& item) override { lists_.command(menu, item); }

private:
    masters::RecordLists& lists_;
};

}  // namespace

TaskBarRoutines& programTaskBarRoutines(Session& session) {
    masters::RecordNeighbours& neighbours = masters::recordWindows(session);
    auto& lists = session.own<masters::RecordLists>(session, neighbours);
    return session.own<TaskBarRoutinesOfProgram>(lists);
}

void setFunctionsNotBuilt(Session& session) {
    masters::RecordNeighbours& neighbours = masters::recordWindows(session);
    auto& lists = session.own<masters::RecordLists>(session, neighbours);
    session.setTaskBarRoutines(&session.own<TaskBarRoutinesOfProgram>(lists));
    masters::registerMasterStarters(session, lists);
    session.setLedgerBalances(&session.own<LedgerBalancesNotBuilt>());
}

}  // namespace biz
