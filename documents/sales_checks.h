#pragma once
// The field checks of the sales kinds: counter retail and wholesale voucher share one chain. The
// staff, department, place, goods and barcode rows are the same in both; a row of SaleKind says
// where a kind differs (the sign test of the quantity, what the discount row means, the prices a
// unit sets, whether a refused promoter beeps, and the rows only one kind has: the amount
// received of the till, the rate, prices, tax invoice and trader of the wholesale voucher).

#include "documents/field_check_protocol.h"
#include "documents/field_check_steps.h"

namespace biz {

enum class SaleDiscount {
    Line,     // the line's discount: checked, nothing recomputed (the line amount is formed on adding)
    Voucher,  // the voucher's discount: 金额 and 价税合计 rescaled from the previous discount
};

struct SaleKind {
    // A negative quantity (a return over the counter) stands; otherwise the quantity must be above 0.
    bool negativeQuantity = false;
    SaleDiscount discount = SaleDiscount::Line;
    bool promoterBeep = false;
    // The till's 实收金额 row, answered with the change.
    bool payment = false;
    // 税率, 售价, 含税售价, 税票 and the trader rows.
    bool priceRows = false;
    // The prices a chosen unit writes (empty: 零售价, the shared step's own).
    SaleUnitPrice unitPrice;
};

const SaleKind& counterRetailSale();
const SaleKind& wholesaleSale();

// The chain of a sales kind.
CheckChain salesChain(const SaleKind& kind);

}  // namespace biz
