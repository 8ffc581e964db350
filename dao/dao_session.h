#pragma once
// The database layer's part of the program session: how this session's bound data sources (the
// grids) get their Database.

#include "dao/dao.h"
#include "runtime/runtime_session.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace dao {

// Hands a data source the Database for a file: the program gives out the databases it already
// holds, so that the grids and the code share one connection (writes seen at once, no lock
// between the two). Returns nullptr to let the data source open the file itself. `password` is
// only for opening or comparing: never keep or show it.
using AdoDatabaseProvider = std::function<DatabasePtr(const QString& path, const QString& password)>;

// Asked before each statement executed, recordset opened or row written, with the database's
// path: a Jet error number fails that step (0 lets it go). The tests' seam of the engine
// (dao/testing/statement_faults.h) sets it; the shipped program leaves it empty.
using StatementHook = std::function<int(const QString& path)>;

// A Database the data sources of a session share: opened by one of them for a file (its
// canonical path) and password (its hash), while any of them still holds it.
struct SharedDatabase {
    QString path;
    QByteArray passwordHash;
    std::weak_ptr<Database> db;
};

class DaoSession : public runtime::LowerParts<runtime::RuntimeSession> {
public:
    explicit DaoSession(const Refs& lower) : LowerParts(lower) {}

    // How long a connection opened afterwards waits on a busy database before it reports
    // 3008/3262/3260 (2000 ms unless a test shortened it).
    int busyTimeoutMs() const { return busyTimeoutMs_; }
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }
    void setStatementHook(StatementHook hook) { statementHook_ = std::move(hook); }
    const StatementHook& statementHook() const { return statementHook_; }

    // How a database step of this session waits for a lock that another connection (another
    // station, another program) holds past the busy timeout: the program shows the busy message
    // and returns after OK, and the step runs again (waitWhileBusy in dao/dao.h). It is asked
    // only on the thread that set it; without it the step reports its busy error.
    void setBusyWait(std::function<void()> wait);
    // The wait for the calling thread; empty when there is none.
    std::function<void()> busyWait() const;

    // The databases the data sources share among themselves without a provider.
    std::vector<SharedDatabase>& sharedDatabases() { return sharedDatabases_; }

    // Without a provider (an empty function), the data sources share one open Database per file
    // and password among themselves.
    void setAdoDatabaseProvider(AdoDatabaseProvider provider) { adoProvider_ = std::move(provider); }
    const AdoDatabaseProvider& adoDatabaseProvider() const { return adoProvider_; }

private:
    AdoDatabaseProvider adoProvider_;
    int busyTimeoutMs_ = 2000;
    std::function<void()> busyWait_;
    std::thread::id busyWaitThread_;
    StatementHook statementHook_;
    std::vector<SharedDatabase> sharedDatabases_;
};

}  // namespace dao

namespace runtime {

template <class Holder>
class LowerPart<dao::DaoSession, Holder> {
public:
    dao::DaoSession& dao() const { return Holder::template of<dao::DaoSession>(*this); }
};

}  // namespace runtime
