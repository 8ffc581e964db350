#include "data/data_session.h"

#include <QtGlobal>

namespace biz {

DataSession::DataSession() = default;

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

}  // namespace biz
