// The account and decision reports, "查询" to the summary and the result's first screen, over a
// business of 100,000 and one of 1,000,000 settlement journal rows: documents of ten lines of the
// five journal kinds over three years, each line with its document line and its goods snapshot,
// a tenth as many goods stocked in 20 places, 200 account books. The dated reports run over one
// month and over the three years. The journal is taken as generated: its rebuild from the
// documents is the settlement list's own cost, measured beside it.
//
// Beside the layer, every report's own statements through the SQLite API, prepared, bound and
// every row read, with the program's part of a procedure done alike (pairs "Dao_<case>" /
// "Raw_<case>"), writing the result into a table of the business file as the layer does.

#include "bench/bench_support.h"
#include "bench/bench_twins.h"
#include "data/field_dictionary.h"
#include "queries/comparison_period.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/query_view.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"
#include "workspace/task_model.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace benchsupport;
using runtime::Variant;

// Serial of 1 January 2022, to which whole days are added. It is a function because the serial
// comes from a conversion call at run time. The generated dates, the report ranges and the clock
// all count from it, so changing it moves them together.
double firstDay() { return runtime::serialFromDate(QDate(2022, 1, 1)); }
// 1095 days, though 2024 has 366: the rows run from offset 0 to 1094, 30 December 2024, and the
// clock stands at offset 1095, 31 December 2024.
constexpr int kDays = 3 * 365;
// The places get the names ID0 to ID19. Both the stock tables and the rows of Huo4Wei4 are built
// from this count, and the raw reports find a table by joining "Huo4Wei4_" with the listed Index,
// so the two loops must keep the same names.
constexpr int kPlaces = 20;
constexpr int kBooks = 200;

// The result code is dropped, so a statement that fails leaves no message here, unlike one run
// through Statement::step. The UTF-8 bytes are a temporary that lives until the call returns,
// which is as long as sqlite3_exec needs them.
void exec(sqlite3* db, const QString& sql) { sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }

// A prepared statement with positional binding; step() runs it once and resets it.
struct Statement {
    // Stays null when the SQL does not compile; row(), step() and reset() test for that and then
    // do nothing.
    sqlite3_stmt* st = nullptr;
    // Position the next << binds, counted from 1 as SQLite does. Numbered parameters such as ?1
    // and ?2 are filled by the same count, so the order of the << calls must follow their numbers.
    int next = 1;
    // A compile error is printed with its SQL and the object stays usable as an empty statement:
    // its row() is false, so a loop over it ends at once.
    Statement(sqlite3* db, const QString& sql) {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sqlite3_errmsg(db), sql.toUtf8().constData());
    }
    // Finalizing here means a statement declared inside a block or a fill lambda is gone before
    // the COMMIT or the closing of the connection that follows that block.
    ~Statement() { sqlite3_finalize(st); }
    Statement& operator<<(const QString& v) {
        const QByteArray b = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, because b is destroyed when this
        // operator returns, long before the statement is stepped.
        sqlite3_bind_text(st, next++, b.constData(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& operator<<(const char* v) { return *this << QString::fromUtf8(v); }
    // Numbers of all sorts go in as REAL, row ids included; SQLite compares 5.0 and the integer 5
    // as equal, so "rowid = ?" still finds its row.
    Statement& operator<<(double v) {
        sqlite3_bind_double(st, next++, v);
        return *this;
    }
    // Moves the position on as well as binding. Skipping an absent value without this call would
    // put each later value one column too early.
    Statement& null() {
        sqlite3_bind_null(st, next++);
        return *this;
    }
    // Does not reset. After reading one row of a statement that will be bound again, the caller
    // must call reset(), or the next << goes on from the old position. An error ends a loop just
    // as the end of the rows does.
    bool row() { return st && sqlite3_step(st) == SQLITE_ROW; }
    // For statements that give no rows: anything but SQLITE_DONE counts as a failure. The counter
    // is shared by all statements, so the first five failures of the process are printed and later
    // ones are not. The reset comes after success and failure alike, so the next row starts from
    // position 1.
    void step() {
        if (st && sqlite3_step(st) != SQLITE_DONE) {
            static int told = 0;
            if (told++ < 5) std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(st)));
        }
        reset();
    }
    // Clearing the bindings matters as SQLite keeps them over a reset: without it a parameter left
    // out of the next round would silently repeat the value of the round before.
    void reset() {
        if (!st) return;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        next = 1;
    }
    // A NULL column reads as 0, so a Sum over no rows counts as 0 without a test. Where NULL has a
    // meaning of its own, ask isNull first.
    double number(int c) const { return sqlite3_column_double(st, c); }
    bool isNull(int c) const { return sqlite3_column_type(st, c) == SQLITE_NULL; }
    // Copies the text, since SQLite's pointer is good only until the next step or reset. NULL
    // comes back as a null QString, which compares equal to an empty one.
    QString text(int c) const { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); }
};

// The five kinds the journal holds, with their documents' tables and the line fields the
// ledger reads.
struct Kind {
    // Written to T123 of the journal, and the text by which the reports tell the kinds apart.
    const char* name;
    const char* header;
    const char* lines;
    // The column of the document number, under the same name in the header and the line table, so
    // that one placeholder serves both sides of the ledger's join.
    const char* number;
    const char* quantity;
    const char* vat;    // the amount (or price) with tax; a retail line's price
    const char* plain;  // without tax; a retail line's amount
    // Chooses the sign of the journal amount, 100 or -100, and which of the two captions goes into
    // T86.
    bool debit;
    // Whether T101 is a column the fixture fills on the header. Where it is false the lines carry
    // T101 instead, apart from 柜台零售, which gets none at all.
    bool taxOnHeader;
};
// Document v takes the entry v % 5, and the prepared statements are kept in this same order. The
// order also ties traders to kinds, since 500 traders divide evenly by 5, so reordering the
// entries changes which traders have purchases and which have sales.
const Kind kKinds[] = {
    {"购进制单", "Go4Jin4Dan1Ju4", "Go4Jin4Dan1Ju4_All", "T102", "T70", "T73", "T71", false, true},
    {"批发制单", "Pi1Fa2Dan1Ju4", "Pi1Fa2Dan1Ju4_All", "T111", "T51", "T73", "T71", true, true},
    {"柜台零售", "Gui4Tai2Ling2Shou4Dan1Ju4", "Gui4Tai2Ling2Shou4Dan1Ju4_All", "T47", "T51", "T15", "T14", true, false},
    {"购进退出", "Go4Jin4Tui4Chu1", "Go4Jin4Tui4Chu1_All", "T103", "T104", "T73", "T71", true, false},
    {"批发退回", "Pi1Fa1Tui4Hui2", "Pi1Fa1Tui4Hui2_All", "T112", "T207", "T60", "T61", false, false},
};

// 500 traders, K000 to K499. As 500 is a multiple of 5, a trader meets a single kind: K005 comes
// from documents 5, 505, 1005 and so on, all 购进制单, and K006 from 6, 506 and so on, all 批发制单. The
// two trader page reports ask for just these.
QString trader(int v) { return QStringLiteral("K%1").arg(v % 500, 3, 10, QLatin1Char('0')); }

// Holds the files of one generated business as long as it lives. Building it also opens its
// program folder and leaves it open, so a folder open before must be closed first; business() sees
// to both.
struct Business {
    // Removes the directory with its contents when destroyed, so the program folder inside it has
    // to be closed before then.
    QTemporaryDir dir;
    QString folder;
    int rows = 0;
    int goods = 0;

    // 100,000 journal rows give 10,000 goods and 10,000 documents of ten lines; both counts follow
    // from the rows, so a larger size keeps the same shape.
    explicit Business(int journalRows) : rows(journalRows), goods(journalRows / 10) {
        folder = dir.path() + QLatin1Char('/');
        copyShippedFiles(folder);
        openProgramFolder(folder);
        // Set through the session of the folder just opened, so business() sets it anew whenever
        // it opens a folder again.
        benchsupport::session().data().state().userNumber = QStringLiteral("Administrator");
        // The texts T86 gets are the dictionary's captions for T146 and T147, read from the
        // program. The twins filter and compare T86 against the same captions, so nothing here
        // depends on their wording.
        const QString debit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T146"));
        const QString credit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T147"));
        // The unit formula column, as the upgrade adds it to a business database of before.
        dao::Database& layer = *benchsupport::session().data().businessDatabase();
        // Adds the column just where it is absent, as a second Alter Table for an existing column
        // would fail.
        if (!layer.TableDefs().Item(QStringLiteral("Ji4Liang2Gui1Ge2")).HasField(QStringLiteral("T318")))
            layer.Execute(QStringLiteral("Alter Table Ji4Liang2Gui1Ge2 Add T318 Char(50)"));
        // The places' stock tables as the program makes them, its lookup index with them.
        for (int p = 0; p < kPlaces; ++p) {
            const QString place = QStringLiteral("Huo4Wei4_ID%1").arg(p);
            layer.Execute(QStringLiteral("Create Table [%1] (T5 Text(50), T10 Text(50), T55 Double)").arg(place));
            layer.EnsureLookupIndex(place, QStringLiteral("T5"));
        }
        // The schema work above goes through the layer. The bulk rows go through a second
        // connection to the same file, with prepared statements, because the row counts are large.
        sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
        // One transaction around all the inserts; outside one, SQLite would commit each insert by
        // itself, which for millions of rows takes far longer.
        exec(raw, QStringLiteral("BEGIN"));
        {
            // The goods and the unit rows give the values the raw reports compute with: price 1.5,
            // rate 0.17 and a unit formula of '1'. The statements of this block are finalized at
            // its end, ahead of the COMMIT.
            Statement g(raw, QStringLiteral("INSERT INTO Shang1Pin3 (T5, T10, T17, T54, T19) VALUES (?, ?, '个', 1.5, 0.17)"));
            Statement u(raw, QStringLiteral("INSERT INTO Ji4Liang2Gui1Ge2 (T5, T17, T318) VALUES (?, '个', '1')"));
            for (int i = 0; i < goods; ++i) {
                (g << goodsCode(i) << QStringLiteral("商品%1").arg(i)).step();
                (u << goodsCode(i)).step();
            }
            // T99 is fixed at 2, the same quantity the document lines get, so figures taken from
            // the journal and from the documents agree.
            Statement journal(raw, QStringLiteral("INSERT INTO Jie2Suan4_Menu (T123, T47, T49, T24, T31, T5, T10, T118, T119, T86, T99, "
                                                  "T21, T37, T101) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, ?, ?, ?)"));
            // One snapshot per journal row under the same document, goods and day, with 1.5 in
            // T54. A costed row therefore costs 2 * 1.5 = 3.
            Statement snapshot(raw, QStringLiteral("INSERT INTO NowCommodity (T47, T5, T49, T17, T54, T19, T265) "
                                                   "VALUES (?, ?, ?, '个', 1.5, 0.17, 10)"));
            // Both vectors are indexed like kKinds. The unique_ptr keeps each Statement a single
            // object that is finalized once, however the vector grows.
            std::vector<std::unique_ptr<Statement>> headers, lines;
            for (const Kind& k : kKinds) {
                const QString number = QString::fromUtf8(k.number);
                // The optional T101 adds a column and a placeholder together. For 购进制单 this gives
                // "(T102, T49, T101) VALUES (?, ?, ?)", for 柜台零售 "(T47, T49) VALUES (?, ?)".
                headers.push_back(std::make_unique<Statement>(
                    raw, QStringLiteral("INSERT INTO %1 (%2, T49%3) VALUES (?, ?%4)")
                             .arg(QString::fromUtf8(k.header), number, k.taxOnHeader ? QStringLiteral(", T101") : QString(),
                                  k.taxOnHeader ? QStringLiteral(", ?") : QString())));
                // True for the two return kinds. Their tax text is a literal in the SQL, so the
                // line insert has the same two parameters, number and goods, for each kind.
                const bool taxOnLine = !k.taxOnHeader && QByteArray(k.name) != "柜台零售";
                // Each line gets quantity 2, 117 in the column with tax and 100 in the one
                // without; 117 is 100 * 1.17, in keeping with the rate 0.17. The ledger can thus
                // be seen to pick one or the other.
                lines.push_back(std::make_unique<Statement>(
                    raw, QStringLiteral("INSERT INTO %1 (%2, T5, T10, T17, T22, %3, %4, %5%6) VALUES (?, ?, '商品', '个', '库1', 2, 117, 100%7)")
                             .arg(QString::fromUtf8(k.lines), number, QString::fromUtf8(k.quantity), QString::fromUtf8(k.vat),
                                  QString::fromUtf8(k.plain), taxOnLine ? QStringLiteral(", T101") : QString(),
                                  taxOnLine ? QStringLiteral(", '增值税'") : QString())));
            }
            static const char* const departments[] = {"一部", "二部", "三部"};
            static const char* const staff[] = {"张三", "李四", "王五", "赵六"};
            // Ten journal rows are written per document, which brings the total back to the
            // requested count.
            const int documents = rows / 10;
            // The day never falls as v grows, so the journal is stored in date order. The one-pass
            // twins read it without an ORDER BY on that ground.
            for (int v = 0; v < documents; ++v) {
                const int k = v % 5;
                const Kind& kind = kKinds[k];
                // Whole days, as the program dates its documents, so that each row finds its snapshot.
                const double day = std::floor(firstDay() + double(v) * kDays / documents);
                // Padded to eight digits, so that numbers are unique over both sizes and sort as
                // text in the order they were made.
                const QString number = QStringLiteral("D%1").arg(v, 8, 10, QLatin1Char('0'));
                // Alternates by document and goes to the journal, and to the header where the kind
                // has T101 there. The literal on the lines of the return kinds does not follow it.
                const QString tax = v % 2 ? QStringLiteral("增值税") : QStringLiteral("非增值税");
                Statement& h = *headers[size_t(k)];
                h << number << day;
                // Bound third, matching the T101 placeholder that the insert has for these kinds
                // alone.
                if (kind.taxOnHeader) h << tax;
                h.step();
                for (int l = 0; l < 10; ++l) {
                    // Shifted by one each round through the goods, so that a goods item meets every kind.
                    const QString code = goodsCode(((v + v / (goods / 10)) * 10 + l) % goods);
                    (*lines[size_t(k)] << number << code).step();
                    // T118 is 100 or -100. Every third document gets the same amount in T119, so
                    // its T118 - T119 is 0, while the others stay open in full. That leaves two
                    // thirds of the rows for the ageing and the settlement forecast to work on.
                    const double due = kind.debit ? 100 : -100;
                    (journal << kind.name << number << day << trader(v) << trader(v) << code << QStringLiteral("商品")
                             << due << (v % 3 ? 0.0 : due) << (kind.debit ? debit : credit) << departments[v % 3]
                             << staff[v % 4] << tax)
                        .step();
                    (snapshot << number << code << day).step();
                }
            }
            // Clears the places that came with the shipped files, so that the listing holds just
            // the twenty whose tables were made above.
            exec(raw, QStringLiteral("DELETE FROM Huo4Wei4"));
            for (int p = 0; p < kPlaces; ++p) {
                exec(raw, QStringLiteral("INSERT INTO Huo4Wei4 (\"Index\", T22) VALUES ('ID%1', '库%1')").arg(p));
                // Goods of even number go to the even places and odd ones to the odd places, 5 in
                // each of ten, so every item has 50 in stock. The modulo is written "% 2" with a
                // space so that QString::arg does not take it for a placeholder.
                exec(raw, QStringLiteral("INSERT INTO Huo4Wei4_ID%1 (T5, T10, T55) SELECT T5, T10, 5 FROM Shang1Pin3 "
                                         "WHERE (NoS % 2) = %2").arg(p).arg(p % 2));
            }
            // Each book opens with 100 and gets 50 entries, 25 of 10 in T146 and 25 of 5 in T147.
            // The book summary thus finds a movement of 250 - 125 = 125 and a balance of 225.
            Statement book(raw, QStringLiteral("INSERT INTO Zhang4Bu2 (T148, T86, T154) VALUES (?, '借', 100)"));
            Statement entry(raw, QStringLiteral("INSERT INTO Zhang4Bu2_All (T148, T144, T146, T147, T149, T155, T150) "
                                                "VALUES (?, ?, ?, ?, 0, ?, '科目')"));
            for (int b = 0; b < kBooks; ++b) {
                const QString name = QStringLiteral("帐簿%1").arg(b);
                (book << name).step();
                // e % 20 spreads a book's entries over the twenty accounts 100 to 119. All share
                // one T150, so the subject summary groups the entries of these 200 books into
                // twenty rows.
                for (int e = 0; e < 50; ++e)
                    (entry << name << double(e) << (e % 2 ? 10.0 : 0.0) << (e % 2 ? 0.0 : 5.0) << QString::number(100 + e % 20)).step();
            }
            // One stock-taking and one loss row every third day, offsets 0 to 897, worth -3 and 1.
            // They feed the last column of the business overview.
            for (int d = 0; d < 300; ++d) {
                const double day = firstDay() + d * 3.0;
                exec(raw, QStringLiteral("INSERT INTO Pian2Dian3Dan2 (T164, T49, T75) VALUES ('PD%1', %2, -3)").arg(d).arg(day));
                exec(raw, QStringLiteral("INSERT INTO Sun3Yi4Dan1 (T162, T49, T163) VALUES ('SY%1', %2, 1)").arg(d).arg(day));
            }
        }
        exec(raw, QStringLiteral("COMMIT"));
        // Gathers index statistics for SQLite's planner. It comes after the COMMIT, when the
        // tables have their final contents.
        exec(raw, QStringLiteral("ANALYZE"));
        sqlite3_close_v2(raw);
    }
};

// A report's rebuild of the journal is left out (see above).
class KeptJournal : public biz::QueryNeighbours {
public:
    // Empty on purpose: a report that asks for a rebuild keeps the generated rows. The layer and
    // its twins then read the same journal, and no rebuild time enters a report's figure.
    void buildSettlementList() override {}
    // The other requests to neighbouring reports do nothing either, so a run measures one report
    // alone.
    void showCumulativeSalesReport() override {}
    void exportPaperStockPriceList() override {}
    void exportTraderNetBalance() override {}
};

// Keyed by journal rows. The businesses stay alive from case to case, since building one costs far
// more than the reports' untimed setup; main empties the map at the end, while the program folder
// can still be closed in the right order.
std::map<int, std::unique_ptr<Business>>& businesses() {
    static std::map<int, std::unique_ptr<Business>> b;
    return b;
}
// Journal rows of the business whose program folder is open, 0 when none is. It has to change with
// each opening and closing in business(), as main relies on it to know whether there is a folder
// to close.
int openSize = 0;

// The business of that size, made on first use and kept; the program folder of the size asked
// for is the one open.
Business& business(int rows) {
    // Three cases: a new size closes the open folder and builds, a known but closed size swaps
    // folders, and the size already open needs neither. Each benchmark calls this before it
    // touches the session.
    auto& all = businesses();
    auto it = all.find(rows);
    if (it == all.end()) {
        // Must come before the emplace, because the Business constructor opens a folder of its
        // own.
        if (openSize) closeProgramFolder();
        it = all.emplace(rows, std::make_unique<Business>(rows)).first;
        openSize = rows;
    } else if (openSize != rows) {
        closeProgramFolder();
        openProgramFolder(it->second->folder);
        benchsupport::session().data().state().userNumber = QStringLiteral("Administrator");
        openSize = rows;
    }
    // Static, because the session is handed its address and goes on using it after this function
    // has returned.
    static KeptJournal kept;
    benchsupport::session().queries().setQueryNeighbours(&kept);
    // Today is the day after the data, so that the fixed periods and ages fall on it.
    benchsupport::session().runtime().setClock([] { return QDateTime(runtime::dateFromSerial(firstDay() + kDays), QTime(12, 0)); });
    return *it->second;
}

// None marks a report without date conditions. Asking range() for None yields the same dates as
// Years; such reports do not use them.
enum class Period { None, Month, Years };

struct Report {
    // Joins the pieces: registerAll looks the twins up by this text and it becomes part of the
    // benchmark name. A label changed here must change in kGrouped and registerAll too, or the
    // twin is quietly not registered.
    const char* label;
    // The report's own name, by which OpenQueryTask finds it.
    const char* name;
    bool from;   // a first date only
    bool range;  // a first and a last date
    // Pairs of field code and value. Dao_Report turns the code into its caption before setting it,
    // as the bar's values are keyed by captions.
    QList<std::pair<const char*, const char*>> conditions;
};

// The conditions have to match what the fixture holds. K005 has purchases alone and K006 wholesale
// alone, so exchanging them would leave both trader pages empty.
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
    // Both ends count. The month is 31 days, 30 November to 30 December 2024, and the years start
    // on 1 January 2022 with the same last day.
    const double last = firstDay() + kDays - 1;
    return p == Period::Month ? std::pair{last - 30, last} : std::pair{firstDay(), last};
}

// Opens the task and fills its conditions untimed, then times the dispatch together with reading
// the first rows and the summary. The result table it leaves behind is the one a Twin case of the
// same report checks itself against, so the two must run one after the other.
void Dao_Report(benchmark::State& state, const Report* r, Period period, int rows) {
    business(rows);
    biz::QueriesSession& session = benchsupport::session().queries();
    biz::OpenQueryTask(session, QString::fromUtf8(r->name));
    biz::PropertyValues& bar = session.workspace().propertyBar().values();
    // Looks the caption up at each call, so the codes in kReports stay independent of the wording
    // shown in the bar.
    auto set = [&](const char* code, const QString& value) {
        bar.setValue(Variant(biz::FieldCaption(benchsupport::session().data(), QString::fromUtf8(code))),
                     Variant(value));
    };
    const auto [from, to] = range(period);
    // A report with a first date alone gets T187 and no T188; one with a range gets both.
    if (r->from || r->range) set("T187", runtime::CStr(Variant::date(from)));
    if (r->range) set("T188", runtime::CStr(Variant::date(to)));
    for (const auto& [code, value] : r->conditions) set(code, QString::fromUtf8(value));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh meter for each iteration, made while the clock is stopped, so that its own cost
        // and the memory of earlier cases stay out of the result.
        std::optional<benchtwin::PeakMemory> memory(std::in_place);
        state.ResumeTiming();
        biz::DispatchQuery(session);
        // Text the pane holds for showing the result, run as a query. When it is empty, the whole
        // result table is selected under the name of the current task.
        const QString shown = session.queryPaneView().tag(2);
        auto first = benchsupport::session().data().businessDatabase()->OpenRecordset(
            shown.isEmpty() ? QStringLiteral("Select * From ") + benchsupport::session().workspace().currentTaskKey() : shown, dao::dbOpenSnapshot);
        // 64 rows stand for one screen. DoNotOptimize keeps the compiler from dropping a read
        // whose value is not used.
        for (int n = 0; n < 64 && !first->Eof(); ++n, first->MoveNext()) benchmark::DoNotOptimize(first->Fields(0).Value());
        benchmark::DoNotOptimize(session.queryPaneView().summary());
        state.PauseTiming();
        peak = std::max(peak, memory->megabytes());
        state.ResumeTiming();
    }
    // TwinReporter looks this counter up by its name, so the text must be the same in Dao_Report,
    // Twin_Report and the reporter.
    state.counters["peak_MB"] = peak;
    // Counted after the loop, outside the time, to show how large a result the measured time
    // produced.
    state.counters["rows"] = benchsupport::session().data().businessDatabase()
                                 ->OpenRecordset(QStringLiteral("Select Count(*) As N From ") + benchsupport::session().workspace().currentTaskKey(), dao::dbOpenSnapshot)
                                 ->Value(QStringLiteral("N"))
                                 .toDouble();
}

// ---------------------------------------------------------------- the same through SQLite

// Reads the first screen of a result and counts it, as the grid and the summary do.
void firstScreen(sqlite3* raw, const QString& select, const QString& summary) {
    // Rows past the 64th are never stepped to. Where the select has no sort, SQLite then does not
    // compute them; a sorted one still has to order the whole result first.
    Statement page(raw, select);
    for (int n = 0; n < 64 && page.row(); ++n) benchmark::DoNotOptimize(page.number(0));
    // An empty text means the report shows no totals.
    if (summary.isEmpty()) return;
    Statement total(raw, summary);
    if (total.row()) benchmark::DoNotOptimize(total.number(0));
}

// One entry gives the parts of a single INSERT ... SELECT ... GROUP BY. Raw_Grouped puts them
// together, so columns and expressions must agree in number and order.
struct Grouped {
    const char* label;
    const char* columns;
    const char* expressions;
    // Starts with " AND" because it is appended to "WHERE NoS >= 0". It may use ?1 and ?2 for the
    // dates and ?3 for the caption of T146.
    const char* filter;
    const char* groupBy;
    // The column of R that the summary adds up, not an expression over the journal.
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
    // By trader: the receivables of the debit side in the period, the open purchases of all time.
    {"Receivables", "T24,T31,T146", "T24,T31,Sum(T118)-Sum(T119)", " AND T86 = ?3 AND T49 >= ?1 AND T49 <= ?2", "T24,T31", "T146"},
    {"SettlementForecast", "T24,T31,T245,T118,T119,T147", "T24,T31,Count(T24),Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " AND T123 = '购进制单' AND T118 <> T119", "T24,T31", "T147"},
};

// One wide table R serves all raw reports; each fills its own columns and leaves the rest NULL. A
// column that a report newly writes must be added here. R is made with IF NOT EXISTS, so one
// already in a file keeps the columns it has.
const char* kResultColumns =
    "T49 REAL, T47 TEXT, T123 TEXT, T24 TEXT, T31 TEXT, T5 TEXT, T10 TEXT, T17 TEXT, T22 TEXT, T96 TEXT, T118 REAL, T119 REAL, "
    "T146 REAL, T147 REAL, T266 REAL, T261 REAL, T248 REAL, T262 REAL, T263 REAL, T264 REAL, T265 REAL, T254 REAL, T95 REAL, "
    "T242 REAL, T289 REAL, T275 REAL, T285 REAL, T286 REAL, T287 REAL, T288 REAL, T290 INTEGER, T21 TEXT, T37 TEXT, T86 TEXT, "
    "T245 REAL, T268 REAL, T269 REAL, T270 REAL, T271 REAL, T148 TEXT, T154 REAL, T151 TEXT, T152 TEXT, T153 TEXT, T98 REAL, "
    "T149 REAL, T155 TEXT, T150 TEXT, T55 REAL, T56 REAL, T54 REAL, T19 REAL, T97 TEXT, T273 REAL, T274 REAL, T258 REAL, "
    "T279 REAL, T280 REAL, T282 REAL, T283 REAL, T284 REAL, T135 TEXT, T14 REAL, T276 REAL, T277 REAL, T278 REAL, T161 REAL, "
    "T291 REAL, T292 REAL, T293 REAL, T294 REAL, T295 REAL";

// Opens its own connection and makes R untimed. The timed part prepares, binds and runs one
// grouped insert in a transaction, then reads the screen and the totals, so preparing the
// statement counts as part of the report.
void Raw_Grouped(benchmark::State& state, const Grouped* g, Period period, int rows) {
    business(rows);
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    exec(raw, QStringLiteral("CREATE TABLE IF NOT EXISTS R (") + QString::fromUtf8(kResultColumns) + QStringLiteral(")"));
    const auto [from, to] = range(period);
    for (auto _ : state) {
        exec(raw, QStringLiteral("BEGIN"));
        exec(raw, QStringLiteral("DELETE FROM R"));
        // For PeriodPurchaseTraders this reads "INSERT INTO R (T24,T31,...) SELECT
        // T24,T31,Sum(T118),... WHERE NoS >= 0 AND T123 LIKE ... GROUP BY T24,T31".
        Statement fill(raw, QStringLiteral("INSERT INTO R (%1) SELECT %2 FROM Jie2Suan4_Menu WHERE NoS >= 0%3 GROUP BY %4")
                                .arg(QString::fromUtf8(g->columns), QString::fromUtf8(g->expressions), QString::fromUtf8(g->filter),
                                     QString::fromUtf8(g->groupBy)));
        // Both dates are offered whatever the filter uses. Where it has no ?2, or no parameter at
        // all, SQLite refuses the surplus bind with a code that is not looked at, and the
        // statement runs as written.
        fill << from << to;
        // Comes after the two dates, so it lands on position 3, the ?3 of the Receivables filter.
        if (QByteArray(g->filter).contains("?3"))
            fill << biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T146"));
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
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    exec(raw, QStringLiteral("CREATE TABLE IF NOT EXISTS R (") + QString::fromUtf8(kResultColumns) + QStringLiteral(")"));
    const double from = range(period).first;
    for (auto _ : state) {
        exec(raw, QStringLiteral("BEGIN"));
        exec(raw, QStringLiteral("DELETE FROM R"));
        // Several snapshots may share a document and goods item; the descending order makes the
        // first row read the one stored last.
        Statement snapshot(raw, QStringLiteral("SELECT T265, T54 FROM NowCommodity WHERE T47 = ? AND T5 = ? ORDER BY NoS DESC"));
        Statement factor(raw, QStringLiteral("SELECT T318 FROM Ji4Liang2Gui1Ge2 WHERE T5 = ? AND T17 = ?"));
        Statement insert(raw, QStringLiteral("INSERT INTO R (T49,T47,T96,T17,T22,T265,T263,T264,T254,T95) VALUES (?,?,?,?,?,?,?,?,?,?)"));
        for (const Kind& k : kKinds) {
            const QString number = QString::fromUtf8(k.number);
            const bool retail = QByteArray(k.name) == "柜台零售";
            // Result columns are 0 date, 1 number, 2 tax, 3 goods, 4 unit, 5 place, 6 quantity, 7
            // with tax, 8 without. A retail line has no tax column and selects NULL there, which
            // keeps the numbering the same for all five kinds.
            Statement lines(raw, QStringLiteral("SELECT h.T49, h.%1, %2, l.T5, l.T17, l.T22, l.%3, l.%4, l.%5 FROM %6 AS h JOIN %7 AS l "
                                                "ON l.%1 = h.%1 WHERE h.NoS >= 0 AND h.T49 >= ? AND l.T5 = 'G000007'")
                                     .arg(number, k.taxOnHeader ? QStringLiteral("h.T101") : retail ? QStringLiteral("NULL") : QStringLiteral("l.T101"),
                                          QString::fromUtf8(k.quantity), QString::fromUtf8(k.vat), QString::fromUtf8(k.plain),
                                          QString::fromUtf8(k.header),
                                          QString::fromUtf8(k.lines)));
            lines << from;
            while (lines.row()) {
                snapshot << lines.text(1) << lines.text(3);
                // Takes one row and resets straight after reading, so that the statement can be
                // bound from position 1 for the next line. A line without a snapshot gets stock 0
                // and cost 0.
                const bool found = snapshot.row();
                const double stock = found ? snapshot.number(0) : 0, cost = found ? snapshot.number(1) : 0;
                snapshot.reset();
                factor << lines.text(3) << lines.text(4);
                // Finding the unit row counts as 1 and not finding it as 0; the formula text is
                // not evaluated. That equals the fixture's formula '1', and a fixture with other
                // formulas would need them worked out here.
                const double f = factor.row() ? 1.0 : 0.0;
                factor.reset();
                // With 增值税 the amount is 117, otherwise 100; the retail NULL compares as not equal
                // and takes column 8. The last column written is then 117 - 2 * 1 * 1.5 = 114, or
                // 97 for the amount 100.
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

// The columns that cost a journal row, as the expected profit reads them with the row.
const char* kRawCosting =
    "(SELECT jet_nz(n.T54, 0) FROM NowCommodity AS n WHERE n.T47 = Jie2Suan4_Menu.T47 AND n.T5 = Jie2Suan4_Menu.T5), "
    "(SELECT h.T101 FROM Pi1Fa2Dan1Ju4 AS h WHERE h.T111 = Jie2Suan4_Menu.T47), "
    "(SELECT jet_nz(l.T19, 0) FROM Pi1Fa2Dan1Ju4_All AS l WHERE l.T111 = Jie2Suan4_Menu.T47)";

// The expected profit of a row read as "T123, T118, T99, <costing>" from column `at` on, and
// what of the settled amount it makes (a counter sale's always, a wholesale's where above 0);
// none without snapshot, or for wholesale without header or of another tax kind.
struct RawProfit {
    double invoiced = 0;
    // Empty means the row adds nothing to the settled total, which callers must test before using
    // it.
    std::optional<double> settled;
};
// Offsets from `at` are 0 kind, 1 amount, 2 quantity, 3 cost, 4 tax, 5 rate. The settled amount is
// passed apart, because one caller selects it behind these columns and the other does not need it.
std::optional<RawProfit> rawProfit(const Statement& row, int at, double settled) {
    if (row.isNull(at + 3)) return std::nullopt;
    const QString kind = row.text(at);
    // Quantity times cost, 2 * 1.5 = 3 for a row of the fixture.
    const double invoiced = row.number(at + 1), expense = row.number(at + 3) * row.number(at + 2);
    if (kind == QStringLiteral("柜台零售")) return RawProfit{invoiced - expense, invoiced - expense};
    if (kind != QStringLiteral("批发制单")) return std::nullopt;
    const QString tax = row.isNull(at + 4) ? QString() : row.text(at + 4);
    // Stays 1 for 非增值税. For 增值税 it is 1 plus the rate: 117 at 0.17 gives 117 / 1.17 - 3 = 97. A
    // missing header or another text leaves the function without a result.
    double divisor = 1;
    if (tax == QStringLiteral("增值税")) divisor = 1 + row.number(at + 5);
    else if (tax != QStringLiteral("非增值税")) return std::nullopt;
    RawProfit p{invoiced / divisor - expense, std::nullopt};
    // Tested after the expense is taken off, so a wholesale row with nothing settled gives 0 - 3
    // and adds nothing rather than a loss.
    if (settled / divisor - expense > 0) p.settled = settled / divisor - expense;
    return p;
}

// The sales status by trader: the traders, four grouped statistics, the profit pass reading each
// row's snapshot cost, header and rate with it, and each result row written.
void Raw_SalesStatus(benchmark::State& state, Period period, int rows) {
    business(rows);
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    exec(raw, QStringLiteral("CREATE TABLE IF NOT EXISTS R (") + QString::fromUtf8(kResultColumns) + QStringLiteral(")"));
    const auto [from, to] = range(period);
    for (auto _ : state) {
        exec(raw, QStringLiteral("BEGIN"));
        exec(raw, QStringLiteral("DELETE FROM R"));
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
        // Statement s fills slots 3s and 3s + 1: 0 and 1 for sales, 3 and 4 for returns, 6 and 7
        // for collections. The first alone has an open sum to keep, in slot 2.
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
            // The costing columns stand at 4 to 6, after trader, kind, amount and quantity, and
            // T119 follows at 7. Hence the call below with 1 for the kind's column and column 7 as
            // the settled amount.
            Statement rowsOf(raw, QStringLiteral("SELECT T24, T123, T118, T99, ") + QString::fromUtf8(kRawCosting) +
                                      QStringLiteral(", T119 FROM Jie2Suan4_Menu WHERE (T123 = '批发制单' OR T123 = '柜台零售') "
                                                     "AND T49 >= ?1 AND T49 <= ?2"));
            rowsOf << from << to;
            while (rowsOf.row()) {
                const auto profit = rawProfit(rowsOf, 1, rowsOf.number(7));
                if (!profit) continue;
                auto& f = figures[rowsOf.text(0)];
                f[10] += profit->invoiced;
                if (profit->settled) f[9] += *profit->settled;
            }
        }
        {
            // Takes the traders of the whole journal, not of the period, so a trader without sales
            // in the month still gets a row, with zeros.
            Statement result(raw, QStringLiteral("SELECT DISTINCT T24, T31 FROM Jie2Suan4_Menu"));
            Statement insert(raw, QStringLiteral("INSERT INTO R (T24,T31,T254,T242,T289,T275,T285,T286,T287,T288,T95,T290) "
                                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,0)"));
            while (result.row()) {
                const auto f = figures.value(result.text(0));
                // The slots follow the column list of the insert, not their own order: T254 gets
                // the sales sum in slot 1, T242 the count in slot 0, T95 the profit in slot 10.
                // The ?-less last column is the literal 0.
                insert << result.text(0) << result.text(1) << f[1] << f[0] << f[2] << f[4] << f[3] << f[7] << f[6] << f[9] << f[10];
                insert.step();
            }
        }
        exec(raw, QStringLiteral("COMMIT"));
        firstScreen(raw, QStringLiteral("SELECT T24,T31,T254,T242,T275,T285,T286,T287,T288,T289,T95,T290 FROM R"), QString());
    }
    sqlite3_close_v2(raw);
}

// ---------------------------------------------------------------- the procedures' statements

QString foldedKey(const QString& code) {
    // Makes codes that differ in case or trailing spaces the same key, such as "G1 " and "g1".
    // Leading spaces are kept, so callers that want them gone trim first.
    QString key = code.toCaseFolded();
    while (key.endsWith(QLatin1Char(' '))) key.chop(1);
    return key;
}

// A goods item's stock over the places as the layer asks it: one by one (the places listed, then
// each place's row) for the first hundred goods of a run, then every place read whole once; or,
// for the goods a run tells first when there are more than a hundred, the places read once
// keeping the rows of those goods alone.
class RawStock {
public:
    explicit RawStock(sqlite3* raw) : raw_(raw) {}
    // The goods a run asks, told first: past a hundred, the places read once for those alone.
    void expect(const QStringList& codes) {
        // A hundred codes or fewer are left to the one-by-one path. Past that, later calls to of()
        // must keep to the codes told here: any other code was passed over while reading and would
        // come back as 0.
        if (codes.size() <= 100) return;
        Wanted wanted;
        for (const QString& code : codes) {
            wanted.keys.insert(foldedKey(code.trimmed()));
            // The untrimmed code will do, since digitsOf skips everything but digits.
            wanted.digits.insert(digitsOf(code));
        }
        readPlaces(&wanted);
    }
    double of(const QString& code) {
        // Once the places have been read whole, the answers of the one-by-one stage are no longer
        // consulted.
        if (all_) return all_->value(foldedKey(code));
        auto found = one_.constFind(code);
        if (found != one_.constEnd()) return *found;
        // The 101st different code switches over: all places are read, all_ is set, and the
        // repeated call answers from it on its first line, so the recursion goes one level deep.
        if (one_.size() >= 100) {
            readPlaces(nullptr);
            return of(code);
        }
        double total = 0;
        // The places are listed afresh for each code, so with twenty of them one code costs 21
        // statements. This repeated work is the pattern being measured, and caching the list would
        // alter the comparison.
        for (const QString& place : places()) {
            Statement at(raw_, QStringLiteral("SELECT T55 FROM \"Huo4Wei4_%1\" WHERE T5 = ?").arg(place));
            at << code.trimmed();
            // Reads one row per place, so a second row of the same code in a place does not count;
            // readPlaces keeps to the same rule through `seen`.
            if (at.row()) total += at.number(0);
        }
        return *one_.insert(code, total);
    }

private:
    // The asked codes' keys, and their digits to pass over most other rows before folding them.
    struct Wanted {
        QSet<QString> keys;
        QSet<quint64> digits;
    };
    // Hashes the ASCII digits in their order and ignores other characters. Codes that differ in
    // case or spaces, like "G000007" and "g000007 ", get the same value, so no wanted row is lost.
    // Two codes that merely share it are told apart by the folded key afterwards.
    static quint64 digitsOf(const QString& code) {
        quint64 h = 14695981039346656037ull;
        for (const QChar c : code)
            if (c.unicode() >= '0' && c.unicode() <= '9') h = (h ^ c.unicode()) * 1099511628211ull;
        return h;
    }
    // With no `wanted` every row is kept, which is what of() needs for codes it has not been told.
    void readPlaces(const Wanted* wanted) {
        // Starts from an empty table, and from here on of() answers from all_ alone.
        all_.emplace();
        for (const QString& place : places()) {
            Statement rows(raw_, QStringLiteral("SELECT T5,T55 FROM \"Huo4Wei4_%1\"").arg(place));
            // New for each place: within a place the first row of a code counts, while over the
            // places the quantities add up, 10 * 5 = 50 for an item of the fixture.
            QSet<QString> seen;
            while (rows.row()) {
                const QString code = rows.text(0);
                // The cheap test comes first, sparing most rows the case folding and the string
                // lookup. It may let a wrong row through but never holds back a right one.
                if (wanted && !wanted->digits.contains(digitsOf(code))) continue;
                const QString k = foldedKey(code);
                if ((wanted && !wanted->keys.contains(k)) || seen.contains(k)) continue;
                seen.insert(k);
                (*all_)[k] += rows.number(1);
            }
        }
    }
    // Returns the Index texts, such as ID0, which are the part of the table name after
    // "Huo4Wei4_".
    QStringList places() {
        QStringList list;
        Statement rows(raw_, QStringLiteral("SELECT \"Index\" FROM Huo4Wei4"));
        while (rows.row()) list << rows.text(0);
        return list;
    }
    sqlite3* raw_;
    // Quantities by the code exactly as asked, at most a hundred entries before the switch to
    // all_.
    QHash<QString, double> one_;
    // Being set, even to an empty table, is the sign that the places have been read.
    std::optional<QHash<QString, double>> all_;
};

// The result table emptied in a transaction around `fill`, then its first screen and summary.
void rawRun(sqlite3* raw, const std::function<void()>& fill, const QString& screen, const QString& summary) {
    exec(raw, QStringLiteral("BEGIN"));
    exec(raw, QStringLiteral("DELETE FROM R"));
    fill();
    exec(raw, QStringLiteral("COMMIT"));
    firstScreen(raw, screen, summary);
}

// Every raw twin runs its fill once per iteration on its own connection, closed after the runs.
void rawRuns(benchmark::State& state, sqlite3* raw, const std::function<void()>& fill, const QString& screen, const QString& summary) {
    for (auto _ : state) rawRun(raw, fill, screen, summary);
    sqlite3_close_v2(raw);
}

// Hands out an open connection that the caller owes a close, which rawRuns does. R is created
// here, before any timing begins.
sqlite3* rawBusiness(int rows) {
    business(rows);
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    exec(raw, QStringLiteral("CREATE TABLE IF NOT EXISTS R (") + QString::fromUtf8(kResultColumns) + QStringLiteral(")"));
    return raw;
}

// The ageing by receivable trader: the open rows of no side single (the journal read for them
// only when the side's index holds any), the debit side grouped, each amount in its bucket by the
// first day of the bucket.
void Raw_Ageing(benchmark::State& state, int rows) {
    sqlite3* raw = rawBusiness(rows);
    const double today = std::floor(firstDay() + kDays);
    // The brackets are part of the text on purpose: "Sum" placed before it gives the call
    // Sum(T118-T119), and alone it is a closed expression to put inside jet_iif.
    const QString open = QStringLiteral("(T118-T119)");
    // ?1 to ?3 are today less 30, 60 and 90 days: 1 December, 1 November and 2 October 2024. A row
    // of 1 November belongs to the second bucket, as each lower bound is included. A row fills one
    // bucket and leaves NULL in the other three.
    const QString buckets = QStringLiteral("jet_iif(T49 >= ?1, %1, NULL), jet_iif(T49 >= ?2 AND T49 < ?1, %1, NULL), "
                                           "jet_iif(T49 >= ?3 AND T49 < ?2, %1, NULL), jet_iif(T49 >= ?3, NULL, %1)")
                                .arg(open);
    // Sum passes over NULL, so each bucket adds its own rows, and a bucket without rows stays NULL
    // rather than 0.
    const QString sums = QStringLiteral("Sum(jet_iif(T49 >= ?1, %1, NULL)), Sum(jet_iif(T49 >= ?2 AND T49 < ?1, %1, NULL)), "
                                        "Sum(jet_iif(T49 >= ?3 AND T49 < ?2, %1, NULL)), Sum(jet_iif(T49 >= ?3, NULL, %1))")
                             .arg(open);
    const QString isOpen = QStringLiteral(" WHERE T118 IS NOT NULL AND T119 IS NOT NULL AND T118 - T119 <> 0");
    rawRuns(
        state, raw,
        [&] {
            Statement single(raw, QStringLiteral("INSERT INTO R (T24,T31,T5,T10,T47,T86,T266,T268,T269,T270,T271) SELECT "
                                                 "T24,T31,T5,T10,T47,T86,") +
                                      open + QLatin1Char(',') + buckets + QStringLiteral(" FROM Jie2Suan4_Menu") + isOpen +
                                      QStringLiteral(" AND (T86 IS NULL OR T86 = ' ')"));
            // Two separate counts, each testing T86 for one value, rather than one joined by OR.
            // The fixture writes a caption into T86 of every row it makes, so for those rows both
            // counts are 0.
            const auto noSide = [&](const char* test) {
                Statement count(raw, QStringLiteral("SELECT Count(*) FROM Jie2Suan4_Menu WHERE ") + QString::fromUtf8(test));
                return count.row() && count.number(0) > 0;
            };
            if (noSide("T86 IS NULL") || noSide("T86 = ' '")) (single << today - 30 << today - 60 << today - 90).step();
            // The numbered parameters let each date be used several times while being bound once;
            // the caption comes fourth and so fills ?4.
            Statement grouped(raw, QStringLiteral("INSERT INTO R (T24,T31,T266,T268,T269,T270,T271) SELECT T24,T31,Sum") + open +
                                       QLatin1Char(',') + sums + QStringLiteral(" FROM Jie2Suan4_Menu") + isOpen +
                                       QStringLiteral(" AND T86 = ?4 GROUP BY T24,T31"));
            (grouped << today - 30 << today - 60 << today - 90
                     << biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T146")))
                .step();
        },
        QStringLiteral("SELECT T24,T31,T266,T268,T269,T270,T271 FROM R"), QString());
}

// The book summary: the books copied, their entries summed per book, each book's balance written.
void Raw_BookSummary(benchmark::State& state, int rows) {
    sqlite3* raw = rawBusiness(rows);
    rawRuns(
        state, raw,
        [&] {
            // Net movement per book, T146 less T147. A book without entries is missing here, and
            // value() then gives 0.
            QHash<QString, double> moved;
            Statement entries(raw, QStringLiteral("SELECT T148, Sum(T146), Sum(T147) FROM Zhang4Bu2_All GROUP BY T148"));
            while (entries.row()) moved.insert(entries.text(0), entries.number(1) - entries.number(2));
            Statement books(raw, QStringLiteral("SELECT T148,T86,T154,T96,T151,T152,T153 FROM Zhang4Bu2"));
            Statement insert(raw, QStringLiteral("INSERT INTO R (T148,T86,T154,T96,T151,T152,T153,T98,T149) VALUES (?,?,?,?,?,?,?,?,?)"));
            while (books.row()) {
                // For a generated book 100 + 125 = 225. T98 gets the movement, 225 - 100 = 125,
                // and T149 the balance.
                const double opening = books.number(2), balance = opening + moved.value(books.text(0));
                (insert << books.text(0) << books.text(1) << opening << books.text(3) << books.text(4) << books.text(5) << books.text(6)
                        << balance - opening << balance)
                    .step();
            }
        },
        QStringLiteral("SELECT * FROM R"), QStringLiteral("SELECT Count(*), Sum(T154), Sum(T98), Sum(T149) FROM R"));
}

// The subject summary: entries grouped per account, each row given its account's direction.
void Raw_SubjectSummary(benchmark::State& state, int rows) {
    sqlite3* raw = rawBusiness(rows);
    rawRuns(
        state, raw,
        [&] {
            // The comparison with ' ' also drops entries whose T150 is NULL, since NULL <> ' ' is
            // not true in SQL.
            exec(raw, QStringLiteral("INSERT INTO R (T155,T150,T146,T147,T98) SELECT T155,T150,Sum(T146),Sum(T147),"
                                     "Sum(T146)-Sum(T147) FROM Zhang4Bu2_All WHERE T150 <> ' ' GROUP BY T155,T150"));
            QHash<QString, QString> directions;
            Statement accounts(raw, QStringLiteral("SELECT \"Index\", Name, T86 FROM Zhang4Ben3"));
            while (accounts.row()) {
                // The separator keeps pairs apart that would otherwise run together, such as "1"
                // with "23" and "12" with "3". The lookup below builds the key in the same way.
                const QString k = accounts.text(0) + QChar(0x1f) + accounts.text(1);
                // The first account of a pair wins, so later duplicates do not change the
                // direction.
                if (!directions.contains(k)) directions.insert(k, accounts.text(2));
            }
            // R is read while its rows are updated. That works because the update changes neither
            // the rowid nor an index, so the scan meets each row once. A row whose account is
            // unknown keeps NULL in T86.
            Statement result(raw, QStringLiteral("SELECT rowid, T155, T150 FROM R"));
            Statement update(raw, QStringLiteral("UPDATE R SET T86 = ? WHERE rowid = ?"));
            while (result.row()) {
                const auto found = directions.constFind(result.text(1) + QChar(0x1f) + result.text(2));
                if (found != directions.constEnd()) (update << *found << result.number(0)).step();
            }
        },
        QStringLiteral("SELECT * FROM R"), QStringLiteral("SELECT Count(*), Sum(T146), Sum(T147), Sum(T98) FROM R"));
}

// A cost-profit row's signed quantity, shown amount and profit by its side: a credit comes in, a
// debit goes out and earns what it sold above its cost (when its day has a snapshot).
struct SideFigures {
    double signedQuantity = 0, shown = 0, profit = 0;
};
// Quantity 2, amount 100 and cost 1.5 on the debit side give -2, 100 and 100 - 3 = 97. A credit
// row keeps its quantity and earns nothing. A row of neither side yields three zeros, and a null
// cost yields profit 0.
SideFigures sideFigures(bool credit, bool debit, double quantity, double amount, const double* cost) {
    if (credit) return {quantity, amount, 0};
    if (debit) return {-quantity, amount, cost ? amount - quantity * *cost : 0};
    return {};
}

struct RawSnapshot {
    double cost = 0, rate = 0;
    QString unit;
};

// The snapshots of the days the journal rows of the period fall on, the first of each key.
QHash<QString, RawSnapshot> rawSnapshots(sqlite3* raw, double from, double to) {
    QHash<QString, RawSnapshot> snapshots;
    // Narrows the period to the days that really have journal rows, so that snapshots outside them
    // are not read.
    Statement span(raw, QStringLiteral("SELECT Min(T49), Max(T49) FROM Jie2Suan4_Menu WHERE NoS >= 0 AND T49 >= ? AND T49 <= ?"));
    span << from << to;
    // An aggregate gives a row even when nothing matched, so the NULL in the first column, not a
    // missing row, is what tells of an empty period.
    if (!span.row() || span.isNull(0)) return snapshots;
    Statement rows(raw, QStringLiteral("SELECT T47, T5, T49, T54, T19, T17 FROM NowCommodity WHERE T49 >= ? AND T49 <= ? "
                                       "AND T47 IS NOT NULL AND T5 IS NOT NULL"));
    rows << std::floor(span.number(0)) << std::floor(span.number(1));
    while (rows.row()) {
        // 17 significant digits write a double without loss, so two equal days give the same text
        // and different ones do not. The day is not rounded here.
        const QString k = rows.text(0) + QChar(0x1f) + rows.text(1) + QChar(0x1f) + QString::number(rows.number(2), 'g', 17);
        if (!snapshots.contains(k)) snapshots.insert(k, RawSnapshot{rows.number(3), rows.number(4), rows.text(5)});
    }
    return snapshots;
}

// Rounds the journal's day down before the lookup, so a row with a time of day still finds its
// day's snapshot. The pointer leads into the hash and is good as long as that is neither changed
// nor destroyed; null means no snapshot.
const RawSnapshot* rawSnapshotOf(const QHash<QString, RawSnapshot>& all, const QString& document, const QString& goods, double day) {
    const auto found = all.constFind(document + QChar(0x1f) + goods + QChar(0x1f) + QString::number(std::floor(day), 'g', 17));
    return found == all.constEnd() ? nullptr : &*found;
}

// The in-out-stock report: the period's journal rows summed per goods code in the program, each
// row costed at its day's snapshot, one row written per goods code with its stock.
void Raw_InOutStock(benchmark::State& state, Period period, int rows) {
    sqlite3* raw = rawBusiness(rows);
    const auto [from, to] = range(period);
    const QString debit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T146"));
    rawRuns(
        state, raw,
        [&] {
            // Built inside the timed fill, since reading the snapshots is part of the report's
            // cost.
            const auto snapshots = rawSnapshots(raw, from, to);
            RawStock stock(raw);
            struct Totals {
                QString name, unit;
                double inQuantity = 0, inAmount = 0, outQuantity = 0, outAmount = 0, sales = 0, profit = 0;
            };
            // Keeps the codes as they first come, because QHash has no order of its own and the
            // rows are to be written in that order.
            QStringList order;
            QHash<QString, Totals> goods;
            Statement journal(raw, QStringLiteral("SELECT T5,T10,T47,T49,T123,T99,T118,T86,T101 FROM Jie2Suan4_Menu WHERE NoS >= 0 "
                                                  "AND T49 >= ? AND T49 <= ? ORDER BY NoS"));
            journal << from << to;
            while (journal.row()) {
                // Rows without a goods code belong to no line of the report and are left out
                // before any figure is added.
                if (journal.isNull(0)) continue;
                const QString code = journal.text(0);
                auto t = goods.find(code);
                if (t == goods.end()) {
                    order << code;
                    t = goods.insert(code, Totals{journal.text(1), QString()});
                }
                const RawSnapshot* snapshot = rawSnapshotOf(snapshots, journal.text(2), code, journal.number(3));
                // Set again by each row, so the unit written is that of the code's last row, and
                // it becomes empty if that row has no snapshot. The name, by contrast, stays that
                // of the first row.
                t->unit = snapshot ? snapshot->unit : QString();
                const double quantity = journal.number(5), amount = journal.number(6);
                // Without a snapshot the cost is 0, yet the quantity still counts below.
                const double cost = snapshot ? quantity * snapshot->cost : 0;
                const QString kind = journal.text(4);
                // 购进制单 and 批发退回 bring goods in. Both amounts here are at cost, 3 for a row of the
                // fixture; the journal amount goes into sales, and for the outgoing kinds alone.
                if (kind == QStringLiteral("购进制单") || kind == QStringLiteral("批发退回")) {
                    t->inQuantity += quantity;
                    t->inAmount += cost;
                }
                if (kind == QStringLiteral("柜台零售") || kind == QStringLiteral("购进退出") || kind == QStringLiteral("批发制单")) {
                    t->outQuantity += quantity;
                    t->outAmount += cost;
                    t->sales += amount;
                }
                // For debit rows with a snapshot: 100 / 1.17 - 3 is about 82.47 with 增值税, and 100
                // - 3 = 97 otherwise.
                if (snapshot && journal.text(7) == debit)
                    t->profit += (journal.text(8) == QStringLiteral("增值税") ? amount / (1 + snapshot->rate) : amount) - cost;
            }
            Statement insert(raw, QStringLiteral("INSERT INTO R (T5,T10,T17,T263,T264,T261,T262,T254,T95,T55) VALUES (?,?,?,?,?,?,?,?,?,?)"));
            // The written codes are gathered first so that the stock can be told all of them in
            // one go. Codes whose quantities are both 0 are neither written nor looked up.
            QStringList written;
            for (const QString& code : order)
                if (goods[code].outQuantity != 0 || goods[code].inQuantity != 0) written << code;
            stock.expect(written);
            for (const QString& code : written) {
                const Totals& t = goods[code];
                (insert << code << t.name << t.unit << t.outQuantity << t.outAmount << t.inQuantity << t.inAmount << t.sales << t.profit
                        << stock.of(code))
                    .step();
            }
        },
        QStringLiteral("SELECT * FROM R"), QStringLiteral("SELECT Count(*), Sum(T264 - T262), Sum(T254), Sum(T95) FROM R"));
}

// The cost-profit report: each journal row of the period written with its signed quantity, its
// cost at its day's snapshot, its profit and its goods' stock.
void Raw_CostProfit(benchmark::State& state, Period period, int rows) {
    sqlite3* raw = rawBusiness(rows);
    const auto [from, to] = range(period);
    const QString debit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T146"));
    const QString credit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T147"));
    rawRuns(
        state, raw,
        [&] {
            const auto snapshots = rawSnapshots(raw, from, to);
            RawStock stock(raw);
            {
                // The codes of the period are read ahead of the rows, because expect() must know
                // them before the first of(). This block ends the statement before the main read
                // starts.
                QStringList codes;
                Statement moved(raw, QStringLiteral("SELECT DISTINCT T5 FROM Jie2Suan4_Menu WHERE NoS >= 0 AND T49 >= ? AND T49 <= ? "
                                                    "AND T5 IS NOT NULL"));
                moved << from << to;
                while (moved.row()) codes << moved.text(0);
                stock.expect(codes);
            }
            Statement insert(raw, QStringLiteral("INSERT INTO R (T5,T10,T17,T55,T274,T273,T54,T95) VALUES (?,?,?,?,?,?,?,?)"));
            Statement journal(raw, QStringLiteral("SELECT T5,T10,T47,T49,T99,T118,T86 FROM Jie2Suan4_Menu WHERE NoS >= 0 "
                                                  "AND T49 >= ? AND T49 <= ? ORDER BY NoS"));
            journal << from << to;
            while (journal.row()) {
                const QString code = journal.text(0), side = journal.text(6);
                const RawSnapshot* snapshot = rawSnapshotOf(snapshots, journal.text(2), code, journal.number(3));
                const double quantity = journal.number(4), amount = journal.number(5);
                const auto [signedQuantity, shown, profit] =
                    sideFigures(side == credit, side == debit, quantity, amount, snapshot ? &snapshot->cost : nullptr);
                // One row is bound over several statements, which works because the position is
                // kept in `insert` until step() resets it. Each branch must bind exactly one
                // value, hence null() where there is no snapshot.
                insert << code << journal.text(1);
                if (snapshot) insert << snapshot->unit;
                else insert.null();
                insert << stock.of(code) << signedQuantity << shown;
                // The cost without its sign: a debit row of -2 at 1.5 shows 3.
                if (snapshot) insert << std::fabs(signedQuantity * snapshot->cost);
                else insert.null();
                (insert << profit).step();
            }
        },
        QStringLiteral("SELECT * FROM R"), QStringLiteral("SELECT Count(*), Sum(T54), Sum(T95) FROM R"));
}

// ---------------------------------------------------------------- one-pass twins
// Beside the two reports that write from every journal row of the period, a plain program
// computing the same result table: each table read once through the SQLite API in the order it
// is stored, lookups in hash maps, the rows written through one prepared insert in one
// transaction. It leans on what the fixture guarantees (journal rows stored in their numbers'
// order, one spelling per code, one row of a code per place, whole days), which the layer may not
// assume: that is the floor the layer is held to. Its table is checked against the layer's once,
// cell for cell and row for row, before it is timed.

struct TwinSnapshot {
    double cost = 0, rate = 0;
    std::string unit;
    // Tells a snapshot whose unit is NULL from one whose unit is an empty text, since the table
    // check compares cells and the two are different cells.
    bool unitNull = true;
};

// A snapshot's key: its document, goods and whole day.
std::string twinSnapshotKey(const char* document, int documentBytes, const char* goods, int goodsBytes, double day) {
    const qint64 whole = qint64(day);
    std::string key(document, size_t(documentBytes));
    key += '\x1f';
    key.append(goods, size_t(goodsBytes));
    key.append(reinterpret_cast<const char*>(&whole), sizeof whole);
    return key;
}

// The snapshots of the period's days, the first of each key; a snapshot dated with a time of day
// finds no row.
// Over the three years every table is read whole in its stored order, the dates checked here.
std::unordered_map<std::string, TwinSnapshot> twinSnapshots(sqlite3* db, double from, double to, bool whole) {
    std::unordered_map<std::string, TwinSnapshot> snapshots;
    benchtwin::Stmt s(db, whole ? "SELECT T47, T5, T49, T54, T19, T17 FROM NowCommodity"
                                : "SELECT T47, T5, T49, T54, T19, T17 FROM NowCommodity WHERE T49 >= ? AND T49 <= ?");
    if (!whole) s.bind(1, std::floor(from)).bind(2, std::floor(to));
    while (s.row()) {
        const double day = s.number(2);
        // Applied in both cases, so the two ways of reading leave the same snapshots. A date that
        // is not a whole day is passed over, as no rounded journal day could match it.
        if (s.null(0) || s.null(1) || s.null(2) || day < std::floor(from) || day > std::floor(to) || day != std::floor(day)) continue;
        // The text is asked for before its byte count, the order in which SQLite's count belongs
        // to the UTF-8 text. The pointers last until the next row, and the key copies them first.
        const auto* document = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
        const int documentBytes = sqlite3_column_bytes(s.st, 0);
        const auto* goods = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1));
        // try_emplace leaves an existing entry alone, which gives the rule that the first snapshot
        // of a key counts.
        snapshots.try_emplace(twinSnapshotKey(document, documentBytes, goods, sqlite3_column_bytes(s.st, 1), day),
                              TwinSnapshot{s.number(3), s.number(4), s.text(5), s.null(5)});
    }
    return snapshots;
}

// The journal row's snapshot (columns: document, goods, date), or none.
const TwinSnapshot* twinSnapshotOf(const std::unordered_map<std::string, TwinSnapshot>& all, const benchtwin::Stmt& row,
                                   int document, int goods, int date) {
    // A journal row without document, goods or date has no key, so it is answered before the texts
    // are touched. The returned pointer is good for as long as the map lives.
    if (row.null(document) || row.null(goods) || row.null(date)) return nullptr;
    const auto found = all.find(twinSnapshotKey(reinterpret_cast<const char*>(sqlite3_column_text(row.st, document)),
                                                sqlite3_column_bytes(row.st, document),
                                                reinterpret_cast<const char*>(sqlite3_column_text(row.st, goods)),
                                                sqlite3_column_bytes(row.st, goods), std::floor(row.number(date))));
    return found == all.end() ? nullptr : &found->second;
}

// Every code's stock over the places.
std::unordered_map<std::string, double> twinStock(sqlite3* db) {
    // The list is read to its end first, then one table per place; a code's quantity adds up over
    // all of them under its exact spelling.
    std::vector<std::string> places;
    benchtwin::Stmt p(db, "SELECT [Index] FROM Huo4Wei4");
    while (p.row()) places.push_back("Huo4Wei4_" + p.text(0));
    std::unordered_map<std::string, double> stock;
    for (const std::string& place : places) {
        benchtwin::Stmt s(db, "SELECT T5, T55 FROM \"" + place + "\"");
        while (s.row()) stock[s.text(0)] += s.number(1);
    }
    return stock;
}

// Keeps NULL as NULL instead of turning it into an empty text, which the cell-by-cell check would
// report as a difference. The text is copied, as it belongs to the row being read.
void bindText(sqlite3_stmt* st, int i, const benchtwin::Stmt& row, int c) {
    if (row.null(c)) sqlite3_bind_null(st, i);
    else sqlite3_bind_text(st, i, reinterpret_cast<const char*>(sqlite3_column_text(row.st, c)), sqlite3_column_bytes(row.st, c),
                           SQLITE_TRANSIENT);
}

// SQLITE_STATIC copies nothing, so the snapshot map must outlive the step that writes the row;
// both twins hold it until they return.
void bindUnit(sqlite3_stmt* st, int i, const TwinSnapshot* snapshot) {
    if (!snapshot || snapshot->unitNull) sqlite3_bind_null(st, i);
    else sqlite3_bind_text(st, i, snapshot->unit.data(), int(snapshot->unit.size()), SQLITE_STATIC);
}

// 成本利润表: every journal row of the period, written as it is read.
void twinCostProfit(sqlite3* db, const std::string& out, double from, double to, bool whole) {
    const std::string debit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T146")).toStdString();
    const std::string credit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T147")).toStdString();
    // Snapshots and stock are loaded in full before the journal is opened, so that each journal
    // row costs two hash lookups and no further statement.
    const auto snapshots = twinSnapshots(db, from, to, whole);
    const auto stock = twinStock(db);
    // The insert is prepared once and reused for all rows. The table name is quoted, as it is a
    // name and cannot be bound as a parameter.
    benchtwin::Stmt insert(db, "INSERT INTO \"" + out + "\" (T5,T10,T17,T55,T274,T273,T54,T95) VALUES (?,?,?,?,?,?,?,?)");
    sqlite3_stmt* st = insert.st;
    benchtwin::exec(db, "BEGIN");
    benchtwin::exec(db, "DELETE FROM \"" + out + "\"");
    // No ORDER BY in either form: the rows come in the order the layer's table has them because
    // the fixture stored them so.
    benchtwin::Stmt j(db, whole ? "SELECT T5,T10,T47,T49,T99,T118,T86,NoS FROM Jie2Suan4_Menu"
                               : "SELECT T5,T10,T47,T49,T99,T118,T86,NoS FROM Jie2Suan4_Menu WHERE NoS >= 0 AND T49 >= ? AND T49 <= ?");
    if (!whole) j.bind(1, from).bind(2, to);
    const int number = 7;
    while (j.row()) {
        // Stands in for the WHERE of the other form, including NoS >= 0 from column 7. The two
        // conditions must be kept alike, or month and years would follow different rules.
        if (whole && (j.null(3) || j.number(3) < from || j.number(3) > to || j.number(number) < 0)) continue;
        const TwinSnapshot* snapshot = twinSnapshotOf(snapshots, j, 2, 0, 3);
        const std::string side = j.text(6);
        const double quantity = j.number(4), amount = j.number(5);
        const auto [signedQuantity, shown, profit] =
            sideFigures(side == credit, side == debit, quantity, amount, snapshot ? &snapshot->cost : nullptr);
        bindText(st, 1, j, 0);
        bindText(st, 2, j, 1);
        bindUnit(st, 3, snapshot);
        // Stays 0 for a row without a code or for a code found in no place, so the column gets a
        // number in each case and not NULL.
        double onHand = 0;
        if (!j.null(0)) {
            const auto found = stock.find(j.text(0));
            if (found != stock.end()) onHand = found->second;
        }
        sqlite3_bind_double(st, 4, onHand);
        sqlite3_bind_double(st, 5, signedQuantity);
        sqlite3_bind_double(st, 6, shown);
        if (snapshot) sqlite3_bind_double(st, 7, std::fabs(signedQuantity * snapshot->cost));
        else sqlite3_bind_null(st, 7);
        sqlite3_bind_double(st, 8, profit);
        // The result code is not looked at here; a row that was not written would show in the
        // table check that runs before the timing. sqlite3_reset keeps the bindings, which is
        // harmless because all eight are bound anew for the next row.
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    benchtwin::exec(db, "COMMIT");
}

// 进销存报表: the period's journal rows summed per code in the order the codes first come.
void twinInOutStock(sqlite3* db, const std::string& out, double from, double to, bool whole) {
    const std::string debit = biz::FieldCaption(benchsupport::session().data(), QStringLiteral("T146")).toStdString();
    const auto snapshots = twinSnapshots(db, from, to, whole);
    struct Totals {
        std::string code, name;
        bool nameNull = false;
        // Points into `snapshots`, which is const and lives to the end of the function, so no text
        // is copied per row.
        const TwinSnapshot* unit = nullptr;
        double inQuantity = 0, inAmount = 0, outQuantity = 0, outAmount = 0, sales = 0, profit = 0;
    };
    // The vector holds the order of first appearance and the map only the position, so the rows
    // can be written without sorting.
    std::vector<Totals> goods;
    std::unordered_map<std::string, size_t> positions;
    benchtwin::Stmt j(db, whole ? "SELECT T5,T10,T47,T49,T123,T99,T118,T86,T101,NoS FROM Jie2Suan4_Menu"
                               : "SELECT T5,T10,T47,T49,T123,T99,T118,T86,T101,NoS FROM Jie2Suan4_Menu WHERE NoS >= 0 AND T49 >= ? AND T49 <= ?");
    if (!whole) j.bind(1, from).bind(2, to);
    const int number = 9;
    while (j.row()) {
        if (whole && (j.null(3) || j.number(3) < from || j.number(3) > to || j.number(number) < 0)) continue;
        if (j.null(0)) continue;
        std::string code = j.text(0);
        // The next free position is offered before the push_back, so it is the index the new entry
        // will get. The map copies the code, which may then be moved into the vector.
        const auto [at, added] = positions.try_emplace(code, goods.size());
        if (added) goods.push_back({std::move(code), j.text(1), j.null(1)});
        // Good for this row alone: a later push_back may move the vector's elements.
        Totals& t = goods[at->second];
        const TwinSnapshot* snapshot = twinSnapshotOf(snapshots, j, 2, 0, 3);
        // Overwritten by each row, null included, so the last row of a code decides its unit, as
        // in the raw report.
        t.unit = snapshot;
        const double quantity = j.number(5), amount = j.number(6);
        const double cost = snapshot ? quantity * snapshot->cost : 0;
        const std::string kind = j.text(4);
        if (kind == "购进制单" || kind == "批发退回") {
            t.inQuantity += quantity;
            t.inAmount += cost;
        }
        if (kind == "柜台零售" || kind == "购进退出" || kind == "批发制单") {
            t.outQuantity += quantity;
            t.outAmount += cost;
            t.sales += amount;
        }
        if (snapshot && j.text(7) == debit) t.profit += (j.text(8) == "增值税" ? amount / (1 + snapshot->rate) : amount) - cost;
    }
    // Read after the journal pass; nothing before this needs it.
    const auto stock = twinStock(db);
    benchtwin::Stmt insert(db, "INSERT INTO \"" + out + "\" (T5,T10,T17,T263,T264,T261,T262,T254,T95,T55) VALUES (?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* st = insert.st;
    benchtwin::exec(db, "BEGIN");
    benchtwin::exec(db, "DELETE FROM \"" + out + "\"");
    for (const Totals& t : goods) {
        if (t.outQuantity == 0 && t.inQuantity == 0) continue;
        // The texts stay in `goods` until the function ends, so SQLite need not copy them.
        sqlite3_bind_text(st, 1, t.code.data(), int(t.code.size()), SQLITE_STATIC);
        if (t.nameNull) sqlite3_bind_null(st, 2);
        else sqlite3_bind_text(st, 2, t.name.data(), int(t.name.size()), SQLITE_STATIC);
        bindUnit(st, 3, t.unit);
        // In the order of the insert's columns 4 to 9, T263 to T95; the stock follows as the
        // tenth.
        const double values[] = {t.outQuantity, t.outAmount, t.inQuantity, t.inAmount, t.sales, t.profit};
        for (int i = 0; i < int(std::size(values)); ++i) sqlite3_bind_double(st, i + 4, values[i]);
        const auto found = stock.find(t.code);
        sqlite3_bind_double(st, 10, found == stock.end() ? 0.0 : found->second);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    benchtwin::exec(db, "COMMIT");
}

// The report's one-pass twin, checked once against the layer's result table of the run before
// (untimed), then timed from the state the layer's run starts in.
void Twin_Report(benchmark::State& state, const std::function<void(sqlite3*, const std::string&)>& twin, int rows) {
    business(rows);
    sqlite3* raw = openRaw(benchsupport::session().data().dataFilePath());
    // The name of the table the last layer run wrote. The Dao case of the same report and period
    // must therefore have run just before, which the order of registration provides.
    const std::string layer = benchsupport::session().workspace().currentTaskKey().toStdString();
    const std::string out = benchtwin::makeTwinTable(raw, layer, true);
    // This first run fills the table for the comparison and is not timed.
    twin(raw, out);
    const std::string difference = benchtwin::firstDifference(raw, layer, out);
    const std::string failure = "the one-pass table differs from the layer's at " + difference;
    // After SkipWithError the timed loop does not run, and TwinReporter leaves the case out, so a
    // wrong table never yields a ratio.
    if (!difference.empty()) state.SkipWithError(failure.c_str());
    // Timed on a connection of its own, as the SQLite twins are: the check left this one holding
    // the pages it read, while the layer's run begins with none of them (other connections'
    // commits since its last run have made it drop them).
    sqlite3_close_v2(raw);
    raw = openRaw(benchsupport::session().data().dataFilePath());
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<benchtwin::PeakMemory> memory(std::in_place);
        state.ResumeTiming();
        twin(raw, out);
        state.PauseTiming();
        peak = std::max(peak, memory->megabytes());
        state.ResumeTiming();
    }
    // Removes the twin's table from the business file, which the following cases go on using.
    benchtwin::exec(raw, "DROP TABLE \"" + out + "\"");
    sqlite3_close_v2(raw);
    state.counters["peak_MB"] = peak;
}

// The unsold goods: the codes moved in the period, then every other goods item written with its
// stock and its value.
void Raw_UnsoldGoods(benchmark::State& state, Period period, int rows) {
    sqlite3* raw = rawBusiness(rows);
    const auto [from, to] = range(period);
    rawRuns(
        state, raw,
        [&] {
            // expect() is not called, so the stock is asked one by one up to a hundred codes and
            // from the whole places after that.
            RawStock stock(raw);
            QSet<QString> moved;
            Statement journal(raw, QStringLiteral("SELECT DISTINCT T5 FROM Jie2Suan4_Menu WHERE NoS >= 0 AND T49 >= ? AND T49 <= ?"));
            journal << from << to;
            while (journal.row())
                if (!journal.isNull(0)) moved.insert(journal.text(0));
            Statement insert(raw, QStringLiteral("INSERT INTO R (T5,T10,T17,T55,T56,T54,T19,T97) VALUES (?,?,?,?,?,?,?,?)"));
            Statement goods(raw, QStringLiteral("SELECT T5,T10,T17,T54,T19,T97 FROM Shang1Pin3"));
            while (goods.row()) {
                const QString code = goods.text(0);
                // Comes before the stock is asked, so goods that moved in the period cost no
                // lookup.
                if (moved.contains(code)) continue;
                // For a generated item 50 in stock at 1.5 makes a value of 75.
                const double quantity = stock.of(code);
                (insert << code << goods.text(1) << goods.text(2) << quantity << quantity * goods.number(3) << goods.number(3)
                        << goods.number(4) << goods.text(5))
                    .step();
            }
        },
        QStringLiteral("SELECT * FROM R"), QStringLiteral("SELECT Count(*), Sum(T56) FROM R"));
}

// `where` carries the parameters and `bind` fills them, so the caller decides on both. The kind
// stands in column 0, and the settled amount is passed as 0 because just the invoiced part is
// added up.
double rawExpectedProfit(sqlite3* raw, const QString& where, const std::function<void(Statement&)>& bind) {
    Statement rows(raw, QStringLiteral("SELECT T123, T118, T99, ") + QString::fromUtf8(kRawCosting) +
                            QStringLiteral(" FROM Jie2Suan4_Menu WHERE ") + where);
    bind(rows);
    double total = 0;
    while (rows.row())
        if (const auto p = rawProfit(rows, 0, 0)) total += p->invoiced;
    return total;
}

// The five comparison periods of today (the day after the data).
QList<std::pair<double, double>> comparisonPeriods() {
    const QDate today = runtime::dateFromSerial(firstDay() + kDays);
    QList<std::pair<double, double>> serials;
    // GetComparisonPeriod counts from 1 to 5 while the returned list counts from 0, so the
    // callers' index 0 is period 1.
    for (int k = 1; k <= 5; ++k) {
        const biz::ComparisonPeriod p = biz::GetComparisonPeriod(k, today);
        serials << std::pair{runtime::serialFromDate(p.firstDay), runtime::serialFromDate(p.lastDay)};
    }
    return serials;
}

// The business overview: per period the sums of the journal's kinds, the expected profit row by
// row, the stock-taking and loss totals, and in the first the stock value of every goods item.
void Raw_BusinessOverview(benchmark::State& state, int rows) {
    sqlite3* raw = rawBusiness(rows);
    // Worked out once before the runs; the dates depend on the fixed today and not on the data.
    const auto periods = comparisonPeriods();
    rawRuns(
        state, raw,
        [&] {
            Statement insert(raw, QStringLiteral("INSERT INTO R (T135,T254,T14,T275,T95,T276,T277,T278,T56,T161) "
                                                 "VALUES (?,?,?,?,?,?,?,?,?,?)"));
            const QString within = QStringLiteral(" T49 >= ?1 AND T49 <= ?2");
            // Ends in AND and `within` begins with a space, so the two join into one condition.
            // The brackets keep the OR from reaching over the dates.
            const QString sales = QStringLiteral("(T123 = '柜台零售' OR T123 = '批发制单') AND");
            // Reads up to two sums, the size of the array it returns. A period without rows gives
            // NULL, which number() turns into 0, so callers need no test.
            const auto sum = [&](const QString& sql, double from, double to, int columns = 1) {
                Statement st(raw, sql);
                st << from << to;
                std::array<double, 2> v{0, 0};
                if (st.row())
                    for (int c = 0; c < columns; ++c) v[size_t(c)] = st.number(c);
                return v;
            };
            for (int k = 0; k < 5; ++k) {
                const auto [from, to] = periods.at(k);
                const auto salesSums = sum(QStringLiteral("SELECT Sum(T118), Sum(T118-T119) FROM Jie2Suan4_Menu WHERE ") + sales + within,
                                           from, to, 2);
                const double returns = sum(QStringLiteral("SELECT Sum(T118) FROM Jie2Suan4_Menu WHERE T123 = '批发退回' AND") + within, from, to)[0];
                const double profit = rawExpectedProfit(raw, sales + within, [&](Statement& st) { st << from << to; });
                const double purchases = sum(QStringLiteral("SELECT Sum(T118) FROM Jie2Suan4_Menu WHERE T123 = '购进制单' AND") + within, from, to)[0];
                const double back = sum(QStringLiteral("SELECT Sum(T118) FROM Jie2Suan4_Menu WHERE T123 = '购进退出' AND") + within, from, to)[0];
                const double open = sum(QStringLiteral("SELECT Sum(T118-T119) FROM Jie2Suan4_Menu WHERE (T123 = '购进退出' OR T123 = '购进制单') AND") +
                                            within, from, to)[0];
                double value = 0;
                // The stock does not depend on the period, so its value is computed for the first
                // row and stays 0 in the other four. Over the 10,000 goods of the smaller fixture
                // it is 10,000 * 75 = 750,000.
                if (k == 0) {
                    RawStock stock(raw);
                    Statement goods(raw, QStringLiteral("SELECT T5, T54 FROM Shang1Pin3"));
                    while (goods.row()) value += stock.of(goods.text(0)) * goods.number(1);
                }
                const double counted = sum(QStringLiteral("SELECT Sum(T75) FROM Pian2Dian3Dan2 WHERE") + within, from, to)[0];
                const double lossGain = sum(QStringLiteral("SELECT Sum(T163) FROM Sun3Yi4Dan1 WHERE") + within, from, to)[0];
                (insert << QString::number(k) << salesSums[0] << salesSums[1] << returns << profit << purchases << back << open << value
                        << counted + lossGain)
                    .step();
            }
        },
        QStringLiteral("SELECT * FROM R"), QString());
}

// The stock structure: every goods item with its stock, its share, its open amounts and its sales
// rate, the sums per code from one grouped statement, each row written.
void Raw_StockStructure(benchmark::State& state, Period period, int rows) {
    sqlite3* raw = rawBusiness(rows);
    const double from = range(period).first;
    // Both ends count: from 30 November to 31 December is 32 days for the month, and 1096 for the
    // three years.
    const double days = std::floor(firstDay() + kDays) - std::floor(from) + 1;
    rawRuns(
        state, raw,
        [&] {
            RawStock stock(raw);
            Statement count(raw, QStringLiteral("SELECT Count(*) FROM Huo4Wei4"));
            const double places = count.row() ? count.number(0) : 0;
            // The total value is needed for each row's share, so the goods are gone through once
            // here and a second time for writing. The second pass finds the stock already in
            // memory.
            double total = 0;
            QHash<QString, double> prices;
            Statement goods(raw, QStringLiteral("SELECT T5, T54 FROM Shang1Pin3"));
            while (goods.row()) {
                total += stock.of(goods.text(0)) * goods.number(1);
                if (!prices.contains(goods.text(0))) prices.insert(goods.text(0), goods.number(1));
            }
            QHash<QString, double> opens, solds;
            // The plus sign before T5 makes it an expression, which keeps SQLite from grouping by
            // way of an index on T5. Quantities of the other kinds become NULL there and are
            // passed over by Sum.
            Statement perCode(raw, QStringLiteral("SELECT T5, Sum(T118 - T119), Sum(jet_iif(T123 = '批发制单' OR T123 = '柜台零售', T99, NULL)) "
                                                  "FROM Jie2Suan4_Menu WHERE T5 IS NOT NULL AND T49 >= ? GROUP BY +T5"));
            perCode << from;
            while (perCode.row()) {
                opens.insert(foldedKey(perCode.text(0)), perCode.number(1));
                // A code without sales in the period is left out and later reads as 0, which leads
                // to the zero rate below.
                if (!perCode.isNull(2)) solds.insert(foldedKey(perCode.text(0)), perCode.number(2));
            }
            Statement result(raw, QStringLiteral("SELECT T5, T10 FROM Shang1Pin3 WHERE NoS >= 0"));
            Statement insert(raw, QStringLiteral("INSERT INTO R (T5,T10,T55,T56,T258,T279,T282,T280,T283,T284) "
                                                 "VALUES (?,?,?,?,?,?,?,?,?,?)"));
            while (result.row()) {
                const QString code = result.text(0);
                const double quantity = stock.of(code), value = quantity * prices.value(code);
                // Sales per day and stock per place. With 50 in stock over 20 places the second is
                // 2.5.
                const double rate = solds.value(foldedKey(code)) / days, perPlace = quantity / places;
                insert << code << result.text(1) << quantity << value << value / total << opens.value(foldedKey(code)) + value << rate
                       << perPlace;
                // A rate of 0 would divide by zero, so both columns get 0. Otherwise, with 8 sold
                // in 32 days, the rate is 0.25 and the columns are 2.5 / 0.25 = 10 and 365 / 2.5 /
                // 0.25 = 584.
                if (rate == 0) insert << 0.0 << 0.0;
                else insert << perPlace / rate << 365 / perPlace / rate;
                insert.step();
            }
        },
        QStringLiteral("SELECT * FROM R"), QString());
}

// The same-period comparison by trader of the sales amount: the traders of the journal, each
// summed over the five periods.
void Raw_SamePeriod(benchmark::State& state, int rows) {
    sqlite3* raw = rawBusiness(rows);
    const auto periods = comparisonPeriods();
    rawRuns(
        state, raw,
        [&] {
            // The traders are put into R first and their figures added by update, so one insert
            // gives the rows and the loop fills them in.
            exec(raw, QStringLiteral("INSERT INTO R (T24,T31) SELECT DISTINCT T24,T31 FROM Jie2Suan4_Menu"));
            Statement result(raw, QStringLiteral("SELECT rowid, T24 FROM R"));
            // Run once per trader and period: 500 traders and five periods make 2500 queries,
            // which is the main cost of this report.
            Statement sum(raw, QStringLiteral("SELECT Sum(T118) FROM Jie2Suan4_Menu WHERE (T123 = '柜台零售' OR T123 = '批发制单') AND "
                                              "T24 = ? AND T49 >= ? AND T49 <= ?"));
            // The column order T291, T295, T292, T293, T294 follows the list of periods; the sixth
            // value is the row id.
            Statement update(raw, QStringLiteral("UPDATE R SET T291 = ?, T295 = ?, T292 = ?, T293 = ?, T294 = ? WHERE rowid = ?"));
            while (result.row()) {
                for (const auto& [from, to] : periods) {
                    sum << result.text(1) << from << to;
                    const bool found = sum.row();
                    const double figure = found ? sum.number(0) : 0;
                    // Needed before the next period binds, because row() leaves the statement
                    // standing on its row.
                    sum.reset();
                    // Adds one figure per period to the same pending update, which runs after the
                    // fifth when the row id has been bound as well.
                    update << figure;
                }
                (update << result.number(0)).step();
            }
        },
        QStringLiteral("SELECT T24,T31,T291,T295,T292,T293,T294 FROM R"), QString());
}

// Gives names such as "Dao_SalesStatus_month_100k" and "Raw_Ageing_1000k". The part after the side
// must be the same for all sides, since it is how the reporters pair the cases.
QString caseName(const char* side, const char* label, Period p, int rows) {
    return QStringLiteral("%1_%2%3_%4k")
        .arg(QString::fromLatin1(side), QString::fromLatin1(label),
             p == Period::Month ? QStringLiteral("_month") : p == Period::Years ? QStringLiteral("_years") : QString())
        .arg(rows / 1000);
}

// The order of registration is the order of running. Sizes are outermost, so each business is
// built once and the folder changes once. Within a report and period Dao comes first, then Raw,
// then Twin, because the twin compares itself with the table Dao has just left.
void registerAll() {
    for (int rows : {100000, 1000000}) {
        for (const Report& r : kReports) {
            // Reports with a date run twice, over the month and over the years; the others run
            // once.
            const QList<Period> periods = r.from || r.range ? QList<Period>{Period::Month, Period::Years} : QList<Period>{Period::None};
            for (Period p : periods) {
                // A single iteration, as one run over the large business already takes long enough
                // to measure.
                const auto setUp = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(1); };
                const auto add = [&](const char* side, std::function<void(benchmark::State&)> run) {
                    const std::string name = caseName(side, r.label, p, rows).toStdString();
                    // The lambda holds its own copy of `run`, because the benchmark starts after
                    // registerAll has returned.
                    setUp(benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& state) { run(state); }));
                };
                // Points into the static kReports array, so it is still good when the benchmark
                // runs.
                const Report* report = &r;
                add("Dao", [=](benchmark::State& s) { Dao_Report(s, report, p, rows); });
                // A report has its twin either in kGrouped or in one of the label tests below; a
                // label found in neither is measured without a raw pair.
                for (const Grouped& g : kGrouped)
                    if (QByteArray(g.label) == r.label) {
                        const Grouped* grouped = &g;
                        add("Raw", [=](benchmark::State& s) { Raw_Grouped(s, grouped, p, rows); });
                    }
                if (QByteArray(r.label) == "GoodsLedger") add("Raw", [=](benchmark::State& s) { Raw_GoodsLedger(s, p, rows); });
                if (QByteArray(r.label) == "SalesStatus") add("Raw", [=](benchmark::State& s) { Raw_SalesStatus(s, p, rows); });
                const QByteArray label(r.label);
                if (label == "Ageing") add("Raw", [=](benchmark::State& s) { Raw_Ageing(s, rows); });
                if (label == "BookSummary") add("Raw", [=](benchmark::State& s) { Raw_BookSummary(s, rows); });
                if (label == "SubjectSummary") add("Raw", [=](benchmark::State& s) { Raw_SubjectSummary(s, rows); });
                if (label == "InOutStock") add("Raw", [=](benchmark::State& s) { Raw_InOutStock(s, p, rows); });
                if (label == "CostProfit") add("Raw", [=](benchmark::State& s) { Raw_CostProfit(s, p, rows); });
                // The names of a structured binding cannot be captured directly in C++17, hence
                // the `from = from` in the lambdas below.
                const auto [from, to] = range(p);
                // The years cover the whole journal, so the twins then read the tables without a
                // WHERE.
                const bool whole = p == Period::Years;
                if (label == "InOutStock")
                    add("Twin", [=, from = from, to = to](benchmark::State& s) {
                        Twin_Report(s, [=](sqlite3* db, const std::string& out) { twinInOutStock(db, out, from, to, whole); }, rows);
                    });
                if (label == "CostProfit")
                    add("Twin", [=, from = from, to = to](benchmark::State& s) {
                        Twin_Report(s, [=](sqlite3* db, const std::string& out) { twinCostProfit(db, out, from, to, whole); }, rows);
                    });
                if (label == "UnsoldGoods") add("Raw", [=](benchmark::State& s) { Raw_UnsoldGoods(s, p, rows); });
                if (label == "BusinessOverview") add("Raw", [=](benchmark::State& s) { Raw_BusinessOverview(s, rows); });
                if (label == "StockStructure") add("Raw", [=](benchmark::State& s) { Raw_StockStructure(s, p, rows); });
                if (label == "SamePeriod") add("Raw", [=](benchmark::State& s) { Raw_SamePeriod(s, rows); });
            }
        }
    }
}

// After the runs, beside the layer/SQLite pairs: each report with a one-pass twin, the layer
// against it, and the peak memory of each.
class TwinReporter : public PairedRatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Failed runs, such as a twin whose table differed, and aggregate rows are not kept,
            // so neither can enter the table of ratios.
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const auto peak = r.counters.find("peak_MB");
            // function_name is the registered name without the suffix for the iteration count, so
            // cutting off the prefix is enough to find the partner. The time is in milliseconds,
            // the unit registerAll sets.
            runs_[r.run_name.function_name] = {r.GetAdjustedRealTime(), peak == r.counters.end() ? 0.0 : peak->second.value};
        }
        PairedRatioReporter::ReportRuns(runs);
    }

    void Finalize() override {
        // The base class prints its layer/SQLite pairs first, and this table follows them.
        PairedRatioReporter::Finalize();
        bool header = false;
        for (const auto& [name, twin] : runs_) {
            // rfind with position 0 tests whether the name begins with "Twin_". The prefix is five
            // characters long, which is where substr(5) comes from.
            if (name.rfind("Twin_", 0) != 0) continue;
            const auto layer = runs_.find("Dao_" + name.substr(5));
            // A twin whose layer run is absent is passed over, and a time of 0 would make the
            // ratio meaningless.
            if (layer == runs_.end() || twin.first <= 0) continue;
            // Printed before the first pair that is found, so a run filtered to other cases shows
            // no empty table.
            if (!header) std::printf("\n%-32s %10s %10s %7s %9s %9s\n", "layer / one pass", "layer ms", "1-pass ms", "ratio", "layer MB", "1-pass MB");
            header = true;
            std::printf("%-32s %10.1f %10.1f %7.2f %9.1f %9.1f\n", name.substr(5).c_str(), layer->second.first, twin.first,
                        layer->second.first / twin.first, layer->second.second, twin.second);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::pair<double, double>> runs_;  // milliseconds, peak MB
};

}  // namespace

int main(int argc, char** argv) {
    // Static, so it exists for as long as the benchmark library holds its address.
    static TwinReporter reporter;
    registerAll();
    return benchsupport::runBenchmarksOnceInOrder(
        argc, argv,
        [] {
            // The folder must be closed before the businesses go, since destroying one deletes its
            // directory and the open database lies in it. When no case has run, openSize is 0 and
            // there is nothing to close.
            if (openSize) closeProgramFolder();
            businesses().clear();
        },
        &reporter);
}
