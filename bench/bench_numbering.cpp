// The number of a new document over years of documents: the purchase header table holding 0,
// 40,000 and 100,000 vouchers (JHD00000001 on, without gaps, so the number found is the next one).
//
// Timed: the smallest free number alone, and a new 购进制单 (the number found and its row
// reserved, the row given back after each). Beside the time, each reports the memory one call
// takes at its peak above what was in use before it: the program's own heap ("heap_KB", counted
// by this program's operator new) and SQLite's ("sqlite_KB"). A walk over every key (the source
// given as a query, which reads row by row) is the yardstick of what the search costs without the
// kept numbers. The last lines print the time at 100,000 over the time at 0 of each.

#include "bench/bench_support.h"
#include "platform/scripted_services.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_heapInUse{0};
std::atomic<long long> g_heapPeak{0};

}  // namespace

// Counted with a size header in front of each block, so that delete knows what it gives back.
void* operator new(std::size_t size) {
    constexpr std::size_t header = alignof(std::max_align_t);
    auto* block = static_cast<char*>(std::malloc(size + header));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const long long now = g_heapInUse.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block + header;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    constexpr std::size_t header = alignof(std::max_align_t);
    char* block = static_cast<char*>(p) - header;
    g_heapInUse.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(block)));
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace benchsupport;

const QString kTable = QStringLiteral("Go4Jin4Dan1Ju4");
const QString kField = QStringLiteral("T102");
const QString kKind = QStringLiteral("购进制单");

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The program folder open with `rows` purchase vouchers in its header table.
void holdRows(int rows) {
    static bool open = false;
    static int held = -1;
    if (!open) {
        const QString f = folder().path() + QLatin1Char('/');
        if (!copyShippedFiles(f)) qFatal("cannot copy the shipped files");
        openProgramFolder(f);
        open = true;
    }
    if (held == rows) return;
    dao::Database& db = *benchsupport::session().data().businessDatabase();
    db.Execute(QStringLiteral("Delete From %1").arg(kTable));
    dao::Transaction t(db);
    auto rs = db.OpenRecordset(kTable, dao::dbOpenTable);
    for (int i = 1; i <= rows; ++i) {
        rs->AddNew();
        rs->SetValue(kField, QStringLiteral("JHD%1").arg(i, 8, 10, QLatin1Char('0')));
        rs->Update();
    }
    rs->Close();
    t.commit();
    held = rows;
}

// Peak memory of the calls of one benchmark above what was in use before each.
struct PeakMemory {
    long long heap = 0, sqlite = 0;
    long long heapBefore = 0, sqliteBefore = 0;
    void start() {
        heapBefore = g_heapInUse.load();
        g_heapPeak.store(heapBefore);
        sqliteBefore = sqlite3_memory_used();
        sqlite3_memory_highwater(1);
    }
    void stop() {
        heap = std::max(heap, g_heapPeak.load() - heapBefore);
        sqlite = std::max(sqlite, sqlite3_memory_highwater(0) - sqliteBefore);
    }
    void report(benchmark::State& state) const {
        state.counters["heap_KB"] = double(heap) / 1024.0;
        state.counters["sqlite_KB"] = double(sqlite) / 1024.0;
    }
};

void BM_SmallestFreeNumber(benchmark::State& state) {
    holdRows(int(state.range(0)));
    PeakMemory memory;
    dao::Database& business = *benchsupport::session().data().businessDatabase();
    qint64 number = 0;
    for (auto _ : state) {
        memory.start();
        number = biz::SmallestFreeNumber(business, kTable, kField);
        memory.stop();
    }
    if (number != state.range(0) + 1) state.SkipWithError("not the next number");
    memory.report(state);
}
BENCHMARK(BM_SmallestFreeNumber)->Arg(0)->Arg(40000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_NewPurchaseNumber(benchmark::State& state) {
    holdRows(int(state.range(0)));
    platform::ScriptedServices ui;
    benchsupport::ScopedServices scripted(ui);
    PeakMemory memory;
    for (auto _ : state) {
        benchsupport::session().workspace().setCurrentTask({biz::taskKindId(kKind), benchsupport::session().workspace().currentTaskKey()});
        memory.start();
        biz::NewTask(benchsupport::session().workspace());
        memory.stop();
        state.PauseTiming();
        benchsupport::session().data().businessDatabase()->Execute(
            QStringLiteral("Delete From %1 Where %2 = ?").arg(kTable, kField), 0,
            {benchsupport::session().workspace().currentTaskKey()});
        state.ResumeTiming();
    }
    memory.report(state);
}
BENCHMARK(BM_NewPurchaseNumber)->Arg(0)->Arg(40000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Every key read, row by row: what each search cost before the numbers were kept.
void BM_WalkEveryKey(benchmark::State& state) {
    holdRows(int(state.range(0)));
    PeakMemory memory;
    dao::Database& business = *benchsupport::session().data().businessDatabase();
    for (auto _ : state) {
        memory.start();
        benchmark::DoNotOptimize(biz::SmallestFreeNumber(business, QStringLiteral("Select * From ") + kTable, kField));
        memory.stop();
    }
    memory.report(state);
}
BENCHMARK(BM_WalkEveryKey)->Arg(0)->Arg(40000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Interleaving would refill the table between every two runs.
    static char noInterleave[] = "--benchmark_enable_random_interleaving=false";
    std::vector<char*> args(argv, argv + argc);
    args.push_back(noInterleave);
    benchsupport::ArgumentRatioReporter ratios("100000", "0", "100,000 vouchers over none");
    return benchsupport::runBenchmarks(int(args.size()), args.data(),
                                       [] {
                                           closeProgramFolder();
                                           folder().remove();
                                       },
                                       &ratios);
}
