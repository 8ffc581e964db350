#include "documents/caption_table_checks.h"

#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/field_check_bar.h"
#include "documents/field_check_steps.h"
#include "platform/platform.h"
#include "runtime/functions.h"

#include <cmath>

namespace biz {

namespace {

using namespace checks;

const QString kNameRefused = QStringLiteral("名称非法，请重新录入。");

// The row as a whole number; a number beyond a Double's range is refused with `message` (none
// where the row has no message of its own) and the row gets back what it held.
bool wholeNumber(FieldCheckCall& call, const QString& message = {}, bool beep = false) {
    const std::optional<double> typed = TypedNumber(call.value());
    if (!typed) {
        call.verdict = CheckVerdict::Refused;
        if (!message.isEmpty()) call.refuse(message, beep);
        return false;
    }
    call.rows().setValue(call.caption, NumberText(std::floor(*typed)));
    call.accept();
    return true;
}

void month(FieldCheckCall& call) {
    const QString refused = QStringLiteral("错误！") + FieldCaption(call.data(), QStringLiteral("T215")) +
                            QStringLiteral("取值范围应在1～12之间，请重新录入。");
    if (!wholeNumber(call, refused, true)) return;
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
    if (!typed || *typed == 0) {
        call.refuse(QStringLiteral("错误！") + call.caption + QStringLiteral("不能为零，请重新录入。"));
        return false;
    }
    call.rewriteAsNumber();
    call.accept();
    return true;
}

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
    return tableRules({
        byCodes({"T37"}, T::Accept),
        // The department narrows a query only when it is given: any text stands.
        byCodes({"T21"}, T::Lenient),
        byCodes({"T69", "T196", "T197", "T198", "T199", "T200"}, T::Accept),
        byCodes({"T205", "T206"}, T::Listed),
        byCodes({"T22"}, T::Accept),
        byCodes({"T214"}, T::WholeNumber),
        byCodes({"T215"}, T::Month),
        byCodes({"T221", "T239", "T217", "T216", "T33", "T25", "T218", "T219", "T220", "T222", "T223", "T234", "T235",
               "T236", "T237", "T5", "T10", "T47", "T102", "T103", "T113", "T111", "T112", "T116", "T24", "T31"},
              T::Accept),
        byCodes({"T267", "T272", "T134"}, T::Listed),
        byCodes({"T96", "T302", "T300", "T187", "T188"}, T::Accept),
    });
}

CheckChain decorationProjectChain() {
    using T = RowTreatment;
    return tableRules({
        byCodes({"T145"}, T::Preset),
        byCodes({"T194"}, T::Accept),
        byCodes({"T195"}, T::NotZero),
        byCodes({"T37", "T96"}, T::Accept),
    });
}

}  // namespace biz
