#include "data/data_session.h"

#include "data/busy_retry.h"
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

DataSession::DataSession(const Refs& lower)
    : LowerParts(lower), logOnChecks_(std::in_place_type<NoLogOnChecks>) {
    // Every database step of the session that meets another station's lock waits with the busy
    // message, whatever procedure runs it.
    dao().setBusyWait(&showBusyMessage);
}

DataSession::~DataSession() { closeDatabases(); }

void DataSession::resetState() {
    closeDatabases();
    state_ = AppState();
    options_ = OptionsSlot();
}

void DataSession::shareDatabasesWithBoundSources() {
    dao().setAdoDatabaseProvider([this](const QString& path, const QString& password) -> dao::DatabasePtr {
        const AppState& s = state_;
        if (password == s.dataPassword && sameFile(path, dataFilePath())) return s.databases.value(kDataDbKey);
        if (password == s.tempPassword && sameFile(path, programPath(s, kTempDbKey))) return s.databases.value(kTempDbKey);
        return nullptr;
    });
}

void DataSession::closeDatabases() {
    for (auto& db : state_.databases) {
        if (db) db->Close();
    }
    if (state_.onlyDb) state_.onlyDb->Close();
}

}  // namespace biz
