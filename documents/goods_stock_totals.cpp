/*
 * Fills a table of totals once at construction, through a reader that both public constructors
 * pass to the private one, and afterwards answers each query from that table or from the caller's
 * lookup.
 */
#include "documents/goods_stock_totals.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "documents/goods_stock.h"

namespace biz {

GoodsStockTotals::GoodsStockTotals(const std::function<QHash<QString, runtime::Variant>()>& read,
                                   std::function<double(const QString&)> lookup)
    : lookup_(std::move(lookup)) {
    try {
        // A numbered error leaves totals_ without a value, which of() tells apart from a table
        // that was read but is empty.
        totals_ = read();
    } catch (const runtime::NumberedError&) {
    }
}

GoodsStockTotals::GoodsStockTotals(const DataSession& data, std::function<double(const QString&)> lookup)
    : GoodsStockTotals([&data] { return SumAllGoodsStock(*data.businessDatabase()); }, std::move(lookup)) {}

GoodsStockTotals::GoodsStockTotals(dao::Database& business, const QStringList& goodsCodes,
                                   std::function<double(const QString&)> lookup)
    : GoodsStockTotals([&] { return SumGoodsStockOf(business, goodsCodes); }, std::move(lookup)) {}

double GoodsStockTotals::of(const QString& goodsCode) const {
    if (!totals_) return lookup_(goodsCode);
    const auto found = totals_->constFind(GoodsStockKey(goodsCode));
    // An absent code is a real zero, whereas a Null total is asked again.
    if (found == totals_->constEnd()) return 0.0;
    return found->isNull() ? lookup_(goodsCode) : found->toDouble();
}

}  // namespace biz
