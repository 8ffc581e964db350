#pragma once
// The field checks of the kinds that enter goods into stock: purchase voucher, opening stock and
// product intake share one chain; a row of GoodsEntryKind says where a kind differs (its quantity
// row, its line amounts, the rows a new goods item empties, whether it has price, rate, trader and
// tax-invoice rows, how the smallest unit opens the goods record).

#include "documents/field_check_protocol.h"
#include "documents/field_check_steps.h"
#include "schema/field_codes.h"

#include <QList>
#include <QString>

namespace biz {

enum class LineAmounts {
    None,      // the kind's bar has no line amounts
    Purchase,  // computePurchaseLineAmounts, the tax passed through its text form
    Opening,   // the same with the rate read strictly and the tax kept unrounded
};

// A quantity row of the chain: its caption, the code it stands for, and whether it must be above
// 0 (otherwise any number stands, rewritten as its number).
struct QuantityRow {
    CaptionKey key;
    QString code;
    bool positive = true;
};

struct GoodsEntryKind {
    // The quantity rows the chain knows, in chain order; the one of `quantityCode` is the kind's
    // own and forms the line amounts.
    QList<QuantityRow> quantityRows;
    QString quantityCode;  // T70, T208, T261
    LineAmounts amounts = LineAmounts::None;
    // 售价 and 含税售价 recompute the line amounts too.
    bool amountsFollowSalePrices = false;
    // The rows a new goods item empties after its companion row.
    QList<CaptionKey> emptiedForNewGoods;
    // Rate, price, trader and tax-invoice rows.
    bool priceRows = true;
    // The free row in the place of the purchase voucher's T317: accepted as typed, or (the
    // product intake's cost price T54) rewritten as its number.
    QString freeCode = field::placeOfOrigin;
    bool freeRowAsNumber = false;
    UnitConfirmationRule unit;
};

// The rows of the three kinds.
const GoodsEntryKind& purchaseVoucherEntry();
const GoodsEntryKind& openingStockEntry();
const GoodsEntryKind& productIntakeEntry();

// The chain of a goods-entry kind.
CheckChain goodsEntryChain(const GoodsEntryKind& kind);

}  // namespace biz
