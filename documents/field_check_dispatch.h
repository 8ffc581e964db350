#pragma once
// Which field check runs when a property-bar value is committed: one check procedure per task
// kind, chosen by comparing the current task kind exactly (case, width and blanks count) with
// the kinds of a fixed table, in table order.
//
// The check procedures live with their subsystems and register themselves here under their
// kind. Every check follows one contract: it finds the edited property as the property bar's
// current row, sets reject to 0 to accept or -1 to refuse, leaves reject as preset for a caption
// it does not handle, reports in the bar's message line, and whatever it leaves in oldValue is
// written back on refusal.

#include <QString>
#include <QStringList>
#include <functional>

namespace biz {

using FieldCheck = std::function<void(qint16& reject, QString& oldValue)>;

// The dispatch table, in order: kind and the name of its check procedure ("柜台零售" ->
// "JYSub_20"). Kinds outside it (部门维护, 科目明细, 报表维护, any other text) have no check.
struct FieldCheckRoute {
    QString kind;
    QString procedure;
};
const QList<FieldCheckRoute>& fieldCheckRoutes();
// The check procedure's name for a kind; "" when the table has no such kind.
QString fieldCheckProcedure(const QString& kind);

// Installs the check of a kind of the table (an empty function removes it). Returns false, and
// installs nothing, for a kind the table does not hold: it would never be called.
bool registerFieldCheck(const QString& kind, FieldCheck check);
// Forgets every registered check (tests).
void resetFieldChecks();

// The dispatcher: calls the check of `kind` with the two arguments and returns true. A kind
// outside the table calls nothing and leaves reject as the caller preset it. A kind of the table
// whose check is not installed yet accepts the value (reject 0), so that the kinds whose checks
// are still to come can be worked with.
bool DispatchFieldCheck(const QString& kind, qint16& reject, QString& oldValue);

}  // namespace biz
