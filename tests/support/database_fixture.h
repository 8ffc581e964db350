#pragma once
// A program folder whose databases are open, as after the start-up's OpenDatabases: the shipped
// SysNC.mdb, Temp.mdb and Only.mdb (or, before the build ships them, small ones made here with
// the tables the program reads), Only.mdb held exclusively, and a business database that the
// first opening created and seeded. Tests that need the databases derive from DatabaseTest.

#include "dao/dao.h"
#include "tests/support/program_fixture.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// Makes SysNC.mdb, Temp.mdb and Only.mdb in `folder` with the tables the program reads and the
// rows a first start needs (the business database at ".\DataVOV.mdb", to be created at the first
// opening), protected by `password` (Only.mdb has none). Existing files are left alone.
void makeProgramDatabases(const QString& folder, const QString& password);

// Every row of a query as text (Null as "<Null>"), one list of column texts per row; `parameters`
// are the values of its "?".
QList<QStringList> queryRows(dao::Database& db, const QString& sql, const QList<runtime::Variant>& parameters = {});
// Every table of a database, its columns and rows, as one text: equal texts mean equal contents.
QString snapshot(dao::Database& db);


class DatabaseTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    dao::Database& sysDb();
    dao::Database& tempDb();
    dao::Database& dataDb();
    dao::Database& onlyDb();

    // The Shape of the first SysInIs row of the section and key; "<none>" when there is none.
    QString setting(const QString& section, const QString& key);
    // Adds or replaces (every row of) a SysInIs row.
    void putSetting(const QString& section, const QString& key, const QString& shape);
    // Runs a statement on SysNC.mdb or the business database, with the values of its "?".
    void sys(const QString& sql, const QList<runtime::Variant>& parameters = {});
    void data(const QString& sql, const QList<runtime::Variant>& parameters = {});
    // Number of rows a query yields.
    int count(dao::Database& db, const QString& sql, const QList<runtime::Variant>& parameters = {});
};

}  // namespace testsupport

using testsupport::DatabaseTest;
using testsupport::queryRows;
using testsupport::snapshot;
