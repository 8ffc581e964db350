#pragma once
// The steps several field checks share, each written once with its messages and beeps. A check's
// chain names a step with the parameters that make it its own (a beep, the rows a new goods item
// empties, how the smallest unit is stored); everything else a step does is the same in every
// check that uses it.
//
// "The list test" below is listTest over the edited row: an empty list keeps the caller's preset
// (so it refuses a text or list edit, whose caller presets a refusal, and accepts a reader code,
// whose caller presets an acceptance).

#include "documents/field_check_protocol.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace dao {
class Recordset;
}

namespace biz {

// The title of the boxes that guard edits which could spoil stock statistics.
inline const QString kDataSafetyTitle = QStringLiteral("数据安全提示");

// 职员名称: the list test; refused: "错误！职员名称非法，请重新录入。".
void checkStaffRow(FieldCheckCall& call);

// 部门名称: the list test. Refused: "错误！部门名称非法，请重新录入。" and the row 职员名称 lists all
// staff (Zhi2Yuan2) again. Accepted: 职员名称 lists the department's members (Bu4Men2_<Index>
// of the department the editor names).
void checkDepartmentRow(FieldCheckCall& call);
// The same for a kind whose department narrows several staff rows (the attendance sheet's staff
// number row beside 职员名称): all of `staffRows` switch together.
void checkDepartmentRows(FieldCheckCall& call, const QStringList& staffRows);
// The rows of `staffRows` list the members of the department the list editor names (the first
// Bu4Men2 row of that name; none: an error that ends the check, the lists unchanged).
void listDepartmentMembers(FieldCheckCall& call, const QStringList& staffRows);

// 货位: the list test; refused: "错误！货位名称非法，请重新录入。" (or no message where the kind
// shows none). With `switchGoodsLists` the rows 商品编号 and 商品名称 then list the goods the
// place stocks (Huo4Wei4_<Index>) when the place is accepted, every goods (Shang1Pin3) when not.
struct StoragePlaceRule {
    bool message = true;
    bool switchGoodsLists = false;
};
void checkStoragePlaceRow(FieldCheckCall& call, const StoragePlaceRule& rule = {});

// 交易商编号 and 交易商名称: the list test; refused: a beep and "错误！交易商编号名称非法，请重新录入。"
// or "错误！交易商名称名称非法，请重新录入。". Accepted: the bar is refilled from the trader
// (Ke4Shang1) the edited row names. A refused value leaves every other row as it was.
void checkTraderRow(FieldCheckCall& call);

// 税票: the list test; refused: a beep and "错误！无此税票，请重新录入。".
void checkTaxInvoiceRow(FieldCheckCall& call);

// A row that takes only an item of its list: the list test; refused: "错误！" + the caption +
// "非法，请重新录入。".
void checkListedRow(FieldCheckCall& call);

// The refill of the bar from the first record of `table` whose field of the edited row's code
// equals the row's trimmed value; no companion row is switched.
void refillFromTable(FieldCheckCall& call, const QString& table);

// The refill from the goods (Shang1Pin3) the edited row names (商品编号, 商品名称 or the barcode
// row). The companion goods row (商品名称 for 商品编号, 商品编号 otherwise) lists every goods
// meanwhile and gets its own list source back afterwards.
void refillFromGoods(FieldCheckCall& call);

// 商品编号 and 商品名称 where only listed goods may be chosen: the list test; refused:
// "错误！" + the caption + "非法，请重新录入。" (a beep where the kind asks for it); accepted: the
// refill from the goods, with the companion's list switched (RefillFromGoods) or, with
// `plainRefill`, the refill alone.
struct ListedGoodsRule {
    bool beep = false;
    bool plainRefill = false;
};
void checkListedGoods(FieldCheckCall& call, const ListedGoodsRule& rule = {});

// 商品编号 and 商品名称 where a new goods item may be typed. The companion row's value is read,
// then the list test. Listed: the refill from the goods and, with `taxInvoice`, 税票 := 增值税.
// Not listed: accepted as a new goods item; when the companion names an existing goods item, the
// companion and then `emptied` are emptied. Either way, with `amountRows`, the rows of T71, T72,
// T73 and T74 are emptied last.
struct EnteredGoodsRule {
    QList<CaptionKey> emptied;
    bool taxInvoice = true;
    bool amountRows = true;
};
void checkEnteredGoods(FieldCheckCall& call, const EnteredGoodsRule& rule);

// The barcode row: accepted when the trimmed value is blank, "0", or held by no goods item and no
// line of the task; otherwise a beep and "错误！此条码已被使用。".
void checkNewBarcode(FieldCheckCall& call);

// 税率: a typed number (FieldCheckCall::typedNumber) below 0 is refused with "错误！税率不能为负值，请重新录入。"; otherwise accepted. True
// when accepted (the kind's recomputation follows).
bool checkTaxRateRow(FieldCheckCall& call);

// Prices and quantities: a typed number of 0 or less (or none a Double holds) is refused with
// "错误！" + the caption + "不能为负值或零，请重新录入。", and the row gets back what it held;
// otherwise the row is rewritten as its number and accepted. True when accepted.
bool checkPositiveRow(FieldCheckCall& call);

// After an accepted price, rewritten as its number: the rate row 税率 is found and the paired
// price written, the price with tax as the price x (rate + 1), the price without tax as the price
// / (rate + 1), so that the pair always agrees with what the row shows.
enum class TaxDirection { AddTax, RemoveTax };
void convertTaxPrice(FieldCheckCall& call, const QString& pairedCaption, TaxDirection direction);
// A price row whose pair follows it: checkPositiveRow, then convertTaxPrice into `pairedCaption`.
void checkPairedPriceRow(FieldCheckCall& call, const QString& pairedCaption, TaxDirection direction);
// 税率 where the prices with tax follow the rate: checkTaxRateRow, the row rewritten as its
// number, then formPricesWithTax.
void checkRateThenPricesWithTax(FieldCheckCall& call);
// After an accepted rate: 含税进价 := Val(进价) x (rate + 1) and 含税售价 := Val(售价) x (rate + 1).
void formPricesWithTax(FieldCheckCall& call);

// The line amounts of the goods-entry kinds, from the quantity row of `quantityCode`: T71 := T59
// x quantity, T73 := T58 x quantity, T74 := T15 x quantity, then the tax T72 := T71 x rate T19.
// Prices and T71 must be numbers; the quantity and, in the purchase form, the rate are read by
// Val. An amount whose number factor is empty or not a number, or whose product overflows a
// Double, is emptied (and T72 with an emptied T71 or an overflowing product), the others are
// still formed. The opening-stock form reads the rate strictly and keeps the tax unrounded in
// the scratch.
struct LineAmountForm {
    QString quantityCode;
    bool strictRate = false;
};
void computePurchaseLineAmounts(FieldCheckCall& call, const LineAmountForm& form);

// 计量单位 of the goods-entry kinds: the smallest unit of the bar's goods. Refused with a beep and
// "商品编号，商品名称或计量规格不完全，不能编辑计量单位。" while the code row, the name row or the
// unit is blank; an unchanged unit is accepted at once. Otherwise the user confirms
// "确定将‘<unit>’作为此商品的最小计量单位吗？" (Yes, No): No refuses and puts the old unit back
// into the row at once; Yes stores the unit as the goods' T17 (an existing goods item) or as a
// unit row of T99 1 and T98 0 (a goods item not yet saved), in one transaction, and shows the
// goods' packing (计量规格). When storing fails, nothing is written, the unit is
// refused with the old unit back, and the error ends the check.
struct UnitConfirmationRule {
    // Trim the editor text before the unchanged test and the question (the goods master
    // compares and asks with the text as it was; it always stores the unit trimmed).
    bool trimFirst = true;
    // The rows of the emptiness test.
    CaptionKey codeRow = lit("商品编号");
    CaptionKey nameRow = lit("商品名称");
    // Other users may not write the goods table while its record is open.
    bool denyWrites = true;
};
void confirmSmallestUnit(FieldCheckCall& call, const UnitConfirmationRule& rule = {});

// The discount row (T52): Val must be above 0 and at most 100, else
// "错误！扣率不能大于100或小于或等于0，请重新录入。"; accepted: rewritten as its number. True when
// accepted.
bool checkDiscountRow(FieldCheckCall& call);

// 计量单位 of the sales kinds: the list test; refused: a beep and "没有这个计量单位。". Accepted:
// the unit row of the bar's goods is read (none: a beep, "这个商品不包含此计量单位。", refused) and
// the unit's factor worked out; a factor that is a message (an unknown unit or a bad formula in
// the unit table) refuses the unit with a beep and that message rather than leave it standing at
// the old price. Then `price` writes the unit's prices from the factor; by default (counter
// retail) 零售价 := the factor x (the unit row's T98 + the goods' T15).
using SaleUnitPrice =
    std::function<void(FieldCheckCall& call, const runtime::Variant& factor, dao::Recordset& unitRow, dao::Recordset& goods)>;
void checkSaleUnitRow(FieldCheckCall& call, const SaleUnitPrice& price = {});
// The same list test and unit row, but no factor is worked out: `price` prices the unit from the
// unit row itself (its packing T99 and price addition T98), so a unit whose formula is empty or
// bad still stands where the formula is not used (the sales order).
using SaleUnitRowPrice = std::function<void(FieldCheckCall& call, dao::Recordset& unitRow, dao::Recordset& goods)>;
void checkSaleUnitRowByPacking(FieldCheckCall& call, const SaleUnitRowPrice& price);

// Free rows: accepted, nothing else.
void acceptOptionalRow(FieldCheckCall& call);

// Rewritten as its number and accepted, with no sign test. A number beyond a Double's range is
// refused (the row has no message for it) and the row gets back what it held. True when accepted.
bool acceptAsNumber(FieldCheckCall& call);

// The stock limits of the goods master (T23 upper, T42 lower): a new upper limit below the lower
// one, or a new lower limit above the upper one, asks "错误！<T23>不能小于<T42>，确认修改吗？" or
// "错误！<T42>不能大于<T23>，确认修改吗？" (OK, Cancel; title 数据安全提示); Cancel refuses.
// Otherwise, and on OK, the row is rewritten as its number and accepted.
enum class StockLimit { Upper, Lower };
void checkStockLimitRow(FieldCheckCall& call, StockLimit limit);

// The cost price of the goods master (T54): a changed value asks "对<T94>进行错误的修改会导致数据
// 统计不准确。您确定要修改吗？" (OK, Cancel; title 数据安全提示); OK rewrites the row as its number
// and accepts, Cancel refuses; the grid takes the focus after the box. An unchanged value is
// left to the caller's preset.
void confirmCostPriceChange(FieldCheckCall& call);

}  // namespace biz
