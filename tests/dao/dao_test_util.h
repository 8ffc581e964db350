#pragma once
// Shared fixtures of the engine-layer tests: a fresh folder per test and a small database in it.

#include "dao/dao.h"
#include "dao/dao_session.h"
#include "runtime/session_handle.h"
#include "tests/support/test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

namespace daotest {

// The server the business-database tests run on as well, empty when they run on the file only.
inline QString testServer() { return testsupport::testServer().value_or(QString()); }

// `address` with its database replaced by `database`.
inline QString withDatabase(const QString& address, const QString& database) {
    return testsupport::serverDatabaseAddress(address, database);
}

// Runs a statement of the server's own on its maintenance database (the address's).
inline void onServer(const QString& sql) {
    PGconn* c = PQconnectdb(testServer().toUtf8().constData());
    PQclear(PQexec(c, sql.toUtf8().constData()));
    PQfinish(c);
}

// True when `db` is a database on a server.
inline bool servedByServer(dao::Database& db) { return db.Name().startsWith(QLatin1String("postgresql://")); }

class DaoTest : public ::testing::Test {
protected:
    // The layer as it stands alone: a busy error reaches the caller, no program waits for the
    // lock with its message.
    DaoTest() {
        if (dao::DaoSession* session = runtime::SessionHandle::part<dao::DaoSession>()) session->setBusyWait(nullptr);
    }
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // The databases made on the server by this test, dropped after it.
    QStringList serverDatabases;

    void TearDown() override {
        for (const QString& d : serverDatabases)
            onServer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(d));
    }

    // The cases that hold alike on either engine set it: their databases are made on the server
    // when one is given. The others check what only a file has and stay on the file, unless
    // BIZ_TEST_EVERY_CASE_ON_SERVER asks to see how far every case goes on the server.
    bool onBothEngines = qEnvironmentVariableIsSet("BIZ_TEST_EVERY_CASE_ON_SERVER");

    // Where a new business database of the test goes: a file of the test's folder, or for a case of
    // both engines with a server given, a fresh database on it.
    QString where(const QString& name) {
        if (!onBothEngines || testServer().isEmpty()) return path(name);
        static int made = 0;
        const QString d = QStringLiteral("biz_test_%1_%2_%3")
                              .arg(getpid())
                              .arg(++made)
                              .arg(QString(name).remove(QLatin1Char('.')).toLower());
        serverDatabases << d;
        return withDatabase(testServer(), d);
    }

    dao::DatabasePtr create(const QString& name = QStringLiteral("t.mdb"), const QString& pwd = QString()) {
        QString locale = QString::fromLatin1(dao::dbLangGeneral);
        if (!pwd.isNull()) locale += QStringLiteral(";pwd=") + pwd;
        return dao::DBEngine::CreateDatabase(where(name), locale);
    }

    // A table made the way the system makes them: field by field with every property.
    static void addTable(dao::Database& db, const QString& name, const std::vector<dao::FieldDef>& fields) {
        dao::TableDef t = db.CreateTableDef(name);
        for (const auto& f : fields) t.AppendField(f);
        db.TableDefs().Append(t);
    }

    static dao::FieldDef field(const QString& name, int type, int size = 0, const QString& def = QString(),
                               int attributes = -1) {
        dao::FieldDef f = dao::TableDef().CreateField(name, type, size);
        if (attributes >= 0) f.Attributes = attributes;
        f.DefaultValue = def;
        return f;
    }
};

// The rows of a query (a snapshot) as "v1|v2|..." lines, Null shown as "<null>".
inline QStringList rowsOf(dao::Database& db, const QString& sql) {
    QStringList out;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    while (!rs->Eof()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const runtime::Variant v = rs->Fields(i).Value();
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
        rs->MoveNext();
    }
    return out;
}

// The Jet error number `f` raises, 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const dao::DaoError& e) {
        return e.number();
    }
    return 0;
}

// Runs `f` in a child process and returns its result (an error number, 0 for success): the
// child is another process for every lock the engine takes.
inline int inChildProcess(const std::function<int()>& f) {
    const pid_t pid = fork();
    if (pid == 0) {
        int rc = 255;
        try {
            rc = f();
        } catch (...) {
        }
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An error number squeezed into an exit status (3356 -> 56 ...): the last two digits are enough
// to tell the Jet busy and lock numbers apart.
inline int childCode(int number) { return number % 100; }

// The bytes of `file` as they are on the disk; empty when it cannot be read.
inline QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The logs moved aside beside `file`.
inline QStringList setAside(const QString& file) {
    const QFileInfo fi(file);
    return fi.dir().entryList({fi.fileName() + QStringLiteral("-wal.set-aside-*")}, QDir::Files);
}

}  // namespace daotest
