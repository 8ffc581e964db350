/*
 * Turns tables of captions into check chains, so that a plain field needs a table entry instead of
 * a function of its own. byCodes and byCaptions build a row, treatmentStep picks the step for its
 * treatment, and tableRules adds one rule per caption in table order. A step works on the
 * FieldCheckCall it is given: it reads the typed value, may rewrite the row, and reports through
 * the call's verdict.
 */
#include "documents/caption_table_checks.h"

#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/field_check_bar.h"
#include "documents/field_check_steps.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <cmath>

namespace biz {

namespace {

using namespace checks;

const QString kNameRefused = QStringLiteral("名称非法，请重新录入。");

// The row as a whole number; a number beyond a Double's range is refused with `message` (none
// where the row has no message of its own) and the row gets back what it held.
bool wholeNumber(FieldCheckCall& call, const QString& message = {}, bool beep = false) {
    // Empty only for a number out of range; "abc" reads as 0 and is accepted as 0.
    const std::optional<double> typed = TypedNumber(call.value());
    if (!typed) {
        // Set directly because a call without a message skips refuse below, and the caller may
        // have preset the verdict to accepted.
        call.verdict = CheckVerdict::Refused;
        if (!message.isEmpty()) call.refuse(message, beep);
        return false;
    }
    call.rows().setValue(call.caption, NumberText(std::floor(*typed)));
    call.accept();
    return true;
}

void month(FieldCheckCall& call) {
    const QString refused = QStringLiteral("错误！") + FieldCaption(call.data(), field::attendanceMonth) +
                            QStringLiteral("取值范围应在1～12之间，请重新录入。");
    if (!wholeNumber(call, refused, true)) return;
    // Reads back the floored text, so "12.9" counts as 12 and passes, while "0.5" counts as 0 and
    // is refused, which replaces the acceptance wholeNumber already gave.
    const double m = StrictNumber(call.rows().value(call.caption));
    if (m >= 1 && m <= 12) return;
    call.refuse(refused, true);
}

void firstFifty(FieldCheckCall& call) {
    call.rows().setValueAt(call.rows().currentRow(), call.value().left(50));
    call.accept();
}

}  // namespace

CaptionTableRow byCodes(std::initializer_list<const char*> fieldCodes, RowTreatment treatment) {
    CaptionTableRow row{{}, treatment};
    for (const char* code : fieldCodes) row.keys << codeKey(code);
    return row;
}

CaptionTableRow byCaptions(std::initializer_list<const char*> captions, RowTreatment treatment) {
    CaptionTableRow row{{}, treatment};
    for (const char* caption : captions) row.keys << lit(caption);
    return row;
}

bool listedOrRefused(FieldCheckCall& call, const QString& suffix) {
    call.listTest();
    if (!call.refused()) return true;
    call.refuse(QStringLiteral("错误！") + call.caption + suffix);
    return false;
}

bool checkNotZero(FieldCheckCall& call) {
    const std::optional<double> typed = TypedNumber(call.value());
    // The empty result is tested first because it cannot be dereferenced. A number out of range
    // thus gets the same message as zero, and so does text without a leading number, which reads
    // as 0.
    if (!typed || *typed == 0) {
        call.refuse(QStringLiteral("错误！") + call.caption + QStringLiteral("不能为零，请重新录入。"));
        return false;
    }
    call.rewriteAsNumber();
    call.accept();
    return true;
}

// Checks that return a bool are wrapped in lambdas that drop it, since the verdict on the call
// already carries the outcome.
CheckStep treatmentStep(RowTreatment treatment) {
    switch (treatment) {
    case RowTreatment::Preset:
        return {};
    case RowTreatment::Accept:
        return [](FieldCheckCall& c) { c.accept(); };
    case RowTreatment::Listed:
        return [](FieldCheckCall& c) { listedOrRefused(c, kNameRefused); };
    case RowTreatment::ListedEntry:
        return checkListedRow;
    case RowTreatment::ListedQuiet:
        return [](FieldCheckCall& c) { c.listTest(); };
    case RowTreatment::Lenient:
        return [](FieldCheckCall& c) {
            // The order matters: accept comes last so that a refusal by the list test does not
            // stand.
            c.listTest();
            c.accept();
        };
    case RowTreatment::WholeNumber:
        return [](FieldCheckCall& c) { wholeNumber(c); };
    case RowTreatment::Month:
        return month;
    case RowTreatment::NotZero:
        return [](FieldCheckCall& c) { checkNotZero(c); };
    case RowTreatment::FirstFifty:
        return firstFifty;
    }
    // Reached only with a value that is no enumerator; a new treatment needs its own case, or its
    // captions get this empty step.
    return {};
}

CheckChain tableRules(const CaptionTable& table) {
    CheckChain chain;
    for (const CaptionTableRow& row : table) {
        const CheckStep step = treatmentStep(row.treatment);
        for (const CaptionKey& key : row.keys) chain << whenCaption(key, step);
    }
    return chain;
}

CheckChain queryConditionChain() {
    using T = RowTreatment;
    // The year may be any whole number, while the month must lie in 1 to 12. Free texts are
    // accepted unread, so code that uses them must expect any content.
    return tableRules({
        byCodes({field::staffName}, T::Accept),
        // The department narrows a query only when it is given: any text stands.
        byCodes({field::department}, T::Lenient),
        byCodes({field::promoter, field::contractNumber, field::customerName, field::projectText1, field::projectText2, field::projectText3}, T::Accept),
        byCodes({field::deadlineCondition, field::settledCondition}, T::Listed),
        byCodes({field::storagePlace}, T::Accept),
        byCodes({field::attendanceYear}, T::WholeNumber),
        byCodes({field::attendanceMonth}, T::Month),
        byCodes({field::recordStaffName, field::consultationSubject, field::complaintNumber, field::complaintText1, field::traderText2, field::traderAddress, field::complaintText2, field::complaintText3, field::complaintStageSwitch, field::firstStageText, field::firstStageField, field::secondStageText, field::secondStageField,
               field::thirdStageText, field::thirdStageField, field::goodsCode, field::goodsName, field::documentNumber, field::purchaseVoucherNumber, field::purchaseReturnNumber, field::purchasePriceAdjustNumber, field::wholesaleVoucherNumber, field::wholesaleReturnNumber, field::wholesalePriceAdjustNumber, field::traderCode, field::traderName},
              T::Accept),
        byCodes({field::analysisDimension, field::ageingKind, field::comparisonMeasure}, T::Listed),
        byCodes({field::remark, field::orderText, field::orderDate, field::periodStart, field::periodEnd}, T::Accept),
    });
}

CheckChain decorationProjectChain() {
    using T = RowTreatment;
    // The date row keeps the verdict its caller preset: accepted after a date edit, refused after
    // a text edit.
    return tableRules({
        byCodes({field::entryDate}, T::Preset),
        byCodes({field::projectEntryText}, T::Accept),
        byCodes({field::projectEntryAmount}, T::NotZero),
        byCodes({field::staffName, field::remark}, T::Accept),
    });
}

}  // namespace biz
