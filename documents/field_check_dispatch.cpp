#include "documents/field_check_dispatch.h"

#include "dao/dao.h"
#include "runtime/variant.h"

#include <QHash>

namespace biz {

namespace {

QHash<int, FieldCheck>& installed() {
    static QHash<int, FieldCheck> checks;
    return checks;
}

}  // namespace

QList<FieldCheckRoute> fieldCheckRoutes() {
    QList<FieldCheckRoute> routes;
    for (const TaskKind& k : taskKinds())
        if (!k.fieldCheck.isEmpty()) routes << FieldCheckRoute{k.name, k.fieldCheck};
    return routes;
}

QString fieldCheckProcedure(const QString& kind) {
    const TaskKind* k = findTaskKind(kind);
    return k ? k->fieldCheck : QString();
}

bool registerFieldCheck(TaskKindId kind, FieldCheck check) {
    if (taskKind(kind).fieldCheck.isEmpty()) return false;
    if (check) installed().insert(int(kind), std::move(check));
    else installed().remove(int(kind));
    return true;
}

bool registerFieldCheck(const QString& kind, FieldCheck check) {
    return registerFieldCheck(taskKindId(kind), std::move(check));
}

void resetFieldChecks() { installed().clear(); }

CheckResult DispatchFieldCheck(const QString& kind, CheckVerdict preset, const QString& oldValue) {
    const TaskKind* k = findTaskKind(kind);
    if (!k || k->fieldCheck.isEmpty()) return {preset, oldValue, {}};
    const auto it = installed().constFind(int(k->id));
    if (it == installed().cend()) return {CheckVerdict::Accepted, oldValue, {}};
    // A copy: a check may replace its own registration while it runs.
    const FieldCheck check = *it;
    try {
        return check(preset, oldValue);
    } catch (const dao::DaoError&) {
        return {preset, oldValue, std::current_exception()};
    } catch (const runtime::RuntimeError&) {
        return {preset, oldValue, std::current_exception()};
    }
}

}  // namespace biz
