// A query run over a million archived retail vouchers: "查询" of a plain catalogue row selecting
// 100,000 of them, to the first painted screen of the display pane with its summary, beside raw
// SQLite running the same statements and reading the same first screen; the memory the master
// grid's model holds once every selected row has been scrolled through; the chart's grouping
// beside SQL GROUP BY over the same result; and a master row change to the detail grid over
// 10,000 and over 1,000,000 voucher lines.

#include "dao/testing/model_cache.h"
#include "bench/bench_support.h"
#include "dao/adodata.h"
#include "data/field_dictionary.h"
#include "platform/ui/datagrid.h"
#include "queries/queries_session.h"
#include "queries/query_chart.h"
#include "queries/query_run.h"
#include "queries/ui/display_pane.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QPixmap>
#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>

namespace {

using namespace benchsupport;
using runtime::Variant;

// At a hundred vouchers a day these cover 10,000 days from the first day, and the selection of
// 100,000 is 1,000 whole days.
constexpr int kVouchers = 1000000;
constexpr int kSelected = 100000;
const double kFirstDay = runtime::serialFromDate(QDate(2020, 1, 1));

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The program folder with a million vouchers, a query task of the plain row open in the display
// pane, its dates selecting a tenth of them.
struct QueryFixture {
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<biz::DisplayPane> pane;
    QString key;
    int lines = 0;
    double from = 0, to = 0;

    // Loads the vouchers through a raw connection first, then has the layer index them, and only
    // then opens the task, whose key and dates the benchmarks reuse.
    QueryFixture() {
        folder = dir.path() + QLatin1Char('/');
        copyShippedFiles(folder);
        openProgramFolder(folder);
        benchsupport::session().data().state().userNumber = QStringLiteral("Administrator");
        sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
        // One transaction for the whole load; without it SQLite would commit each of the million
        // inserts by itself.
        exec(raw, "BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49, T50, T21, T37, T69, T14, T48) "
                           "VALUES (?, ?, 0.5, '一部', ?, '王五', ?, ?)",
                           -1, &insert, nullptr);
        for (int i = 0; i < kVouchers; ++i) {
            const QByteArray number = QStringLiteral("LSD%1").arg(i, 8, 10, QLatin1Char('0')).toUtf8();
            // Copied by SQLite, since number dies at the end of each pass; the names bound below
            // are literals and need no copy.
            sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, kFirstDay + i / 100);  // a hundred vouchers a day
            // Every third voucher goes to 李四 and the rest to 张三, so grouping by T37 yields two
            // groups.
            sqlite3_bind_text(insert, 3, i % 3 ? "张三" : "李四", -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 4, i % 97);
            sqlite3_bind_double(insert, 5, i % 97 + 1);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(raw, "COMMIT");
        sqlite3_close_v2(raw);
        // Asked for once the vouchers are in. T49 serves the date range of the query, T47 the
        // search for the lines of one voucher.
        benchsupport::session().data().businessDatabase()->EnsureLookupIndex(QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4"), QStringLiteral("T49"));
        benchsupport::session().data().businessDatabase()->EnsureLookupIndex(QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4_All"), QStringLiteral("T47"));

        biz::QueriesSession& session = benchsupport::session().queries();
        pane = std::make_unique<biz::DisplayPane>(session);
        pane->resize(1000, 700);
        pane->show();
        biz::OpenQueryTask(session, QStringLiteral("零售单据明细查询"));
        // The task's key is also the name of its result table, which the chart benchmarks read and
        // the raw query benchmark rewrites.
        key = benchsupport::session().workspace().currentTaskKey();
        // Days 2000 to 2999 counted from the first day, both ends included: vouchers LSD00200000
        // to LSD00299999.
        from = kFirstDay + 2000;
        to = from + kSelected / 100 - 1;
        biz::PropertyValues& rows = session.workspace().propertyBar().values();
        // The condition rows are addressed by the caption of a field, not by its code, and take
        // the date as text.
        rows.setValue(Variant(biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T187"))),
                      Variant(runtime::CStr(Variant::date(from))));
        rows.setValue(Variant(biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T188"))),
                      Variant(runtime::CStr(Variant::date(to))));
        // The result is there before any benchmark reads it, whichever runs first.
        biz::DispatchQuery(session);
        settle();
    }

    // The lines of the vouchers: `count` of them, ten to a voucher of the selection.
    void fillLines(int count) {
        // The library may call a benchmark function several times while it settles the iteration
        // count; a table already filled to this size is left as it is.
        if (lines == count) return;
        sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
        exec(raw, "BEGIN");
        exec(raw, "DELETE FROM Gui4Tai2Ling2Shou4Dan1Ju4_All");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T10, T17, T51, T15, T52, T14, T22) "
                           "VALUES (?, ?, '商品', '个', 1, 2, 100, 2, '一号库')",
                           -1, &insert, nullptr);
        for (int i = 0; i < count; ++i) {
            const QByteArray number = QStringLiteral("LSD%1").arg(200000 + (i / 10) % kVouchers, 8, 10, QLatin1Char('0')).toUtf8();
            const QByteArray goods = QStringLiteral("G%1").arg(i % 1000).toUtf8();
            sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, goods.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(raw, "COMMIT");
        sqlite3_close_v2(raw);
        lines = count;
    }
};

// Built on first use and never deleted, so no static destructor touches widgets at program exit;
// main drops the pane itself.
QueryFixture& fixture() {
    static QueryFixture* f = new QueryFixture;
    return *f;
}

// Runs the query again with the dates the fixture set. grab() paints the pane into a pixmap before
// it returns, so the drawing is timed without waiting for the event loop.
void Dao_QueryToFirstScreen(benchmark::State& state) {
    QueryFixture& f = fixture();
    biz::QueriesSession& session = benchsupport::session().queries();
    for (auto _ : state) {
        biz::DispatchQuery(session);
        QPixmap shot = f.pane->grab();
        benchmark::DoNotOptimize(shot);
    }
    state.counters["rows"] = f.pane->probe().masterGrid->DataSource()->model()->totalRows();
}
BENCHMARK(Dao_QueryToFirstScreen)->Unit(benchmark::kMillisecond);

void Raw_QueryToFirstScreen(benchmark::State& state) {
    QueryFixture& f = fixture();
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    const QByteArray table = f.key.toUtf8();
    const QByteArray fill = "INSERT INTO \"" + table +
                            "\" (T47,T49,T50,T21,T37,T69,T14,T48) SELECT T47,T49,T50,T21,T37,T69,T14,T48 FROM "
                            "Gui4Tai2Ling2Shou4Dan1Ju4 WHERE NoS >= 0 AND T49 >= ? AND T49 <= ?";
    // Each pass starts from an empty result table; otherwise every pass would add another 100,000
    // rows and the sums would read more and more.
    const QByteArray empty = "DELETE FROM \"" + table + "\"";
    const QByteArray sum = "SELECT Count(*), Sum(T14), Sum(T48) FROM \"" + table + "\"";
    const QByteArray screen = "SELECT * FROM \"" + table + "\" LIMIT 64";
    for (auto _ : state) {
        exec(raw, "BEGIN");
        exec(raw, empty.constData());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, fill.constData(), -1, &st, nullptr);
        sqlite3_bind_double(st, 1, f.from);
        sqlite3_bind_double(st, 2, f.to);
        sqlite3_step(st);
        sqlite3_finalize(st);
        exec(raw, "COMMIT");
        // The summary is read first, then the 64 rows that stand for a screen, with every column
        // fetched as text.
        for (const QByteArray& sql : {sum, screen}) {
            sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close_v2(raw);
}
BENCHMARK(Raw_QueryToFirstScreen)->Unit(benchmark::kMillisecond);

// The chart's grouping of the result by cashier, summing the receivable, beside GROUP BY.
void Dao_ChartGrouping(benchmark::State& state) {
    QueryFixture& f = fixture();
    for (auto _ : state) {
        // T37 forms the groups and T14 is summed. The query is not run again here: the rows are
        // those its latest run left in the result table.
        auto groups = biz::chartGroups(*benchsupport::session().data().businessDatabase(), QStringLiteral("Select * From ") + f.key, QStringLiteral("T37"),
                                       QStringLiteral("T14"));
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(Dao_ChartGrouping)->Unit(benchmark::kMillisecond);

void Raw_ChartGrouping(benchmark::State& state) {
    QueryFixture& f = fixture();
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    // SQLite does the grouping itself, so only the finished groups cross the API.
    const QByteArray sql = "SELECT T37, Sum(T14) FROM \"" + f.key.toUtf8() + "\" GROUP BY T37";
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(raw);
}
BENCHMARK(Raw_ChartGrouping)->Unit(benchmark::kMillisecond);

// The master grid's current row moves: the detail grid loads and paints the voucher's lines.
void BM_DetailOnRowChange(benchmark::State& state) {
    QueryFixture& f = fixture();
    f.fillLines(int(state.range(0)));
    // Run after the lines are in place and before the master's data source is taken, so that the
    // pointer below belongs to the latest result.
    biz::DispatchQuery(benchsupport::session().queries());
    dao::AdoData* master = f.pane->probe().masterGrid->DataSource();
    int row = 0;
    for (auto _ : state) {
        // Steps 7, 14 and so on to 49, then 6, 13: 7 and 50 share no factor, so all 50 rows come
        // up before one repeats, and each pass is a real change of row.
        row = (row + 7) % 50;
        master->moveToRow(row);
        // The handler is called directly for the row just moved to, which puts the detail load
        // inside the timed pass.
        f.pane->DBGrid1_RowColChange();
        QPixmap shot = f.pane->probe().detailGrid->grab();
        benchmark::DoNotOptimize(shot);
    }
    state.counters["detail_rows"] = f.pane->probe().detailGrid->DataSource()->model()->rowCount();
}
BENCHMARK(BM_DetailOnRowChange)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every selected row fetched and read once: what the master grid's model keeps afterwards.
void BM_MasterMemoryAfterFullScroll(benchmark::State& state) {
    QueryFixture& f = fixture();
    biz::DispatchQuery(benchsupport::session().queries());
    for (auto _ : state) {
        // The model loads rows in batches on request; fetching until nothing is left makes
        // rowCount() cover the full result before the cells are read.
        dao::AdoTableModel* m = f.pane->probe().masterGrid->DataSource()->model();
        while (m->canFetchMore()) m->fetchMore();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) benchmark::DoNotOptimize(m->value(r, c));
        state.counters["rows"] = m->rowCount();
        state.counters["cache_KB"] = double(dao::testing::ModelCache::bytes(*m)) / 1024.0;
        // Set against the row count, this shows how much of what was scrolled past the model still
        // holds.
        state.counters["cached_rows"] = dao::testing::ModelCache::rows(*m);
    }
}
// A single pass, because a second would find the rows already fetched.
BENCHMARK(BM_MasterMemoryAfterFullScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The two numbers must match the arguments registered for BM_DetailOnRowChange, whose times
    // are compared.
    benchsupport::ArgumentRatioReporter reporter("1000000", "10000", "detail load over 1,000,000 lines / over 10,000");
    return benchsupport::runBenchmarks(argc, argv, [] { fixture().pane.reset(); }, &reporter);
}
