// The finished-goods daily report over 100,000 goods and 20 storage places, with 100,000 and with
// 1,000,000 intake and as many wholesale lines, beside raw SQLite running the same statements;
// and the paper stock price list of 100,000 goods written into a template, beside libxlsxwriter
// writing the same cells into a new workbook (which holds the cells until it writes, as ours does).

#include "bench/bench_support.h"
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

#include <QTemporaryDir>
#include <memory>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

using namespace benchsupport;
using runtime::Variant;

constexpr int kGoods = 100000;
constexpr int kPlaces = 20;
const QDate kToday(2026, 3, 10);

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
void exec(sqlite3* db, const QByteArray& sql) { exec(db, sql.constData()); }

struct Fixture {
    QTemporaryDir dir;
    QString folder;
    QString key;
    int lines = 0;

    Fixture() {
        folder = dir.path() + QLatin1Char('/');
        copyShippedFiles(folder);
        openProgramFolder(folder);
        biz::appState().userNumber = QStringLiteral("Administrator");
        benchsupport::session().setClock([] { return QDateTime(kToday, QTime(10, 0)); });
        sqlite3* raw = openRaw(biz::dataFilePath());
        exec(raw, "BEGIN");
        exec(raw, "DELETE FROM Shang1Pin3");
        exec(raw, "DELETE FROM Huo4Wei4");
        sqlite3_stmt* goods = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO Shang1Pin3 (T5, T10, T17, T100, T59, T61, T54, T96, OrderS) "
                                "VALUES (?, '纸', '张', '787', 3, 0.5, 2, ' ', ?)", -1, &goods, nullptr);
        sqlite3_stmt* unit = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO Ji4Liang2Gui1Ge2 (T5, T17, T99, T318) VALUES (?, ?, ?, ?)", -1, &unit, nullptr);
        for (int i = 0; i < kGoods; ++i) {
            const QByteArray code = goodsCode(i).toUtf8();
            sqlite3_bind_text(goods, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(goods, 2, i);
            sqlite3_step(goods);
            sqlite3_reset(goods);
            for (const auto& [name, factor] : {std::pair{"件", 10}, {"令件", 500}, {"令包", 250}, {"吨", 2000}, {"令", 500}}) {
                const QByteArray formula = QByteArray::number(factor);
                sqlite3_bind_text(unit, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(unit, 2, name, -1, SQLITE_STATIC);
                sqlite3_bind_int(unit, 3, factor);
                sqlite3_bind_text(unit, 4, formula.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(unit);
                sqlite3_reset(unit);
            }
        }
        sqlite3_finalize(goods);
        sqlite3_finalize(unit);
        for (int p = 1; p <= kPlaces; ++p) {
            exec(raw, QStringLiteral("INSERT INTO Huo4Wei4 (\"INDEX\", T22) VALUES ('ID%1', '库%1')").arg(p).toUtf8());
            exec(raw, QStringLiteral("CREATE TABLE Huo4Wei4_ID%1 (T5 TEXT COLLATE NOCASE, T55 REAL)").arg(p).toUtf8());
            // Each place holds every fourth goods.
            exec(raw, QStringLiteral("INSERT INTO Huo4Wei4_ID%1 (T5, T55) SELECT T5, 1.5 FROM Shang1Pin3 WHERE NoS %% 4 = %2")
                          .arg(p).arg(p % 4).toUtf8());
        }
        exec(raw, "COMMIT");
        sqlite3_close_v2(raw);
        biz::QueriesSession& session = benchsupport::session();
        biz::OpenQueryTask(session, QStringLiteral("成品入仓库存日报表"));
        key = biz::currentTaskKey();
        session.propertyBar().values().setValue(Variant(biz::FieldCaption(QStringLiteral("T187"))),
                                                Variant(runtime::CStr(Variant::date(runtime::serialFromDate(kToday.addDays(-9))))));
    }

    // `count` intake and as many wholesale lines over 1,000 documents of each kind, ten days.
    void fillLines(int count) {
        if (lines == count) return;
        sqlite3* raw = openRaw(biz::dataFilePath());
        exec(raw, "BEGIN");
        for (const char* table : {"Chan3Pin3Jin4Chang1", "Chan3Pin3Jin4Chang1_All", "Pi1Fa2Dan1Ju4", "Pi1Fa2Dan1Ju4_All"})
            exec(raw, QByteArray("DELETE FROM ") + table);
        const double today = runtime::serialFromDate(kToday);
        for (int d = 0; d < 1000; ++d) {
            exec(raw, QStringLiteral("INSERT INTO Chan3Pin3Jin4Chang1 (T297, T49) VALUES ('CP%1', %2)").arg(d).arg(today - d % 10).toUtf8());
            exec(raw, QStringLiteral("INSERT INTO Pi1Fa2Dan1Ju4 (T111, T49) VALUES ('PF%1', %2)").arg(d).arg(today - d % 10).toUtf8());
        }
        sqlite3_stmt* intake = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO Chan3Pin3Jin4Chang1_All (T297, T5, T261) VALUES (?, ?, 2)", -1, &intake, nullptr);
        sqlite3_stmt* sale = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO Pi1Fa2Dan1Ju4_All (T111, T5, T17, T51) VALUES (?, ?, '件', 1)", -1, &sale, nullptr);
        for (int i = 0; i < count; ++i) {
            const QByteArray code = goodsCode(i % kGoods).toUtf8();
            const QByteArray cp = "CP" + QByteArray::number(i % 1000);
            const QByteArray pf = "PF" + QByteArray::number(i % 1000);
            sqlite3_bind_text(intake, 1, cp.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(intake, 2, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(intake);
            sqlite3_reset(intake);
            sqlite3_bind_text(sale, 1, pf.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(sale, 2, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(sale);
            sqlite3_reset(sale);
        }
        sqlite3_finalize(intake);
        sqlite3_finalize(sale);
        exec(raw, "COMMIT");
        sqlite3_close_v2(raw);
        lines = count;
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

void Dao_DailyReport(benchmark::State& state) {
    Fixture& f = fixture();
    f.fillLines(int(state.range(0)));
    biz::QueriesSession& session = benchsupport::session();
    for (auto _ : state) biz::DispatchQuery(session);
}
BENCHMARK(Dao_DailyReport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same statements as the report runs them, written for SQLite by hand.
void Raw_DailyReport(benchmark::State& state) {
    Fixture& f = fixture();
    f.fillLines(int(state.range(0)));
    const QByteArray k = "\"" + f.key.toUtf8() + "\"";
    const double today = runtime::serialFromDate(kToday);
    const double start = today - 9;
    const auto sums = [&](const char* column, double from) {
        return QByteArray("UPDATE ") + k + " SET " + column +
               " = (SELECT SUM(L.T261) FROM Chan3Pin3Jin4Chang1_All L WHERE L.T5 = " + k +
               ".T5 AND L.T297 IN (SELECT H.T297 FROM Chan3Pin3Jin4Chang1 H WHERE H.T49 >= " + QByteArray::number(from) +
               " AND H.T49 < " + QByteArray::number(today + 1) + "))";
    };
    const auto sales = [&](const char* column, double from) {
        return QByteArray("UPDATE ") + k + " SET " + column +
               " = (SELECT IFNULL(SUM(L.T51 * IFNULL((SELECT U.T99 FROM Ji4Liang2Gui1Ge2 U WHERE U.T17 = L.T17 AND U.T5 = L.T5 "
               "ORDER BY U.rowid LIMIT 1), 1)), 0) FROM Pi1Fa2Dan1Ju4_All L WHERE L.T5 = " + k +
               ".T5 AND L.T111 IN (SELECT H.T111 FROM Pi1Fa2Dan1Ju4 H WHERE H.T49 >= " + QByteArray::number(from) +
               " AND H.T49 < " + QByteArray::number(today + 1) + "))";
    };
    sqlite3* raw = openRaw(biz::dataFilePath());
    for (auto _ : state) {
        exec(raw, "BEGIN");
        exec(raw, "DELETE FROM " + k);
        exec(raw, "INSERT INTO " + k + " (T5,T10,T100,T17) SELECT T5,T10,T100,T17 FROM Shang1Pin3 WHERE NoS >= 0");
        exec(raw, sums("T261", today));
        exec(raw, sums("T298", start));
        QByteArray stock;
        for (int p = 1; p <= kPlaces; ++p) {
            const QByteArray column = "\"库" + QByteArray::number(p) + "\"";
            exec(raw, "UPDATE " + k + " SET " + column + " = (SELECT P.T55 FROM Huo4Wei4_ID" + QByteArray::number(p) +
                          " P WHERE P.T5 = " + k + ".T5 ORDER BY P.rowid LIMIT 1)");
            stock += (stock.isEmpty() ? "" : " + ") + QByteArray("IFNULL(") + column + ", 0)";
        }
        exec(raw, "UPDATE " + k + " SET T55 = " + stock);
        exec(raw, sales("T263", today));
        exec(raw, sales("T299", start));
        exec(raw, "COMMIT");
    }
    sqlite3_close_v2(raw);
}
BENCHMARK(Raw_DailyReport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

class Host : public biz::WorkbookReportHost {
    void setMainWindowEnabled(bool) override {}
    void buildSettlementList() override {}
};

void Ours_PriceList(benchmark::State& state) {
    Fixture& f = fixture();
    platform::ScriptedServices ui;
    ScopedServices scripted(ui);
    Host host;
    const QString path = f.folder + QStringLiteral("template.xlsx");
    for (auto _ : state) {
        state.PauseTiming();
        lxw_workbook* book = workbook_new(path.toUtf8().constData());
        worksheet_write_string(workbook_add_worksheet(book, nullptr), 0, 0, "纸张库存报价单", nullptr);
        workbook_close(book);
        ui.answerFile(path);
        state.ResumeTiming();
        biz::PaperStockPriceListExport(*biz::businessDatabase(), host);
    }
}
BENCHMARK(Ours_PriceList)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same cells, numbers and texts, into a new workbook in libxlsxwriter's streaming mode.
void Xlsxwriter_PriceList(benchmark::State& state) {
    Fixture& f = fixture();
    const QByteArray path = (f.folder + QStringLiteral("yardstick.xlsx")).toUtf8();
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
BENCHMARK(Xlsxwriter_PriceList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
