// The goods import from an exchange file of 100,000 goods: into an empty business goods table,
// and again with every goods already there under "重新命名" (each then probes for its suffix),
// beside raw SQLite reading the same file and inserting the same rows with one prepared
// statement in one transaction.

#include "bench/bench_support.h"
#include "tools/exchange_operations.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

using namespace benchsupport;
using biz::tools::DuplicateRule;

constexpr int kGoods = 100000;

// The raw import puts this same text into its SELECT and its INSERT, so column n read is parameter
// n written. It names 25 columns; a change here also needs the VALUES marks and the loop bound in
// rawImport changed.
const char* kColumns = "NoS,T5,T10,T17,T16,T19,T15,T52,T55,T96,T53,T54,T56,T58,T59,T60,T61,T71,T72,T73,T74,T94,T97,T99,T100";

// The constructor opens the program folder, builds the exchange file inside it and leaves the
// business goods table empty. dir is declared first and so destroyed last, when QTemporaryDir
// removes the folder with everything in it.
struct ProgramFolder {
    QTemporaryDir dir;
    QString folder;
    QString file;

    ProgramFolder() {
        folder = dir.path() + QLatin1Char('/');
        copyShippedFiles(folder);
        openProgramFolder(folder);
        file = folder + QStringLiteral("Commodity.mdb");
        dao::DatabasePtr f = biz::tools::createExchangeFile(file);
        dao::Transaction tr(*f);
        biz::tools::createExchangeTables(*f, biz::tools::goodsLayout());
        // The four marks take NoS, T5, T10 and T16; the other columns are the same for every
        // goods. Goods 42 gets the name 商品42 and, with its number padded to eight digits, the T16
        // value 6900000042, so no two rows share one.
        for (int i = 1; i <= kGoods; ++i)
            f->Execute(QStringLiteral("Insert Into Shang1Pin3 (NoS,T5,T10,T17,T16,T19,T15,T52,T55,T96,T54,T97,T100) "
                                      "Values (?,?,?,'个',?,0.13,12,100,5,'备注',7.5,'个、',' ')"),
                       0, {i, goodsCode(i), QStringLiteral("商品%1").arg(i), QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0'))});
        tr.commit();
        f->Close();
        business().Execute(QStringLiteral("Delete From Shang1Pin3"));
    }
    dao::Database& business() { return *benchsupport::session().data().businessDatabase(); }
};

ProgramFolder& folder() {
    static ProgramFolder f;
    return f;
}

// The business goods table holding the file's goods (or none), made outside the timing.
void prepare(bool withGoods) {
    ProgramFolder& f = folder();
    f.business().Execute(QStringLiteral("Delete From Shang1Pin3"));
    if (!withGoods) return;
    dao::DatabasePtr file = biz::tools::openExchangeFile(f.file);
    // The table was emptied above, so this import meets no earlier goods. Importing the same file
    // again then finds every code taken.
    biz::tools::importGoods(*file, f.business(), DuplicateRule::Rename);
}

void daoImport(benchmark::State& state, bool withGoods) {
    // The first call builds the folder and its 100,000 rows, so it has to stay ahead of the loop,
    // where the clock starts.
    ProgramFolder& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        prepare(withGoods);
        state.ResumeTiming();
        dao::DatabasePtr file = biz::tools::openExchangeFile(f.file);
        biz::tools::importGoods(*file, f.business(), DuplicateRule::Rename);
    }
    state.counters["rows"] = double(kGoods);
}

void rawImport(benchmark::State& state, bool withGoods) {
    ProgramFolder& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        prepare(withGoods);
        state.ResumeTiming();
        // Both connections are opened and closed inside the timing, as daoImport also counts the
        // opening of its exchange file.
        sqlite3* source = openRaw(f.file, SQLITE_OPEN_READONLY);
        sqlite3* data = openRaw(f.folder + QStringLiteral("DataVOV.mdb"));
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(source, (std::string("SELECT ") + kColumns + " FROM Shang1Pin3").c_str(), -1, &read, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(data,
                           (std::string("INSERT INTO Shang1Pin3 (") + kColumns +
                            ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                               .c_str(),
                           -1, &insert, nullptr);
        // IMMEDIATE takes the write lock here instead of at the first insert, and the single
        // transaction spares a commit for each row.
        sqlite3_exec(data, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            // Columns count from 0 and parameters from 1. Binding the column's value as it stands
            // keeps its type, NULL included, without a conversion.
            for (int c = 0; c < 25; ++c) sqlite3_bind_value(insert, c + 1, sqlite3_column_value(read, c));
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before it can be bound again. The
            // old bindings survive the reset, but the next row overwrites all 25.
            sqlite3_reset(insert);
        }
        sqlite3_exec(data, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(insert);
        sqlite3_finalize(read);
        sqlite3_close_v2(data);
        sqlite3_close_v2(source);
    }
    state.counters["rows"] = double(kGoods);
}

void Dao_GoodsIntoEmptyTable(benchmark::State& state) { daoImport(state, false); }
void Raw_GoodsIntoEmptyTable(benchmark::State& state) { rawImport(state, false); }
// The raw side inserts the same rows beside the goods already there: the plain insert the
// rename import is held against.
void Dao_GoodsAllThereRenamed(benchmark::State& state) { daoImport(state, true); }
void Raw_GoodsAllThereRenamed(benchmark::State& state) { rawImport(state, true); }
// One iteration each: a run handles 100,000 rows, and prepare must set the table up again before
// every pass.
BENCHMARK(Dao_GoodsIntoEmptyTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Raw_GoodsIntoEmptyTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Dao_GoodsAllThereRenamed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Raw_GoodsAllThereRenamed)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { closeProgramFolder(); });
}
