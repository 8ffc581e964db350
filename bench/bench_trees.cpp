// The tree pane: the goods-class tree (100 top classes of 100 sub-classes at 10,000 classes) and
// the chart of accounts (chains five levels deep) opened to the first painted screen, beside raw
// SQLite reading the table once; and the goods tests of 删除类 and 修改类标识 and a pick over
// 100,000 goods against 1,000.

#include "bench/bench_support.h"
#include "masters/goods_class_records.h"
#include "masters/ui/tree_pane.h"
#include "schema/catalogue.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTreeView>
#include <memory>

namespace {

class Silent : public biz::TreeMessages {
public:
    void setMessage(const QString&) override {}
    void beep() override {}
};

// A business database with `nodes` goods classes, `nodes` accounts and `goods` goods rows whose
// codes are class-coded (top class, sub-class, serial).
struct TreeDatabase {
    QTemporaryDir dir;
    QString path;
    dao::DatabasePtr db;

    TreeDatabase(int nodes, int goods) {
        path = dir.filePath(QStringLiteral("DataVOV.mdb"));
        db = benchsupport::createDatabase(path);
        db->Execute(QStringLiteral("Create Table Shang1Pin3Fen1Lei4 (NoS Counter, [Index] Char(4), Name Char(50), Index_ID Long)"));
        db->Execute(QStringLiteral("Create Table Zhang4Ben3 (NoS Counter, [Index] Char(50), Name Char(50), Index_ID Char(50), T86 Char(50))"));
        db->Execute(QStringLiteral("Create Table Shang1Pin3 (T5 Char(50), T10 Char(50))"));
        db->Execute(QStringLiteral("Create Table Zhang4Bu2_All (T148 Char(50), T150 Char(50), T155 Char(50))"));
        db->Execute(QStringLiteral("Create Table JHD00000001 (T5 Char(50), T10 Char(50))"));
        db->Execute(QStringLiteral("Create Table Ji4Liang2Gui1Ge2 (T5 Char(50), T17 Char(50), T318 Char(50))"));
        dao::Transaction t(*db);
        const int tops = nodes / 100;
        for (int p = 1; p <= tops; ++p) {
            db->Execute(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 ([Index], Name, Index_ID) Values (?, ?, 0)"),
                        dao::dbFailOnError, {QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')), QStringLiteral("类%1").arg(p)});
            const double parent = double(p * 100 - 99);
            for (int c = 1; c <= 99; ++c)
                db->Execute(QStringLiteral("Insert Into Shang1Pin3Fen1Lei4 ([Index], Name, Index_ID) Values (?, ?, ?)"),
                            dao::dbFailOnError,
                            {QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')), QStringLiteral("子类%1").arg(c), runtime::Variant(parent)});
        }
        // Chains of five: account 5k+1 on top, each next one under the one before.
        for (int a = 1; a <= nodes; ++a) {
            const QString parent = a % 5 == 1 ? QStringLiteral("0") : QString::number(a - 1);
            db->Execute(QStringLiteral("Insert Into Zhang4Ben3 ([Index], Name, Index_ID, T86) Values (?, ?, ?, ' ')"), dao::dbFailOnError,
                        {QString::number(100000 + a), QStringLiteral("科目%1").arg(a), parent});
        }
        // Goods of the top classes 03 on, sub-class 003 on: the classes measured (01 and 001) have
        // none; the sub-class 002 under 02 has the serials 1 to 3 whatever the size.
        for (int g = 0; g < goods; ++g)
            db->Execute(QStringLiteral("Insert Into Shang1Pin3 (T5, T10) Values (?, ?)"), dao::dbFailOnError,
                        {QStringLiteral("%1%2%3")
                             .arg(3 + g % 50, 2, 10, QLatin1Char('0'))
                             .arg(3 + (g / 50) % 90, 3, 10, QLatin1Char('0'))
                             .arg(1 + g / 4500, 5, 10, QLatin1Char('0')),
                         QStringLiteral("商品%1").arg(g)});
        for (int serial = 1; serial <= 3; ++serial)
            db->Execute(QStringLiteral("Insert Into Shang1Pin3 (T5, T10) Values (?, ?)"), dao::dbFailOnError,
                        {QStringLiteral("02002%1").arg(serial, 5, 10, QLatin1Char('0')), QStringLiteral("品%1").arg(serial)});
        t.commit();
        // The lookup indexes a shipped business database carries (goods by code and by name...).
        biz::schema::ensureLookupIndexes(*db, biz::schema::businessLookupIndexes());
    }
};

TreeDatabase& database(int nodes, int goods) {
    static std::map<std::pair<int, int>, std::unique_ptr<TreeDatabase>> made;
    auto& d = made[{nodes, goods}];
    if (!d) d = std::make_unique<TreeDatabase>(nodes, goods);
    benchsupport::session().data().state().databases.insert(biz::kDataDbKey, d->db);
    return *d;
}

biz::WorkspaceSession& session() { return benchsupport::session().workspace(); }

biz::TreePane& pane() {
    static biz::TreePane* p = [] {
        auto* made = new biz::TreePane(session());
        made->resize(300, 600);
        // Shown, so that the repaint paints: a hidden view lays out and paints nothing.
        made->show();
        benchsupport::settle();
        return made;
    }();
    return *p;
}

void open(benchmark::State& state, bool accounts) {
    database(int(state.range(0)), 0);
    biz::TreePane& tree = pane();
    for (auto _ : state) {
        if (accounts) tree.loadAccountTree();
        else tree.loadGoodsClassTree(QString());
        tree.probe().tree->viewport()->repaint();
    }
}

void raw(benchmark::State& state, const char* sql) {
    TreeDatabase& d = database(int(state.range(0)), 0);
    sqlite3* db = benchsupport::openRaw(d.path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    for (auto _ : state) {
        struct Row {
            qint64 nos;
            QString index, name, parent;
        };
        std::vector<Row> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(stmt, 0), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)))});
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(rows.data());
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
}

void Dao_OpenGoodsClassTree(benchmark::State& state) { open(state, false); }
void Raw_OpenGoodsClassTree(benchmark::State& state) {
    raw(state, "SELECT NoS, [Index], Name, Index_ID FROM Shang1Pin3Fen1Lei4");
}
void Dao_OpenAccountTree(benchmark::State& state) { open(state, true); }
void Raw_OpenAccountTree(benchmark::State& state) { raw(state, "SELECT NoS, [Index], Name, Index_ID FROM Zhang4Ben3"); }

// 删除类 on the sub-class 001 of the top class 01, and 修改类标识 on the top class 01 and on the
// sub-class 001: the goods test alone (none of them has goods, the slowest case).
void goodsTest(benchmark::State& state, const QString& pattern) {
    TreeDatabase& d = database(1000, int(state.range(0)));
    Silent silent;
    biz::GoodsClassRecords records(*d.db, silent);
    bool found = false;
    for (auto _ : state) found = records.goodsMatch(pattern) || found;
    if (found) state.SkipWithError("the class measured has goods");
}
void DeleteClassGoodsTest(benchmark::State& state) { goodsTest(state, QStringLiteral("01001*")); }
void RecodeTopClassGoodsTest(benchmark::State& state) { goodsTest(state, QStringLiteral("01*")); }
void RecodeSubClassGoodsTest(benchmark::State& state) { goodsTest(state, QStringLiteral("??001*")); }

// A pick of the sub-class 002 under 02: the next free goods code.
void PickGoodsCode(benchmark::State& state) {
    database(1000, int(state.range(0)));
    session().setCurrentTask({biz::TaskKindId::PurchaseDocument, QStringLiteral("JHD00000001")});
    biz::TreePane& tree = pane();
    tree.loadGoodsClassTree(QString());
    biz::TreeModel& model = tree.controller().model();
    int sub = -1;
    for (int n : model.nodesInOrder())
        if (model.node(n).text == QStringLiteral("子类2: 002") && model.node(model.node(n).parent).text == QStringLiteral("类2: 02"))
            sub = n;
    model.setSelected(sub);
    for (auto _ : state) tree.controller().pick();
    session().setCurrentTask({});
}

BENCHMARK(Dao_OpenGoodsClassTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_OpenGoodsClassTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_OpenAccountTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_OpenAccountTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteClassGoodsTest)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecodeTopClassGoodsTest)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecodeSubClassGoodsTest)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PickGoodsCode)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Prints each benchmark's median at its largest argument over its median at its smallest.
class SizeRatioReporter : public benchsupport::PairedRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool single = r.repetitions <= 1 && r.run_type == Run::RT_Iteration;
            if (single || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
                medians_[r.run_name.function_name][std::stol(r.run_name.args)] = r.GetAdjustedRealTime();
        }
        PairedRatioReporter::ReportRuns(runs);
    }
    void Finalize() override {
        PairedRatioReporter::Finalize();
        std::printf("\n%-36s %12s\n", "largest / smallest size", "median");
        for (const auto& [name, m] : medians_)
            if (m.size() >= 2 && m.begin()->second > 0)
                std::printf("%-36s %5ld/%-6ld %6.2f\n", name.c_str(), m.rbegin()->first, m.begin()->first,
                            m.rbegin()->second / m.begin()->second);
        // The paired table above pairs runs by name alone, the sizes mixed: here each size apart.
        std::printf("\n%-36s %12s\n", "layer / SQLite at each size", "medians");
        for (const auto& [name, m] : medians_) {
            if (name.rfind("Dao_", 0) != 0) continue;
            const auto raw = medians_.find("Raw_" + name.substr(4));
            if (raw == medians_.end()) continue;
            for (const auto& [size, t] : m)
                if (const auto it = raw->second.find(size); it != raw->second.end() && it->second > 0)
                    std::printf("%-36s %12ld %6.2f\n", name.substr(4).c_str(), size, t / it->second);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::map<long, double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    SizeRatioReporter reporter;
    return benchsupport::runBenchmarks(argc, argv, [] {}, &reporter);
}
