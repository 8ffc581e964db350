/*
 * Talks to the ODBC driver manager: lists the data sources, runs one statement over a connection
 * of its own and returns the result as text, and composes the connection strings. The log-on
 * fields pass through composeConnection() and then driverConnectText(), which gives the form
 * SQLDriverConnect takes. Handles live for one call and are released by a destructor, so an
 * exception thrown on the way frees them too.
 */
#include "tools/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace biz::tools {

namespace {

QString fromOdbc(const SQLCHAR* text, SQLSMALLINT length) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text), std::max<int>(0, length));
}

// The first diagnostic record of a handle, for the message of a failure.
QString diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    // Five characters of SQLSTATE and the closing zero. The record must be read before the handle
    // is used again or freed; the throws below build their text first, and the handles go during
    // unwinding.
    SQLCHAR state[6] = {};
    SQLCHAR text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
        return QStringLiteral("ODBC 错误");
    return QString::fromUtf8(reinterpret_cast<const char*>(state)) + QStringLiteral(" ") +
           QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// The handles of one connection, released in any case.
struct Handles {
    // The null values tell the destructor which handles were never allocated, so it can run after
    // a failure at any stage.
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    bool connected = false;
    // Children go before parents: the statement, then the connection, which must be disconnected
    // before it is freed, and the environment last.
    ~Handles() {
        if (stmt) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (connected) SQLDisconnect(dbc);
        if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

bool allocateEnvironment(SQLHENV* env) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, env))) return false;
    // ODBC requires the version to be declared before a connection handle is allocated from the
    // environment.
    SQLSetEnvAttr(*env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return true;
}

}  // namespace

// Gives nullopt when no environment could be had, and an empty list when there are simply no
// sources.
std::optional<QList<OdbcSource>> SystemOdbc::dataSources() {
    Handles h;
    if (!allocateEnvironment(&h.env)) return std::nullopt;
    QList<OdbcSource> sources;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[1024] = {}, description[1024] = {};
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        const SQLRETURN rc = SQLDataSources(h.env, direction, name, sizeof name, &nameLength, description,
                                            sizeof description, &descriptionLength);
        direction = SQL_FETCH_NEXT;
        if (!SQL_SUCCEEDED(rc)) break;
        sources.append({fromOdbc(name, nameLength), fromOdbc(description, descriptionLength)});
    }
    return sources;
}

OdbcRows SystemOdbc::run(const QString& connect, const QString& sql) {
    Handles h;
    if (!allocateEnvironment(&h.env)) throw OdbcError(QStringLiteral("无法取得 ODBC 环境。"));
    // When an allocation fails there is no new handle to ask, so the diagnostic is read from the
    // parent: the environment here, the connection for a statement.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc))) throw OdbcError(diagnostic(SQL_HANDLE_ENV, h.env));
    // A local copy is needed because the ODBC call takes a pointer to non-const characters.
    QByteArray text = connect.toUtf8();
    SQLCHAR out[1024] = {};
    SQLSMALLINT outLength = 0;
    // With no window and SQL_DRIVER_NOPROMPT the driver cannot ask for missing details, so the
    // text must hold all it needs to connect.
    if (!SQL_SUCCEEDED(SQLDriverConnect(h.dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out, sizeof out,
                                        &outLength, SQL_DRIVER_NOPROMPT)))
        throw OdbcError(diagnostic(SQL_HANDLE_DBC, h.dbc));
    h.connected = true;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &h.stmt))) throw OdbcError(diagnostic(SQL_HANDLE_DBC, h.dbc));
    QByteArray statement = sql.toUtf8();
    const SQLRETURN rc = SQLExecDirect(h.stmt, reinterpret_cast<SQLCHAR*>(statement.data()), SQL_NTS);
    // SQL_NO_DATA is what ODBC 3 returns for an update or delete that touched no row, so it does
    // not count as an error.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) throw OdbcError(diagnostic(SQL_HANDLE_STMT, h.stmt));
    OdbcRows result;
    SQLSMALLINT columns = 0;
    // A statement without a result set has zero columns; both loops are then skipped and the
    // result stays empty.
    SQLNumResultCols(h.stmt, &columns);
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(h.stmt, c, name, sizeof name, &length, &type, &size, &digits, &nullable);
        result.columns << fromOdbc(name, length);
    }
    while (columns > 0 && SQL_SUCCEEDED(SQLFetch(h.stmt))) {
        QStringList row;
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            QByteArray value;
            char chunk[1024];
            SQLLEN indicator = 0;
            SQLRETURN r;
            // Long values arrive in pieces of at most 1023 bytes plus a closing zero, and the
            // indicator tells what was left before the call. For 2500 bytes it reads 2500, 1477
            // and 454, so 1023, 1023 and 454 bytes are appended, the last with SQL_SUCCESS.
            while (SQL_SUCCEEDED(r = SQLGetData(h.stmt, c, SQL_C_CHAR, chunk, sizeof chunk, &indicator))) {
                // A NULL leaves the value empty, so callers cannot tell it from an empty text.
                if (indicator == SQL_NULL_DATA) break;
                const qsizetype got = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk)) ? sizeof chunk - 1 : indicator;
                value.append(chunk, got);
                if (r == SQL_SUCCESS) break;
            }
            // Decoded after all pieces are joined, since a UTF-8 character may be split between
            // two of them.
            row << QString::fromUtf8(value);
        }
        result.rows << row;
    }
    return result;
}

DsnLists dsnsAndDrivers(OdbcDriverManager& odbc) {
    DsnLists lists;
    // The entry for no data source stays at index 0, ahead of the sorted names;
    // composeConnection() relies on this when it tests dsnIndex > 0.
    lists.dataSources << kNoDataSource;
    QStringList names;
    const std::optional<QList<OdbcSource>> sources = odbc.dataSources();
    if (sources) {
        for (const OdbcSource& s : *sources) {
            if (s.name.trimmed().isEmpty()) continue;
            // The driver manager's own options section of odbc.ini comes back as a source
            // without a driver: it is none.
            if (s.name.compare(QStringLiteral("ODBC"), Qt::CaseInsensitive) == 0 && s.driver.isEmpty()) continue;
            names << s.name;
            lists.drivers << s.driver;
        }
    }
    std::sort(names.begin(), names.end());
    lists.dataSources << names;
    // Sorting comes first because std::unique drops equal neighbours only: B, A, B becomes A, B, B
    // and then A, B. Names and drivers are sorted apart, so equal positions do not belong
    // together.
    std::sort(lists.drivers.begin(), lists.drivers.end());
    lists.drivers.erase(std::unique(lists.drivers.begin(), lists.drivers.end()), lists.drivers.end());
    return lists;
}

// With source Shop, user u, password p and no database, sConnect is "UID=u;PWD=p;" and sDAOConnect
// "ODBC;DSN=Shop;UID=u;PWD=p;". Without a source, sDSN stays empty and sConnect begins with driver
// and server.
OdbcConnection composeConnection(const OdbcLogOn& l) {
    OdbcConnection c;
    if (l.dsnIndex > 0) {
        c.sDSN = l.dsn;
    } else {
        c.sConnect = QStringLiteral("Driver=") + l.driver + QStringLiteral(";Server=") + l.server + QStringLiteral(";");
    }
    c.sConnect += QStringLiteral("UID=") + l.uid + QStringLiteral(";PWD=") + l.pwd + QStringLiteral(";");
    if (!l.database.isEmpty()) c.sConnect += QStringLiteral("Database=") + l.database + QStringLiteral(";");
    c.sDAOConnect = QStringLiteral("ODBC;DSN=") + c.sDSN + QStringLiteral(";") + c.sConnect;
    return c;
}

// sConnect never holds the source name, so it is put in front here: "DSN=Shop;UID=u;PWD=p;". An
// empty sDSN means sConnect already names the driver.
QString driverConnectText(const OdbcConnection& c) {
    return c.sDSN.isEmpty() ? c.sConnect : QStringLiteral("DSN=") + c.sDSN + QStringLiteral(";") + c.sConnect;
}

}  // namespace biz::tools
