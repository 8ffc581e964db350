// The purchase, wholesale, stock and attendance queries, "查询" to the summary and the result's
// first screen, each over a small and a ten times larger business: wholesale and purchase
// vouchers of ten lines each with their snapshots and settlement rows over three years, goods
// stocked in 20 places, attendance sheets of 500 staff. Beside it the stock balance list through
// raw SQLite (the same totals grouped in one statement and the first screen read).

#include "bench/bench_support.h"
#include "data/field_dictionary.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

using namespace benchsupport;
using runtime::Variant;

// 1 January 2022 (a serial, computed where it is used: the date routines are not ready while
// statics are made).
double firstDay() { return runtime::serialFromDate(QDate(2022, 1, 1)); }
constexpr int kDays = 3 * 365;
constexpr int kPlaces = 20;

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement& text(int i, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& number(int i, double v) {
        sqlite3_bind_double(st, i, v);
        return *this;
    }
    void step() {
        if (sqlite3_step(st) != SQLITE_DONE) {
            static int told = 0;
            if (told++ < 5) std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(st)));
        }
        sqlite3_reset(st);
    }
};

// A program folder holding `lines` wholesale and as many purchase lines, a tenth of that in goods.
struct Business {
    QTemporaryDir dir;
    int lines = 0;

    explicit Business(int lineCount) : lines(lineCount) {
        const QString folder = dir.path() + QLatin1Char('/');
        copyShippedFiles(folder);
        openProgramFolder(folder);
        biz::appState().userNumber = QStringLiteral("Administrator");
        const int goods = std::max(1000, lines / 10);
        struct Header {
            QString wholesale, purchase, trader;
            double day;
            QString kind;
        };
        std::vector<Header> headers;
        sqlite3* raw = openRaw(biz::dataFilePath());
        exec(raw, "BEGIN");
        {
            Statement g(raw, "INSERT INTO Shang1Pin3 (T5, T10, T17, T54, T23, T42) VALUES (?, ?, '个', 2, 100, 5)");
            Statement u(raw, "INSERT INTO Ji4Liang2Gui1Ge2 (T5, T17, T99) VALUES (?, '个', 1)");
            for (int i = 0; i < goods; ++i) {
                g.text(1, goodsCode(i)).text(2, QStringLiteral("商品%1").arg(i)).step();
                u.text(1, goodsCode(i)).step();
            }
            Statement wl(raw, "INSERT INTO Pi1Fa2Dan1Ju4_All (T111, T5, T10, T17, T51, T71, T73) VALUES (?, ?, '商品', '个', 2, 10, 11.3)");
            Statement sn(raw, "INSERT INTO NowCommodity (T47, T5, T54) VALUES (?, ?, 1.5)");
            Statement js(raw, "INSERT INTO Jie2Suan4_Menu (T47, T119) VALUES (?, 50)");
            Statement pl(raw, "INSERT INTO Go4Jin4Dan1Ju4_All (T102, T5, T10, T70, T59, T15, T71, T73, T74) "
                              "VALUES (?, ?, '商品', 2, 5, 8, 10, 11.3, 16)");
            const int vouchers = lines / 10;
            headers.reserve(size_t(vouchers));
            for (int v = 0; v < vouchers; ++v) {
                const double day = firstDay() + double(v * kDays / vouchers);
                const QString trader = QStringLiteral("K%1").arg(v % 500);
                const QString number = QStringLiteral("PFD%1").arg(v, 8, 10, QLatin1Char('0'));
                const QString purchase = QStringLiteral("JHD%1").arg(v, 8, 10, QLatin1Char('0'));
                headers.push_back({number, purchase, trader, day, v % 2 ? QStringLiteral("增值税") : QStringLiteral("非增值税")});
                js.text(1, number).step();
                for (int l = 0; l < 10; ++l) {
                    const QString code = goodsCode((v * 10 + l) % goods);
                    wl.text(1, number).text(2, code).step();
                    sn.text(1, number).text(2, code).step();
                    pl.text(1, purchase).text(2, code).step();
                }
            }
            exec(raw, "DELETE FROM Huo4Wei4");
            Statement place(raw, "INSERT INTO Huo4Wei4 (\"Index\", T22) VALUES (?, ?)");
            for (int p = 0; p < kPlaces; ++p) {
                place.text(1, QStringLiteral("ID%1").arg(p)).text(2, QStringLiteral("库%1").arg(p)).step();
                exec(raw, QStringLiteral("CREATE TABLE Huo4Wei4_ID%1 (T5 TEXT, T10 TEXT, T55 REAL)").arg(p).toUtf8().constData());
                Statement stock(raw, QStringLiteral("INSERT INTO Huo4Wei4_ID%1 (T5, T10, T55) VALUES (?, '商品', ?)").arg(p).toUtf8().constData());
                for (int i = p; i < goods; i += 2) stock.text(1, goodsCode(i)).number(2, (i + p) % 13).step();
            }
            Statement sheet(raw, "INSERT INTO KQD_Menu (T21, T20, T37, T214, T215, Day1, Day2, Day3) "
                                 "VALUES ('一部', ?, ?, ?, ?, '正常 √', '迟到 ◎加班 §', '早退 ⊙')");
            for (int s = 0; s < 500; ++s)
                for (int m = 0; m < 24; ++m)
                    sheet.text(1, QStringLiteral("Z%1").arg(s)).text(2, QStringLiteral("职员%1").arg(s))
                        .text(3, QString::number(2022 + m / 12)).text(4, QString::number(m % 12 + 1)).step();
        }
        exec(raw, "COMMIT");
        sqlite3_close_v2(raw);
        // The headers' dates go in through the layer, which keeps dates its own way.
        {
            dao::Database& db = *biz::businessDatabase();
            dao::Transaction transaction(db);
            for (const Header& h : headers) {
                db.Execute(QStringLiteral("Insert Into Pi1Fa2Dan1Ju4 (T111, T49, T24, T31, T101, T71, T73) Values (?, ?, ?, ?, ?, 100, 113)"),
                           0, {h.wholesale, Variant::date(h.day), h.trader, h.trader, h.kind});
                db.Execute(QStringLiteral("Insert Into Go4Jin4Dan1Ju4 (T102, T49, T24, T31, T75, T76) Values (?, ?, ?, ?, 100, 13)"), 0,
                           {h.purchase, Variant::date(h.day), h.trader, h.trader});
            }
            transaction.commit();
        }
        for (const auto& [table, field] : QList<std::pair<const char*, const char*>>{
                 {"Pi1Fa2Dan1Ju4", "T49"}, {"Pi1Fa2Dan1Ju4", "T111"}, {"Pi1Fa2Dan1Ju4_All", "T111"}, {"NowCommodity", "T47"},
                 {"Jie2Suan4_Menu", "T47"}, {"Go4Jin4Dan1Ju4", "T49"}, {"Go4Jin4Dan1Ju4_All", "T102"}, {"Shang1Pin3", "T5"},
                 {"Ji4Liang2Gui1Ge2", "T5"}, {"KQD_Menu", "T214"}})
            biz::businessDatabase()->EnsureLookupIndex(QString::fromUtf8(table), QString::fromUtf8(field));
    }
};

std::map<int, std::unique_ptr<Business>>& businesses() {
    static std::map<int, std::unique_ptr<Business>> b;
    return b;
}

Business& business(int lines) {
    auto& all = businesses();
    auto it = all.find(lines);
    if (it == all.end()) {
        if (!all.empty()) closeProgramFolder();
        all.clear();
        it = all.emplace(lines, std::make_unique<Business>(lines)).first;
    }
    return *it->second;
}

struct Case {
    const char* query;
    QList<std::pair<const char*, QString>> conditions;
};

QString dayText(double serial) { return runtime::CStr(Variant::date(serial)); }

// One month and the three years, for the queries chosen by dates.
const QList<Case>& cases() {
    static const QList<Case> all = {
        {"购进单据明细查询", {{"T187", dayText(firstDay() + 400)}, {"T188", dayText(firstDay() + 430)}}},
        {"购进单据明细查询", {{"T187", dayText(firstDay())}, {"T188", dayText(firstDay() + kDays)}}},
        {"商品购进明细查询", {{"T187", dayText(firstDay() + 400)}, {"T188", dayText(firstDay() + 430)}}},
        {"批发单据明细查询", {{"T187", dayText(firstDay() + 400)}, {"T188", dayText(firstDay() + 430)}}},
        {"商品批发明细查询", {{"T187", dayText(firstDay() + 400)}, {"T188", dayText(firstDay() + 430)}}},
        {"商品销售分布", {{"T187", dayText(firstDay() + 400)}, {"T188", dayText(firstDay() + 430)}}},
        {"购买商品分布", {{"T187", dayText(firstDay() + 400)}, {"T188", dayText(firstDay() + 430)}}},
        {"购买能力比较", {{"T187", dayText(firstDay())}, {"T188", dayText(firstDay() + kDays)}}},
        {"销售价格比较", {{"T187", dayText(firstDay() + 400)}, {"T188", dayText(firstDay() + 430)}}},
        {"库存余额表", {}},
        {"商品库存预警", {}},
        {"企业考勤汇总", {{"T214", QStringLiteral("2023")}}},
        {"个人考勤统计", {{"T214", QStringLiteral("2023")}, {"T215", QStringLiteral("5")}}},
    };
    return all;
}

void BM_TradeQuery(benchmark::State& state) {
    business(int(state.range(1)));
    const Case& c = cases().at(int(state.range(0)));
    biz::QueriesSession& session = benchsupport::session();
    const QString name = QString::fromUtf8(c.query);
    biz::OpenQueryTask(session, name);
    for (const auto& [code, value] : c.conditions)
        session.propertyBar().values().setValue(Variant(biz::FieldCaption(QString::fromUtf8(code))), Variant(value));
    for (auto _ : state) {
        biz::DispatchQuery(session);
        auto first = biz::businessDatabase()->OpenRecordset(QStringLiteral("Select * From ") + biz::currentTaskKey(), dao::dbOpenSnapshot);
        for (int r = 0; r < 64 && !first->Eof(); ++r, first->MoveNext()) benchmark::DoNotOptimize(first->Fields(0).Value());
    }
    state.counters["rows"] = double(biz::businessDatabase()
                                        ->OpenRecordset(QStringLiteral("Select Count(*) As N From ") + biz::currentTaskKey(), dao::dbOpenSnapshot)
                                        ->Value(QStringLiteral("N"))
                                        .toDouble());
    state.SetLabel(QStringLiteral("%1 %2 %3")
                       .arg(name, c.conditions.isEmpty() ? QString() : c.conditions.first().second,
                            session.queryPaneView().summary().section(QStringLiteral("\r\n"), 2).left(40))
                       .toStdString());
}

void allCases(benchmark::internal::Benchmark* b) {
    for (int lines : {10000, 100000})
        for (int i = 0; i < cases().size(); ++i) b->Args({i, lines});
}
BENCHMARK(BM_TradeQuery)->Apply(allCases)->Unit(benchmark::kMillisecond)->Iterations(3);

// The stock balance list through the layer beside the same totals in one grouped statement.
void Dao_StockBalance(benchmark::State& state) {
    business(100000);
    biz::QueriesSession& session = benchsupport::session();
    biz::OpenQueryTask(session, QStringLiteral("库存余额表"));
    for (auto _ : state) biz::DispatchQuery(session);
}
BENCHMARK(Dao_StockBalance)->Unit(benchmark::kMillisecond)->Iterations(3);

void Raw_StockBalance(benchmark::State& state) {
    business(100000);
    sqlite3* raw = openRaw(biz::dataFilePath());
    QByteArray places;
    for (int p = 0; p < kPlaces; ++p)
        places += (p ? " UNION ALL " : "") + QStringLiteral("SELECT T5, T10, T55 FROM Huo4Wei4_ID%1").arg(p).toUtf8();
    const QByteArray sql = "SELECT s.T5, Min(s.T10), Sum(s.T55), g.T17, Sum(s.T55) * g.T54 FROM (" + places +
                           ") s JOIN Shang1Pin3 g ON g.T5 = s.T5 GROUP BY s.T5";
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(st, 2));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(raw);
}
BENCHMARK(Raw_StockBalance)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Each size is generated once: the cases run in their order, a size after the other.
    std::vector<char*> args(argv, argv + argc);
    static char once[] = "--benchmark_repetitions=1";
    static char inOrder[] = "--benchmark_enable_random_interleaving=false";
    args.push_back(once);
    args.push_back(inOrder);
    return benchsupport::runBenchmarks(int(args.size()), args.data(), [] {
        if (!businesses().empty()) closeProgramFolder();
        businesses().clear();
    });
}
