#pragma once
// The stock of many goods items over all places, for a run that asks each of them.

#include "runtime/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace dao {
class Database;
}

namespace biz {

class DataSession;

// Codes' totals over the places, read once when the places can be read: every code's, of the
// business database of the data part it is handed (SumAllGoodsStock), or the listed codes' only
// (SumGoodsStockOf; a code not listed then reads as none in stock).
// A code's total comes from there; when the places could not be read, or the code's total met an
// empty quantity, it comes from `lookup` (SumGoodsStock or SumKnownGoodsStock), which meets the
// error where a lookup of its own always did.
class GoodsStockTotals {
public:
    GoodsStockTotals(const DataSession& data, std::function<double(const QString&)> lookup);
    GoodsStockTotals(dao::Database& business, const QStringList& goodsCodes, std::function<double(const QString&)> lookup);
    double of(const QString& goodsCode) const;

private:
    GoodsStockTotals(const std::function<QHash<QString, runtime::Variant>()>& read, std::function<double(const QString&)> lookup);

    std::function<double(const QString&)> lookup_;
    std::optional<QHash<QString, runtime::Variant>> totals_;
};

}  // namespace biz
