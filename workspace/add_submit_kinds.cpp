/*
 * Builds the table that tells the add-and-submit command how each task kind behaves, and looks a
 * kind up in it. Nothing is carried out here: steps, codes and sum expressions are plain data, and
 * the order of a step list is the order Submit runs it in. makeRows() starts each row from a small
 * builder or from a copy of a similar row and then sets what differs, so a change to a copied row
 * also reaches its copies unless they set that field again. The table is built once, on first use,
 * and does not change afterwards.
 */
#include "workspace/add_submit_kinds.h"

#include "schema/field_codes.h"
#include "workspace/task_kind_id.h"

#include <tuple>

namespace biz {

namespace {

using K = TaskKindId;
using S = SubmitStep;

// Empty parts are dropped, so an empty text gives an empty list. Spaces are not trimmed: a blank
// after a comma would become part of the code.
QStringList codes(const char* list) { return QString::fromUtf8(list).split(QLatin1Char(','), Qt::SkipEmptyParts); }

// A row with every step and list still empty.
AddSubmitKind rowOf(K kind) {
    // Fields a builder leaves alone keep the struct's defaults, among them the Standard branch,
    // the new line made current after an Add and headerCursorRow 3.
    AddSubmitKind row;
    row.kind = kind;
    return row;
}

// The line side may be an expression with Chinese literals and is read as UTF-8; the header side
// is a bare code. With T59 at 20, T104 at 3 and T52 at 50, "(T59 * T104) * (T52 / 100)" adds 30
// for its line.
DocumentTotal total(const char* lineCode, const char* headerCode) {
    return {QString::fromUtf8(lineCode), QString::fromLatin1(headerCode)};
}

// The documents entered line by line and posted without a stock check of their own: their
// Submit shows the header rows, dates and totals the row names.
AddSubmitKind plainDocument(K kind, const char* headerCodes, const char* lineCodes) {
    AddSubmitKind k = rowOf(kind);
    k.gridAfterAdd = GridAfterAdd::LastLine;
    k.barAfterAdd = BarAfterAdd::Relisted;
    // PageSwitch has to come before ShowHeader, which lists the rows the switch left shown.
    // DateRow and Totals come after it because they write into those rows, and listing them later
    // would empty them again.
    k.submitSteps = {S::ClearBar,   S::Buttons,    S::DisableOptions, S::LockGrid, S::PageSwitch,
                     S::ShowHeader, S::NumberLabel, S::DateRow,       S::Totals,   S::Defaults};
    k.headerCodes = codes(headerCodes);
    k.lineCodes = codes(lineCodes);
    k.headerCursorRow = 1;
    return k;
}

// The purchase voucher and the opening stock share their layout; the opening stock counts its
// quantity in T208 and selects 新建 at the very end.
AddSubmitKind purchaseLike(K kind, const char* lineCodes, bool selectNewLast) {
    AddSubmitKind k = rowOf(kind);
    k.gridAfterAdd = GridAfterAdd::LastLine;
    k.barAfterAdd = BarAfterAdd::KeepPlace;
    // The first list has no DisableOptions because SelectNewLast disables both options itself,
    // after selecting 新建. Apart from that the two lists run the same steps in the same order.
    if (selectNewLast)
        k.submitSteps = {S::ClearBar,   S::Buttons,     S::LockGrid, S::ResetLists, S::PageSwitch, S::ShowHeader,
                         S::NumberLabel, S::DateRow,    S::Totals,   S::Defaults,   S::SelectNewLast};
    else
        k.submitSteps = {S::ClearBar,   S::Buttons,    S::DisableOptions, S::LockGrid, S::ResetLists, S::PageSwitch,
                         S::ShowHeader, S::NumberLabel, S::DateRow,       S::Totals,   S::Defaults};
    k.headerCodes = codes("T75,T76,T49,T101,T24,T31,T21,T37");
    k.lineCodes = codes(lineCodes);
    k.headerCursorRow = 3;
    k.totals = {total(field::amount, field::documentTotal), total(field::taxAmount, field::taxTotal)};
    return k;
}

// Returns and price adjustments: "加入" appends a free-standing line only while the source row
// names no recorded voucher, and keeps the bar for the next line; "提交" keeps the lines with a
// returned quantity or a difference. A return refuses a line returning more than is open.
void addReturnsAndAdjustments(QList<AddSubmitKind>& rows) {
    // Common start of the two returns and the two adjustments. Each caller still has to set its
    // steps, codes and totals, since without steps a kind has no Submit.
    const auto sourceLine = [](K kind, AddOnlyWhile test) {
        AddSubmitKind k = rowOf(kind);
        k.addOnlyWhile = test;
        k.gridAfterAdd = GridAfterAdd::LastLine;
        k.barAfterAdd = BarAfterAdd::Kept;
        return k;
    };
    const QList<SubmitStep> header = {S::ClearBar, S::Buttons, S::LockGrid, S::ResetLists, S::PageSwitch,
                                      S::ShowHeader, S::NumberLabel, S::DateRow};

    AddSubmitKind purchaseReturn = sourceLine(K::PurchaseReturn, AddOnlyWhile::PurchaseVoucherMissing);
    // The refusal runs before ClearBar, so a refused Submit leaves the bar as it was. With 10
    // open, returning 12 or -1 stops it; returning 0 passes, and RemoveEmptyLines then deletes
    // that line ahead of Totals.
    purchaseReturn.submitSteps = QList<SubmitStep>{S::RefuseOverReturns} + header +
                                 QList<SubmitStep>{S::RemoveEmptyLines, S::Totals, S::SelectNewLast, S::Defaults};
    // This column serves two steps: RemoveEmptyLines tests it for 0 or Null, and RefuseOverReturns
    // compares it with openQuantityCode.
    purchaseReturn.emptyLineCode = field::purchaseReturnQuantity;
    purchaseReturn.openQuantityCode = field::purchaseQuantity;
    // A line without a discount is returned at the full price.
    purchaseReturn.emptyLineValues = {{field::discountPercent, QStringLiteral("100")}};
    purchaseReturn.headerCodes = codes("T75,T76,T49,T21,T37");
    purchaseReturn.lineCodes =
        codes("T24,T31,T22,T5,T10,T19,T59,T58,T15,T70,T52,T71,T72,T73,T74,T61,T60,T17,T97,T101,T102,T104");
    purchaseReturn.headerCursorRow = 3;
    // A line without a price or a rate cannot be totalled and adds nothing to either total.
    purchaseReturn.totals = {total("IIf(T19 Is Null, Null, (T59 * T104) * (T52 / 100))", field::documentTotal),
                             total("((T59 * T104) * T19) * (T52 / 100)", field::taxTotal)};
    rows << purchaseReturn;

    AddSubmitKind wholesaleReturn = sourceLine(K::WholesaleReturn, AddOnlyWhile::WholesaleVoucherMissing);
    // Unlike the purchase return, this row selects 新建 before the totals are written.
    wholesaleReturn.submitSteps = QList<SubmitStep>{S::RefuseOverReturns} + header +
                                  QList<SubmitStep>{S::RemoveEmptyLines, S::SelectNewLast, S::Totals, S::Defaults};
    wholesaleReturn.emptyLineCode = field::wholesaleReturnQuantity;
    wholesaleReturn.openQuantityCode = field::salesQuantity;
    wholesaleReturn.headerCodes = codes("T75,T49,T21,T37");
    wholesaleReturn.lineCodes = codes("T24,T31,T111,T22,T10,T5,T61,T60,T52,T17,T51,T101,T207,T19");
    wholesaleReturn.headerCursorRow = 2;
    // The price the tax invoice names; another invoice adds nothing.
    wholesaleReturn.totals = {total("((IIf(T101 = '非增值税', T61, IIf(T101 = '增值税', T60, Null)) * T207) * T52) / 100", field::documentTotal)};
    rows << wholesaleReturn;

    // Both tuples must have the same element types, or the braced list cannot be deduced; that is
    // why the purchase side passes "" for its discount instead of leaving it out.
    for (const auto& [kind, test, quantity, discount, lineCodes] :
         {std::tuple{K::PurchasePriceAdjust, AddOnlyWhile::PurchaseVoucherMissing, field::purchaseQuantity, "",
                     "T102,T22,T10,T5,T59,T58,T19,T70,T17,T101,T114,T115"},
          std::tuple{K::WholesalePriceAdjust, AddOnlyWhile::WholesaleVoucherMissing, field::salesQuantity, field::discountPercent,
                     "T111,T5,T10,T17,T22,T61,T60,T19,T52,T51,T101,T114,T115"}}) {
        AddSubmitKind adjust = sourceLine(kind, test);
        adjust.addStep = AddStep::DifferenceAmount;
        // For a quantity of 10, a T114 of 2 and a discount of 50, the purchase row gives 10 × 2 =
        // 20, as its empty discount code means no discount; the wholesale row gives 10 × 2 × 50 ÷
        // 100 = 10.
        adjust.amountQuantityCode = QString::fromLatin1(quantity);
        adjust.amountDiscountCode = QString::fromLatin1(discount);
        // T114 decides, as the posting copies the lines by it.
        adjust.submitSteps = QList<SubmitStep>{S::RemoveEmptyLines} + header +
                             QList<SubmitStep>{S::SelectNewLast, S::Totals, S::Defaults};
        adjust.emptyLineCode = field::priceDifference;
        adjust.headerCodes = codes("T75,T49,T24,T31,T21,T37");
        adjust.lineCodes = codes(lineCodes);
        adjust.headerCursorRow = 2;
        // The same code names the line column that is summed and the header row that receives the
        // sum.
        adjust.totals = {total(field::documentTotal, field::documentTotal)};
        rows << adjust;
    }
}

// The stock documents at one place, the settlement search, the account-book entries and the
// service records.
void addPlaceAndRecordRows(QList<AddSubmitKind>& rows) {
    AddSubmitKind lossGain = rowOf(K::LossGain);
    lossGain.gridAfterAdd = GridAfterAdd::Kept;
    lossGain.barAfterAdd = BarAfterAdd::NarrowToPlace;
    lossGain.submitSteps = {S::RemoveEmptyLines, S::ClearBar, S::Buttons,   S::PageSwitch,     S::ShowHeader,
                            S::NumberLabel,      S::DateRow,  S::Totals,    S::SelectNewLast,  S::Defaults};
    lossGain.emptyLineCode = QStringLiteral("T159,T160");
    // A line goes only when both columns are 0 or Null: T159 at 0 with T160 at 5 stays. Testing
    // for either one would delete lines that record just a loss or just a gain.
    lossGain.emptyWhenAll = true;
    lossGain.headerCodes = codes("T49,T163,T21,T37,T22,T96");
    lossGain.lineCodes = codes("T5,T10,T54,T55,T15,T19,T161,T160,T159,T17,T22");
    lossGain.headerCursorRow = 2;
    lossGain.totals = {total(field::lossGainAmount, field::lossGainTotal)};
    rows << lossGain;

    // A counted difference at a cost of 0 is kept: its stock is still set to the count.
    AddSubmitKind stocktaking = lossGain;
    // Fields not set again come from the loss-and-gain row, such as header cursor row 2 and the
    // goods lists narrowed to the place after an Add.
    stocktaking.kind = K::Stocktaking;
    stocktaking.submitSteps = {S::RemoveEmptyLines, S::ClearBar, S::Buttons,  S::ResetLists,    S::PageSwitch, S::ShowHeader,
                               S::NumberLabel,      S::DateRow,  S::Totals,   S::SelectNewLast, S::Defaults};
    stocktaking.emptyLineCode = field::quantityDifference;
    stocktaking.emptyWhenAll = false;
    stocktaking.headerCodes = codes("T49,T75,T21,T37,T96");
    stocktaking.lineCodes = codes("T22,T5,T10,T17,T54,T15,T55,T56,T165,T166,T169,T170");
    stocktaking.totals = {total(field::amountDifference, field::documentTotal)};
    rows << stocktaking;

    AddSubmitKind assembly = rowOf(K::Disassembly);
    assembly.gridAfterAdd = GridAfterAdd::Kept;
    assembly.barAfterAdd = BarAfterAdd::GoodsLists;
    assembly.submitSteps = {S::RemoveEmptyLines, S::ClearBar,   S::Buttons,     S::ResetLists, S::PageSwitch,
                            S::ShowHeader,       S::NumberLabel, S::DateRow,    S::SelectNewLast, S::Defaults};
    // emptyWhenAll stays false here, so one empty column is enough: a line with T71 at 12 and T99
    // at 0 is deleted.
    assembly.emptyLineCode = QStringLiteral("T71,T99");
    assembly.headerCodes = codes("T22,T5,T10,T183,T184,T185,T49,T21,T37,T96");
    assembly.lineCodes = codes("T15,T58,T60,T19,T17,T54,T71,T99");
    assembly.headerCursorRow = 0;
    rows << assembly;

    AddSubmitKind settlement = rowOf(K::Settlement);
    // The branch alone decides what the buttons do; the Add and Submit fields stay at their
    // defaults.
    settlement.branch = AddSubmitBranch::Settlement;
    rows << settlement;

    AddSubmitKind books = rowOf(K::AccountBooks);
    books.addStep = AddStep::LedgerEntry;
    books.gridAfterAdd = GridAfterAdd::LastLine;
    books.barAfterAdd = BarAfterAdd::NextEntry;
    rows << books;

    AddSubmitKind attendance = rowOf(K::AttendanceSheet);
    attendance.gridAfterAdd = GridAfterAdd::LastLine;
    attendance.barAfterAdd = BarAfterAdd::NextRecord;
    // This row's value is carried from one record to the next, so it need not be chosen again for
    // each entry.
    attendance.keptCode = field::clockKind;
    attendance.submitSteps = {S::PostRecords};
    rows << attendance;
    // Supervision records are added and saved as the other records, so that they are saved at all.
    for (K kind : {K::Complaint, K::Consultation, K::SupervisionRecord}) {
        AddSubmitKind record = attendance;
        record.kind = kind;
        // The kept row belongs to the attendance sheet only. The copied code is cleared so that no
        // value carries over between these records.
        record.keptCode.clear();
        rows << record;
    }
}

QList<AddSubmitKind> makeRows() {
    QList<AddSubmitKind> rows;

    rows << purchaseLike(K::OpeningStock,
                         "T22,T5,T10,T19,T59,T58,T15,T208,T71,T72,T73,T74,T61,T60,T17,T97,T158,T100,T16,T317,T96", true);

    AddSubmitKind retail = rowOf(K::CounterRetail);
    retail.addStep = AddStep::RetailAmount;
    retail.gridAfterAdd = GridAfterAdd::Kept;
    retail.barAfterAdd = BarAfterAdd::NarrowToPlace;
    retail.submitSteps = {S::RemoveEmptyLines, S::ClearBar,   S::Buttons,     S::DisableOptions,
                          S::ResetLists,       S::PageSwitch, S::ShowHeader,  S::NumberLabel,
                          S::DateRow,          S::Totals,     S::Defaults};
    retail.emptyLineCode = field::salesQuantity;
    retail.headerCodes = codes("T49,T50,T14,T48,T21,T37,T69");
    retail.lineCodes = codes("T22,T5,T10,T52,T15,T51,T17,T16");
    retail.headerCursorRow = 3;
    retail.withTime = true;
    retail.totals = {total(field::amountReceivable, field::amountReceivable)};
    retail.totalForm = TotalForm::CStr;
    rows << retail;

    rows << purchaseLike(K::PurchaseDocument,
                         "T22,T5,T10,T19,T59,T58,T15,T70,T71,T72,T73,T74,T61,T60,T17,T97,T102,T100,T16,T317,T96", false);

    // Starts as a copy of the retail row and keeps its empty-line test on the sales quantity, the
    // time beside the date and the way grid and bar behave after an Add.
    AddSubmitKind wholesale = retail;
    wholesale.kind = K::WholesaleDocument;
    wholesale.addStep = AddStep::WholesaleAmounts;
    // Presets come after ShowHeader, which lists the header rows empty and would wipe the fixed
    // values if it ran later.
    wholesale.submitSteps = {S::RemoveEmptyLines, S::ClearBar,   S::Buttons,     S::DisableOptions,
                             S::ResetLists,       S::PageSwitch, S::ShowHeader,  S::NumberLabel,
                             S::DateRow,          S::Totals,     S::Presets,     S::Defaults};
    wholesale.headerCodes = codes("T49,T50,T71,T73,T24,T31,T21,T37,T69,T101,T52");
    wholesale.lineCodes = codes("T22,T10,T5,T61,T60,T17,T51,T19,T16");
    wholesale.headerCursorRow = 4;
    wholesale.totals = {total(field::amount, field::amount), total(field::amountWithTax, field::amountWithTax)};
    // Set back because the copy carries retail's CStr: a sum of one half reads ".5" here and "0.5"
    // on the retail document.
    wholesale.totalForm = TotalForm::Str;
    wholesale.presets = {{field::taxInvoiceKind, QStringLiteral("增值税")}, {field::discountPercent, QStringLiteral("100")}};
    rows << wholesale;

    addReturnsAndAdjustments(rows);

    AddSubmitKind goods = rowOf(K::GoodsMaintenance);
    goods.addStep = AddStep::ReplaceSameGoods;
    goods.gridAfterAdd = GridAfterAdd::Kept;
    goods.barAfterAdd = BarAfterAdd::Relisted;
    // There is no DateRow and no Totals, and this row names no total to sum.
    goods.submitSteps = {S::ClearBar,   S::Buttons,    S::DisableOptions, S::LockGrid,
                         S::PageSwitch, S::ShowHeader, S::NumberLabel,    S::Defaults};
    goods.headerCodes = codes("T49,T37,T96");
    goods.lineCodes = codes("T16,T10,T17,T97,T100,T54,T15,T19,T23,T42,T59,T58,T61,T60,T5");
    goods.headerCursorRow = 1;
    rows << goods;

    AddSubmitKind quotations = rowOf(K::QuotationPlans);
    // Without submit steps this kind only adds lines; its Submit does nothing.
    quotations.addStep = AddStep::QuotationPlanLine;
    quotations.gridAfterAdd = GridAfterAdd::LastLine;
    quotations.barAfterAdd = BarAfterAdd::NewMode;
    rows << quotations;

    // The intake keeps its storage place from line to line; its total is price times quantity.
    AddSubmitKind intake = plainDocument(K::ProductIntake, "T75,T49,T21,T37,T96", "T100,T22,T10,T5,T16,T17,T97,T54,T261");
    intake.barAfterAdd = BarAfterAdd::KeepPlace;
    // Puts ResetLists right before PageSwitch, where purchaseLike() has it too. This relies on
    // plainDocument() listing PageSwitch, as indexOf() gives -1 for a missing step and that is no
    // valid place to insert.
    intake.submitSteps.insert(intake.submitSteps.indexOf(S::PageSwitch), S::ResetLists);
    intake.totals = {total("T54 * T261", field::documentTotal)};
    rows << intake;

    AddSubmitKind salesOrder =
        plainDocument(K::SalesOrder, "T75,T49,T300,T302,T31,T24,T21,T37,T196,T96", "T5,T99,T53,T17,T19,T73,T303,T10");
    // DateRow then writes today's date into the order date's row as well as into 开单日期.
    salesOrder.dateCodes = codes(field::orderDate);
    salesOrder.totals = {total(field::amountWithTax, field::documentTotal)};
    rows << salesOrder;

    // Department and staff name are both line and header rows: the page switch keeps the first
    // of each shown, and the staff number is hidden.
    AddSubmitKind receivables = plainDocument(K::ReceivablesEntry, "T49,T21,T37,T96", "T20,T211,T24,T31,T5,T10,T101,T71,T123");
    // This kind sets no totals and its Submit writes no date, so the two steps that
    // plainDocument() always lists are taken out again.
    receivables.submitSteps.removeOne(S::DateRow);
    receivables.submitSteps.removeOne(S::Totals);
    rows << receivables;

    AddSubmitKind query = rowOf(K::Query);
    query.branch = AddSubmitBranch::Query;
    rows << query;

    addPlaceAndRecordRows(rows);
    AddSubmitKind places = rowOf(K::StoragePlaces);
    places.branch = AddSubmitBranch::StockTransfer;
    rows << places;

    return rows;
}

}  // namespace

const QList<AddSubmitKind>& addSubmitKinds() {
    // Initialized on the first call, and only once even if several threads arrive together. The
    // list is const and lives until the program ends, so references and pointers into it stay
    // valid.
    static const QList<AddSubmitKind> rows = makeRows();
    return rows;
}

const AddSubmitKind* findAddSubmitKind(TaskKindId id) {
    // The first match wins, so a second row for the same kind would never be reached. The result
    // points into the shared table and must not be deleted.
    for (const AddSubmitKind& row : addSubmitKinds())
        if (row.kind == id) return &row;
    return nullptr;
}

}  // namespace biz
