#include "documents/order_register_checks.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/caption_table_checks.h"
#include "documents/check_numbers.h"
#include "documents/doc_db.h"
#include "documents/field_check_bar.h"
#include "documents/field_check_steps.h"
#include "documents/goods_lookup.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

namespace biz {

namespace {

using runtime::Variant;
using namespace checks;
using T = RowTreatment;

const QString kStaffName = QStringLiteral("职员名称");

// ---------------------------------------------------------------- the lenient partner rows

enum class Partner { GoodsCode, GoodsName, TraderCode, TraderName };

// Any value stands. Unlisted: its partner row is emptied. Listed: goods fill the partner from
// the goods master (and, with `zeroAmount`, the amount rows get 0); a trader refills the bar.
CheckStep lenientPartner(Partner partner, bool zeroAmount) {
    return [partner, zeroAmount](FieldCheckCall& c) {
        c.listTest();
        const bool listed = !c.refused();
        c.accept();
        const char* partnerCode = partner == Partner::GoodsCode   ? field::goodsName
                                  : partner == Partner::GoodsName ? field::goodsCode
                                  : partner == Partner::TraderCode ? field::traderName
                                                                   : field::traderCode;
        if (!listed) return c.rows().setValue(FieldCaption(c.data(), partnerCode), QString());
        const QString typed = runtime::Trim(c.editorText());
        switch (partner) {
        case Partner::GoodsCode:
        case Partner::GoodsName:
            c.rows().setValue(FieldCaption(c.data(), partnerCode),
                              partner == Partner::GoodsCode ? GoodsNameByCode(*c.data().businessDatabase(), typed)
                                                            : GoodsCodeByName(*c.data().businessDatabase(), typed));
            if (zeroAmount) c.rows().setValue(FieldCaption(c.data(), field::amount), QStringLiteral("0"));
            return;
        case Partner::TraderCode:
        case Partner::TraderName:
            return refillFromTable(c, QStringLiteral("Ke4Shang1"));
        }
    };
}

CheckChain partnerRules(bool zeroAmount, bool goods) {
    CheckChain chain;
    if (goods)
        chain << whenCaption(lit("商品编号"), lenientPartner(Partner::GoodsCode, zeroAmount))
              << whenCaption(lit("商品名称"), lenientPartner(Partner::GoodsName, zeroAmount));
    else
        chain << whenCaption(lit("交易商编号"), lenientPartner(Partner::TraderCode, false))
              << whenCaption(lit("交易商名称"), lenientPartner(Partner::TraderName, false));
    return chain;
}

// ---------------------------------------------------------------- settlement

// What is still open of the document: its amount due less what was settled before. Both must be
// numbers; otherwise the check ends here.
double openAmount(FieldCheckCall& c) {
    return StrictNumber(c.rows().value(FieldCaption(c.data(), field::amountDue))) - StrictNumber(c.rows().value(FieldCaption(c.data(), field::amountSettled)));
}

void settleAmount(FieldCheckCall& c) {
    if (!checkNotZero(c)) return;
    const double amount = StrictNumber(c.value());
    const double open = openAmount(c);
    if (open <= amount) {
        c.rows().setValue(FieldCaption(c.data(), field::settled), QStringLiteral("是"));
        c.rows().setValue(FieldCaption(c.data(), field::settlementAmount), NumberText(open));
    } else {
        c.rows().setValue(FieldCaption(c.data(), field::settled), QStringLiteral("否"));
    }
}

void settledFlag(FieldCheckCall& c) {
    if (!listedOrRefused(c, QStringLiteral("称非法，请重新录入。"))) return;
    const bool settled = c.rows().value(FieldCaption(c.data(), field::settled)) == QStringLiteral("是");
    c.rows().setValue(FieldCaption(c.data(), field::settlementAmount), settled ? NumberText(openAmount(c)) : QStringLiteral("0"));
}

void settlementDiscount(FieldCheckCall& c) {
    if (!checkDiscountRow(c)) return;
    const double discount = StrictNumber(c.value());
    const double settled = Val(c.rows().lastValue(QStringLiteral("结算金额")));
    c.rows().setValue(QStringLiteral("实收金额"), NumberText(Div(Mul(discount, settled), 100)));
    c.rows().setValue(FieldCaption(c.data(), field::discountPercent), NumberText(discount));
}

void amountReceived(FieldCheckCall& c) {
    const std::optional<double> typed =
        c.typedNumber([](double n) { return n > 0; }, QStringLiteral("错误！实收金额不能为负值或零，请重新录入。"));
    if (!typed) return;
    const double received = *typed;
    c.rewriteAsNumber();
    c.accept();
    const double discount = Val(c.rows().lastValue(FieldCaption(c.data(), field::discountPercent)));
    c.rows().setValue(QStringLiteral("结算金额"), NumberText(Mul(Div(received, discount), 100)));
}

// ---------------------------------------------------------------- sales order

// The amount with tax: price x quantity x (1 + rate).
void orderAmount(FieldCheckCall& c) {
    const double price = Val(c.rows().value(FieldCaption(c.data(), field::orderUnitPrice)));
    const double quantity = Val(c.rows().value(FieldCaption(c.data(), field::quantity)));
    const double rate = Val(c.rows().value(FieldCaption(c.data(), field::taxRate)));
    c.rows().setValue(FieldCaption(c.data(), field::amountWithTax), NumberText(Mul(Mul(price, quantity), 1 + rate)));
}

void orderGoods(FieldCheckCall& c) {
    checkListedGoods(c);
    if (c.refused()) return;
    for (const char* code : {field::orderUnitPrice, field::amountWithTax, field::quantity}) c.rows().setValue(FieldCaption(c.data(), code), QString());
}

void orderRate(FieldCheckCall& c) {
    if (!checkTaxRateRow(c)) return;
    c.rows().setValue(FieldCaption(c.data(), field::taxRate), asNumberText(c.rows().value(FieldCaption(c.data(), field::taxRate))));
    orderAmount(c);
}

void orderPrice(FieldCheckCall& c) {
    if (checkPositiveRow(c)) orderAmount(c);
}

void orderQuantity(FieldCheckCall& c) {
    if (!checkNotZero(c)) return;
    orderAmount(c);
    c.rows().setValue(FieldCaption(c.data(), field::orderSecondQuantity), QStringLiteral("0"));
}

void deliveredQuantity(FieldCheckCall& c) {
    if (!c.typedNumber([](double n) { return n >= 0; }, QStringLiteral("错误！") + c.caption + QStringLiteral("不能小于零，请重新录入。"))) return;
    c.rewriteAsNumber();
    c.accept();
}

// The quantity back from the amount. A price or rate that makes the divisor 0 ends the check
// before the amount is accepted: the old amount comes back.
void orderAmountEntered(FieldCheckCall& c) {
    if (!c.typedNumber([](double n) { return n != 0; }, QStringLiteral("错误！") + c.caption + QStringLiteral("不能为零，请重新录入。"))) return;
    c.rewriteAsNumber();
    const double amount = Val(c.rows().value(FieldCaption(c.data(), field::amountWithTax)));
    const double rate = Val(c.rows().value(FieldCaption(c.data(), field::taxRate)));
    const double price = Val(c.rows().value(FieldCaption(c.data(), field::orderUnitPrice)));
    c.rows().setValue(FieldCaption(c.data(), field::quantity), NumberText(Div(amount, Mul(1 + rate, price))));
    c.accept();
}

// The unit row of a goods item: its packing T99 and price addition T98; a unit without a row
// counts as the smallest unit (1 and 0).
std::pair<double, double> unitPacking(dao::Database& business, const QString& goodsCode, const QString& unit) {
    auto row = business.OpenRecordset(QStringLiteral("Select *  From Ji4Liang2Gui1Ge2  Where T5 = ? and T17 = ?"),
                                               dao::dbOpenSnapshot, 0, {goodsCode, unit});
    if (row->Eof()) return {1, 0};
    const Variant packing = row->Value(field::quantity);
    const Variant addition = row->Value(field::unitPriceAddition);
    return {packing.isNull() || packing.isEmpty() ? 1 : packing.toDouble(),
            addition.isNull() || addition.isEmpty() ? 0 : addition.toDouble()};
}

// The unit price follows the chosen unit: taken back from the unit it stood in (the unit row's
// previous value, the goods' smallest unit when that was blank) to the smallest unit, then on to
// the new one. The same unit again leaves the price alone. An empty price ends the check with
// the unit accepted. Only the packing and the addition of the unit rows count: the order never
// asks a unit's formula, so a unit without one is priced like any other.
void orderUnitPrice(FieldCheckCall& c, dao::Recordset& unitRow, dao::Recordset& goods) {
    const QString code = runtime::Trim(c.scratch.CheckValue1);
    const QString chosen = runtime::Trim(c.editorText());
    QString previous = runtime::Trim(c.oldValue);
    if (previous.isEmpty() && !goods.Eof()) previous = runtime::Trim(goods.Value(field::unit).displayText());
    if (previous == chosen) return;
    const double price = StrictNumber(c.rows().value(FieldCaption(c.data(), field::orderUnitPrice)));
    const auto [oldPacking, oldAddition] = unitPacking(*c.data().businessDatabase(), code, previous);
    const double base = Div(price, oldPacking) - oldAddition;
    const double packing = unitRow.Value(field::quantity).toDouble();
    const double addition = unitRow.Value(field::unitPriceAddition).toDouble();
    c.rows().setValue(FieldCaption(c.data(), field::orderUnitPrice), NumberText(throughText(Mul(base + addition, packing))));
}

// A contract number that any sales order (posted, or reserved by an open one) already carries.
void orderContract(FieldCheckCall& c) {
    const QString number = runtime::Trim(c.rows().value(FieldCaption(c.data(), field::contractNumber)));
    auto holder = c.data().businessDatabase()->OpenRecordset(QStringLiteral("Select * From XiaoShouDingDan Where T196 = ?"),
                                                  dao::dbOpenSnapshot, 0, {number});
    if (holder->Eof()) c.accept();
    else c.refuse(QStringLiteral("在此合同号已经存在！"), true);
}

}  // namespace

CheckChain settlementChain() {
    CheckChain chain = partnerRules(false, true);
    chain << tableRules({byCodes({field::documentNumber}, T::Accept), byCodes({field::showSettled}, T::ListedQuiet),
                         byCaptions({"部门名称", "职员名称"}, T::Lenient), byCaptions({"备注", "结算摘要", "支票号"}, T::Accept)})
          << partnerRules(false, false) << tableRules({byCodes({field::settlementListOrder}, T::Lenient)})
          << whenCaption(codeKey(field::settlementAmount), settleAmount) << whenCaption(codeKey(field::settled), settledFlag)
          << whenCaption(codeKey(field::discountPercent), settlementDiscount) << whenCaption(lit("实收金额"), amountReceived);
    return chain;
}

CheckChain receivablesChain() {
    CheckChain chain = partnerRules(true, true);
    chain << whenCaption(lit("部门名称"),
                         [](FieldCheckCall& c) {
                             c.listTest();
                             const bool listed = !c.refused();
                             c.accept();
                             if (listed) listDepartmentMembers(c, {kStaffName});
                         })
          << tableRules({byCaptions({"职员名称"}, T::Lenient)}) << partnerRules(false, false)
          << tableRules({byCodes({field::recordDate}, T::Preset)}) << whenCaption(codeKey(field::taxInvoiceKind), checkTaxInvoiceRow)
          << tableRules({byCodes({field::amount}, T::NotZero), byCodes({field::documentKind}, T::FirstFifty), byCodes({field::documentDate}, T::Preset),
                         byCodes({field::remark}, T::Accept)});
    return chain;
}

CheckChain salesOrderChain() {
    CheckChain chain;
    chain << whenCaption(lit("商品编号"), orderGoods) << whenCaption(lit("商品名称"), orderGoods)
          << whenCaption(lit("税率"), orderRate) << whenCaption(codeKey(field::orderUnitPrice), orderPrice)
          << tableRules({byCaptions({"金额合计", "开单日期"}, T::Preset), byCodes({field::orderDate}, T::Preset)})
          << whenCaption(lit("部门名称"), checkDepartmentRow) << whenCaption(lit("职员名称"), checkStaffRow)
          << whenCaption(lit("交易商编号"), checkTraderRow) << whenCaption(lit("交易商名称"), checkTraderRow)
          << whenCaption(codeKey(field::unit), [](FieldCheckCall& c) { checkSaleUnitRowByPacking(c, orderUnitPrice); })
          << tableRules({byCodes({field::orderText, field::remark}, T::Accept)}) << whenCaption(codeKey(field::quantity), orderQuantity)
          << whenCaption(codeKey(field::orderSecondQuantity), deliveredQuantity) << whenCaption(codeKey(field::amountWithTax), orderAmountEntered)
          << whenCaption(codeKey(field::contractNumber), orderContract);
    return chain;
}

}  // namespace biz
