// The master-data record lists over a large shop, in a program folder opened as start-up opens
// it: the traders' list of 10,000 traders filled and painted in the task bar's list, and the
// record view of a storage place holding 100,000 goods (its stock joined with the goods master)
// bound to the line grid and its first screen painted. Each beside raw SQLite doing the same reads.

#include "bench/bench_support.h"
#include "app/ui/task_bar_pane.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "documents/doc_db.h"
#include "documents/document_session.h"
#include "documents/ui/line_grid_pane.h"
#include "masters/record_lists.h"
#include "platform/ui/datagrid.h"
#include "runtime/runtime_session.h"
#include "workspace/task_model.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

using namespace benchsupport;

constexpr int kTraders = 10000;
constexpr int kGoods = 100000;
constexpr int kScreenLines = 25;

struct ProgramFolder {
    QTemporaryDir dir;
    QString folder;

    ProgramFolder() {
        folder = dir.path() + QLatin1Char('/');
        copyShippedFiles(folder);
        openProgramFolder(folder);
        dao::Database& db = *benchsupport::session().data().businessDatabase();
        dao::Transaction tr(db);
        db.Execute(QStringLiteral("Delete From Ke4Shang1"));
        for (int i = 1; i <= kTraders; ++i)
            db.Execute(QStringLiteral("Insert Into Ke4Shang1([Index],T31,T24) Values(?,?,?)"), 0,
                       {QStringLiteral("ID%1").arg(i), QStringLiteral("交易商%1").arg(i), QStringLiteral("K%1").arg(i)});
        db.Execute(QStringLiteral("Delete From Shang1Pin3"));
        db.Execute(QStringLiteral("Create Table Huo4Wei4_ID0 (T5 Text(50), T10 Text(50), T55 Double, Visible Long, "
                                  "T15 Double, T60 Double, T61 Double)"));
        for (int i = 1; i <= kGoods; ++i) {
            db.Execute(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17,T54,T15) Values(?,?,'个',7.5,12)"), 0,
                       {goodsCode(i), QStringLiteral("商品%1").arg(i)});
            db.Execute(QStringLiteral("Insert Into Huo4Wei4_ID0(T5,T10,T55) Values(?,?,?)"), 0,
                       {goodsCode(i), QStringLiteral("商品%1").arg(i), double(1 + i % 7)});
        }
        tr.commit();
        db.EnsureLookupIndex(QStringLiteral("Shang1Pin3"), QStringLiteral("T5"));
    }
};

ProgramFolder& folder() {
    static ProgramFolder f;
    return f;
}

// The session runBenchmarks built for the run.
biz::DocumentSession& session() { return benchsupport::session().documents(); }

const biz::masters::RecordKind& kind(biz::TaskKindId id) { return *biz::masters::findRecordKind(id); }

// 交易商维护's list: the traders read in table order and the task bar's list painted.
void Dao_TraderList(benchmark::State& state) {
    folder();
    biz::masters::RecordNeighbours neighbours;
    biz::masters::RecordLists lists(session(), neighbours);
    biz::TaskListView view(session().workspace().taskBarList());
    view.resize(260, 700);
    view.show();
    settle();
    benchsupport::session().workspace().setCurrentTask({biz::TaskKindId::Traders, QStringLiteral("Ke4Shang1Wei2Hu4")});
    for (auto _ : state) {
        lists.fillList(kind(biz::TaskKindId::Traders));
        view.viewport()->repaint();
    }
    state.counters["items"] = double(view.count());
    session().workspace().taskBarList().reset();
}
BENCHMARK(Dao_TraderList)->Unit(benchmark::kMillisecond);

void Dao_TraderFillOnly(benchmark::State& state) {
    folder();
    biz::masters::RecordNeighbours neighbours;
    biz::masters::RecordLists lists(session(), neighbours);
    benchsupport::session().workspace().setCurrentTask({biz::TaskKindId::Traders, QStringLiteral("Ke4Shang1Wei2Hu4")});
    for (auto _ : state) lists.fillList(kind(biz::TaskKindId::Traders));
    session().workspace().taskBarList().reset();
}
BENCHMARK(Dao_TraderFillOnly)->Unit(benchmark::kMillisecond);

void Raw_TraderList(benchmark::State& state) {
    ProgramFolder& f = folder();
    sqlite3* data = openRaw(f.folder + QStringLiteral("DataVOV.mdb"), SQLITE_OPEN_READONLY);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(data, "SELECT \"Index\", T31 FROM Ke4Shang1", -1, &st, nullptr);
        QList<std::pair<QString, QString>> items;
        while (sqlite3_step(st) == SQLITE_ROW)
            items.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).trimmed()});
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(items);
    }
    sqlite3_close_v2(data);
}
BENCHMARK(Raw_TraderList)->Unit(benchmark::kMillisecond);

// 货位维护's record view: the place's zero-stock rows deleted, its stock joined with the goods
// bound to the line grid and the first screen painted, the grid's line counter with it.
void Dao_PlaceView(benchmark::State& state) {
    folder();
    biz::masters::RecordNeighbours neighbours;
    biz::masters::RecordLists lists(session(), neighbours);
    biz::LineGridPane pane(session());
    pane.resize(1000, 500);
    pane.show();
    settle();
    benchsupport::session().workspace().setCurrentTask({biz::TaskKindId::StoragePlaces, QStringLiteral("Huo4Wie4Wei2Hu4Temp")});
    session().workspace().taskBarList().setItems({biz::TaskListItem{QStringLiteral("ID0"), QStringLiteral("一号库"), QString()}});
    for (auto _ : state) {
        session().workspace().propertyBar().setText2(QString());
        lists.showRecord();
        pane.probe().grid->viewport()->repaint();
    }
    session().workspace().taskBarList().reset();
}
BENCHMARK(Dao_PlaceView)->Unit(benchmark::kMillisecond);

void Raw_PlaceView(benchmark::State& state) {
    ProgramFolder& f = folder();
    sqlite3* data = openRaw(f.folder + QStringLiteral("DataVOV.mdb"));
    for (auto _ : state) {
        sqlite3_exec(data, "DELETE FROM Huo4Wei4_ID0 WHERE T55 = 0", nullptr, nullptr, nullptr);
        // The grid's counter under the first screen shows how many lines the place holds.
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(data, "SELECT count(*) FROM Huo4Wei4_ID0 h, Shang1Pin3 s WHERE h.T5 = s.T5", -1, &count,
                           nullptr);
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int64(count, 0));
        sqlite3_finalize(count);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(data,
                           "SELECT h.T55, s.T5, s.T16, s.T10, s.T17, s.T19, s.T15, s.T23, s.T42, s.T52, s.T54, "
                           "h.T55 * s.T54 AS T56, s.T58, s.T59, s.T60, s.T61 FROM Huo4Wei4_ID0 h, Shang1Pin3 s "
                           "WHERE h.T5 = s.T5",
                           -1, &st, nullptr);
        for (int n = 0; n < kScreenLines && sqlite3_step(st) == SQLITE_ROW; ++n)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(data);
}
BENCHMARK(Raw_PlaceView)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { closeProgramFolder(); });
}
