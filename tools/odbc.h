#pragma once
// ODBC data sources: the workstation's driver manager behind an interface (the real one is
// unixODBC's), the two lists of the data-source choice with their rule, and the connection
// texts composed from the log-on fields.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace biz::tools {

struct OdbcSource {
    QString name;
    QString driver;  // the description the driver manager gives: the driver's name
};

// The rows a statement returned over ODBC: the column names and every row as texts (a Null as
// an empty text).
struct OdbcRows {
    QStringList columns;
    QList<QStringList> rows;
};

class OdbcDriverManager {
public:
    virtual ~OdbcDriverManager() = default;
    // The data sources, in the driver manager's order; nothing when no environment can be had.
    virtual std::optional<QList<OdbcSource>> dataSources() = 0;
    // Connects with `connect` (no prompt), runs `sql` and returns its rows; throws OdbcError.
    virtual OdbcRows run(const QString& connect, const QString& sql) = 0;
};

class OdbcError : public std::runtime_error {
public:
    explicit OdbcError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// unixODBC's driver manager: it reads odbc.ini and odbcinst.ini where ODBCINI and ODBCSYSINI say.
class SystemOdbc : public OdbcDriverManager {
public:
    std::optional<QList<OdbcSource>> dataSources() override;
    OdbcRows run(const QString& connect, const QString& sql) override;
};

inline const QString kNoDataSource = QStringLiteral("（无）");

// The two drop-down lists: "（无）" then the names ascending (blank names left out), and each
// driver once, ascending.
struct DsnLists {
    QStringList dataSources;
    QStringList drivers;
};
DsnLists dsnsAndDrivers(OdbcDriverManager& odbc);
// The choice rule: the server box and the driver list are enabled only with "（无）".
inline bool serverAndDriverEnabled(const QString& chosen) { return chosen == kNoDataSource; }

struct OdbcLogOn {
    int dsnIndex = 0;  // position in the data-source list; 0 "（无）"
    QString dsn, uid, pwd, database, driver, server;
};
struct OdbcConnection {
    QString sDSN, sConnect, sDAOConnect;
};
OdbcConnection composeConnection(const OdbcLogOn& logOn);
// The connection text a driver manager takes for the composed texts: the data source, or the
// driver and server, then the attributes.
QString driverConnectText(const OdbcConnection& c);

}  // namespace biz::tools
