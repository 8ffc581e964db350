#include "documents/goods_stock_totals.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "documents/goods_stock.h"

namespace biz {

GoodsStockTotals::GoodsStockTotals(const DataSession& data, std::function<double(const QString&)> lookup) : lookup_(std::move(lookup)) {
    try {
        totals_ = SumAllGoodsStock(*data.businessDatabase());
    } catch (const dao::DaoError&) {
    } catch (const runtime::RuntimeError&) {
    }
}

double GoodsStockTotals::of(const QString& goodsCode) const {
    if (!totals_) return lookup_(goodsCode);
    const auto found = totals_->constFind(GoodsStockKey(goodsCode));
    if (found == totals_->constEnd()) return 0.0;
    return found->isNull() ? lookup_(goodsCode) : found->toDouble();
}

}  // namespace biz
