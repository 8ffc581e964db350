#pragma once
// The PostgreSQL server the business-database tests also run on, and a fresh database there per
// test. The server is named by BIZ_TEST_SERVER, a libpq address of a role that may create
// databases: postgresql://user@host:port/postgres, or postgresql://user@/postgres?host=<socket
// folder> (scripts/pg_test_server.sh starts a throwaway one and sets it).

#include <QString>
#include <optional>

namespace testsupport {

// BIZ_TEST_SERVER, or nothing when it is unset or empty: the tests then run on the file only.
std::optional<QString> testServer();

// `address` (a libpq address in the URI form) with its database replaced by `database`, or given
// one when it names none; the user, host, port and options stay as they are.
QString serverDatabaseAddress(const QString& address, const QString& database);

// A uniquely named empty database on a server, made from template0 with UTF-8 and the C
// collation (the text order is then the layer's own, not the server's locale), and dropped when
// this goes, connections still on it ended. Raises std::runtime_error with the server's words when
// the database cannot be made.
class FreshServerDatabase {
public:
    explicit FreshServerDatabase(const QString& server);
    ~FreshServerDatabase();
    FreshServerDatabase(const FreshServerDatabase&) = delete;
    FreshServerDatabase& operator=(const FreshServerDatabase&) = delete;

    const QString& name() const { return name_; }
    // Where the database is, in the server's address form: what a test opens or creates.
    const QString& address() const { return address_; }

private:
    QString server_;
    QString name_;
    QString address_;
};

}  // namespace testsupport
