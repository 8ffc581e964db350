/*
 * Checks the bar rows of the price adjustments and returns that start from an earlier purchase or
 * wholesale voucher. A SourceVoucherKind describes where such a document's lines come from, and
 * its chain ties row captions to check steps. Entering a voucher number runs copySourceVoucher,
 * which fills the task's working table from the posted lines and then shows them. While the number
 * in the bar names an existing voucher the line is tied, and locks in the chain stand in for the
 * usual checks; choosing other goods unties it. Chains keep references to their kind, so a kind
 * must outlive them.
 */
#include "documents/source_voucher_checks.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/bar_options.h"
#include "documents/check_numbers.h"
#include "documents/doc_db.h"
#include "documents/doc_keys.h"
#include "documents/document_session.h"
#include "documents/field_check_bar.h"
#include "documents/field_check_steps.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <vector>

namespace biz {

namespace {

using namespace checks;

const QString kTaxRate = QStringLiteral("税率");
const QString kTaxInvoice = QStringLiteral("税票");
const QString kVat = QStringLiteral("增值税");

// Lines are kept in a table named after the kind's header table, so the source, the returns and
// the adjustments are all reached from their task kind alone.
QString lineTable(TaskKindId kind) { return taskKind(kind).headerTable + QStringLiteral("_All"); }

// The list test, then the message (and beep) when it refused. True when accepted.
bool listed(FieldCheckCall& call, const QString& message, bool beep) {
    // The list test sets the verdict itself; this only replaces its refusal with the caller's
    // wording, so an accepted value keeps the verdict it got.
    call.listTest();
    if (!call.refused()) return true;
    call.refuse(message, beep);
    return false;
}

// A tied line's lock: the message, the beep, and -1 where the rule refuses outright.
void applyLock(FieldCheckCall& call, const TiedLock& lock) {
    // Without explicitRefusal the verdict is not touched, so whatever the caller preset before
    // running the chain decides. presetLock and refusingLock below build the two sorts.
    if (lock.beep) platform::Beep();
    call.bar.setMessage(lock.message);
    if (lock.explicitRefusal) call.verdict = CheckVerdict::Refused;
}

// The sum of a column over the posted lines of one source line; no lines (Null) count 0.
double postedSum(dao::Database& db, const QString& sql, const QString& number) {
    // The SQL must hold exactly one "?", which takes the voucher number; the line number is
    // already written into the text.
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, {number});
    if (rs->Eof()) return 0;
    const runtime::Variant sum = rs->Fields(0).Value();
    return sum.isNull() || sum.isEmpty() ? 0 : sum.toDouble();
}

// The copy proper: every line of voucher `number` into the working table, in one transaction.
// The sums are read inside it, so that no posting can come between them and the inserts. False
// when the voucher has no lines (nothing written).
bool copyLines(dao::Database& db, const SourceVoucherKind& k, const QString& key, const QString& number) {
    const TaskKind& source = taskKind(k.source);
    const QString header = source.headerTable;
    const QString lines = lineTable(k.source);
    const QString field = source.numberField;

    dao::Transaction transaction(db);

    std::vector<double> lineNumbers;
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From ") + lines + QStringLiteral(" Where ") + field + QStringLiteral(" = ?"),
                                   dao::dbOpenSnapshot, 0, {number});
        // Each number read here gets an insert of its own below, which takes every row bearing it,
        // so the copy relies on No_S being unique within a voucher.
        for (; !rs->Eof(); rs->MoveNext()) lineNumbers.push_back(Val(rs->Value(QStringLiteral("No_S")).displayText()));
    }
    // Leaves before any insert and without a commit; copySourceVoucher decides whether a voucher
    // without lines is refused.
    if (lineNumbers.empty()) return false;

    // Targets and the select items built per line are matched by position, so both must walk
    // k.columns in the same order and each column must add exactly one item.
    QStringList targets;
    for (const CopiedColumn& c : k.columns) targets << c.field;

    // A line the working table refuses fails the copy rather than being passed over: the
    // voucher is copied whole or not at all.
    for (const double no : lineNumbers) {
        // The voucher number is the one "?"; the line number stays a literal, as a bound double
        // would not compare equal with a line number kept as text.
        const QString line = QStringLiteral("? and No_S = ") + dao::SqlNumber(no);
        QStringList items;
        for (const CopiedColumn& c : k.columns) {
            switch (c.from) {
            case CopiedFrom::Line:
                items << lines + QLatin1Char('.') + c.field;
                break;
            case CopiedFrom::Header:
                items << header + QLatin1Char('.') + c.field;
                break;
            // Adds the differences already posted for this line, so a further adjustment starts
            // from the price now in force: a price of 10 with posted differences of 2 and -0.5 is
            // copied as 10 + 1.5 = 11.5.
            case CopiedFrom::LinePlusAdjustment: {
                const double sum = postedSum(db, QStringLiteral("Select Sum(") + c.adjustment + QStringLiteral(") As a1D  From ") +
                                                     lineTable(k.adjustments) + QStringLiteral(" Where ") + field +
                                                     QStringLiteral(" = ") + line,
                                             number);
                items << lines + QLatin1Char('.') + c.field + QStringLiteral(" + ") + dao::SqlNumber(sum);
                break;
            }
            // Takes off what was already returned, so the copied quantity is what is still open:
            // 100 with returns of 20 and 10 posted is copied as 70. returnedQuantity later
            // measures against this figure.
            case CopiedFrom::LineLessReturned: {
                const double sum = postedSum(db, QStringLiteral("Select Sum(") + k.returnedField + QStringLiteral(") As a1d  From ") +
                                                     lineTable(k.returns) + QStringLiteral(" Where ") + field +
                                                     QStringLiteral(" = ") + line,
                                             number);
                items << lines + QLatin1Char('.') + c.field + QStringLiteral(" - ") + dao::SqlNumber(sum);
                break;
            }
            }
        }
        // The header and line tables are joined only by both bearing the same voucher number,
        // which is why the number is bound twice. Without the condition on the header, each line
        // would be inserted once for every header in the table.
        db.Execute(QStringLiteral("Insert Into ") + dao::SqlName(key) + QStringLiteral(" (") + targets.join(QLatin1Char(',')) +
                   QStringLiteral(")   Select ") + items.join(QLatin1Char(',')) + QStringLiteral("  From ") + lines +
                   QLatin1Char(',') + header + QStringLiteral("   Where ") + lines + QLatin1Char('.') + field +
                   QStringLiteral(" = ? and ") + header + QLatin1Char('.') + field +
                   QStringLiteral(" = ? and ") + lines + QStringLiteral(".No_S = ") + dao::SqlNumber(no),
                   dao::dbFailOnError, {number, number});
    }
    // The commit comes after the last insert, so an error at any line leaves the working table
    // without a part of the voucher.
    transaction.commit();
    return true;
}

// The line grid shows the working table again, on the kind's line.
void showCopiedLines(WorkspaceSession& workspace, const SourceVoucherKind& k, const QString& number) {
    dao::AdoData& data = workspace.lineGridState().data();
    dao::AdoRecordset* rs = data.Recordset();
    // The rows are already committed at this point; with no open recordset there is simply no grid
    // position to set.
    if (!rs->IsOpen()) return;
    // The inserts went past the grid's own recordset, so it has to query again before the view
    // rereads it.
    rs->Requery();
    workspace.lineGridView().reread();
    // Moving within an empty recordset is an error in ADO, so the cursor is left alone when there
    // are no rows.
    if (rs->RecordCount() <= 0) return;
    if (k.cursor == CopiedLineCursor::Last) {
        rs->MoveLast();
    } else {
        // Find searches forward from the current row, so it has to start at the first one or it
        // could pass over the voucher's first line.
        rs->MoveFirst();
        // A grid that does not show the number stays on its first line.
        const QString field = taskKind(k.source).numberField;
        if (rs->FieldNames().contains(field, Qt::CaseInsensitive))
            rs->Find(field + QStringLiteral(" = ") + dao::SqlQuote(number));  // a Find's criteria take no "?"
    }
}

}  // namespace

// Looks the number up at each call instead of keeping a flag. That is why goodsRow can untie a
// line just by emptying the number row.
bool isTiedLine(const SourceVoucherKind& kind, FieldCheckCall& call) {
    return !kind.sourceMissing(*call.data().businessDatabase(), runtime::Trim(call.rows().lastValue(kind.numberCaption)));
}

// Handles the voucher number row in a fixed order: list test, suspension, already entered, copy,
// display. All the refusals come before the copy except that for a voucher without lines, which is
// known only once the lines have been read and still writes nothing.
void copySourceVoucher(const SourceVoucherKind& k, FieldCheckCall& call) {
    const QString number = runtime::Trim(call.value());
    call.listTest();
    if (call.refused()) {
        // A number that the list does not know is no error here: the refusal is turned into an
        // acceptance, and the document goes on without a source voucher. Nothing is copied in that
        // case.
        call.accept();
        if (k.freeStanding) k.freeStanding(call);
        // Only the selection moves to option 0. optionClick is not called, as its new-line action,
        // which goodsRow uses when untying, is not wanted on the line being entered.
        selectOptionQuietly(call.bar, 0);
        return;
    }
    // A suspended voucher stops here, before the working table is read or written.
    if (k.suspendedRefused && !CheckKeyNotSuspended(*call.data().settingsDatabase(), number)) return;

    // The working table bears the task's key as its name. One row with this number is enough to
    // show that the voucher was brought in before; a second copy would double its lines.
    auto copied = call.data().businessDatabase()->OpenRecordset(QStringLiteral("Select *  From ") + dao::SqlName(call.docs.workspace().currentTaskKey()) + QStringLiteral(" Where ") +
                                                      taskKind(k.source).numberField + QStringLiteral(" = ?"),
                                                  dao::dbOpenSnapshot, 0, {number});
    if (!copied->Eof()) {
        call.refuse(QStringLiteral("此单据已经录入！"), true);
        return;
    }
    copied->Close();

    bool hadLines = false;
    try {
        hadLines = copyLines(*call.data().businessDatabase(), k, call.docs.workspace().currentTaskKey(), number);
    } catch (const runtime::NumberedError& e) {
        // Nothing of the voucher was kept: the number goes back, so that entering it again copies.
        call.refuse(e.description());
        // The refusal only deals with the bar; the error itself still has to reach the caller,
        // which would otherwise take the step as finished.
        throw;
    }
    if (!hadLines) {
        // Kinds that do not set linelessRefused leave the verdict as the list test made it, with
        // nothing copied and the grid unchanged.
        if (k.linelessRefused) call.refuse(QStringLiteral("此单据不含单据明细！"), true);
        return;
    }
    showCopiedLines(call.docs.workspace(), k, number);
    // Runs after the grid has its new position, so that the action of option 1 finds the copied
    // line as the current one. Unlike the branch without a source voucher, this one calls the
    // click action too.
    selectOptionQuietly(call.bar, 1);
    optionClick(call.docs, 1);
}

// Turns the rules into chain links in the order given. The kind is kept by reference, so it must
// not be a temporary; the functions below pass their static kinds.
CheckChain sourceVoucherChain(const SourceVoucherKind& kind, const QList<SourceVoucherRule>& rules) {
    CheckChain chain;
    for (const SourceVoucherRule& rule : rules) {
        // A row without a lock gets its plain step, and its edits cost no lookup of the source
        // voucher.
        if (!rule.lock) {
            chain << whenCaption(rule.key, rule.step);
            continue;
        }
        // The lock and the step are copied into the link because the rule list is usually a
        // temporary that is gone when the chain runs.
        chain << whenCaption(rule.key, [&kind, lock = *rule.lock, step = rule.step, after = rule.lockAfterStep](FieldCheckCall& call) {
            if (after) {
                // Checking first means that a bad value gets the step's own message and only an
                // acceptable one meets the lock. The step is called without a test here, so a rule
                // with lockAfterStep must have one.
                step(call);
                if (!call.refused() && isTiedLine(kind, call)) applyLock(call, lock);
                return;
            }
            // On a tied line the lock takes the place of the step, so neither the value is checked
            // nor any dependent row refilled.
            if (isTiedLine(kind, call)) return applyLock(call, lock);
            if (step) step(call);
        });
    }
    return chain;
}

namespace {

const QString kDifference = QStringLiteral("退补差价");
const QString kDifferenceWithTax = QStringLiteral("含税退补差价");
const QString kAdd = QStringLiteral("加入");

CaptionKey key(const char* caption) { return lit(caption); }
QString text(const char* t) { return QString::fromUtf8(t); }

// A lock that leaves the caller's preset, and one that refuses outright.
TiedLock presetLock(const char* message) { return TiedLock{text(message), true, false}; }
// The third flag is the explicit refusal, so the edit fails whatever verdict the caller preset.
TiedLock refusingLock(const char* message) { return TiedLock{text(message), true, true}; }

// The difference pair of a price adjustment: the edited difference, rewritten as its number,
// may not take the price below 0; accepted, its partner follows through the rate.
CheckStep differenceRow(const char* priceCode, const QString& partner, TaxDirection direction, const char* message, bool beep) {
    // The capture copies priceCode as a bare pointer that is read when the step runs, so it must
    // point to lasting text such as a field code.
    return [=, message = text(message)](FieldCheckCall& call) {
        // The test lets any number through, since a difference may be negative; only text that is
        // no number is refused at this point.
        const std::optional<double> typed = call.typedNumber([](double) { return true; }, message, beep);
        if (!typed) return;
        call.rewriteAsNumber();
        const double difference = *typed;
        const double price = Val(call.rows().value(FieldCaption(call.data(), QString::fromLatin1(priceCode))));
        // A result of exactly 0 is allowed: at a price of 10, a difference of -10 passes and
        // -10.01 is refused.
        if (price + difference < 0) {
            call.refuse(message, beep);
            return;
        }
        call.accept();
        // At a rate of 0.17 the factor is 1.17, so a difference of 10 gives a partner of 11.7 with
        // tax, and 11.7 with tax gives 10 without.
        const double factor = Val(call.rows().value(kTaxRate)) + 1;
        call.rows().setValue(partner, NumberText(direction == TaxDirection::AddTax ? Mul(difference, factor)
                                                                                     : Div(difference, factor)));
    };
}

// 税率 of a free line: not negative, rewritten as its number; then each `paired` row := its base
// row x (1 + rate), in order.
CheckStep rateRow(QList<std::pair<QString, QString>> paired) {
    return [paired](FieldCheckCall& call) {
        if (!checkTaxRateRow(call)) return;
        call.rewriteAsNumber();
        const double factor = StrictNumber(call.value()) + 1;
        // The base rows stay and the rows with tax follow the new rate: with 0.17 typed, a base of
        // 100 sets its target to 117. Bases are read from the bar as it stands at that moment, so
        // a base that is itself a target must come after its own pair.
        for (const auto& [target, base] : paired)
            call.rows().setValue(target, NumberText(Mul(Val(call.rows().lastValue(base)), factor)));
    };
}

// Makes a step of checkPairedPriceRow for one price of a pair; the direction says how the other
// price is derived from the edited one, AddTax when the edited price is without tax.
CheckStep pairedPrice(const char* paired, TaxDirection direction) {
    return [paired = text(paired), direction](FieldCheckCall& call) { checkPairedPriceRow(call, paired, direction); };
}

void positive(FieldCheckCall& call) { checkPositiveRow(call); }

// What a goods row does with a listed goods item.
struct GoodsRule {
    bool nothingWhenUnchanged = true;  // an unchanged value ends the rule after the list test
    bool unchangedBeforeListTest = false;  // ... or before it, leaving the caller's preset
    bool enableAdd = false;
    bool enableAddForNameOnly = false;
    bool emptyDifferences = false;
    bool untieClearsBar = false;  // untying runs the bar's new-line action
};

// Shared by the goods code and goods name rows of the four chains, with GoodsRule choosing the
// differences. A change of goods on a tied line cuts the tie, since the line no longer matches the
// voucher it was copied from.
CheckStep goodsRow(const SourceVoucherKind& kind, GoodsRule rule) {
    return [&kind, rule](FieldCheckCall& call) {
        const QString typed = call.editorText();
        // Here even the list test is skipped, so the verdict stays exactly as the caller preset
        // it.
        if (rule.unchangedBeforeListTest && typed == call.oldValue) return;
        if (!listed(call, QStringLiteral("错误！") + call.caption + QStringLiteral("非法，请重新录入。"), true)) return;
        const bool changed = call.value() != call.oldValue;
        if (rule.nothingWhenUnchanged && !changed) return;
        if (rule.enableAdd || (rule.enableAddForNameOnly && call.caption == QStringLiteral("商品名称")))
            call.bar.setButtonEnabled(0, true);
        // The refill comes before the tax invoice is set, so that the invoice kind ends as 增值税
        // whatever the goods record brought in.
        refillFromGoods(call);
        call.rows().setValue(kTaxInvoice, kVat);
        // Rules that let an unchanged value through still refill the bar, but the tie is kept
        // unless the goods really changed.
        if (changed && isTiedLine(kind, call)) {
            call.rows().setValue(kind.numberCaption, QString());
            if (rule.untieClearsBar) optionClick(call.docs, 0);
        }
        // Typed differences belonged to the price before the refill, so both are emptied together
        // and have to be entered again.
        if (rule.emptyDifferences) {
            call.rows().setValue(kDifference, QString());
            call.rows().setValue(kDifferenceWithTax, QString());
        }
    };
}

// The returned quantity: above 0 and not above the line's open quantity.
CheckStep returnedQuantity(const char* openCaption, bool rewrite) {
    return [open = text(openCaption), rewrite](FieldCheckCall& call) {
        const std::optional<double> typed =
            call.typedNumber([](double n) { return n > 0; }, QStringLiteral("错误！退出数量不能为负值或零，请重新录入。"));
        if (!typed) return;
        if (rewrite) call.rewriteAsNumber();
        const double returned = *typed;
        // The open quantity already has earlier returns taken off for a copied line. With 70 open,
        // 70 is accepted and 71 refused.
        if (returned > Val(call.rows().lastValue(open))) {
            call.refuse(QStringLiteral("退出数量不能大于购进数量。"), true);
            return;
        }
        call.accept();
    };
}

void storagePlace(FieldCheckCall& call) { checkStoragePlaceRow(call); }

// The adjustments source is the kind itself, so earlier price adjustments of the same purchase
// line are added to the price that is copied.
SourceVoucherKind makePurchaseAdjustment() {
    SourceVoucherKind k;
    k.kind = TaskKindId::PurchasePriceAdjust;
    k.source = TaskKindId::PurchaseDocument;
    k.sourceMissing = IsPurchaseVoucherMissing;
    k.numberCaption = QStringLiteral("购进单据编号");
    k.returns = TaskKindId::PurchaseReturn;
    k.returnedField = field::purchaseReturnQuantity;
    k.adjustments = TaskKindId::PurchasePriceAdjust;
    using F = CopiedFrom;
    // Both prices take their own posted difference, with and without tax, instead of one being
    // worked out from the other. The tax invoice kind is read from the header; the other columns
    // come from the line.
    k.columns = {{"No_S"}, {field::purchaseVoucherNumber}, {field::goodsCode}, {field::goodsName}, {field::storagePlace}, {field::purchasePrice, F::LinePlusAdjustment, field::priceDifference},
                 {field::purchasePriceWithTax, F::LinePlusAdjustment, field::priceDifferenceWithTax}, {field::taxRate}, {field::purchaseQuantity, F::LineLessReturned}, {field::unit}, {field::taxInvoiceKind, F::Header}};
    k.linelessRefused = true;
    return k;
}

// Built like the purchase adjustment but on the wholesale voucher's sale prices. It tests for the
// voucher with IsWholesaleVoucherAbsent, where the wholesale return uses
// IsWholesaleVoucherMissing, so the two kinds need not agree on what is tied.
SourceVoucherKind makeWholesaleAdjustment() {
    SourceVoucherKind k;
    k.kind = TaskKindId::WholesalePriceAdjust;
    k.source = TaskKindId::WholesaleDocument;
    k.sourceMissing = IsWholesaleVoucherAbsent;
    k.numberCaption = QStringLiteral("批发单据编号");
    k.returns = TaskKindId::WholesaleReturn;
    k.returnedField = field::wholesaleReturnQuantity;
    k.adjustments = TaskKindId::WholesalePriceAdjust;
    using F = CopiedFrom;
    k.columns = {{"No_S"}, {field::goodsCode}, {field::goodsName}, {field::storagePlace}, {field::salePrice, F::LinePlusAdjustment, field::priceDifference}, {field::salePriceWithTax, F::LinePlusAdjustment, field::priceDifferenceWithTax},
                 {field::taxRate}, {field::salesQuantity, F::LineLessReturned}, {field::unit}, {field::discountPercent, F::Header}, {field::wholesaleVoucherNumber}, {field::taxInvoiceKind, F::Header}};
    return k;
}

// Sets no adjustments kind because none of its columns uses LinePlusAdjustment; adding such a
// column means setting that kind too. The returns are its own kind, so a second return sees only
// what the first left open.
SourceVoucherKind makePurchaseReturn() {
    SourceVoucherKind k;
    k.kind = TaskKindId::PurchaseReturn;
    k.source = TaskKindId::PurchaseDocument;
    k.sourceMissing = IsPurchaseVoucherMissing;
    k.numberCaption = QStringLiteral("购进单据编号");
    k.returns = TaskKindId::PurchaseReturn;
    k.returnedField = field::purchaseReturnQuantity;
    using F = CopiedFrom;
    k.columns = {{"No_S"}, {field::purchaseVoucherNumber}, {field::goodsCode}, {field::goodsName}, {field::purchaseQuantity, F::LineLessReturned}, {field::retailPrice}, {field::purchasePrice}, {field::purchasePriceWithTax}, {field::storagePlace},
                 {field::taxRate}, {field::salePrice}, {field::unit}, {field::goodsText}, {field::taxInvoiceKind, F::Header}, {field::traderCode, F::Header}, {field::traderName, F::Header}};
    k.suspendedRefused = true;
    // After the copy the grid goes to the first line that bears the voucher's number, not to the
    // end of the working table.
    k.cursor = CopiedLineCursor::FirstOfNumber;
    // Runs when the number is not on the list. Quantities left in the bar from another line are
    // emptied, and the rate starts at .17, which rateRow would turn into a factor of 1.17.
    k.freeStanding = [](FieldCheckCall& call) {
        call.rows().setValue(QStringLiteral("购进数量"), QString());
        call.rows().setValue(QStringLiteral("退出数量"), QString());
        call.rows().setValue(kTaxRate, QStringLiteral(".17"));
    };
    return k;
}

// Here too no column needs the adjustments kind, and earlier returns of the same line reduce the
// sales quantity that is copied. Trader and discount come from the header, so all copied lines of
// a voucher share them.
SourceVoucherKind makeWholesaleReturn() {
    SourceVoucherKind k;
    k.kind = TaskKindId::WholesaleReturn;
    k.source = TaskKindId::WholesaleDocument;
    k.sourceMissing = IsWholesaleVoucherMissing;
    k.numberCaption = QStringLiteral("批发单据编号");
    k.returns = TaskKindId::WholesaleReturn;
    k.returnedField = field::wholesaleReturnQuantity;
    using F = CopiedFrom;
    k.columns = {{"No_S"}, {field::taxRate}, {field::storagePlace}, {field::goodsName}, {field::goodsCode}, {field::salePrice}, {field::salePriceWithTax}, {field::unit}, {field::salesQuantity, F::LineLessReturned},
                 {field::wholesaleVoucherNumber}, {field::taxInvoiceKind, F::Header}, {field::traderCode, F::Header}, {field::traderName, F::Header}, {field::discountPercent, F::Header}};
    k.suspendedRefused = true;
    return k;
}

}  // namespace

// Built at the first call and kept until the program ends, which gives the chains an address that
// stays valid. The other three accessors work the same way.
const SourceVoucherKind& purchasePriceAdjustment() {
    static const SourceVoucherKind k = makePurchaseAdjustment();
    return k;
}
const SourceVoucherKind& wholesalePriceAdjustment() {
    static const SourceVoucherKind k = makeWholesaleAdjustment();
    return k;
}
const SourceVoucherKind& purchaseReturn() {
    static const SourceVoucherKind k = makePurchaseReturn();
    return k;
}
const SourceVoucherKind& wholesaleReturn() {
    static const SourceVoucherKind k = makeWholesaleReturn();
    return k;
}

// On a tied line the copied quantity, rate, tax invoice and prices are locked, while the two
// difference rows stay open: they are what the adjustment posts. The goods step refills even for
// an unchanged value and empties both differences.
CheckChain purchasePriceAdjustmentChain() {
    const SourceVoucherKind& k = purchasePriceAdjustment();
    const CheckStep goods = goodsRow(k, GoodsRule{false, false, false, false, true, false});
    return sourceVoucherChain(
        k, {
               {key("购进单据编号"), {}, [&k](FieldCheckCall& c) { copySourceVoucher(k, c); }},
               {key("商品编号"), {}, goods},
               {key("商品名称"), {}, goods},
               {key("货位"), {}, storagePlace},
               {key("退补差价"), {}, differenceRow(field::purchasePrice, kDifferenceWithTax, TaxDirection::AddTax, "退回的金额不能大于您支付的金额。", false)},
               {key("含税退补差价"), {}, differenceRow(field::purchasePriceWithTax, kDifference, TaxDirection::RemoveTax, "退回的金额不能大于您支付的金额。", true)},
               {key("购进数量"), refusingLock("此商品已经发生动作，不能修改数量。"),
                [](FieldCheckCall& c) {
                    // Tests whether a number came back at all, not whether it is nonzero; the
                    // range is already settled by the predicate.
                    if (c.typedNumber([](double n) { return n > 0; }, QStringLiteral("购进数量不能小于或等于零。"), true)) {
                        c.rewriteAsNumber();
                        c.accept();
                    }
                }},
               {key("税率"), presetLock("错误，商品已发生动作不能修改税率。"),
                rateRow({{kDifferenceWithTax, kDifference}, {QStringLiteral("含税进价"), QStringLiteral("进价")}})},
               {key("部门名称"), {}, checkDepartmentRow},
               {key("职员名称"), {}, checkStaffRow},
               {key("交易商编号"), {}, checkTraderRow},
               {key("交易商名称"), {}, checkTraderRow},
               {key("税票"), presetLock("错误，商品已发生动作不能修改税票。"), checkTaxInvoiceRow},
               {key("进价"), presetLock("错误，商品已发生动作不能修改进价。"), pairedPrice("含税进价", TaxDirection::AddTax)},
               {key("含税进价"), presetLock("错误，商品已发生动作不能修改含税进价。"), pairedPrice("进价", TaxDirection::RemoveTax)},
           });
}

// Locks more than the purchase adjustment does: discount, unit and storage place are closed on a
// tied line as well. The last two check the value first and refuse afterwards. An unchanged goods
// value ends its step early, and typed differences survive a change of goods.
CheckChain wholesalePriceAdjustmentChain() {
    const SourceVoucherKind& k = wholesalePriceAdjustment();
    const CheckStep goods = goodsRow(k, GoodsRule{true, false, true, false, false, false});
    return sourceVoucherChain(
        k, {
               {key("税票"), presetLock("错误，商品已发生动作不能修改税票。"), checkTaxInvoiceRow},
               {key("销售数量"), presetLock("错误，商品已发生动作不能修改销售数量。"),
                [](FieldCheckCall& c) {
                    if (!c.typedNumber([](double n) { return n > 0; }, QStringLiteral("错误！销售数量不能小于零，请重新录入。"))) return;
                    c.rewriteAsNumber();
                    c.accept();
                }},
               {codeKey(field::discountPercent), presetLock("错误，商品已发生动作不能修改扣率。"),
                [](FieldCheckCall& c) {
                    // The discount is a percentage of the price, so 100 means no reduction and is
                    // allowed, while 0 is refused.
                    if (!c.typedNumber([](double discount) { return discount > 0 && discount <= 100; },
                                       QStringLiteral("错误！扣率不能为大于100或小于0，请重新录入。")))
                        return;
                    c.rewriteAsNumber();
                    c.accept();
                }},
               {key("税率"), presetLock("错误，商品已发生动作不能修改税率。"),
                rateRow({{kDifferenceWithTax, kDifference}, {QStringLiteral("含税售价"), QStringLiteral("售价")}})},
               {key("批发单据编号"), {}, [&k](FieldCheckCall& c) { copySourceVoucher(k, c); }},
               {key("商品编号"), {}, goods},
               {key("商品名称"), {}, goods},
               {key("退补差价"), {}, differenceRow(field::salePrice, kDifferenceWithTax, TaxDirection::AddTax, "收入的金额不能大于您支付的金额。", true)},
               {key("含税退补差价"), {}, differenceRow(field::salePriceWithTax, kDifference, TaxDirection::RemoveTax, "收入的金额不能大于您支付的金额。", true)},
               {key("部门名称"), {}, checkDepartmentRow},
               {key("职员名称"), {}, checkStaffRow},
               {key("交易商编号"), {}, checkTraderRow},
               {key("计量单位"), refusingLock("此商品已经发生动作，不能修改计量单位。"),
                [](FieldCheckCall& c) { listed(c, QStringLiteral("错误！计量单位非法，请重新录入。"), false); }, true},
               {key("交易商名称"), {}, checkTraderRow},
               {key("货位"), refusingLock("此商品已经发生动作，不能修改货位。"), storagePlace, true},
               {key("售价"), presetLock("错误，商品已发生动作不能修改进价。"), pairedPrice("含税售价", TaxDirection::AddTax)},
               {key("含税售价"), presetLock("错误，商品已发生动作不能修改含税进价。"), pairedPrice("售价", TaxDirection::RemoveTax)},
           });
}

// The returned quantity is measured against 购进数量, which is therefore locked on a tied line; if it
// could be raised there, more could be returned than is open. Sale and retail prices carry no
// lock.
CheckChain purchaseReturnChain() {
    const SourceVoucherKind& k = purchaseReturn();
    // An unchanged goods value ends before the list test, button 0 is enabled for the name row
    // only, and untying also runs the new-line action.
    const CheckStep goods = goodsRow(k, GoodsRule{false, true, false, true, false, true});
    // The tax rate and both purchase prices share this lock and its message, as each of them would
    // change the others.
    const TiedLock priceLock = refusingLock("此商品已经发生动作，不能修改税率。");
    // Another trader on a tied line is refused; the same one refills the bar from its record.
    const CheckStep trader = [&k](FieldCheckCall& c) {
        const QString message = c.caption == QStringLiteral("交易商名称") ? QStringLiteral("错误！交易商名称名称非法，请重新录入。")
                                                                       : QStringLiteral("错误！交易商编号名称非法，请重新录入。");
        if (!listed(c, message, true)) return;
        c.bar.setButtonEnabled(0, true);
        if (c.value() != c.oldValue && isTiedLine(k, c)) return c.refuse(QStringLiteral("此购进单已发生动作，不能够修改。"), true);
        // Reached with the same trader again, or with any listed trader on a line that is not
        // tied.
        checkTraderRow(c);
    };
    return sourceVoucherChain(
        k, {
               {key("退出数量"), {}, returnedQuantity("购进数量", false)},
               {key("购进单据编号"), {}, [&k](FieldCheckCall& c) { copySourceVoucher(k, c); }},
               {key("货位"), {}, storagePlace},
               {key("商品编号"), {}, goods},
               {key("商品名称"), {}, goods},
               {key("税率"), priceLock, rateRow({{QStringLiteral("含税进价"), QStringLiteral("进价")}})},
               {key("进价"), priceLock, pairedPrice("含税进价", TaxDirection::AddTax)},
               {key("含税进价"), priceLock, pairedPrice("进价", TaxDirection::RemoveTax)},
               {key("售价"), {}, pairedPrice("含税售价", TaxDirection::AddTax)},
               {key("含税售价"), {}, pairedPrice("售价", TaxDirection::RemoveTax)},
               {key("零售价"), {}, positive},
               {key("购进数量"), refusingLock("此商品已经发生动作，不能修改数量。"), positive},
               {key("金额合计"), {}, {}},
               {key("税额合计"), {}, {}},
               {key("开单日期"), {}, {}},
               {key("部门名称"), {}, checkDepartmentRow},
               {key("职员名称"), {}, checkStaffRow},
               {key("交易商编号"), {}, trader},
               {key("交易商名称"), {}, trader},
               {key("计量规格"), {}, {}},
               {key("税票"), refusingLock("已发生动做，不能进行修改税票。"), checkTaxInvoiceRow, true},
               {codeKey(field::discountPercent), {}, [](FieldCheckCall& c) { checkDiscountRow(c); }},
           });
}

// Most locks here leave the verdict to the caller's preset. The purchase price and purchase
// quantity rows are open even on a tied line, since a wholesale voucher's copy does not fill them.
CheckChain wholesaleReturnChain() {
    const SourceVoucherKind& k = wholesaleReturn();
    const CheckStep goods = goodsRow(k, GoodsRule{true, false, false, false, false, true});
    const TiedLock tied = presetLock("此批发单已发生动作，不能够修改。");
    // Differs from the lock above only in the quotation marks of its message; the behaviour is the
    // same.
    const TiedLock tiedQuoted = presetLock("此‘批发单‘已发生动作，不能够修改。");
    return sourceVoucherChain(
        k, {
               {codeKey(field::wholesaleReturnQuantity), {}, returnedQuantity("销售数量", true)},
               {key("批发单据编号"), {}, [&k](FieldCheckCall& c) { copySourceVoucher(k, c); }},
               {key("货位"), {}, storagePlace},
               {key("商品编号"), {}, goods},
               {key("商品名称"), {}, goods},
               {key("税率"), tied, rateRow({{QStringLiteral("含税售价"), QStringLiteral("售价")}})},
               {key("进价"), {}, pairedPrice("含税进价", TaxDirection::AddTax)},
               {key("含税进价"), {}, pairedPrice("进价", TaxDirection::RemoveTax)},
               {key("售价"), tiedQuoted, pairedPrice("含税售价", TaxDirection::AddTax)},
               {key("含税售价"), tied, pairedPrice("售价", TaxDirection::RemoveTax)},
               {key("零售价"), {}, positive},
               {key("购进数量"), {}, positive},
               {key("金额合计"), {}, {}},
               {key("税额合计"), {}, {}},
               {key("开单日期"), {}, {}},
               {key("部门名称"), {}, checkDepartmentRow},
               {key("职员名称"), {}, checkStaffRow},
               {key("交易商编号"), tied, checkTraderRow},
               {key("交易商名称"), tiedQuoted, checkTraderRow},
               {key("计量单位"), tied, acceptOptionalRow},
               {key("计量规格"), {}, {}},
               {key("税票"), tied, checkTaxInvoiceRow},
               {codeKey(field::discountPercent), tied,
                [](FieldCheckCall& c) {
                    const std::optional<double> typed = c.typedNumber([](double discount) { return discount > 0 && discount <= 100; },
                                                                      QStringLiteral("错误！扣率不能大于100或小于或等于0，请重新录入。"));
                    if (!typed) return;
                    const double discount = *typed;
                    c.accept();
                    // The amount received follows the discount: 90 with a 结算金额 of 500 gives 90 x
                    // 500 / 100 = 450. It is set only after the discount is accepted, so a refused
                    // entry leaves the amount as it was.
                    c.rows().setValue(QStringLiteral("实收金额"),
                                      NumberText(Div(Mul(discount, Val(c.rows().lastValue(QStringLiteral("结算金额")))), 100)));
                }},
               {key("销售数量"), tied, positive},
           });
}

}  // namespace biz
