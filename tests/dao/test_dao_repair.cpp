// Files as a shop's disk leaves them: repair of damaged files, and the log of an earlier file
// lying where a new one is made.
#include "dao_test_util.h"

#include "dao/testing/file_damage.h"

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
    const int rows = 3000;

    // T: enough rows for most of the file's pages, written last so that its pages end the file;
    // U: a few rows under an index of one page.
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


void cutTo(const QString& name, qint64 size) { ASSERT_TRUE(QFile::resize(name, size)); }

void overwrite(const QString& name, qint64 at, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(at));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

constexpr qint64 kPage = 4096;

// Every damage ends: the file is repaired as far as its rows allow, or refused with the engine's
// error and left as it was. Whatever the repair wrote, the original stays beside it byte for byte.
TEST_F(Repair, EachDamageEndsWithTheRowsThatCanBeReadAndTheOriginalKept) {
    enum Outcome { Compacted, IndexesRebuilt, RebuiltFromRows, Refused };
    const struct {
        const char* what;
        // Does the damage; gives the number of T's rows it makes unreadable, -1 when the layout
        // decides (the rows read and lost then add up to all of them).
        std::function<int(const QString&)> damage;
        Outcome outcome;
        int error;  // the engine's error when it is refused
    } cases[] = {
        {"sound", [](const QString&) { return 0; }, Compacted, 0},
        {"index out of step", [](const QString& f) { dao::testing::damageDatabase(f, Damage::IndexOutOfStep, QStringLiteral("U")); return 0; }, IndexesRebuilt, 0},
        {"page overwritten", [](const QString& f) { return dao::testing::damageDatabase(f, Damage::PageOverwritten, QStringLiteral("T")); }, RebuiltFromRows, 0},
        {"last page cut off", [](const QString& f) { return dao::testing::damageDatabase(f, Damage::FileCutShort, QStringLiteral("T")); }, RebuiltFromRows, 0},
        // Cells read as zeros are rows numbered 0, out of order.
        {"torn pages", [](const QString& f) { return dao::testing::damageDatabase(f, Damage::TornPages, QStringLiteral("T")); }, RebuiltFromRows, 0},
        {"cut inside a page between two rows", [](const QString& f) { return dao::testing::damageDatabase(f, Damage::CutInsidePage, QStringLiteral("T")); }, RebuiltFromRows, 0},
        {"cut to half", [](const QString& f) { cutTo(f, QFileInfo(f).size() / 2); return -1; }, RebuiltFromRows, 0},
        {"cut by three pages", [](const QString& f) { cutTo(f, QFileInfo(f).size() - 3 * kPage); return -1; }, RebuiltFromRows, 0},
        // The last byte of the file is one of the row first written into its last page.
        {"cut by one byte", [](const QString& f) { cutTo(f, QFileInfo(f).size() - 1); return 0; }, RebuiltFromRows, 0},
        {"cut inside the first page", [](const QString& f) { cutTo(f, 1000); return -1; }, Refused, 3049},
        {"cut to nothing", [](const QString& f) { cutTo(f, 0); return -1; }, Refused, 3343},
        {"header's name overwritten", [](const QString& f) { overwrite(f, 0, QByteArray(16, 'x')); return -1; }, Refused, 3343},
        {"header's page size overwritten", [](const QString& f) { overwrite(f, 16, QByteArray(2, '\x00')); return -1; }, Refused, 3343},
        {"schema's page overwritten", [](const QString& f) { overwrite(f, 100, QByteArray(kPage - 100, char(0x5A))); return -1; }, Refused, 3049},
        // The layer's own description of the file (its password among it) begins on page 2: a
        // file rebuilt without it would open without a password.
        {"description's first page overwritten", [](const QString& f) { overwrite(f, kPage, QByteArray(kPage, char(0x5A))); return -1; }, Refused, 3049},
    };
    makeFile(QStringLiteral("pristine.mdb"));
    const QString pristine = file;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        file = path(QStringLiteral("case%1.mdb").arg(++n));
        ASSERT_TRUE(QFile::copy(pristine, file));
        const int lost = c.damage(file);
        const QByteArray original = bytesOf(file);
        if (c.outcome == Refused) {
            EXPECT_EQ(errorOf([&] { DBEngine::RepairDatabase(file); }), c.error);
            EXPECT_EQ(bytesOf(file), original);
            EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged")));
            EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
            continue;
        }
        const RepairReport report = DBEngine::RepairDatabase(file);
        EXPECT_EQ(report.indexesRebuilt, c.outcome == IndexesRebuilt);
        EXPECT_EQ(report.rebuiltFromRows, c.outcome == RebuiltFromRows);
        if (c.outcome == Compacted) {
            EXPECT_TRUE(report.damagedCopy.isEmpty());
        } else {
            EXPECT_EQ(report.damagedCopy, file + QStringLiteral(".damaged"));
            EXPECT_EQ(bytesOf(report.damagedCopy), original);
        }
        EXPECT_TRUE(report.objectsNotRebuilt.isEmpty());
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(QFileInfo(file).size() % kPage, 0);
        // T's rows: each one read is there as written, each other one is counted as lost.
        const long inT = count(QStringLiteral("Select Count(*) From T"));
        long read = rows, lostHere = 0;
        if (!report.losses.empty()) {
            ASSERT_EQ(report.losses.size(), 1u);
            EXPECT_EQ(report.losses[0].table, QStringLiteral("T"));
            EXPECT_FALSE(report.losses[0].moreLost);
            read = report.losses[0].rowsRead;
            lostHere = report.losses[0].rowsLost;
        }
        EXPECT_EQ(inT, read);
        EXPECT_EQ(read + lostHere, rows);
        if (lost >= 0) { EXPECT_EQ(lostHere, lost); }
        if (c.outcome == RebuiltFromRows && lost != 0) {
            EXPECT_GT(lostHere, 0);
            EXPECT_GT(read, 0);
        }
        const long asWritten = count(QStringLiteral("Select Count(*) From T Where K = 'row ' & N & ' of the table'"));
        // A cut that is no cell's border leaves one row with a value cut short.
        const bool cutThroughARow = QByteArray(c.what) == "cut by one byte" || QByteArray(c.what) == "cut to half";
        EXPECT_GE(asWritten, read - (cutThroughARow ? 1 : 0));
        // The repaired file: its password, every readable row, indexes that find them, and it
        // takes new rows with numbers never given before.
        EXPECT_EQ(errorOf([&] { DBEngine::OpenDatabase(file); }), 3031);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From U Where K = 'K0001'")), 1);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From U")), 20);
        auto db = open();
        db->Execute(QStringLiteral("Insert Into T (K, N) Values ('after', 0)"));
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From T Where K = 'after'")), 1);
        EXPECT_EQ(count(QStringLiteral("Select Count(*) From T Where N = 0 And K = 'after'")), 1);
        // A second repair passes as a sound one.
        db->Close();
        const RepairReport again = DBEngine::RepairDatabase(file);
        EXPECT_FALSE(again.indexesRebuilt || again.rebuiltFromRows);
        EXPECT_TRUE(again.damagedCopy.isEmpty());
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
        if (c.rows >= 0) {
            EXPECT_EQ(db->OpenRecordset(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(c.table)))->Fields(0).Value().toLong(), c.rows); }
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
