// Goods stock over 50 storage places and 100,000 goods: one goods item's total (SumGoodsStock,
// one indexed lookup per place), the same lookups without the index for comparison, and the full
// recompute of every goods total that the stock warning runs.

#include "bench/bench_support.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "documents/goods_stock.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

constexpr int kGoods = 100000;
constexpr int kPlaces = 50;


// A business database with the goods master, the places and their stock tables: goods i is
// stocked in the places p where (i + p) % 10 < 2, so each place holds 20,000 goods.
struct StockDatabase {
    QTemporaryDir dir;
    QString path;
    dao::DatabasePtr db;

    StockDatabase() {
        path = dir.filePath(QStringLiteral("DataVOV.mdb"));
        db = benchsupport::createDatabase(path);
        db->Execute(QStringLiteral("Create Table Shang1Pin3 (T5 Char(50), T10 Char(50), T55 Double, Grp Long)"));
        db->Execute(QStringLiteral("Create Table Huo4Wei4 (NOS Double, INDEX Char(50), T22 Char(50))"));
        {
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(QStringLiteral("Shang1Pin3"), dao::dbOpenDynaset);
            for (int i = 1; i <= kGoods; ++i) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T5"), benchsupport::goodsCode(i));
                rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品%1").arg(i));
                rs->SetValue(QStringLiteral("T55"), 0.0);
                rs->SetValue(QStringLiteral("Grp"), i % 10);
                rs->Update();
            }
            rs->Close();
            t.commit();
        }
        for (int p = 1; p <= kPlaces; ++p) {
            db->Execute(QStringLiteral("Insert Into Huo4Wei4 (NOS,INDEX,T22) Values(%1,'ID%1','仓%1')").arg(p));
            db->Execute(QStringLiteral("Create Table Huo4Wei4_ID%1 (T5 Char(50), T10 Char(50), T55 Double)").arg(p));
            // Grp = i % 10; (i + p) % 10 < 2  <=>  Grp is (10 - p % 10) % 10 or the next one.
            const int g1 = (10 - p % 10) % 10, g2 = (g1 + 1) % 10;
            db->Execute(QStringLiteral("Insert Into Huo4Wei4_ID%1 (T5,T10,T55) Select T5,T10,Grp + %1 From Shang1Pin3 "
                                       "Where Grp = %2 Or Grp = %3")
                            .arg(p)
                            .arg(g1)
                            .arg(g2));
        }
        // Copies of the first place without any index, for the comparison.
        db->Execute(QStringLiteral("Create Table Plain (T5 Char(50), T10 Char(50), T55 Double)"));
        db->Execute(QStringLiteral("Insert Into Plain (T5,T10,T55) Select T5,T10,T55 From Huo4Wei4_ID1"));
        benchsupport::session().data().state().databases.insert(biz::kDataDbKey, db);
        // The first total makes the place tables' indexes; the calls measured are lookups.
        biz::SumGoodsStock(benchsupport::session().documents().placeLookupCache(), *db, benchsupport::goodsCode(1));
    }
};

StockDatabase& stock() {
    static StockDatabase s;
    return s;
}

void Dao_SumGoodsStock(benchmark::State& state) {
    stock();
    dao::Database& business = *benchsupport::session().data().businessDatabase();
    int i = 1;
    double total = 0;
    for (auto _ : state) {
        total += biz::SumGoodsStock(benchsupport::session().documents().placeLookupCache(), business, benchsupport::goodsCode(i));
        i = i % kGoods + 7919;  // spread over the goods
    }
    benchmark::DoNotOptimize(total);
    state.counters["places"] = kPlaces;
}
BENCHMARK(Dao_SumGoodsStock)->Unit(benchmark::kMillisecond);

// The same statements through SQLite: the places read, then each place's row of the code, the
// statement text made and prepared for each lookup as the layer receives it.
void Raw_SumGoodsStock(benchmark::State& state) {
    StockDatabase& s = stock();
    sqlite3* raw = benchsupport::openRaw(s.path);
    int i = 1;
    double total = 0;
    for (auto _ : state) {
        QStringList tables;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT * FROM Huo4Wei4", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            tables << QStringLiteral("Huo4Wei4_") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        sqlite3_finalize(st);
        const QString c = benchsupport::goodsCode(i);
        for (const QString& t : tables) {
            const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" WHERE T5 = %2").arg(t, dao::SqlQuote(c)).toUtf8();
            sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 3);
            sqlite3_finalize(st);
        }
        i = i % kGoods + 7919;
    }
    sqlite3_close_v2(raw);
    benchmark::DoNotOptimize(total);
}
BENCHMARK(Raw_SumGoodsStock)->Unit(benchmark::kMillisecond);

// One place looked up 50 times in a table without the index: what a call cost before it.
void BM_FiftyLookupsWithoutIndex(benchmark::State& state) {
    StockDatabase& s = stock();
    int i = 1;
    for (auto _ : state) {
        for (int p = 0; p < kPlaces; ++p) {
            auto rs = s.db->OpenRecordset(QStringLiteral("Select *   From  [Plain]   Where T5 = '%1'").arg(benchsupport::goodsCode(i)), dao::dbOpenSnapshot);
            benchmark::DoNotOptimize(rs->Eof());
        }
        i = i % kGoods + 7919;
    }
}
BENCHMARK(BM_FiftyLookupsWithoutIndex)->Unit(benchmark::kMillisecond);

// The first recompute writes every goods total; later ones (what the stock warning costs on each
// sale) find them in step and only read.
void BM_RecalcAllGoodsFirst(benchmark::State& state) {
    stock();
    for (auto _ : state)
        biz::RecalcGoodsStock(benchsupport::session().data(), benchsupport::session().documents().placeLookupCache(),
                              benchsupport::session().workspace().propertyBar(), QString());
}
BENCHMARK(BM_RecalcAllGoodsFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecalcAllGoodsInStep(benchmark::State& state) {
    stock();
    for (auto _ : state)
        biz::RecalcGoodsStock(benchsupport::session().data(), benchsupport::session().documents().placeLookupCache(),
                              benchsupport::session().workspace().propertyBar(), QString());
}
BENCHMARK(BM_RecalcAllGoodsInStep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runBenchmarks(argc, argv);
}
