/*
 * Keeps a session's starters in a table keyed by the kind's number, and runs the one asked for or
 * logs that there is none.
 */
#include "workspace/starters.h"

#include "data/operation_log.h"
#include "workspace/workspace_session.h"

namespace biz {

void registerTaskStarter(WorkspaceSession& ws, TaskKindId kind, TaskStarter starter) {
    if (kind == TaskKindId::None) return;
    if (starter) ws.taskStarters().insert(int(kind), std::move(starter));
    else ws.taskStarters().remove(int(kind));
}

bool hasTaskStarter(WorkspaceSession& ws, TaskKindId kind) { return bool(ws.taskStarters().value(int(kind))); }

bool RunTaskStarter(WorkspaceSession& ws, TaskKindId kind) {
    // Holding the function in a local keeps it alive while it runs, even if the starter itself
    // replaces or removes its table entry.
    const TaskStarter starter = ws.taskStarters().value(int(kind));
    if (!starter) {
        WriteOperationLog(ws.data(), missingStarterLogText(kindName(kind)));
        return false;
    }
    starter(ws);
    return true;
}

QString missingStarterLogText(const QString& kindName) { return kindName + QStringLiteral("：没有这项任务的启动程序"); }

}  // namespace biz
