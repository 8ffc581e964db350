#pragma once
// The data layer's part of the program session: the run's state (program folder, databases,
// user), the workstation's options and the operation log's echo. One object of the
// program owns it, the session that start-up builds (app/session.h); a test builds its own.

#include "data/app_state.h"
#include "data/databases.h"
#include "data/log_on_checks.h"
#include "data/operation_log_state.h"
#include "data/options_slot.h"
#include "data/session_events.h"
#include "platform/platform_session.h"
#include "runtime/held.h"

namespace biz {

class DataSession : public runtime::LowerParts<runtime::RuntimeSession, dao::DaoSession, platform::PlatformSession> {
public:
    explicit DataSession(const Refs& lower);
    ~DataSession();

    AppState& state() { return state_; }
    const AppState& state() const { return state_; }
    OptionsSlot& optionsSlot() { return options_; }
    SessionEvents& events() { return events_; }
    OperationLogState& operationLog() { return operationLog_; }
    const OperationLogState& operationLog() const { return operationLog_; }
    OperationLogEcho& operationLogEcho() { return operationLogEcho_; }
    // The login dialog's checks (not owned) while it is loaded; nullptr gives the do-nothing ones
    // back.
    LogOnChecks& logOnChecks() { return logOnChecks_.get(); }
    void setLogOnChecks(LogOnChecks* checks) { logOnChecks_.set(checks); }

    // How the re-creation of the business database moves the old file aside (tests put a failing
    // one in); an empty function restores QFile::rename.
    void setDatabaseFileRenamer(DatabaseFileRenamer rename) { databaseFileRenamer_ = std::move(rename); }
    const DatabaseFileRenamer& databaseFileRenamer() const { return databaseFileRenamer_; }

    // The last step of the business database's upgrade, which needs a later folder's logic: the
    // start-up hands it over once, so that every road to the upgrade (the start, 选项 确定) runs
    // it. Without one the business database's level is not recorded.
    void setUpgradeMend(std::function<void(dao::Database&)> mend) { upgradeMend_ = std::move(mend); }
    const std::function<void(dao::Database&)>& upgradeMend() const { return upgradeMend_; }

    // Opens SysNC.mdb and Temp.mdb in the program folder and the business database at the path
    // the setting 系统参数/资料数据库位置 gives (after the re-creation check), replacing the held
    // objects. Errors are handled here by their number: a wrong password or a file held by another
    // program ends the program; an unreadable or unreachable business database falls back once to
    // ".\DataVOV.mdb"; a second such error ends the program; a file held exclusively by another
    // station is skipped. Returns true whenever it returns.
    bool OpenDatabases();
    // Closes the databases the program holds, in this order: Temp.mdb, SysNC.mdb, the business
    // database, Only.mdb (the lock, let go last), and forgets them. Each file is checkpointed as
    // it closes: alone, without the engine's companion files, it holds everything committed, so
    // that a copy of it is a whole backup, also while another station keeps it open. A file whose
    // checkpoint another program's read kept from finishing is named to the user: alone it is
    // not a whole copy, and its log stays beside it.
    void CloseDatabases();
    // The same checkpoint for each database the program holds, which stay open: the moment the
    // work of one user ends (a change of user) leaves every file whole, or the user is told as above.
    void CheckpointDatabases();

    // The held databases, one accessor each: the settings database SysNC.mdb, the work database
    // Temp.mdb and the business database (wherever it lies). Never null: a database that is not
    // open is an object not set (runtime error 91). Code hands on the object
    // (`*data.businessDatabase()`) to what works in it; a caller that keeps the pointer keeps the
    // object alive while it works.
    dao::DatabasePtr settingsDatabase() const;
    dao::DatabasePtr tempDatabase() const;
    dao::DatabasePtr businessDatabase() const;
    // False before OpenDatabases, while a compaction holds them closed, or when the open was
    // skipped because another station holds the file exclusively.
    bool databaseIsOpen(HeldDatabase database) const;
    // The held database that a name read from a stored row stands for (a property layout's or a
    // list's source database): "SysNC.mdb", ".\SysNC.mdb", the program folder followed by
    // "SysNC.mdb", and the same for "Temp.mdb" and "DataVOV.mdb" (the business database, wherever
    // it lies). Compared whole and exactly. Code that names a database itself uses its accessor
    // above. A database that is not open is an object not set (runtime error 91); any other name
    // is a fault of the caller and ends the program.
    dao::DatabasePtr requireDatabase(const QString& fileName) const;

    // The connection string of a bound data source for the business database or Temp.mdb (the
    // same names as requireDatabase, SysNC.mdb excepted). It carries the database password, as
    // the bound data sources need it: hand it to dao::AdoData only, never log or store it. Any
    // other name ends the program.
    QString GetAdoConnectionString(const QString& fileName) const;
    // The same for the business database and Temp.mdb, for code that names the database itself.
    QString businessConnectionString() const;
    QString tempConnectionString() const;
    // The file path of the business database (DataDbPath resolved in the program folder).
    QString dataFilePath() const;
    // True when `path` names SysNC.mdb, Temp.mdb or Only.mdb of the program folder (or the lock
    // database held open): files the program itself holds, never to become a business database.
    bool isProgramDatabaseFile(const QString& path) const;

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
    std::function<void(dao::Database&)> upgradeMend_;
};

}  // namespace biz

namespace runtime {

template <class Holder>
class LowerPart<biz::DataSession, Holder> {
public:
    biz::DataSession& data() const { return Holder::template of<biz::DataSession>(*this); }
};

}  // namespace runtime
