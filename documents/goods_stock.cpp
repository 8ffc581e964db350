#include "documents/goods_stock.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "schema/field_codes.h"
#include "workspace/property_bar.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "data/options.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace biz {

namespace {

using runtime::Variant;

const QString kRecalcTag = QStringLiteral("GoSub_88  ");

// Restores the default pointer however the routine ends.
struct BusyPointer {
    BusyPointer() { platform::SetPointer(platform::Pointer::ArrowBusy); }
    ~BusyPointer() { platform::SetPointer(platform::Pointer::Default); }
};

QString stockTable(const QString& placeIndex) { return QStringLiteral("Huo4Wei4_") + placeIndex; }

// The stock tables given their index in this run, per database file. The table's name is taken
// as written, which spares folding it each time; another spelling of it only asks the engine
// once more.
QSet<QString>& indexedTables(PlaceLookupCache& cache, dao::Database& db) { return cache.indexedTables[db.Name()]; }

// False when the index could not be made.
bool ensureIndex(dao::Database& db, QSet<QString>& made, const QString& table) {
    if (made.contains(table)) return true;
    try {
        db.EnsureLookupIndex(table, field::goodsCode);
        made.insert(table);
        return true;
    } catch (const dao::DaoError&) {
        // A missing table fails in the lookup that follows; a busy database gets its index later.
        return false;
    }
}

// The places' indexes, in the order of Huo4Wei4.
QStringList placeIndexes(dao::Database& db) {
    QStringList indexes;
    auto rs = db.OpenRecordset(QStringLiteral("Select [Index] From Huo4Wei4"), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) indexes << rs->Fields(0).Value().displayText();
    return indexes;
}

// The places' stock tables, in the order of Huo4Wei4.
QStringList placeTables(dao::Database& db) {
    QStringList tables;
    for (const QString& index : placeIndexes(db)) tables << stockTable(index);
    return tables;
}

// The lookup of a goods code's quantity in a place table: the code is bound and only the
// quantity read, one statement per place table however many goods are looked up.
QString lookupIn(const QString& table) { return QStringLiteral("Select T55 From %1 Where T5 = ?").arg(dao::SqlName(table)); }

// The lookups of the places in the order of Huo4Wei4, their tables indexed. Huo4Wei4 is read
// every time; the lookups are written again only when its rows have changed since the last
// reading of that database, since a stock total reads every place for each goods item.
QStringList placeLookups(PlaceLookupCache& last, dao::Database& db) {
    const QStringList indexes = placeIndexes(db);
    if (indexes == last.indexes && db.Name() == last.database) return last.lookups;
    QStringList lookups;
    QSet<QString>& indexed = indexedTables(last, db);
    bool allIndexed = true;
    for (const QString& index : indexes) {
        const QString table = stockTable(index);
        lookups << lookupIn(table);
        allIndexed = ensureIndex(db, indexed, table) && allIndexed;
    }
    if (allIndexed) {
        last.database = db.Name();
        last.indexes = indexes;
        last.lookups = lookups;
    }
    return lookups;
}

// The quantity of the first row of a place with the code, by the place's lookup.
std::optional<double> quantityAt(dao::Database& db, const QString& lookup, const QString& code) {
    auto rs = db.OpenRecordset(lookup, dao::dbOpenSnapshot, 0, {Variant(code)});
    if (rs->Eof()) return std::nullopt;
    return rs->Fields(0).Value().toDouble();
}

double totalOverPlaces(dao::Database& db, const QStringList& lookups, const QString& code, bool pumpEvents) {
    double total = 0;
    for (const QString& lookup : lookups) {
        if (pumpEvents) platform::DoEvents();
        if (auto q = quantityAt(db, lookup, code)) total += *q;
    }
    return total;
}

// A code's running total over the places, and the last place that added to it.
struct PlaceTotal {
    Variant total;
    int lastPlace = -1;
};

// The running totals by key, each entry where it was first made, and the entry of each spelling
// the places' rows have shown (-1 when its code is not wanted): the places hold the same codes
// over and over, so each spelling is folded and keyed once, not once per place that holds it.
struct PlaceTotals {
    QHash<QString, qsizetype> entryOf;
    std::vector<std::pair<QString, PlaceTotal>> entries;
    QHash<QString, qsizetype> spellings;

    qsizetype entryFor(const QString& key) {
        const qsizetype known = entryOf.size();
        qsizetype& at = entryOf[key];
        if (entryOf.size() != known) {
            at = qsizetype(entries.size());
            entries.emplace_back(key, PlaceTotal{});
        }
        return at;
    }
    const PlaceTotal* find(const QString& key) const {
        const auto at = entryOf.constFind(key);
        return at == entryOf.constEnd() ? nullptr : &entries[size_t(*at)].second;
    }
    QHash<QString, Variant> sums() const {
        QHash<QString, Variant> sums;
        sums.reserve(qsizetype(entries.size()));
        for (const auto& [key, entry] : entries) sums.insert(key, entry.total);
        return sums;
    }
};

// The ASCII digits of a code, hashed: folding a code's case and dropping its trailing blanks
// leaves its digits as they are, so codes of one key share it. A place row whose digits no code
// asked has is passed over without its spelling being looked up.
quint64 digitsOf(const QString& code) {
    quint64 h = 14695981039346656037ull;
    for (const QChar c : code)
        if (c.unicode() >= '0' && c.unicode() <= '9') h = (h ^ c.unicode()) * 1099511628211ull;
    return h;
}

// The codes a restricted reading keeps, by key and by their digits.
struct WantedCodes {
    QSet<QString> keys;
    QSet<quint64> digits;
};

// A place table read whole into the running totals: the T55 of the first row of each code there.
// An empty T55 is kept as Null, to fail only when a goods item meets it. `place` tells the
// places apart, so that a code's later rows in the same place are passed over with the one
// look-up that finds its total. With `wanted`, only the rows of those keys are kept: the others
// cost their reading alone. Read forward in stored order: the first row of a code is the first
// the table holds, and no row is read twice.
void addPlace(dao::Database& db, const QString& table, int place, PlaceTotals& totals, const WantedCodes* wanted = nullptr) {
    auto rs = db.OpenRecordset(QStringLiteral("Select T5,T55 From %1").arg(dao::SqlName(table)), dao::dbOpenForwardOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Fields(0).Value().displayText();
        if (wanted && !wanted->digits.contains(digitsOf(code))) continue;
        auto spelt = totals.spellings.constFind(code);
        if (spelt == totals.spellings.constEnd()) {
            const QString key = docdb::textKey(code);
            spelt = totals.spellings.insert(code, !wanted || wanted->keys.contains(key) ? totals.entryFor(key) : -1);
        }
        if (*spelt < 0) continue;
        PlaceTotal& entry = totals.entries[size_t(*spelt)].second;
        if (entry.lastPlace == place) continue;
        entry.lastPlace = place;
        Variant& total = entry.total;
        const Variant quantity = rs->Fields(1).Value();
        total = total.isNull() || quantity.isNull() ? Variant::null() : Variant(total.toDouble() + quantity.toDouble());
    }
}

// T55 of the goods row set to its total, unless it holds that total already (a row left alone is
// not written, so a recompute does not touch rows nobody changed).
void writeStockTotal(dao::Recordset& goods, double total) {
    const Variant stored = goods.Value(field::stockQuantity);
    if (!stored.isNull() && stored.isNumeric() && stored.toDouble() == total) return;
    goods.Edit();
    goods.SetValue(field::stockQuantity, Variant(total));
    goods.Update();
}

// Every goods row's T55 from the place tables. Each place table is read once into the totals
// instead of once per goods item: the totals are the same, and a full recompute over many goods
// and places takes seconds instead of hours. Rows already holding their total are not rewritten.
void recalcAll(dao::Database& db) {
    PlaceTotals totals;
    int place = 0;
    for (const QString& table : placeTables(db)) {
        platform::DoEvents();
        addPlace(db, table, place++, totals);
    }
    auto goods = db.OpenRecordset(QStringLiteral("Select * From Shang1Pin3"), dao::dbOpenDynaset, dao::dbDenyWrite);
    for (; !goods->Eof(); goods->MoveNext()) {
        platform::DoEvents();
        const PlaceTotal* found = totals.find(docdb::textKey(goods->Value(field::goodsCode).displayText()));
        const double total = found ? found->total.toDouble() : 0.0;  // an empty quantity raises 94
        writeStockTotal(*goods, total);
    }
    goods->Close();
}

// The total of one goods item written into T55 of its goods rows (every row whose code equals
// the code as the database compares codes), exactly as the full recompute writes it: the first
// row of the code in each place, rows already holding their total left alone, writes by other
// users to goods rows denied meanwhile.
void recalcGoods(PlaceLookupCache& cache, dao::Database& db, const QString& goodsCode) {
    const QStringList lookups = placeLookups(cache, db);
    auto goods = db.OpenRecordset(QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"),
                                  dao::dbOpenDynaset, dao::dbDenyWrite, {goodsCode});
    for (; !goods->Eof(); goods->MoveNext()) {
        platform::DoEvents();
        const double total = totalOverPlaces(db, lookups, goods->Value(field::goodsCode).displayText(), true);
        writeStockTotal(*goods, total);
    }
    goods->Close();
}

// `stockCaption` gives the caption of the bar's stock rows (T55), asked at each goods row.
void recalcOne(const std::function<QString()>& stockCaption, PlaceLookupCache& cache, PropertyBar& bar, dao::Database& db,
               const QString& goodsCode) {
    const QStringList lookups = placeLookups(cache, db);
    auto goods = db.OpenRecordset(QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"),
                                  dao::dbOpenSnapshot, 0, {goodsCode});
    for (; !goods->Eof(); goods->MoveNext()) {
        platform::DoEvents();
        const double total = totalOverPlaces(db, lookups, goods->Value(field::goodsCode).displayText(), true);
        bar.values().setValue(Variant(stockCaption()), Variant(total));
    }
}

}  // namespace

std::optional<double> PlaceStock(PlaceLookupCache& cache, dao::Database& db, const QString& table, const QString& code) {
    EnsureStockTableIndex(cache, db, table);
    return quantityAt(db, lookupIn(table), code);
}

void EnsureStockTableIndex(PlaceLookupCache& cache, dao::Database& db, const QString& table) {
    ensureIndex(db, indexedTables(cache, db), table);
}

double SumGoodsStock(PlaceLookupCache& cache, dao::Database& db, const QString& goodsCode) {
    return totalOverPlaces(db, placeLookups(cache, db), runtime::Trim(goodsCode), false);
}

QHash<QString, Variant> SumAllGoodsStock(dao::Database& db) {
    PlaceTotals totals;
    int place = 0;
    for (const QString& table : placeTables(db)) addPlace(db, table, place++, totals);
    return totals.sums();
}

QHash<QString, Variant> SumGoodsStockOf(dao::Database& db, const QStringList& goodsCodes) {
    WantedCodes wanted;
    wanted.keys.reserve(goodsCodes.size());
    for (const QString& code : goodsCodes) {
        const QString key = GoodsStockKey(code);
        wanted.keys.insert(key);
        wanted.digits.insert(digitsOf(key));
    }
    PlaceTotals totals;
    totals.entryOf.reserve(wanted.keys.size());
    totals.entries.reserve(size_t(wanted.keys.size()));
    int place = 0;
    for (const QString& table : placeTables(db)) addPlace(db, table, place++, totals, &wanted);
    return totals.sums();
}

QString GoodsStockKey(const QString& goodsCode) { return docdb::textKey(runtime::Trim(goodsCode)); }

double SumKnownGoodsStock(PlaceLookupCache& cache, dao::Database& db, const QString& goodsCode) {
    QString stored;
    {
        auto goods = db.OpenRecordset(QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"),
                                      dao::dbOpenSnapshot, 0, {goodsCode});
        if (goods->Eof()) return 0;
        stored = goods->Value(field::goodsCode).displayText();
    }
    BusyPointer pointer;
    return totalOverPlaces(db, placeLookups(cache, db), stored, true);
}

namespace {

// Runs a recompute with its error handling: busy errors wait with the busy message and the
// recompute runs again, any other error is told once and ends it.
// `business` gives the business database, asked inside the handling: a database not open is
// one more error told.
void recalcHandlingErrors(const std::function<dao::DatabasePtr()>& business, const std::function<void(dao::Database&)>& recalc) {
    BusyPointer pointer;
    retryWhileBusy([&] { recalc(*business()); }, [](const StepError& error) {
        // Errors that no retry mends (a missing place table, an empty quantity): told once.
        platform::MsgBox(taggedErrorText(kRecalcTag, error), platform::vbOKOnly);
        return false;
    });
}

}  // namespace

namespace {

void recalcStock(const std::function<dao::DatabasePtr()>& business, const std::function<QString()>& stockCaption,
                 PlaceLookupCache& cache, PropertyBar& bar, const QString& goodsCode) {
    recalcHandlingErrors(business, [&](dao::Database& db) {
        if (goodsCode.isEmpty()) recalcAll(db);
        else recalcOne(stockCaption, cache, bar, db, goodsCode);
    });
}

}  // namespace

void RecalcGoodsStock(const DataSession& data, PlaceLookupCache& cache, PropertyBar& bar, const QString& goodsCode) {
    recalcStock([&data] { return data.businessDatabase(); }, [&data] { return FieldCaption(data, field::stockQuantity); }, cache, bar,
                goodsCode);
}

void StockWarning(DataSession& data, PlaceLookupCache& cache, const QString& goodsCode, double quantity) {
    if (!options(data).stockWarning) return;
    // The warning concerns this goods item: its total is recomputed, as the full recompute would
    // leave it, without going over every goods item on each sale line.
    recalcHandlingErrors([&data] { return data.businessDatabase(); }, [&](dao::Database& db) { recalcGoods(cache, db, goodsCode); });

    Variant stock, upper, lower;
    {
        auto rs = data.businessDatabase()->OpenRecordset(
            QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"), dao::dbOpenSnapshot, 0, {goodsCode});
        stock = rs->Value(field::stockQuantity);  // 3021 for a code that is no goods item
        upper = rs->Value(field::upperStockLimit);
        lower = rs->Value(field::lowerStockLimit);
    }
    const Variant sold(quantity);
    const Variant remaining = runtime::Sub(stock, sold);
    const QString head = QStringLiteral("库存预警：商品“ ") + goodsCode;
    // Read only once a rule holds: an empty stock satisfies none of them.
    const auto figures = [&] {
        return QStringLiteral("，库存量为 ") + runtime::CStr(stock) + QStringLiteral("，此次销售数量为 ") + runtime::CStr(sold);
    };

    QString text;
    if (runtime::isTrue(runtime::Gt(remaining, upper)))
        text = head + QStringLiteral(" ”库存数量大于库存上限") + figures() + QStringLiteral("，库存上限被设定为 ") + runtime::CStr(upper);
    else if (runtime::isTrue(runtime::Lt(remaining, lower)))
        text = head + QStringLiteral(" ”库存数量小于库存下限") + figures() + QStringLiteral("，库存下限被设定为 ") + runtime::CStr(lower);
    else if (runtime::isTrue(runtime::Le(remaining, Variant(0))))
        text = head + QStringLiteral(" ”已经产生负库存") + figures() + QStringLiteral("。");
    if (!text.isEmpty()) platform::MsgBox(text, platform::vbOKOnly);
}

}  // namespace biz
