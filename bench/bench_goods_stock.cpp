// Goods stock over 50 storage places and 100,000 goods: one goods item's total (SumGoodsStock,
// one indexed lookup per place), the same lookups without the index for comparison, and the full
// recompute of every goods total that the stock warning runs.

#include "bench/bench_support.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "documents/goods_stock.h"

#include <QTemporaryDir>

namespace {

constexpr int kGoods = 100000;
constexpr int kPlaces = 50;

QString code(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }

// A business database with the goods master, the places and their stock tables: goods i is
// stocked in the places p where (i + p) % 10 < 2, so each place holds 20,000 goods.
struct StockDatabase {
    QTemporaryDir dir;
    dao::DatabasePtr db;

    StockDatabase() {
        db = benchsupport::createDatabase(dir.filePath(QStringLiteral("DataVOV.mdb")));
        db->Execute(QStringLiteral("Create Table Shang1Pin3 (T5 Char(50), T10 Char(50), T55 Double, Grp Long)"));
        db->Execute(QStringLiteral("Create Table Huo4Wei4 (NOS Double, INDEX Char(50), T22 Char(50))"));
        {
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(QStringLiteral("Shang1Pin3"), dao::dbOpenDynaset);
            for (int i = 1; i <= kGoods; ++i) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T5"), code(i));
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
        biz::appState().databases.insert(biz::kDataDbKey, db);
        // The first total makes the place tables' indexes; the calls measured are lookups.
        biz::SumGoodsStock(code(1));
    }
};

StockDatabase& stock() {
    static StockDatabase s;
    return s;
}

void BM_SumGoodsStock(benchmark::State& state) {
    stock();
    int i = 1;
    double total = 0;
    for (auto _ : state) {
        total += biz::SumGoodsStock(code(i));
        i = i % kGoods + 7919;  // spread over the goods
    }
    benchmark::DoNotOptimize(total);
    state.counters["places"] = kPlaces;
}
BENCHMARK(BM_SumGoodsStock)->Unit(benchmark::kMillisecond);

// One place looked up 50 times in a table without the index: what a call cost before it.
void BM_FiftyLookupsWithoutIndex(benchmark::State& state) {
    StockDatabase& s = stock();
    int i = 1;
    for (auto _ : state) {
        for (int p = 0; p < kPlaces; ++p) {
            auto rs = s.db->OpenRecordset(QStringLiteral("Select *   From  [Plain]   Where T5 = '%1'").arg(code(i)), dao::dbOpenSnapshot);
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
    for (auto _ : state) biz::RecalcGoodsStock(QString());
}
BENCHMARK(BM_RecalcAllGoodsFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecalcAllGoodsInStep(benchmark::State& state) {
    stock();
    for (auto _ : state) biz::RecalcGoodsStock(QString());
}
BENCHMARK(BM_RecalcAllGoodsInStep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runBenchmarks(argc, argv, [] { biz::resetAppState(); });
}
