#include "workspace/starters.h"

#include "data/operation_log.h"
#include "workspace/workspace_session.h"

namespace biz {

namespace {

QHash<int, TaskStarter>& registry() { return currentWorkspaceSession().taskStarters(); }

}  // namespace

void registerTaskStarter(TaskKindId kind, TaskStarter starter) {
    if (kind == TaskKindId::None) return;
    if (starter) registry().insert(int(kind), std::move(starter));
    else registry().remove(int(kind));
}

bool hasTaskStarter(TaskKindId kind) { return bool(registry().value(int(kind))); }

bool RunTaskStarter(TaskKindId kind) {
    const TaskStarter starter = registry().value(int(kind));
    if (!starter) {
        WriteOperationLog(missingStarterLogText(kindName(kind)));
        return false;
    }
    starter();
    return true;
}

QString missingStarterLogText(const QString& kindName) { return kindName + QStringLiteral("：没有这项任务的启动程序"); }

}  // namespace biz
