#pragma once
// The protocol every field check follows. A check runs after a committed edit of a property-bar
// row (or a code from a reader), with the caller's preset verdict (refused after a text or list
// edit, accepted after a date or time edit and a reader code) and the row's text before the edit.
// It reads the edited row's caption, trimmed, and walks its chain: an ordered list of rules, each
// keyed by a literal caption or by the dictionary caption of a field code; the first rule whose
// caption equals the edited one runs and the check ends. A caption no rule names, and a rule that
// ends without deciding, leave the verdict at the caller's preset.
//
// A rule refuses with a message in the bar's message line (a beep only where the rule says so);
// it accepts and leaves the message line alone. The caller writes the answer's old value back
// when the check refused.
//
// A database or runtime error ends the check at the failing step: the error is written to the
// operation log with the kind, the caption and the error number, any transaction the check
// opened is rolled back, and the error goes back to the caller with the answer, whose error mode
// decides what follows (the bar's commit goes on with the verdict as the check had left it).

#include "documents/check_result.h"
#include "documents/check_scratch.h"
#include "documents/field_check_bar.h"
#include "runtime/variant.h"
#include "workspace/task_kinds.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace biz {

class DataSession;
class DocumentSession;


// One run of a check: the bar's state, its editors, the verdict so far (the caller's preset at
// first), the text written back on refusal, the edited caption, the scratch and the documents'
// part of the session the check runs in (the task bar, the line grid and the bar's options).
struct FieldCheckCall {
    PropertyBar& bar;
    FieldCheckEditor& editor;
    CheckVerdict verdict;
    QString oldValue;
    QString caption;  // the edited row's caption, trimmed
    CheckScratch& scratch;
    DocumentSession& docs;

    PropertyValues& rows() const { return bar.values(); }
    // The data part of the session the check runs in (docs.data()).
    DataSession& data() const;
    // The edited row's value cell, as it stands.
    QString value() const { return rows().valueAt(rows().currentRow()); }
    QString editorText() const { return editor.editorText(); }
    bool refused() const { return verdict == CheckVerdict::Refused; }
    // Refused, a beep when asked, the message into the message line.
    void refuse(const QString& message, bool beep = false);
    void accept() { verdict = CheckVerdict::Accepted; }
    // The list test over the edited row (listTest): the verdict stays when the list was empty.
    void listTest() { verdict = biz::listTest(rows(), editor, verdict); }
    // The edited row, under its caption, rewritten as its number (NumberText of TypedNumber).
    void rewriteAsNumber();
    // The edited row's number as the user typed it (checks::TypedNumber: grouping, sign, decimals,
    // exponent), when `holds` it. Otherwise the row is refused with `message` (a beep when asked)
    // and nothing comes back, so that no conversion runs on it: a number beyond a Double's range
    // is refused with the row's message like any other figure the row does not take.
    std::optional<double> typedNumber(const std::function<bool(double)>& holds, const QString& message, bool beep = false);
};

// The caption a rule is keyed by: a literal ("税率") or the dictionary caption of a field code
// (FieldCaption("T16"), asked afresh of the data part at each comparison).
class CaptionKey {
public:
    static CaptionKey literal(const QString& caption) { return CaptionKey(caption, false); }
    static CaptionKey ofCode(const QString& code) { return CaptionKey(code, true); }
    QString caption(const DataSession& data) const;
    const QString& text() const { return text_; }

private:
    CaptionKey(const QString& text, bool code) : text_(text), code_(code) {}
    QString text_;
    bool code_ = false;
};
// Shorthands for building chains.
inline CaptionKey lit(const char* caption) { return CaptionKey::literal(QString::fromUtf8(caption)); }
inline CaptionKey codeKey(const char* code) { return CaptionKey::ofCode(QString::fromLatin1(code)); }

using CheckStep = std::function<void(FieldCheckCall&)>;
struct CheckRule {
    CaptionKey key;
    CheckStep step;  // empty: the rule ends the check without deciding
};
using CheckChain = QList<CheckRule>;
inline CheckRule whenCaption(const CaptionKey& key, CheckStep step = {}) { return CheckRule{key, std::move(step)}; }

// The rule the caption selects (the first whose key's caption equals it); nullptr when none.
const CheckRule* selectRule(const DataSession& data, const CheckChain& chain, const QString& caption);

// How a chain meets the edit. Most trim the caption and leave a caption no rule names to the
// caller's preset; the trader master compares the caption as the bar holds it and accepts every
// edit that no rule refuses.
struct ChainForm {
    bool trimCaption = true;
    bool acceptFirst = false;
    // Runs after the selected rule (or none) when the edit stands accepted, inside the check:
    // the quotation edit writes its record then.
    CheckStep afterAccepted = {};
    // Steps run on every call, before the rule the caption selects and after it (also when no
    // rule is selected); an error in either ends the check like one in a rule.
    CheckStep before = {}, after = {};

    // The trader master's form: the caption as the bar holds it, every edit accepted first.
    static ChainForm untrimmedAccepting() {
        ChainForm form;
        form.trimCaption = false;
        form.acceptFirst = true;
        return form;
    }
};

// Runs a check on the current row of the bar of `docs`: reads (and trims) its caption, runs the
// selected rule. `kind` names the check in the log line of an error that ends it.
CheckResult runFieldCheck(const TaskKind& kind, const CheckChain& chain, DocumentSession& docs, FieldCheckEditor& editor,
                          CheckVerdict preset, const QString& oldValue, const ChainForm& form = {});

// The log line of an error that ended a check.
QString checkErrorLogText(const TaskKind& kind, const QString& caption, int errorNumber);

}  // namespace biz
