#pragma once
// The stock of many goods items over all places, for a run that asks each of them.

#include "runtime/variant.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace biz {

class DataSession;

// Every code's total over the places of the business database of the data part it is handed,
// read once (SumAllGoodsStock) when the places can be read.
// A code's total comes from there; when the places could not be read, or the code's total met an
// empty quantity, it comes from `lookup` (SumGoodsStock or SumKnownGoodsStock), which meets the
// error where a lookup of its own always did.
class GoodsStockTotals {
public:
    GoodsStockTotals(const DataSession& data, std::function<double(const QString&)> lookup);
    double of(const QString& goodsCode) const;

private:
    std::function<double(const QString&)> lookup_;
    std::optional<QHash<QString, runtime::Variant>> totals_;
};

}  // namespace biz
