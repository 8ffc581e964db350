// Files as a shop's disk leaves them: repair of damaged files, and the log of an earlier file
// lying where a new one is made.
#include "dao_test_util.h"

#include "dao/file_damage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

using namespace dao;
using namespace daotest;
using dao::testing::Damage;

namespace {

class Repair : public DaoTest {
protected:
    QString file;
    const int rows = 1000;

    // T: enough rows for many pages, written last so that its pages end the file; U: a few rows
    // under an index of one page.
    void makeFile(const QString& name = QStringLiteral("t.mdb")) {
        file = path(name);
        auto db = create(name, QStringLiteral("pw"));
        addTable(*db, QStringLiteral("U"), {field(QStringLiteral("K"), dbText, 10)});
        addTable(*db, QStringLiteral("T"), {field(QStringLiteral("K"), dbText, 40), field(QStringLiteral("N"), dbLong)});
        db->Execute(QStringLiteral("Create Index UK On U (K)"));
        for (int i = 1; i <= 20; ++i) db->Execute(QStringLiteral("Insert Into U (K) Values ('K%1')").arg(i, 4, 10, QLatin1Char('0')));
        Transaction t(*db);
        auto rs = db->OpenRecordset(QStringLiteral("T"), dbOpenTable);
        for (int i = 1; i <= rows; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("K"), QStringLiteral("row %1 of the table").arg(i));
            rs->SetValue(QStringLiteral("N"), i);
            rs->Update();
        }
        rs->Close();
        t.commit();
    }
    DatabasePtr open() { return DBEngine::OpenDatabase(file, false, false, QStringLiteral(";pwd=pw")); }
    long count(const QString& sql) { return open()->OpenRecordset(sql)->Fields(0).Value().toLong(); }
    QStringList leftovers() const {
        return QDir(dir.path()).entryList({QStringLiteral("*.repairing*"), QStringLiteral("*.compacting*")}, QDir::Files);
    }
};

TEST_F(Repair, EachDamageIsRepairedAsFarAsTheRowsAllow) {
    const struct {
        const char* what;
        std::optional<Damage> damage;
        bool indexesRebuilt, rebuiltFromRows;
    } cases[] = {
        {"sound", std::nullopt, false, false},
        {"index out of step", Damage::IndexOutOfStep, true, false},
        {"page overwritten", Damage::PageOverwritten, false, true},
        {"file cut short", Damage::FileCutShort, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(QStringLiteral("case%1.mdb").arg(++n));
        int lost = 0;
        if (c.damage) lost = dao::testing::damageDatabase(file, *c.damage, c.damage == Damage::IndexOutOfStep ? QStringLiteral("U") : QStringLiteral("T"));
        if (c.damage != Damage::IndexOutOfStep) EXPECT_EQ(lost > 0, c.damage.has_value());
        const RepairReport report = DBEngine::RepairDatabase(file);
        EXPECT_EQ(report.indexesRebuilt, c.indexesRebuilt);
        EXPECT_EQ(report.rebuiltFromRows, c.rebuiltFromRows);
        if (c.rebuiltFromRows) {
            ASSERT_EQ(report.losses.size(), 1u);
            EXPECT_EQ(report.losses[0].table, QStringLiteral("T"));
            EXPECT_EQ(report.losses[0].rowsLost, lost);
            EXPECT_EQ(report.losses[0].rowsRead, rows - lost);
            EXPECT_EQ(report.damagedCopy, file + QStringLiteral(".damaged"));
            EXPECT_TRUE(QFile::exists(report.damagedCopy));
        } else {
            EXPECT_TRUE(report.losses.empty());
            EXPECT_TRUE(report.damagedCopy.isEmpty());
        }
        EXPECT_TRUE(report.objectsNotRebuilt.isEmpty());
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
        // The repaired file: its password, every readable row, indexes that find them, and it
        // takes new rows with numbers never given before.
        EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(file); }), 3031);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From T")), rows - lost);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From U Where K = 'K0001'")), 1);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From U")), 20);
        auto db = open();
        db->Execute(QStringLiteral("Insert Into T (K, N) Values ('after', 0)"));
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From T Where K = 'after'")), 1);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From T Where N = 0")), 1);
        // A second repair passes as a sound one.
        db->Close();
        const RepairReport again = DBEngine::RepairDatabase(file);
        EXPECT_FALSE(again.indexesRebuilt || again.rebuiltFromRows);
    }
}

TEST_F(Repair, ASecondDamagedOriginalIsKeptBesideTheFirst) {
    makeFile();
    dao::testing::damageDatabase(file, Damage::PageOverwritten, QStringLiteral("T"));
    EXPECT_EQ(DBEngine::RepairDatabase(file).damagedCopy, file + QStringLiteral(".damaged"));
    // The repaired file has its pages anew: damaged again, repaired again.
    const long before = count(QStringLiteral("Select Count(*) From T"));
    const int lost = dao::testing::damageDatabase(file, Damage::PageOverwritten, QStringLiteral("T"));
    const RepairReport second = DBEngine::RepairDatabase(file);
    EXPECT_EQ(second.damagedCopy, file + QStringLiteral(".damaged2"));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".damaged")));
    ASSERT_EQ(second.losses.size(), 1u);
    EXPECT_EQ(second.losses[0].rowsRead, before - lost);
    // Counted by the missing row numbers: those lost the first time may count again.
    EXPECT_GE(second.losses[0].rowsLost, lost);
}

TEST_F(Repair, AFileThatCannotBeReadAtAllStaysAsItWas) {
    makeFile();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(100);
    f.write(QByteArray(4096 - 100, char(0x5A)));  // the catalogue's own page
    f.close();
    const QByteArray before = [&] {
        QFile g(file);
        g.open(QIODevice::ReadOnly);
        return g.readAll();
    }();
    EXPECT_EQ(errorOf([&] { DBEngine::RepairDatabase(file); }), 3049);
    QFile g(file);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), before);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged")));
}

// ---------------------------------------------------------------- an earlier file's log

TEST_F(Repair, AnEarlierFilesLogBesideANewFileIsNotReadAsItsOwn) {
    // A file of 30 transactions whose log is copied away before it is checkpointed.
    auto earlier = create(QStringLiteral("earlier.mdb"), QStringLiteral("pw"));
    addTable(*earlier, QStringLiteral("Earlier"), {field(QStringLiteral("N"), dbLong)});
    for (int i = 1; i <= 30; ++i) earlier->Execute(QStringLiteral("Insert Into Earlier (N) Values (%1)").arg(i));
    const QString log = path(QStringLiteral("earlier.mdb-wal"));
    ASSERT_TRUE(QFileInfo(log).size() > 0);
    // The source of the compaction: 200 rows.
    auto source = create(QStringLiteral("source.mdb"), QStringLiteral("pw"));
    addTable(*source, QStringLiteral("Source"), {field(QStringLiteral("N"), dbLong)});
    {
        Transaction t(*source);
        for (int i = 1; i <= 200; ++i) source->Execute(QStringLiteral("Insert Into Source (N) Values (%1)").arg(i));
        t.commit();
    }
    source->Close();

    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        const char* table;  // what the new file holds
        long rows;
    } cases[] = {
        {"CreateDatabase", [&](const QString& p) { DBEngine::CreateDatabase(p, QString::fromLatin1(dbLangGeneral) + QStringLiteral(";pwd=pw")); }, "MSysInfo", -1},
        {"CompactDatabase", [&](const QString& p) { DBEngine::CompactDatabase(path(QStringLiteral("source.mdb")), p, QString(), 0, QStringLiteral(";pwd=pw")); }, "Source", 200},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = path(QStringLiteral("new%1.mdb").arg(++n));
        ASSERT_TRUE(QFile::copy(log, target + QStringLiteral("-wal")));
        c.make(target);
        auto db = DBEngine::OpenDatabase(target, false, false, QStringLiteral(";pwd=pw"));
        EXPECT_FALSE(db->TableDefs().Exists(QStringLiteral("Earlier")));
        if (c.rows >= 0)
            EXPECT_EQ(db->OpenRecordset(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(c.table)))->Fields(0).Value().toLong(), c.rows);
    }
    // A log that a connection still holds is not removed: the name is refused as in use.
    const QString held = path(QStringLiteral("held.mdb"));
    auto holder = create(QStringLiteral("held.mdb"), QStringLiteral("pw"));
    holder->Execute(QStringLiteral("Create Table X (N Long)"));
    ASSERT_TRUE(QFile::remove(held));
    EXPECT_EQ(errorOf([&] { DBEngine::CreateDatabase(held, QString::fromLatin1(dbLangGeneral)); }), 3045);
    EXPECT_FALSE(QFile::exists(held));
}

}  // namespace
