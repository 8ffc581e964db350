#pragma once
// The opening of the run's databases with work of the caller's own laid alongside it.

#include <functional>

namespace biz {

class DataSession;

// DataSession::OpenDatabases, with `meanwhile` run on the calling thread while the password
// checks of SysNC.mdb and Temp.mdb work on threads of their own: start-up work that needs no
// database need not wait for the key derivations. `meanwhile` runs once, before any error of
// the opening is handled; what it throws passes once the checks have ended.
bool OpenDatabasesWhile(DataSession& data, const std::function<void()>& meanwhile);

}  // namespace biz
