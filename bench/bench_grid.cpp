// The bound grid over 10,000 and 1,000,000 rows: time to the first screenful (the data source
// opened, the grid laid out and painted), the data source's first screen of values beside raw
// SQLite reading the same rows, and the memory the model holds once every row has been scrolled
// through.

#include "dao/testing/model_cache.h"
#include "bench/bench_support.h"
#include "dao/adodata.h"
#include "platform/ui/datagrid.h"

#include <QPixmap>
#include <QTemporaryDir>
#include <fstream>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using namespace benchsupport;

constexpr int kSmallRows = 10000;
constexpr int kLargeRows = 1000000;

// A protected database whose table Big holds `rows` rows, written through the layer.
struct BigDatabase {
    QTemporaryDir dir;
    QString path;
    dao::DatabasePtr db;

    explicit BigDatabase(int rows) {
        path = dir.filePath(QStringLiteral("Big%1.mdb").arg(rows));
        db = createDatabase(path, kPassword);
        dao::TableDef td = db->CreateTableDef(QStringLiteral("Big"));
        dao::FieldDef id = td.CreateField(QStringLiteral("ID"), dao::dbLong);
        id.Attributes |= dao::dbAutoIncrField;
        td.AppendField(id);
        td.AppendField(td.CreateField(QStringLiteral("T5"), dao::dbText, 20));
        td.AppendField(td.CreateField(QStringLiteral("T10"), dao::dbText, 50));
        td.AppendField(td.CreateField(QStringLiteral("T99"), dao::dbDouble));
        td.AppendField(td.CreateField(QStringLiteral("T49"), dao::dbDate));
        td.AppendField(td.CreateField(QStringLiteral("T96"), dao::dbText, 100));
        db->TableDefs().Append(td);
        dao::Transaction tr(*db);
        auto rs = db->OpenRecordset(QStringLiteral("Big"), dao::dbOpenTable);
        for (int i = 1; i <= rows; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T5"), QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')));
            rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品名称%1").arg(i));
            rs->SetValue(QStringLiteral("T99"), i * 0.25);
            rs->SetValue(QStringLiteral("T49"), runtime::Variant::date(45352 + i % 28));
            rs->SetValue(QStringLiteral("T96"), QStringLiteral("备注"));
            rs->Update();
        }
        rs->Close();
        tr.commit();
    }

    QString connection() const { return dao::adoConnectionString(path, kPassword); }
};

// The databases by their number of rows, made when first asked for; the data sources find them
// through the provider, as the program's grids find the open business database.
BigDatabase& big(int rows) {
    static std::map<int, std::unique_ptr<BigDatabase>> made;
    auto& slot = made[rows];
    if (!slot) {
        slot = std::make_unique<BigDatabase>(rows);
        benchsupport::session().dao().setAdoDatabaseProvider([](const QString& p, const QString&) -> dao::DatabasePtr {
            for (const auto& [n, b] : made)
                if (b && b->path == p) return b->db;
            return nullptr;
        });
    }
    return *slot;
}

// A grid of 1000 by 700 pixels bound to every row of Big, as a query result shows it.
struct BoundGrid {
    dao::AdoData data;
    platform::DataGrid grid;

    explicit BoundGrid(int rows) {
        data.SetConnectionString(big(rows).connection());
        data.SetRecordSource(QStringLiteral("Select * From Big"));
        grid.resize(1000, 700);
        grid.SetDataSource(&data);
        data.Refresh();
    }
};

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bind, lay out and paint: what the user waits for when a query result appears. The time must
// not grow with the rows of the record source.
void BM_GridFirstScreen(benchmark::State& state) {
    const int rows = int(state.range(0));
    big(rows);
    int shown = 0;
    for (auto _ : state) {
        BoundGrid bound(rows);
        QPixmap shot = bound.grid.grab();
        benchmark::DoNotOptimize(shot);
        shown = bound.grid.VisibleRows();
    }
    state.counters["rows_shown"] = shown;
}
BENCHMARK(BM_GridFirstScreen)->Arg(kSmallRows)->Arg(kLargeRows)->Unit(benchmark::kMillisecond);

// The data source alone: the record source opened and the first screenful of values read (40
// rows of 6 fields), beside raw SQLite reading the same screen on a connection kept open, as
// the program keeps its database.
constexpr int kScreenRows = 40;

void Dao_FirstScreenValues(benchmark::State& state) {
    BigDatabase& b = big(kLargeRows);
    for (auto _ : state) {
        dao::AdoData data;
        data.SetConnectionString(b.connection());
        data.SetRecordSource(QStringLiteral("Select * From Big"));
        data.Refresh();
        dao::AdoTableModel* m = data.model();
        for (int r = 0; r < kScreenRows; ++r)
            for (int c = 0; c < m->columnCount(); ++c) benchmark::DoNotOptimize(m->value(r, c));
    }
}
BENCHMARK(Dao_FirstScreenValues)->Unit(benchmark::kMillisecond);

void Raw_FirstScreenValues(benchmark::State& state) {
    BigDatabase& b = big(kLargeRows);
    sqlite3* db = openRaw(b.path, SQLITE_OPEN_READONLY);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT ID, T5, T10, T99, T49, T96 FROM Big", -1, &st, nullptr);
        int n = 0;
        while (n < kScreenRows && sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 4));
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 5))));
            ++n;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
}
BENCHMARK(Raw_FirstScreenValues)->Unit(benchmark::kMillisecond);

// Jumping to the last record (as the forms do after adding a line) and painting there.
void BM_GridMoveLastAndPaint(benchmark::State& state) {
    BoundGrid bound(kSmallRows);
    for (auto _ : state) {
        bound.data.Recordset()->MoveLast();
        QPixmap shot = bound.grid.grab();
        benchmark::DoNotOptimize(shot);
        bound.data.Recordset()->MoveFirst();
    }
}
BENCHMARK(BM_GridMoveLastAndPaint)->Unit(benchmark::kMillisecond);

// Every row fetched and every value read once: what the model keeps afterwards.
void BM_ModelMemoryAfterFullScroll(benchmark::State& state) {
    BigDatabase& b = big(kSmallRows);
    for (auto _ : state) {
        const long before = residentKb();
        dao::AdoData data;
        data.SetConnectionString(b.connection());
        data.SetRecordSource(QStringLiteral("Select * From Big"));
        data.Refresh();
        dao::AdoTableModel* m = data.model();
        while (m->canFetchMore()) m->fetchMore();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) benchmark::DoNotOptimize(m->value(r, c));
        state.counters["rows"] = m->rowCount();
        state.counters["cache_KB"] = double(dao::testing::ModelCache::bytes(*m)) / 1024.0;
        state.counters["cached_rows"] = dao::testing::ModelCache::rows(*m);
        state.counters["rss_growth_KB"] = double(residentKb() - before);
    }
}
BENCHMARK(BM_ModelMemoryAfterFullScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runBenchmarks(argc, argv);
}
