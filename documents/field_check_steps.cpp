/*
 * Supplies the steps that check chains are built from: list tests, refills from stored records,
 * price and amount arithmetic, and the confirmation of units and limits. A step judges the edited
 * row and, where the value stands, fills or recomputes the rows that depend on it. Values looked
 * up in other rows travel through the call's scratch, which outlives a single lookup. Choices
 * offered in other rows are narrowed by changing their list source in the temporary database,
 * while goods, departments, storage places and units are queried in the business database.
 */
#include "documents/field_check_steps.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "data/unhandled_error.h"
#include "documents/check_numbers.h"
#include "documents/doc_db.h"
#include "documents/doc_keys.h"
#include "documents/document_session.h"
#include "documents/unit_factors.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <cmath>

namespace biz {

namespace {

using runtime::Variant;
using namespace checks;

const QString kGoodsCode = QStringLiteral("商品编号");
const QString kGoodsName = QStringLiteral("商品名称");
const QString kStaffName = QStringLiteral("职员名称");
const QString kGoodsTable = QStringLiteral("Shang1Pin3");
// The unit formula whose factor is 1 (the start-up's upgrade gives rows without one the same).
const QString kSmallestUnitFormula = QStringLiteral("1");

// The find operation: the value of the last row with the caption into `value`, its cell into the
// scratch; `value` keeps what it held when no row has the caption.
void findInto(FieldCheckCall& call, const QString& caption, QString& value) {
    QString asked = caption;
    call.rows().find(asked, value, call.scratch.CheckCol, call.scratch.CheckRow);
}

// Empties every row with the caption.
void clear(FieldCheckCall& call, const QString& caption) { call.rows().setValue(caption, QString()); }

// Whether `compute` forms a number a row can hold: an overflow (error 6) on the way, or a
// figure beyond a Double's range once it is written as text, gives false.
bool withinRange(const std::function<double()>& compute, double& value) {
    // Only error 6 means "too large"; other runtime errors go on to the caller. After false,
    // `value` may hold an infinite figure or its earlier content, so it must not be used.
    try {
        value = compute();
    } catch (const runtime::RuntimeError& e) {
        if (e.number() != 6) throw;
        return false;
    }
    return std::isfinite(value);
}

// The list test, then the message (and beep) when it refused. True when accepted.
bool listTestOr(FieldCheckCall& call, const QString& message, bool beep = false) {
    // With an empty list the verdict stays as it came: a text edit that arrived refused is refused
    // with the message, while a reader code that arrived accepted passes.
    call.listTest();
    if (!call.refused()) return true;
    call.refuse(message, beep);
    return false;
}

// Typed text reaches the query as a parameter for each question mark, so a quote inside a name
// cannot break the statement.
std::unique_ptr<dao::Recordset> businessQuery(FieldCheckCall& call, const QString& sql, const QList<Variant>& parameters, int options = 0) {
    return call.data().businessDatabase()->OpenRecordset(sql, dao::dbOpenDynaset, options, parameters);
}

// Runs the refill with the scratch's three refill values.
void refill(FieldCheckCall& call, const QString& table) {
    CheckScratch& s = call.scratch;
    s.RefillCaption = call.caption;
    s.RefillDatabaseName = kDataDbKey;
    s.RefillRecordsetName = table;
    call.rows().refillFromRecord(call.data(), call.docs.workspace().currentTaskKey(), s.RefillCaption, s.RefillDatabaseName,
                                 s.RefillRecordsetName);
}

}  // namespace

void checkListedRow(FieldCheckCall& call) {
    listTestOr(call, QStringLiteral("错误！") + call.caption + QStringLiteral("非法，请重新录入。"));
}

void refillFromTable(FieldCheckCall& call, const QString& table) { refill(call, table); }

void checkStaffRow(FieldCheckCall& call) { listTestOr(call, QStringLiteral("错误！职员名称非法，请重新录入。")); }

void checkDepartmentRow(FieldCheckCall& call) { checkDepartmentRows(call, {kStaffName}); }

void checkDepartmentRows(FieldCheckCall& call, const QStringList& staffRows) {
    if (!listTestOr(call, QStringLiteral("错误！部门名称非法，请重新录入。"))) {
        // A refused department points the staff rows at Zhi2Yuan2, so that they do not go on
        // offering the members of the department chosen before.
        for (const QString& row : staffRows) setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), row, QStringLiteral("Zhi2Yuan2"));
        return;
    }
    listDepartmentMembers(call, staffRows);
}

void listDepartmentMembers(FieldCheckCall& call, const QStringList& staffRows) {
    // The department in the editor must have a row in Bu4Men2, because its Index names the member
    // list: Index 7 gives Bu4Men2_7.
    auto department = businessQuery(call, QStringLiteral("Select * From Bu4Men2  Where T21 = ?"), {runtime::Trim(call.editorText())});
    const QString members = QStringLiteral("Bu4Men2_") + department->Value(QStringLiteral("Index")).displayText();
    for (const QString& row : staffRows) setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), row, members);
}

void checkStoragePlaceRow(FieldCheckCall& call, const StoragePlaceRule& rule) {
    call.listTest();
    if (call.refused()) {
        // The two flags are independent: without `message` the refusal is silent, and without
        // `switchGoodsLists` the goods rows keep their list sources whatever the verdict.
        if (rule.message) call.bar.setMessage(QStringLiteral("错误！货位名称非法，请重新录入。"));
        if (rule.switchGoodsLists) {
            setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), kGoodsCode, kGoodsTable);
            setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), kGoodsName, kGoodsTable);
        }
        return;
    }
    if (!rule.switchGoodsLists) return;
    // An accepted place narrows both goods rows to its own list: Index 3 gives Huo4Wei4_3. The
    // refusal above sets them back to the whole goods table.
    auto place = businessQuery(call, QStringLiteral("Select * From Huo4Wei4 Where T22 = ?"), {runtime::Trim(call.editorText())});
    const QString stock = QStringLiteral("Huo4Wei4_") + place->Value(QStringLiteral("Index")).displayText();
    setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), kGoodsCode, stock);
    setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), kGoodsName, stock);
}

void checkTraderRow(FieldCheckCall& call) {
    const QString message = call.caption == QStringLiteral("交易商名称")
                                ? QStringLiteral("错误！交易商名称名称非法，请重新录入。")
                                : QStringLiteral("错误！交易商编号名称非法，请重新录入。");
    // The refill runs only for a value the list offers: a refused one must not pull in a trader
    // record that the list keeps from the user.
    if (!listTestOr(call, message, true)) return;
    refill(call, QStringLiteral("Ke4Shang1"));
}

void checkTaxInvoiceRow(FieldCheckCall& call) { listTestOr(call, QStringLiteral("错误！无此税票，请重新录入。"), true); }

void refillFromGoods(FieldCheckCall& call) {
    CheckScratch& s = call.scratch;
    const QString companion = call.caption == kGoodsCode ? kGoodsName : kGoodsCode;
    // The companion row's source is saved before it is widened to the whole goods table; in the
    // other order the wide table would be saved and then "restored", and the narrowing lost. An
    // edited code has the name row as companion, any other caption the code row.
    readListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), companion, s.CheckLayoutValue);
    setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), companion, kGoodsTable);
    try {
        refill(call, kGoodsTable);
    } catch (...) {
        // The companion keeps its narrowed list even when the refill fails.
        ignoringErrors([&] { setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), companion, s.CheckLayoutValue); });
        throw;
    }
    setListSource(*call.data().tempDatabase(), call.docs.workspace().currentTaskKey(), companion, s.CheckLayoutValue);
}

void checkListedGoods(FieldCheckCall& call, const ListedGoodsRule& rule) {
    if (!listTestOr(call, QStringLiteral("错误！") + call.caption + QStringLiteral("非法，请重新录入。"), rule.beep)) return;
    // A plain refill runs against whatever list source the companion row has; the other path
    // widens that source for the length of the refill.
    if (rule.plainRefill) refill(call, kGoodsTable);
    else refillFromGoods(call);
}

void checkEnteredGoods(FieldCheckCall& call, const EnteredGoodsRule& rule) {
    CheckScratch& s = call.scratch;
    const bool byCode = call.caption == kGoodsCode;
    const QString companion = byCode ? kGoodsName : kGoodsCode;
    // The companion's text is fetched before the list test because the refusal branch uses it to
    // tell whether the bar still describes stored goods.
    findInto(call, companion, s.CheckValue1);
    call.listTest();
    if (!call.refused()) {
        refillFromGoods(call);
        if (rule.taxInvoice) call.rows().setValue(QStringLiteral("税票"), QStringLiteral("增值税"));
    } else {
        // A new goods item: the rows of the goods the companion still names no longer belong.
        const bool companionKnown = byCode ? !IsGoodsNameMissing(*call.data().businessDatabase(), s.CheckValue1)
                                           : !IsGoodsCodeMissing(*call.data().businessDatabase(), s.CheckValue1);
        // A companion the database does not know was typed for the same new item, so it and the
        // rows in `emptied` are kept. A known one means the bar still shows the old goods, and
        // those rows are cleared.
        if (companionKnown) {
            clear(call, companion);
            for (const CaptionKey& key : rule.emptied) clear(call, key.caption(call.data()));
        }
        // Lifts the refusal the list test left, so that a value outside the list is taken as a new
        // item.
        call.accept();
    }
    // Runs on both paths: amounts worked out for the goods that stood here before fit neither
    // another listed item nor a new one.
    if (rule.amountRows)
        for (const char* code : {field::amount, field::taxAmount, field::amountWithTax, field::retailAmount}) clear(call, FieldCaption(call.data(), QString::fromLatin1(code)));
}

void checkNewBarcode(FieldCheckCall& call) {
    // Acceptance has to be stated, since a text edit arrives refused and an unused barcode would
    // otherwise stay so.
    if (IsBarcodeMissing(*call.data().businessDatabase(), call.docs.workspace().currentTaskKey(), runtime::Trim(call.value())))
        call.accept();
    else call.refuse(QStringLiteral("错误！此条码已被使用。"), true);
}

bool checkTaxRateRow(FieldCheckCall& call) {
    // Zero is a valid rate here, unlike in checkPositiveRow. The row keeps its typed form, so a
    // caller that goes on to read it with StrictNumber rewrites it first.
    if (!call.typedNumber([](double rate) { return rate >= 0; }, QStringLiteral("错误！税率不能为负值，请重新录入。"))) return false;
    call.accept();
    return true;
}

bool checkPositiveRow(FieldCheckCall& call) {
    if (!call.typedNumber([](double n) { return n > 0; },
                          QStringLiteral("错误！") + call.caption + QStringLiteral("不能为负值或零，请重新录入。")))
        return false;
    // Only an accepted figure is rewritten; refused text stays as typed. convertTaxPrice depends
    // on this rewrite when it reads the row back.
    call.rewriteAsNumber();
    call.accept();
    return true;
}

void convertTaxPrice(FieldCheckCall& call, const QString& pairedCaption, TaxDirection direction) {
    CheckScratch& s = call.scratch;
    findInto(call, QStringLiteral("税率"), s.CheckValue1);
    s.CheckPrice = Val(s.CheckValue1);
    // The price as the row now holds it, rewritten from what was typed: the editor's text may
    // still carry the grouping ("1,200") that Val would stop at.
    const double price = StrictNumber(call.value());
    // CheckPrice holds the rate up to this line and the converted price after it. The rate is a
    // fraction: with 0.17, adding tax turns 100 into 117, and the other direction turns 117 back
    // into 100.
    s.CheckPrice = direction == TaxDirection::AddTax ? Mul(price, s.CheckPrice + 1) : Div(price, s.CheckPrice + 1);
    call.rows().setValue(pairedCaption, NumberText(s.CheckPrice));
}

void checkPairedPriceRow(FieldCheckCall& call, const QString& pairedCaption, TaxDirection direction) {
    if (checkPositiveRow(call)) convertTaxPrice(call, pairedCaption, direction);
}

void checkRateThenPricesWithTax(FieldCheckCall& call) {
    if (!checkTaxRateRow(call)) return;
    call.rewriteAsNumber();
    formPricesWithTax(call);
}

void formPricesWithTax(FieldCheckCall& call) {
    CheckScratch& s = call.scratch;
    findInto(call, QStringLiteral("进价"), s.CheckValue1);
    findInto(call, QStringLiteral("售价"), s.CheckValue2);
    // The current row must be the rate row, already rewritten as a number, since its value is
    // taken as the rate. A rate of 0.17 gives the factor 1.17, so a 进价 of 200 yields a 含税进价 of
    // 234.
    const double factor = StrictNumber(call.value()) + 1;
    call.rows().setValue(QStringLiteral("含税进价"), NumberText(Mul(Val(s.CheckValue1), factor)));
    call.rows().setValue(QStringLiteral("含税售价"), NumberText(Mul(Val(s.CheckValue2), factor)));
}

void computePurchaseLineAmounts(FieldCheckCall& call, const LineAmountForm& form) {
    const auto caption = [&call](const char* code) { return FieldCaption(call.data(), QString::fromLatin1(code)); };
    // The form names the quantity row by field code, because the quantity that prices the line
    // need not stand under the same caption in each kind.
    const double quantity = Val(call.rows().value(FieldCaption(call.data(), form.quantityCode)));

    // An amount whose price is missing, or whose product leaves a Double's range, is emptied
    // rather than left showing an earlier product: adding the line then asks for it.
    const auto product = [&](const char* priceCode, const char* amountCode) {
        const QString price = call.rows().value(caption(priceCode));
        double amount = 0;
        // The order of the two tests matters: the price is converted only after isStrictNumber has
        // passed it.
        if (!isStrictNumber(price) || !withinRange([&] { return throughText(Mul(StrictNumber(price), quantity)); }, amount))
            return clear(call, caption(amountCode));
        call.rows().setValue(caption(amountCode), NumberText(amount));
    };
    product(field::purchasePrice, field::amount);
    product(field::purchasePriceWithTax, field::amountWithTax);
    product(field::retailPrice, field::retailAmount);

    // Read back from the row just written, so the tax follows the new amount or is emptied along
    // with it. Quantity 5 at price 12 gives the amount 60, and a rate of 0.17 then gives a tax of
    // 10.2.
    const QString amount = call.rows().value(caption(field::amount));
    const QString rate = call.rows().value(caption(field::taxRate));
    const QString tax = caption(field::taxAmount);
    if (!isStrictNumber(amount) || (form.strictRate && !isStrictNumber(rate))) return clear(call, tax);
    CheckScratch& s = call.scratch;
    double taxAmount = 0;
    // `strictRate` also chooses the conversions: strict for the rate and Val for the amount, or
    // the reverse with the product taken through its text form. The amount has passed
    // isStrictNumber in both cases.
    if (!withinRange([&] { return form.strictRate ? Mul(Val(amount), StrictNumber(rate)) : throughText(Mul(StrictNumber(amount), Val(rate))); },
                     taxAmount))
        return clear(call, tax);
    s.CheckAmount1 = taxAmount;
    call.rows().setValue(tax, NumberText(s.CheckAmount1));
}

void confirmSmallestUnit(FieldCheckCall& call, const UnitConfirmationRule& rule) {
    CheckScratch& s = call.scratch;
    // Refused whatever the preset was, so that the exit for incomplete rows, or an error in the
    // lookups, cannot leave the edit accepted.
    call.verdict = CheckVerdict::Refused;
    const QString typed = rule.trimFirst ? runtime::Trim(call.editorText()) : call.editorText();
    findInto(call, rule.codeRow.caption(call.data()), s.CheckValue1);
    findInto(call, rule.nameRow.caption(call.data()), s.CheckValue2);
    if (runtime::Trim(s.CheckValue1).isEmpty() || runtime::Trim(s.CheckValue2).isEmpty() || runtime::Trim(typed).isEmpty()) {
        platform::Beep();
        call.bar.setMessage(QStringLiteral("商品编号，商品名称或计量规格不完全，不能编辑计量单位。"));
        return;
    }
    call.accept();
    // Committing the unit unchanged is accepted without a question and without touching the
    // database.
    if (typed == call.oldValue) return;

    const int answer = platform::MsgBox(QStringLiteral("确定将‘") + typed + QStringLiteral("’作为此商品的最小计量单位吗？"),
                                        platform::vbYesNo + platform::vbQuestion);
    if (answer == platform::vbNo) {
        call.verdict = CheckVerdict::Refused;
        // The old text is put back here, at once, and the refusal makes the caller write the same
        // text again.
        call.rows().setValueAt(call.rows().currentRow(), call.oldValue);
        return;
    }

    // Fetched again under the literal 商品编号, because the rule's code row may be keyed by a
    // different caption. From here on this is the code the records are matched by.
    findInto(call, kGoodsCode, s.CheckValue1);
    const QString unit = runtime::Trim(typed);
    Variant packing;
    try {
        dao::Database& db = *call.data().businessDatabase();
        // Each write below belongs to this transaction, so an error before commit() stores none of
        // them, not even a unit row already added.
        dao::Transaction transaction(db);
        const QString goodsSql = QStringLiteral("Select *   From Shang1Pin3   Where T5 = ?");
        // dbDenyWrite keeps other users from writing to the goods table while this recordset is
        // open, which is why it is closed as soon as the update is done.
        auto goods = db.OpenRecordset(goodsSql, dao::dbOpenDynaset, rule.denyWrites ? dao::dbDenyWrite : 0, {s.CheckValue1});
        if (!goods->Eof()) {
            goods->Edit();
            goods->SetValue(field::unit, unit);
            goods->Update();
            goods->Close();
            // Read through a new snapshot after the update, so the text shown is that of the
            // stored record.
            packing = db.OpenRecordset(goodsSql, dao::dbOpenSnapshot, 0, {s.CheckValue1})->Value(field::unitSizes);
        } else {
            goods->Close();
            const QString unitSql = QStringLiteral("Select * From Ji4Liang2Gui1Ge2 Where T17 = ? and T5 = ?");
            auto row = db.OpenRecordset(unitSql, dao::dbOpenDynaset, 0, {unit, s.CheckValue1});
            // A row is added only when this code and unit have none, so confirming the same unit
            // twice makes no duplicate. The row is then opened again, and a new and an existing
            // one get the same quantity, addition and formula.
            if (row->Eof()) {
                row->AddNew();
                row->SetValue(field::goodsCode, s.CheckValue1);
                row->SetValue(field::goodsName, s.CheckValue2);
                row->SetValue(field::unit, unit);
                row->SetValue(field::quantity, 1);
                row->SetValue(field::unitPriceAddition, 0);
                // A new row's packing text starts as the unit and a separator: 个 gives "个、". An
                // existing row keeps the text it has.
                row->SetValue(QStringLiteral("TextAll"), unit + QStringLiteral("、"));
                row->SetValue(field::unitFormula, kSmallestUnitFormula);
                row->Update();
            }
            row->Close();
            row = db.OpenRecordset(unitSql, dao::dbOpenDynaset, 0, {unit, s.CheckValue1});
            row->Edit();
            row->SetValue(field::quantity, 1);
            row->SetValue(field::unitPriceAddition, 0);
            // The smallest unit's factor is 1 from now on, not from the next start's upgrade:
            // a unit without a formula is refused by the checks that price by the factor.
            row->SetValue(field::unitFormula, kSmallestUnitFormula);
            row->Update();
            packing = row->Value(QStringLiteral("TextAll"));
            row->Close();
        }
        // Committed only after the packing text was read, so that a failure in that read undoes
        // the write as well.
        transaction.commit();
    } catch (const std::exception&) {
        // Nothing of the unit was stored: the row shows the unit the goods still have.
        call.verdict = CheckVerdict::Refused;
        call.rows().setValueAt(call.rows().currentRow(), call.oldValue);
        throw;
    }
    // Stands outside the try because the unit is stored by now: an error here must not put the old
    // unit back into the row.
    call.rows().setValue(QStringLiteral("计量规格"), packing);
}

bool checkDiscountRow(FieldCheckCall& call) {
    // The upper bound is included and the lower is not: 100 and 85 pass, 0 and 100.5 are refused.
    if (!call.typedNumber([](double discount) { return discount > 0 && discount <= 100; },
                          QStringLiteral("错误！扣率不能大于100或小于或等于0，请重新录入。")))
        return false;
    call.rewriteAsNumber();
    call.accept();
    return true;
}

namespace {

// The rules every sales kind's unit row goes through: listed, and a unit row of the bar's goods.
// True with both records read when the unit may stand.
bool readSaleUnit(FieldCheckCall& call, std::unique_ptr<dao::Recordset>& unitRow, std::unique_ptr<dao::Recordset>& goods) {
    if (!listTestOr(call, QStringLiteral("没有这个计量单位。"), true)) return false;
    CheckScratch& s = call.scratch;
    findInto(call, kGoodsCode, s.CheckValue1);
    const QString code = runtime::Trim(s.CheckValue1);
    unitRow = businessQuery(call, QStringLiteral("Select *  From Ji4Liang2Gui1Ge2  Where T5 = ? and T17 = ?"),
                            {code, runtime::Trim(call.editorText())});
    goods = businessQuery(call, QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"), {code});
    // Being listed does not tie the unit to the goods in the bar; that takes a unit row holding
    // both this code and this unit.
    if (unitRow->Eof()) {
        call.refuse(QStringLiteral("这个商品不包含此计量单位。"), true);
        return false;
    }
    return true;
}

}  // namespace

void checkSaleUnitRowByPacking(FieldCheckCall& call, const SaleUnitRowPrice& price) {
    std::unique_ptr<dao::Recordset> unitRow, goods;
    // No factor is asked for on this path, so a unit whose formula gives none still reaches the
    // price step, which works from the two records.
    if (readSaleUnit(call, unitRow, goods)) price(call, *unitRow, *goods);
}

void checkSaleUnitRow(FieldCheckCall& call, const SaleUnitPrice& price) {
    std::unique_ptr<dao::Recordset> unitRow, goods;
    if (!readSaleUnit(call, unitRow, goods)) return;
    const Variant factor = GetUnitFactor(*call.data().businessDatabase(),
                                         call.rows().value(FieldCaption(call.data(), field::goodsCode)),
                                         call.rows().value(FieldCaption(call.data(), field::unit)));
    // A text in place of a number is the reason no factor could be formed, and it goes to the
    // message line as it is.
    if (factor.isString()) {
        call.refuse(factor.rawString(), true);
        return;
    }
    // A price step given by the caller replaces the default retail price below and receives the
    // factor already checked.
    if (price) return price(call, factor, *unitRow, *goods);
    // The addition counts per smallest unit, so it is added before multiplying: factor 12,
    // addition -0.5 and retail price 10 give 12 × 9.5 = 114.
    const Variant retail = runtime::Mul(factor, runtime::Add(unitRow->Value(field::unitPriceAddition), goods->Value(field::retailPrice)));
    call.rows().setValue(QStringLiteral("零售价"), retail);
}

void acceptOptionalRow(FieldCheckCall& call) { call.accept(); }

bool acceptAsNumber(FieldCheckCall& call) {
    if (!TypedNumber(call.value())) {
        // Refuses without a message or beep, so a caller that wants the user told must do it
        // itself.
        call.verdict = CheckVerdict::Refused;
        return false;
    }
    call.rewriteAsNumber();
    call.accept();
    return true;
}

void checkStockLimitRow(FieldCheckCall& call, StockLimit limit) {
    CheckScratch& s = call.scratch;
    const QString upper = FieldCaption(call.data(), field::upperStockLimit);
    const QString lower = FieldCaption(call.data(), field::lowerStockLimit);
    // Parsed before the other limit is looked up, so that text which is no number never leads to
    // the confirmation question.
    const std::optional<double> read = TypedNumber(call.value());
    if (!read) {
        // A limit beyond a Double's range is no limit: the row gets its old value back.
        call.verdict = CheckVerdict::Refused;
        return;
    }
    const double typed = *read;
    bool conflict = false;
    QString question;
    if (limit == StockLimit::Upper) {
        findInto(call, lower, s.CheckValue1);
        // Only a true crossing counts: an upper limit of 50 against a lower one of 80 asks the
        // user, while 50 against 50 passes without a question.
        conflict = Val(s.CheckValue1) > typed;
        question = QStringLiteral("错误！") + upper + QStringLiteral("不能小于") + lower + QStringLiteral("，确认修改吗？");
    } else {
        findInto(call, upper, s.CheckValue1);
        conflict = Val(s.CheckValue1) < typed;
        question = QStringLiteral("错误！") + lower + QStringLiteral("不能大于") + upper + QStringLiteral("，确认修改吗？");
    }
    if (conflict) {
        s.CheckVariant = Variant(platform::MsgBox(question, platform::vbOKCancel + platform::vbExclamation, kDataSafetyTitle));
        // The conflict is a warning, not a ban: Cancel refuses, and OK goes on to store the limit
        // although the two cross.
        if (s.CheckVariant == Variant(int(platform::vbCancel))) {
            call.verdict = CheckVerdict::Refused;
            return;
        }
    }
    acceptAsNumber(call);
}

void confirmCostPriceChange(FieldCheckCall& call) {
    // An unchanged value raises no question and leaves the verdict at the caller's preset.
    if (call.value() == call.oldValue) return;
    CheckScratch& s = call.scratch;
    s.CheckVariant = Variant(platform::MsgBox(QStringLiteral("对") + FieldCaption(call.data(), field::goodsNumber) +
                                                  QStringLiteral("进行错误的修改会导致数据统计不准确。您确定要修改吗？"),
                                              platform::vbOKCancel + platform::vbExclamation, kDataSafetyTitle));
    // OK is not the last word: acceptAsNumber still refuses text that is no number.
    if (s.CheckVariant == Variant(int(platform::vbOK))) acceptAsNumber(call);
    else if (s.CheckVariant == Variant(int(platform::vbCancel))) call.verdict = CheckVerdict::Refused;
    call.editor.focusGrid();
}

}  // namespace biz
