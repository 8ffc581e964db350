/*
 * Builds the chains that check edits in three kinds of stock document: loss and gain, stocktaking,
 * and disassembly. A chain starts with the shared head (date, staff, department, place, remark,
 * goods) and then adds its own rows, where an accepted edit recomputes the rows that depend on it.
 * deriveRows works out all the new texts before it writes one, so dependent rows are either all
 * filled or all blanked. Formulas look rows up through the call's scratch fields, which
 * RefreshBookStock also uses, so nothing kept there survives the next lookup.
 */
#include "documents/stock_document_checks.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/doc_db.h"
#include "documents/document_session.h"
#include "documents/field_check_steps.h"
#include "documents/goods_stock.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

namespace biz {

namespace {

using namespace checks;

// Rows are addressed by caption while the rules name fields by code, so row access by code passes
// through this translation first.
QString captionOf(const FieldCheckCall& c, const char* code) { return FieldCaption(c.data(), QString::fromLatin1(code)); }

// The negated loss amount is where -0 arises: a loss of 0 gives -(0 x cost).
QString formText(double value, DerivedForm form) {
    // A product of -0 is written as 0.
    value += 0.0;
    return form == DerivedForm::Plain ? NumberText(value) : NumberTextWithoutLeadingZero(value);
}

// The head every stock document shares; `afterGoods` follows an accepted goods item and, with
// `afterPlaceToo`, an accepted storage place.
CheckChain stockDocumentHead(const CheckStep& afterGoods, bool afterPlaceToo) {
    // The steps capture by value because the returned chain outlives this function's reference
    // parameter. A refused place stops before afterGoods, so dependent rows are not recomputed
    // from a value that was turned down.
    const auto place = [afterGoods, afterPlaceToo](FieldCheckCall& c) {
        checkStoragePlaceRow(c, StoragePlaceRule{false, true});
        if (afterPlaceToo && !c.refused()) afterGoods(c);
    };
    // Code and name share this step, so picking goods through either row has the same follow-up.
    const auto goods = [afterGoods](FieldCheckCall& c) {
        checkListedGoods(c);
        if (!c.refused()) afterGoods(c);
    };
    CheckChain chain;
    chain << whenCaption(lit("开单日期")) << whenCaption(lit("职员名称"), checkStaffRow)
          << whenCaption(lit("部门名称"), checkDepartmentRow) << whenCaption(lit("货位"), place)
          << whenCaption(codeKey(field::remark), acceptOptionalRow) << whenCaption(lit("商品编号"), goods)
          << whenCaption(lit("商品名称"), goods);
    return chain;
}

// An edit rewritten as its number and accepted, then the rows it derives.
CheckStep rewriteAndDerive(QList<DerivedRow> derived) {
    // If acceptAsNumber returns false the derived rows keep their old contents.
    return [derived = std::move(derived)](FieldCheckCall& c) {
        if (acceptAsNumber(c)) deriveRows(c, derived);
    };
}

// ---------------------------------------------------------------- 损益单

// The loss (T159) or gain (T160) quantity: never negative; entering one while the other is
// positive warns and sets the other to "0".
CheckStep lossGainQuantity(bool loss) {
    // The signed amount follows from the side edited: at cost 5 a loss of 3 gives amount -15 and
    // gain 0, a gain of 3 gives amount 15 and loss 0.
    const char* own = loss ? field::lossQuantity : field::gainQuantity;
    const char* other = loss ? field::gainQuantity : field::lossQuantity;
    QList<DerivedRow> derived;
    if (loss) derived << DerivedRow{field::lossGainAmount, [](const DerivationInput& in) { return -Mul(in.edited, in.cost()); }};
    else derived << DerivedRow{field::lossGainAmount, [](const DerivationInput& in) { return Mul(in.edited, in.cost()); }};
    derived << DerivedRow{other, [](const DerivationInput&) { return 0.0; }};
    return [own, other, derived](FieldCheckCall& c) {
        // A failed test returns before the opposite row is touched.
        if (!c.typedNumber([](double n) { return n >= 0; }, QStringLiteral("错误！") + captionOf(c, own) + QStringLiteral("不能为负值，请重新录入。"),
                           true))
            return;
        // Val reads an empty opposite row as 0, so no warning appears then; the derived rows still
        // write 0 into it.
        if (Val(c.rows().value(captionOf(c, other))) > 0) {
            platform::Beep();
            c.bar.setMessage(QStringLiteral("注意！") + captionOf(c, field::lossQuantity) + QStringLiteral("与") + captionOf(c, field::gainQuantity) +
                             QStringLiteral("不能同时填写。"));
            c.rows().setValue(captionOf(c, other), QStringLiteral("0"));
        }
        if (acceptAsNumber(c)) deriveRows(c, derived);
    };
}

}  // namespace

double DerivationInput::row(const char* code) const {
    // Overwrites CheckValue1, CheckCol and CheckRow, so a caller must not rely on those across a
    // formula. The text is cleared before the lookup so that one left by an earlier lookup is not
    // taken for this row; an empty text counts as 0.
    CheckScratch& s = call.scratch;
    QString caption = captionOf(call, code);
    s.CheckValue1.clear();
    call.rows().find(caption, s.CheckValue1, s.CheckCol, s.CheckRow);
    return Val(s.CheckValue1);
}

void deriveRows(FieldCheckCall& call, const QList<DerivedRow>& rows) {
    // StrictNumber stands outside the try, so an error from it reaches the caller and blanks
    // nothing. Call this only once the edit has been accepted.
    const DerivationInput input{call, StrictNumber(call.value())};
    QStringList texts;
    // Formulas read the rows as they were before this edit's results are written, so the order of
    // the list does not affect the numbers. Writing inside this loop would let a later formula see
    // a half-updated bar.
    try {
        for (const DerivedRow& r : rows) texts << formText(r.formula(input), r.form);
    } catch (const runtime::RuntimeError&) {
        // One failing formula blanks the whole list, including rows already computed, so no stale
        // figure stays beside the new edit.
        for (const DerivedRow& r : rows) call.rows().setValue(captionOf(call, r.code), QString());
        return;
    }
    for (int i = 0; i < rows.size(); ++i) call.rows().setValue(captionOf(call, rows[i].code), texts[i]);
}

void RefreshBookStock(FieldCheckCall& call) {
    CheckScratch& s = call.scratch;
    // Zero is the result for an unknown place and for goods PlaceStock has no quantity for; both
    // are then written as 0, not left as they were.
    s.CheckAmount1 = 0;
    s.CheckAmount2 = 0;
    s.CheckValue1 = call.rows().value(captionOf(call, field::storagePlace));
    s.CheckValue2 = call.rows().value(captionOf(call, field::goodsCode));
    // The pointer is dereferenced untested, so a business database must be open when a goods or
    // place edit gets here.
    dao::Database& db = *call.data().businessDatabase();
    auto place = db.OpenRecordset(QStringLiteral("Select * From Huo4Wei4 Where T22 = ?"), dao::dbOpenSnapshot, 0,
                                  {runtime::Trim(s.CheckValue1)});
    if (!place->Eof()) {
        // Each place has its own stock table, named by the record's Index and not by the place
        // name: Index 7 leads to Huo4Wei4_7.
        const QString table = QStringLiteral("Huo4Wei4_") + place->Value(QStringLiteral("Index")).displayText();
        if (const auto quantity = PlaceStock(call.docs.placeLookupCache(), db, table, s.CheckValue2)) {
            s.CheckAmount1 = *quantity;
            s.CheckAmount2 = Mul(Val(call.rows().value(captionOf(call, field::costPrice))), s.CheckAmount1);
        }
    }
    call.rows().setValue(captionOf(call, field::stockQuantity), formText(s.CheckAmount1, DerivedForm::WithoutLeadingZero));
    call.rows().setValue(captionOf(call, field::stockAmount), formText(s.CheckAmount2, DerivedForm::WithoutLeadingZero));
    // The counted and difference rows were worked out against the previous book stock, so they are
    // emptied and the count has to be entered again.
    for (const char* code : {field::countedQuantity, field::countedAmount, field::quantityDifference, field::amountDifference}) call.rows().setValue(captionOf(call, code), QString());
}

CheckChain lossGainChain() {
    // Takes the goods code alone, which fits the false passed below: changing the place does not
    // run it.
    const auto recalcStock = [](FieldCheckCall& c) {
        RecalcGoodsStock(c.data(), c.docs.placeLookupCache(), c.bar, runtime::Trim(c.rows().value(captionOf(c, field::goodsCode))));
    };
    CheckChain chain = stockDocumentHead(recalcStock, false);
    // An amount gives a gain when it is 0 or more, a loss otherwise, at the cost price.
    const QList<DerivedRow> fromAmount = {
        {field::gainQuantity, [](const DerivationInput& in) { return in.edited >= 0 ? Div(in.edited, in.cost()) : 0.0; }},
        {field::lossQuantity, [](const DerivationInput& in) { return in.edited < 0 ? Div(-in.edited, in.cost()) : 0.0; }},
    };
    // An edited amount fills both quantities, one of them with 0. At cost 5, an amount of -20
    // gives loss 4 and gain 0, and 20 gives gain 4 and loss 0.
    chain << whenCaption(codeKey(field::lossQuantity), lossGainQuantity(true)) << whenCaption(codeKey(field::gainQuantity), lossGainQuantity(false))
          << whenCaption(codeKey(field::lossGainAmount), rewriteAndDerive(fromAmount));
    return chain;
}

CheckChain stocktakingChain() {
    // Used by all the stocktaking rows except the difference amount derived from a counted
    // quantity, which keeps the default form.
    const auto bare = DerivedForm::WithoutLeadingZero;
    // b the book quantity, c the cost; counted amount = counted quantity x c, difference
    // quantity = b - counted quantity, difference amount = difference quantity x c.
    const QList<DerivedRow> fromCounted = {
        {field::countedAmount, [](const DerivationInput& in) { return Mul(in.cost(), in.edited); }, bare},
        {field::quantityDifference, [](const DerivationInput& in) { return in.book() - in.edited; }, bare},
        {field::amountDifference, [](const DerivationInput& in) { return Mul(throughText(in.book() - in.edited), in.cost()); }},
    };
    // The four lists solve the same relations for a different edited row, so a change to one must
    // be carried into the others. With book 10 and cost 2, a counted amount of 14 gives counted 7,
    // difference 3 and difference amount 6; entering 7 as the count gives the same set.
    const QList<DerivedRow> fromCountedAmount = {
        {field::countedQuantity, [](const DerivationInput& in) { return Div(in.edited, in.cost()); }, bare},
        {field::quantityDifference, [](const DerivationInput& in) { return in.book() - Div(in.edited, in.cost()); }, bare},
        {field::amountDifference, [](const DerivationInput& in) { return Mul(in.book() - Div(in.edited, in.cost()), in.cost()); }, bare},
    };
    // The difference is positive when stock is short. With book 10 and cost 2, a difference of -2
    // means 12 counted, counted amount 24 and difference amount -4.
    const QList<DerivedRow> fromDifference = {
        {field::countedQuantity, [](const DerivationInput& in) { return in.book() - in.edited; }, bare},
        {field::countedAmount, [](const DerivationInput& in) { return Mul(in.book() - in.edited, in.cost()); }, bare},
        {field::amountDifference, [](const DerivationInput& in) { return Mul(in.edited, in.cost()); }, bare},
    };
    // The amount is first divided by the cost: 6 at cost 2 is a difference of 3, so book 10 leaves
    // 7 counted, worth 14.
    const QList<DerivedRow> fromDifferenceAmount = {
        {field::countedQuantity, [](const DerivationInput& in) { return in.book() - Div(in.edited, in.cost()); }, bare},
        {field::countedAmount, [](const DerivationInput& in) { return Mul(in.book() - Div(in.edited, in.cost()), in.cost()); }, bare},
        {field::quantityDifference, [](const DerivationInput& in) { return Div(in.edited, in.cost()); }, bare},
    };
    // Book stock is kept per place, so an accepted place has to refresh it just as accepted goods
    // do.
    CheckChain chain = stockDocumentHead(RefreshBookStock, true);
    chain << whenCaption(codeKey(field::countedQuantity), rewriteAndDerive(fromCounted))
          << whenCaption(codeKey(field::countedAmount), rewriteAndDerive(fromCountedAmount))
          << whenCaption(codeKey(field::quantityDifference), rewriteAndDerive(fromDifference))
          << whenCaption(codeKey(field::amountDifference), rewriteAndDerive(fromDifferenceAmount));
    return chain;
}

CheckChain disassemblyChain() {
    // A new goods item starts without amount and quantity.
    const auto emptyAmounts = [](FieldCheckCall& c) {
        // A single space still reads as 0 in a formula, so a price entered before the quantity
        // derives amount 0.
        for (const char* code : {field::amount, field::quantity}) c.rows().setValue(captionOf(c, code), QStringLiteral(" "));
    };
    // Price and quantity edits recompute the amount, while an amount edit keeps the price and
    // recomputes the quantity. At price 4 and quantity 5 the amount is 20; changing it to 30 makes
    // the quantity 7.5.
    const QList<DerivedRow> fromPrice = {{field::amount, [](const DerivationInput& in) { return Mul(in.edited, in.row(field::quantity)); }}};
    const QList<DerivedRow> fromAmount = {{field::quantity, [](const DerivationInput& in) { return Div(in.edited, in.row(field::costPrice)); }}};
    const QList<DerivedRow> fromQuantity = {{field::amount, [](const DerivationInput& in) { return Mul(in.edited, in.row(field::costPrice)); }}};
    const auto positiveThen = [](QList<DerivedRow> derived) -> CheckStep {
        return [derived = std::move(derived)](FieldCheckCall& c) {
            if (checkPositiveRow(c)) deriveRows(c, derived);
        };
    };
    // A component quantity may be negative, never 0.
    const auto nonZero = [](FieldCheckCall& c) {
        // The returned bool reports this nonzero test, and the quantity row derives its amount
        // only on true.
        if (!c.typedNumber([](double n) { return n != 0; }, QStringLiteral("错误！") + c.caption + QStringLiteral("不能为零，请重新录入。")))
            return false;
        acceptAsNumber(c);
        return true;
    };

    CheckChain chain = stockDocumentHead(emptyAmounts, false);
    chain << whenCaption(lit("零售价")) << whenCaption(lit("计量单位"))
          << whenCaption(codeKey(field::costPrice), positiveThen(fromPrice)) << whenCaption(codeKey(field::amount), positiveThen(fromAmount))
          << whenCaption(codeKey(field::quantity),
                  [nonZero, fromQuantity](FieldCheckCall& c) {
                      // The sign carries through: quantity -3 at price 4 gives amount -12,
                      // although an amount typed directly has to pass checkPositiveRow.
                      if (nonZero(c)) deriveRows(c, fromQuantity);
                  })
          << whenCaption(codeKey(field::mainGoodsQuantity), [nonZero](FieldCheckCall& c) { nonZero(c); })
          << whenCaption(codeKey(field::processingFee), acceptAsNumber)
          << whenCaption(codeKey(field::assemblyDirection), checkListedRow);
    return chain;
}

}  // namespace biz
