#pragma once
// The database layer's part of the program session: how this session's bound data sources (the
// grids) get their Database.

#include "dao/dao.h"
#include "runtime/runtime_session.h"

#include <functional>

namespace dao {

// Hands a data source the Database for a file: the program gives out the databases it already
// holds, so that the grids and the code share one connection (writes seen at once, no lock
// between the two). Returns nullptr to let the data source open the file itself. `password` is
// only for opening or comparing: never keep or show it.
using AdoDatabaseProvider = std::function<DatabasePtr(const QString& path, const QString& password)>;

class DaoSession : public runtime::RuntimeSession {
public:
    // Without a provider (an empty function), the data sources share one open Database per file
    // and password among themselves.
    void setAdoDatabaseProvider(AdoDatabaseProvider provider) { adoProvider_ = std::move(provider); }
    const AdoDatabaseProvider& adoDatabaseProvider() const { return adoProvider_; }

private:
    AdoDatabaseProvider adoProvider_;
};

}  // namespace dao
