#include "data/data_session.h"

#include "data/databases.h"

#include <QtGlobal>

namespace biz {

namespace {

// Without a login dialog: "SetupOn" refuses, a failed attempt is not counted.
struct NoLogOnChecks : LogOnChecks {
    bool admitTypedAccount() override { return false; }
    void countFailedAttempt() override {}
};

}  // namespace

DataSession::DataSession() : logOnChecks_(std::in_place_type<NoLogOnChecks>) {}

DataSession::~DataSession() { closeDatabases(); }

void DataSession::resetState() {
    closeDatabases();
    state_ = AppState();
    options_ = OptionsSlot();
}

void DataSession::closeDatabases() {
    for (auto& db : state_.databases) {
        if (db) db->Close();
    }
    if (state_.onlyDb) state_.onlyDb->Close();
}

namespace {
DataSession& newest() { return runtime::requireNewestSessionWith<DataSession>(); }
}  // namespace

// The free shorthands declared beside each piece of state, for the code not yet handed the
// session by reference; defined here so that the pieces' own units do not need the session.
AppState& appState() { return newest().state(); }
OperationLogEcho& operationLogEcho() { return newest().operationLogEcho(); }
SessionEvents& sessionEvents() { return newest().events(); }
OperationLogState& operationLogState() { return newest().operationLog(); }
OptionsSlot& optionsSlot() { return newest().optionsSlot(); }
LogOnChecks& logOnChecks() { return newest().logOnChecks(); }
const DatabaseFileRenamer& databaseFileRenamer() { return newest().databaseFileRenamer(); }

void shareDatabasesWithBoundSources() {
    DataSession& session = newest();
    session.setAdoDatabaseProvider([&session](const QString& path, const QString& password) -> dao::DatabasePtr {
        const AppState& s = session.state();
        if (password == s.dataPassword && sameFile(path, dataFilePath())) return s.databases.value(kDataDbKey);
        if (password == s.tempPassword && sameFile(path, programPath(kTempDbKey))) return s.databases.value(kTempDbKey);
        return nullptr;
    });
}

}  // namespace biz
