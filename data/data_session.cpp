#include "data/data_session.h"

#include <QtGlobal>

namespace biz {

// Without a login dialog: "SetupOn" refuses, a failed attempt is not counted.
struct DataSession::NoLogOnChecks : LogOnChecks {
    bool admitTypedAccount() override { return false; }
    void countFailedAttempt() override {}
};

DataSession::DataSession() : noLogOnChecks_(std::make_unique<NoLogOnChecks>()), logOnChecks_(noLogOnChecks_.get()) {}

DataSession::~DataSession() { closeDatabases(); }

void DataSession::setLogOnChecks(LogOnChecks* checks) { logOnChecks_ = checks ? checks : noLogOnChecks_.get(); }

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

SessionEvents& sessionEvents() { return currentSession().events(); }

DataSession& currentSession() {
    DataSession* session = runtime::newestSessionWith<DataSession>();
    if (!session) qFatal("the program's session was asked for before one was built");
    return *session;
}

}  // namespace biz
