// The database layer on a PostgreSQL server beside the same work written by hand through libpq.
// "Dao_<case>" goes through the layer (Jet SQL, the catalogue, Variants, keyset recordsets),
// "Raw_<case>" does it with libpq and plain values on one connection set up as the layer's.
// Run it against a server that lets the role make databases:
//   bash scripts/pg_test_server.sh build/bench/bench_server --benchmark_repetitions=5
// (it makes a database of its own there and drops it at the end).

#include "bench/bench_support.h"
#include "dao/dao.h"

#include <QUuid>

#include <libpq-fe.h>

namespace {

constexpr int kLines = 200;     // the lines of one purchase document
// Used only for the throughput figure. It must equal the upper bound of generate_series in the
// fixture, which is written there as a literal.
constexpr int kRows = 100000;   // the rows of the walk

QString serverAddress() { return qEnvironmentVariable("BIZ_TEST_SERVER"); }

QString withDatabase(const QString& address, const QString& database) {
    const int from = address.indexOf(QLatin1Char('/'), address.indexOf(QLatin1String("://")) + 3);
    int to = address.indexOf(QLatin1Char('?'), from);
    // Without parameters the old name runs to the end of the address.
    if (to < 0) to = address.size();
    return address.left(from + 1) + database + address.mid(to);
}

// One database with a name of its own, reached by two connections: db through the layer and raw
// through libpq. The name must be declared before the address, which is built from it.
struct Fixture {
    QString database = QStringLiteral("biz_bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    QString address = withDatabase(serverAddress(), database);
    dao::DatabasePtr db;
    PGconn* raw = nullptr;

    // The empty TableDef serves only to call CreateField. Attributes of -1 leave those CreateField
    // gave; any value from 0 up replaces them.
    static dao::FieldDef fd(const QString& name, int type, int size = 0, int attributes = -1) {
        dao::FieldDef f = dao::TableDef().CreateField(name, type, size);
        if (attributes >= 0) f.Attributes = attributes;
        return f;
    }

    // The layer creates the database first, as the libpq connection needs it to exist. Both tables
    // are made through the layer, so the two sides work on the same columns.
    Fixture() {
        db = dao::DBEngine::CreateDatabase(address, QString());
        // A document's lines as the purchase document writes them: number, goods, unit, counts,
        // prices and money.
        dao::TableDef t = db->CreateTableDef(QStringLiteral("Lines"));
        t.AppendField(fd(QStringLiteral("NoS"), dao::dbLong, 4, dao::dbFixedField | dao::dbAutoIncrField));
        t.AppendField(fd(QStringLiteral("T3"), dao::dbText, 20));
        t.AppendField(fd(QStringLiteral("T5"), dao::dbText, 20));
        t.AppendField(fd(QStringLiteral("T10"), dao::dbText, 50));
        t.AppendField(fd(QStringLiteral("T22"), dao::dbText, 10));
        t.AppendField(fd(QStringLiteral("T49"), dao::dbDate));
        t.AppendField(fd(QStringLiteral("T51"), dao::dbDouble));
        t.AppendField(fd(QStringLiteral("T14"), dao::dbCurrency));
        t.AppendField(fd(QStringLiteral("T15"), dao::dbCurrency));
        db->TableDefs().Append(t);
        dao::TableDef w = db->CreateTableDef(QStringLiteral("Walk"));
        // Walk takes its fields from Lines, so a column added above reaches both tables. The
        // INSERT below names its columns and would need it too.
        for (const auto& f : t.Fields()) w.AppendField(f);
        db->TableDefs().Append(w);
        raw = PQconnectdb(address.toUtf8().constData());
        exec("SET lock_timeout = '2s'; SET statement_timeout = '5min'; SET search_path = public, pg_catalog");
        // The server makes the rows itself. Row 1234 gets JHD00001234, G01234, the date 38000 +
        // 139, the count 34, the price 234 / 4 = 58.5 and the amount 234 * 34 / 4 = 1989.
        exec("INSERT INTO \"Walk\" (\"T3\", \"T5\", \"T10\", \"T22\", \"T49\", \"T51\", \"T14\", \"T15\") "
             "SELECT 'JHD' || lpad(i::text, 8, '0'), 'G' || lpad((i % 5000)::text, 5, '0'), '商品 ' || i, '个', "
             "38000 + i % 365, i % 100, (i % 1000) / 4.0, (i % 1000) * (i % 100) / 4.0 FROM generate_series(1, 100000) i");
    }
    // Both connections end before the drop. The drop goes through a third connection to the
    // database named in the server address, because PostgreSQL won't drop the database a session
    // is connected to. FORCE ends sessions still attached.
    ~Fixture() {
        db->Close();
        db.reset();
        PQfinish(raw);
        PGconn* admin = PQconnectdb(serverAddress().toUtf8().constData());
        PQclear(PQexec(admin, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database).toUtf8().constData()));
        PQfinish(admin);
    }
    // The result is freed at once, so this suits statements whose rows aren't wanted.
    void exec(const char* sql) { PQclear(PQexec(raw, sql)); }
};

// Made by the first benchmark that asks for it and destroyed at normal program exit, which is when
// the database is dropped.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// One purchase document posted: its 200 lines added through a recordset in one transaction.
void Dao_Post200Lines(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Each pass starts from an empty table. The delete is timed, and it stands outside the
        // transaction in the libpq twin as well.
        f.db->Execute(QStringLiteral("Delete From Lines"));
        dao::Transaction t(*f.db);
        auto rs = f.db->OpenRecordset(QStringLiteral("Lines"), dao::dbOpenDynaset, dao::dbAppendOnly);
        for (int i = 0; i < kLines; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("T3"), QStringLiteral("JHD20040001"));
            rs->SetValue(QStringLiteral("T5"), QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')));
            rs->SetValue(QStringLiteral("T10"), QStringLiteral("商品 %1").arg(i));
            rs->SetValue(QStringLiteral("T22"), QStringLiteral("个"));
            rs->SetValue(QStringLiteral("T49"), runtime::Variant::date(38000));
            rs->SetValue(QStringLiteral("T51"), i + 1);
            rs->SetValue(QStringLiteral("T14"), runtime::Variant(runtime::Currency::fromDouble(12.5)));
            // The amount is price times count, so the last line, i = 199, carries 12.5 * 200 =
            // 2500.
            rs->SetValue(QStringLiteral("T15"), runtime::Variant(runtime::Currency::fromDouble(12.5 * (i + 1))));
            rs->Update();
        }
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void Raw_Post200Lines(benchmark::State& state) {
    Fixture& f = fixture();
    // Prepared once, outside the timed loop. RETURNING has the server send back the key of each
    // new row, so that cost is part of the twin's time.
    PQclear(PQprepare(f.raw, "post", "INSERT INTO \"Lines\" (\"T3\", \"T5\", \"T10\", \"T22\", \"T49\", \"T51\", \"T14\", \"T15\") "
                                     "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING \"MSysRowId\"", 0, nullptr));
    for (auto _ : state) {
        f.exec("DELETE FROM \"Lines\"");
        f.exec("BEGIN");
        for (int i = 0; i < kLines; ++i) {
            // These byte arrays own the text that values points into, so they must live until
            // PQexecPrepared returns. Money is written with four decimals: line i = 2 has the
            // amount "37.5000".
            const QByteArray v[8] = {"JHD20040001", QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8(),
                                     QStringLiteral("商品 %1").arg(i).toUtf8(), QStringLiteral("个").toUtf8(), "38000",
                                     QByteArray::number(i + 1), "12.5000", QByteArray::number(12.5 * (i + 1), 'f', 4)};
            const char* values[8];
            for (int k = 0; k < 8; ++k) values[k] = v[k].constData();
            PQclear(PQexecPrepared(f.raw, "post", 8, values, nullptr, nullptr, 0));
        }
        f.exec("COMMIT");
    }
    // The connection is shared by all runs, so the name must be freed or the next repetition
    // couldn't prepare "post" again.
    PQclear(PQexec(f.raw, "DEALLOCATE post"));
    state.SetItemsProcessed(state.iterations() * kLines);
}

// A walk of 100,000 rows reading three fields of each, as a report's pass over a table.
void Dao_Walk100k(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        double sum = 0;
        long n = 0;
        auto rs = f.db->OpenRecordset(QStringLiteral("Walk"), dao::dbOpenDynaset);
        for (; !rs->Eof(); rs->MoveNext()) {
            sum += rs->Value(QStringLiteral("T51")).toDouble() + rs->Value(QStringLiteral("T14")).toDouble();
            n += rs->Value(QStringLiteral("T5")).rawString().size();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void Raw_Walk100k(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        double sum = 0;
        long n = 0;
        // A cursor declared without HOLD exists only inside a transaction. The COMMIT closes it,
        // which frees the name w for the next pass.
        f.exec("BEGIN");
        f.exec("DECLARE w NO SCROLL CURSOR FOR SELECT \"T5\", \"T51\", \"T14\" FROM \"Walk\" ORDER BY \"MSysRowId\"");
        for (;;) {
            // Rows come 1,000 at a time, so 100,000 rows take 100 full fetches and one empty one,
            // which ends the loop.
            PGresult* r = PQexec(f.raw, "FETCH 1000 FROM w");
            const int rows = PQntuples(r);
            for (int i = 0; i < rows; ++i) {
                sum += std::strtod(PQgetvalue(r, i, 1), nullptr) + std::strtod(PQgetvalue(r, i, 2), nullptr);
                // Decoded to a QString so that the count is in UTF-16 units, like the size taken
                // in the layer's walk, and the conversion is paid for here too.
                n += QString::fromUtf8(PQgetvalue(r, i, 0), PQgetlength(r, i, 0)).size();
            }
            PQclear(r);
            if (rows == 0) break;
        }
        f.exec("COMMIT");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(Dao_Post200Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Post200Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(Dao_Walk100k)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_Walk100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Tested before anything runs, as the fixture can't build an address from an empty one.
    if (serverAddress().isEmpty()) {
        std::fprintf(stderr, "bench_server: BIZ_TEST_SERVER names no server (run it through scripts/pg_test_server.sh)\n");
        return 2;
    }
    return benchsupport::runBenchmarks(argc, argv);
}
