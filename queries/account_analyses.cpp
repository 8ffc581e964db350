#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/goods_stock.h"
#include "queries/account_reports.h"
#include "queries/comparison_period.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/query_view.h"
#include "queries/result_rows.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/task_kinds.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace biz {

using runtime::Variant;

namespace {

double number(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// The first value of an aggregate statement over the period.
Variant aggregate(dao::Database& db, const QString& sql, const QList<Variant>& parameters) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, parameters);
    return rs->Fields(0).Value();
}

// The days of the journal rows a clause selects (of its rows numbered from 0), and whether they
// are every dated row of the journal. Each end is asked alone: the engine finds it at its end of
// the dates' index rather than reading every row of the period.
struct JournalSpan {
    Variant first, last;
    bool everyRow = false;  // a clause of dates, so not of the rows without one

    JournalSpan(dao::Database& db, const QueryClause& clause) {
        const auto end = [&](const char* aggregate, const QueryClause& within) {
            return db.OpenRecordset(QStringLiteral("Select %1(T49) From Jie2Suan4_Menu Where NoS >= 0").arg(QLatin1String(aggregate)) +
                                        within.text,
                                    dao::dbOpenForwardOnly, 0, within.parameters)
                ->Fields(0)
                .Value();
        };
        first = end("Min", clause);
        last = end("Max", clause);
        // The clause is a range of dates: holding the journal's first and last day, it holds
        // every day between them.
        everyRow = !clause.isEmpty() && !first.isNull() && !last.isNull() && first.toDate() == end("Min", {}).toDate() &&
                   last.toDate() == end("Max", {}).toDate();
    }
};

// The period's journal rows in the order of their numbers, `columns` first, each handed to
// `take`. The journal writes its rows in that order, so they are taken as they come rather than
// sorted first; a row out of order has them taken again sorted, after `restart`. A period of
// every dated row reads the table whole in its stored order, not through the dates' index.
void forJournalRows(dao::Database& db, const QueryClause& clause, const JournalSpan& span, const QString& columns,
                    const std::function<void()>& restart, const std::function<void(dao::Recordset&)>& take) {
    const QString select = QStringLiteral("Select ") + columns + QStringLiteral(",NoS,T49 From Jie2Suan4_Menu Where NoS >= 0");
    const QueryClause within = span.everyRow ? QueryClause{} : clause;
    {
        auto rows = db.OpenRecordset(select + within.text, dao::dbOpenForwardOnly, 0, within.parameters);
        const int number = rows->FieldCount() - 2;
        double last = -1;
        bool ordered = true;
        for (; !rows->Eof(); rows->MoveNext()) {
            if (span.everyRow && rows->Fields(number + 1).Value().isNull()) continue;  // no day: outside any period
            const double n = rows->Fields(number).Value().toDouble();
            if (n <= last) {
                ordered = false;
                break;
            }
            last = n;
            take(*rows);
        }
        if (ordered) return;
    }
    restart();
    auto rows = db.OpenRecordset(select + clause.text + QStringLiteral(" Order By NoS"), dao::dbOpenForwardOnly, 0, clause.parameters);
    for (; !rows->Eof(); rows->MoveNext()) take(*rows);
}

// The snapshot a journal row was posted with: the first of its document, goods and day; a row
// without one has none (never the previous row's). The snapshots of the days a run's journal rows
// fall on are read in one statement at the start, not looked up one per row.
class SnapshotLookup {
public:
    // Kept small, its unit by number: a run over the years holds a snapshot per journal row,
    // and a unit Variant in each took more than the rest of the snapshot and its key together.
    struct Snapshot {
        double cost = 0;
        double rate = 0;
        qint32 unit = -1;  // in units_; -1 for none
    };

    // The snapshots dated within the days of the journal rows of the span.
    SnapshotLookup(dao::Database& db, const JournalSpan& span) {
        if (span.first.isNull() || span.last.isNull()) return;
        const double from = std::floor(span.first.toDate()), to = std::floor(span.last.toDate());
        // Days that hold every snapshot (a run over all the years) read the table whole in its
        // stored order, not row by row through the dates' index; the first of a key is the same.
        const auto snapshotEnd = [&](const char* aggregate) {
            return db.OpenRecordset(QStringLiteral("Select %1(T49) From NowCommodity").arg(QLatin1String(aggregate)), dao::dbOpenForwardOnly)
                ->Fields(0)
                .Value();
        };
        const Variant oldest = snapshotEnd("Min"), newest = snapshotEnd("Max");
        const bool whole = !oldest.isNull() && oldest.toDate() >= from && newest.toDate() <= to;
        auto rs = whole ? db.OpenRecordset(QStringLiteral("Select T47, T5, T49, T54, T19, T17 From NowCommodity"), dao::dbOpenForwardOnly)
                        : db.OpenRecordset(QStringLiteral("Select T47, T5, T49, T54, T19, T17 From NowCommodity Where T49 >= ? And T49 <= ? "
                                                          "And T47 Is Not Null And T5 Is Not Null"),
                                           dao::dbOpenForwardOnly, 0, {Variant::date(from), Variant::date(to)});
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant date = rs->Fields(2).Value();
            if (whole && (date.isNull() || rs->Fields(0).Value().isNull() || rs->Fields(1).Value().isNull())) continue;
            // A snapshot dated with a time of day is found by no row's day.
            const std::optional<qint32> day = wholeDay(date.toDate());
            if (!day) continue;
            const Key k{documents_.of(runtime::CStr(rs->Fields(0).Value()), true),
                        goods_.of(runtime::CStr(rs->Fields(1).Value()), true), *day};
            const qsizetype known = cache_.size();
            Snapshot& snapshot = cache_[k];
            if (cache_.size() == known) continue;  // the first of its key counts
            snapshot = Snapshot{number(rs->Fields(3).Value()), number(rs->Fields(4).Value()), units_.of(rs->Fields(5).Value())};
        }
    }

    // The unit a snapshot names, Null for none or no snapshot.
    Variant unitOf(const Snapshot* snapshot) const { return snapshot ? units_.at(snapshot->unit) : Variant::null(); }

    const Snapshot* find(const Variant& document, const Variant& goods, const Variant& date) const {
        if (document.isNull() || goods.isNull() || date.isNull() || cache_.isEmpty()) return nullptr;
        const std::optional<qint32> day = wholeDay(std::floor(date.toDate()));
        const qint32 d = documents_.of(runtime::CStr(document), false), g = goods_.of(runtime::CStr(goods), false);
        if (!day || d < 0 || g < 0) return nullptr;
        const auto found = cache_.constFind(Key{d, g, *day});
        return found == cache_.constEnd() ? nullptr : &*found;
    }

private:
    // The documents and goods by number, each text folded as the database compares it ("g1"
    // finds "G1 ") once per spelling met rather than once per row: the lookups of a run number
    // in the million, their texts in the thousands.
    class Numbers {
    public:
        // The number of a text; -1 for one never added when `add` is false. Every text is added
        // before the first is asked without.
        qint32 of(const QString& text, bool add) const {
            if (hasLast_ && text == last_) return lastNumber_;
            auto spelt = spellings_.constFind(text);
            if (spelt == spellings_.constEnd()) {
                const QString key = dao::TextKey(text);
                auto found = numbers_.constFind(key);
                if (found != numbers_.constEnd()) spelt = spellings_.insert(text, *found);
                else if (add) spelt = spellings_.insert(text, *numbers_.insert(key, qint32(numbers_.size())));
                else spelt = spellings_.insert(text, -1);  // asked only once all are added
            }
            hasLast_ = true;
            last_ = text;
            lastNumber_ = *spelt;
            return lastNumber_;
        }

    private:
        mutable QHash<QString, qint32> numbers_, spellings_;
        mutable QString last_;  // the rows of a document come together
        mutable qint32 lastNumber_ = -1;
        mutable bool hasLast_ = false;
    };
    // The units a run's snapshots name, each kept once and numbered in the order met.
    class Units {
    public:
        qint32 of(const Variant& unit) {
            if (unit.isNull()) return -1;
            const QString text = runtime::CStr(unit);
            auto found = numbers_.constFind(text);
            if (found == numbers_.constEnd()) {
                found = numbers_.insert(text, qint32(values_.size()));
                values_ << unit;
            }
            return *found;
        }
        Variant at(qint32 number) const { return number < 0 ? Variant::null() : values_.at(number); }

    private:
        QHash<QString, qint32> numbers_;
        QList<Variant> values_;
    };
    struct Key {
        qint32 document, goods, day;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.document, k.goods, k.day); }
    };
    // A date serial's whole day, or none for a day with a time part or beyond any date.
    static std::optional<qint32> wholeDay(double day) {
        if (day != std::floor(day) || std::fabs(day) > 1e9) return std::nullopt;
        return qint32(day);
    }
    Numbers documents_, goods_;
    Units units_;
    QHash<Key, Snapshot> cache_;
};

// The stock of a goods item over all places, asked once per goods item in a run. Past a few
// goods the places are read whole once instead: each lookup by code costs a statement per place.
class StockLookup {
public:
    StockLookup(PlaceLookupCache& places, dao::Database& business) : places_(places), business_(business) {}

    // The goods a run is going to ask: past a few, the places are read once for those goods
    // alone, so that a month's report keeps the totals of the month's goods, not of every code.
    void expect(const QStringList& goods) {
        if (all_ || goods.size() <= kOneByOne) return;
        all_ = SumGoodsStockOf(business_, goods);
        for (const QString& code : goods) expected_.insert(GoodsStockKey(code));
    }

    // Every code is going to be asked, more than a few of them: the places are read whole once,
    // with nothing to leave out.
    void expectEvery() {
        all_ = SumAllGoodsStock(business_);
        expected_.clear();
        known_.clear();
    }

    double of(const QString& goods) {
        if (all_) {
            // A report asks once per row: each spelling's key is made once.
            const auto known = known_.constFind(goods);
            if (known != known_.constEnd()) return *known;
            const QString key = GoodsStockKey(goods);
            if (expected_.isEmpty() || expected_.contains(key)) {
                const auto total = all_->constFind(key);
                return *known_.insert(goods, total == all_->constEnd() ? 0.0 : total->toDouble());
            }
            all_.reset();  // a code not announced: asked as though nothing had been read
            expected_.clear();
            known_.clear();
        }
        auto found = cache_.constFind(goods);
        if (found == cache_.constEnd()) {
            if (cache_.size() >= kOneByOne) {
                all_ = SumAllGoodsStock(business_);
                return of(goods);
            }
            found = cache_.insert(goods, SumGoodsStock(places_, business_, goods));
        }
        return *found;
    }

    static constexpr int kOneByOne = 100;

private:
    PlaceLookupCache& places_;
    dao::Database& business_;
    QHash<QString, double> cache_;
    std::optional<QHash<QString, Variant>> all_;
    QSet<QString> expected_;  // the codes all_ was read for; empty when it holds every code
    QHash<QString, double> known_;  // what all_ gave, by the spelling asked
};

}  // namespace

namespace {

// What costs a journal row (of `Jie2Suan4_Menu`), read with the row itself: its snapshot's cost
// (0 for a snapshot without one, Null for no snapshot), and for a wholesale document its header's
// tax kind and its first line's rate. Each is the first row of its key, as a lookup of its own
// would give.
const QString kCostingColumns = QStringLiteral(
    "(Select Nz(n.T54, 0) From NowCommodity As n Where n.T47 = Jie2Suan4_Menu.T47 And n.T5 = Jie2Suan4_Menu.T5) As SC, "
    "(Select h.T101 From Pi1Fa2Dan1Ju4 As h Where h.T111 = Jie2Suan4_Menu.T47) As TK, "
    "(Select Nz(l.T19, 0) From Pi1Fa2Dan1Ju4_All As l Where l.T111 = Jie2Suan4_Menu.T47) As TR");

struct Profit {
    double invoiced = 0;
    std::optional<double> settled;  // only where the settled part exceeds the cost
};

// The expected profit of one sales row of the journal read with kCostingColumns: on the amount
// invoiced and on the amount settled so far, each less the row's quantity at the cost of the
// snapshot of its own document and goods. None for a row without snapshot, and for a wholesale
// row without header or of a tax kind other than the two.
std::optional<Profit> profitOf(dao::Recordset& row, double settled) {
    const Variant cost = row.Value(QStringLiteral("SC"));
    if (cost.isNull()) return std::nullopt;
    const QString kind = runtime::CStr(row.Value(field::documentKind));
    const double invoiced = number(row.Value(field::amountDue));
    const double expense = number(cost) * number(row.Value(field::quantity));
    if (kind == kindName(TaskKindId::CounterRetail)) return Profit{invoiced - expense, invoiced - expense};
    if (kind != kindName(TaskKindId::WholesaleDocument)) return std::nullopt;
    const Variant taxKind = row.Value(QStringLiteral("TK"));
    const QString tax = taxKind.isNull() ? QString() : runtime::CStr(taxKind);
    double divisor = 1;
    if (tax == QStringLiteral("增值税")) divisor = 1 + number(row.Value(QStringLiteral("TR")));
    else if (tax != QStringLiteral("非增值税")) return std::nullopt;
    Profit p{invoiced / divisor - expense, std::nullopt};
    if (settled / divisor - expense > 0) p.settled = settled / divisor - expense;
    return p;
}

}  // namespace

double SumExpectedProfit(dao::Database& db, const QString& where, const QList<Variant>& parameters) {
    double total = 0;
    auto rows = db.OpenRecordset(QStringLiteral("Select T123, T118, T99, ") + kCostingColumns +
                                     QStringLiteral(" From Jie2Suan4_Menu Where ") + where,
                                 dao::dbOpenForwardOnly, 0, parameters);
    for (; !rows->Eof(); rows->MoveNext())
        if (const auto profit = profitOf(*rows, 0)) total += profit->invoiced;
    return total;
}

// Per value of the picked dimension found anywhere in the journal (fallback goods): its sales in
// the period and what of them is open, its returns (a counter-retail line of negative quantity is
// a return, not a sale too), its collections, its margin on what is settled and its expected
// profit, and the days since its first sale. A value that is Null matches the rows where it is
// Null; a pair (code and name) gets the figures of its code.
void SalesStatusAnalysis(QueryRun& run) {
    const ReportDimension d = readReportDimension(run, QStringLiteral("商品"));
    const QString columns = d.columns.join(QLatin1Char(','));
    const QString column = d.columns.first();
    const QueryClause dates = reportDateClause(run);
    const double today = std::floor(runtime::Date().toDate());
    const Variant wholesale(kindName(TaskKindId::WholesaleDocument));
    const Variant retail(kindName(TaskKindId::CounterRetail));
    const Variant wholesaleReturn(kindName(TaskKindId::WholesaleReturn));
    struct Figures {
        double sales = 0, count = 0, unpaid = 0, returns = 0, returnCount = 0, collected = 0, collections = 0, margin = 0,
               profit = 0;
        int days = 0;
    };
    const auto groupOf = [](const Variant& v) { return v.isNull() ? QString(QChar(0)) : QStringLiteral("=") + runtime::CStr(v); };
    run.refill([&] {
        dao::Database& db = run.db();
        QHash<QString, Figures> figures;
        const QString grouped = QStringLiteral(" From Jie2Suan4_Menu Where ");
        const QString byGroup = dates.text + QStringLiteral(" Group By ") + column;
        {
            auto rs = db.OpenRecordset(QStringLiteral("Select ") + column +
                                           QStringLiteral(" As V, Count(*) As C, Sum(T118) As S, Sum(T118-T119) As U, Min(T49) As F") +
                                           grouped + QStringLiteral("(T123 = ? Or (T123 = ? And (T99 >= 0 Or T99 Is Null)))") + byGroup,
                                       dao::dbOpenForwardOnly, 0, QList<Variant>{wholesale, retail} + dates.parameters);
            for (; !rs->Eof(); rs->MoveNext()) {
                Figures& f = figures[groupOf(rs->Value(QStringLiteral("V")))];
                f.count = number(rs->Value(QStringLiteral("C")));
                f.sales = number(rs->Value(QStringLiteral("S")));
                f.unpaid = number(rs->Value(QStringLiteral("U")));
                const Variant first = rs->Value(QStringLiteral("F"));
                // Kept as a 16-bit count: a first sale further away than it holds shows its limit.
                if (!first.isNull()) f.days = int(std::clamp(today - std::floor(first.toDate()), -32768.0, 32767.0));
            }
        }
        {
            auto rs = db.OpenRecordset(QStringLiteral("Select ") + column + QStringLiteral(" As V, Count(*) As C, Sum(T118) As S") +
                                           grouped + QStringLiteral("(T123 = ? Or (T123 = ? And T99 < 0))") + byGroup,
                                       dao::dbOpenForwardOnly, 0, QList<Variant>{wholesaleReturn, retail} + dates.parameters);
            for (; !rs->Eof(); rs->MoveNext()) {
                Figures& f = figures[groupOf(rs->Value(QStringLiteral("V")))];
                f.returnCount = number(rs->Value(QStringLiteral("C")));
                f.returns = number(rs->Value(QStringLiteral("S")));
            }
        }
        {
            auto rs = db.OpenRecordset(QStringLiteral("Select ") + column + QStringLiteral(" As V, Count(*) As C, Sum(T119) As S") +
                                           grouped + QStringLiteral("T123 = ? And T119 > 0") + byGroup,
                                       dao::dbOpenForwardOnly, 0, QList<Variant>{wholesale} + dates.parameters);
            for (; !rs->Eof(); rs->MoveNext()) {
                Figures& f = figures[groupOf(rs->Value(QStringLiteral("V")))];
                f.collections = number(rs->Value(QStringLiteral("C")));
                f.collected = number(rs->Value(QStringLiteral("S")));
            }
        }
        {
            // Returns at the counter stay in the profit: they take back what their sale made.
            auto rs = db.OpenRecordset(QStringLiteral("Select ") + column + QStringLiteral(" As V, T123, T118, T119, T99, ") +
                                           kCostingColumns + grouped + QStringLiteral("(T123 = ? Or T123 = ?)") + dates.text,
                                       dao::dbOpenForwardOnly, 0, QList<Variant>{wholesale, retail} + dates.parameters);
            for (; !rs->Eof(); rs->MoveNext()) {
                const auto profit = profitOf(*rs, number(rs->Value(field::amountSettled)));
                if (!profit) continue;
                Figures& f = figures[groupOf(rs->Value(QStringLiteral("V")))];
                f.profit += profit->invoiced;
                if (profit->settled) f.margin += *profit->settled;
            }
        }
        // Every value of the dimension in the journal, written whole with its figures.
        ResultRows result(run, d.columns + QStringList{field::salesAmount, field::salesRowCount, field::unpaidSales,
                                                         field::returnsAmount, field::returnRowCount, field::collectedAmount,
                                                         field::collectionRowCount, field::settledMargin, field::profitAmount,
                                                         field::daysSinceFirstSale});
        auto rows = db.OpenRecordset(QStringLiteral("Select Distinct ") + columns + QStringLiteral(" From Jie2Suan4_Menu"),
                                     dao::dbOpenForwardOnly);
        for (; !rows->Eof(); rows->MoveNext()) {
            QList<Variant> values;
            for (const QString& c : d.columns) values << rows->Value(c);
            const Figures f = figures.value(groupOf(rows->Value(column)));
            values << Variant(f.sales) << Variant(f.count) << Variant(f.unpaid) << Variant(f.returns) << Variant(f.returnCount)
                   << Variant(f.collected) << Variant(f.collections) << Variant(f.margin) << Variant(f.profit)
                   << Variant::integer(qint16(f.days));
            result.add(std::move(values));
        }
        result.flush();
    });
    run.bind(QStringLiteral("Select ") + columns + QStringLiteral(",T254,T242,T275,T285,T286,T287,T288,T289,T95,T290 From ") +
             run.key());
    run.writeSummary();
}

// Per goods code that moved in the period: in and out quantities and their value at the snapshot
// cost, sales and expected profit, and the stock now. A code met under several names, or spelt
// in another case or with trailing blanks, is one row, with its first spelling and name.
void InOutStockReport(QueryRun& run) {
    run.session().queryNeighbours().buildSettlementList();
    const QueryClause clause = reportDateClause(run);
    const QString debit = FieldCaption(run.data(), field::debitAmount);
    run.refill([&] {
        dao::Database& db = run.db();
        const JournalSpan span(db, clause);
        SnapshotLookup snapshots(db, span);
        StockLookup stock(run.session().documents().placeLookupCache(), db);
        struct Totals {
            QString code;
            Variant name;
            const SnapshotLookup::Snapshot* last = nullptr;  // of its last row, for its unit
            double inQuantity = 0, inAmount = 0, outQuantity = 0, outAmount = 0, sales = 0, profit = 0;
        };
        // In the order the codes first come, found by code: the totals are not moved as the
        // codes grow in number.
        QList<Totals> goods;
        // By the code as the database compares it, and by each spelling met, so that a spelling
        // is folded once, not once per row.
        QHash<QString, qsizetype> positions, spellings;
        const QString purchase = kindName(TaskKindId::PurchaseDocument), wholesaleReturn = kindName(TaskKindId::WholesaleReturn);
        const QString retail = kindName(TaskKindId::CounterRetail), purchaseReturn = kindName(TaskKindId::PurchaseReturn);
        const QString wholesale = kindName(TaskKindId::WholesaleDocument);
        const auto restart = [&] {
            goods.clear();
            positions.clear();
            spellings.clear();
        };
        // Read by position: the fields are asked for every row of the period.
        forJournalRows(db, clause, span, QStringLiteral("T5,T10,T47,T49,T123,T99,T118,T86,T101"), restart, [&](dao::Recordset& row) {
            dao::Recordset* const rows = &row;
            const Variant code = rows->Fields(0).Value();
            if (code.isNull()) return;
            const QString k = runtime::CStr(code);
            auto position = spellings.constFind(k);
            if (position == spellings.constEnd()) {
                const QString key = dao::TextKey(k);
                auto first = positions.constFind(key);
                if (first == positions.constEnd()) {
                    first = positions.insert(key, goods.size());
                    goods.append(Totals{k, rows->Fields(1).Value()});
                }
                position = spellings.insert(k, *first);
            }
            Totals* const t = &goods[*position];
            const SnapshotLookup::Snapshot* snapshot =
                snapshots.find(rows->Fields(2).Value(), code, rows->Fields(3).Value());
            t->last = snapshot;
            const double quantity = number(rows->Fields(5).Value());
            const double amount = number(rows->Fields(6).Value());
            const double cost = snapshot ? quantity * snapshot->cost : 0;
            const QString kind = runtime::CStr(rows->Fields(4).Value());
            if (kind == purchase || kind == wholesaleReturn) {
                t->inQuantity += quantity;
                t->inAmount += cost;
            }
            if (kind == retail || kind == purchaseReturn || kind == wholesale) {
                t->outQuantity += quantity;
                t->outAmount += cost;
                t->sales += amount;
            }
            if (snapshot && runtime::CStr(rows->Fields(7).Value()) == debit) {
                const bool vat = runtime::CStr(rows->Fields(8).Value()) == QStringLiteral("增值税");
                t->profit += (vat ? amount / (1 + snapshot->rate) : amount) - cost;
            }
        });
        ResultRows result(
            run, {field::goodsCode, field::goodsName, field::unit, field::outQuantity, field::outAmount,
                  field::intakeQuantity, field::inAmount, field::salesAmount, field::profitAmount, field::stockQuantity});
        QStringList written;
        for (const Totals& t : std::as_const(goods))
            if (t.outQuantity != 0 || t.inQuantity != 0) written << t.code;
        stock.expect(written);
        for (const Totals& t : std::as_const(goods)) {
            if (t.outQuantity == 0 && t.inQuantity == 0) continue;
            result.add({Variant(t.code), t.name, snapshots.unitOf(t.last), Variant(t.outQuantity), Variant(t.outAmount), Variant(t.inQuantity),
                        Variant(t.inAmount), Variant(t.sales), Variant(t.profit), Variant(stock.of(t.code))});
        }
        result.flush();
    });
    run.bind();
    run.writeSummary();
}

// Every journal row of the period with its signed quantity (in on the credit side, out on the
// debit side), amount, cost at its snapshot and, on the debit side, its profit, a loss staying
// negative.
void CostProfitReport(QueryRun& run) {
    run.session().queryNeighbours().buildSettlementList();
    const QueryClause clause = reportDateClause(run);
    const QString debit = FieldCaption(run.data(), field::debitAmount);
    const QString credit = FieldCaption(run.data(), field::creditAmount);
    run.refill([&] {
        dao::Database& db = run.db();
        const JournalSpan span(db, clause);
        SnapshotLookup snapshots(db, span);
        StockLookup stock(run.session().documents().placeLookupCache(), db);
        {
            // Every row asks its goods' stock: the period's codes are told first. A period of every
            // row asks every code the journal holds; past a few of them its codes are not listed,
            // only counted that far, since the places are read whole for them all the same.
            QStringList codes;
            bool everyCode = false;
            auto moved = db.OpenRecordset(QStringLiteral("Select Distinct T5 From Jie2Suan4_Menu Where NoS >= 0") + clause.text +
                                              QStringLiteral(" And T5 Is Not Null"),
                                          dao::dbOpenForwardOnly, 0, clause.parameters);
            for (; !moved->Eof(); moved->MoveNext()) {
                if (span.everyRow && codes.size() >= StockLookup::kOneByOne) {
                    everyCode = true;
                    break;
                }
                codes << runtime::CStr(moved->Fields(0).Value());
            }
            moved.reset();
            if (everyCode) stock.expectEvery();
            else stock.expect(codes);
        }
        const QStringList columns{field::goodsCode,   field::goodsName,  field::unit, field::stockQuantity,
                                  field::signedQuantity, field::costProfitAmount, field::costPrice, field::profitAmount};
        std::optional<ResultRows> result(std::in_place, run, columns);
        // Rows taken out of order are written again.
        const auto restart = [&] {
            result.emplace(run, columns);
            db.Execute(QStringLiteral("Delete From ") + dao::SqlName(run.key()));
        };
        // Read by position: the fields are asked for every row of the period.
        forJournalRows(db, clause, span, QStringLiteral("T5,T10,T47,T49,T99,T118,T86"), restart, [&](dao::Recordset& row) {
            dao::Recordset* const rows = &row;
            const Variant code = rows->Fields(0).Value();
            const SnapshotLookup::Snapshot* snapshot =
                snapshots.find(rows->Fields(2).Value(), code, rows->Fields(3).Value());
            const QString side = runtime::CStr(rows->Fields(6).Value());
            const double quantity = number(rows->Fields(4).Value());
            const double amount = number(rows->Fields(5).Value());
            double signedQuantity = 0, shownAmount = 0, profit = 0;
            if (side == credit) {
                signedQuantity = quantity;
                shownAmount = amount;
            } else if (side == debit) {
                signedQuantity = -quantity;
                shownAmount = amount;
                if (snapshot) profit = amount - quantity * snapshot->cost;
            }
            result->add({code, rows->Fields(1).Value(), snapshots.unitOf(snapshot),
                         Variant(code.isNull() ? 0.0 : stock.of(runtime::CStr(code))), Variant(signedQuantity),
                         Variant(shownAmount), snapshot ? Variant(std::fabs(signedQuantity * snapshot->cost)) : Variant::null(),
                         Variant(profit)});
        });
        result->flush();
    });
    run.bind();
    run.writeSummary();
}

// The goods without any journal row in the period (codes compared as the database compares
// them), with their stock now and its value. The journal is brought up to date first, so that
// goods posted since the task opened count.
void UnsoldGoodsReport(QueryRun& run) {
    run.session().queryNeighbours().buildSettlementList();
    const QueryClause clause = reportDateClause(run);
    run.refill([&] {
        dao::Database& db = run.db();
        StockLookup stock(run.session().documents().placeLookupCache(), db);
        QSet<QString> moved;
        auto journal = db.OpenRecordset(QStringLiteral("Select Distinct T5 From Jie2Suan4_Menu Where NoS >= 0") + clause.text,
                                        dao::dbOpenForwardOnly, 0, clause.parameters);
        for (; !journal->Eof(); journal->MoveNext()) {
            const Variant code = journal->Value(field::goodsCode);
            if (!code.isNull()) moved.insert(docdb::textKey(runtime::CStr(code)));
        }
        ResultRows result(run, {field::goodsCode, field::goodsName, field::unit, field::stockQuantity,
                                field::stockAmount, field::costPrice, field::taxRate, field::unitSizes});
        auto goods = db.OpenRecordset(QStringLiteral("Select T5,T10,T17,T54,T19,T97 From Shang1Pin3"), dao::dbOpenForwardOnly);
        for (; !goods->Eof(); goods->MoveNext()) {
            const Variant code = goods->Value(field::goodsCode);
            if (!code.isNull() && moved.contains(docdb::textKey(runtime::CStr(code)))) continue;
            const double quantity = code.isNull() ? 0.0 : stock.of(runtime::CStr(code));
            const Variant price = goods->Value(field::costPrice);
            result.add({code, goods->Value(field::goodsName), goods->Value(field::unit), Variant(quantity),
                        price.isNull() ? Variant::null() : Variant(quantity * price.toDouble()), price,
                        goods->Value(field::taxRate), goods->Value(field::unitSizes)});
        }
        result.flush();
    });
    run.bind();
    run.writeSummary();
}

// Per goods item: its stock and value, its share of all stock value, the value with its open
// journal amounts, the stock per place, the quantity sold per day since the start date (both ends
// counted, one day count for the figure and the rate) and how long the stock per place lasts. No
// place or no stock value at all leaves the figures that would divide by it empty.
void StockStructureAnalysis(QueryRun& run) {
    const QueryClause clause = reportDateClause(run);
    const QString start = run.conditionValue(field::periodStart);
    std::optional<double> days;  // the days from the start to today, both counted
    if (!runtime::Trim(start).isEmpty())
        days = std::floor(runtime::Date().toDate()) - std::floor(runtime::CDate(Variant(start)).toDate()) + 1;
    run.refill([&] {
        dao::Database& db = run.db();
        StockLookup stock(run.session().documents().placeLookupCache(), db);
        const double places = number(aggregate(db, QStringLiteral("Select Count(*) From Huo4Wei4"), {}));
        double total = 0;
        QHash<QString, double> prices;
        auto goods = db.OpenRecordset(QStringLiteral("Select T5, T54 From Shang1Pin3"), dao::dbOpenForwardOnly);
        for (; !goods->Eof(); goods->MoveNext()) {
            const Variant code = goods->Value(field::goodsCode);
            if (code.isNull()) continue;
            const double price = number(goods->Value(field::costPrice));
            total += stock.of(runtime::CStr(code)) * price;
            if (!prices.contains(runtime::CStr(code))) prices.insert(runtime::CStr(code), price);
        }
        // The open amounts and the quantities sold of every goods code in one grouped statement
        // over the period's journal rows, keyed as the database compares codes. Grouped by the
        // code as an expression: the rows are taken by their dates, not by walking the whole
        // journal in code order.
        QHash<QString, Variant> opens, solds;
        {
            auto rs = db.OpenRecordset(QStringLiteral("Select T5 As G, Sum(T118 - T119) As S, "
                                                      "Sum(IIf(T123 = '批发制单' Or T123 = '柜台零售', T99, Null)) As Q "
                                                      "From Jie2Suan4_Menu Where T5 Is Not Null") +
                                           clause.text + QStringLiteral(" Group By +T5"),
                                       dao::dbOpenForwardOnly, 0, clause.parameters);
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString key = docdb::textKey(runtime::CStr(rs->Value(QStringLiteral("G"))));
                opens.insert(key, rs->Value(QStringLiteral("S")));
                const Variant sold = rs->Value(QStringLiteral("Q"));
                if (!sold.isNull()) solds.insert(key, sold);
            }
        }
        // Each goods row written whole, with the figures it has; the others stay empty.
        const QStringList columns = {field::goodsCode,   field::goodsName,  field::stockQuantity,  field::stockAmount,
                                     field::stockValueShare, field::outstandingPlusStock, field::dailySales, field::stockPerPlace,
                                     field::stockToDailySales, field::turnoverRatio};
        ResultRows result(run, columns);
        auto rows = db.OpenRecordset(QStringLiteral("Select T5, T10 From Shang1Pin3 Where NoS >= 0"), dao::dbOpenForwardOnly);
        for (; !rows->Eof(); rows->MoveNext()) {
            const Variant code = rows->Value(field::goodsCode);
            QHash<QString, Variant> figures;
            const auto write = [&] {
                QList<Variant> values{code, rows->Value(field::goodsName)};
                for (qsizetype c = 2; c < columns.size(); ++c) values << figures.value(columns.at(c), Variant::null());
                result.add(std::move(values));
            };
            if (code.isNull()) {
                write();
                continue;
            }
            const QString k = runtime::CStr(code);
            const double quantity = stock.of(k);
            const double value = quantity * prices.value(k);
            const QString codeKey = docdb::textKey(k);
            const double open = number(opens.value(codeKey));
            const Variant sold = solds.value(codeKey, Variant::null());
            const auto set = [&](const QString& column, const Variant& v) { figures.insert(column, v); };
            set(field::stockQuantity, Variant(quantity));
            set(field::stockAmount, Variant(value));
            if (total != 0) set(field::stockValueShare, Variant(value / total));
            set(field::outstandingPlusStock, Variant(open + value));
            double rate = 0;
            if (!days) {
                set(field::dailySales, sold);
                rate = number(sold);
            } else if (*days > 0) {
                rate = number(sold) / *days;
                set(field::dailySales, Variant(rate));
            }
            if (places > 0) {
                const double perPlace = quantity / places;
                set(field::stockPerPlace, Variant(perPlace));
                if (rate == 0) {
                    set(field::stockToDailySales, Variant::integer(0));
                    set(field::turnoverRatio, Variant::integer(0));
                } else {
                    set(field::stockToDailySales, Variant(perPlace / rate));
                    if (perPlace != 0) set(field::turnoverRatio, Variant(365 / perPlace / rate));
                }
            }
            write();
        }
        result.flush();
    });
    run.bind();
    run.writeSummary();
}

// Five rows, one per comparison period: sales and what of them is open, wholesale returns,
// purchases, purchase returns and what of them is open, the expected profit, the stock-taking and
// loss/gain totals, and in the first row the value of the stock now.
void BusinessOverviewAnalysis(QueryRun& run) {
    run.session().queryNeighbours().buildSettlementList();
    const QDate today = runtime::dateFromSerial(runtime::Date().toDate());
    run.refill([&] {
        dao::Database& db = run.db();
        auto result = db.OpenRecordset(run.wholeTable());
        for (int k = 1; k <= 5; ++k) {
            const ComparisonPeriod period = GetComparisonPeriod(k, today);
            const QString within = QStringLiteral(" T49 >= ? And T49 <= ?");
            const QList<Variant> days = {Variant::date(runtime::serialFromDate(period.firstDay)),
                                         Variant::date(runtime::serialFromDate(period.lastDay))};
            const QString journal = QStringLiteral(" From Jie2Suan4_Menu Where ");
            const QString sales = QStringLiteral("(T123 = '柜台零售' Or T123 = '批发制单') And");
            result->AddNew();
            result->SetValue(field::periodLabel, Variant(period.label));
            {
                auto rs = db.OpenRecordset(QStringLiteral("Select Sum(T118) As A, Sum(T118-T119) As B") + journal + sales + within,
                                           dao::dbOpenSnapshot, 0, days);
                result->SetValue(field::salesAmount, rs->Value(QStringLiteral("A")));
                result->SetValue(field::amountReceivable, rs->Value(QStringLiteral("B")));
            }
            result->SetValue(field::returnsAmount,
                             aggregate(db, QStringLiteral("Select Sum(T118)") + journal + QStringLiteral("T123 = '批发退回' And") + within, days));
            result->SetValue(field::profitAmount,
                             Variant(SumExpectedProfit(db, sales + within, days)));
            result->SetValue(field::purchasesAmount,
                             aggregate(db, QStringLiteral("Select Sum(T118)") + journal + QStringLiteral("T123 = '购进制单' And") + within, days));
            result->SetValue(field::purchaseReturnsAmount,
                             aggregate(db, QStringLiteral("Select Sum(T118)") + journal + QStringLiteral("T123 = '购进退出' And") + within, days));
            result->SetValue(field::amountPayable,
                             aggregate(db, QStringLiteral("Select Sum(T118-T119)") + journal +
                                               QStringLiteral("(T123 = '购进退出' Or T123 = '购进制单') And") + within,
                                       days));
            if (k == 1) {
                double value = 0;
                StockLookup stock(run.session().documents().placeLookupCache(), db);
                auto goods = db.OpenRecordset(QStringLiteral("Select T5, T54 From Shang1Pin3"), dao::dbOpenSnapshot);
                for (; !goods->Eof(); goods->MoveNext())
                    value += stock.of(runtime::CStr(goods->Value(field::goodsCode))) *
                             number(goods->Value(field::costPrice));
                result->SetValue(field::stockAmount, Variant(value));
            }
            const double counted = number(aggregate(db, QStringLiteral("Select Sum(T75) From Pian2Dian3Dan2 Where") + within, days));
            const double lossGain = number(aggregate(db, QStringLiteral("Select Sum(T163) From Sun3Yi4Dan1 Where") + within, days));
            result->SetValue(field::lossGainAmount, Variant(counted + lossGain));
            result->Update();
        }
    });
    run.bind();
    run.writeSummary();
}

}  // namespace biz
