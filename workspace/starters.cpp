#include "workspace/starters.h"

#include "data/operation_log.h"

namespace biz {

void registerTaskStarter(TaskKindId kind, TaskStarter starter) {
    if (kind == TaskKindId::None) return;
    if (starter) taskStarters().insert(int(kind), std::move(starter));
    else taskStarters().remove(int(kind));
}

bool registerTaskStarter(const QString& kind, TaskStarter starter) {
    const TaskKindId id = taskKindId(kind);
    if (id == TaskKindId::None) return false;
    registerTaskStarter(id, std::move(starter));
    return true;
}

bool hasTaskStarter(TaskKindId kind) { return bool(taskStarters().value(int(kind))); }

bool hasTaskStarter(const QString& kind) { return hasTaskStarter(taskKindId(kind)); }

bool RunTaskStarter(TaskKindId kind) {
    const TaskStarter starter = taskStarters().value(int(kind));
    if (!starter) {
        WriteOperationLog(kindName(kind) + QStringLiteral("：没有这项任务的启动程序"));
        return false;
    }
    starter();
    return true;
}

bool RunTaskStarter(const QString& kind) {
    const TaskKindId id = taskKindId(kind);
    if (id == TaskKindId::None) {
        WriteOperationLog(kind + QStringLiteral("：没有这项任务的启动程序"));
        return false;
    }
    return RunTaskStarter(id);
}

}  // namespace biz
