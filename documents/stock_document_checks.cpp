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

namespace biz {

namespace {

using namespace checks;

QString captionOf(const FieldCheckCall& c, const char* code) { return FieldCaption(c.data(), QString::fromLatin1(code)); }

QString formText(double value, DerivedForm form) {
    // A product of -0 is written as 0.
    value += 0.0;
    return form == DerivedForm::Plain ? NumberText(value) : NumberTextWithoutLeadingZero(value);
}

// The head every stock document shares; `afterGoods` follows an accepted goods item and, with
// `afterPlaceToo`, an accepted storage place.
CheckChain stockDocumentHead(const CheckStep& afterGoods, bool afterPlaceToo) {
    const auto place = [afterGoods, afterPlaceToo](FieldCheckCall& c) {
        checkStoragePlaceRow(c, StoragePlaceRule{false, true});
        if (afterPlaceToo && !c.refused()) afterGoods(c);
    };
    const auto goods = [afterGoods](FieldCheckCall& c) {
        checkListedGoods(c);
        if (!c.refused()) afterGoods(c);
    };
    CheckChain chain;
    chain << whenCaption(lit("开单日期")) << whenCaption(lit("职员名称"), checkStaffRow)
          << whenCaption(lit("部门名称"), checkDepartmentRow) << whenCaption(lit("货位"), place)
          << whenCaption(codeKey("T96"), acceptOptionalRow) << whenCaption(lit("商品编号"), goods)
          << whenCaption(lit("商品名称"), goods);
    return chain;
}

// An edit rewritten as its number and accepted, then the rows it derives.
CheckStep rewriteAndDerive(QList<DerivedRow> derived) {
    return [derived = std::move(derived)](FieldCheckCall& c) {
        if (acceptAsNumber(c)) deriveRows(c, derived);
    };
}

// ---------------------------------------------------------------- 损益单

// The loss (T159) or gain (T160) quantity: never negative; entering one while the other is
// positive warns and sets the other to "0".
CheckStep lossGainQuantity(bool loss) {
    const char* own = loss ? "T159" : "T160";
    const char* other = loss ? "T160" : "T159";
    QList<DerivedRow> derived;
    if (loss) derived << DerivedRow{"T161", [](const DerivationInput& in) { return -Mul(in.edited, in.cost()); }};
    else derived << DerivedRow{"T161", [](const DerivationInput& in) { return Mul(in.edited, in.cost()); }};
    derived << DerivedRow{other, [](const DerivationInput&) { return 0.0; }};
    return [own, other, derived](FieldCheckCall& c) {
        if (!c.typedNumber([](double n) { return n >= 0; }, QStringLiteral("错误！") + captionOf(c, own) + QStringLiteral("不能为负值，请重新录入。"),
                           true))
            return;
        if (Val(c.rows().value(captionOf(c, other))) > 0) {
            platform::Beep();
            c.bar.setMessage(QStringLiteral("注意！") + captionOf(c, "T159") + QStringLiteral("与") + captionOf(c, "T160") +
                             QStringLiteral("不能同时填写。"));
            c.rows().setValue(captionOf(c, other), QStringLiteral("0"));
        }
        if (acceptAsNumber(c)) deriveRows(c, derived);
    };
}

}  // namespace

double DerivationInput::row(const char* code) const {
    CheckScratch& s = call.scratch;
    QString caption = captionOf(call, code);
    s.CheckValue1.clear();
    call.rows().find(caption, s.CheckValue1, s.CheckCol, s.CheckRow);
    return Val(s.CheckValue1);
}

void deriveRows(FieldCheckCall& call, const QList<DerivedRow>& rows) {
    const DerivationInput input{call, StrictNumber(call.value())};
    QStringList texts;
    try {
        for (const DerivedRow& r : rows) texts << formText(r.formula(input), r.form);
    } catch (const runtime::RuntimeError&) {
        for (const DerivedRow& r : rows) call.rows().setValue(captionOf(call, r.code), QString());
        return;
    }
    for (int i = 0; i < rows.size(); ++i) call.rows().setValue(captionOf(call, rows[i].code), texts[i]);
}

void RefreshBookStock(FieldCheckCall& call) {
    CheckScratch& s = call.scratch;
    s.CheckAmount1 = 0;
    s.CheckAmount2 = 0;
    s.CheckValue1 = call.rows().value(captionOf(call, "T22"));
    s.CheckValue2 = call.rows().value(captionOf(call, "T5"));
    dao::Database& db = *call.data().businessDatabase();
    auto place = db.OpenRecordset(QStringLiteral("Select * From Huo4Wei4 Where T22 = ?"), dao::dbOpenSnapshot, 0,
                                  {runtime::Trim(s.CheckValue1)});
    if (!place->Eof()) {
        const QString table = QStringLiteral("Huo4Wei4_") + place->Value(QStringLiteral("Index")).displayText();
        if (const auto quantity = PlaceStock(call.docs.placeLookupCache(), db, table, s.CheckValue2)) {
            s.CheckAmount1 = *quantity;
            s.CheckAmount2 = Mul(Val(call.rows().value(captionOf(call, "T54"))), s.CheckAmount1);
        }
    }
    call.rows().setValue(captionOf(call, "T55"), formText(s.CheckAmount1, DerivedForm::WithoutLeadingZero));
    call.rows().setValue(captionOf(call, "T56"), formText(s.CheckAmount2, DerivedForm::WithoutLeadingZero));
    for (const char* code : {"T165", "T166", "T169", "T170"}) call.rows().setValue(captionOf(call, code), QString());
}

CheckChain lossGainChain() {
    const auto recalcStock = [](FieldCheckCall& c) {
        RecalcGoodsStock(c.data(), c.docs.placeLookupCache(), c.bar, runtime::Trim(c.rows().value(captionOf(c, "T5"))));
    };
    CheckChain chain = stockDocumentHead(recalcStock, false);
    // An amount gives a gain when it is 0 or more, a loss otherwise, at the cost price.
    const QList<DerivedRow> fromAmount = {
        {"T160", [](const DerivationInput& in) { return in.edited >= 0 ? Div(in.edited, in.cost()) : 0.0; }},
        {"T159", [](const DerivationInput& in) { return in.edited < 0 ? Div(-in.edited, in.cost()) : 0.0; }},
    };
    chain << whenCaption(codeKey("T159"), lossGainQuantity(true)) << whenCaption(codeKey("T160"), lossGainQuantity(false))
          << whenCaption(codeKey("T161"), rewriteAndDerive(fromAmount));
    return chain;
}

CheckChain stocktakingChain() {
    const auto bare = DerivedForm::WithoutLeadingZero;
    // b the book quantity, c the cost; counted amount = counted quantity x c, difference
    // quantity = b - counted quantity, difference amount = difference quantity x c.
    const QList<DerivedRow> fromCounted = {
        {"T166", [](const DerivationInput& in) { return Mul(in.cost(), in.edited); }, bare},
        {"T169", [](const DerivationInput& in) { return in.book() - in.edited; }, bare},
        {"T170", [](const DerivationInput& in) { return Mul(throughText(in.book() - in.edited), in.cost()); }},
    };
    const QList<DerivedRow> fromCountedAmount = {
        {"T165", [](const DerivationInput& in) { return Div(in.edited, in.cost()); }, bare},
        {"T169", [](const DerivationInput& in) { return in.book() - Div(in.edited, in.cost()); }, bare},
        {"T170", [](const DerivationInput& in) { return Mul(in.book() - Div(in.edited, in.cost()), in.cost()); }, bare},
    };
    const QList<DerivedRow> fromDifference = {
        {"T165", [](const DerivationInput& in) { return in.book() - in.edited; }, bare},
        {"T166", [](const DerivationInput& in) { return Mul(in.book() - in.edited, in.cost()); }, bare},
        {"T170", [](const DerivationInput& in) { return Mul(in.edited, in.cost()); }, bare},
    };
    const QList<DerivedRow> fromDifferenceAmount = {
        {"T165", [](const DerivationInput& in) { return in.book() - Div(in.edited, in.cost()); }, bare},
        {"T166", [](const DerivationInput& in) { return Mul(in.book() - Div(in.edited, in.cost()), in.cost()); }, bare},
        {"T169", [](const DerivationInput& in) { return Div(in.edited, in.cost()); }, bare},
    };
    CheckChain chain = stockDocumentHead(RefreshBookStock, true);
    chain << whenCaption(codeKey("T165"), rewriteAndDerive(fromCounted))
          << whenCaption(codeKey("T166"), rewriteAndDerive(fromCountedAmount))
          << whenCaption(codeKey("T169"), rewriteAndDerive(fromDifference))
          << whenCaption(codeKey("T170"), rewriteAndDerive(fromDifferenceAmount));
    return chain;
}

CheckChain disassemblyChain() {
    // A new goods item starts without amount and quantity.
    const auto emptyAmounts = [](FieldCheckCall& c) {
        for (const char* code : {"T71", "T99"}) c.rows().setValue(captionOf(c, code), QStringLiteral(" "));
    };
    const QList<DerivedRow> fromPrice = {{"T71", [](const DerivationInput& in) { return Mul(in.edited, in.row("T99")); }}};
    const QList<DerivedRow> fromAmount = {{"T99", [](const DerivationInput& in) { return Div(in.edited, in.row("T54")); }}};
    const QList<DerivedRow> fromQuantity = {{"T71", [](const DerivationInput& in) { return Mul(in.edited, in.row("T54")); }}};
    const auto positiveThen = [](QList<DerivedRow> derived) -> CheckStep {
        return [derived = std::move(derived)](FieldCheckCall& c) {
            if (checkPositiveRow(c)) deriveRows(c, derived);
        };
    };
    // A component quantity may be negative, never 0.
    const auto nonZero = [](FieldCheckCall& c) {
        if (!c.typedNumber([](double n) { return n != 0; }, QStringLiteral("错误！") + c.caption + QStringLiteral("不能为零，请重新录入。")))
            return false;
        acceptAsNumber(c);
        return true;
    };

    CheckChain chain = stockDocumentHead(emptyAmounts, false);
    chain << whenCaption(lit("零售价")) << whenCaption(lit("计量单位"))
          << whenCaption(codeKey("T54"), positiveThen(fromPrice)) << whenCaption(codeKey("T71"), positiveThen(fromAmount))
          << whenCaption(codeKey("T99"),
                  [nonZero, fromQuantity](FieldCheckCall& c) {
                      if (nonZero(c)) deriveRows(c, fromQuantity);
                  })
          << whenCaption(codeKey("T183"), [nonZero](FieldCheckCall& c) { nonZero(c); })
          << whenCaption(codeKey("T184"), acceptAsNumber)
          << whenCaption(codeKey("T185"), checkListedRow);
    return chain;
}

}  // namespace biz
