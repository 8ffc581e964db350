#include "workspace/starters.h"

#include "app/operation_log.h"

#include <QHash>

namespace biz {

namespace {

QHash<QString, TaskStarter>& registry() {
    static QHash<QString, TaskStarter> starters;
    return starters;
}

TaskStarter starterOf(const QString& kind) { return registry().value(kind); }

}  // namespace

void registerTaskStarter(const QString& kind, TaskStarter starter) {
    if (starter) registry().insert(kind, std::move(starter));
    else registry().remove(kind);
}

bool hasTaskStarter(const QString& kind) { return bool(starterOf(kind)); }

void resetTaskStarters() { registry().clear(); }

bool RunTaskStarter(const QString& kind) {
    const TaskStarter starter = starterOf(kind);
    if (!starter) {
        WriteOperationLog(kind + QStringLiteral("：没有这项任务的启动程序"));
        return false;
    }
    starter();
    return true;
}

}  // namespace biz
