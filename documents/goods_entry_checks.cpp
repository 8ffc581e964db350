/*
 * Turns the description of a goods-entry kind into the chain of field checks for its captions.
 * Each of three makers fills one description, which is kept for the whole run, and goodsEntryChain
 * reads it once and copies what its steps need. The opening stock starts from the purchase
 * voucher's description, so a change there reaches both kinds. Price, rate and quantity steps stop
 * at a refused value, so paired prices and line amounts are formed only after the typed value has
 * passed.
 */
#include "documents/goods_entry_checks.h"

#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "schema/field_codes.h"

namespace biz {

namespace {

// The rows of a purchase voucher that no longer belong to the goods once a new goods item is typed.
QList<CaptionKey> purchaseGoodsRows() {
    return {lit("计量单位"), lit("计量规格"), lit("税率"),     lit("进价"),     lit("含税进价"), lit("售价"),
            lit("含税售价"), lit("零售价"),   lit("购进数量"), codeKey(field::barcode), codeKey(field::goodsText)};
}

GoodsEntryKind makePurchaseVoucher() {
    GoodsEntryKind k;
    // The order here is the order in the chain. Only the row whose code equals quantityCode forms
    // amounts, so on a purchase voucher the opening quantity is merely accepted as a number.
    k.quantityRows = {{codeKey(field::openingStockQuantity), field::openingStockQuantity, false}, {lit("购进数量"), field::purchaseQuantity, true}};
    k.quantityCode = field::purchaseQuantity;
    k.amounts = LineAmounts::Purchase;
    k.emptiedForNewGoods = purchaseGoodsRows();
    return k;
}

GoodsEntryKind makeOpeningStock() {
    GoodsEntryKind k = makePurchaseVoucher();
    // Both inherited quantity rows stay; changing the code moves the amounts to the opening
    // quantity, which may be 0 because its row is not marked positive.
    k.quantityCode = field::openingStockQuantity;
    k.amounts = LineAmounts::Opening;
    k.amountsFollowSalePrices = true;
    return k;
}

GoodsEntryKind makeProductIntake() {
    GoodsEntryKind k;
    k.quantityRows = {{codeKey(field::intakeQuantity), field::intakeQuantity, true}};
    k.quantityCode = field::intakeQuantity;
    k.amounts = LineAmounts::None;
    k.emptiedForNewGoods = {lit("计量单位"), lit("计量规格"), codeKey(field::barcode), codeKey(field::goodsText)};
    // Without price rows the chain gets no rate, price, trader or tax-invoice steps, so the
    // shorter list above names no price captions to empty.
    k.priceRows = false;
    k.freeCode = field::costPrice;
    k.freeRowAsNumber = true;
    k.unit.denyWrites = false;
    return k;
}

}  // namespace

const GoodsEntryKind& purchaseVoucherEntry() {
    // Built at the first call and then shared, so the returned reference stays valid for later
    // callers.
    static const GoodsEntryKind k = makePurchaseVoucher();
    return k;
}

const GoodsEntryKind& openingStockEntry() {
    static const GoodsEntryKind k = makeOpeningStock();
    return k;
}

const GoodsEntryKind& productIntakeEntry() {
    static const GoodsEntryKind k = makeProductIntake();
    return k;
}

CheckChain goodsEntryChain(const GoodsEntryKind& k) {
    // The last two flags are matched by position; swapping them would still compile.
    const EnteredGoodsRule entered{k.emptiedForNewGoods, k.priceRows, k.amounts != LineAmounts::None};
    const LineAmountForm form{k.quantityCode, k.amounts == LineAmounts::Opening};
    const bool withAmounts = k.amounts != LineAmounts::None;
    // Captured by value because the returned chain outlives this call and perhaps `k` too. For
    // LineAmounts::None the step does nothing, so callers need not test the kind.
    const auto amounts = [form, withAmounts](FieldCheckCall& c) {
        if (withAmounts) computePurchaseLineAmounts(c, form);
    };
    const auto enteredGoods = [entered](FieldCheckCall& c) { checkEnteredGoods(c, entered); };

    CheckChain chain;
    chain << whenCaption(lit("货位"), [](FieldCheckCall& c) { checkStoragePlaceRow(c); })
          << whenCaption(lit("商品编号"), enteredGoods) << whenCaption(lit("商品名称"), enteredGoods)
          << whenCaption(codeKey(field::barcode), checkNewBarcode);

    if (k.priceRows) {
        const bool salePricesToo = k.amountsFollowSalePrices;
        const auto price = [amounts](const char* paired, TaxDirection direction, bool recompute) {
            return [amounts, paired = QString::fromUtf8(paired), direction, recompute](FieldCheckCall& c) {
                // The order matters: a refused price must not reach its partner, and the partner
                // is converted before the amounts are formed. Typing 进价 updates 含税进价 with AddTax,
                // and typing 含税进价 updates 进价 with RemoveTax.
                if (!checkPositiveRow(c)) return;
                convertTaxPrice(c, paired, direction);
                if (recompute) amounts(c);
            };
        };
        chain << whenCaption(lit("税率"),
                      [amounts](FieldCheckCall& c) {
                          if (!checkTaxRateRow(c)) return;
                          const QString rate = FieldCaption(c.data(), field::taxRate);
                          // The accepted rate is rewritten as number text before the prices with
                          // tax and then the amounts are formed.
                          c.rows().setValue(rate, checks::asNumberText(c.rows().value(rate)));
                          formPricesWithTax(c);
                          amounts(c);
                      })
              << whenCaption(lit("进价"), price("含税进价", TaxDirection::AddTax, true))
              << whenCaption(lit("含税进价"), price("进价", TaxDirection::RemoveTax, true))
              << whenCaption(lit("售价"), price("含税售价", TaxDirection::AddTax, salePricesToo))
              << whenCaption(lit("含税售价"), price("售价", TaxDirection::RemoveTax, salePricesToo))
              << whenCaption(lit("零售价"), [amounts](FieldCheckCall& c) {
                     if (checkPositiveRow(c)) amounts(c);
                 });
    }

    for (const QuantityRow& q : k.quantityRows) {
        // Settled while the chain is built, so the step needs no reference to `k`.
        const bool own = q.code == k.quantityCode;
        chain << whenCaption(q.key, [q, own, amounts](FieldCheckCall& c) {
            if (q.positive) {
                if (!checkPositiveRow(c)) return;
            } else if (!acceptAsNumber(c)) {
                return;
            }
            if (own) amounts(c);
        });
    }

    // The document totals and the date take whatever the caller preset.
    chain << whenCaption(lit("金额合计")) << whenCaption(lit("税额合计")) << whenCaption(lit("开单日期"))
          << whenCaption(lit("部门名称"), checkDepartmentRow) << whenCaption(lit("职员名称"), checkStaffRow);
    if (k.priceRows) chain << whenCaption(lit("交易商编号"), checkTraderRow) << whenCaption(lit("交易商名称"), checkTraderRow);
    const UnitConfirmationRule unit = k.unit;
    chain << whenCaption(lit("计量单位"), [unit](FieldCheckCall& c) { confirmSmallestUnit(c, unit); })
          // Filled by the unit and by refills only: a typed one is taken back.
          << whenCaption(lit("计量规格"));
    if (k.priceRows) chain << whenCaption(lit("税票"), checkTaxInvoiceRow);
    // Both choices are wrapped in CheckStep to give the conditional a single type.
    chain << whenCaption(codeKey(field::goodsText), acceptOptionalRow)
          << whenCaption(CaptionKey::ofCode(k.freeCode), k.freeRowAsNumber ? CheckStep(acceptAsNumber) : CheckStep(acceptOptionalRow))
          << whenCaption(codeKey(field::remark), acceptOptionalRow);
    return chain;
}

}  // namespace biz
