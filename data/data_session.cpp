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

DataSession& currentSession() {
    DataSession* session = runtime::newestSessionWith<DataSession>();
    if (!session) qFatal("the program's session was asked for before one was built");
    return *session;
}

// The free shorthands declared beside each piece of state, for the code not yet handed the
// session by reference; defined here so that the pieces' own units do not need the session.
AppState& appState() { return currentSession().state(); }
OperationLogEcho& operationLogEcho() { return currentSession().operationLogEcho(); }
SessionEvents& sessionEvents() { return currentSession().events(); }
OperationLogState& operationLogState() { return currentSession().operationLog(); }
OptionsSlot& optionsSlot() { return currentSession().optionsSlot(); }
LogOnChecks& logOnChecks() { return currentSession().logOnChecks(); }
const DatabaseFileRenamer& databaseFileRenamer() { return currentSession().databaseFileRenamer(); }

void shareDatabasesWithBoundSources() {
    DataSession& session = currentSession();
    session.setAdoDatabaseProvider([&session](const QString& path, const QString& password) -> dao::DatabasePtr {
        const AppState& s = session.state();
        if (password == s.dataPassword && sameFile(path, dataFilePath())) return s.databases.value(kDataDbKey);
        if (password == s.tempPassword && sameFile(path, programPath(kTempDbKey))) return s.databases.value(kTempDbKey);
        return nullptr;
    });
}

}  // namespace biz
