#pragma once
// Goods stock: every storage place (a row of Huo4Wei4) has a stock table Huo4Wei4_<Index> with a
// row per goods code T5 holding the quantity T55 in smallest units; the goods master keeps the
// total over all places in Shang1Pin3.T55. Where a place table holds several rows of one code,
// only the first counts.

#include "runtime/variant.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace dao {
class Database;
}

namespace biz {

class DataSession;
class PropertyBar;
struct PlaceLookupCache;

// The total stock of a goods item over all places, the code trimmed first; 0 when no place holds
// it. Errors (a place whose stock table is missing, an empty T55 in a stock row) go to the caller.
double SumGoodsStock(PlaceLookupCache& cache, dao::Database& business, const QString& goodsCode);
// Every code's total over the places as SumGoodsStock gives it, each place table read once, for
// a caller that asks the stock of many goods; looked up by GoodsStockKey (a code no place holds
// is not there: 0). A total that meets an empty quantity is Null. Errors go to the caller.
QHash<QString, runtime::Variant> SumAllGoodsStock(dao::Database& business);
QString GoodsStockKey(const QString& goodsCode);
// The totals SumAllGoodsStock gives, for the given codes only: a caller that asks the stock of
// the goods of a period keeps a table of those goods instead of one of every code the places
// hold. Looked up by GoodsStockKey (a code no place holds is not there: 0). Errors go to the caller.
QHash<QString, runtime::Variant> SumGoodsStockOf(dao::Database& business, const QStringList& goodsCodes);

// The same total for a code that is a goods item, read with the goods row's stored code; 0 when
// Shang1Pin3 has no row with the code as given (untrimmed). Shows the busy pointer and lets
// pending window events run before each place. Errors go to the caller.
double SumKnownGoodsStock(PlaceLookupCache& cache, dao::Database& business, const QString& goodsCode);

// With a code: shows that goods item's total in every property-bar row captioned like T55
// (Shang1Pin3 is not changed). With the empty text: writes the total into T55 of every goods row,
// other users kept from writing goods rows meanwhile. A code that is no goods item, or no goods
// at all, changes nothing; no storage place gives totals of 0.
// Busy errors show "数据库被占用，稍候请按确定重新尝试。" and run the recompute again after OK, as
// every database step does; any other error shows "GoSub_88  " and its number and ends the
// recompute.
void RecalcGoodsStock(const DataSession& data, PlaceLookupCache& cache, PropertyBar& bar, const QString& goodsCode);

// The warning when a sale of `quantity` smallest units takes the stock of a goods item above its
// upper limit (T23), below its lower limit (T42) or to zero or below; the first rule that holds
// is shown in a message box. Nothing while the options' stock warning is off. Recomputes the
// goods item's total first and stores it in its goods rows, as the full recompute would (with
// its handling of errors); the other goods rows are left as they are. Errors of the reading
// that follows (a code that is no goods item, say) go to the caller.
void StockWarning(DataSession& data, PlaceLookupCache& cache, const QString& goodsCode, double quantity);

// The quantity T55 of the first row of a place table (Huo4Wei4_<Index>) with the goods code, as
// given; nothing when the place holds no row of it. An empty T55 raises 94.
std::optional<double> PlaceStock(PlaceLookupCache& cache, dao::Database& db, const QString& table, const QString& code);

// The index that makes a place table's lookup by goods code a search instead of a scan. Made
// once per table and database in a run (the creator of a place table may call it too); failures
// are ignored: the index only speeds the lookups up.
void EnsureStockTableIndex(PlaceLookupCache& cache, dao::Database& db, const QString& table);

// What the stock lookups remember within a session: the stock tables given their index, per
// database file (the name as written), and the place lookups last written with the database and
// places they were written for.
struct PlaceLookupCache {
    QHash<QString, QSet<QString>> indexedTables;
    QString database;
    QStringList indexes;
    QStringList lookups;
};

}  // namespace biz
