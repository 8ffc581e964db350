// ODBC through the real driver manager, with a private configuration of two data sources on the
// SQLite driver: the lists, the composed texts, and a statement run over a composed connection.
// A driver manager without an environment gives "（无）" alone.

#include "tests/support/program_fixture.h"
#include "tools/odbc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace biz::tools;

namespace {

// Used twice: SetUp skips the test when this file is absent, and the same path goes into
// odbcinst.ini as the driver to load.
const QString kDriverLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");

// The nullopt differs from an empty list: it stands for a driver manager that could not be asked
// at all. run() throws, so a listing that tried a statement would fail the test.
class NoEnvironment : public OdbcDriverManager {
public:
    std::optional<QList<OdbcSource>> dataSources() override { return std::nullopt; }
    OdbcRows run(const QString&, const QString&) override { throw OdbcError(QStringLiteral("none")); }
};

// Hands back the sources in the order given, so any sorting or merging seen in the result is the
// work of dsnsAndDrivers().
class ListedSources : public OdbcDriverManager {
public:
    QList<OdbcSource> sources;
    std::optional<QList<OdbcSource>> dataSources() override { return sources; }
    OdbcRows run(const QString&, const QString&) override { return {}; }
};

class OdbcTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The skip leaves SetUp here, and gtest then passes over the test body.
        if (!QFileInfo::exists(kDriverLibrary)) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        dir_ = scratch() + QStringLiteral("odbc/");
        QDir().mkpath(dir_);
        data_ = scratch() + QStringLiteral("rows.db");
        dao::DatabasePtr db = dao::DBEngine::CreateDatabase(data_, QString::fromLatin1(dao::dbLangGeneral));
        db->Execute(QStringLiteral("Create Table T (A Text(10))"));
        db->Execute(QStringLiteral("Insert Into T (A) Values ('一')"));
        db->Execute(QStringLiteral("Insert Into T (A) Values ('two')"));
        db->Close();
        write(QStringLiteral("odbcinst.ini"), QStringLiteral("[SQLite3]\nDescription=SQLite3\nDriver=%1\n").arg(kDriverLibrary));
        // Zeta is written before Alpha, so a list in file order would fail the test. The one arg()
        // fills both %1 marks, giving two sources over the same database.
        write(QStringLiteral("odbc.ini"), QStringLiteral("[Zeta]\nDriver=SQLite3\nDatabase=%1\n\n[Alpha]\nDriver=SQLite3\nDatabase=%1\n").arg(data_));
        oldSys_ = qgetenv("ODBCSYSINI");
        oldIni_ = qgetenv("ODBCINI");
        // unixODBC looks for odbcinst.ini in the ODBCSYSINI folder and takes ODBCINI as the path
        // of the user's odbc.ini. Both are set before the test body makes its SystemOdbc.
        qputenv("ODBCSYSINI", QFile::encodeName(dir_));
        qputenv("ODBCINI", QFile::encodeName(dir_ + QStringLiteral("odbc.ini")));
    }
    void TearDown() override {
        qputenv("ODBCSYSINI", oldSys_);
        qputenv("ODBCINI", oldIni_);
        ProgramFolderTest::TearDown();
    }
    void write(const QString& name, const QString& text) {
        QFile f(dir_ + name);
        // ASSERT_TRUE needs a function returning void, and a failure returns from write() alone,
        // not from SetUp.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QString dir_, data_;
    QByteArray oldSys_, oldIni_;
};

TEST_F(OdbcTest, ListsTheSourcesAndRunsOverAComposedConnection) {
    SystemOdbc odbc;
    const DsnLists lists = dsnsAndDrivers(odbc);
    EXPECT_EQ(lists.dataSources, (QStringList{QStringLiteral("（无）"), QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
    // Both sources name SQLite3, and it is listed once.
    EXPECT_EQ(lists.drivers, QStringList{QStringLiteral("SQLite3")});

    // No source is chosen, so the text takes the driver form, in which an empty DSN, server, user
    // and password still keep their places.
    OdbcLogOn byDriver;
    byDriver.driver = lists.drivers.first();
    byDriver.database = data_;
    const OdbcConnection c = composeConnection(byDriver);
    EXPECT_EQ(c.sDAOConnect, QStringLiteral("ODBC;DSN=;Driver=SQLite3;Server=;UID=;PWD=;Database=") + data_ + QStringLiteral(";"));
    // Ordering by rowid gives the order of insertion; the first row also takes a non-ASCII
    // character through the driver and back.
    const OdbcRows rows = odbc.run(driverConnectText(c), QStringLiteral("SELECT A FROM T ORDER BY rowid"));
    EXPECT_EQ(rows.columns, QStringList{QStringLiteral("A")});
    EXPECT_EQ(rows.rows, (QList<QStringList>{{QStringLiteral("一")}, {QStringLiteral("two")}}));

    // Index 1 is Alpha's place in the list, after "（无）" at 0. No database is given: the source's
    // own entry in odbc.ini supplies it.
    OdbcLogOn bySource;
    bySource.dsnIndex = 1;
    bySource.dsn = QStringLiteral("Alpha");
    EXPECT_EQ(odbc.run(driverConnectText(composeConnection(bySource)), QStringLiteral("SELECT COUNT(*) FROM T")).rows,
              (QList<QStringList>{{QStringLiteral("2")}}));

    EXPECT_THROW(odbc.run(QStringLiteral("DSN=Missing;"), QStringLiteral("SELECT 1")), OdbcError);
}

TEST(OdbcLists, WithoutEnvironmentOrWithBlankNamesAndSharedDrivers) {
    NoEnvironment none;
    const DsnLists empty = dsnsAndDrivers(none);
    EXPECT_EQ(empty.dataSources, QStringList{QStringLiteral("（无）")});
    EXPECT_TRUE(empty.drivers.isEmpty());

    ListedSources listed;
    // The source with a blank name is dropped together with its driver D9. The names b, a, c come
    // out sorted, and D2, shared by b and c, appears once.
    listed.sources = {{QStringLiteral("b"), QStringLiteral("D2")}, {QStringLiteral("  "), QStringLiteral("D9")},
                      {QStringLiteral("a"), QStringLiteral("D1")}, {QStringLiteral("c"), QStringLiteral("D2")}};
    const DsnLists lists = dsnsAndDrivers(listed);
    EXPECT_EQ(lists.dataSources, (QStringList{QStringLiteral("（无）"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(lists.drivers, (QStringList{QStringLiteral("D1"), QStringLiteral("D2")}));
    EXPECT_TRUE(serverAndDriverEnabled(QStringLiteral("（无）")));
    EXPECT_FALSE(serverAndDriverEnabled(QStringLiteral("a")));
}

// The values stand in the order index, source, user, password, database, driver, server. Index 0
// gives the driver form. Index 2 gives the source form, which leaves out the driver "x" and server
// "y" though they are filled in. UID and PWD are written even when empty, Database when it has a
// value.
TEST(OdbcLogOnTexts, CompositionTable) {
    struct Case {
        OdbcLogOn logOn;
        QString dao;
    } cases[] = {
        {{0, {}, {}, {}, {}, QStringLiteral("SQL Server"), QStringLiteral("srv")},
         QStringLiteral("ODBC;DSN=;Driver=SQL Server;Server=srv;UID=;PWD=;")},
        {{2, QStringLiteral("Sales"), QStringLiteral("u"), QStringLiteral("p"), {}, QStringLiteral("x"), QStringLiteral("y")},
         QStringLiteral("ODBC;DSN=Sales;UID=u;PWD=p;")},
        {{2, QStringLiteral("Sales"), {}, {}, QStringLiteral("db1"), {}, {}},
         QStringLiteral("ODBC;DSN=Sales;UID=;PWD=;Database=db1;")},
    };
    for (const Case& c : cases) EXPECT_EQ(composeConnection(c.logOn).sDAOConnect, c.dao);
}

}  // namespace
