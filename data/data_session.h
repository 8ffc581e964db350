#pragma once
// The data layer's part of the program session: the run's state (program folder, databases,
// user), the workstation's options and the operation log's echo. One object of the
// program owns it, the session that start-up builds (app/session.h); a test builds its own.

#include "data/app_state.h"
#include "data/databases.h"
#include "data/operation_log.h"
#include "data/options_slot.h"
#include "data/session_events.h"
#include "data/user_rights.h"
#include "platform/platform_session.h"
#include "runtime/held.h"

namespace biz {

class DataSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession, platform::PlatformSession> {
public:
    explicit DataSession(const Refs& lower);
    ~DataSession();

    AppState& state() { return state_; }
    OptionsSlot& optionsSlot() { return options_; }
    SessionEvents& events() { return events_; }
    OperationLogState& operationLog() { return operationLog_; }
    OperationLogEcho& operationLogEcho() { return operationLogEcho_; }
    // The login dialog's checks (not owned) while it is loaded; nullptr gives the do-nothing ones
    // back.
    LogOnChecks& logOnChecks() { return logOnChecks_.get(); }
    void setLogOnChecks(LogOnChecks* checks) { logOnChecks_.set(checks); }

    // How the re-creation of the business database moves the old file aside (tests put a failing
    // one in); an empty function restores QFile::rename.
    void setDatabaseFileRenamer(DatabaseFileRenamer rename) { databaseFileRenamer_ = std::move(rename); }
    const DatabaseFileRenamer& databaseFileRenamer() const { return databaseFileRenamer_; }

    // Bound data sources (the grids) are handed the databases this session holds, so that a line
    // the program writes is in a grid at its next requery and a grid's edits go through the same
    // connection. A source naming another file, or the right file with another password, opens it
    // itself (and has its password checked there).
    void shareDatabasesWithBoundSources();

    // Closes the run's databases and forgets its state and loaded options, as the end of the
    // program leaves them: a test that starts the program again within one case, a benchmark
    // that opens another program folder (the whole session's resetState also forgets what the
    // parts above keep of the run).
    void resetState();

private:
    void closeDatabases();

    AppState state_;
    OptionsSlot options_;
    SessionEvents events_;
    OperationLogState operationLog_;
    OperationLogEcho operationLogEcho_;
    runtime::Held<LogOnChecks> logOnChecks_;
    DatabaseFileRenamer databaseFileRenamer_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::DataSession, Holder> {
public:
    biz::DataSession& data() const { return Holder::template of<biz::DataSession>(*this); }
};

}  // namespace runtime
