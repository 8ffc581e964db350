#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUrl>

#include <libpq-fe.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

struct ConnectionCloser {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;

// A connection to the server's own database; a server that does not answer is given up after a
// bounded wait rather than hanging the test.
Connection connectTo(const QString& address) {
    const QByteArray uri = address.toUtf8();
    const char* keywords[] = {"dbname", "connect_timeout", nullptr};
    const char* values[] = {uri.constData(), "10", nullptr};
    Connection c(PQconnectdbParams(keywords, values, 1));
    if (!c || PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error("cannot reach the test server " + uri.toStdString() + ": " +
                                 (c ? PQerrorMessage(c.get()) : "out of memory"));
    return c;
}

// Runs a statement that returns no rows; the server's message when it fails.
QString run(PGconn* c, const QString& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c, sql.toUtf8().constData()), &PQclear);
    if (r && PQresultStatus(r.get()) == PGRES_COMMAND_OK) return QString();
    return QString::fromUtf8(PQerrorMessage(c)).trimmed();
}

// Unique among the test programs running at once against one server, and among the databases of
// one program; a lower-case identifier, well within the server's 63 bytes.
QString uniqueName() {
    static std::atomic<int> made{0};
    return QStringLiteral("biz_test_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(++made)
        .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

}  // namespace

std::optional<QString> testServer() {
    const QString server = qEnvironmentVariable("BIZ_TEST_SERVER").trimmed();
    if (server.isEmpty()) return std::nullopt;
    return server;
}

QString serverDatabaseAddress(const QString& address, const QString& database) {
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    const qsizetype authority = scheme < 0 ? 0 : scheme + 3;
    qsizetype query = address.indexOf(QLatin1Char('?'), authority);
    if (query < 0) query = address.size();
    // The path begins at the first slash after the authority (a host given in brackets or
    // percent-encoded holds none).
    qsizetype path = address.indexOf(QLatin1Char('/'), authority);
    if (path < 0 || path > query) path = query;
    return address.left(path) + QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(database)) +
           address.mid(query);
}

FreshServerDatabase::FreshServerDatabase(const QString& server)
    : server_(server), name_(uniqueName()), address_(serverDatabaseAddress(server, name_)) {
    const Connection c = connectTo(server_);
    const QString error = run(c.get(), QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' "
                                                      "LC_COLLATE 'C' LC_CTYPE 'C'")
                                           .arg(name_));
    if (!error.isEmpty())
        throw std::runtime_error("cannot create the test database " + name_.toStdString() + ": " + error.toStdString());
}

FreshServerDatabase::~FreshServerDatabase() {
    try {
        const Connection c = connectTo(server_);
        const QString error = run(c.get(), QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_));
        if (!error.isEmpty())
            std::fprintf(stderr, "cannot drop the test database %s: %s\n", qPrintable(name_), qPrintable(error));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot drop the test database %s: %s\n", qPrintable(name_), e.what());
    }
}

}  // namespace testsupport
