/*
 * Builds the chain of field checks for the goods master by pairing captions with shared steps.
 * Prices convert their partner through the rate, and no step forms line amounts. The settings are
 * copied into the steps, so the returned chain depends on nothing local to the builder.
 */
#include "documents/goods_master_checks.h"

#include "documents/field_check_steps.h"
#include "schema/field_codes.h"

namespace biz {

CheckChain goodsMasterChain() {
    const auto price = [](const char* paired, TaxDirection direction) {
        // The partner's caption is held as a QString inside the step, which runs long after this
        // helper has returned.
        return [paired = QString::fromUtf8(paired), direction](FieldCheckCall& c) { checkPairedPriceRow(c, paired, direction); };
    };
    UnitConfirmationRule unit;
    unit.trimFirst = false;
    // The unit step is told which rows hold the goods code and name, here by the captions of their
    // field codes.
    unit.codeRow = codeKey(field::goodsCode);
    unit.nameRow = codeKey(field::goodsName);
    unit.denyWrites = false;
    const auto listedGoods = [](FieldCheckCall& c) { checkListedGoods(c, ListedGoodsRule{false, true}); };

    CheckChain chain;
    chain << whenCaption(codeKey(field::remark), acceptOptionalRow) << whenCaption(codeKey(field::goodsCode), listedGoods)
          << whenCaption(codeKey(field::goodsName), listedGoods)
          << whenCaption(lit("税率"), checkRateThenPricesWithTax)
          << whenCaption(lit("进价"), price("含税进价", TaxDirection::AddTax))
          << whenCaption(lit("含税进价"), price("进价", TaxDirection::RemoveTax))
          << whenCaption(lit("售价"), price("含税售价", TaxDirection::AddTax))
          << whenCaption(lit("含税售价"), price("售价", TaxDirection::RemoveTax))
          << whenCaption(lit("零售价"), [](FieldCheckCall& c) { checkPositiveRow(c); }) << whenCaption(lit("开单日期"))
          << whenCaption(lit("职员名称"), checkStaffRow)
          << whenCaption(codeKey(field::unit), [unit](FieldCheckCall& c) { confirmSmallestUnit(c, unit); })
          << whenCaption(lit("计量规格")) << whenCaption(codeKey(field::barcode), checkNewBarcode)
          << whenCaption(codeKey(field::goodsText),
                  [](FieldCheckCall& c) {
                      // The typed text is written to its own row before it is accepted, with no
                      // test, so an empty text passes as well.
                      c.rows().setValue(c.caption, c.value());
                      c.accept();
                  })
          << whenCaption(codeKey(field::costPrice), confirmCostPriceChange)
          << whenCaption(codeKey(field::upperStockLimit), [](FieldCheckCall& c) { checkStockLimitRow(c, StockLimit::Upper); })
          << whenCaption(codeKey(field::lowerStockLimit), [](FieldCheckCall& c) { checkStockLimitRow(c, StockLimit::Lower); });
    return chain;
}

}  // namespace biz
