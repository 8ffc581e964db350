#pragma once
// The trading business the query and report benchmarks run over, made once per size and kept
// under the build folder (bench-data/) so that a second run opens it at once: goods with their
// units stocked in 20 places, three years of purchase, wholesale and finished-goods intake
// vouchers of ten lines each with their snapshots and settlement rows, and two years of
// attendance sheets for 500 staff. Written through the SQLite API with prepared statements in
// one transaction; the tables themselves are the program's own (the business database made at
// start-up, the place tables made as the storage-place list makes them).
//
// Beside it, the recorder the benchmarks compare the layer with: the statements one run gives
// SQLite on the layer's connection, with the values bound to them, replayed through the SQLite
// API (each text prepared once, the values bound, every row and column read).

#include "bench/bench_support.h"
#include "data/upgrade.h"
#include "masters/record_lists.h"
#include "schema/catalogue.h"
#include "runtime/datetime.h"
#include "workspace/task_kind_id.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace benchtrade {

using namespace benchsupport;

// The three years run from 1 January 2022 (computed where used: the date routines are not ready
// while statics are made).
inline double firstDay() { return runtime::serialFromDate(QDate(2022, 1, 1)); }
constexpr int kDays = 3 * 365;
// The day the reports run as "today": the last of the three years.
inline double lastDay() { return firstDay() + kDays - 1; }
constexpr int kPlaces = 20;
constexpr int kStaff = 500;
constexpr int kMonths = 24;
constexpr int kTraders = 500;
constexpr int kLinesPerVoucher = 10;

// A goods item's units: its own piece and the packings the price list reads.
struct UnitRow {
    const char* name;
    int factor;
};
inline constexpr UnitRow kUnits[] = {{"个", 1}, {"件", 10}, {"令件", 500}, {"令包", 250}, {"吨", 2000}};

namespace detail {

inline void exec(sqlite3* db, const QByteArray& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench data: %s\n  in %s\n", error, sql.constData());
        sqlite3_free(error);
    }
}

// One prepared insert, its values bound by position.
class Insert {
public:
    Insert(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "bench data: %s\n  in %s\n", sqlite3_errmsg(db), sql);
    }
    ~Insert() { sqlite3_finalize(st_); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;
    Insert& text(int i, const QByteArray& v) {
        sqlite3_bind_text(st_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& text(int i, const char* v) {
        sqlite3_bind_text(st_, i, v, -1, SQLITE_STATIC);
        return *this;
    }
    Insert& number(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    void step() {
        if (sqlite3_step(st_) != SQLITE_DONE && errors_++ < 5)
            std::fprintf(stderr, "bench data: %s\n", sqlite3_errmsg(sqlite3_db_handle(st_)));
        sqlite3_reset(st_);
    }

private:
    sqlite3_stmt* st_ = nullptr;
    int errors_ = 0;
};

inline QByteArray numbered(const char* prefix, int n) {
    return QByteArray(prefix) + QByteArray::number(n).rightJustified(8, '0');
}

// What the cached folder was made from: this generator's version and the shipped files' times.
inline QByteArray stamp(int lines, int goods) {
    QByteArray s = "trade-data 3 " + QByteArray::number(lines) + " " + QByteArray::number(goods);
    QDirIterator it(QString::fromUtf8(BIZ_SHIPPED_DIR), QDir::Files);
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& f : files)
        s += " " + QFileInfo(f).fileName().toUtf8() + "@" + QByteArray::number(QFileInfo(f).lastModified().toSecsSinceEpoch());
    return s;
}

inline void generate(int lines, int goods) {
    // The place tables are the layer's, with the columns the storage-place list gives them.
    {
        dao::Database& db = *benchsupport::session().data().businessDatabase();
        db.Execute(QStringLiteral("Delete From Huo4Wei4"), dao::dbFailOnError);
        for (int p = 1; p <= kPlaces; ++p) {
            const QString table = QStringLiteral("Huo4Wei4_ID%1").arg(p);
            if (db.TableDefs().Exists(table)) db.TableDefs().Delete(table);
            dao::TableDef def = db.CreateTableDef(table);
            for (const dao::FieldDef& f : biz::masters::ownTableFields(biz::TaskKindId::StoragePlaces)) def.AppendField(f);
            db.TableDefs().Append(def);
        }
    }
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    exec(raw, "BEGIN");
    exec(raw, "DELETE FROM Shang1Pin3");
    exec(raw, "DELETE FROM Ji4Liang2Gui1Ge2");
    {
        Insert g(raw, "INSERT INTO Shang1Pin3 (T5, T10, T17, T100, T15, T54, T59, T61, T23, T42, T96, OrderS) "
                      "VALUES (?, ?, '个', '787', 3, 2, 3, 0.5, 100, 5, ' ', ?)");
        Insert u(raw, "INSERT INTO Ji4Liang2Gui1Ge2 (T5, T17, T99, T318) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < goods; ++i) {
            const QByteArray code = goodsCode(i).toUtf8();
            g.text(1, code).text(2, "商品" + QByteArray::number(i)).number(3, i).step();
            for (const UnitRow& unit : kUnits) u.text(1, code).text(2, unit.name).number(3, unit.factor).text(4, QByteArray::number(unit.factor)).step();
        }
        Insert place(raw, "INSERT INTO Huo4Wei4 (NoS, \"Index\", T22) VALUES (?, ?, ?)");
        for (int p = 1; p <= kPlaces; ++p) {
            place.number(1, p).text(2, "ID" + QByteArray::number(p)).text(3, "库" + QByteArray::number(p)).step();
            // Each goods lies in four of the places; some stock is negative.
            Insert stock(raw, ("INSERT INTO Huo4Wei4_ID" + QByteArray::number(p) + " (T5, T10, T55) VALUES (?, ?, ?)").constData());
            for (int i = p % 5; i < goods; i += 5)
                stock.text(1, goodsCode(i).toUtf8()).text(2, "商品" + QByteArray::number(i)).number(3, (i + p) % 13 - 2).step();
        }
        Insert wh(raw, "INSERT INTO Pi1Fa2Dan1Ju4 (T111, T49, T24, T31, T101, T71, T73, T21, T37) VALUES (?, ?, ?, ?, ?, 100, 113, '一部', '张三')");
        Insert wl(raw, "INSERT INTO Pi1Fa2Dan1Ju4_All (T111, T5, T10, T17, T51, T71, T73, T22) VALUES (?, ?, ?, ?, 2, 10, 11.3, ?)");
        Insert sn(raw, "INSERT INTO NowCommodity (T47, T5, T54, T100) VALUES (?, ?, 1.5, '787')");
        Insert js(raw, "INSERT INTO Jie2Suan4_Menu (T47, T49, T24, T31, T118, T119, T101) VALUES (?, ?, ?, ?, 113, ?, ?)");
        Insert ph(raw, "INSERT INTO Go4Jin4Dan1Ju4 (T102, T49, T24, T31, T75, T76, T21, T37) VALUES (?, ?, ?, ?, 100, 13, '一部', '张三')");
        Insert pl(raw, "INSERT INTO Go4Jin4Dan1Ju4_All (T102, T5, T10, T70, T59, T15, T71, T73, T74, T22) "
                       "VALUES (?, ?, ?, 2, 5, 8, 10, 11.3, 16, ?)");
        Insert ih(raw, "INSERT INTO Chan3Pin3Jin4Chang1 (T297, T49) VALUES (?, ?)");
        Insert il(raw, "INSERT INTO Chan3Pin3Jin4Chang1_All (T297, T5, T10, T261) VALUES (?, ?, ?, 2)");
        const int vouchers = lines / kLinesPerVoucher;
        for (int v = 0; v < vouchers; ++v) {
            const double day = firstDay() + double(qint64(v) * kDays / vouchers);
            const QByteArray trader = "K" + QByteArray::number(v % kTraders);
            const QByteArray traderName = "客户" + QByteArray::number(v % kTraders);
            const QByteArray wholesale = numbered("PFD", v), purchase = numbered("JHD", v), intake = numbered("CPR", v);
            const char* kind = v % 3 == 0 ? "增值税" : v % 3 == 1 ? "非增值税" : " ";
            wh.text(1, wholesale).number(2, day).text(3, trader).text(4, traderName).text(5, kind).step();
            js.text(1, wholesale).number(2, day).text(3, trader).text(4, traderName).number(5, v % 2 ? 113 : 50).text(6, kind).step();
            ph.text(1, purchase).number(2, day).text(3, trader).text(4, traderName).step();
            ih.text(1, intake).number(2, day).step();
            for (int l = 0; l < kLinesPerVoucher; ++l) {
                const int i = int((qint64(v) * kLinesPerVoucher + l) % goods);
                const QByteArray code = goodsCode(i).toUtf8();
                const QByteArray name = "商品" + QByteArray::number(i);
                const QByteArray place = "库" + QByteArray::number(l % kPlaces + 1);
                wl.text(1, wholesale).text(2, code).text(3, name).text(4, l % 2 ? "件" : "个").text(5, place).step();
                sn.text(1, wholesale).text(2, code).step();
                pl.text(1, purchase).text(2, code).text(3, name).text(4, place).step();
                il.text(1, intake).text(2, code).text(3, name).step();
            }
        }
        static const char* const marks[] = {"正常 √", "迟到 ◎加班 §", "早退 ⊙迟到 ◎", "正常 √ ", "事假 ×", "正常 √", "旷工 ○"};
        QByteArray days, holes;
        for (int d = 1; d <= 31; ++d) {
            days += ", Day" + QByteArray::number(d);
            holes += ", ?";
        }
        Insert sheet(raw, "INSERT INTO KQD_Menu (T21, T20, T37, T214, T215" + days + ") VALUES ('一部', ?, ?, ?, ?" + holes + ")");
        for (int s = 0; s < kStaff; ++s)
            for (int m = 0; m < kMonths; ++m) {
                sheet.text(1, "Z" + QByteArray::number(s)).text(2, "职员" + QByteArray::number(s))
                    .text(3, QByteArray::number(2022 + m / 12)).text(4, QByteArray::number(m % 12 + 1));
                for (int d = 1; d <= 31; ++d) sheet.text(4 + d, marks[(s + m + d) % 7]);
                sheet.step();
            }
    }
    exec(raw, "COMMIT");
    sqlite3_close_v2(raw);
    // The lookup indexes a start-up gives every place's stock table.
    for (int p = 1; p <= kPlaces; ++p) benchsupport::session().data().businessDatabase()->EnsureLookupIndex(QStringLiteral("Huo4Wei4_ID%1").arg(p), QStringLiteral("T5"));
}

}  // namespace detail

// Where the generated program folders are kept between runs.
inline QString cacheRoot() { return QDir::cleanPath(QString::fromUtf8(BIZ_SHIPPED_DIR) + QStringLiteral("/../bench-data")) + QLatin1Char('/'); }

// Opens the program folder of a business with `lines` lines of each voucher kind and `goods`
// goods, made first when the cache has none of this size (or one made from other shipped files).
// Each benchmark program keeps its own copies (`owner`), so that two can run at once: a program
// folder is held by one program at a time.
inline QString openTradeBusiness(const QString& owner, int lines, int goods) {
    const QString folder = cacheRoot() + QStringLiteral("%1-%2-%3/").arg(owner).arg(lines).arg(goods);
    const QString stampFile = folder + QStringLiteral("complete");
    const QByteArray stamp = detail::stamp(lines, goods);
    QFile done(stampFile);
    const bool cached = done.open(QIODevice::ReadOnly) && done.readAll() == stamp;
    done.close();
    if (!cached) {
        QDir(folder).removeRecursively();
        copyShippedFiles(folder);
    }
    openProgramFolder(folder);
    biz::UpgradeDatabases(benchsupport::session().data());
    // A cached business made before an index joined the catalogue gets it here; the upgrade,
    // already recorded as done, passes it by.
    biz::schema::ensureLookupIndexes(*benchsupport::session().data().businessDatabase(),
                                     biz::schema::businessLookupIndexes());
    benchsupport::session().data().state().userNumber = QStringLiteral("Administrator");
    if (!cached) {
        QElapsedTimer timer;
        timer.start();
        detail::generate(lines, goods);
        std::fprintf(stderr, "bench data: %d lines, %d goods made in %.1f s (%s)\n", lines, goods, timer.elapsed() / 1000.0,
                     folder.toUtf8().constData());
        if (done.open(QIODevice::WriteOnly | QIODevice::Truncate)) done.write(stamp);
    }
    return folder;
}

// ---------------------------------------------------------------- the raw yardstick

// One statement as the layer gave it to SQLite: its prepared text and the values bound to it.
struct LoggedStatement {
    std::string sql;
    // By parameter number (1-based); a parameter never bound stays Null.
    std::vector<sqlite3_value*> values;
};

class StatementLog {
public:
    StatementLog() = default;
    ~StatementLog() { clear(); }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // Records what `work` has SQLite run on `db` (statements run by triggers are part of theirs).
    void record(sqlite3* db, const std::function<void()>& work) {
        clear();
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::onStatement, this);
        work();
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
    }

    // Runs the recorded statements on `db`: each text prepared once per connection, its values
    // bound, every row stepped and each column read. The number of statements that failed.
    int replay(sqlite3* db) {
        int failed = 0;
        auto& cache = prepared_[db];
        for (const LoggedStatement& s : log_) {
            sqlite3_stmt*& st = cache[s.sql];
            if (!st && sqlite3_prepare_v2(db, s.sql.c_str(), int(s.sql.size()), &st, nullptr) != SQLITE_OK) {
                ++failed;
                continue;
            }
            for (size_t i = 0; i < s.values.size(); ++i)
                if (s.values[i]) sqlite3_bind_value(st, int(i + 1), s.values[i]);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
                    if (sqlite3_column_type(st, c) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    else benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                }
            if (rc != SQLITE_DONE) ++failed;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        return failed;
    }

    // Finalizes what replay prepared on `db` (before the connection closes).
    void forget(sqlite3* db) {
        for (auto& [sql, st] : prepared_[db]) sqlite3_finalize(st);
        prepared_.erase(db);
    }

    size_t size() const { return log_.size(); }

    // Prints each distinct recorded text whose plan on `db` scans a table whole, with the plan
    // and how often it ran: where a query's time goes when it grows faster than its data.
    void printScans(sqlite3* db, const char* caption) const {
        std::map<std::string, int> runs;
        for (const LoggedStatement& s : log_) ++runs[s.sql];
        for (const auto& [sql, count] : runs) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
            std::string plan;
            bool scans = false;
            while (sqlite3_step(st) == SQLITE_ROW) {
                const std::string step = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
                scans = scans || (step.rfind("SCAN ", 0) == 0 && step.find("USING") == std::string::npos);
                plan += "    " + step + "\n";
            }
            sqlite3_finalize(st);
            if (scans) std::fprintf(stderr, "%s: %dx %s\n%s", caption, count, sql.c_str(), plan.c_str());
        }
    }

private:
    void clear() {
        for (LoggedStatement& s : log_)
            for (sqlite3_value* v : s.values) sqlite3_value_free(v);
        log_.clear();
    }

    static int onStatement(unsigned, void* self, void* p, void* x) {
        const char* text = static_cast<const char*>(x);
        if (text && text[0] == '-' && text[1] == '-') return 0;  // a trigger's, run by its statement
        static_cast<StatementLog*>(self)->add(static_cast<sqlite3_stmt*>(p));
        return 0;
    }

    // SQLite gives the bound values only inside the statement's expanded text: they are read back
    // from where its parameters stand in the prepared text.
    void add(sqlite3_stmt* st) {
        LoggedStatement s;
        s.sql = sqlite3_sql(st);
        const int count = sqlite3_bind_parameter_count(st);
        s.values.assign(size_t(count), nullptr);
        if (count > 0) {
            char* expanded = sqlite3_expanded_sql(st);
            if (expanded) {
                readValues(s.sql, expanded, s.values);
                sqlite3_free(expanded);
            }
        }
        log_.push_back(std::move(s));
    }

    static void readValues(const std::string& t, const std::string& e, std::vector<sqlite3_value*>& values) {
        sqlite3* scratch = nullptr;
        sqlite3_open(":memory:", &scratch);
        size_t i = 0, j = 0;
        int next = 0;
        while (i < t.size() && j < e.size()) {
            const char c = t[i];
            if (c == '\'' || c == '"' || c == '`' || c == '[') {
                const char close = c == '[' ? ']' : c;
                size_t k = i + 1;
                while (k < t.size() && !(t[k] == close && !(close != ']' && k + 1 < t.size() && t[k + 1] == close))) k += t[k] == close ? 2 : 1;
                const size_t length = k + 1 - i;
                i += length;
                j += length;
                continue;
            }
            if (c != '?') {
                ++i;
                ++j;
                continue;
            }
            size_t k = i + 1;
            while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
            const int number = k > i + 1 ? std::atoi(t.c_str() + i + 1) : next + 1;
            next = std::max(next, number);
            i = k;
            // The literal SQLite wrote for the value: NULL, 'text', x'blob' or a number.
            size_t end = j;
            if (e.compare(j, 4, "NULL") == 0) end = j + 4;
            else if (e[j] == '\'' || ((e[j] == 'x' || e[j] == 'X') && j + 1 < e.size() && e[j + 1] == '\'')) {
                end = e[j] == '\'' ? j + 1 : j + 2;
                while (end < e.size() && !(e[end] == '\'' && (end + 1 >= e.size() || e[end + 1] != '\''))) end += e[end] == '\'' ? 2 : 1;
                ++end;
            } else {
                char* stop = nullptr;
                std::strtod(e.c_str() + j, &stop);
                end = size_t(stop - e.c_str());
            }
            const std::string literal = e.substr(j, end - j);
            j = end;
            if (number < 1 || size_t(number) > values.size() || values[size_t(number - 1)]) continue;
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(scratch, ("SELECT " + literal).c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
                values[size_t(number - 1)] = sqlite3_value_dup(sqlite3_column_value(q, 0));
            sqlite3_finalize(q);
        }
        sqlite3_close(scratch);
    }

    std::vector<LoggedStatement> log_;
    std::map<sqlite3*, std::unordered_map<std::string, sqlite3_stmt*>> prepared_;
};

}  // namespace benchtrade
