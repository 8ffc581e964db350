// The bound grid over 100,000 rows: time to the first screenful (the data source opened, the
// grid laid out and painted), beside raw SQLite reading the same rows, and the memory the
// model holds once every row has been scrolled through.

#include "bench/bench_support.h"
#include "dao/adodata.h"
#include "platform/datagrid.h"

#include <QPixmap>
#include <QTemporaryDir>
#include <fstream>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using namespace benchsupport;

constexpr int kRows = 100000;

struct BigDatabase {
    QTemporaryDir dir;
    QString path;
    dao::DatabasePtr db;

    BigDatabase() {
        path = dir.filePath(QStringLiteral("DataVOV.mdb"));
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
        for (int i = 1; i <= kRows; ++i) {
            db->Execute(QStringLiteral("Insert Into Big (T5, T10, T99, T49, T96) Values ('G%1', '商品名称%1', %2, "
                                       "#3-%3-2024#, '备注')")
                            .arg(i, 6, 10, QLatin1Char('0'))
                            .arg(i * 0.25)
                            .arg(1 + i % 28));
        }
        tr.commit();
        dao::setAdoDatabaseProvider([this](const QString& p, const QString&) -> dao::DatabasePtr {
            return p == path ? db : nullptr;
        });
    }

    QString connection() const {
        return dao::adoConnectionString(path, kPassword);
    }
};

BigDatabase& big() {
    static BigDatabase b;
    return b;
}

// A grid of 1000 by 700 pixels bound to every row of Big, as a query result shows it.
struct BoundGrid {
    dao::AdoData data;
    platform::DataGrid grid;

    BoundGrid() {
        data.SetConnectionString(big().connection());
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

// Bind, lay out and paint: what the user waits for when a query result appears.
void BM_GridFirstScreen(benchmark::State& state) {
    big();
    int shown = 0;
    for (auto _ : state) {
        BoundGrid bound;
        QPixmap shot = bound.grid.grab();
        benchmark::DoNotOptimize(shot);
        shown = bound.grid.VisibleRows();
    }
    state.counters["rows_shown"] = shown;
}
BENCHMARK(BM_GridFirstScreen)->Unit(benchmark::kMillisecond);

// The data source alone: the record source opened, counted and shown to the model.
void BM_DataSourceOpen(benchmark::State& state) {
    BigDatabase& b = big();
    for (auto _ : state) {
        dao::AdoData data;
        data.SetConnectionString(b.connection());
        data.SetRecordSource(QStringLiteral("Select * From Big"));
        data.Refresh();
        benchmark::DoNotOptimize(data.model()->value(0, 1));
    }
}
BENCHMARK(BM_DataSourceOpen)->Unit(benchmark::kMillisecond);

// Raw SQLite on the same file: open, run the statement, read the first screenful of rows.
void BM_RawSqliteFirstScreen(benchmark::State& state) {
    BigDatabase& b = big();
    const QByteArray file = b.path.toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT ID, T5, T10, T99, T49, T96 FROM Big", -1, &st, nullptr);
        int rows = 0;
        while (rows < 40 && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 6; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                benchmark::DoNotOptimize(t);
            }
            ++rows;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawSqliteFirstScreen)->Unit(benchmark::kMillisecond);

// Raw SQLite doing what the data source must do to open, on a connection kept open as the
// program keeps its database: every key, then the first screenful of rows.
void BM_RawSqliteKeysAndFirstScreen(benchmark::State& state) {
    BigDatabase& b = big();
    const QByteArray file = b.path.toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<sqlite3_int64> keys;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        keys.clear();
        sqlite3_prepare_v2(db, "SELECT rowid FROM Big ORDER BY rowid", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT ID, T5, T10, T99, T49, T96 FROM Big WHERE rowid BETWEEN ?1 AND ?2", -1, &st,
                           nullptr);
        sqlite3_bind_int64(st, 1, keys.empty() ? 0 : keys.front());
        sqlite3_bind_int64(st, 2, keys.size() < 64 ? (keys.empty() ? 0 : keys.back()) : keys[63]);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 6; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteKeysAndFirstScreen)->Unit(benchmark::kMillisecond);

// Jumping to the last record (as the forms do after adding a line) and painting there.
void BM_GridMoveLastAndPaint(benchmark::State& state) {
    BoundGrid bound;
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
    BigDatabase& b = big();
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
        state.counters["cache_KB"] = double(m->cachedBytes()) / 1024.0;
        state.counters["cached_rows"] = m->cachedRows();
        state.counters["rss_growth_KB"] = double(residentKb() - before);
    }
}
BENCHMARK(BM_ModelMemoryAfterFullScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runBenchmarks(argc, argv, [] { dao::setAdoDatabaseProvider(nullptr); });
}
