// The engine layer beside raw SQLite on the same file. Each case comes in a pair: "Dao/..." goes
// through the layer (Jet SQL translated, metadata, Variants, keyset recordsets), "Raw/..." does
// the same work with the SQLite API and plain C++ values, on a connection set up as the layer's.
// The median ratio of the two over interleaved repetitions is the layer's cost.

#include "bench/bench_support.h"
#include "dao/dao.h"
#include "dao/dao_internal.h"

#include <QTemporaryDir>
#include <map>
#include <sqlite3.h>

namespace {

// Row counts: kRows for Lines, kSmall for Small, and kCopy for Work and for the batches written to
// Dest. They also feed SetItemsProcessed, so the rates follow when a size changes.
constexpr int kRows = 100000;
constexpr int kSmall = 10000;
constexpr int kCopy = 1000;

// One database file seen through two connections, the layer's and a raw SQLite one. Members are
// destroyed in reverse order after the destructor body, so raw is closed first, then db is
// released, and dir removes the folder last.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    dao::DatabasePtr db;
    sqlite3* raw = nullptr;

    // Makes a field definition through a temporary TableDef. The default of -1 for attributes
    // means keep what CreateField set; zero or more replaces it.
    static dao::FieldDef fd(const QString& name, int type, int size = 0, int attributes = -1) {
        dao::FieldDef f = dao::TableDef().CreateField(name, type, size);
        if (attributes >= 0) f.Attributes = attributes;
        return f;
    }

    // Gives the four tables the same columns in the same order, which the Insert ... Select of
    // Work.* into Dest depends on. NoS numbers itself, so the fill code never sets it.
    void table(const QString& name) {
        dao::TableDef t = db->CreateTableDef(name);
        t.AppendField(fd(QStringLiteral("NoS"), dao::dbLong, 4, dao::dbFixedField | dao::dbAutoIncrField));
        t.AppendField(fd(QStringLiteral("T5"), dao::dbText, 20));
        t.AppendField(fd(QStringLiteral("T10"), dao::dbText, 50));
        t.AppendField(fd(QStringLiteral("T47"), dao::dbText, 50));
        t.AppendField(fd(QStringLiteral("T49"), dao::dbDate));
        t.AppendField(fd(QStringLiteral("T51"), dao::dbDouble));
        t.AppendField(fd(QStringLiteral("T14"), dao::dbDouble));
        db->TableDefs().Append(t);
    }

    Fixture() {
        path = dir.filePath(QStringLiteral("bench.mdb"));
        db = benchsupport::createDatabase(path);
        table(QStringLiteral("Lines"));
        table(QStringLiteral("Small"));
        table(QStringLiteral("Work"));
        table(QStringLiteral("Dest"));
        // One transaction around all the fills, so 111,000 rows do not each pay for a commit.
        dao::Transaction tr(*db);
        // Row i gets values that repeat at different rates. For i = 12345: T5 is G00345, T47 is
        // LSD00001234, T49 is 38322 + 300, T51 is 3 and T14 is 45 * 1.25 = 56.25. Ten neighbouring
        // rows share one T47.
        auto fill = [&](const QString& t, int n) {
            auto rs = db->OpenRecordset(t, dao::dbOpenTable);
            for (int i = 0; i < n; ++i) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T5"), QStringLiteral("G%1").arg(i % 1000, 5, 10, QLatin1Char('0')));
                rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品名称 %1").arg(i));
                rs->SetValue(QStringLiteral("T47"), QStringLiteral("LSD%1").arg(i / 10, 8, 10, QLatin1Char('0')));
                rs->SetValue(QStringLiteral("T49"), runtime::Variant::date(38322 + i % 365));
                rs->SetValue(QStringLiteral("T51"), double(i % 17));
                rs->SetValue(QStringLiteral("T14"), (i % 100) * 1.25);
                rs->Update();
            }
        };
        fill(QStringLiteral("Lines"), kRows);
        fill(QStringLiteral("Work"), kCopy);
        // Small is filled separately because its codes must be unique: K00000 to K09999 occur once
        // each, so a search by code has one answer. T51 holds the row's index, and the other
        // fields stay unset.
        auto rs = db->OpenRecordset(QStringLiteral("Small"), dao::dbOpenTable);
        for (int i = 0; i < kSmall; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T5"), QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')));
            rs->SetValue(QStringLiteral("T51"), double(i));
            rs->Update();
        }
        rs->Close();
        // The commit comes before the raw connection is opened, so that connection finds the
        // finished tables.
        tr.commit();
        // The same settings as the layer's connection, and the same text comparison, without
        // which it could not group these columns.
        raw = benchsupport::openRaw(path);
    }
    // sqlite3_close_v2 does nothing on a null handle, and it accepts a connection that still has
    // unfinalized statements.
    ~Fixture() { sqlite3_close_v2(raw); }
};

// The tables are built on the first call. A case that takes the reference before its timing loop
// keeps the fill out of its time.
Fixture& fx() {
    static Fixture f;
    return f;
}

// Runs on the raw connection, where a statement commits by itself unless a BEGIN has been run
// before it.
void rawExec(const char* sql) { sqlite3_exec(fx().raw, sql, nullptr, nullptr, nullptr); }

// ---------------------------------------------------------------- walk 100,000 rows, three fields
void Dao_Walk100k(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        auto rs = f.db->OpenRecordset(QStringLiteral("Select * From Lines"));
        // The three field objects are looked up by name once per pass. Their Value() follows the
        // recordset's current row, so the loop below does no name lookups.
        auto t5 = rs->Fields(QStringLiteral("T5"));
        auto t51 = rs->Fields(QStringLiteral("T51"));
        auto t49 = rs->Fields(QStringLiteral("T49"));
        double sum = 0;
        qsizetype chars = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            chars += t5.Value().toString().size();
            sum += t51.Value().toDouble() + t49.Value().toDate();
        }
        // Without these uses the compiler could drop the sums and, with them, part of the work
        // being measured.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void Raw_Walk100k(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Only the three fields it reads: the strongest baseline.
        sqlite3_prepare_v2(f.raw, "SELECT T5, T49, T51 FROM Lines", -1, &st, nullptr);
        double sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The text is decoded into a QString so that this side also ends with a Qt string, as
            // toString() gives on the other.
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                       sqlite3_column_bytes(st, 0))
                         .size();
            // Columns count from 0 in the order of the SELECT: 1 is T49 and 2 is T51.
            sum += sqlite3_column_double(st, 2) + sqlite3_column_double(st, 1);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// ---------------------------------------------------------------- 1,000-row Insert ... Select
void Dao_InsertSelect1000(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        // Dest is shared with other cases and Work.* copies NoS as well, so it is emptied first;
        // otherwise rows would pile up and the same numbers would be inserted again. The delete is
        // part of the measured time here and in the raw partner.
        f.db->Execute(QStringLiteral("Delete From Dest"));
        f.db->Execute(QStringLiteral("Insert Into Dest    Select Work.*     From  Work"));
    }
    // Counts only the copied rows; the deleted ones are not in the rate.
    state.SetItemsProcessed(state.iterations() * kCopy);
}

void Raw_InsertSelect1000(benchmark::State& state) {
    for (auto _ : state) {
        rawExec("DELETE FROM Dest");
        // Names all seven columns, the same set that Work.* stands for in the layer's statement.
        rawExec("INSERT INTO Dest (NoS, T5, T10, T47, T49, T51, T14) "
                "SELECT NoS, T5, T10, T47, T49, T51, T14 FROM Work");
    }
    state.SetItemsProcessed(state.iterations() * kCopy);
}

// ---------------------------------------------------------------- grouped sum over 100,000 rows
void Dao_GroupedSum(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        // T5 takes 1,000 different values over 100,000 rows, so this returns 1,000 groups of 100
        // rows each.
        auto rs = f.db->OpenRecordset(
            QStringLiteral("Select T5, Sum(T51) As Q, Sum(T14) As A From Lines Group By T5"), dao::dbOpenSnapshot);
        double sum = 0;
        for (; !rs->Eof(); rs->MoveNext()) sum += rs->Value(QStringLiteral("Q")).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}

void Raw_GroupedSum(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.raw, "SELECT T5, Sum(T51) AS Q, Sum(T14) AS A FROM Lines GROUP BY T5", -1, &st, nullptr);
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
            sum += sqlite3_column_double(st, 1);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
}

// ---------------------------------------------------------------- 1,000 AddNew/Update in one transaction
void Dao_AddNew1000(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        f.db->Execute(QStringLiteral("Delete From Dest"));
        // Begun after the delete, so the transaction covers just the inserts. The raw partner
        // keeps the same order with its BEGIN.
        dao::Transaction tr(*f.db);
        auto rs = f.db->OpenRecordset(QStringLiteral("Dest"), dao::dbOpenTable);
        for (int i = 0; i < kCopy; ++i) {
            // Each row goes through AddNew, the field values and Update; Update is what writes it.
            // NoS is left to number itself, and T10 and T49 are not set.
            rs->AddNew();
            rs->SetValue(QStringLiteral("T5"), QStringLiteral("G00001"));
            rs->SetValue(QStringLiteral("T47"), QStringLiteral("JHD20040001"));
            rs->SetValue(QStringLiteral("T51"), double(i));
            rs->SetValue(QStringLiteral("T14"), i * 1.5);
            rs->Update();
        }
        rs->Close();
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * kCopy);
}

void Raw_AddNew1000(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        rawExec("DELETE FROM Dest");
        // IMMEDIATE takes the write lock now and not at the first insert.
        rawExec("BEGIN IMMEDIATE");
        sqlite3_stmt* st = nullptr;
        // Prepared once per iteration and run 1,000 times with new values, so the SQL is parsed a
        // single time for the batch.
        sqlite3_prepare_v2(f.raw, "INSERT INTO Dest (T5, T47, T51, T14) VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr);
        for (int i = 0; i < kCopy; ++i) {
            // Converted again for each row on purpose of symmetry: the layer's loop also starts
            // from a QString every time.
            const QByteArray a = QStringLiteral("G00001").toUtf8();
            const QByteArray b = QStringLiteral("JHD20040001").toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, since a and b are gone at the end
            // of this loop turn.
            sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, double(i));
            sqlite3_bind_double(st, 4, i * 1.5);
            sqlite3_step(st);
            // A stepped statement must be reset before it can take new bindings and run again.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        rawExec("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kCopy);
}

// ---------------------------------------------------------------- FindFirst on 10,000 rows
void Dao_FindFirst10k(benchmark::State& state) {
    auto& f = fx();
    // Opened once, outside the loop, so the iterations time searches in an open recordset and not
    // the opening.
    auto rs = f.db->OpenRecordset(QStringLiteral("Select * From Small"));
    int i = 0;
    for (auto _ : state) {
        // 7919 has no factor in common with 10,000, so the first 10,000 searches reach every code
        // once in scattered order: K00000, K07919, K05838 and so on. The code is always present,
        // so the row read next is a found one.
        rs->FindFirst(QStringLiteral("T5 = ") + dao::SqlQuote(QStringLiteral("K%1").arg((i++ * 7919) % kSmall, 5, 10, QLatin1Char('0'))));
        benchmark::DoNotOptimize(rs->Value(QStringLiteral("T51")).toDouble());
    }
}

void Raw_FindFirst10k(benchmark::State& state) {
    auto& f = fx();
    int i = 0;
    for (auto _ : state) {
        // The search value is part of the text, so a new statement is prepared for each search.
        // With rowid in front, T51 is column 6.
        const QByteArray sql = (QStringLiteral("SELECT rowid, NoS, T5, T10, T47, T49, T51, T14 FROM Small WHERE T5 = ") +
                                dao::SqlQuote(QStringLiteral("K%1").arg((i++ * 7919) % kSmall, 5, 10, QLatin1Char('0'))))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.raw, sql.constData(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(st, 6));
        sqlite3_finalize(st);
    }
}

// ---------------------------------------------------------------- one-row lookup by an indexed code
// A goods master of 100,000 rows and 24 fields with the code indexed; each lookup reads three
// fields of the row with the code, as the field checks do.
constexpr int kGoods = 100000;

// Creates and fills Goods through the layer, inside the fixture's database. The 21 X fields widen
// the row to 24 fields, so reading a few of them shows what a wide row costs.
struct GoodsTable {
    GoodsTable() {
        auto& f = fx();
        dao::TableDef t = f.db->CreateTableDef(QStringLiteral("Goods"));
        t.AppendField(Fixture::fd(QStringLiteral("T5"), dao::dbText, 50));
        t.AppendField(Fixture::fd(QStringLiteral("T10"), dao::dbText, 50));
        t.AppendField(Fixture::fd(QStringLiteral("T55"), dao::dbDouble));
        for (int c = 0; c < 21; ++c) t.AppendField(Fixture::fd(QStringLiteral("X%1").arg(c), dao::dbText, 50));
        f.db->TableDefs().Append(t);
        dao::Transaction tr(*f.db);
        auto rs = f.db->OpenRecordset(QStringLiteral("Goods"), dao::dbOpenTable);
        for (int i = 0; i < kGoods; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T5"), code(i));
            rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品名称 %1").arg(i));
            rs->SetValue(QStringLiteral("T55"), double(i % 50));
            for (int c = 0; c < 21; ++c) rs->SetValue(QStringLiteral("X%1").arg(c), QStringLiteral("值%1").arg(c));
            rs->Update();
        }
        rs->Close();
        tr.commit();
        // Made after the rows are in and committed, so the index is built in one go and not
        // updated for 100,000 inserts.
        f.db->EnsureLookupIndex(QStringLiteral("Goods"), QStringLiteral("T5"));
    }
    // Six digits with leading zeros give codes of equal length, from G000000 to G099999. The fill
    // and the lookups share this function, so every code looked up exists.
    static QString code(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }
};

GoodsTable& goods() {
    static GoodsTable g;
    return g;
}

// Shared body of the single-lookup cases; type picks the kind of recordset. An iteration opens a
// recordset, reads three fields of its first row and drops it.
void lookup(benchmark::State& state, int type) {
    auto& f = fx();
    // Called before the loop so that building the table is not timed.
    goods();
    // Runs on across iterations, so successive lookups ask for different codes: 1 gives G007919,
    // and 13 gives 102947 % 100000, which is G002947.
    int i = 0;
    double sum = 0;
    for (auto _ : state) {
        auto rs = f.db->OpenRecordset(
            QStringLiteral("Select * From Goods Where T5 = ") + dao::SqlQuote(GoodsTable::code((i++ * 7919) % kGoods)), type);
        sum += rs->Value(QStringLiteral("T55")).toDouble();
        benchmark::DoNotOptimize(rs->Value(QStringLiteral("T10")).toString());
        benchmark::DoNotOptimize(rs->Value(QStringLiteral("X3")).toString());
    }
    benchmark::DoNotOptimize(sum);
}

void Dao_IndexedLookup(benchmark::State& state) { lookup(state, dao::dbOpenDynaset); }
void Dao_IndexedLookupSnapshot(benchmark::State& state) { lookup(state, dao::dbOpenSnapshot); }

// The statement text made and prepared for each lookup, as the layer receives it.
void rawLookup(benchmark::State& state) {
    auto& f = fx();
    goods();
    int i = 0;
    double sum = 0;
    for (auto _ : state) {
        const QByteArray sql =
            (QStringLiteral("SELECT * FROM Goods WHERE T5 = ") + dao::SqlQuote(GoodsTable::code((i++ * 7919) % kGoods))).toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.raw, sql.constData(), int(sql.size()), &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            // The column numbers are one higher than the order of the AppendField calls, so they
            // count on a column in front of T5. T10 is then 2, T55 is 3 and, with X0 at 4, X3 is
            // 7.
            sum += sqlite3_column_double(st, 3);
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 7))));
        }
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(sum);
}
// The raw side has no recordset kinds, so both names run the same body and each gives its layer
// case a partner.
void Raw_IndexedLookup(benchmark::State& state) { rawLookup(state); }
void Raw_IndexedLookupSnapshot(benchmark::State& state) { rawLookup(state); }

// ---------------------------------------------------------------- 20,000 lookups on 100,000 goods
// A query's per-line lookups: 20,000 goods codes, each opened as its own statement (the code in the
// text, as the callers write it) and two of its fields read. The dynaset, the snapshot and SQLite
// itself do the same lookups; a dynaset should cost at most twice a snapshot.
constexpr int kLookups = 20000;

// One iteration is the whole batch of 20,000 lookups. The index restarts at 0 each time, so all
// iterations ask for the same codes in the same order.
void lookups(benchmark::State& state, int type) {
    auto& f = fx();
    goods();
    double sum = 0;
    for (auto _ : state) {
        // The codes within a batch are all different, because 7919 shares no factor with 100,000.
        // The largest product, 19999 * 7919 = 158,372,081, fits in an int.
        for (int i = 0; i < kLookups; ++i) {
            auto rs = f.db->OpenRecordset(
                QStringLiteral("Select * From Goods Where T5 = ") + dao::SqlQuote(GoodsTable::code((i * 7919) % kGoods)), type);
            sum += rs->Value(QStringLiteral("T55")).toDouble();
            benchmark::DoNotOptimize(rs->Value(QStringLiteral("T10")).toString());
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kLookups);
}

void rawLookups(benchmark::State& state) {
    auto& f = fx();
    goods();
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) {
            const QByteArray sql =
                (QStringLiteral("SELECT * FROM Goods WHERE T5 = ") + dao::SqlQuote(GoodsTable::code((i * 7919) % kGoods))).toUtf8();
            sqlite3_stmt* st = nullptr;
            // Preparing is kept inside the loop because the layer also receives a new text for
            // each code. Preparing once and binding the code would measure something else.
            sqlite3_prepare_v2(f.raw, sql.constData(), int(sql.size()), &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW) {
                sum += sqlite3_column_double(st, 3);
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
            }
            sqlite3_finalize(st);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kLookups);
}

void Dao_Lookups20kDynaset(benchmark::State& state) { lookups(state, dao::dbOpenDynaset); }
void Dao_Lookups20kSnapshot(benchmark::State& state) { lookups(state, dao::dbOpenSnapshot); }
void Raw_Lookups20kDynaset(benchmark::State& state) { rawLookups(state); }
void Raw_Lookups20kSnapshot(benchmark::State& state) { rawLookups(state); }

// Partners share the name after Dao_ and Raw_ and are registered side by side. Batches are shown
// in milliseconds and single lookups in microseconds.
BENCHMARK(Dao_Lookups20kDynaset)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Lookups20kDynaset)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_Lookups20kSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Lookups20kSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_IndexedLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_IndexedLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(Dao_IndexedLookupSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_IndexedLookupSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(Dao_Walk100k)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Walk100k)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_InsertSelect1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_InsertSelect1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_GroupedSum)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_GroupedSum)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_AddNew1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_AddNew1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_FindFirst10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_FindFirst10k)->Unit(benchmark::kMicrosecond);

}  // namespace


// ---------------------------------------------------------------- a join's first screen, counted
// A grid over a join (100,000 rows with 10,000) shows its first 25 and the number of rows: the
// rows after them are neither read nor copied.
constexpr int kScreen = 25;

void Dao_JoinFirstScreen(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        auto rs = f.db->OpenRecordset(
            QStringLiteral("Select Lines.T5, Lines.T10, Lines.T51, Small.T51 As K From Lines, Small "
                           "Where Lines.NoS = Small.NoS"));
        // The count is asked for before any row is read, as the raw partner does with its own
        // count statement.
        benchmark::DoNotOptimize(rs->CountRows(-1, nullptr));
        // Stops at 25 rows or at the end of the join, whichever comes first, and reads all the
        // fields of each row shown.
        for (int n = 0; n < kScreen && !rs->Eof(); ++n, rs->MoveNext())
            for (int c = 0; c < rs->FieldCount(); ++c) benchmark::DoNotOptimize(rs->Fields(c).Value());
    }
}

void Raw_JoinFirstScreen(benchmark::State& state) {
    auto& f = fx();
    // Shared by the count and the row query, so the two cannot drift apart in what they join.
    const char* from = " FROM Lines, Small WHERE Lines.NoS = Small.NoS";
    for (auto _ : state) {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(f.raw, (QByteArray("SELECT count(*)") + from).constData(), -1, &count, nullptr);
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int64(count, 0));
        sqlite3_finalize(count);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.raw, (QByteArray("SELECT Lines.T5, Lines.T10, Lines.T51, Small.T51 AS K") + from).constData(),
                           -1, &st, nullptr);
        // n is tested before sqlite3_step, so after 25 rows no further row is fetched. Finalizing
        // the statement then abandons the rest of the join.
        for (int n = 0; n < kScreen && sqlite3_step(st) == SQLITE_ROW; ++n) {
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3));
        }
        sqlite3_finalize(st);
    }
}

// ---------------------------------------------------------------- a forward-only pass over 100,000 rows
void Dao_ForwardOnlyWalk100k(benchmark::State& state) {
    auto& f = fx();
    for (auto _ : state) {
        // The select names its fields in the order T5, T49, T51, and the loop reads them by those
        // positions: 1 is the date and 2 the quantity.
        auto rs = f.db->OpenRecordset(QStringLiteral("Select T5, T49, T51 From Lines"), dao::dbOpenForwardOnly);
        double sum = 0;
        qsizetype chars = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            chars += rs->Fields(0).Value().toString().size();
            sum += rs->Fields(2).Value().toDouble() + rs->Fields(1).Value().toDate();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Stepping a SQLite statement is already a forward pass over the same three fields, so the earlier
// walk serves as the baseline.
void Raw_ForwardOnlyWalk100k(benchmark::State& state) { Raw_Walk100k(state); }

BENCHMARK(Dao_JoinFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_JoinFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_ForwardOnlyWalk100k)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_ForwardOnlyWalk100k)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- 1,000 bound inserts of one text in one transaction
// The way the work list is written: one action query run again and again with new values.
void Dao_BoundInsert1000(benchmark::State& state) {
    auto& f = fx();
    // The text stays the same for all the rows, and just the four values bound to the question
    // marks change, in the order of the column list.
    const QString sql = QStringLiteral("Insert Into Dest (T5, T47, T51, T14) Values (?, ?, ?, ?)");
    for (auto _ : state) {
        f.db->Execute(QStringLiteral("Delete From Dest"));
        dao::Transaction tr(*f.db);
        for (int i = 0; i < kCopy; ++i)
            f.db->Execute(sql, dao::dbFailOnError,
                          {QStringLiteral("G00001"), QStringLiteral("JHD20040001"), double(i), i * 1.5});
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * kCopy);
}

// Raw_AddNew1000 already runs one prepared insert with bound values for the same rows, so it is
// the matching baseline here.
void Raw_BoundInsert1000(benchmark::State& state) { Raw_AddNew1000(state); }

BENCHMARK(Dao_BoundInsert1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_BoundInsert1000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- 1,000 rows written several to a statement
// The way a report writes its result rows: the rows' values bound to Insert statements of many
// rows each, in one transaction.
QList<QList<runtime::Variant>> insertedRows() {
    // Builds the four values per row in the column order of the Insert; row 999 ends in 999.0 and
    // 1498.5. The caller does this before its loop, so it is not timed.
    QList<QList<runtime::Variant>> rows;
    for (int i = 0; i < kCopy; ++i)
        rows << QList<runtime::Variant>{QStringLiteral("G00001"), QStringLiteral("JHD20040001"), double(i), i * 1.5};
    return rows;
}

void Dao_RowsInsert1000(benchmark::State& state) {
    auto& f = fx();
    const auto rows = insertedRows();
    // The %1 is not filled in here: the text goes to ExecuteForRows as it stands, together with
    // the rows.
    const QString sql = QStringLiteral("Insert Into Dest (T5, T47, T51, T14) Values %1");
    for (auto _ : state) {
        f.db->Execute(QStringLiteral("Delete From Dest"));
        dao::Transaction tr(*f.db);
        f.db->ExecuteForRows(sql, rows, dao::dbFailOnError);
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * kCopy);
}

// Statements of 64 rows, the rest in statements of halving sizes, each prepared once.
void Raw_RowsInsert1000(benchmark::State& state) {
    auto& f = fx();
    std::map<int, sqlite3_stmt*> statements;
    // Returns the insert for n rows, preparing it the first time that size is asked for. st refers
    // to the map's own entry, so the prepared pointer is stored there directly. The text starts
    // with one group of values, and n - 1 more are added.
    const auto statementOf = [&](int n) {
        sqlite3_stmt*& st = statements[n];
        if (!st) {
            QByteArray sql("INSERT INTO Dest (T5, T47, T51, T14) VALUES (?,?,?,?)");
            for (int r = 1; r < n; ++r) sql += ",(?,?,?,?)";
            sqlite3_prepare_v2(f.raw, sql.constData(), -1, &st, nullptr);
        }
        return st;
    };
    const QByteArray a = QStringLiteral("G00001").toUtf8();
    const QByteArray b = QStringLiteral("JHD20040001").toUtf8();
    for (auto _ : state) {
        rawExec("DELETE FROM Dest");
        rawExec("BEGIN IMMEDIATE");
        for (int from = 0; from < kCopy;) {
            // Takes 64 rows while that many are left, then halves until the size fits. For 1,000
            // rows that is 15 statements of 64, one of 32 and one of 8, so three sizes are
            // prepared. n cannot fall below 1 because at least one row is left.
            int n = 64;
            while (n > kCopy - from) n /= 2;
            sqlite3_stmt* st = statementOf(n);
            // p keeps counting across the rows: row r uses parameters 4r + 1 to 4r + 4, up to 256
            // for a statement of 64.
            for (int r = 0, p = 1; r < n; ++r) {
                const int i = from + r;
                sqlite3_bind_text(st, p++, a.constData(), int(a.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(st, p++, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(st, p++, double(i));
                sqlite3_bind_double(st, p++, i * 1.5);
            }
            sqlite3_step(st);
            // The statement stays in the map and is used again for the next block of its size, so
            // it is reset here and not finalized.
            sqlite3_reset(st);
            from += n;
        }
        rawExec("COMMIT");
    }
    // The statements are kept through all iterations, so the cost of preparing falls on the first
    // one. They are released here, after the timing loop.
    for (auto& [n, st] : statements) sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kCopy);
}

BENCHMARK(Dao_RowsInsert1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_RowsInsert1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
