#pragma once
// Which field check runs when a property-bar value is committed: the check procedure the
// current kind's descriptor names (the kind's name compared exactly: case, width and blanks
// count).
//
// The check procedures live with their subsystems and register themselves here under their
// kind. Every check follows one contract: it finds the edited property as the property bar's
// current row, answers accepted or refused, answers the caller's preset for a caption it does not
// handle, reports in the bar's message line, and the old value it answers is written back on
// refusal.

#include "documents/check_result.h"
#include "workspace/task_kinds.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace biz {

class DocumentSession;

// A check is handed the documents' part of the session it runs in.
using FieldCheck = std::function<CheckResult(DocumentSession& docs, CheckVerdict preset, const QString& oldValue)>;

// The kinds that have a check, in the registry's order: kind and the name of its check procedure
// ("柜台零售" -> "JYSub_20"). Other kinds (部门维护, 科目明细, 报表维护, any other text) have no check.
struct FieldCheckRoute {
    QString kind;
    QString procedure;
};
QList<FieldCheckRoute> fieldCheckRoutes();
// The check procedure's name for a kind; "" when the kind has none.
QString fieldCheckProcedure(const TaskKind& kind);

// The checks registered for the kinds, a part of the documents' session: the program registers
// the built ones when its main window loads (addFieldChecks), a test the ones it needs.
class FieldCheckRegistry {
public:
    // Registers the check of a kind that has one (an empty function removes it). Returns false,
    // and registers nothing, for a kind without a check: it would never be called.
    bool add(TaskKindId kind, FieldCheck check);
    // The check registered for the kind; nullptr when none is.
    const FieldCheck* find(TaskKindId kind) const;
    // The dispatcher: calls the check of `kind` registered here with `docs` (the documents' part of
    // the session it runs in) and the two arguments, and returns its answer. A kind without a check
    // calls nothing and answers the caller's preset. A kind with a check that is not registered
    // yet accepts the value, so that the kinds whose checks are still to come can be worked with.
    // A database or runtime error that a check lets through comes back in the answer, with the
    // preset verdict.
    CheckResult dispatch(DocumentSession& docs, const TaskKind& kind, CheckVerdict preset, const QString& oldValue) const;

private:
    QHash<int, FieldCheck> checks_;
};

}  // namespace biz
