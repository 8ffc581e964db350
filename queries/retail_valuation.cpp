/*
 * Turns a sale line into a base quantity, an amount and a cost, under rules that retailValuationOf
 * picks by query name. Spellings of a goods code lead through a text key to one entry, which
 * points to its goods record and heads a chain of its unit rows. prefetch and readEveryGoods can
 * fill these tables beforehand; a lookup they do not settle reads the database and keeps the
 * answer. value() and baseQuantity() both resolve the factor first and the cost second, so the
 * same unreadable data stops either one.
 */
#include "queries/retail_valuation.h"

#include "dao/dao.h"
#include "documents/unit_factors.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <vector>

namespace biz {

using runtime::Variant;

namespace {

struct Use {
    // UTF-8 bytes, decoded by retailValuationOf before comparing. The literals must stay UTF-8, or
    // the name matches nothing and the query gets the fallback.
    const char* query;
    RetailValuationVariant variant;
};

// Formula sends the factor through formulaFactor, though factorOf still demands a stored unit row
// first. The amount is worked out from quantity, price and discount.
constexpr RetailValuationVariant kDayGoods{BaseQuantityRule::Formula, LineAmountRule::Computed, CostPriceRule::Snapshot,
                                           MissingGoodsRule::NoCost};
// Takes the factor straight from the unit row and works out the amount. It also serves as the
// fallback for names not in the table.
constexpr RetailValuationVariant kDayGroups{BaseQuantityRule::StoredFactor, LineAmountRule::Computed, CostPriceRule::Current,
                                            MissingGoodsRule::NoCost};
// Differs from kDayGroups in the amount, which is taken as the line stores it, not recomputed from
// price and discount.
constexpr RetailValuationVariant kRangeGroups{BaseQuantityRule::StoredFactor, LineAmountRule::Stored, CostPriceRule::Current,
                                              MissingGoodsRule::NoCost};
// Counts like kRangeGroups, but value() sets no cost for a goods without a record instead of
// setting 0.
constexpr RetailValuationVariant kPastGoods{BaseQuantityRule::StoredFactor, LineAmountRule::Stored, CostPriceRule::Current,
                                            MissingGoodsRule::EmptyCost};

// Which summary values its lines how. A goods without goods record adds no cost anywhere but in
// the past-goods summaries, which leave the cost of such a goods empty.
const Use kUses[] = {
    {"本日商品销售汇总", kDayGoods},
    {"货位商品销售汇总", kDayGoods},
    {"部门销售查询", kDayGroups},
    {"收款员收款查询", kDayGroups},
    {"促销员销售查询", kDayGroups},
    {"每日销售汇总", kRangeGroups},
    {"往日商品日销售汇总", kPastGoods},
    {"往日商品销售汇总", kPastGoods},
    {"部门商品销售汇总", kRangeGroups},
    {"部门商品日销售汇总", kRangeGroups},
    {"收款员收款汇总", kRangeGroups},
    {"收款员日收款汇总", kRangeGroups},
    {"促销员销售汇总", kRangeGroups},
    {"促销员日销售汇总", kRangeGroups},
    {"综合比较分析", kRangeGroups},
    {"商品零售分析", kRangeGroups},
};

}  // namespace

// The comparison is exact, so a name with an extra blank or another spelling falls through to the
// default at the end.
RetailValuationVariant retailValuationOf(const QString& queryName) {
    for (const Use& u : kUses)
        if (queryName == QString::fromUtf8(u.query)) return u.variant;
    return kDayGroups;
}

// Null, empty and blank text count as 0, so an unfilled column does not stop a summary. Anything
// else goes to CDbl, whose error passes to the caller; readEveryGoods catches it for unit factors,
// the other callers let it through.
double recordNumber(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    if (v.type() == runtime::VarType::String && runtime::Trim(v.toString()).isEmpty()) return 0;
    return runtime::CDbl(v);
}

RetailValuation::RetailValuation(dao::Database& db, RetailValuationVariant variant) : db_(db), variant_(variant) {}

int RetailValuation::entryOfKey(const QString& key) {
    const qsizetype known = entryOfKey_.size();
    // operator[] inserts a missing key, so a changed size tells a new key from a known one with a
    // single hash lookup. The inserted value is 0, which is a valid index, so it must be
    // overwritten before use.
    int& at = entryOfKey_[key];
    if (entryOfKey_.size() != known) {
        at = int(entries_.size());
        entries_.emplace_back();
    }
    return at;
}

// Remembers the entry for each exact spelling, so TextKey runs once per spelling rather than once
// per line. Spellings with the same text key share one entry, and with it one goods record, one
// cost and one chain of units.
int RetailValuation::entryOf(const QString& goods) {
    const auto found = entryOfSpelling_.constFind(goods);
    if (found != entryOfSpelling_.constEnd()) return *found;
    const int entry = entryOfKey(dao::TextKey(goods));
    entryOfSpelling_.insert(goods, entry);
    return entry;
}

// The reference points into unitKeys_, and a later insertion there may move it. Use it or copy it
// before asking for another unit's key.
const QString& RetailValuation::unitKey(const QString& unit) {
    auto found = unitKeys_.constFind(unit);
    if (found == unitKeys_.constEnd()) found = unitKeys_.insert(unit, dao::TextKey(unit));
    return *found;
}

// Trims before making the key, so a unit with blanks around it finds the same row as the bare
// name. Units read from the table go through unitKey directly and are not trimmed.
const QString& RetailValuation::unitKeyOfSpelling(const QString& unit) {
    auto found = spellingKeys_.constFind(unit);
    if (found == spellingKeys_.constEnd()) found = spellingKeys_.insert(unit, unitKey(runtime::Trim(unit)));
    return *found;
}

// Walks the entry's chain by index until next is -1. The pointer returned points into units_, so
// it goes stale as soon as addUnit grows that vector.
RetailValuation::UnitRow* RetailValuation::unitRow(int entry, const QString& key) {
    for (int u = entries_[size_t(entry)].firstUnit; u >= 0; u = units_[size_t(u)].next) {
        const QString& held = units_[size_t(u)].key;
        // Keys come from unitKeys_ and mostly share its text: the same text is the same key.
        if ((held.constData() == key.constData() && held.size() == key.size()) || held == key) return &units_[size_t(u)];
    }
    return nullptr;
}

// Appends at the tail, so the chain keeps the order in which rows were added. Links are indexes,
// not pointers, and so survive units_ being moved as it grows. An empty factor with unread false
// records that the unit is known to have no row.
void RetailValuation::addUnit(int entry, const QString& key, std::optional<double> factor, bool unread) {
    const int at = int(units_.size());
    units_.push_back({key, factor, unread, -1});
    Entry& e = entries_[size_t(entry)];
    if (e.lastUnit >= 0) units_[size_t(e.lastUnit)].next = at;
    else e.firstUnit = at;
    e.lastUnit = at;
}

// Fills an unread row in place instead of chaining a second one, which unitRow would never reach
// behind the first.
void RetailValuation::setUnit(int entry, const QString& key, UnitRow* row, std::optional<double> factor) {
    if (!row) return addUnit(entry, key, factor);
    row->factor = factor;
    row->unread = false;
}

// Returns the factor from the unit row, or nothing if there is no such row. A known row answers at
// once, even when its answer is that nothing exists; an unread row goes back to the database so
// that its error reaches the line that needs the factor.
std::optional<double> RetailValuation::storedFactor(int entry, const QString& goods, const QString& unit) {
    const QString key = unitKeyOfSpelling(unit);
    UnitRow* row = unitRow(entry, key);
    if (row && !row->unread) return row->factor;
    // Absence is final once the whole table or this entry's rows have been read. Keeping an empty
    // row lets the next lookup stop at the check above.
    if (!row && (everyGoods_ || entries_[size_t(entry)].unitsRead)) {
        addUnit(entry, key, std::nullopt);
        return std::nullopt;
    }
    auto rs = db_.OpenRecordset(QStringLiteral("Select T99 From Ji4Liang2Gui1Ge2 Where T17 = ? And T5 = ?"), dao::dbOpenSnapshot, 0,
                                {Variant(runtime::Trim(unit)), Variant(goods)});
    std::optional<double> factor;
    // A row with a null factor gives 0, which is not the same as no row. Under StoredFactor a
    // quantity of 5 becomes 0 with such a row but stays 5 without one. If the conversion fails,
    // nothing is stored and the next lookup reads again.
    if (!rs->Eof()) factor = recordNumber(rs->Value(field::quantity));
    setUnit(entry, key, row, factor);
    return factor;
}

// Loads the goods and unit rows for the codes that the given statement selects in its first
// column, so later lookups for them need no statement of their own.
void RetailValuation::prefetch(const QString& goodsCodes, const QList<Variant>& parameters) {
    // The codes the statement selects, those the engine takes for one code side by side: each key
    // in the order first met, its spellings chained after it.
    QStringList keys;
    std::vector<Variant> codes;
    std::vector<int> head, tail;  // per key: its first and last spelling in codes
    std::vector<int> next;        // per spelling: the key's next spelling, or -1
    QHash<QString, int> keyIndex;
    auto selected = db_.OpenRecordset(goodsCodes, dao::dbOpenSnapshot, 0, parameters);
    for (; !selected->Eof(); selected->MoveNext()) {
        const Variant code = selected->Fields(0).Value();
        if (code.isNull()) continue;
        const QString key = dao::TextKey(runtime::CStr(code));
        const int spelling = int(codes.size());
        codes.push_back(code);
        next.push_back(-1);
        const qsizetype known = keyIndex.size();
        // If codes 0 and 2 share a key and code 1 has another, the result is head {0, 1}, tail {2,
        // 1} and next {2, -1, -1}.
        int& index = keyIndex[key];
        if (keyIndex.size() != known) {
            index = int(keys.size());
            keys << key;
            head.push_back(spelling);
            tail.push_back(spelling);
        } else {
            next[size_t(tail[size_t(index)])] = spelling;
            tail[size_t(index)] = spelling;
        }
    }
    // The goods and unit rows of a few hundred codes a statement: selecting the codes again for
    // each table would cost what selecting them cost. A code's rows all come in one statement, so
    // the first row of a code or of a goods and unit is the one a lookup finds; later ones are left.
    constexpr int kCodesAStatement = 500;
    QList<Variant> chunk;
    auto read = [&] {
        // Writes one placeholder per code: three codes give " Where T5 In (?,?,?)", with chunk
        // supplying the values in the same order.
        const QString within = QStringLiteral(" Where T5 In (") + QStringList(chunk.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                               QStringLiteral(")");
        auto goods = db_.OpenRecordset(QStringLiteral("Select T5, T17, T15, T54 From Shang1Pin3") + within, dao::dbOpenSnapshot, 0, chunk);
        for (; !goods->Eof(); goods->MoveNext())
            keepGoods(entryOfKey(dao::TextKey(runtime::CStr(goods->Fields(0).Value()))),
                      Goods{goods->Fields(1).Value(), goods->Fields(2).Value(), goods->Fields(3).Value()});
        auto units = db_.OpenRecordset(QStringLiteral("Select T5, T17, T99 From Ji4Liang2Gui1Ge2") + within, dao::dbOpenSnapshot, 0, chunk);
        // A code's unit rows mostly come together: its entry is found once for them.
        QString lastCode;
        int lastEntry = -1;
        for (; !units->Eof(); units->MoveNext()) {
            const Variant unit = units->Fields(1).Value();
            if (unit.isNull()) continue;  // a lookup by name never finds a unit without one
            const QString code = runtime::CStr(units->Fields(0).Value());
            if (lastEntry < 0 || code != lastCode) {
                lastCode = code;
                lastEntry = entryOfKey(dao::TextKey(code));
            }
            const QString& key = unitKey(runtime::CStr(unit));
            UnitRow* row = unitRow(lastEntry, key);
            if (row && !row->unread) continue;
            // A factor that cannot be read leaves its unit unread: a lookup meets the error again.
            setUnit(lastEntry, key, row, recordNumber(units->Fields(2).Value()));
        }
        chunk.clear();
    };
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // A key's spellings are all added before the size is checked, which keeps them in one
        // statement. A chunk can therefore pass the limit: 499 codes and then a key with three
        // spellings make 502.
        for (int spelling = head[size_t(k)]; spelling >= 0; spelling = next[size_t(spelling)]) chunk << codes[size_t(spelling)];
        if (chunk.size() >= kCodesAStatement) read();
    }
    if (!chunk.isEmpty()) read();
    // Must follow the last read. keepGoods accepts the first answer for an entry, so marking a
    // code as missing any earlier would shut out its real record.
    for (const QString& code : keys) {
        const int entry = entryOfKey(code);
        keepGoods(entry, std::nullopt);  // a code without goods record: nothing, found without reading
        entries_[size_t(entry)].unitsRead = true;
    }
}

// Loads both tables whole, after which a goods or unit not found counts as missing without a
// query. Entries already filled keep what they have, since keepGoods and the unitRow check skip
// them.
void RetailValuation::readEveryGoods() {
    // Room made once for every row: a table grown row by row is moved many times over.
    auto count = [&](const QString& table) {
        return qsizetype(recordNumber(db_.OpenRecordset(QStringLiteral("Select Count(*) From ") + table, dao::dbOpenForwardOnly)
                                          ->Fields(0)
                                          .Value()));
    };
    const qsizetype everyGoods = count(QStringLiteral("Shang1Pin3"));
    entryOfKey_.reserve(entryOfKey_.size() + everyGoods);
    entries_.reserve(entries_.size() + size_t(everyGoods));
    goodsRecords_.reserve(goodsRecords_.size() + size_t(everyGoods));
    units_.reserve(units_.size() + size_t(count(QStringLiteral("Ji4Liang2Gui1Ge2"))));
    auto goods = db_.OpenRecordset(QStringLiteral("Select T5, T17, T15, T54 From Shang1Pin3"), dao::dbOpenForwardOnly);
    for (; !goods->Eof(); goods->MoveNext()) {
        const Variant code = goods->Fields(0).Value();
        if (code.isNull()) continue;  // a lookup by code never finds a goods without one
        keepGoods(entryOfKey(dao::TextKey(runtime::CStr(code))),
                  Goods{goods->Fields(1).Value(), goods->Fields(2).Value(), goods->Fields(3).Value()});
    }
    auto units = db_.OpenRecordset(QStringLiteral("Select T5, T17, T99 From Ji4Liang2Gui1Ge2"), dao::dbOpenForwardOnly);
    // A code's unit rows mostly come together: its entry is found once for them.
    QString lastCode;
    int lastEntry = -1;
    for (; !units->Eof(); units->MoveNext()) {
        const Variant code = units->Fields(0).Value();
        const Variant unit = units->Fields(1).Value();
        if (code.isNull() || unit.isNull()) continue;
        const QString spelt = runtime::CStr(code);
        if (lastEntry < 0 || spelt != lastCode) {
            lastCode = spelt;
            lastEntry = entryOfKey(dao::TextKey(spelt));
        }
        const QString& key = unitKey(runtime::CStr(unit));
        if (unitRow(lastEntry, key)) continue;
        try {
            addUnit(lastEntry, key, recordNumber(units->Fields(2).Value()));
        } catch (const runtime::RuntimeError&) {
            // Marks the unit as unread rather than stopping the whole load for one bad factor.
            // storedFactor reads it again if a line uses that unit, and the error appears there.
            addUnit(lastEntry, key, std::nullopt, true);
        }
    }
    // Set last, because lookups take it to mean that absence is final. If a read above throws, it
    // stays unset and lookups still query the database.
    everyGoods_ = true;
}

double RetailValuation::formulaFactor(const QString& goods, const QString& unit) {
    // The separator keeps pairs apart: without it goods "AB" with unit "C" and goods "A" with unit
    // "BC" would share the key "ABC" and one factor.
    const QString key = dao::TextKey(goods) + QChar(1) + dao::TextKey(runtime::Trim(unit));
    auto found = formulas_.constFind(key);
    if (found != formulas_.constEnd()) return *found;
    const Variant factor = GetUnitFactor(db_, goods, runtime::Trim(unit));
    // A text result is raised as an error carrying the goods, the unit and that text, not
    // converted to a number. It is not cached, so the next line with the same pair raises it
    // again.
    if (factor.type() == runtime::VarType::String)
        throw runtime::RuntimeError(13, goods + QStringLiteral(" ") + runtime::Trim(unit) + QStringLiteral(" ") + factor.toString());
    const double value = recordNumber(factor);
    formulas_.insert(key, value);
    return value;
}

// The discount is a percentage of the price still paid: 3 pieces at 20 with discount 90 give 3 *
// 20 * 90 / 100 = 54. With 100 the full price stands.
double RetailValuation::amount(const RetailLine& line) const {
    if (variant_.amount == LineAmountRule::Stored) return line.storedAmount;
    return line.quantity * line.price * line.discount / 100;
}

// Packs a record into plain fields when the unit is text or null and both prices are Double or
// null. Any other type goes unchanged into whole, with its index in g.whole, so that recordOf
// returns the value exactly as read and a bad cost fails only when costOf converts it.
RetailValuation::HeldGoods RetailValuation::held(Goods record, std::vector<Goods>& whole) {
    HeldGoods g;
    const auto number = [](const Variant& v) { return v.isNull() || v.type() == runtime::VarType::Double; };
    if ((record.unit.isNull() || record.unit.type() == runtime::VarType::String) && number(record.price) && number(record.cost)) {
        g.unitNull = record.unit.isNull();
        if (!g.unitNull) g.unit = record.unit.toString();
        g.priceNull = record.price.isNull();
        if (!g.priceNull) g.price = record.price.toDouble();
        g.costNull = record.cost.isNull();
        if (!g.costNull) g.cost = record.cost.toDouble();
        return g;
    }
    g.whole = int(whole.size());
    whole.push_back(std::move(record));
    return g;
}

RetailValuation::Goods RetailValuation::recordOf(const HeldGoods& g) const {
    if (g.whole >= 0) return wholeGoods_[size_t(g.whole)];
    return Goods{g.unitNull ? Variant::null() : Variant(g.unit), g.priceNull ? Variant::null() : Variant(g.price),
                 g.costNull ? Variant::null() : Variant(g.cost)};
}

// The first answer for an entry wins, and later calls are ignored. An empty record marks the goods
// as known to be missing, leaving e.record negative, which goodsOf reads as no record.
void RetailValuation::keepGoods(int entry, std::optional<Goods> record) {
    Entry& e = entries_[size_t(entry)];
    if (e.goodsKnown) return;
    e.goodsKnown = true;
    if (!record) return;
    e.record = qsizetype(goodsRecords_.size());
    goodsRecords_.push_back(held(std::move(*record), wholeGoods_));
}

std::optional<RetailValuation::Goods> RetailValuation::goodsOf(int entry, const QString& code) {
    if (const Entry& e = entries_[size_t(entry)]; e.goodsKnown)
        return e.record < 0 ? std::nullopt : std::optional(recordOf(goodsRecords_[size_t(e.record)]));
    // An entry still unknown after the full load has no goods record, so no query is needed.
    if (everyGoods_) return std::nullopt;
    auto rs = db_.OpenRecordset(QStringLiteral("Select T17, T15, T54 From Shang1Pin3 Where T5 = ?"), dao::dbOpenSnapshot, 0,
                                {Variant(code)});
    std::optional<Goods> g;
    if (!rs->Eof()) g = Goods{rs->Value(field::unit), rs->Value(field::retailPrice), rs->Value(field::costPrice)};
    keepGoods(entry, g);
    return g;
}

std::optional<RetailValuation::Goods> RetailValuation::goods(const QString& code) { return goodsOf(entryOf(code), code); }

// Converts the cost price once per entry. A null cost becomes 0, while a goods without a record
// gives no cost at all; value() treats the two differently. A failed conversion is not kept, so it
// fails again on the next call.
std::optional<double> RetailValuation::costOf(int entry, const QString& code) {
    if (const auto& known = entries_[size_t(entry)].cost) return *known;
    const std::optional<Goods> g = goodsOf(entry, code);
    const std::optional<double> cost = g ? std::optional(recordNumber(g->cost)) : std::nullopt;
    entries_[size_t(entry)].cost = cost;
    return cost;
}

std::optional<double> RetailValuation::costPrice(const QString& code) { return costOf(entryOf(code), code); }

// The stored row decides whether a factor applies, even under the Formula rule: without one the
// result is empty and the callers keep the line's quantity as it is. entryOut hands the entry back
// so that the cost lookup need not search for the goods again.
std::optional<double> RetailValuation::factorOf(const QString& goods, const QString& unit, int* entryOut) {
    const int entry = entryOf(goods);
    if (entryOut) *entryOut = entry;
    // The unit row is found in the goods' own short chain: nothing is held per goods and unit a
    // line spells beyond the rows themselves.
    const std::optional<double> stored = storedFactor(entry, goods, unit);
    if (!stored) return std::nullopt;
    return variant_.quantity == BaseQuantityRule::StoredFactor ? *stored : formulaFactor(goods, unit);
}

double RetailValuation::baseQuantity(const RetailLine& line) {
    int entry = -1;
    const std::optional<double> factor = factorOf(line.goods, line.unit, &entry);
    costOf(entry, line.goods);  // a cost price that cannot be read fails here as in value()
    return factor ? line.quantity * *factor : line.quantity;
}

// With quantity 5, factor 12 and cost price 2.5, the base is 60 and the cost 150. Without a unit
// row the base stays 5 and the cost is 12.5. Under EmptyCost a goods without a record leaves
// f.cost as LineFigures initialises it.
LineFigures RetailValuation::value(const RetailLine& line) {
    int entry = -1;
    const std::optional<double> factor = factorOf(line.goods, line.unit, &entry);
    const std::optional<double> cost = costOf(entry, line.goods);
    LineFigures f;
    f.base = factor ? line.quantity * *factor : line.quantity;
    f.amount = amount(line);
    if (cost)
        f.cost = f.base * *cost;
    else if (variant_.missingGoods == MissingGoodsRule::NoCost)
        f.cost = 0;
    return f;
}

}  // namespace biz
