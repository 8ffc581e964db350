#include "documents/sales_checks.h"

#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/doc_keys.h"
#include "documents/document_session.h"
#include "documents/goods_stock.h"
#include "documents/unit_factors.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/property_table.h"

namespace biz {

namespace {

using runtime::Variant;
using namespace checks;

// The value of the last row with the caption into `value` (kept when no row has it).
void findInto(FieldCheckCall& call, const QString& caption, QString& value) {
    QString asked = caption;
    call.rows().find(asked, value, call.scratch.CheckCol, call.scratch.CheckRow);
}

// The barcode row: only a barcode that a goods item or a line of this sale already has, and the
// line is refilled from the goods item carrying it.
void checkKnownBarcode(FieldCheckCall& call) {
    const QString barcode = call.rows().value(FieldCaption(call.data(), field::barcode));
    if (barcode == QStringLiteral("\r") || IsBarcodeMissing(*call.data().businessDatabase(), call.docs.workspace().currentTaskKey(), barcode)) {
        call.refuse(QStringLiteral("错误！资料库中没有发现使用此条码的商品"), true);
        return;
    }
    call.accept();
    refillFromGoods(call);
}

// The quantity, then the stock warning for it in smallest units. The warning only informs.
void checkSaleQuantity(FieldCheckCall& call, bool negativeAccepted) {
    if (negativeAccepted) {
        if (!call.typedNumber([](double n) { return n != 0; }, QStringLiteral("错误！销售数量不能为零，请重新录入。"))) return;
        call.rewriteAsNumber();
        call.accept();
    } else if (!checkPositiveRow(call)) {
        return;
    }
    const QString code = call.rows().value(FieldCaption(call.data(), field::goodsCode));
    const double factor = GetUnitFactorValue(*call.data().businessDatabase(), code, call.rows().value(FieldCaption(call.data(), field::unit)));
    StockWarning(call.data(), call.docs.placeLookupCache(), code, Mul(factor, Val(call.rows().value(FieldCaption(call.data(), field::salesQuantity)))));
}

// 实收金额: the change, or a short payment that empties the row. The amounts are compared as typed,
// so that a payment short by less than the smallest coin is still short; only the change shown is
// counted in Currency, so that 20 paid on 19.9 gives back 0.1, not a binary remainder.
void checkPayment(FieldCheckCall& call) {
    const std::optional<double> typed = call.typedNumber([](double n) { return n != 0; }, QStringLiteral("错误！实收金额不能为零，请重新录入。"));
    if (!typed) return;
    call.rewriteAsNumber();
    CheckScratch& s = call.scratch;
    findInto(call, QStringLiteral("应收金额"), s.CheckValue1);
    const double due = Val(s.CheckValue1);
    const double received = *typed;
    if (due > received) {
        call.refuse(QStringLiteral("不够支付此次 应付款。"), true);
        call.oldValue.clear();
        return;
    }
    call.accept();
    const runtime::Currency change = runtime::Currency::fromDouble(received - due);
    call.bar.setMessage(QStringLiteral("找零： ") + NumberText(change.toDouble()));
}

// The voucher's discount: both totals hold the amounts at the discount the row shows, so they are
// taken back to 100 from the previous discount and on to the new one. No previous discount: the
// totals stand.
void rescaleVoucherTotals(FieldCheckCall& call) {
    CheckScratch& s = call.scratch;
    s.CheckAmount1 = Val(call.rows().value(FieldCaption(call.data(), field::discountPercent)));
    const double previous = Val(call.oldValue);
    if (previous == 0) return;
    for (const char* code : {field::amount, field::amountWithTax}) {
        s.CheckAmount2 = Val(call.rows().value(FieldCaption(call.data(), code)));
        s.CheckAmount2 = Div(Mul(Mul(Div(s.CheckAmount2, previous), 100), s.CheckAmount1), 100);
        call.rows().setValue(FieldCaption(call.data(), code), NumberText(s.CheckAmount2));
    }
}

// 促销员: a staff name from the list. The list opener points the row at the staff names while the
// list is open; it is pointed back at the promoter field whatever the verdict, so that the value
// is stored into and refilled from T69.
void checkPromoter(FieldCheckCall& call, bool beep) {
    call.listTest();
    const auto pointBack = [&call] {
        const QString promoter = field::promoter;
        const QString& key = call.docs.workspace().currentTaskKey();
        dao::Database& temp = *call.data().tempDatabase();
        XGShu3Xing4Lan2(temp, key, QStringLiteral("Name"), QStringLiteral("促销员"), QStringLiteral("Index"), promoter);
        XGShu3Xing4Lan2(temp, key, QStringLiteral("Name"), QStringLiteral("促销员"), QStringLiteral("FieldName"), promoter);
    };
    if (call.refused()) call.refuse(QStringLiteral("错误！职员名称非法，请重新录入。"), beep);
    pointBack();
}

// The wholesale prices of a unit: the unit's price addition goes onto both the price without and
// the price with tax. An empty price or addition leaves its row as it was.
void wholesaleUnitPrices(FieldCheckCall& call, const Variant& factor, dao::Recordset& unitRow, dao::Recordset& goods) {
    const Variant addition = unitRow.Value(field::unitPriceAddition);
    call.rows().setValue(QStringLiteral("售价"), runtime::Mul(factor, runtime::Add(goods.Value(field::salePrice), addition)));
    call.rows().setValue(QStringLiteral("含税售价"), runtime::Mul(factor, runtime::Add(goods.Value(field::salePriceWithTax), addition)));
}

SaleKind makeCounterRetail() {
    SaleKind k;
    k.negativeQuantity = true;
    k.discount = SaleDiscount::Line;
    k.promoterBeep = true;
    k.payment = true;
    return k;
}

SaleKind makeWholesale() {
    SaleKind k;
    k.discount = SaleDiscount::Voucher;
    k.priceRows = true;
    k.unitPrice = wholesaleUnitPrices;
    return k;
}

}  // namespace

const SaleKind& counterRetailSale() {
    static const SaleKind k = makeCounterRetail();
    return k;
}

const SaleKind& wholesaleSale() {
    static const SaleKind k = makeWholesale();
    return k;
}

CheckChain salesChain(const SaleKind& k) {
    const auto listedGoods = [](FieldCheckCall& c) { checkListedGoods(c); };
    const bool negative = k.negativeQuantity;
    const bool voucherDiscount = k.discount == SaleDiscount::Voucher;
    const bool promoterBeep = k.promoterBeep;
    const SaleUnitPrice unitPrice = k.unitPrice;

    CheckChain chain;
    chain << whenCaption(lit("职员名称"), checkStaffRow) << whenCaption(lit("部门名称"), checkDepartmentRow)
          << whenCaption(lit("货位"), [](FieldCheckCall& c) { checkStoragePlaceRow(c, StoragePlaceRule{false, true}); })
          << whenCaption(lit("商品编号"), listedGoods) << whenCaption(lit("商品名称"), listedGoods)
          << whenCaption(codeKey(field::barcode), checkKnownBarcode)
          << whenCaption(lit("销售数量"), [negative](FieldCheckCall& c) { checkSaleQuantity(c, negative); });
    if (k.payment) chain << whenCaption(lit("实收金额"), checkPayment);
    chain << whenCaption(codeKey(field::discountPercent), [voucherDiscount](FieldCheckCall& c) {
        if (checkDiscountRow(c) && voucherDiscount) rescaleVoucherTotals(c);
    });
    if (k.priceRows) chain << whenCaption(lit("税率"), checkRateThenPricesWithTax);
    chain << whenCaption(lit("促销员"), [promoterBeep](FieldCheckCall& c) { checkPromoter(c, promoterBeep); })
          << whenCaption(lit("计量单位"), [unitPrice](FieldCheckCall& c) { checkSaleUnitRow(c, unitPrice); });
    if (k.priceRows) {
        const auto price = [](const char* paired, TaxDirection direction) {
            return [paired = QString::fromUtf8(paired), direction](FieldCheckCall& c) { checkPairedPriceRow(c, paired, direction); };
        };
        chain << whenCaption(lit("税票"), checkTaxInvoiceRow) << whenCaption(lit("交易商编号"), checkTraderRow)
              << whenCaption(lit("交易商名称"), checkTraderRow)
              << whenCaption(lit("售价"), price("含税售价", TaxDirection::AddTax))
              << whenCaption(lit("含税售价"), price("售价", TaxDirection::RemoveTax));
    }
    return chain;
}

}  // namespace biz
