// The purchase, wholesale, stock, attendance and service queries, "查询" to the summary and the
// result's first screen, one row of a table per query and range (one month, the three years),
// over 100,000 and 1,000,000 lines of each voucher kind (100,000 goods in 20 places, 500 staff
// with two years of attendance sheets). Beside each, raw SQLite running the very statements the
// query gave SQLite (recorded on the layer's connections, then prepared, bound and stepped through
// the SQLite API). The stock balance list runs once more over 10,000 goods for its growth.
//
// BIZ_TRADE_SIZES (e.g. "100000" or "100000,1000000") chooses the line counts; the generated
// businesses are kept under the build folder's bench-data/. BIZ_TRADE_ITERATIONS (default 2) sets
// the runs measured per case (five times as many over 10,000 goods).

#include "bench/bench_trade_data.h"
#include "data/field_dictionary.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/query_view.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <map>
#include <memory>

namespace {

using namespace benchtrade;
using runtime::Variant;

constexpr int kGoods = 100000;
constexpr int kFewGoods = 10000;

enum class Range { Month, Years, None };

struct Case {
    const char* query;
    enum { Dates, Attendance, Year, Plain } conditions;
};

// Every query of the trade pieces; those chosen by dates run for a month and for the three years.
const Case kCases[] = {
    {"购进单据明细查询", Case::Dates},   {"购进退出单据明细查询", Case::Dates}, {"购进退补价单明细查询", Case::Dates},
    {"商品购进明细查询", Case::Dates},   {"批发单据明细查询", Case::Dates},     {"批发退回单据明细查询", Case::Dates},
    {"批发退补价单明细查询", Case::Dates}, {"商品批发明细查询", Case::Dates},   {"商品销售分布", Case::Dates},
    {"购买商品分布", Case::Dates},       {"购买能力比较", Case::Dates},         {"销售价格比较", Case::Dates},
    {"库存余额表", Case::Plain},         {"商品库存分布查询", Case::Plain},     {"商品库存预警", Case::Plain},
    {"商品价目表", Case::Plain},         {"盘点历史查询", Case::Dates},         {"报损报溢查询", Case::Dates},
    {"商品拆装查询", Case::Dates},       {"人员出勤纪录", Case::Attendance},   {"企业考勤汇总", Case::Year},
    {"个人考勤统计", Case::Attendance},   {"咨询情况查询", Case::Dates},         {"投诉情况查询", Case::Dates},
};
constexpr int kStockBalance = 12;

std::vector<int> sizes() {
    std::vector<int> result;
    for (const QByteArray& n : qgetenv("BIZ_TRADE_SIZES").split(','))
        if (n.toInt() > 0) result.push_back(n.toInt());
    if (result.empty()) result = {100000, 1000000};
    return result;
}

// The business open now: (lines, goods).
std::pair<int, int>& openShape() {
    static std::pair<int, int> shape{0, 0};
    return shape;
}

void useBusiness(int lines, int goods) {
    if (openShape() == std::pair{lines, goods}) return;
    if (openShape().first) closeProgramFolder();
    openTradeBusiness(QStringLiteral("trade"), lines, goods);
    openShape() = {lines, goods};
}

QString dayText(double serial) { return runtime::CStr(Variant::date(serial)); }

// The month is the fourteenth of the three years.
void setConditions(const Case& c, Range range) {
    biz::PropertyValues& rows = benchsupport::session().workspace().propertyBar().values();
    auto set = [&](const char* code, const QString& value) {
        rows.setValue(Variant(biz::FieldCaption(benchsupport::session().data(), QString::fromLatin1(code))),
                      Variant(value));
    };
    switch (c.conditions) {
    case Case::Dates:
        set("T187", dayText(range == Range::Month ? firstDay() + 396 : firstDay()));
        set("T188", dayText(range == Range::Month ? firstDay() + 426 : lastDay()));
        break;
    case Case::Attendance:
        set("T214", QStringLiteral("2023"));
        set("T215", QStringLiteral("5"));
        break;
    case Case::Year: set("T214", QStringLiteral("2023")); break;
    case Case::Plain: break;
    }
}

// "查询" and the first screen of the result.
void runOnce(biz::QueriesSession& session) {
    biz::DispatchQuery(session);
    auto first = benchsupport::session().data().businessDatabase()->OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(benchsupport::session().workspace().currentTaskKey()),
                                                        dao::dbOpenSnapshot);
    for (int r = 0; r < 40 && !first->Eof(); ++r, first->MoveNext())
        for (int f = 0; f < first->FieldCount(); ++f) benchmark::DoNotOptimize(first->Fields(f).Value());
    benchmark::DoNotOptimize(session.queryPaneView().summary());
}

// What the layer ran for the case last measured, for its raw twin: on the business and on the
// station's work database (where the attendance grids are copied for printing).
StatementLog& lastLog() {
    static StatementLog log;
    return log;
}
StatementLog& lastWorkLog() {
    static StatementLog log;
    return log;
}

sqlite3* workConnection() { return benchsupport::session().data().tempDatabase()->impl()->db; }

// state.range: the case, the range, the lines, the goods.
void Dao_TradeQuery(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const Range range = Range(state.range(1));
    useBusiness(int(state.range(2)), int(state.range(3)));
    biz::QueriesSession& session = benchsupport::session().queries();
    biz::OpenQueryTask(session, QString::fromUtf8(c.query));
    setConditions(c, range);
    // The first run warms the caches and is recorded for the raw side.
    lastWorkLog().record(workConnection(), [&] { lastLog().record(session.data().businessDatabase()->impl()->db, [&] { runOnce(session); }); });
    for (auto _ : state) runOnce(session);
    auto count = benchsupport::session().data().businessDatabase()->OpenRecordset(QStringLiteral("Select Count(*) As N From ") + dao::SqlName(benchsupport::session().workspace().currentTaskKey()),
                                                        dao::dbOpenSnapshot);
    state.counters["rows"] = count->Value(QStringLiteral("N")).toDouble();
    state.counters["statements"] = double(lastLog().size() + lastWorkLog().size());
    const QString summary = session.queryPaneView().summary().simplified();
    state.SetLabel(QStringLiteral("%1 %2 | %3")
                       .arg(QString::fromUtf8(c.query), range == Range::Month ? QStringLiteral("month") : range == Range::Years ? QStringLiteral("years") : QString(),
                            summary.left(60))
                       .toStdString());
}

void Raw_TradeQuery(benchmark::State& state) {
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    sqlite3* rawWork = openRaw(QString::fromUtf8(sqlite3_db_filename(workConnection(), "main")));
    if (qEnvironmentVariableIsSet("BIZ_TRADE_PLANS")) lastLog().printScans(raw, kCases[state.range(0)].query);
    const auto replay = [&] { return lastLog().replay(raw) + lastWorkLog().replay(rawWork); };
    int failed = replay();
    for (auto _ : state) failed = replay();
    lastLog().forget(raw);
    lastWorkLog().forget(rawWork);
    sqlite3_close_v2(rawWork);
    sqlite3_close_v2(raw);
    state.counters["failed"] = failed;
    state.SetLabel(kCases[state.range(0)].query);
}

// Two runs of each case, or BIZ_TRADE_ITERATIONS; a case over a tenth of the goods runs five
// times as often: its runs are short, and the log checkpoint that every run over all the goods
// ends with comes there only after six or seven runs, so that two runs may or may not meet one.
int iterations(int goods) {
    const int asked = qEnvironmentVariableIntValue("BIZ_TRADE_ITERATIONS");
    const int runs = asked > 0 ? asked : 2;
    return goods == kFewGoods ? 5 * runs : runs;
}

// Each case's raw twin runs right after it, on the statements it recorded; a business is opened
// once for all the cases of its size.
void registerCases() {
    auto add = [](std::vector<int64_t> args) {
        benchmark::RegisterBenchmark("Dao_TradeQuery", Dao_TradeQuery)->Args(args)->Unit(benchmark::kMillisecond)->Iterations(iterations(int(args[3])));
        benchmark::RegisterBenchmark("Raw_TradeQuery", Raw_TradeQuery)->Args(args)->Unit(benchmark::kMillisecond)->Iterations(iterations(int(args[3])));
    };
    for (int lines : sizes())
        for (int i = 0; i < int(std::size(kCases)); ++i)
            for (Range r : {Range::Month, Range::Years}) {
                if (kCases[i].conditions != Case::Dates && r == Range::Years) continue;
                add({i, int(kCases[i].conditions == Case::Dates ? r : Range::None), lines, kGoods});
            }
    add({kStockBalance, int(Range::None), sizes().front(), kFewGoods});
}

std::string caseName(const std::vector<int64_t>& a) {
    std::string name = kCases[a[0]].query;
    if (a[1] == int(Range::Month)) name += " 一个月";
    if (a[1] == int(Range::Years)) name += " 三年";
    return name;
}

// The table of the run: per case and size the layer's and SQLite's times and their ratio, then
// per case the 1,000,000-line time over the 100,000-line one, and the stock balance from 10,000
// to 100,000 goods.
class TradeReporter : public benchsupport::PairedRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const bool layer = r.run_name.function_name.rfind("Dao_", 0) == 0;
            std::vector<int64_t> args;
            for (const QByteArray& a : QByteArray::fromStdString(r.run_name.args).split('/')) args.push_back(a.toLongLong());
            if (args.size() != 4) continue;
            (layer ? layer_ : raw_)[args] = r.GetAdjustedRealTime();
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        std::printf("\n%-28s %9s %9s %9s %7s\n", "query", "lines", "layer ms", "raw ms", "ratio");
        for (const auto& [args, t] : layer_) {
            const auto raw = raw_.find(args);
            const double r = raw == raw_.end() ? 0 : raw->second;
            std::printf("%-28s %9lld %9.1f %9.1f %7.2f%s\n", caseName(args).c_str(), static_cast<long long>(args[2]), t, r,
                        r > 0 ? t / r : 0.0, args[3] == kFewGoods ? "  (10,000 goods)" : "");
        }
        std::printf("\n%-28s %9s %9s\n", "growth", "layer", "raw");
        for (const auto& [args, t] : layer_) {
            if (args[2] != 100000 || args[3] != kGoods) continue;
            auto big = args;
            big[2] = 1000000;
            if (layer_.count(big) && t > 0)
                std::printf("%-28s %9.2f %9.2f  (1,000,000 / 100,000 lines)\n", caseName(args).c_str(), layer_[big] / t,
                            raw_[args] > 0 ? raw_[big] / raw_[args] : 0.0);
            auto few = args;
            few[3] = kFewGoods;
            if (layer_.count(few) && layer_[few] > 0)
                std::printf("%-28s %9.2f %9.2f  (100,000 / 10,000 goods)\n", caseName(args).c_str(), t / layer_[few],
                            raw_[few] > 0 ? raw_[args] / raw_[few] : 0.0);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::vector<int64_t>, double> layer_, raw_;
};

}  // namespace

int main(int argc, char** argv) {
    registerCases();
    static TradeReporter reporter;
    return benchsupport::runBenchmarksOnceInOrder(argc, argv, [] {
        if (openShape().first) closeProgramFolder();
        openShape() = {0, 0};
    }, &reporter);
}
