// The account and decision reports, "查询" to the summary and the result's first screen, over a
// business of 100,000 and one of 1,000,000 settlement journal rows: documents of ten lines of the
// five journal kinds over three years, each line with its document line and its goods snapshot,
// a tenth as many goods stocked in 20 places, 200 account books. The dated reports run over one
// month and over the three years. The journal is taken as generated: its rebuild from the
// documents is the settlement list's own cost, measured beside it.
//
// Beside the layer, the same statements through the SQLite API for the grouped journal reports,
// the goods ledger and the sales status analysis (pairs "Dao_<case>" / "Raw_<case>"), writing
// their result into a table of the business file as the layer does.

#include "bench/bench_support.h"
#include "data/field_dictionary.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/query_view.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QHash>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

using namespace benchsupport;
using runtime::Variant;

double firstDay() { return runtime::serialFromDate(QDate(2022, 1, 1)); }
constexpr int kDays = 3 * 365;
constexpr int kPlaces = 20;
constexpr int kBooks = 200;

void exec(sqlite3* db, const QString& sql) { sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }

// A prepared statement with positional binding; step() runs it once and resets it.
struct Statement {
    sqlite3_stmt* st = nullptr;
    int next = 1;
    Statement(sqlite3* db, const QString& sql) {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sqlite3_errmsg(db), sql.toUtf8().constData());
    }
    ~Statement() { sqlite3_finalize(st); }
    Statement& operator<<(const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, next++, b.constData(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& operator<<(const char* v) { return *this << QString::fromUtf8(v); }
    Statement& operator<<(double v) {
        sqlite3_bind_double(st, next++, v);
        return *this;
    }
    Statement& null() {
        sqlite3_bind_null(st, next++);
        return *this;
    }
    bool row() { return st && sqlite3_step(st) == SQLITE_ROW; }
    void step() {
        if (st && sqlite3_step(st) != SQLITE_DONE) {
            static int told = 0;
            if (told++ < 5) std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(st)));
        }
        reset();
    }
    void reset() {
        if (!st) return;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        next = 1;
    }
    double number(int c) const { return sqlite3_column_double(st, c); }
    bool isNull(int c) const { return sqlite3_column_type(st, c) == SQLITE_NULL; }
    QString text(int c) const { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); }
};

// The five kinds the journal holds, with their documents' tables and the line fields the
// ledger reads.
struct Kind {
    const char* name;
    const char* header;
    const char* lines;
    const char* number;
    const char* quantity;
    const char* vat;    // the amount (or price) with tax; a retail line's price
    const char* plain;  // without tax; a retail line's amount
    bool debit;
    bool taxOnHeader;
};
const Kind kKinds[] = {
    {"购进制单", "Go4Jin4Dan1Ju4", "Go4Jin4Dan1Ju4_All", "T102", "T70", "T73", "T71", false, true},
    {"批发制单", "Pi1Fa2Dan1Ju4", "Pi1Fa2Dan1Ju4_All", "T111", "T51", "T73", "T71", true, true},
    {"柜台零售", "Gui4Tai2Ling2Shou4Dan1Ju4", "Gui4Tai2Ling2Shou4Dan1Ju4_All", "T47", "T51", "T15", "T14", true, false},
    {"购进退出", "Go4Jin4Tui4Chu1", "Go4Jin4Tui4Chu1_All", "T103", "T104", "T73", "T71", true, false},
    {"批发退回", "Pi1Fa1Tui4Hui2", "Pi1Fa1Tui4Hui2_All", "T112", "T207", "T60", "T61", false, false},
};

QString trader(int v) { return QStringLiteral("K%1").arg(v % 500, 3, 10, QLatin1Char('0')); }

struct Business {
    QTemporaryDir dir;
    QString folder;
    int rows = 0;
    int goods = 0;

    explicit Business(int journalRows) : rows(journalRows), goods(journalRows / 10) {
        folder = dir.path() + QLatin1Char('/');
        copyShippedFiles(folder);
        openProgramFolder(folder);
        biz::appState().userNumber = QStringLiteral("Administrator");
        const QString debit = biz::FieldCaption(QStringLiteral("T146"));
        const QString credit = biz::FieldCaption(QStringLiteral("T147"));
        // The unit formula column, as the upgrade adds it to a business database of before.
        dao::Database& layer = *biz::businessDatabase();
        if (!layer.TableDefs().Item(QStringLiteral("Ji4Liang2Gui1Ge2")).HasField(QStringLiteral("T318")))
            layer.Execute(QStringLiteral("Alter Table Ji4Liang2Gui1Ge2 Add T318 Char(50)"));
        sqlite3* raw = openRaw(biz::dataFilePath());
        exec(raw, QStringLiteral("BEGIN"));
        {
            Statement g(raw, QStringLiteral("INSERT INTO Shang1Pin3 (T5, T10, T17, T54, T19) VALUES (?, ?, '个', 1.5, 0.17)"));
            Statement u(raw, QStringLiteral("INSERT INTO Ji4Liang2Gui1Ge2 (T5, T17, T318) VALUES (?, '个', '1')"));
            for (int i = 0; i < goods; ++i) {
                (g << goodsCode(i) << QStringLiteral("商品%1").arg(i)).step();
                (u << goodsCode(i)).step();
            }
            Statement journal(raw, QStringLiteral("INSERT INTO Jie2Suan4_Menu (T123, T47, T49, T24, T31, T5, T10, T118, T119, T86, T99, "
                                                  "T21, T37, T101) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, ?, ?, ?)"));
            Statement snapshot(raw, QStringLiteral("INSERT INTO NowCommodity (T47, T5, T49, T17, T54, T19, T265) "
                                                   "VALUES (?, ?, ?, '个', 1.5, 0.17, 10)"));
            std::vector<std::unique_ptr<Statement>> headers, lines;
            for (const Kind& k : kKinds) {
                const QString number = QString::fromUtf8(k.number);
                headers.push_back(std::make_unique<Statement>(
                    raw, QStringLiteral("INSERT INTO %1 (%2, T49%3) VALUES (?, ?%4)")
                             .arg(QString::fromUtf8(k.header), number, k.taxOnHeader ? QStringLiteral(", T101") : QString(),
                                  k.taxOnHeader ? QStringLiteral(", ?") : QString())));
                const bool taxOnLine = !k.taxOnHeader && QByteArray(k.name) != "柜台零售";
                lines.push_back(std::make_unique<Statement>(
                    raw, QStringLiteral("INSERT INTO %1 (%2, T5, T10, T17, T22, %3, %4, %5%6) VALUES (?, ?, '商品', '个', '库1', 2, 117, 100%7)")
                             .arg(QString::fromUtf8(k.lines), number, QString::fromUtf8(k.quantity), QString::fromUtf8(k.vat),
                                  QString::fromUtf8(k.plain), taxOnLine ? QStringLiteral(", T101") : QString(),
                                  taxOnLine ? QStringLiteral(", '增值税'") : QString())));
            }
            static const char* const departments[] = {"一部", "二部", "三部"};
            static const char* const staff[] = {"张三", "李四", "王五", "赵六"};
            const int documents = rows / 10;
            for (int v = 0; v < documents; ++v) {
                const int k = v % 5;
                const Kind& kind = kKinds[k];
                const double day = firstDay() + double(v) * kDays / documents;
                const QString number = QStringLiteral("D%1").arg(v, 8, 10, QLatin1Char('0'));
                const QString tax = v % 2 ? QStringLiteral("增值税") : QStringLiteral("非增值税");
                Statement& h = *headers[size_t(k)];
                h << number << day;
                if (kind.taxOnHeader) h << tax;
                h.step();
                for (int l = 0; l < 10; ++l) {
                    // Shifted by one each round through the goods, so that a goods item meets every kind.
                    const QString code = goodsCode(((v + v / (goods / 10)) * 10 + l) % goods);
                    (*lines[size_t(k)] << number << code).step();
                    const double due = kind.debit ? 100 : -100;
                    (journal << kind.name << number << day << trader(v) << trader(v) << code << QStringLiteral("商品")
                             << due << (v % 3 ? 0.0 : due) << (kind.debit ? debit : credit) << departments[v % 3]
                             << staff[v % 4] << tax)
                        .step();
                    (snapshot << number << code << day).step();
                }
            }
            exec(raw, QStringLiteral("DELETE FROM Huo4Wei4"));
            for (int p = 0; p < kPlaces; ++p) {
                exec(raw, QStringLiteral("INSERT INTO Huo4Wei4 (\"Index\", T22) VALUES ('ID%1', '库%1')").arg(p));
                exec(raw, QStringLiteral("CREATE TABLE Huo4Wei4_ID%1 (T5 TEXT, T10 TEXT, T55 REAL)").arg(p));
                exec(raw, QStringLiteral("INSERT INTO Huo4Wei4_ID%1 (T5, T10, T55) SELECT T5, T10, 5 FROM Shang1Pin3 "
                                         "WHERE (NoS % 2) = %2").arg(p).arg(p % 2));
            }
            Statement book(raw, QStringLiteral("INSERT INTO Zhang4Bu2 (T148, T86, T154) VALUES (?, '借', 100)"));
            Statement entry(raw, QStringLiteral("INSERT INTO Zhang4Bu2_All (T148, T144, T146, T147, T149, T155, T150) "
                                                "VALUES (?, ?, ?, ?, 0, ?, '科目')"));
            for (int b = 0; b < kBooks; ++b) {
                const QString name = QStringLiteral("帐簿%1").arg(b);
                (book << name).step();
                for (int e = 0; e < 50; ++e)
                    (entry << name << double(e) << (e % 2 ? 10.0 : 0.0) << (e % 2 ? 0.0 : 5.0) << QString::number(100 + e % 20)).step();
            }
            for (int d = 0; d < 300; ++d) {
                const double day = firstDay() + d * 3.0;
                exec(raw, QStringLiteral("INSERT INTO Pian2Dian3Dan2 (T164, T49, T75) VALUES ('PD%1', %2, -3)").arg(d).arg(day));
                exec(raw, QStringLiteral("INSERT INTO Sun3Yi4Dan1 (T162, T49, T163) VALUES ('SY%1', %2, 1)").arg(d).arg(day));
            }
        }
        exec(raw, QStringLiteral("COMMIT"));
        exec(raw, QStringLiteral("ANALYZE"));
        sqlite3_close_v2(raw);
    }
};

// A report's rebuild of the journal is left out (see above).
class KeptJournal : public biz::QueryNeighbours {
public:
    void buildSettlementList() override {}
    void showCumulativeSalesReport() override {}
    void exportPaperStockPriceList() override {}
    void exportTraderNetBalance() override {}
};

std::map<int, std::unique_ptr<Business>>& businesses() {
    static std::map<int, std::unique_ptr<Business>> b;
    return b;
}
int openSize = 0;

// The business of that size, made on first use and kept; the program folder of the size asked
// for is the one open.
Business& business(int rows) {
    auto& all = businesses();
    auto it = all.find(rows);
    if (it == all.end()) {
        if (openSize) closeProgramFolder();
        it = all.emplace(rows, std::make_unique<Business>(rows)).first;
        openSize = rows;
    } else if (openSize != rows) {
        closeProgramFolder();
        openProgramFolder(it->second->folder);
        biz::appState().userNumber = QStringLiteral("Administrator");
        openSize = rows;
    }
    static KeptJournal kept;
    benchsupport::session().setQueryNeighbours(&kept);
    // Today is the day after the data, so that the fixed periods and ages fall on it.
    benchsupport::session().setClock([] { return QDateTime(runtime::dateFromSerial(firstDay() + kDays), QTime(12, 0)); });
    return *it->second;
}

enum class Period { None, Month, Years };

struct Report {
    const char* label;
    const char* name;
    bool from;   // a first date only
    bool range;  // a first and a last date
    QList<std::pair<const char*, const char*>> conditions;
};

const Report kReports[] = {
    {"GoodsLedger", "商品总帐帐页", true, false, {{"T5", "G000007"}}},
    {"PurchaseTraderPage", "购进单位往来帐页", true, false, {{"T24", "K005"}}},
    {"SalesTraderPage", "销售单位往来帐页", true, false, {{"T24", "K006"}}},
    {"PeriodPurchaseTraders", "本期购进单位往来汇总表", false, true, {}},
    {"PeriodSalesTraders", "本期销售单位往来汇总表", false, true, {}},
    {"TraderNetBalance", "往来单位中和余额表", false, true, {}},
    {"PurchaseParallel", "购进单据平行帐", false, true, {}},
    {"SalesParallel", "销售单据平行帐", false, true, {}},
    {"Receivables", "应收款分析", false, true, {{"T267", "交易商"}}},
    {"SettlementForecast", "购进结算预测", false, false, {{"T267", "交易商"}}},
    {"Ageing", "帐龄分析", false, false, {{"T272", "应收交易商帐龄"}}},
    {"BookSummary", "帐簿汇总表", false, false, {}},
    {"SubjectSummary", "科目明细汇总", false, false, {}},
    {"InOutStock", "进销存报表", false, true, {}},
    {"CostProfit", "成本利润表", false, true, {}},
    {"UnsoldGoods", "无销售商品报表", false, true, {}},
    {"BusinessOverview", "经营总况分析", false, false, {}},
    {"StockStructure", "库存结构分析", true, false, {}},
    {"SalesStatus", "销售状态分析", false, true, {{"T267", "交易商"}}},
    {"SamePeriod", "同期比较", false, false, {{"T267", "交易商"}, {"T134", "销售额"}}},
};

// The month is the last full one of the data; the years all of it.
std::pair<double, double> range(Period p) {
    const double last = firstDay() + kDays - 1;
    return p == Period::Month ? std::pair{last - 30, last} : std::pair{firstDay(), last};
}

void Dao_Report(benchmark::State& state, const Report* r, Period period, int rows) {
    business(rows);
    biz::QueriesSession& session = benchsupport::session();
    biz::OpenQueryTask(session, QString::fromUtf8(r->name));
    biz::PropertyValues& bar = session.propertyBar().values();
    auto set = [&](const char* code, const QString& value) {
        bar.setValue(Variant(biz::FieldCaption(QString::fromUtf8(code))), Variant(value));
    };
    const auto [from, to] = range(period);
    if (r->from || r->range) set("T187", runtime::CStr(Variant::date(from)));
    if (r->range) set("T188", runtime::CStr(Variant::date(to)));
    for (const auto& [code, value] : r->conditions) set(code, QString::fromUtf8(value));
    for (auto _ : state) {
        biz::DispatchQuery(session);
        const QString shown = session.queryPaneView().tag(2);
        auto first = biz::businessDatabase()->OpenRecordset(
            shown.isEmpty() ? QStringLiteral("Select * From ") + biz::currentTaskKey() : shown, dao::dbOpenSnapshot);
        for (int n = 0; n < 64 && !first->Eof(); ++n, first->MoveNext()) benchmark::DoNotOptimize(first->Fields(0).Value());
        benchmark::DoNotOptimize(session.queryPaneView().summary());
    }
    state.counters["rows"] = biz::businessDatabase()
                                 ->OpenRecordset(QStringLiteral("Select Count(*) As N From ") + biz::currentTaskKey(), dao::dbOpenSnapshot)
                                 ->Value(QStringLiteral("N"))
                                 .toDouble();
}

// ---------------------------------------------------------------- the same through SQLite

// Reads the first screen of a result and counts it, as the grid and the summary do.
void firstScreen(sqlite3* raw, const QString& select, const QString& summary) {
    Statement page(raw, select);
    for (int n = 0; n < 64 && page.row(); ++n) benchmark::DoNotOptimize(page.number(0));
    if (summary.isEmpty()) return;
    Statement total(raw, summary);
    if (total.row()) benchmark::DoNotOptimize(total.number(0));
}

struct Grouped {
    const char* label;
    const char* columns;
    const char* expressions;
    const char* filter;
    const char* groupBy;
    const char* summed;
};
// The grouped journal reports as the layer runs them on SQLite.
const Grouped kGrouped[] = {
    {"PurchaseTraderPage", "T49,T47,T123,T118,T119,T147", "T49,T47,T123,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " AND T123 LIKE '购进%' AND T49 >= ?1 AND T24 = 'K005'", "T49,T47,T123", "T147"},
    {"SalesTraderPage", "T49,T47,T123,T118,T119,T146", "T49,T47,T123,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " AND T123 LIKE '批发%' AND T49 >= ?1 AND T24 = 'K006'", "T49,T47,T123", "T146"},
    {"PeriodPurchaseTraders", "T24,T31,T118,T119,T147", "T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " AND T123 LIKE '购进%' AND T49 >= ?1 AND T49 <= ?2", "T24,T31", "T147"},
    {"PeriodSalesTraders", "T24,T31,T118,T119,T146", "T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " AND T123 LIKE '批发%' AND T49 >= ?1 AND T49 <= ?2", "T24,T31", "T146"},
    {"TraderNetBalance", "T24,T31,T118,T119,T266", "T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " AND T49 >= ?1 AND T49 <= ?2", "T24,T31", "T266"},
    {"PurchaseParallel", "T47,T49,T24,T31,T118,T119,T147", "T47,T49,T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " AND T123 = '购进制单' AND T49 >= ?1 AND T49 <= ?2", "T47,T49,T24,T31", "T147"},
    {"SalesParallel", "T47,T49,T24,T31,T118,T119,T146", "T47,T49,T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " AND T123 = '批发制单' AND T49 >= ?1 AND T49 <= ?2", "T47,T49,T24,T31", "T146"},
};

const char* kResultColumns =
    "T49 REAL, T47 TEXT, T123 TEXT, T24 TEXT, T31 TEXT, T5 TEXT, T10 TEXT, T17 TEXT, T22 TEXT, T96 TEXT, T118 REAL, T119 REAL, "
    "T146 REAL, T147 REAL, T266 REAL, T261 REAL, T248 REAL, T262 REAL, T263 REAL, T264 REAL, T265 REAL, T254 REAL, T95 REAL, "
    "T242 REAL, T289 REAL, T275 REAL, T285 REAL, T286 REAL, T287 REAL, T288 REAL, T290 INTEGER";

void Raw_Grouped(benchmark::State& state, const Grouped* g, Period period, int rows) {
    business(rows);
    sqlite3* raw = openRaw(biz::dataFilePath());
    exec(raw, QStringLiteral("CREATE TABLE IF NOT EXISTS R (") + QString::fromUtf8(kResultColumns) + QStringLiteral(")"));
    const auto [from, to] = range(period);
    for (auto _ : state) {
        exec(raw, QStringLiteral("BEGIN"));
        exec(raw, QStringLiteral("DELETE FROM R"));
        Statement fill(raw, QStringLiteral("INSERT INTO R (%1) SELECT %2 FROM Jie2Suan4_Menu WHERE NoS >= 0%3 GROUP BY %4")
                                .arg(QString::fromUtf8(g->columns), QString::fromUtf8(g->expressions), QString::fromUtf8(g->filter),
                                     QString::fromUtf8(g->groupBy)));
        fill << from;
        if (QByteArray(g->filter).contains("?2")) fill << to;
        fill.step();
        exec(raw, QStringLiteral("COMMIT"));
        firstScreen(raw, QStringLiteral("SELECT * FROM R"),
                    QStringLiteral("SELECT Count(*), Sum(%1) FROM R").arg(QString::fromUtf8(g->summed)));
    }
    sqlite3_close_v2(raw);
}

// The goods ledger: per kind the lines of the documents from the first date on of one goods
// item, each row written with its snapshot's stock and, for sales, its cost.
void Raw_GoodsLedger(benchmark::State& state, Period period, int rows) {
    business(rows);
    sqlite3* raw = openRaw(biz::dataFilePath());
    exec(raw, QStringLiteral("CREATE TABLE IF NOT EXISTS R (") + QString::fromUtf8(kResultColumns) + QStringLiteral(")"));
    const double from = range(period).first;
    for (auto _ : state) {
        exec(raw, QStringLiteral("BEGIN"));
        exec(raw, QStringLiteral("DELETE FROM R"));
        Statement snapshot(raw, QStringLiteral("SELECT T265, T54 FROM NowCommodity WHERE T47 = ? AND T5 = ? ORDER BY NoS DESC"));
        Statement factor(raw, QStringLiteral("SELECT T318 FROM Ji4Liang2Gui1Ge2 WHERE T5 = ? AND T17 = ?"));
        Statement insert(raw, QStringLiteral("INSERT INTO R (T49,T47,T96,T17,T22,T265,T263,T264,T254,T95) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        for (const Kind& k : kKinds) {
            const QString number = QString::fromUtf8(k.number);
            const bool retail = QByteArray(k.name) == "柜台零售";
            Statement lines(raw, QStringLiteral("SELECT h.T49, h.%1, %2, l.T5, l.T17, l.T22, l.%3, l.%4, l.%5 FROM %6 AS h JOIN %7 AS l "
                                                "ON l.%1 = h.%1 WHERE h.NoS >= 0 AND h.T49 >= ? AND l.T5 = 'G000007'")
                                     .arg(number, k.taxOnHeader ? QStringLiteral("h.T101") : retail ? QStringLiteral("NULL") : QStringLiteral("l.T101"),
                                          QString::fromUtf8(k.quantity), QString::fromUtf8(k.vat), QString::fromUtf8(k.plain),
                                          QString::fromUtf8(k.header),
                                          QString::fromUtf8(k.lines)));
            lines << from;
            while (lines.row()) {
                snapshot << lines.text(1) << lines.text(3);
                const bool found = snapshot.row();
                const double stock = found ? snapshot.number(0) : 0, cost = found ? snapshot.number(1) : 0;
                snapshot.reset();
                factor << lines.text(3) << lines.text(4);
                const double f = factor.row() ? 1.0 : 0.0;
                factor.reset();
                const double amount = lines.text(2) == QStringLiteral("增值税") ? lines.number(7) : lines.number(8);
                insert << lines.number(0) << lines.text(1) << k.name << lines.text(4) << lines.text(5) << stock << lines.number(6)
                       << amount << amount << amount - lines.number(6) * f * cost;
                insert.step();
            }
        }
        exec(raw, QStringLiteral("COMMIT"));
        firstScreen(raw, QStringLiteral("SELECT * FROM R ORDER BY T49"), QString());
    }
    sqlite3_close_v2(raw);
}

// The sales status by trader: the traders, four grouped statistics, the profit pass with its
// snapshot, header and line per document, and each result row written.
void Raw_SalesStatus(benchmark::State& state, Period period, int rows) {
    business(rows);
    sqlite3* raw = openRaw(biz::dataFilePath());
    exec(raw, QStringLiteral("CREATE TABLE IF NOT EXISTS R (") + QString::fromUtf8(kResultColumns) + QStringLiteral(")"));
    const auto [from, to] = range(period);
    for (auto _ : state) {
        exec(raw, QStringLiteral("BEGIN"));
        exec(raw, QStringLiteral("DELETE FROM R"));
        exec(raw, QStringLiteral("INSERT INTO R (T24, T31) SELECT DISTINCT T24, T31 FROM Jie2Suan4_Menu"));
        // count, sales, open; return count, returns; -; collection count, collected; -; margin, profit
        QHash<QString, std::array<double, 11>> figures;
        const QString within = QStringLiteral(" AND T49 >= ?1 AND T49 <= ?2 GROUP BY T24");
        const QString statements[] = {
            QStringLiteral("SELECT T24, Count(*), Sum(T118), Sum(T118-T119), Min(T49) FROM Jie2Suan4_Menu WHERE "
                           "(T123 = '批发制单' OR (T123 = '柜台零售' AND (T99 >= 0 OR T99 IS NULL)))") + within,
            QStringLiteral("SELECT T24, Count(*), Sum(T118) FROM Jie2Suan4_Menu WHERE (T123 = '批发退回' OR (T123 = '柜台零售' AND T99 < 0))") +
                within,
            QStringLiteral("SELECT T24, Count(*), Sum(T119) FROM Jie2Suan4_Menu WHERE T123 = '批发制单' AND T119 > 0") + within,
        };
        for (int s = 0; s < 3; ++s) {
            Statement st(raw, statements[s]);
            st << from << to;
            while (st.row()) {
                auto& f = figures[st.text(0)];
                f[size_t(s * 3)] = st.number(1);
                f[size_t(s * 3 + 1)] = st.number(2);
                if (s == 0) f[2] = st.number(3);
            }
        }
        {
            Statement rowsOf(raw, QStringLiteral("SELECT T24, T47, T5, T123, T118, T119, T99 FROM Jie2Suan4_Menu WHERE "
                                                 "(T123 = '批发制单' OR T123 = '柜台零售') AND T49 >= ?1 AND T49 <= ?2"));
            Statement snapshot(raw, QStringLiteral("SELECT T54 FROM NowCommodity WHERE T47 = ? AND T5 = ?"));
            Statement header(raw, QStringLiteral("SELECT T101 FROM Pi1Fa2Dan1Ju4 WHERE T111 = ?"));
            Statement line(raw, QStringLiteral("SELECT T19 FROM Pi1Fa2Dan1Ju4_All WHERE T111 = ?"));
            QHash<QString, std::optional<double>> costs;
            QHash<QString, std::pair<QString, double>> taxes;
            rowsOf << from << to;
            while (rowsOf.row()) {
                const QString document = rowsOf.text(1), code = rowsOf.text(2);
                const QString k = document + QChar(0x1f) + code;
                auto cost = costs.constFind(k);
                if (cost == costs.constEnd()) {
                    snapshot << document << code;
                    cost = costs.insert(k, snapshot.row() ? std::optional<double>(snapshot.number(0)) : std::nullopt);
                    snapshot.reset();
                }
                if (!*cost) continue;
                const double expense = **cost * rowsOf.number(6);
                auto& f = figures[rowsOf.text(0)];
                if (rowsOf.text(3) == QStringLiteral("柜台零售")) {
                    f[9] += rowsOf.number(4) - expense;
                    f[10] += rowsOf.number(4) - expense;
                    continue;
                }
                auto tax = taxes.constFind(document);
                if (tax == taxes.constEnd()) {
                    header << document;
                    const QString kind = header.row() ? header.text(0) : QString();
                    header.reset();
                    line << document;
                    const double rate = line.row() ? line.number(0) : 0;
                    line.reset();
                    tax = taxes.insert(document, {kind, rate});
                }
                const double divisor = tax->first == QStringLiteral("增值税") ? 1 + tax->second : 1;
                f[10] += rowsOf.number(4) / divisor - expense;
                if (rowsOf.number(5) / divisor - expense > 0) f[9] += rowsOf.number(5) / divisor - expense;
            }
        }
        {
            Statement result(raw, QStringLiteral("SELECT rowid, T24 FROM R"));
            Statement update(raw, QStringLiteral("UPDATE R SET T242 = ?, T254 = ?, T289 = ?, T285 = ?, T275 = ?, T287 = ?, T286 = ?, "
                                                 "T288 = ?, T95 = ?, T290 = 0 WHERE rowid = ?"));
            while (result.row()) {
                const auto f = figures.value(result.text(1));
                update << f[0] << f[1] << f[2] << f[3] << f[4] << f[6] << f[7] << f[9] << f[10];
                update << result.number(0);
                update.step();
            }
        }
        exec(raw, QStringLiteral("COMMIT"));
        firstScreen(raw, QStringLiteral("SELECT T24,T31,T254,T242,T275,T285,T286,T287,T288,T289,T95,T290 FROM R"), QString());
    }
    sqlite3_close_v2(raw);
}

QString caseName(const char* side, const char* label, Period p, int rows) {
    return QStringLiteral("%1_%2%3_%4k")
        .arg(QString::fromLatin1(side), QString::fromLatin1(label),
             p == Period::Month ? QStringLiteral("_month") : p == Period::Years ? QStringLiteral("_years") : QString())
        .arg(rows / 1000);
}

void registerAll() {
    for (int rows : {100000, 1000000}) {
        for (const Report& r : kReports) {
            const QList<Period> periods = r.from || r.range ? QList<Period>{Period::Month, Period::Years} : QList<Period>{Period::None};
            for (Period p : periods) {
                const auto setUp = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(1); };
                const auto add = [&](const char* side, std::function<void(benchmark::State&)> run) {
                    const std::string name = caseName(side, r.label, p, rows).toStdString();
                    setUp(benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& state) { run(state); }));
                };
                const Report* report = &r;
                add("Dao", [=](benchmark::State& s) { Dao_Report(s, report, p, rows); });
                for (const Grouped& g : kGrouped)
                    if (QByteArray(g.label) == r.label) {
                        const Grouped* grouped = &g;
                        add("Raw", [=](benchmark::State& s) { Raw_Grouped(s, grouped, p, rows); });
                    }
                if (QByteArray(r.label) == "GoodsLedger") add("Raw", [=](benchmark::State& s) { Raw_GoodsLedger(s, p, rows); });
                if (QByteArray(r.label) == "SalesStatus") add("Raw", [=](benchmark::State& s) { Raw_SalesStatus(s, p, rows); });
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    return benchsupport::runBenchmarksOnceInOrder(argc, argv, [] {
        if (openSize) closeProgramFolder();
        businesses().clear();
    });
}
