// The tests' server: where BIZ_TEST_SERVER points, the address of a database on it, and the fresh
// database each test gets there and loses after it.
#include "tests/support/test_server.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using testsupport::FreshServerDatabase;
using testsupport::serverDatabaseAddress;
using testsupport::testServer;

// Sets BIZ_TEST_SERVER for a scope and puts back what was there.
class ServerVariable {
public:
    // The members are filled in before the body touches the variable. had_ keeps a variable set to
    // nothing apart from one that was not set, so the destructor can put back either state.
    explicit ServerVariable(const std::optional<QByteArray>& value)
        : had_(qEnvironmentVariableIsSet("BIZ_TEST_SERVER")), old_(qgetenv("BIZ_TEST_SERVER")) {
        if (value) qputenv("BIZ_TEST_SERVER", *value);
        else qunsetenv("BIZ_TEST_SERVER");
    }
    ~ServerVariable() {
        if (had_) qputenv("BIZ_TEST_SERVER", old_);
        else qunsetenv("BIZ_TEST_SERVER");
    }

private:
    bool had_;
    QByteArray old_;
};

// A variable that is unset, empty or only blanks must give no server; a real address must come
// back unchanged.
TEST(TestServer, IsNamedByTheEnvironmentOrIsNone) {
    const struct {
        std::optional<QByteArray> variable;
        std::optional<QString> server;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QByteArray(""), std::nullopt},
        {QByteArray("  "), std::nullopt},
        {QByteArray("postgresql://postgres@/postgres?host=/tmp/biz-pg.ab12"),
         QStringLiteral("postgresql://postgres@/postgres?host=/tmp/biz-pg.ab12")},
    };
    for (const auto& c : cases) {
        // The guard dies at the end of each round, so every case starts from the environment the
        // test was run with.
        const ServerVariable set(c.variable);
        EXPECT_EQ(testServer().value_or(QStringLiteral("<none>")).toStdString(),
                  c.server.value_or(QStringLiteral("<none>")).toStdString())
            << (c.variable ? c.variable->constData() : "(unset)");
    }
}

// The database takes the place of the path, or is put in where there is none: at the end, or
// before the question mark when parameters follow. Slashes written as %2F belong to the host and
// must not be taken for the start of the path.
TEST(TestServer, AnAddressNamesTheDatabaseAndKeepsTheRest) {
    const struct {
        const char* server;
        const char* address;
    } cases[] = {
        {"postgresql://postgres@/postgres?host=/tmp/biz-pg.ab12", "postgresql://postgres@/biz_t?host=/tmp/biz-pg.ab12"},
        {"postgresql://shop@db.example:5433/postgres", "postgresql://shop@db.example:5433/biz_t"},
        {"postgresql://shop@db.example:5433", "postgresql://shop@db.example:5433/biz_t"},
        {"postgresql://shop@db.example:5433?sslmode=disable", "postgresql://shop@db.example:5433/biz_t?sslmode=disable"},
        {"postgresql://shop:secret@[::1]:5432/postgres?connect_timeout=5&application_name=x",
         "postgresql://shop:secret@[::1]:5432/biz_t?connect_timeout=5&application_name=x"},
        {"postgresql://%2Ftmp%2Fbiz-pg.ab12/postgres", "postgresql://%2Ftmp%2Fbiz-pg.ab12/biz_t"},
        {"postgres:///postgres?host=/tmp/x", "postgres:///biz_t?host=/tmp/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serverDatabaseAddress(QString::fromUtf8(c.server), QStringLiteral("biz_t")).toStdString(), c.address);
}

TEST(TestServer, AServerThatCannotBeReachedIsReportedInItsOwnWords) {
    // This needs no server: the folder does not exist, so libpq fails on its own when it looks for
    // the socket there.
    try {
        FreshServerDatabase db(QStringLiteral("postgresql://nobody@/postgres?host=/nonexistent-folder"));
        // Reached only if the constructor did not throw.
        FAIL() << "made " << db.name().toStdString();
    } catch (const std::runtime_error& e) {
        // The address gives no port, so the expected socket file carries libpq's default one.
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/.s.PGSQL.5432"), std::string::npos) << e.what();
    }
}

// A connection to `address` and the first value of each query's single row.
class Client {
public:
    // PQconnectdb hands back an object for a failed connection too, and that object must also be
    // finished. Holding one therefore proves nothing; ask connected().
    explicit Client(const QString& address) : c_(PQconnectdb(address.toUtf8().constData()), &PQfinish) {}
    bool connected() const { return PQstatus(c_.get()) == CONNECTION_OK; }
    // A failure comes back as text, so the comparison in the test prints the server's message. A
    // query that succeeds with no row or with several also ends there, with nothing after the
    // colon.
    std::string value(const QString& sql) const {
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c_.get(), sql.toUtf8().constData()), &PQclear);
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1)
            return std::string("<failed: ") + PQerrorMessage(c_.get()) + ">";
        // The text belongs to the result, so it is copied into the string before the result is
        // cleared.
        return PQgetvalue(r.get(), 0, 0);
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> c_;
};

// On the server only (scripts/test.sh runs the suites named Engine... there).
TEST(EngineTestServer, EachTestGetsAnEmptyDatabaseOfItsOwnDroppedAfterIt) {
    const std::optional<QString> server = testServer();
    if (!server) GTEST_SKIP() << "BIZ_TEST_SERVER names no server";
    // Stays on the server's own database, outside the block, so it can still look after both new
    // databases are gone.
    const Client admin(*server);
    ASSERT_TRUE(admin.connected());
    // A count gives one row even when nothing matches, which is what value() asks for.
    const QString exists = QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'");

    QString first;
    // Declared outside the block so that it outlives the database it connects to; the drop then
    // has to succeed against an open session.
    std::optional<Client> inside;
    {
        const FreshServerDatabase one(*server);
        // Two at the same time from one process, so their names must differ.
        const FreshServerDatabase other(*server);
        first = one.name();
        EXPECT_NE(one.name(), other.name());

        inside.emplace(one.address());
        ASSERT_TRUE(inside->connected()) << one.address().toStdString();
        EXPECT_EQ(inside->value(QStringLiteral("SELECT current_database()")), one.name().toStdString());
        EXPECT_EQ(inside->value(QStringLiteral("SELECT pg_encoding_to_char(encoding) || ' ' || datcollate || ' ' || "
                                               "datctype FROM pg_database WHERE datname = current_database()")),
                  "UTF8 C C");
        // Nothing of the server's template1 or of an earlier test: no table, no function.
        EXPECT_EQ(inside->value(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                               "c.relnamespace WHERE n.nspname NOT IN ('pg_catalog', "
                                               "'information_schema', 'pg_toast')")),
                  "0");
        // Only the public schema is counted, because the server's built-in functions live in
        // pg_catalog.
        EXPECT_EQ(inside->value(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = "
                                               "p.pronamespace WHERE n.nspname = 'public'")),
                  "0");
        EXPECT_EQ(admin.value(exists.arg(one.name())), "1");
    }
    // Gone, though a connection was still open on it.
    EXPECT_EQ(admin.value(exists.arg(first)), "0");
}

}  // namespace
