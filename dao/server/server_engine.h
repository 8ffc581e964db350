#pragma once
// Private to the engine layer: the business database on a PostgreSQL server, reached through
// libpq. A database opened by a server address (postgresql://[user@]host[:port]/database) is the
// same DatabaseImpl the file gives, its statements prepared here instead of by SQLite: the layer's
// one logic of statements, recordsets and definitions runs over both (Stmt, ServerStatement).

#include "dao/dao_internal.h"

#include <memory>

struct pg_conn;
struct pg_result;

namespace dao::detail {

// True when `path` names a database on a server rather than a file.
bool isServerAddress(const QString& path);

// The layer's SQL (the SQLite text the translator and the layer write) in PostgreSQL's dialect:
// "?N" as "$N", the row number as the hidden column, the text rule as the columns' own, SQLite's
// words as the server's.
QString serverDialect(const QString& sql);

// The server's type of a column of each DAO type: one that holds every value of it as the file
// holds it (Currency exact to four decimals, dates as the file's serials, True as -1, texts by
// the text rule).
QString serverColumnType(int daoType);
// What gives a counter field its next number on the server, as the file's trigger does.
QString serverCounterTrigger(const QString& table, const FieldDef& f);

class ServerConnection {
public:
    // Opens the database of `address` (with `create`: makes it, empty, and gives it the program's
    // catalogue). `connect` may hold ";pwd=<password>", the password the server asks when libpq's
    // own means (~/.pgpass, PGPASSWORD) give none. Every refusal is a DaoError naming the server
    // and the database; nothing on the server is changed by a refused open.
    static std::unique_ptr<ServerConnection> open(const QString& address, const QString& connect, bool create);
    ~ServerConnection();

    QString address;   // as the caller gave it
    QString server;    // host and port, as the messages name the server
    QString database;  // the database's name on it
    pg_conn* conn = nullptr;

    // What the last statement left: the rows it changed, the row number an insert gave.
    long changes = 0;
    qint64 lastInsertId = 0;
    // The last failure as the server told it.
    QString lastState, lastMessage, lastPrimary, lastConstraint, lastColumn;
    // The same in the words the file's engine uses for it, so that one reading makes the layer's
    // error of either ("CHECK constraint failed: rule:T.F", "JET3349", ...).
    QString engineMessage() const;
    bool lost = false;  // the connection is gone

    // A statement in the server's dialect; null and `*rc` set when the server refuses it.
    std::unique_ptr<ServerStatement> prepare(const QString& layerSql, int* rc);
    // Runs statements without values; SQLITE_OK, else the code of the failure (kept as above).
    int exec(const QString& layerSql);
    // The layer's error for the failure last kept, named after `statement`; a lock met gives
    // `busyNumber`.
    [[noreturn]] void raiseLast(const QString& statement, int busyNumber, const QString& table);
    bool inTransaction() const;
    // Keeps the failure of `r` (or of the connection); the layer's code for it.
    int keep(pg_result* r);
    void makeCatalogue();

private:
    int statementsMade_ = 0;
    // Savepoints that began a transaction, as SQLite's do outside one: their release commits it.
    QStringList outerSavepoints_;
    friend class PgStatement;
};

}  // namespace dao::detail
