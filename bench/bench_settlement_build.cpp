// The settlement work list's first build over posted documents of the ten kinds (three lines per
// document of the line kinds), at 10,000 and 100,000 documents: the program's build
// (Dao_FirstBuild) beside the same work-list rows, header marks and cash entries written by
// prepared SQLite statements in one transaction (Raw_FirstBuild: a row a statement;
// RawBatched_FirstBuild: the work-list rows as many to a statement as the engine's smallest limit
// of values allows, the writer's floor). Beside them: a second build with nothing new, and the
// listing of one trader's open rows. The layer/SQLite ratio and the
// 100,000 over 10,000 ratio are printed after the runs.

#include "accounts/settlement_build.h"
#include "accounts/settlement_list.h"
#include "bench/bench_support.h"
#include "data/databases.h"
#include "platform/scripted_services.h"
#include "workspace/task_kinds.h"

#include <QTemporaryDir>
#include <memory>

namespace {

using runtime::Variant;

// The document kinds by pass: the header's columns after its number and date (values bound in
// order: the trader code where "?" stands), and the line's (the number first).
struct Kind {
    const char* header;
    // This column carries the document number in the header and, for kinds with lines, in the line
    // table too. It is the only link between them.
    const char* number;
    const char* prefix;
    // Names and values are pasted into the SQL as they stand, so the two lists must match in
    // number and order.
    const char* headerColumns;
    // A bound trader must be the first value: the fill looks only at the first character for "?"
    // and binds the trader right after the number.
    const char* headerValues;
    const char* lineTable;  // nullptr: one row per document (the stock documents' own inserts)
    const char* lineColumns;
    const char* lineValues;
};
// The fill gives each entry a tenth of the documents, so the table must keep ten entries. The same
// table drives the reset and the raw header marks.
const Kind kKinds[] = {
    {"Go4Jin4Dan1Ju4", "T102", "JHD", "T24,T31,T101,T21,T37", "?,'供应商','增值税','业务部','张三'", "Go4Jin4Dan1Ju4_All",
     "T5,T10,T17,T70,T58,T59", "'G1','货','个',2,11.7,10"},
    {"Go4Jin4Tui4Chu1", "T103", "JHT", "T21,T37", "'业务部','张三'", "Go4Jin4Tui4Chu1_All",
     "T24,T31,T101,T5,T10,T17,T104,T58,T59", "'K0001','供应商','增值税','G1','货','个',1,11.7,10"},
    {"Gou4Jin4Tui4Bu3Jia4Dan1", "T113", "GJTBJD", "T24,T31,T21,T37", "?,'供应商','业务部','张三'", "Gou4Jin4Tui4Bu3Jia4Dan1_All",
     "T101,T5,T10,T17,T70,T114,T115", "'增值税','G1','货','个',2,-0.5,-0.585"},
    {"Pi1Fa2Dan1Ju4", "T111", "PFD", "T24,T31,T101,T21,T37,T69,T52", "?,'客户','增值税','业务部','张三','李四',90", "Pi1Fa2Dan1Ju4_All",
     "T5,T10,T17,T51,T60,T61", "'G1','货','个',2,11.7,10"},
    {"Pi1Fa1Tui4Hui2", "T112", "PFT", "T21,T37", "'业务部','张三'", "Pi1Fa1Tui4Hui2_All",
     "T24,T31,T101,T5,T10,T17,T207,T60,T61,T52", "'K0001','客户','增值税','G1','货','个',1,11.7,10,90"},
    {"Pi1Fa14Tui4Bu3Jia4Dan1", "T116", "PFTBJD", "T24,T31,T21,T37", "?,'客户','业务部','张三'", "Pi1Fa14Tui4Bu3Jia4Dan1_All",
     "T101,T5,T10,T17,T51,T114,T115,T52", "'增值税','G1','货','个',2,1.5,1.755,90"},
    {"Gui4Tai2Ling2Shou4Dan1Ju4", "T47", "LSD", "T21,T37,T14,T48", "'业务部','张三',60,70", "Gui4Tai2Ling2Shou4Dan1Ju4_All",
     "T5,T10,T17,T51,T14", "'G1','货','个',2,20"},
    {"Jia1Gong1", "T180", "JGD", "T5,T10,T183,T184,T37,T21", "'P1','成品','4','2.5','张三','业务部'", nullptr, nullptr, nullptr},
    {"Pian2Dian3Dan2", "T164", "PDD", "T75,T37,T21", "-3,'张三','业务部'", "Pian2Dian3Dan2_All", "T5,T10,T169,T170", "'G1','货',-1,-3"},
    {"Sun3Yi4Dan1", "T162", "SYD", "T163,T37,T21", "5,'张三','业务部'", nullptr, nullptr, nullptr},
};
// The counter receipt's header depends on this: its T14 is 60, the sum of three lines of 20.
// Changing the count means changing that value.
constexpr int kLines = 3;
// Seventeen columns. The raw insert's groups of question marks and the 999 / 17 of the batched run
// count on that number.
const char* const kColumns = "T47,T49,T5,T10,T118,T119,T120,T121,VisibleS,T101,T123,T24,T31,T37,T21,T86,T99";

// A program folder with `documents` posted documents spread over the ten kinds.
struct Folder {
    QTemporaryDir dir;
    QString folder;
    int documents;
    // What a build writes, read back after the first one: the rows, then the cash entries.
    std::vector<std::vector<Variant>> rows;
    // Ten columns in the order of the raw INSERT into Zhang4Bu2_All, which binds them by position.
    std::vector<std::vector<Variant>> entries;

    // Fills the folder, then runs one build through the program and reads back what it wrote. The
    // raw runs replay those rows, so they need no settlement logic of their own.
    explicit Folder(int n) : documents(n) {
        folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        open();
        dao::Database& db = this->db();
        dao::Transaction t(db);
        db.Execute(QStringLiteral("Insert Into Zhang4Ben3([Index],Name) Values('1001','现金')"), dao::dbFailOnError);
        // The count should be a multiple of ten: 10,005 would write 10,000 documents, and
        // Dao_FirstBuild compares its outcome with the full count.
        const int perKind = n / 10;
        for (const Kind& k : kKinds) {
            // For the first kind this gives "Insert Into Go4Jin4Dan1Ju4(T102,T49,T24,...)
            // Values(?,#1-5-2024#,?,'供应商',...)". The number is always bound, the trader only where
            // its "?" stands.
            const QString headerSql = QStringLiteral("Insert Into %1(%2,T49,%3) Values(?,#1-5-2024#,%4)")
                                          .arg(QString::fromLatin1(k.header), QString::fromLatin1(k.number),
                                               QString::fromLatin1(k.headerColumns), QString::fromUtf8(k.headerValues));
            const bool traderBound = QString::fromUtf8(k.headerValues).startsWith(QLatin1Char('?'));
            // This kind gets one line per document: its header carries -3 and so does its single
            // line, where three lines would add up to -9.
            const bool stockTaking = QString::fromLatin1(k.header) == QStringLiteral("Pian2Dian3Dan2");
            const QString lineSql = k.lineTable ? QStringLiteral("Insert Into %1(%2,%3) Values(?,%4)")
                                                      .arg(QString::fromLatin1(k.lineTable), QString::fromLatin1(k.number),
                                                           QString::fromLatin1(k.lineColumns), QString::fromUtf8(k.lineValues))
                                                : QString();
            for (int i = 1; i <= perKind; ++i) {
                const QString number = QString::fromLatin1(k.prefix) + QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
                // The traders run from K0000 to K0499. At 10,000 documents a kind has 1,000, so
                // each trader has two of them in every kind that binds one.
                const QString trader = QStringLiteral("K%1").arg(i % 500, 4, 10, QLatin1Char('0'));
                QList<Variant> values{number};
                if (traderBound) values << trader;
                db.Execute(headerSql, dao::dbFailOnError, values);
                if (!k.lineTable) continue;
                for (int line = 1; line <= (stockTaking ? 1 : kLines); ++line) db.Execute(lineSql, dao::dbFailOnError, {number});
            }
        }
        t.commit();
        // The fill leaves the Jie2Suan4 mark out of its inserts. The reset sets it to 0 in every
        // header before the build.
        reset();
        biz::accounts::BuildSettlementList(benchsupport::session().data(), db);
        // Ordered by NoS so that the raw runs insert the rows in the order the build numbered
        // them.
        rows = readAll(QStringLiteral("Select %1 From Jie2Suan4_Menu Order By NoS").arg(QString::fromLatin1(kColumns)));
        entries = readAll(QStringLiteral("Select T144,T145,T146,T147,T149,T148,T96,T156,T150,T155 From Zhang4Bu2_All Order By NoS"));
    }
    ~Folder() { benchsupport::closeProgramFolder(); }

    void open() { benchsupport::openProgramFolder(folder); }
    // Asked of the session at each call, because folderOf can open another folder. A reference
    // kept across such a switch would belong to the closed one.
    dao::Database& db() { return *benchsupport::session().data().businessDatabase(); }

    // Copies the whole result into memory, which keeps reading out of the raw runs' timed part.
    std::vector<std::vector<Variant>> readAll(const QString& sql) {
        std::vector<std::vector<Variant>> all;
        auto rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<Variant> row;
            for (int i = 0; i < rs->FieldCount(); ++i) row.push_back(rs->Fields(i).Value());
            all.push_back(row);
        }
        return all;
    }

    // Nothing taken over yet.
    void reset() {
        // Clears the marks, the work list and both cash tables in one transaction, so every first
        // build, through the layer or raw, starts from the same state.
        dao::Database& db = this->db();
        dao::Transaction t(db);
        for (const Kind& k : kKinds)
            db.Execute(QStringLiteral("Update %1 Set Jie2Suan4 = 0").arg(QString::fromLatin1(k.header)), dao::dbFailOnError);
        db.Execute(QStringLiteral("Delete From Jie2Suan4_Menu"), dao::dbFailOnError);
        db.Execute(QStringLiteral("Delete From Zhang4Bu2_All"), dao::dbFailOnError);
        db.Execute(QStringLiteral("Delete From Zhang4Bu2"), dao::dbFailOnError);
        t.commit();
    }
};

platform::ScriptedServices& services() {
    static platform::ScriptedServices ui;
    return ui;
}

// Keyed by document count. A filled folder is kept for all benchmarks of its size, since filling
// it is slow.
std::map<int, std::unique_ptr<Folder>>& folders() {
    static std::map<int, std::unique_ptr<Folder>> all;
    return all;
}

// The session has one program folder open at a time, and this makes it the one of the size asked
// for. As each benchmark runs at 10,000 and then 100,000, the folder is switched often. Call it
// before taking db().
Folder& folderOf(int documents) {
    static int open = 0;
    auto& f = folders()[documents];
    if (!f) {
        benchsupport::session().platform().setServices(&services());
        f = std::make_unique<Folder>(documents);
        // The constructor has already opened the new folder, so only the record of it is brought
        // up to date and the second test doesn't open it again.
        open = documents;
    }
    if (open != documents) {
        f->open();
        open = documents;
    }
    return *f;
}

void Dao_FirstBuild(benchmark::State& state) {
    Folder& f = folderOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        const auto outcome = biz::accounts::BuildSettlementList(benchsupport::session().data(), f.db());
        // Every document must be taken over, or the time would be that of a smaller job. The
        // message gives the counts for the first kind of failure.
        if (outcome.documents != f.documents) {
            const QString said = QStringLiteral("%1 of %2 taken over; unformable %3, open %4")
                                     .arg(outcome.documents)
                                     .arg(f.documents)
                                     .arg(outcome.unformable.value(0))
                                     .arg(outcome.open.value(0));
            state.SkipWithError(qPrintable(said));
        }
    }
}

// Null and empty values become NULL, strings become text, and everything else, dates included, is
// bound as a double. Parameter numbers start at 1.
void bindValue(sqlite3_stmt* st, int i, const Variant& v) {
    if (v.isNull() || v.isEmpty()) sqlite3_bind_null(st, i);
    else if (v.isString()) {
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the bytes are
        // gone when this block ends, before the statement is stepped.
        sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else sqlite3_bind_double(st, i, v.toDouble());
}

// Writes the rows the first build produced, with rowsPerInsert of them to a statement. It times
// the writing alone: the reset, the opening and the closing of the connection are paused.
void rawFirstBuild(benchmark::State& state, size_t rowsPerInsert) {
    Folder& f = folderOf(int(state.range(0)));
    const QString path = f.db().Name();
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        sqlite3* db = benchsupport::openRaw(path);
        state.ResumeTiming();
        // IMMEDIATE takes the write lock at the start instead of at the first insert. Everything
        // up to the COMMIT is one transaction.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Prepares the statement on first use and reuses it afterwards. The number of value groups
        // is fixed then, so a handle must always come with the same count, which is why full and
        // tail are separate.
        const auto insertRows = [&](size_t from, size_t count, sqlite3_stmt*& st) {
            if (!st) {
                QByteArray sql("INSERT INTO Jie2Suan4_Menu (");
                sql += kColumns;
                sql += ") VALUES ";
                for (size_t r = 0; r < count; ++r) sql += r ? ",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
                sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
            }
            for (size_t r = 0; r < count; ++r) {
                const auto& row = f.rows[from + r];
                // Parameters are numbered through the whole statement: with 17 columns, the first
                // value of the second row is number 18.
                for (int i = 0; i < int(row.size()); ++i) bindValue(st, int(r * row.size()) + i + 1, row[size_t(i)]);
            }
            sqlite3_step(st);
            // The reset makes the statement ready for its next step. The old bindings stay, but
            // each call binds every parameter again.
            sqlite3_reset(st);
        };
        sqlite3_stmt* full = nullptr;
        sqlite3_stmt* tail = nullptr;
        size_t at = 0;
        // With 100 rows and 58 to a statement, one full insert takes rows 0 to 57 and the tail
        // takes the other 42. At one row a statement there is never a tail.
        for (; at + rowsPerInsert <= f.rows.size(); at += rowsPerInsert) insertRows(at, rowsPerInsert, full);
        if (at < f.rows.size()) insertRows(at, f.rows.size() - at, tail);
        sqlite3_finalize(full);
        // The tail may still be null here, which sqlite3_finalize accepts as nothing to do.
        sqlite3_finalize(tail);
        for (const Kind& k : kKinds)
            sqlite3_exec(db, QStringLiteral("UPDATE %1 SET Jie2Suan4 = 1 WHERE Jie2Suan4 = 0").arg(QString::fromLatin1(k.header)).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
        sqlite3_stmt* entry = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Zhang4Bu2_All (T144,T145,T146,T147,T149,T148,T96,T156,T150,T155) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)",
                           -1, &entry, nullptr);
        // Cash entries go in one to a statement in both raw runs; only the work-list rows are
        // batched.
        for (const auto& row : f.entries) {
            for (int i = 0; i < int(row.size()); ++i) bindValue(entry, i + 1, row[size_t(i)]);
            sqlite3_step(entry);
            sqlite3_reset(entry);
        }
        sqlite3_finalize(entry);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
}

void Raw_FirstBuild(benchmark::State& state) { rawFirstBuild(state, 1); }
// 999 / 17 is 58 rows, which makes 986 values. A 59th row would need 1,003 and pass the limit.
void RawBatched_FirstBuild(benchmark::State& state) { rawFirstBuild(state, 999 / 17); }

void SecondBuild(benchmark::State& state) {
    Folder& f = folderOf(int(state.range(0)));
    f.reset();
    // This build is outside the loop and takes over every open document, so the timed builds
    // should find none. Any count above 0 ends the run with an error.
    biz::accounts::BuildSettlementList(benchsupport::session().data(), f.db());
    for (auto _ : state) {
        const auto outcome = biz::accounts::BuildSettlementList(benchsupport::session().data(), f.db());
        if (outcome.documents != 0) state.SkipWithError("a second build took documents over");
    }
}

void ListingByTrader(benchmark::State& state) {
    Folder& f = folderOf(int(state.range(0)));
    // K0007 is bound in four kinds. It has two documents in each at the smaller size, so 8, and 20
    // in each at the larger, so 80.
    const auto statement = biz::accounts::settlementListStatement(QString::fromLatin1(kColumns), {QString(), QString(), QString(), QStringLiteral("K0007"), QString()},
                                                                  QStringLiteral("不显示"), QStringLiteral("按单据"));
    for (auto _ : state) {
        auto rs = f.db().OpenRecordset(statement.sql, dao::dbOpenSnapshot, 0, statement.parameters);
        long n = 0;
        // Walks to the end so that the reading of every row is timed and not only the opening.
        for (; !rs->Eof(); rs->MoveNext()) ++n;
        benchmark::DoNotOptimize(n);
    }
}

// Real time is used because SizeReporter takes its figures from it. The iteration count is fixed,
// so the library doesn't repeat a long build to reach its minimum time.
BENCHMARK(Dao_FirstBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(Raw_FirstBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(RawBatched_FirstBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(SecondBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ListingByTrader)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

// The medians by benchmark and size: the build over each plain SQLite twin at each size, and each
// benchmark at 100,000 documents over 10,000.
class SizeReporter : public benchsupport::PairedRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Without repetitions the single run is its own figure. With them only the median is
            // kept, and the separate runs are passed over. The key is function name and arguments,
            // so suffixes such as the iteration count don't get in the way.
            const bool single = r.repetitions <= 1 && r.run_type == Run::RT_Iteration;
            if (single || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
                medians_[r.run_name.function_name][r.run_name.args] = r.GetAdjustedRealTime();
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        // Indexing adds an empty entry for a benchmark that was filtered out, hence the count
        // tests below. The reference stays valid while more names are added, as a std::map doesn't
        // move its elements.
        auto& dao = medians_["Dao_FirstBuild"];
        for (const auto& [twin, caption] : {std::pair<const char*, const char*>{"Raw_FirstBuild", "plain SQLite"},
                                            {"RawBatched_FirstBuild", "plain SQLite writing many rows a statement"}}) {
            auto& raw = medians_[twin];
            // These must be spelled like the registered arguments, since they are looked up as
            // text.
            for (const char* size : {"10000", "100000"})
                if (dao.count(size) && raw.count(size) && raw[size] > 0)
                    std::printf("\nfirst build over %s at %s documents (median): %.2f", caption, size, dao[size] / raw[size]);
        }
        // The documents grow tenfold, so a ratio near 10 means the time grows in step with them,
        // and one well above it means it grows faster.
        for (auto& [name, m] : medians_)
            if (m.count("100000") && m.count("10000") && m["10000"] > 0)
                std::printf("\n%s: 100,000 documents over 10,000 (median): %.2f", name.c_str(), m["100000"] / m["10000"]);
        std::printf("\n");
        std::fflush(stdout);
    }

private:
    // Function name, then argument text, then time. All benchmarks here report in milliseconds, so
    // the values can be divided directly.
    std::map<std::string, std::map<std::string, double>> medians_;
};

int main(int argc, char** argv) {
    SizeReporter reporter;
    // The folders are handed over to be cleared from within main. Left in their static map, they
    // would close the session's folder during static destruction.
    return benchsupport::runBenchmarks(argc, argv, [] { folders().clear(); }, &reporter);
}
