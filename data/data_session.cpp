#include "data/data_session.h"

#include <QtGlobal>

namespace biz {

namespace {
DataSession* g_current = nullptr;
}

DataSession::DataSession() : outer_(g_current) { g_current = this; }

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
