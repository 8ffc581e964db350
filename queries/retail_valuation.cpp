#include "queries/retail_valuation.h"

#include "dao/dao.h"
#include "documents/unit_factors.h"
#include "runtime/functions.h"

#include <vector>

namespace biz {

using runtime::Variant;

namespace {

struct Use {
    const char* query;
    RetailValuationVariant variant;
};

constexpr RetailValuationVariant kDayGoods{BaseQuantityRule::Formula, LineAmountRule::Computed, CostPriceRule::Snapshot,
                                           MissingGoodsRule::NoCost};
constexpr RetailValuationVariant kDayGroups{BaseQuantityRule::StoredFactor, LineAmountRule::Computed, CostPriceRule::Current,
                                            MissingGoodsRule::NoCost};
constexpr RetailValuationVariant kRangeGroups{BaseQuantityRule::StoredFactor, LineAmountRule::Stored, CostPriceRule::Current,
                                              MissingGoodsRule::NoCost};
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

RetailValuationVariant retailValuationOf(const QString& queryName) {
    for (const Use& u : kUses)
        if (queryName == QString::fromUtf8(u.query)) return u.variant;
    return kDayGroups;
}

double recordNumber(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    if (v.type() == runtime::VarType::String && runtime::Trim(v.toString()).isEmpty()) return 0;
    return runtime::CDbl(v);
}

RetailValuation::RetailValuation(dao::Database& db, RetailValuationVariant variant) : db_(db), variant_(variant) {}

std::optional<double> RetailValuation::storedFactor(const QString& goods, const QString& unit) {
    const QString key = dao::TextKey(goods) + QChar(1) + dao::TextKey(runtime::Trim(unit));
    auto found = units_.constFind(key);
    if (found != units_.constEnd()) return *found;
    if ((everyGoods_ && !unitsUnread_.contains(key)) || unitsRead_.contains(dao::TextKey(goods))) {
        units_.insert(key, std::nullopt);
        return std::nullopt;
    }
    auto rs = db_.OpenRecordset(QStringLiteral("Select T99 From Ji4Liang2Gui1Ge2 Where T17 = ? And T5 = ?"), dao::dbOpenSnapshot, 0,
                                {Variant(runtime::Trim(unit)), Variant(goods)});
    std::optional<double> factor;
    if (!rs->Eof()) factor = recordNumber(rs->Value(QStringLiteral("T99")));
    units_.insert(key, factor);
    return factor;
}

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
        const QString within = QStringLiteral(" Where T5 In (") + QStringList(chunk.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                               QStringLiteral(")");
        auto goods = db_.OpenRecordset(QStringLiteral("Select T5, T17, T15, T54 From Shang1Pin3") + within, dao::dbOpenSnapshot, 0, chunk);
        for (; !goods->Eof(); goods->MoveNext())
            keepGoods(dao::TextKey(runtime::CStr(goods->Fields(0).Value())),
                      Goods{goods->Fields(1).Value(), goods->Fields(2).Value(), goods->Fields(3).Value()});
        auto units = db_.OpenRecordset(QStringLiteral("Select T5, T17, T99 From Ji4Liang2Gui1Ge2") + within, dao::dbOpenSnapshot, 0, chunk);
        // A code's unit rows mostly come together: its key is worked out once for them.
        QString lastCode, lastKey;
        bool haveLast = false;
        for (; !units->Eof(); units->MoveNext()) {
            const Variant unit = units->Fields(1).Value();
            if (unit.isNull()) continue;  // a lookup by name never finds a unit without one
            const QString code = runtime::CStr(units->Fields(0).Value());
            if (!haveLast || code != lastCode) {
                lastCode = code;
                lastKey = dao::TextKey(code);
                haveLast = true;
            }
            const QString key = lastKey + QChar(1) + dao::TextKey(runtime::CStr(unit));
            const qsizetype known = units_.size();
            std::optional<double>& slot = units_[key];
            if (units_.size() == known) continue;
            try {
                slot = recordNumber(units->Fields(2).Value());
            } catch (...) {
                units_.remove(key);  // as unread: a lookup meets the error again
                throw;
            }
        }
        chunk.clear();
    };
    for (qsizetype k = 0; k < keys.size(); ++k) {
        for (int spelling = head[size_t(k)]; spelling >= 0; spelling = next[size_t(spelling)]) chunk << codes[size_t(spelling)];
        if (chunk.size() >= kCodesAStatement) read();
    }
    if (!chunk.isEmpty()) read();
    unitsRead_.reserve(unitsRead_.size() + keys.size());
    for (const QString& code : keys) {
        keepGoods(code, std::nullopt);  // a code without goods record: nothing, found without reading
        unitsRead_.insert(code);
    }
}

void RetailValuation::readEveryGoods() {
    // Room made once for every row: a table grown row by row is moved many times over.
    auto count = [&](const QString& table) {
        return qsizetype(recordNumber(db_.OpenRecordset(QStringLiteral("Select Count(*) From ") + table, dao::dbOpenForwardOnly)
                                          ->Fields(0)
                                          .Value()));
    };
    const qsizetype everyGoods = count(QStringLiteral("Shang1Pin3"));
    goods_.reserve(goods_.size() + everyGoods);
    goodsRecords_.reserve(goodsRecords_.size() + size_t(everyGoods));
    units_.reserve(units_.size() + count(QStringLiteral("Ji4Liang2Gui1Ge2")));
    auto goods = db_.OpenRecordset(QStringLiteral("Select T5, T17, T15, T54 From Shang1Pin3"), dao::dbOpenForwardOnly);
    for (; !goods->Eof(); goods->MoveNext()) {
        const Variant code = goods->Fields(0).Value();
        if (code.isNull()) continue;  // a lookup by code never finds a goods without one
        keepGoods(dao::TextKey(runtime::CStr(code)), Goods{goods->Fields(1).Value(), goods->Fields(2).Value(), goods->Fields(3).Value()});
    }
    auto units = db_.OpenRecordset(QStringLiteral("Select T5, T17, T99 From Ji4Liang2Gui1Ge2"), dao::dbOpenForwardOnly);
    // A code's unit rows mostly come together: its key is worked out once for them.
    QString lastCode, lastKey;
    bool haveLast = false;
    for (; !units->Eof(); units->MoveNext()) {
        const Variant code = units->Fields(0).Value();
        const Variant unit = units->Fields(1).Value();
        if (code.isNull() || unit.isNull()) continue;
        const QString spelt = runtime::CStr(code);
        if (!haveLast || spelt != lastCode) {
            lastCode = spelt;
            lastKey = dao::TextKey(spelt);
            haveLast = true;
        }
        const QString key = lastKey + QChar(1) + dao::TextKey(runtime::CStr(unit));
        if (units_.contains(key) || unitsUnread_.contains(key)) continue;
        try {
            units_.insert(key, recordNumber(units->Fields(2).Value()));
        } catch (const runtime::RuntimeError&) {
            unitsUnread_.insert(key);
        }
    }
    everyGoods_ = true;
}

double RetailValuation::formulaFactor(const QString& goods, const QString& unit) {
    const QString key = dao::TextKey(goods) + QChar(1) + dao::TextKey(runtime::Trim(unit));
    auto found = formulas_.constFind(key);
    if (found != formulas_.constEnd()) return *found;
    const Variant factor = GetUnitFactor(db_, goods, runtime::Trim(unit));
    if (factor.type() == runtime::VarType::String)
        throw runtime::RuntimeError(13, goods + QStringLiteral(" ") + runtime::Trim(unit) + QStringLiteral(" ") + factor.toString());
    const double value = recordNumber(factor);
    formulas_.insert(key, value);
    return value;
}

double RetailValuation::baseQuantity(const RetailLine& line) {
    const std::optional<double> factor = found(line.goods, line.unit).factor;
    return factor ? line.quantity * *factor : line.quantity;
}

double RetailValuation::amount(const RetailLine& line) const {
    if (variant_.amount == LineAmountRule::Stored) return line.storedAmount;
    return line.quantity * line.price * line.discount / 100;
}

void RetailValuation::keepGoods(const QString& key, std::optional<Goods> record) {
    const qsizetype known = goods_.size();
    qsizetype& at = goods_[key];
    if (goods_.size() == known) return;
    at = record ? qsizetype(goodsRecords_.size()) : -1;
    if (record) goodsRecords_.push_back(std::move(*record));
}

std::optional<RetailValuation::Goods> RetailValuation::goods(const QString& code) {
    const QString key = dao::TextKey(code);
    auto found = goods_.constFind(key);
    if (found != goods_.constEnd()) return *found < 0 ? std::nullopt : std::optional(goodsRecords_[size_t(*found)]);
    if (everyGoods_) return std::nullopt;
    auto rs = db_.OpenRecordset(QStringLiteral("Select T17, T15, T54 From Shang1Pin3 Where T5 = ?"), dao::dbOpenSnapshot, 0,
                                {Variant(code)});
    std::optional<Goods> g;
    if (!rs->Eof()) g = Goods{rs->Value(QStringLiteral("T17")), rs->Value(QStringLiteral("T15")), rs->Value(QStringLiteral("T54"))};
    keepGoods(key, g);
    return g;
}

std::optional<double> RetailValuation::costPrice(const QString& code) {
    const std::optional<Goods> g = goods(code);
    if (!g) return std::nullopt;
    return recordNumber(g->cost);
}

const RetailValuation::Found& RetailValuation::found(const QString& goods, const QString& unit) {
    const std::pair<QString, QString> key{goods, unit};
    if (auto known = found_.constFind(key); known != found_.constEnd()) return *known;
    Found f;
    if (const std::optional<double> stored = storedFactor(goods, unit))
        f.factor = variant_.quantity == BaseQuantityRule::StoredFactor ? *stored : formulaFactor(goods, unit);
    f.cost = costPrice(goods);
    return *found_.insert(key, f);
}

LineFigures RetailValuation::value(const RetailLine& line) {
    const Found& found = this->found(line.goods, line.unit);
    LineFigures f;
    f.base = found.factor ? line.quantity * *found.factor : line.quantity;
    f.amount = amount(line);
    if (found.cost)
        f.cost = f.base * *found.cost;
    else if (variant_.missingGoods == MissingGoodsRule::NoCost)
        f.cost = 0;
    return f;
}

}  // namespace biz
