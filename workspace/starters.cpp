/*
 * Registers, looks up and runs starters by the kind's number, with no session passed in: the
 * starter is called without arguments.
 */
#include "workspace/starters.h"

#include "data/operation_log.h"

namespace biz {

void registerTaskStarter(TaskKindId kind, TaskStarter starter) {
    if (kind == TaskKindId::None) return;
    if (starter) taskStarters().insert(int(kind), std::move(starter));
    else taskStarters().remove(int(kind));
}

bool hasTaskStarter(TaskKindId kind) { return bool(taskStarters().value(int(kind))); }

bool RunTaskStarter(TaskKindId kind) {
    // An unregistered kind yields an empty function, which has to be caught before the call, since
    // calling it would throw.
    const TaskStarter starter = taskStarters().value(int(kind));
    if (!starter) {
        WriteOperationLog(missingStarterLogText(kindName(kind)));
        return false;
    }
    starter();
    return true;
}

QString missingStarterLogText(const QString& kindName) { return kindName + QStringLiteral("：没有这项任务的启动程序"); }

}  // namespace biz
