#include "documents/goods_master_checks.h"

#include "documents/field_check_steps.h"

namespace biz {

CheckChain goodsMasterChain() {
    const auto price = [](const char* paired, TaxDirection direction) {
        return [paired = QString::fromUtf8(paired), direction](FieldCheckCall& c) { checkPairedPriceRow(c, paired, direction); };
    };
    UnitConfirmationRule unit;
    unit.trimFirst = false;
    unit.codeRow = codeKey("T5");
    unit.nameRow = codeKey("T10");
    unit.denyWrites = false;
    const auto listedGoods = [](FieldCheckCall& c) { checkListedGoods(c, ListedGoodsRule{false, true}); };

    CheckChain chain;
    chain << whenCaption(codeKey("T96"), acceptOptionalRow) << whenCaption(codeKey("T5"), listedGoods)
          << whenCaption(codeKey("T10"), listedGoods)
          << whenCaption(lit("税率"), checkRateThenPricesWithTax)
          << whenCaption(lit("进价"), price("含税进价", TaxDirection::AddTax))
          << whenCaption(lit("含税进价"), price("进价", TaxDirection::RemoveTax))
          << whenCaption(lit("售价"), price("含税售价", TaxDirection::AddTax))
          << whenCaption(lit("含税售价"), price("售价", TaxDirection::RemoveTax))
          << whenCaption(lit("零售价"), [](FieldCheckCall& c) { checkPositiveRow(c); }) << whenCaption(lit("开单日期"))
          << whenCaption(lit("职员名称"), checkStaffRow)
          << whenCaption(codeKey("T17"), [unit](FieldCheckCall& c) { confirmSmallestUnit(c, unit); })
          << whenCaption(lit("计量规格")) << whenCaption(codeKey("T16"), checkNewBarcode)
          << whenCaption(codeKey("T100"),
                  [](FieldCheckCall& c) {
                      c.rows().setValue(c.caption, c.value());
                      c.accept();
                  })
          << whenCaption(codeKey("T54"), confirmCostPriceChange)
          << whenCaption(codeKey("T23"), [](FieldCheckCall& c) { checkStockLimitRow(c, StockLimit::Upper); })
          << whenCaption(codeKey("T42"), [](FieldCheckCall& c) { checkStockLimitRow(c, StockLimit::Lower); });
    return chain;
}

}  // namespace biz
