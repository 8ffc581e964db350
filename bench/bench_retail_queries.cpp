// The counter-retail queries over three years of retail lines, at 100,000 and at 1,000,000 lines
// (ten lines to a voucher, 100,000 goods sold in pieces and boxes, a snapshot per voucher, twenty
// storage places stocking every goods): "查询" to the summary and the first page of the display
// pane's grids read through their lazy models, for one month and for the three years, each query a
// row of one table. The first paint of the pane after each run is timed apart ("paint_ms"): it is
// Qt drawing glyphs, which no statement's cost compares with, and the table shows the ratio both
// without it and with it.
// Beside each, its raw twin: the statements that query's run gave SQLite, recorded on the layer's
// connection and replayed through the SQLite API (prepared, bound, every row read), so that each
// query is compared with what its own statements cost, replayed at the layer's pace. Beside the
// summaries over many lines, a one-pass twin too (see twinOf): the floor a plain program reaches.
// Each run reports the peak of its resident memory ("peak_MB", see PeakMemory).
//
// Each size's program folder is built once, with prepared inserts in one transaction, and kept
// between runs ("retail-cache-<lines>" beside this program, or under BENCH_RETAIL_DIR); delete it
// to build it again. BIZ_RETAIL_SIZES ("100000,1000000" by default) chooses the sizes.
// BIZ_RETAIL_ITERATIONS (1 by default) repeats each case within one measurement; BIZ_RETAIL_PLANS
// prints the plans of the statements that scan a table whole, BIZ_RETAIL_STATEMENTS the time of each;
// BIZ_RETAIL_UNPACED replays the twins back to back.

#include "bench/bench_support.h"
#include "bench/bench_trade_data.h"
#include "bench/bench_twins.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "platform/ui/datagrid.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/ui/display_pane.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace {

using namespace benchsupport;
using benchtrade::StatementLog;
using runtime::Variant;

const double kFirstDay = runtime::serialFromDate(QDate(2022, 1, 1));
constexpr int kDays = 1095;
constexpr int kGoods = 100000;
constexpr int kPlaces = 20;
const char* kReadyMark = "retail-ready-1";

using benchtwin::exec;
using benchtwin::firstDifference;
using benchtwin::makeTwinTable;
using benchtwin::PeakMemory;
using benchtwin::Stmt;

std::vector<int> sizes() {
    const QByteArray env = qgetenv("BIZ_RETAIL_SIZES");
    std::vector<int> result;
    for (const QByteArray& part : (env.isEmpty() ? QByteArray("100000,1000000") : env).split(','))
        if (part.toInt() > 0) result.push_back(part.toInt());
    return result;
}

QString folderOf(int lines) {
    const QByteArray env = qgetenv("BENCH_RETAIL_DIR");
    const QString base = env.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(env);
    return QDir(base + QStringLiteral("/retail-cache-%1").arg(lines)).absolutePath() + QLatin1Char('/');
}

// Goods, units, vouchers, lines, snapshots and places straight through SQLite, in one transaction.
void fill(const QString& path, int lines) {
    sqlite3* raw = openRaw(path);
    exec(raw, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO Shang1Pin3 (T5, T10, T17, T15, T54) VALUES (?, '商品', '个', 3, 2)", -1, &st, nullptr);
    for (int g = 0; g < kGoods; ++g) {
        const QByteArray code = goodsCode(g).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(raw, "INSERT INTO Ji4Liang2Gui1Ge2 (T5, T17, T99, T318) VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    for (int g = 0; g < kGoods; ++g) {
        const QByteArray code = goodsCode(g).toUtf8();
        for (const auto& [unit, factor] : {std::pair{"个", 1}, std::pair{"箱", 12}}) {
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, unit, -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 3, factor);
            sqlite3_bind_text(st, 4, factor == 1 ? "1" : "12", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    const int vouchers = lines / 10;
    sqlite3_stmt* header = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO Gui4Tai2Ling2Shou4Dan1Ju4 (T47, T49, T50, T21, T37, T69, T14, T48) "
                       "VALUES (?, ?, 0.5, ?, ?, ?, 30, 40)",
                       -1, &header, nullptr);
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO Gui4Tai2Ling2Shou4Dan1Ju4_All (T47, T5, T10, T17, T51, T15, T52, T14, T22) "
                       "VALUES (?, ?, '商品', ?, 1, 3, 100, 3, ?)",
                       -1, &line, nullptr);
    sqlite3_stmt* snapshot = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO NowCommodity (T47, T5, T17, T15, T54) VALUES (?, ?, '个', 3, 2)", -1, &snapshot, nullptr);
    static const char* const departments[] = {"一部", "二部", "三部"};
    static const char* const staff[] = {"张三", "李四", "王五", "赵六"};
    for (int v = 0; v < vouchers; ++v) {
        const QByteArray number = QStringLiteral("LSD%1").arg(v, 8, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(header, 1, number.constData(), -1, SQLITE_TRANSIENT);
        // Whole days, as the program stores voucher dates.
        sqlite3_bind_double(header, 2, kFirstDay + double(qint64(v) * kDays / vouchers));
        sqlite3_bind_text(header, 3, departments[v % 3], -1, SQLITE_STATIC);
        sqlite3_bind_text(header, 4, staff[v % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(header, 5, staff[(v + 1) % 4], -1, SQLITE_STATIC);
        sqlite3_step(header);
        sqlite3_reset(header);
        for (int l = 0; l < 10; ++l) {
            // Goods spread over the whole master, a few of them sold often.
            const int g = l < 2 ? (v * 10 + l) % 1000 : int((qint64(v) * 7919 + l * 104729) % kGoods);
            const QByteArray code = goodsCode(g).toUtf8();
            const QByteArray place = QStringLiteral("仓%1").arg(l % kPlaces + 1).toUtf8();
            sqlite3_bind_text(line, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, l % 5 ? "个" : "箱", -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 4, place.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
            if (l == 0) {
                sqlite3_bind_text(snapshot, 1, number.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(snapshot, 2, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(snapshot);
                sqlite3_reset(snapshot);
            }
        }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_finalize(snapshot);
    for (int p = 1; p <= kPlaces; ++p) {
        exec(raw, QStringLiteral("INSERT INTO Huo4Wei4 (NoS, [Index], T22) VALUES (%1, 'ID%1', '仓%1')").arg(p).toUtf8().constData());
        exec(raw, QStringLiteral("CREATE TABLE Huo4Wei4_ID%1 (T5 TEXT, T10 TEXT, T55 REAL)").arg(p).toUtf8().constData());
        exec(raw, QStringLiteral("INSERT INTO Huo4Wei4_ID%1 (T5, T55) SELECT T5, 5 FROM Shang1Pin3").arg(p).toUtf8().constData());
    }
    exec(raw, "COMMIT");
    sqlite3_close_v2(raw);
}

// Decoration projects, one for every hundred retail lines, over the three years: half of them settled.
const char* kProjectsMark = "retail-projects-1";

void addProjects(const QString& path, int count) {
    sqlite3* raw = openRaw(path);
    exec(raw, "BEGIN");
    benchtrade::detail::Insert project(
        raw, "INSERT INTO ZSGC (T192, T193, T196, T197, T198, T199, T200, T187, T188, T201, T202, T203, T204, T121) "
             "VALUES (?, '装饰', ?, '客户', '设计', '施工', '监理', ?, ?, 10000, 8000, 2000, 500, ?)");
    for (int i = 0; i < count; ++i) {
        const double start = kFirstDay + double(i % kDays);
        project.text(1, QStringLiteral("ZS%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8())
            .text(2, QStringLiteral("合同%1").arg(i).toUtf8())
            .number(3, start)
            .number(4, start + 90)
            .text(5, i % 2 ? " 1" : " ")
            .step();
    }
    exec(raw, "COMMIT");
    sqlite3_close_v2(raw);
}

// The program folder of a size, built on first use; the months and years of its vouchers.
struct RetailFixture {
    int lines = 0;
    QString folder;

    explicit RetailFixture(int count) : lines(count), folder(folderOf(count)) {
        if (QFileInfo::exists(folder + QString::fromLatin1(kReadyMark))) {
            addProjectsOnce();
            return;
        }
        QDir(folder).removeRecursively();
        if (!copyShippedFiles(folder)) qFatal("cannot copy the shipped files into %s", qPrintable(folder));
        openProgramFolder(folder);
        biz::UpgradeDatabases(benchsupport::session().data());
        const QString path = benchsupport::session().data().dataFilePath();
        closeProgramFolder();
        fill(path, lines);
        openProgramFolder(folder);
        biz::UpgradeDatabases(benchsupport::session().data());  // the lookup indexes, and those of the place tables, as a start makes them
        closeProgramFolder();
        markDone(kReadyMark);
        addProjectsOnce();
    }

    // Added apart, so that a folder built before the projects joined keeps its lines.
    void addProjectsOnce() {
        if (QFileInfo::exists(folder + QString::fromLatin1(kProjectsMark))) return;
        addProjects(folder + QStringLiteral("DataVOV.mdb"), lines / 100);
        markDone(kProjectsMark);
    }

    void markDone(const char* mark) const {
        QFile file(folder + QString::fromLatin1(mark));
        file.open(QIODevice::WriteOnly);
    }

    // The month or the three years: the first day and the last.
    static std::pair<double, double> range(bool month) {
        return month ? std::pair{kFirstDay + 400, kFirstDay + 430} : std::pair{kFirstDay, kFirstDay + kDays};
    }
};

// The fixture of a size, its folder the program's open one; the display pane over it.
std::unique_ptr<biz::DisplayPane>& pane() {
    static std::unique_ptr<biz::DisplayPane> shown;
    return shown;
}

RetailFixture& fixture(int lines) {
    static std::map<int, std::unique_ptr<RetailFixture>> fixtures;
    static int open = 0;
    std::unique_ptr<biz::DisplayPane>& shown = pane();
    auto& f = fixtures[lines];
    if (!f) f = std::make_unique<RetailFixture>(lines);
    if (open != lines) {
        shown.reset();
        if (open) closeProgramFolder();
        openProgramFolder(f->folder);
        biz::UpgradeDatabases(benchsupport::session().data());
        benchsupport::session().data().state().userNumber = QStringLiteral("Administrator");
        shown = std::make_unique<biz::DisplayPane>(benchsupport::session().queries());
        shown->resize(1000, 700);
        shown->show();
        open = lines;
    }
    return *f;
}

// The queries measured, with how each takes the range: two dates, a start date, one day.
struct Measured {
    const char* name;
    enum { Range, From, Day, None } conditions;
};
const Measured kMeasured[] = {
    {"零售交接班查询", Measured::Range},   {"零售单据明细查询", Measured::Range}, {"本日商品销售汇总", Measured::Day},
    {"货位商品销售汇总", Measured::Day},   {"部门销售查询", Measured::Day},       {"收款员收款查询", Measured::Day},
    {"促销员销售查询", Measured::Day},     {"每日销售汇总", Measured::Range},     {"往日商品日销售汇总", Measured::Range},
    {"往日商品销售汇总", Measured::Range}, {"部门商品销售汇总", Measured::Range}, {"部门商品日销售汇总", Measured::Range},
    {"收款员收款汇总", Measured::Range},   {"收款员日收款汇总", Measured::Range}, {"促销员销售汇总", Measured::Range},
    {"促销员日销售汇总", Measured::Range}, {"交易明细流水", Measured::Range},     {"销售收款流水", Measured::Range},
    {"商品零售分析", Measured::From},      {"综合比较分析", Measured::None},    {"装饰工程单查询", Measured::None},
};

// What the layer ran for the case last measured, for its raw twin.
StatementLog& lastLog() {
    static StatementLog log;
    return log;
}

// Seconds from one run of the last measured query to the next (its run and its paint).
double& lastPace() {
    static double seconds = 0;
    return seconds;
}

// The task key of the query last measured: its result table, for the one-pass twin to match.
std::string& lastKey() {
    static std::string key;
    return key;
}

// ---------------------------------------------------------------- one-pass twins
// Beside the summaries whose speed is watched, a plain program computing the same result table:
// each table read once through the SQLite API in the order it is stored, lookups in hash maps,
// the rows written through one prepared insert in one transaction. It leans on what the fixture
// guarantees (vouchers written in date order, numbered as stored, one spelling per code), which
// the layer may not assume: that is the floor the layer is held to. Its table is checked against
// the layer's once, cell for cell and row for row, before it is timed.

// Binds a double, or Null.
void bindOr(sqlite3_stmt* st, int i, std::optional<double> v) {
    if (v) sqlite3_bind_double(st, i, *v);
    else sqlite3_bind_null(st, i);
}

std::string rtrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The goods (first record of a code) and the unit factors (first row of a code and unit name).
struct TwinGoods {
    struct Goods {
        std::string unit;
        bool unitNull = true;
        std::optional<double> price;
        double cost = 0;
    };
    std::unordered_map<std::string, Goods> goods;
    std::unordered_map<std::string, double> factors;

    explicit TwinGoods(sqlite3* db) {
        Stmt g(db, "SELECT T5, T17, T15, T54 FROM Shang1Pin3");
        while (g.row()) {
            Goods x{g.text(1), g.null(1), g.null(2) ? std::nullopt : std::optional(g.number(2)), g.number(3)};
            goods.emplace(g.text(0), std::move(x));
        }
        Stmt u(db, "SELECT T5, T17, T99 FROM Ji4Liang2Gui1Ge2");
        while (u.row())
            if (!u.null(1)) factors.emplace(u.text(0) + '\1' + rtrimmed(u.text(1)), u.number(2));
    }
    double base(const std::string& code, const std::string& unit, double quantity) const {
        const auto f = factors.find(code + '\1' + rtrimmed(unit));
        return f == factors.end() ? quantity : quantity * f->second;
    }
    const Goods* find(const std::string& code) const {
        const auto g = goods.find(code);
        return g == goods.end() ? nullptr : &g->second;
    }
};

// The vouchers of the range: number to date. The lines of the whole range are every stored line,
// read in storage order; those of a part of it are found through the vouchers' numbers.
std::unordered_map<std::string, double> twinVouchers(sqlite3* db, double from, std::optional<double> to) {
    Stmt h(db, to ? "SELECT T47, T49 FROM Gui4Tai2Ling2Shou4Dan1Ju4 WHERE NoS >= 0 AND T49 >= ? AND T49 <= ?"
                  : "SELECT T47, T49 FROM Gui4Tai2Ling2Shou4Dan1Ju4 WHERE NoS >= 0 AND T49 >= ?");
    h.bind(1, from);
    if (to) h.bind(2, *to);
    std::unordered_map<std::string, double> days;
    while (h.row()) days.emplace(h.text(0), h.number(1));
    return days;
}

std::string twinLineSql(const char* columns, bool whole, bool withTo = true) {
    std::string sql = std::string("SELECT ") + columns + " FROM Gui4Tai2Ling2Shou4Dan1Ju4_All";
    if (!whole)
        sql += withTo ? " WHERE T47 IN (SELECT T47 FROM Gui4Tai2Ling2Shou4Dan1Ju4 WHERE NoS >= 0 AND T49 >= ? AND T49 <= ?)"
                      : " WHERE T47 IN (SELECT T47 FROM Gui4Tai2Ling2Shou4Dan1Ju4 WHERE NoS >= 0 AND T49 >= ?)";
    return sql;
}

struct Insert {
    Stmt st;
    Insert(sqlite3* db, const std::string& table, const std::vector<const char*>& columns)
        : st(db, [&] {
              std::string names, marks;
              for (const char* c : columns) {
                  names += (names.empty() ? "" : ",") + std::string(c);
                  marks += marks.empty() ? "?" : ",?";
              }
              return "INSERT INTO \"" + table + "\" (" + names + ") VALUES (" + marks + ")";
          }()) {}
    void step() {
        sqlite3_step(st.st);
        sqlite3_reset(st.st);
    }
};

// 往日商品日销售汇总: a row per day and goods, in the order first sold.
void twinPastGoodsDaily(sqlite3* db, const std::string& out, double from, double to, bool whole) {
    const TwinGoods goods(db);
    const auto days = twinVouchers(db, from, to);
    struct Row {
        double day;
        std::string code, name;
        bool nameNull;
        const TwinGoods::Goods* g;
        std::string lineUnit;
        std::optional<double> linePrice;
        double base = 0, amount = 0, cost = 0;
        bool costEmpty = false;
        int lines = 0;
    };
    std::vector<Row> rows;
    std::unordered_map<std::string, size_t> index;
    Stmt l(db, twinLineSql("T47, T5, T10, T17, T51, T15, T14", whole));
    if (!whole) l.bind(1, from).bind(2, to);
    std::string key;
    while (l.row()) {
        const auto day = days.find(l.text(0));
        if (day == days.end()) continue;
        const std::string code = l.text(1);
        key.assign(reinterpret_cast<const char*>(&day->second), sizeof(double));
        key += code;
        auto [at, added] = index.emplace(key, rows.size());
        if (added)
            rows.push_back({day->second, code, l.text(2), l.null(2), goods.find(code), l.text(3),
                            l.null(5) ? std::nullopt : std::optional(l.number(5))});
        Row& r = rows[at->second];
        const double base = goods.base(code, l.text(3), l.number(4));
        r.base += base;
        r.amount += l.number(6);
        r.lines += 1;
        if (r.g) r.cost += base * r.g->cost;
        else r.costEmpty = true;
    }
    Insert insert(db, out, {"T211", "T5", "T10", "T17", "T51", "T14", "T15", "T54", "T242", "T95"});
    sqlite3_stmt* st = insert.st.st;
    exec(db, "BEGIN");
    exec(db, ("DELETE FROM \"" + out + "\"").c_str());
    for (const Row& r : rows) {
        sqlite3_bind_double(st, 1, r.day);
        sqlite3_bind_text(st, 2, r.code.data(), int(r.code.size()), SQLITE_STATIC);
        if (r.nameNull) sqlite3_bind_null(st, 3);
        else sqlite3_bind_text(st, 3, r.name.data(), int(r.name.size()), SQLITE_STATIC);
        const std::string& unit = r.g ? r.g->unit : r.lineUnit;
        if (r.g && r.g->unitNull) sqlite3_bind_null(st, 4);
        else sqlite3_bind_text(st, 4, unit.data(), int(unit.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 5, r.base);
        sqlite3_bind_double(st, 6, r.amount);
        bindOr(st, 7, r.g ? r.g->price : r.linePrice);
        bindOr(st, 8, r.costEmpty ? std::nullopt : std::optional(r.cost));
        sqlite3_bind_int(st, 9, r.lines);
        bindOr(st, 10, r.costEmpty ? std::nullopt : std::optional(r.amount - r.cost));
        insert.step();
    }
    exec(db, "COMMIT");
}

// 部门/收款员/促销员 (日) 销售汇总: a row per group column (and day), in the order of its values.
void twinRangeGroups(sqlite3* db, const std::string& out, double from, double to, bool whole, const char* column, bool daily,
                     bool change) {
    const TwinGoods goods(db);
    struct Group {
        double receivable = 0, received = 0, cost = 0;
    };
    std::map<std::pair<double, std::string>, Group> groups;
    std::unordered_map<std::string, Group*> voucherGroup;
    Stmt h(db, std::string("SELECT T47, T49, ") + column +
                   ", T14, T48 FROM Gui4Tai2Ling2Shou4Dan1Ju4 WHERE NoS >= 0 AND T49 >= ? AND T49 <= ?");
    h.bind(1, from).bind(2, to);
    while (h.row()) {
        Group& g = groups[{daily ? h.number(1) : 0.0, h.text(2)}];
        g.receivable += h.number(3);
        g.received += h.number(4);
        voucherGroup.emplace(h.text(0), &g);
    }
    Stmt l(db, twinLineSql("T47, T5, T17, T51", whole));
    if (!whole) l.bind(1, from).bind(2, to);
    std::string lastVoucher;
    Group* last = nullptr;
    while (l.row()) {
        std::string voucher = l.text(0);
        if (!last || voucher != lastVoucher) {
            const auto found = voucherGroup.find(voucher);
            last = found == voucherGroup.end() ? nullptr : found->second;
            lastVoucher = std::move(voucher);
            if (!last) continue;
        }
        const std::string code = l.text(1);
        if (const TwinGoods::Goods* g = goods.find(code)) last->cost += goods.base(code, l.text(2), l.number(3)) * g->cost;
    }
    std::vector<const char*> columns;
    if (daily) columns.push_back("T211");
    columns.insert(columns.end(), {column, "T14", "T48", "T54", "T95"});
    if (change) columns.push_back("T243");
    Insert insert(db, out, columns);
    sqlite3_stmt* st = insert.st.st;
    exec(db, "BEGIN");
    exec(db, ("DELETE FROM \"" + out + "\"").c_str());
    for (const auto& [key, g] : groups) {
        int i = 1;
        if (daily) sqlite3_bind_double(st, i++, key.first);
        sqlite3_bind_text(st, i++, key.second.data(), int(key.second.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, i++, g.receivable);
        sqlite3_bind_double(st, i++, g.received);
        sqlite3_bind_double(st, i++, g.cost);
        sqlite3_bind_double(st, i++, g.receivable - g.cost);
        if (change) sqlite3_bind_double(st, i++, g.received - g.receivable);
        insert.step();
    }
    exec(db, "COMMIT");
}

// 商品零售分析: the period's goods, each with its share of every line's figures and stock value.
void twinGoodsRetailAnalysis(sqlite3* db, const std::string& out, double from) {
    const TwinGoods goods(db);
    std::unordered_map<std::string, double> stock;
    {
        std::vector<std::string> places;
        Stmt p(db, "SELECT [Index] FROM Huo4Wei4");
        while (p.row()) places.push_back("Huo4Wei4_" + p.text(0));
        for (const std::string& place : places) {
            Stmt s(db, "SELECT T5, T55 FROM \"" + place + "\"");
            while (s.row()) stock[s.text(0)] += s.number(1);
        }
    }
    const auto days = twinVouchers(db, from, std::nullopt);
    struct Figures {
        std::string code, name;
        double lines = 0, sales = 0, discount = 0, base = 0, profit = 0, stock = 0;
    };
    Figures total;
    std::vector<Figures> rows;
    std::unordered_map<std::string, size_t> index;
    std::unordered_map<std::string, char> seen;
    auto stockValue = [&](const std::string& code) {
        const auto s = stock.find(code);
        const double quantity = s == stock.end() ? 0 : s->second;
        const TwinGoods::Goods* g = goods.find(code);
        return g ? quantity * g->cost : quantity;
    };
    // Every line counts to the totals; the period's to their goods' rows too.
    Stmt l(db, "SELECT T47, T5, T10, T17, T51, T15, T52, T14 FROM Gui4Tai2Ling2Shou4Dan1Ju4_All");
    while (l.row()) {
        const std::string code = l.text(1);
        const TwinGoods::Goods* g = goods.find(code);
        const double base = goods.base(code, l.text(3), l.number(4));
        const double sales = l.number(7);
        const double discount = l.number(4) * l.number(5) * (100 - l.number(6)) / 100;
        const double profit = sales - (g ? base * g->cost : 0);
        auto add = [&](Figures& f) {
            f.lines += 1;
            f.sales += sales;
            f.discount += discount;
            f.base += base;
            f.profit += profit;
        };
        add(total);
        if (days.count(l.text(0))) {
            auto [at, added] = index.emplace(code, rows.size());
            if (added) rows.push_back({code, l.text(2)});
            add(rows[at->second]);
        }
        if (seen.emplace(code, 0).second) total.stock += stockValue(code);
    }
    auto share = [](double part, double whole) { return whole == 0 ? 0.0 : part / whole; };
    Insert insert(db, out, {"T5", "T10", "T245", "T254", "T259", "T256", "T255", "T260", "T252", "T253", "T95", "T257", "T56", "T258"});
    sqlite3_stmt* st = insert.st.st;
    exec(db, "BEGIN");
    exec(db, ("DELETE FROM \"" + out + "\"").c_str());
    for (Figures& f : rows) {
        f.stock = stockValue(f.code);
        sqlite3_bind_text(st, 1, f.code.data(), int(f.code.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, f.name.data(), int(f.name.size()), SQLITE_STATIC);
        const double values[] = {f.lines, f.sales, f.discount, share(f.lines, total.lines), share(f.sales, total.sales),
                                 share(f.discount, total.discount), f.base, share(f.base, total.base), f.profit,
                                 share(f.profit, total.profit), f.stock, share(f.stock, total.stock)};
        for (int i = 0; i < int(std::size(values)); ++i) sqlite3_bind_double(st, i + 3, values[i]);
        insert.step();
    }
    exec(db, "COMMIT");
}

// The twin of a measured query, or nothing for the queries without one.
std::function<void(sqlite3*, const std::string&)> twinOf(int query, bool month) {
    const auto [from, to] = RetailFixture::range(month);
    const std::string name = kMeasured[query].name;
    const bool whole = !month;
    if (name == "往日商品日销售汇总")
        return [=, from = from, to = to](sqlite3* db, const std::string& out) { twinPastGoodsDaily(db, out, from, to, whole); };
    if (name == "商品零售分析") return [from = from](sqlite3* db, const std::string& out) { twinGoodsRetailAnalysis(db, out, from); };
    struct Grouped {
        const char* name;
        const char* column;
        bool daily, change;
    };
    static const Grouped kGrouped[] = {
        {"部门商品销售汇总", "T21", false, false}, {"部门商品日销售汇总", "T21", true, false},
        {"收款员收款汇总", "T37", false, true},    {"收款员日收款汇总", "T37", true, true},
        {"促销员销售汇总", "T69", false, true},    {"促销员日销售汇总", "T69", true, true},
    };
    for (const Grouped& g : kGrouped)
        if (name == g.name)
            return [=, from = from, to = to](sqlite3* db, const std::string& out) {
                twinRangeGroups(db, out, from, to, whole, g.column, g.daily, g.change);
            };
    return {};
}

// The first page of each grid shown: the rows one screen of it holds, every column read through
// the lazy model as the view reads them to paint.
void readFirstPages() {
    for (platform::DataGrid* grid : {pane()->probe().masterGrid, pane()->probe().detailGrid}) {
        if (!grid || !grid->isVisible() || !grid->model()) continue;
        QAbstractItemModel* model = grid->model();
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        const int screen = rowHeight > 0 ? grid->viewport()->height() / rowHeight + 1 : 0;
        const int rows = std::min(model->rowCount(), screen);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->data(model->index(r, c)));
    }
}

// "查询", the summary and the first page of the grids.
void runOnce(biz::QueriesSession& session) {
    biz::DispatchQuery(session);
    benchmark::DoNotOptimize(session.queryPaneView().summary());
    readFirstPages();
}

// The pane painted as the user first sees it after a run; its seconds.
double paintOnce() {
    QElapsedTimer timer;
    timer.start();
    QPixmap shot = pane()->grab();
    benchmark::DoNotOptimize(shot);
    return double(timer.nsecsElapsed()) / 1e9;
}

// state.range(0): the query's row in kMeasured; state.range(1): 1 for the month, 0 for the years;
// state.range(2): the lines of the database.
void Dao_RetailQuery(benchmark::State& state) {
    RetailFixture& f = fixture(int(state.range(2)));
    const Measured& m = kMeasured[state.range(0)];
    const auto [from, to] = RetailFixture::range(state.range(1) == 1);
    biz::QueriesSession& session = benchsupport::session().queries();
    session.runtime().setClock([to = to] { return QDateTime(runtime::dateFromSerial(to), QTime(12, 0)); });
    biz::OpenQueryTask(session, QString::fromUtf8(m.name));
    lastKey() = session.workspace().currentTask().key.toStdString();
    biz::PropertyValues& rows = session.workspace().propertyBar().values();
    auto set = [&](const char* code, double day) {
        rows.setValue(Variant(biz::FieldCaption(benchsupport::session().data(), QString::fromLatin1(code))), Variant(runtime::CStr(Variant::date(day))));
    };
    if (m.conditions == Measured::Range) {
        set("T187", from);
        set("T188", to);
    } else if (m.conditions == Measured::From) {
        set("T187", from);
    } else if (m.conditions == Measured::Day) {
        set("T49", from);
    }
    settle();
    // The first run warms the caches and is recorded for the raw twin, which replays it.
    lastLog().record(session.data().businessDatabase()->impl()->db, [&] { runOnce(session); });
    paintOnce();
    double paint = 0;
    QElapsedTimer whole;
    whole.start();
    double peak = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        runOnce(session);
        state.PauseTiming();
        peak = std::max(peak, memory.megabytes());
        paint += paintOnce();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    lastPace() = double(whole.nsecsElapsed()) / 1e9 / double(state.iterations());
    state.counters["paint_ms"] = paint * 1e3 / double(state.iterations());
    state.SetLabel(QStringLiteral("%1 %2").arg(QString::fromUtf8(m.name), state.range(1) ? QStringLiteral("month") : QStringLiteral("years")).toStdString());
    state.counters["lines"] = f.lines;
    state.counters["rows"] = pane()->probe().detailGrid->DataSource() ? pane()->probe().detailGrid->DataSource()->model()->totalRows() : 0;
    state.counters["statements"] = double(lastLog().size());
}

// Where a replay's time goes: each distinct statement text with its runs and time, longest first.
void printStatementTimes(sqlite3* raw, const char* caption) {
    static std::map<std::string, std::pair<int, double>> times;
    times.clear();
    sqlite3_trace_v2(
        raw, SQLITE_TRACE_PROFILE,
        [](unsigned, void*, void* p, void* x) {
            auto& entry = times[sqlite3_sql(static_cast<sqlite3_stmt*>(p))];
            entry.first += 1;
            entry.second += double(*static_cast<sqlite3_int64*>(x)) / 1e6;
            return 0;
        },
        nullptr);
    lastLog().replay(raw);
    sqlite3_trace_v2(raw, 0, nullptr, nullptr);
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [sql, entry] : times) sorted.emplace_back(entry.second, std::to_string(entry.first) + "x " + sql);
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [ms, text] : sorted) std::fprintf(stderr, "%s: %9.2f ms %s\n", caption, ms, text.c_str());
}

// The statements the query gave SQLite in the run before, prepared, bound and every row read
// through the SQLite API on a connection of its own: each query's own yardstick.
void Raw_RetailQuery(benchmark::State& state) {
    fixture(int(state.range(2)));
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    if (qEnvironmentVariableIsSet("BIZ_RETAIL_PLANS")) lastLog().printScans(raw, kMeasured[state.range(0)].name);
    int failed = lastLog().replay(raw);
    if (qEnvironmentVariableIsSet("BIZ_RETAIL_STATEMENTS")) printStatementTimes(raw, kMeasured[state.range(0)].name);
    // A commit's flush costs the disk more the longer it has been idle: replayed back to back,
    // the twin's commits would come several times as often as the layer's, which paints between
    // runs, and each would cost less. Each replay is followed by the rest of the layer's pace,
    // busy and untimed, so that both flush at one rhythm (BIZ_RETAIL_UNPACED: back to back).
    const double pace = qEnvironmentVariableIsSet("BIZ_RETAIL_UNPACED") ? 0 : lastPace();
    for (auto _ : state) {
        QElapsedTimer started;
        started.start();
        failed = lastLog().replay(raw);
        if (pace <= 0) continue;
        state.PauseTiming();
        while (double(started.nsecsElapsed()) / 1e9 < pace) {
        }
        state.ResumeTiming();
    }
    lastLog().forget(raw);
    sqlite3_close_v2(raw);
    state.counters["failed"] = failed;
    state.SetLabel(QStringLiteral("%1 %2").arg(QString::fromUtf8(kMeasured[state.range(0)].name), state.range(1) ? QStringLiteral("month") : QStringLiteral("years")).toStdString());
}

// The query's one-pass twin (see twinOf), checked once against the layer's result table of the
// run before, untimed, then timed.
void Twin_RetailQuery(benchmark::State& state) {
    fixture(int(state.range(2)));
    const auto twin = twinOf(int(state.range(0)), state.range(1) == 1);
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    const std::string out = makeTwinTable(raw, lastKey());
    twin(raw, out);
    const std::string difference = firstDifference(raw, lastKey(), out);
    const std::string failure = "the one-pass table differs from the layer's at " + difference;
    if (!difference.empty()) state.SkipWithError(failure.c_str());
    double peak = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        twin(raw, out);
        state.PauseTiming();
        peak = std::max(peak, memory.megabytes());
        state.ResumeTiming();
    }
    exec(raw, ("DROP TABLE \"" + out + "\"").c_str());
    sqlite3_close_v2(raw);
    state.counters["peak_MB"] = peak;
    state.SetLabel(QStringLiteral("%1 %2").arg(QString::fromUtf8(kMeasured[state.range(0)].name), state.range(1) ? QStringLiteral("month") : QStringLiteral("years")).toStdString());
}

// Each query's one-pass twin runs right after it, then its raw twin on the statements it recorded;
// a size's folder is opened once for all of its cases. The one-pass twin comes first because it is
// checked against the result table as the layer wrote it: the raw twin writes that table again
// with the values it read back from the statements' expanded text, where a number has only 15
// significant digits.
void registerCases() {
    // BIZ_RETAIL_ITERATIONS runs each case that many times, for a profiler to see the steady state.
    const int iterations = qMax(1, qEnvironmentVariableIntValue("BIZ_RETAIL_ITERATIONS"));
    for (int lines : sizes())
        for (int q = 0; q < int(std::size(kMeasured)); ++q)
            for (int month : {1, 0}) {
                const std::vector<int64_t> args{q, month, lines};
                benchmark::RegisterBenchmark("Dao_RetailQuery", Dao_RetailQuery)->Args(args)->Unit(benchmark::kMillisecond)->Iterations(iterations);
                if (twinOf(q, month == 1))
                    benchmark::RegisterBenchmark("Twin_RetailQuery", Twin_RetailQuery)->Args(args)->Unit(benchmark::kMillisecond)->Iterations(iterations);
                benchmark::RegisterBenchmark("Raw_RetailQuery", Raw_RetailQuery)->Args(args)->Unit(benchmark::kMillisecond)->Iterations(iterations);
            }
}

// After the runs, per query, range and size: the time, its ratio to its raw twin, and the growth
// from the smallest size to the largest.
class RetailReporter : public PairedRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool single = r.repetitions <= 1 && r.run_type == Run::RT_Iteration;
            if (!r.error_occurred && (single || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))) {
                const std::string name = r.run_name.function_name + "/" + r.run_name.args;
                medians_[name] = r.GetAdjustedRealTime();
                const auto paint = r.counters.find("paint_ms");
                if (paint != r.counters.end()) paints_[name] = paint->second.value;
                const auto peak = r.counters.find("peak_MB");
                if (peak != r.counters.end()) peaks_[name] = peak->second.value;
            }
        }
        PairedRatioReporter::ReportRuns(runs);
    }

    void Finalize() override {
        PairedRatioReporter::Finalize();
        const std::vector<int> all = sizes();
        std::printf("\n%-22s %-6s", "query", "range");
        for (int lines : all) std::printf(" %10d ms  ratio  paint  +paint", lines);
        if (all.size() > 1) std::printf("  growth");
        std::printf("\n");
        for (int q = 0; q < int(std::size(kMeasured)); ++q)
            for (int month : {1, 0}) {
                std::printf("%-22s %-6s", kMeasured[q].name, month ? "month" : "years");
                std::vector<double> times;
                for (int lines : all) {
                    const std::string args = std::to_string(q) + "/" + std::to_string(month) + "/" + std::to_string(lines);
                    const double dao = find("Dao_RetailQuery/" + args);
                    const double raw = find("Raw_RetailQuery/" + args);
                    const auto paint = paints_.find("Dao_RetailQuery/" + args);
                    const double painted = dao + (paint == paints_.end() ? 0.0 : paint->second);
                    std::printf(" %13.1f %6.2f %6.1f %7.2f", dao, raw > 0 ? dao / raw : 0.0, painted - dao, raw > 0 ? painted / raw : 0.0);
                    times.push_back(dao);
                }
                if (times.size() > 1 && times.front() > 0) std::printf("  %6.2f", times.back() / times.front());
                std::printf("\n");
            }
        // The queries with a one-pass twin: the layer against it, and the peak memory of each.
        std::printf("\n%-22s %-6s %9s %9s %9s %7s %9s %9s\n", "query", "range", "lines", "layer ms", "1-pass ms", "ratio",
                    "layer MB", "1-pass MB");
        for (int q = 0; q < int(std::size(kMeasured)); ++q)
            for (int month : {1, 0})
                for (int lines : all) {
                    const std::string args = std::to_string(q) + "/" + std::to_string(month) + "/" + std::to_string(lines);
                    const double twin = find("Twin_RetailQuery/" + args);
                    if (twin <= 0) continue;
                    const double dao = find("Dao_RetailQuery/" + args);
                    std::printf("%-22s %-6s %9d %9.1f %9.1f %7.2f %9.1f %9.1f\n", kMeasured[q].name, month ? "month" : "years", lines,
                                dao, twin, dao / twin, peak("Dao_RetailQuery/" + args), peak("Twin_RetailQuery/" + args));
                }
        std::fflush(stdout);
    }

private:
    double find(const std::string& name) const {
        const auto it = medians_.find(name);
        return it == medians_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> medians_;
    double peak(const std::string& name) const {
        const auto it = peaks_.find(name);
        return it == peaks_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> paints_;  // the first paint's milliseconds
    std::map<std::string, double> peaks_;   // the peak of resident memory over the run, MB
};

}  // namespace

int main(int argc, char** argv) {
    static RetailReporter reporter;
    registerCases();
    return benchsupport::runBenchmarksOnceInOrder(argc, argv, [] { pane().reset(); }, &reporter);
}
