// Compaction and repair runs: the databases closed and opened again whatever happens, the data
// kept through a compaction, the password asked once per run, the stops with their messages,
// and a swap that fails leaving the source as it was.

#include "data/app_state.h"
#include "data/databases.h"
#include "tests/support/fresh_session.h"
#include "tests/support/database_fixture.h"
#include "tests/support/file_alone.h"
#include "tools/compaction.h"

#include <QDir>
#include <algorithm>
#include <iterator>
#include <QFile>

using namespace biz;
using namespace biz::tools;

namespace {

// Adds to the database fixture a password-protected file beside the program's own, a check that
// the program still works after a run, and a search for copies a run left behind. The tests run
// compaction on the session's database files and compare what they hold before and after.
class CompactionTest : public DatabaseTest {
protected:
    // A database of our engine outside the program folder, with a password and one row.
    QString otherDatabase(const QString& password) {
        const QString file = scratch() + QStringLiteral("other.mdb");
        // The password goes in as a ;pwd= part behind the language string; otherRows passes it in
        // the same form when it opens the file again.
        dao::DatabasePtr db = dao::DBEngine::CreateDatabase(
            file, QString::fromLatin1(dao::dbLangGeneral) + QStringLiteral(";pwd=") + password);
        db->Execute(QStringLiteral("Create Table T (A Text(10))"));
        db->Execute(QStringLiteral("Insert Into T (A) Values ('kept')"));
        db->Close();
        return file;
    }
    QStringList otherRows(const QString& file, const QString& password) {
        dao::DatabasePtr db = dao::DBEngine::OpenDatabase(file, false, false, QStringLiteral(";pwd=") + password);
        QStringList values;
        for (const QStringList& row : queryRows(*db, QStringLiteral("Select A From T"))) values << row;
        db->Close();
        return values;
    }
    // Every database open again, Only.mdb held exclusively, the business database writable.
    void expectWorking() {
        // The ASSERT lines leave this helper alone, not the test that called it; they stand before
        // the lines that would go through a null pointer.
        EXPECT_FALSE(databasesClosed(session().data().state()));
        for (const QString& key : {kSettingsDbKey, kTempDbKey, kDataDbKey}) {
            ASSERT_TRUE(session().data().requireDatabase(key)) << key.toStdString();
            EXPECT_TRUE(session().data().requireDatabase(key)->IsOpen()) << key.toStdString();
        }
        ASSERT_TRUE(testsupport::session().data().state().onlyDb);
        EXPECT_TRUE(testsupport::session().data().state().onlyDb->IsExclusive());
        // A row written, counted and deleted again: it shows that the business database takes
        // writes and leaves SysIniS with the rows it had, so a snapshot taken later can still be
        // compared with one from before the run.
        data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('t', 'after', 'x')"));
        EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From SysIniS Where Index = 't'")), 1);
        data(QStringLiteral("Delete From SysIniS Where Index = 't'"));
    }
    QStringList leftovers() {
        QStringList found;
        for (int i = 0; i < 5; ++i)
            if (QFile::exists(path(compactionCopyName(i)))) found << compactionCopyName(i);
        return found;
    }
};

TEST_F(CompactionTest, RunsKeepTheDataAndLeaveTheProgramWorking) {
    data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('货币', '美元', '6.8')"));
    const QString before = snapshot(dataDb());
    const QString settingsBefore = snapshot(sysDb());
    // The first case ticks nothing and gives three spaces as the other file, which must count as
    // no file: no question, no message, and the run still returns true. The later cases work on
    // what the earlier ones left, since the two snapshots are taken once, before the loop.
    struct Case {
        CompactionKind kind;
        bool ticked[4];
        QString other;
    } cases[] = {
        {CompactionKind::Compact, {false, false, false, false}, QStringLiteral("   ")},
        {CompactionKind::Compact, {true, true, true, true}, {}},
        {CompactionKind::Compact, {true, true, true, true}, {}},  // a second run over the first
        {CompactionKind::Repair, {true, true, true, true}, {}},
    };
    for (const Case& c : cases) {
        ui().clear();
        CompactionChoice choice;
        std::copy(std::begin(c.ticked), std::end(c.ticked), choice.ticked);
        choice.otherFile = c.other;
        EXPECT_TRUE(runCompaction(session().data(), c.kind, choice));
        EXPECT_TRUE(ui().messages().isEmpty()) << ui().messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ui().inputs().isEmpty());
        EXPECT_EQ(ui().pointer(), platform::Pointer::Default);
        EXPECT_EQ(leftovers(), QStringList{});
        expectWorking();
        EXPECT_EQ(snapshot(dataDb()), before);
        EXPECT_EQ(snapshot(sysDb()), settingsBefore);
    }
}

// A backup taken after a run copies each file alone; another station may keep the business
// database open meanwhile (then it cannot be compacted, but it is closed and opened again).
TEST_F(CompactionTest, AfterARunEachFileAloneHoldsEverythingCommitted) {
    DataSession& held = session().data();
    const AppState& s = held.state();
    const struct {
        QString key, file, password;
    } files[] = {
        {kDataDbKey, held.dataFilePath(), s.dataPassword},
        {kSettingsDbKey, path(kSettingsDbKey), s.sysPassword},
        {kTempDbKey, path(kTempDbKey), s.tempPassword},
    };
    // The table is made once, before the loop, so each case also shows that it came through the
    // runs before it.
    for (const auto& f : files) held.requireDatabase(f.key)->Execute(QStringLiteral("Create Table 当天 (A Text(20))"));
    struct Case {
        const char* name;
        bool ticked[4];
        bool station;
    } cases[] = {
        {"nothing ticked, another station in the business database", {false, false, false, false}, true},
        {"the settings and work databases, another station in the business database", {true, false, true, false}, true},
        {"every file", {true, true, true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Column A holds 20 characters, so the case name is cut to fit: the first case stores
        // "nothing ticked, anot". The cut names differ, so a row left from an earlier case cannot
        // pass for the present one.
        const QString day = QString::fromLatin1(c.name).left(20);
        for (const auto& f : files) {
            held.requireDatabase(f.key)->Execute(QStringLiteral("Delete From 当天"));
            held.requireDatabase(f.key)->Execute(QStringLiteral("Insert Into 当天 (A) Values (?)"), 0, {day});
        }
        dao::DatabasePtr station;
        if (c.station)
            station = dao::DBEngine::OpenDatabase(held.dataFilePath(), false, false,
                                                  QStringLiteral(";pwd=") + s.dataPassword);
        CompactionChoice choice;
        std::copy(std::begin(c.ticked), std::end(c.ticked), choice.ticked);
        EXPECT_TRUE(runCompaction(session().data(), CompactionKind::Compact, choice));
        for (const auto& f : files) {
            SCOPED_TRACE(f.key.toStdString());
            // The copy is taken of the one file, so a committed row that was still kept beside it
            // would be missing from the query. This must hold for unticked files too, which are
            // closed and opened again without being compacted.
            dao::DatabasePtr copy = testsupport::openCopyOfFileAlone(f.file, scratch() + QStringLiteral("backup"), f.password);
            ASSERT_TRUE(copy);
            EXPECT_EQ(queryRows(*copy, QStringLiteral("Select A From 当天")), QList<QStringList>{{day}});
        }
        if (station) station->Close();
        expectWorking();
    }
}

// Each run must ask exactly once, whatever the answer. A wrong password, a cancel and a blank
// answer end the run with the same message, and the last case shows that the right answer given in
// the first is not remembered.
TEST_F(CompactionTest, TheOtherFilesPasswordIsAskedOncePerRun) {
    const QString file = otherDatabase(QStringLiteral("abc"));
    CompactionChoice choice;
    choice.otherFile = file;
    struct Case {
        QStringList answers;  // "" cancels
        bool ok;
        QString message;
    } cases[] = {
        {{QStringLiteral("abc")}, true, {}},
        {{QStringLiteral("wrong")}, false, QStringLiteral("密码错误，终止")},
        {{QString()}, false, QStringLiteral("密码错误，终止")},
        {{QStringLiteral("  ")}, false, QStringLiteral("密码错误，终止")},
        {{QStringLiteral("abc")}, true, {}},  // a new run asks again
    };
    for (const Case& c : cases) {
        ui().clear();
        for (const QString& a : c.answers) a.isEmpty() ? ui().cancelInput() : ui().answerInput(a);
        EXPECT_EQ(runCompaction(session().data(), CompactionKind::Compact, choice), c.ok);
        ASSERT_EQ(ui().inputs().size(), 1);
        EXPECT_EQ(ui().inputs()[0].prompt, QStringLiteral("请输入密码："));
        EXPECT_EQ(ui().inputs()[0].title, QStringLiteral("密码"));
        EXPECT_EQ(ui().messageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // Opening with abc again shows that the file kept its password as well as its row, after a
        // refused run and after a good one.
        EXPECT_EQ(otherRows(file, QStringLiteral("abc")), QStringList{QStringLiteral("kept")});
        expectWorking();
    }
}

TEST_F(CompactionTest, AForeignFileStopsTheRunAfterTheFilesBeforeIt) {
    const QString file = scratch() + QStringLiteral("notes.mdb");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    CompactionChoice choice;
    // Both the business database and the foreign file are in the run. The run returns false
    // because of the second, yet the data of the first must read the same afterwards and the
    // databases must be open.
    choice.ticked[3] = true;
    choice.otherFile = file;
    const QString before = snapshot(dataDb());
    EXPECT_FALSE(runCompaction(session().data(), CompactionKind::Compact, choice));
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("不可识别的数据库格式")});
    EXPECT_EQ(snapshot(dataDb()), before);
    expectWorking();
}

// Another station opening the business database at each step from the copy to the swap is kept
// out until the compacted file has its place: nothing it commits can go into the file that is
// replaced. At each step the file under the database's name is whole by itself, as a process
// killed there would leave it.
TEST_F(CompactionTest, FromTheCopyToTheSwapNoStationWritesTheFileAndItStaysWhole) {
    const QString file = session().data().dataFilePath();
    const QString connect = QStringLiteral(";pwd=") + session().data().state().dataPassword;
    data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('货币', '美元', '6.8')"));
    QStringList committed, atSteps;
    QList<int> refused;
    int steps = 0;
    // Plays the other station. Each call takes the next number, tries to open the file and insert
    // a row under that name, and notes either the name or the error number. It then reads the
    // currency rate from a copy of the file alone; a missing copy or row gives an empty string,
    // which the comparison with 6.8 catches.
    const auto station = [&] {
        const QString name = QStringLiteral("station %1").arg(++steps);
        try {
            dao::DatabasePtr db = dao::DBEngine::OpenDatabase(file, false, false, connect);
            db->Execute(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('站点', ?, 'x')"), 0, {name});
            db->Close();
            committed << name;
        } catch (const dao::DaoError& e) {
            refused << e.number();
        }
        dao::DatabasePtr alone = testsupport::openCopyOfFileAlone(file, scratch() + QStringLiteral("step"), session().data().state().dataPassword);
        atSteps << (alone ? queryRows(*alone, QStringLiteral("Select Shape From SysIniS Where Index = '货币'")).value(0).value(0) : QString());
    };
    const FileMoves real = FileMoves::real();
    FileMoves moves = real;
    // The comma runs the station first and returns the result of the real move, so the attempt
    // falls just before each step. The lambdas call real, not moves, or they would call
    // themselves.
    moves.copy = [&](const QString& from, const QString& to) { return station(), real.copy(from, to); };
    moves.keep = [&](const QString& from, const QString& to) { return station(), real.keep(from, to); };
    moves.rename = [&](const QString& from, const QString& to) { return station(), real.rename(from, to); };
    CompactionChoice choice;
    choice.ticked[3] = true;
    EXPECT_TRUE(runCompaction(session().data(), CompactionKind::Compact, choice, moves));
    // One copy, one keep and one rename for the single ticked file. The three attempts each end in
    // error 3356, so refused holds that number three times and committed stays empty.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(committed, QStringList{});
    EXPECT_EQ(refused, QList<int>(3, 3356));
    EXPECT_EQ(atSteps, QStringList(3, QStringLiteral("6.8")));
    // Once it is in place, stations write it again, and what they wrote is there.
    station();
    // The counter went on to 4. This attempt comes after the run, and its row must show up through
    // the program's own connection too.
    EXPECT_EQ(committed, QStringList{QStringLiteral("station 4")});
    EXPECT_EQ(count(dataDb(), QStringLiteral("Select * From SysIniS Where Index = '站点'")), 1);
    expectWorking();
}

// Each round swaps one step for a function that returns false without touching a file, so the run
// must report the failure and undo the steps before it.
TEST_F(CompactionTest, ASwapThatFailsPutsTheSourceBack) {
    data(QStringLiteral("Insert Into SysIniS (Index, Name, Shape) Values ('货币', '美元', '6.8')"));
    const QString before = snapshot(dataDb());
    // Each step of the swap made to fail in turn: the copy beside the source, keeping the source
    // under a second name, moving the copy in.
    for (int failing = 0; failing < 3; ++failing) {
        ui().clear();
        FileMoves moves = FileMoves::real();
        const auto fails = [](const QString&, const QString&) { return false; };
        if (failing == 0) moves.copy = fails;
        else if (failing == 1) moves.keep = fails;
        else moves.rename = fails;
        CompactionChoice choice;
        choice.ticked[3] = true;
        EXPECT_FALSE(runCompaction(session().data(), CompactionKind::Compact, choice, moves));
        // The number, what it means and the file it met.
        EXPECT_EQ(ui().messageTexts(),
                  QStringList{QStringLiteral("75\r\n\r\nPath/File access error\r\n") +
                              QDir::toNativeSeparators(session().data().dataFilePath())})
            << failing;
        EXPECT_EQ(snapshot(dataDb()), before) << failing;
        EXPECT_EQ(leftovers(), QStringList{}) << failing;
        // The second name for the source and the copy beside it must both be gone, whichever step
        // failed.
        EXPECT_FALSE(QFile::exists(session().data().dataFilePath() + QStringLiteral(".old"))) << failing;
        EXPECT_FALSE(QFile::exists(session().data().dataFilePath() + QStringLiteral(".compacted"))) << failing;
        expectWorking();
    }
    ui().clear();
    CompactionChoice choice;
    choice.ticked[3] = true;
    // With the real moves the same choice goes through, so the three failures left nothing that
    // blocks a later run.
    EXPECT_TRUE(runCompaction(session().data(), CompactionKind::Compact, choice));
    EXPECT_EQ(snapshot(dataDb()), before);
}

}  // namespace
