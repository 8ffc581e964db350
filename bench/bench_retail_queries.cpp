// The counter-retail queries over three years of retail lines, at 100,000 and at 1,000,000 lines
// (ten lines to a voucher, 100,000 goods sold in pieces and boxes, a snapshot per voucher, twenty
// storage places stocking every goods): "查询" to the summary and the first page of the display
// pane's grids read through their lazy models, for one month and for the three years, each query a
// row of one table. The first paint of the pane after each run is timed apart ("paint_ms"): it is
// Qt drawing glyphs, which no statement's cost compares with, and the table shows the ratio both
// without it and with it.
// Beside each, its raw twin: the statements that query's run gave SQLite, recorded on the layer's
// connection and replayed through the SQLite API (prepared, bound, every row read), so that each
// query is compared with what its own statements cost, replayed at the layer's pace.
//
// Each size's program folder is built once, with prepared inserts in one transaction, and kept
// between runs ("retail-cache-<lines>" beside this program, or under BENCH_RETAIL_DIR); delete it
// to build it again. BIZ_RETAIL_SIZES ("100000,1000000" by default) chooses the sizes.
// BIZ_RETAIL_ITERATIONS (1 by default) repeats each case within one measurement; BIZ_RETAIL_PLANS
// prints the plans of the statements that scan a table whole, BIZ_RETAIL_STATEMENTS the time of each;
// BIZ_RETAIL_UNPACED replays the twins back to back.

#include "bench/bench_support.h"
#include "bench/bench_trade_data.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "platform/ui/datagrid.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/ui/display_pane.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

using namespace benchsupport;
using benchtrade::StatementLog;
using runtime::Variant;

const double kFirstDay = runtime::serialFromDate(QDate(2022, 1, 1));
constexpr int kDays = 1095;
constexpr int kGoods = 100000;
constexpr int kPlaces = 20;
const char* kReadyMark = "retail-ready-1";

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::vector<int> sizes() {
    const QByteArray env = qgetenv("BIZ_RETAIL_SIZES");
    std::vector<int> result;
    for (const QByteArray& part : (env.isEmpty() ? QByteArray("100000,1000000") : env).split(','))
        if (part.toInt() > 0) result.push_back(part.toInt());
    return result;
}

QString folderOf(int lines) {
    const QByteArray env = qgetenv("BENCH_RETAIL_DIR");
    const QString base = env.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(env);
    return QDir(base + QStringLiteral("/retail-cache-%1").arg(lines)).absolutePath() + QLatin1Char('/');
}

// Goods, units, vouchers, lines, snapshots and places straight through SQLite, in one transaction.
void fill(const QString& path, int lines) {
    sqlite3* raw = openRaw(path);
    exec(raw, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO Shang1Pin3 (T5, T10, T17, T15, T54) VALUES (?, '商品', '个', 3, 2)", -1, &st, nullptr);
    for (int g = 0; g < kGoods; ++g) {
        const QByteArray code = goodsCode(g).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(raw, "INSERT INTO Ji4Liang2Gui1Ge2 (T5, T17, T99, T318) VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    for (int g = 0; g < kGoods; ++g) {
        const QByteArray code = goodsCode(g).toUtf8();
        for (const auto& [unit, factor] : {std::pair{"个", 1}, std::pair{"箱", 12}}) {
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, unit, -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 3, factor);
            sqlite3_bind_text(st, 4, factor == 1 ? "1" : "12", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    const int vouchers = lines / 10;
    sqlite3_stmt* header = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49, T50, T21, T37, T69, T14, T48) "
                       "VALUES (?, ?, 0.5, ?, ?, ?, 30, 40)",
                       -1, &header, nullptr);
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T10, T17, T51, T15, T52, T14, T22) "
                       "VALUES (?, ?, '商品', ?, 1, 3, 100, 3, ?)",
                       -1, &line, nullptr);
    sqlite3_stmt* snapshot = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO NowCommodity (T47, T5, T17, T15, T54) VALUES (?, ?, '个', 3, 2)", -1, &snapshot, nullptr);
    static const char* const departments[] = {"一部", "二部", "三部"};
    static const char* const staff[] = {"张三", "李四", "王五", "赵六"};
    for (int v = 0; v < vouchers; ++v) {
        const QByteArray number = QStringLiteral("LSD%1").arg(v, 8, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(header, 1, number.constData(), -1, SQLITE_TRANSIENT);
        // Whole days, as the program stores voucher dates.
        sqlite3_bind_double(header, 2, kFirstDay + double(qint64(v) * kDays / vouchers));
        sqlite3_bind_text(header, 3, departments[v % 3], -1, SQLITE_STATIC);
        sqlite3_bind_text(header, 4, staff[v % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(header, 5, staff[(v + 1) % 4], -1, SQLITE_STATIC);
        sqlite3_step(header);
        sqlite3_reset(header);
        for (int l = 0; l < 10; ++l) {
            // Goods spread over the whole master, a few of them sold often.
            const int g = l < 2 ? (v * 10 + l) % 1000 : int((qint64(v) * 7919 + l * 104729) % kGoods);
            const QByteArray code = goodsCode(g).toUtf8();
            const QByteArray place = QStringLiteral("仓%1").arg(l % kPlaces + 1).toUtf8();
            sqlite3_bind_text(line, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, l % 5 ? "个" : "箱", -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 4, place.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
            if (l == 0) {
                sqlite3_bind_text(snapshot, 1, number.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(snapshot, 2, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(snapshot);
                sqlite3_reset(snapshot);
            }
        }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_finalize(snapshot);
    for (int p = 1; p <= kPlaces; ++p) {
        exec(raw, QStringLiteral("INSERT INTO Huo4Wei4 (NoS, [Index], T22) VALUES (%1, 'ID%1', '仓%1')").arg(p).toUtf8().constData());
        exec(raw, QStringLiteral("CREATE TABLE Huo4Wei4_ID%1 (T5 TEXT, T10 TEXT, T55 REAL)").arg(p).toUtf8().constData());
        exec(raw, QStringLiteral("INSERT INTO Huo4Wei4_ID%1 (T5, T55) SELECT T5, 5 FROM Shang1Pin3").arg(p).toUtf8().constData());
    }
    exec(raw, "COMMIT");
    sqlite3_close_v2(raw);
}

// Decoration projects, one for every hundred retail lines, over the three years: half of them settled.
const char* kProjectsMark = "retail-projects-1";

void addProjects(const QString& path, int count) {
    sqlite3* raw = openRaw(path);
    exec(raw, "BEGIN");
    benchtrade::detail::Insert project(
        raw, "INSERT INTO ZSGC (T192, T193, T196, T197, T198, T199, T200, T187, T188, T201, T202, T203, T204, T121) "
             "VALUES (?, '装饰', ?, '客户', '设计', '施工', '监理', ?, ?, 10000, 8000, 2000, 500, ?)");
    for (int i = 0; i < count; ++i) {
        const double start = kFirstDay + double(i % kDays);
        project.text(1, QStringLiteral("ZS%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8())
            .text(2, QStringLiteral("合同%1").arg(i).toUtf8())
            .number(3, start)
            .number(4, start + 90)
            .text(5, i % 2 ? " 1" : " ")
            .step();
    }
    exec(raw, "COMMIT");
    sqlite3_close_v2(raw);
}

// The program folder of a size, built on first use; the months and years of its vouchers.
struct RetailFixture {
    int lines = 0;
    QString folder;

    explicit RetailFixture(int count) : lines(count), folder(folderOf(count)) {
        if (QFileInfo::exists(folder + QString::fromLatin1(kReadyMark))) {
            addProjectsOnce();
            return;
        }
        QDir(folder).removeRecursively();
        if (!copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        openProgramFolder(folder);
        biz::UpgradeDatabases(benchsupport::session().data().state());
        const QString path = biz::dataFilePath();
        closeProgramFolder();
        fill(path, lines);
        openProgramFolder(folder);
        biz::UpgradeDatabases(benchsupport::session().data().state());  // the lookup indexes, and those of the place tables, as a start makes them
        closeProgramFolder();
        markDone(kReadyMark);
        addProjectsOnce();
    }

    // Added apart, so that a folder built before the projects joined keeps its lines.
    void addProjectsOnce() {
        if (QFileInfo::exists(folder + QString::fromLatin1(kProjectsMark))) return;
        addProjects(folder + QStringLiteral("DataVOV.mdb"), lines / 100);
        markDone(kProjectsMark);
    }

    void markDone(const char* mark) const {
        QFile file(folder + QString::fromLatin1(mark));
        file.open(QIODevice::WriteOnly);
    }

    // The month or the three years: the first day and the last.
    static std::pair<double, double> range(bool month) {
        return month ? std::pair{kFirstDay + 400, kFirstDay + 430} : std::pair{kFirstDay, kFirstDay + kDays};
    }
};

// The fixture of a size, its folder the program's open one; the display pane over it.
std::unique_ptr<biz::DisplayPane>& pane() {
    static std::unique_ptr<biz::DisplayPane> shown;
    return shown;
}

RetailFixture& fixture(int lines) {
    static std::map<int, std::unique_ptr<RetailFixture>> fixtures;
    static int open = 0;
    std::unique_ptr<biz::DisplayPane>& shown = pane();
    auto& f = fixtures[lines];
    if (!f) f = std::make_unique<RetailFixture>(lines);
    if (open != lines) {
        shown.reset();
        if (open) closeProgramFolder();
        openProgramFolder(f->folder);
        biz::UpgradeDatabases(benchsupport::session().data().state());
        benchsupport::session().data().state().userNumber = QStringLiteral("Administrator");
        shown = std::make_unique<biz::DisplayPane>(benchsupport::session().queries());
        shown->resize(1000, 700);
        shown->show();
        open = lines;
    }
    return *f;
}

// The queries measured, with how each takes the range: two dates, a start date, one day.
struct Measured {
    const char* name;
    enum { Range, From, Day, None } conditions;
};
const Measured kMeasured[] = {
    {"零售交接班查询", Measured::Range},   {"零售单据明细查询", Measured::Range}, {"本日商品销售汇总", Measured::Day},
    {"货位商品销售汇总", Measured::Day},   {"部门销售查询", Measured::Day},       {"收款员收款查询", Measured::Day},
    {"促销员销售查询", Measured::Day},     {"每日销售汇总", Measured::Range},     {"往日商品日销售汇总", Measured::Range},
    {"往日商品销售汇总", Measured::Range}, {"部门商品销售汇总", Measured::Range}, {"部门商品日销售汇总", Measured::Range},
    {"收款员收款汇总", Measured::Range},   {"收款员日收款汇总", Measured::Range}, {"促销员销售汇总", Measured::Range},
    {"促销员日销售汇总", Measured::Range}, {"交易明细流水", Measured::Range},     {"销售收款流水", Measured::Range},
    {"商品零售分析", Measured::From},      {"综合比较分析", Measured::None},    {"装饰工程单查询", Measured::None},
};

// What the layer ran for the case last measured, for its raw twin.
StatementLog& lastLog() {
    static StatementLog log;
    return log;
}

// Seconds from one run of the last measured query to the next (its run and its paint).
double& lastPace() {
    static double seconds = 0;
    return seconds;
}

// The first page of each grid shown: the rows one screen of it holds, every column read through
// the lazy model as the view reads them to paint.
void readFirstPages() {
    for (platform::DataGrid* grid : {pane()->probe().masterGrid, pane()->probe().detailGrid}) {
        if (!grid || !grid->isVisible() || !grid->model()) continue;
        QAbstractItemModel* model = grid->model();
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        const int screen = rowHeight > 0 ? grid->viewport()->height() / rowHeight + 1 : 0;
        const int rows = std::min(model->rowCount(), screen);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->data(model->index(r, c)));
    }
}

// "查询", the summary and the first page of the grids.
void runOnce(biz::QueriesSession& session) {
    biz::DispatchQuery(session);
    benchmark::DoNotOptimize(session.queryPaneView().summary());
    readFirstPages();
}

// The pane painted as the user first sees it after a run; its seconds.
double paintOnce() {
    QElapsedTimer timer;
    timer.start();
    QPixmap shot = pane()->grab();
    benchmark::DoNotOptimize(shot);
    return double(timer.nsecsElapsed()) / 1e9;
}

// state.range(0): the query's row in kMeasured; state.range(1): 1 for the month, 0 for the years;
// state.range(2): the lines of the database.
void Dao_RetailQuery(benchmark::State& state) {
    RetailFixture& f = fixture(int(state.range(2)));
    const Measured& m = kMeasured[state.range(0)];
    const auto [from, to] = RetailFixture::range(state.range(1) == 1);
    biz::QueriesSession& session = benchsupport::session().queries();
    session.runtime().setClock([to = to] { return QDateTime(runtime::dateFromSerial(to), QTime(12, 0)); });
    biz::OpenQueryTask(session, QString::fromUtf8(m.name));
    biz::PropertyValues& rows = session.workspace().propertyBar().values();
    auto set = [&](const char* code, double day) {
        rows.setValue(Variant(biz::FieldCaption(QString::fromLatin1(code))), Variant(runtime::CStr(Variant::date(day))));
    };
    if (m.conditions == Measured::Range) {
        set("T187", from);
        set("T188", to);
    } else if (m.conditions == Measured::From) {
        set("T187", from);
    } else if (m.conditions == Measured::Day) {
        set("T49", from);
    }
    settle();
    // The first run warms the caches and is recorded for the raw twin, which replays it.
    lastLog().record(biz::businessDatabase()->impl()->db, [&] { runOnce(session); });
    paintOnce();
    double paint = 0;
    QElapsedTimer whole;
    whole.start();
    for (auto _ : state) {
        runOnce(session);
        state.PauseTiming();
        paint += paintOnce();
        state.ResumeTiming();
    }
    lastPace() = double(whole.nsecsElapsed()) / 1e9 / double(state.iterations());
    state.counters["paint_ms"] = paint * 1e3 / double(state.iterations());
    state.SetLabel(QStringLiteral("%1 %2").arg(QString::fromUtf8(m.name), state.range(1) ? QStringLiteral("month") : QStringLiteral("years")).toStdString());
    state.counters["lines"] = f.lines;
    state.counters["rows"] = pane()->probe().detailGrid->DataSource() ? pane()->probe().detailGrid->DataSource()->model()->totalRows() : 0;
    state.counters["statements"] = double(lastLog().size());
}

// Where a replay's time goes: each distinct statement text with its runs and time, longest first.
void printStatementTimes(sqlite3* raw, const char* caption) {
    static std::map<std::string, std::pair<int, double>> times;
    times.clear();
    sqlite3_trace_v2(
        raw, SQLITE_TRACE_PROFILE,
        [](unsigned, void*, void* p, void* x) {
            auto& entry = times[sqlite3_sql(static_cast<sqlite3_stmt*>(p))];
            entry.first += 1;
            entry.second += double(*static_cast<sqlite3_int64*>(x)) / 1e6;
            return 0;
        },
        nullptr);
    lastLog().replay(raw);
    sqlite3_trace_v2(raw, 0, nullptr, nullptr);
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [sql, entry] : times) sorted.emplace_back(entry.second, std::to_string(entry.first) + "x " + sql);
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [ms, text] : sorted) std::fprintf(stderr, "%s: %9.2f ms %s\n", caption, ms, text.c_str());
}

// The statements the query gave SQLite in the run before, prepared, bound and every row read
// through the SQLite API on a connection of its own: each query's own yardstick.
void Raw_RetailQuery(benchmark::State& state) {
    fixture(int(state.range(2)));
    sqlite3* raw = openRaw(biz::dataFilePath());
    if (qEnvironmentVariableIsSet("BIZ_RETAIL_PLANS")) lastLog().printScans(raw, kMeasured[state.range(0)].name);
    int failed = lastLog().replay(raw);
    if (qEnvironmentVariableIsSet("BIZ_RETAIL_STATEMENTS")) printStatementTimes(raw, kMeasured[state.range(0)].name);
    // A commit's flush costs the disk more the longer it has been idle: replayed back to back,
    // the twin's commits would come several times as often as the layer's, which paints between
    // runs, and each would cost less. Each replay is followed by the rest of the layer's pace,
    // busy and untimed, so that both flush at one rhythm (BIZ_RETAIL_UNPACED: back to back).
    const double pace = qEnvironmentVariableIsSet("BIZ_RETAIL_UNPACED") ? 0 : lastPace();
    for (auto _ : state) {
        QElapsedTimer started;
        started.start();
        failed = lastLog().replay(raw);
        if (pace <= 0) continue;
        state.PauseTiming();
        while (double(started.nsecsElapsed()) / 1e9 < pace) {
        }
        state.ResumeTiming();
    }
    lastLog().forget(raw);
    sqlite3_close_v2(raw);
    state.counters["failed"] = failed;
    state.SetLabel(QStringLiteral("%1 %2").arg(QString::fromUtf8(kMeasured[state.range(0)].name), state.range(1) ? QStringLiteral("month") : QStringLiteral("years")).toStdString());
}

// Each query's raw twin runs right after it, on the statements it recorded; a size's folder is
// opened once for all of its cases.
void registerCases() {
    // BIZ_RETAIL_ITERATIONS runs each case that many times, for a profiler to see the steady state.
    const int iterations = qMax(1, qEnvironmentVariableIntValue("BIZ_RETAIL_ITERATIONS"));
    for (int lines : sizes())
        for (int q = 0; q < int(std::size(kMeasured)); ++q)
            for (int month : {1, 0}) {
                const std::vector<int64_t> args{q, month, lines};
                benchmark::RegisterBenchmark("Dao_RetailQuery", Dao_RetailQuery)->Args(args)->Unit(benchmark::kMillisecond)->Iterations(iterations);
                benchmark::RegisterBenchmark("Raw_RetailQuery", Raw_RetailQuery)->Args(args)->Unit(benchmark::kMillisecond)->Iterations(iterations);
            }
}

// After the runs, per query, range and size: the time, its ratio to its raw twin, and the growth
// from the smallest size to the largest.
class RetailReporter : public PairedRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool single = r.repetitions <= 1 && r.run_type == Run::RT_Iteration;
            if (!r.error_occurred && (single || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))) {
                const std::string name = r.run_name.function_name + "/" + r.run_name.args;
                medians_[name] = r.GetAdjustedRealTime();
                const auto paint = r.counters.find("paint_ms");
                if (paint != r.counters.end()) paints_[name] = paint->second.value;
            }
        }
        PairedRatioReporter::ReportRuns(runs);
    }

    void Finalize() override {
        PairedRatioReporter::Finalize();
        const std::vector<int> all = sizes();
        std::printf("\n%-22s %-6s", "query", "range");
        for (int lines : all) std::printf(" %10d ms  ratio  paint  +paint", lines);
        if (all.size() > 1) std::printf("  growth");
        std::printf("\n");
        for (int q = 0; q < int(std::size(kMeasured)); ++q)
            for (int month : {1, 0}) {
                std::printf("%-22s %-6s", kMeasured[q].name, month ? "month" : "years");
                std::vector<double> times;
                for (int lines : all) {
                    const std::string args = std::to_string(q) + "/" + std::to_string(month) + "/" + std::to_string(lines);
                    const double dao = find("Dao_RetailQuery/" + args);
                    const double raw = find("Raw_RetailQuery/" + args);
                    const auto paint = paints_.find("Dao_RetailQuery/" + args);
                    const double painted = dao + (paint == paints_.end() ? 0.0 : paint->second);
                    std::printf(" %13.1f %6.2f %6.1f %7.2f", dao, raw > 0 ? dao / raw : 0.0, painted - dao, raw > 0 ? painted / raw : 0.0);
                    times.push_back(dao);
                }
                if (times.size() > 1 && times.front() > 0) std::printf("  %6.2f", times.back() / times.front());
                std::printf("\n");
            }
        std::fflush(stdout);
    }

private:
    double find(const std::string& name) const {
        const auto it = medians_.find(name);
        return it == medians_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> medians_;
    std::map<std::string, double> paints_;  // the first paint's milliseconds
};

}  // namespace

int main(int argc, char** argv) {
    static RetailReporter reporter;
    registerCases();
    return benchsupport::runBenchmarksOnceInOrder(argc, argv, [] { pane().reset(); }, &reporter);
}
