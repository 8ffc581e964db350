// The finished-goods daily report over 100,000 goods and 20 storage places, with 100,000 and with
// 1,000,000 intake and as many wholesale lines over three years (the report cumulating over all of
// them), beside raw SQLite running the very statements the report gave SQLite (recorded on the
// layer's connection, then prepared, bound and stepped through the SQLite API);
// and the paper stock price list of 100,000 goods written into a template, beside libxlsxwriter
// writing the same cells into a new workbook (which holds the cells until it writes, as ours does).

#include "bench/bench_trade_data.h"
#include "data/field_dictionary.h"
#include "platform/scripted_services.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/workbook_exports.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <xlsxwriter.h>

namespace {

using namespace benchtrade;
using runtime::Variant;

constexpr int kGoods = 100000;

// The business open now (its line count) and the report's task in it.
struct Open {
    int lines = 0;
    QString folder;
};
Open& business() {
    static Open o;
    return o;
}

// The report runs on the last day of the three years, cumulating from the first.
void useBusiness(int lines) {
    if (business().lines == lines) return;
    if (business().lines) closeProgramFolder();
    business().folder = openTradeBusiness(QStringLiteral("orders"), lines, kGoods);
    business().lines = lines;
    biz::QueriesSession& session = benchsupport::session().queries();
    session.runtime().setClock([] { return QDateTime(runtime::dateFromSerial(lastDay()), QTime(10, 0)); });
    // Opening the report rebuilds the settlement list, which this program has not wired: its
    // message is answered by script instead of waiting for a hand on a dialog.
    platform::ScriptedServices ui;
    ScopedServices scripted(ui);
    biz::OpenQueryTask(session, QStringLiteral("成品入仓库存日报表"));
    const QString from = biz::FieldCaption(session.data(), QStringLiteral("T187"));
    session.workspace().propertyBar().values().setValue(Variant(from),
                                                        Variant(runtime::CStr(Variant::date(firstDay()))));
}

StatementLog& lastLog() {
    static StatementLog log;
    return log;
}

void Dao_DailyReport(benchmark::State& state, int lines) {
    useBusiness(lines);
    biz::QueriesSession& session = benchsupport::session().queries();
    lastLog().record(session.data().businessDatabase()->impl()->db, [&] { biz::DispatchQuery(session); });
    for (auto _ : state) biz::DispatchQuery(session);
    state.counters["statements"] = double(lastLog().size());
}

// The statements the report gave SQLite, prepared, bound and stepped through the SQLite API.
void Raw_DailyReport(benchmark::State& state, int lines) {
    useBusiness(lines);
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    int failed = lastLog().replay(raw);
    for (auto _ : state) failed = lastLog().replay(raw);
    lastLog().forget(raw);
    sqlite3_close_v2(raw);
    state.counters["failed"] = failed;
}

class Host : public biz::WorkbookReportHost {
    void setMainWindowEnabled(bool) override {}
    void buildSettlementList() override {}
};

void Ours_PriceList(benchmark::State& state) {
    useBusiness(100000);
    platform::ScriptedServices ui;
    ScopedServices scripted(ui);
    Host host;
    const QString path = business().folder + QStringLiteral("template.xlsx");
    for (auto _ : state) {
        state.PauseTiming();
        lxw_workbook* book = workbook_new(path.toUtf8().constData());
        worksheet_write_string(workbook_add_worksheet(book, nullptr), 0, 0, "纸张库存报价单", nullptr);
        workbook_close(book);
        ui.answerFile(path);
        state.ResumeTiming();
        biz::PaperStockPriceListExport(benchsupport::session().data(), benchsupport::session().documents().placeLookupCache(),
                                       *benchsupport::session().data().businessDatabase(), host);
    }
}

// The same cells, numbers and texts, into a new workbook.
void Xlsxwriter_PriceList(benchmark::State& state) {
    useBusiness(100000);
    const QByteArray path = (business().folder + QStringLiteral("yardstick.xlsx")).toUtf8();
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        double total = 0;
        for (int n = 1; n <= kGoods; ++n) {
            const biz::SheetCell at = biz::priceListGoodsCell(n);
            const lxw_row_t r = lxw_row_t(at.row - 1);
            const lxw_col_t o = lxw_col_t(at.column - 1);
            worksheet_write_string(sheet, r, o, "纸", nullptr);
            worksheet_write_string(sheet, r, o + 1, "787", nullptr);
            worksheet_write_number(sheet, r, o + 2, 500, nullptr);
            worksheet_write_number(sheet, r, o + 3, 250, nullptr);
            worksheet_write_number(sheet, r, o + 4, 3, nullptr);
            worksheet_write_number(sheet, r, o + 5, 1000, nullptr);
            worksheet_write_number(sheet, r, o + 6, 250, nullptr);
            worksheet_write_number(sheet, r, o + 7, 7.5, nullptr);
            worksheet_write_number(sheet, r, o + 8, 15, nullptr);
            worksheet_write_string(sheet, r, o + 9, " ", nullptr);
            total += 7.5;
        }
        benchmark::DoNotOptimize(total);
        workbook_close(book);
    }
}

// Each report run is paired with its raw twin right after it, a size after the other: the raw
// side replays what the run before it recorded.
void registerCases() {
    for (int lines : {100000, 1000000}) {
        const std::string size = std::to_string(lines);
        benchmark::RegisterBenchmark(("Dao_DailyReport_" + size).c_str(), Dao_DailyReport, lines)->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark(("Raw_DailyReport_" + size).c_str(), Raw_DailyReport, lines)->Unit(benchmark::kMillisecond)->Iterations(2);
    }
    // "Raw_" here is libxlsxwriter writing the same cells: the ratio printed is ours over it.
    benchmark::RegisterBenchmark("Dao_PriceListVsXlsxwriter", Ours_PriceList)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("Raw_PriceListVsXlsxwriter", Xlsxwriter_PriceList)->Unit(benchmark::kMillisecond)->Iterations(2);
}

}  // namespace

int main(int argc, char** argv) {
    registerCases();
    return benchsupport::runBenchmarksOnceInOrder(argc, argv, [] {
        if (business().lines) closeProgramFolder();
        business().lines = 0;
    });
}
