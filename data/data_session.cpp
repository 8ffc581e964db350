#include "data/data_session.h"

#include <QtGlobal>

namespace biz {

namespace {
DataSession* g_current = nullptr;
}

// Without a login dialog: "SetupOn" refuses, a failed attempt is not counted.
struct DataSession::NoLogOnChecks : LogOnChecks {
    bool admitTypedAccount() override { return false; }
    void countFailedAttempt() override {}
};

DataSession::DataSession()
    : noLogOnChecks_(std::make_unique<NoLogOnChecks>()), logOnChecks_(noLogOnChecks_.get()), outer_(g_current) {
    g_current = this;
}

void DataSession::setLogOnChecks(LogOnChecks* checks) { logOnChecks_ = checks ? checks : noLogOnChecks_.get(); }

DataSession::~DataSession() {
    for (auto& db : state_.databases) {
        if (db) db->Close();
    }
    if (state_.onlyDb) state_.onlyDb->Close();
    if (g_current == this) g_current = outer_;
}

DataSession& currentSession() {
    if (!g_current) qFatal("the program's session was asked for before one was built");
    return *g_current;
}

}  // namespace biz
