// The monthly attendance posting over a month of clock records (22 working days of a clock-in
// and a clock-out per staff member, and one incident each), against plain SQL writing the same
// month rows and marks in one transaction; and 500 staff against 50.

#include "bench/bench_support.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "platform/scripted_services.h"
#include "runtime/datetime.h"
#include "schema/data_database.h"
#include "staff/attendance_posting.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

constexpr int kWorkDays = 22;

// One month for one number of staff. master keeps the unposted records and is not posted to; work
// is the copy that gets posted and is replaced before the next run. The remaining fields hold what
// one real posting wrote, for the plain SQL side to write again.
struct Month {
    QString master, work;
    // What the posting writes: the month rows' values by column, and the records it marks.
    QStringList rowColumns;
    QList<QList<runtime::Variant>> rows;
    QList<qint32> marked;
};

// Sets up the session and keeps the months by number of staff, each built when first asked for.
struct Office {
    QTemporaryDir dir;
    QString folder;
    platform::ScriptedServices ui;
    // The months are held by pointer, so a reference from month() stays good when another size is
    // added.
    std::map<int, std::unique_ptr<Month>> months;

    Office() {
        folder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        if (!benchsupport::copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        benchsupport::session().platform().setServices(&ui);
        benchsupport::openProgramFolder(folder);
    }

    static dao::DatabasePtr open(const QString& path) {
        return dao::DBEngine::OpenDatabase(path, false, false, QStringLiteral(";pwd=") + benchsupport::session().data().state().dataPassword);
    }

    // Returns the month for this many staff. The first call fills the master, posts one copy of it
    // and records the result; later calls find the pointer set and return at once. The benchmarks
    // call it before their loops, so none of this is timed.
    Month& month(int staff) {
        auto& m = months[staff];
        if (m) return *m;
        m = std::make_unique<Month>();
        m->master = dir.filePath(QStringLiteral("master%1.mdb").arg(staff));
        m->work = dir.filePath(QStringLiteral("work%1.mdb").arg(staff));
        biz::CreateDataDatabase(m->master, benchsupport::session().data().state().dataPassword);
        {
            dao::DatabasePtr db = open(m->master);
            dao::Transaction t(*db);
            auto rs = db->OpenRecordset(QStringLiteral("KQD_All"), dao::dbOpenDynaset);
            const QString statuses[] = {QStringLiteral("正常 √"), QStringLiteral("迟到 ◎"), QStringLiteral("早退 ⊙"),
                                        QStringLiteral("加班 §")};
            // Adds one clock record. Staff 12 becomes Z0012 in 部门2; s % 10 spreads the staff over
            // ten departments.
            auto add = [&](int s, const QDate& day, const QString& kind, const QString& status) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("T211"), runtime::Variant::date(runtime::serialFromDate(day)));
                rs->SetValue(QStringLiteral("T20"), QStringLiteral("Z%1").arg(s, 4, 10, QLatin1Char('0')));
                rs->SetValue(QStringLiteral("T37"), QStringLiteral("职员%1").arg(s));
                rs->SetValue(QStringLiteral("T21"), QStringLiteral("部门%1").arg(s % 10));
                rs->SetValue(QStringLiteral("T209"), status);
                rs->SetValue(QStringLiteral("T210"), kind);
                rs->Update();
            };
            // As the sheets bring them: a day's clock-ins of everybody, then the clock-outs.
            int n = 0;
            // The loop ends on the count of working days, not on a date. 1 March 2004 is a Monday,
            // so the 22nd working day is Tuesday the 30th, and the incidents below fall on the day
            // after it.
            for (QDate day(2004, 3, 1); n < kWorkDays; day = day.addDays(1)) {
                if (day.dayOfWeek() > 5) continue;
                ++n;
                // Late when s + n leaves 1 on division by 4: staff 1 is late on working day 4,
                // since 5 % 4 is 1.
                for (int s = 1; s <= staff; ++s) add(s, day, QStringLiteral("上班"), statuses[(s + n) % 4 == 1 ? 1 : 0]);
                // The first match wins. Staff 1 leaves early on day 1 (2 % 7 is 2) and works
                // overtime on day 2 (3 % 5 is 3). A sum of 23 meets both tests and counts as
                // leaving early.
                for (int s = 1; s <= staff; ++s) add(s, day, QStringLiteral("下班"), statuses[(s + n) % 7 == 2 ? 2 : (s + n) % 5 == 3 ? 3 : 0]);
            }
            for (int s = 1; s <= staff; ++s) add(s, QDate(2004, 3, 31), QStringLiteral("事故"), QStringLiteral("事假 ▲"));
            t.commit();
            // The indexes the first posting makes: both sides find the rows they write by key.
            db->EnsureLookupIndex(QStringLiteral("KQD_All"), QStringLiteral("NoS"));
            db->EnsureLookupIndex(QStringLiteral("KQD_Menu"), QStringLiteral("T20"));
        }
        // The plain side's work: what one posting of a copy wrote.
        freshCopy(*m);
        dao::DatabasePtr db = open(m->work);
        biz::PostAttendance(*db);
        auto rows = db->OpenRecordset(QStringLiteral("Select * From KQD_Menu Order By NoS"), dao::dbOpenSnapshot);
        // NoS is left out, so the plain INSERT does not name it and leaves the row number to the
        // table.
        for (const QString& f : rows->FieldNames())
            if (f.compare(QLatin1String("NoS"), Qt::CaseInsensitive) != 0) m->rowColumns << f;
        for (; !rows->Eof(); rows->MoveNext()) {
            QList<runtime::Variant> values;
            for (const QString& f : m->rowColumns) values << rows->Value(f);
            m->rows << values;
        }
        // The marked records are kept by number, which is how the plain UPDATE finds them again.
        auto marks = db->OpenRecordset(QStringLiteral("Select NoS From KQD_All Where Value = True Order By NoS"), dao::dbOpenSnapshot);
        for (; !marks->Eof(); marks->MoveNext()) m->marked << marks->Fields(0).Value().toLong();
        // Each member of staff must give one month row and 2 x 22 + 1 = 45 marks, so 500 staff
        // give 500 rows and 22,500 marks. Anything else would make the comparison meaningless, so
        // the program stops.
        if (m->rows.size() != staff || m->marked.size() != staff * (2 * kWorkDays + 1))
            qFatal("the posting wrote %d rows and marked %d records", int(m->rows.size()), int(m->marked.size()));
        db->Close();
        return *m;
    }

    void freshCopy(const Month& m) {
        // QFile::copy does not overwrite, so the old file has to go first. SQLite's -wal and -shm
        // files go with it, because a log left from the old copy does not belong to the new one.
        // Files that do not exist are passed over.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(m.work + suffix);
        if (!QFile::copy(m.master, m.work)) qFatal("cannot copy the business database");
        // The copy takes over the permissions of its source, so the owner's right to write is
        // added for the posting.
        QFile::setPermissions(m.work, QFile::permissions(m.work) | QFileDevice::WriteOwner);
    }
};

Office& office() {
    static Office o;
    return o;
}

void daoPost(benchmark::State& state, int staff) {
    Office& o = office();
    Month& m = o.month(staff);
    for (auto _ : state) {
        state.PauseTiming();
        // A posting marks the records it has used, so each iteration needs an unposted file.
        // Copying and opening stay outside the timing, as does closing.
        o.freshCopy(m);
        dao::DatabasePtr db = Office::open(m.work);
        state.ResumeTiming();
        biz::PostAttendance(*db);
        state.PauseTiming();
        db->Close();
        state.ResumeTiming();
    }
}

void Dao_Month500(benchmark::State& state) { daoPost(state, 500); }
void Dao_Staff(benchmark::State& state) { daoPost(state, int(state.range(0))); }

// Binds null and empty values as NULL and the rest as text; a column with numeric affinity turns
// such text back into a number. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
// because u is gone when the function returns.
void bindVariant(sqlite3_stmt* st, int i, const runtime::Variant& v) {
    if (v.isNull() || v.isEmpty()) {
        sqlite3_bind_null(st, i);
    } else {
        const QByteArray u = v.displayText().toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
}

// The same rows and marks, written with two prepared statements in one transaction.
void Raw_Month500(benchmark::State& state) {
    Office& o = office();
    Month& m = o.month(500);
    QStringList quoted, places;
    for (const QString& c : m.rowColumns) {
        // The names are quoted and get one placeholder each: columns T20 and T37 would give
        // ("T20","T37") and (?,?).
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
        places << QStringLiteral("?");
    }
    const QByteArray insertSql =
        QStringLiteral("INSERT INTO KQD_Menu (%1) VALUES (%2)").arg(quoted.join(','), places.join(',')).toUtf8();
    // -1 is how Access stores True, the value that month() selects the marked records by.
    const QByteArray markSql = QByteArrayLiteral("UPDATE KQD_All SET \"Value\" = -1 WHERE NoS = ?1");
    for (auto _ : state) {
        state.PauseTiming();
        o.freshCopy(m);
        sqlite3* db = benchsupport::openRaw(m.work);
        state.ResumeTiming();
        // Preparing, writing and the final COMMIT are all timed; copying, opening and closing the
        // file are not.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_stmt* mark = nullptr;
        if (sqlite3_prepare_v2(db, insertSql.constData(), -1, &insert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, markSql.constData(), -1, &mark, nullptr) != SQLITE_OK)
            qFatal("prepare: %s", sqlite3_errmsg(db));
        for (const auto& row : m.rows) {
            for (int i = 0; i < row.size(); ++i) bindVariant(insert, i + 1, row[i]);
            if (sqlite3_step(insert) != SQLITE_DONE) qFatal("insert: %s", sqlite3_errmsg(db));
            // The statement must be reset before it can be bound and run again. Old bindings
            // survive a reset, but each row has the same columns and overwrites them all.
            sqlite3_reset(insert);
        }
        for (qint32 nos : m.marked) {
            sqlite3_bind_int(mark, 1, nos);
            if (sqlite3_step(mark) != SQLITE_DONE) qFatal("mark: %s", sqlite3_errmsg(db));
            sqlite3_reset(mark);
        }
        // Both statements are finalized before the close; sqlite3_close_v2 would otherwise keep
        // the connection alive until they were.
        sqlite3_finalize(insert);
        sqlite3_finalize(mark);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
}

BENCHMARK(Dao_Month500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Raw_Month500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Dao_Staff)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Compares the two Dao_Staff runs. Ten times the staff means ten times the records, so a ratio
    // near 10 shows a cost that grows in step with them.
    benchsupport::ArgumentRatioReporter reporter("500", "50", "500 staff / 50 staff");
    return benchsupport::runBenchmarks(argc, argv, [] { benchsupport::closeProgramFolder(); }, &reporter);
}
