/*
 * Runs a chain of caption-keyed rules over the bar's current row and gathers verdict, old text and
 * error into one answer. The steps share one FieldCheckCall and change its verdict in place, so
 * what stands at the end, or when a numbered error strikes, is what the caller gets.
 */
#include "documents/field_check_protocol.h"

#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "data/operation_log.h"
#include "documents/check_numbers.h"
#include "documents/document_session.h"
#include "platform/platform.h"
#include "runtime/functions.h"

namespace biz {

void FieldCheckCall::refuse(const QString& message, bool beep) {
    verdict = CheckVerdict::Refused;
    if (beep) platform::Beep();
    bar.setMessage(message);
}

DataSession& FieldCheckCall::data() const { return docs.data(); }

void FieldCheckCall::rewriteAsNumber() { rows().setValue(caption, checks::asNumberText(value())); }

std::optional<double> FieldCheckCall::typedNumber(const std::function<bool(double)>& holds, const QString& message, bool beep) {
    const std::optional<double> typed = checks::TypedNumber(value());
    // `holds` sees only text that parsed as a number; letters and a failed range test end in the
    // same refusal.
    if (typed && holds(*typed)) return typed;
    refuse(message, beep);
    return std::nullopt;
}

QString CaptionKey::caption(const DataSession& data) const { return code_ ? FieldCaption(data, text_) : text_; }

const CheckRule* selectRule(const DataSession& data, const CheckChain& chain, const QString& caption) {
    // Order matters: a dictionary caption may equal a literal one, and the earlier rule then hides
    // the later.
    for (const CheckRule& rule : chain)
        if (rule.key.caption(data) == caption) return &rule;
    return nullptr;
}

QString checkErrorLogText(const TaskKind& kind, const QString& caption, int errorNumber) {
    return QStringLiteral("字段检查中止：%1 “%2” 错误 %3").arg(kind.name, caption).arg(errorNumber);
}

CheckResult runFieldCheck(const TaskKind& kind, const CheckChain& chain, DocumentSession& docs, FieldCheckEditor& editor,
                          CheckVerdict preset, const QString& oldValue, const ChainForm& form) {
    PropertyBar& bar = docs.workspace().propertyBar();
    const PropertyValues& rows = bar.values();
    const QString caption = rows.captionAt(rows.currentRow());
    FieldCheckCall call{bar, editor, preset, oldValue, form.trimCaption ? runtime::Trim(caption) : caption,
                        docs.checkScratch(), docs};
    if (form.acceptFirst) call.accept();
    try {
        if (form.before) form.before(call);
        const CheckRule* rule = selectRule(docs.data(), chain, call.caption);
        if (rule && rule->step) rule->step(call);
        // The verdict alone is tested, so an edit that arrived accepted and met no rule runs this
        // step too.
        if (form.afterAccepted && !call.refused()) form.afterAccepted(call);
        if (form.after) form.after(call);
    } catch (const runtime::NumberedError& e) {
        WriteOperationLog(docs.data(), checkErrorLogText(kind, call.caption, e.number()));
        // The verdict as it stands, not the preset: an error after accept() answers Accepted with
        // the error beside it.
        return {call.verdict, call.oldValue, std::current_exception()};
    }
    return {call.verdict, call.oldValue, {}};
}

}  // namespace biz
