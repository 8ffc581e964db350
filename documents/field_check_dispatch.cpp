/*
 * Maps a kind of task to its field check and runs it, handing a numbered error back inside the
 * answer so that the caller still gets a verdict.
 */
#include "documents/field_check_dispatch.h"

#include "dao/dao.h"
#include "runtime/variant.h"

#include <QHash>

namespace biz {

QList<FieldCheckRoute> fieldCheckRoutes() {
    QList<FieldCheckRoute> routes;
    for (const TaskKind& k : taskKinds())
        if (!k.fieldCheck.isEmpty()) routes << FieldCheckRoute{k.name, k.fieldCheck};
    return routes;
}

QString fieldCheckProcedure(const TaskKind& kind) { return kind.fieldCheck; }

bool FieldCheckRegistry::add(TaskKindId kind, FieldCheck check) {
    if (taskKind(kind).fieldCheck.isEmpty()) return false;
    if (check) checks_.insert(int(kind), std::move(check));
    else checks_.remove(int(kind));
    return true;
}

const FieldCheck* FieldCheckRegistry::find(TaskKindId kind) const {
    const auto it = checks_.constFind(int(kind));
    // The pointer leads into the hash and holds only until the registry changes, so a caller that
    // runs the check needs a copy.
    return it == checks_.cend() ? nullptr : &*it;
}

CheckResult FieldCheckRegistry::dispatch(DocumentSession& docs, const TaskKind& kind, CheckVerdict preset,
                                         const QString& oldValue) const {
    if (kind.fieldCheck.isEmpty()) return {preset, oldValue, {}};
    const FieldCheck* registered = find(kind.id);
    if (!registered) return {CheckVerdict::Accepted, oldValue, {}};
    // A copy: a check may replace its own registration while it runs.
    const FieldCheck check = *registered;
    try {
        return check(docs, preset, oldValue);
    } catch (const runtime::NumberedError&) {
        // A verdict the check reached before throwing is lost here; checks run through
        // runFieldCheck catch their numbered errors themselves and keep it.
        return {preset, oldValue, std::current_exception()};
    }
}

}  // namespace biz
