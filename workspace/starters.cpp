#include "workspace/starters.h"

#include "app/operation_log.h"

#include <QHash>
#include <vector>

namespace biz {

namespace {

struct BuiltIn {
    const char* kind;
    void (*start)();
};

// The starters every run has, as { "购进制单", &StartPurchaseDocument }; a kind registered at run
// time takes precedence.
const std::vector<BuiltIn> kBuiltIn = {};

QHash<QString, TaskStarter>& registry() {
    static QHash<QString, TaskStarter> starters;
    return starters;
}

TaskStarter builtIn(const QString& kind) {
    for (const BuiltIn& b : kBuiltIn) {
        if (QString::fromUtf8(b.kind) == kind) return b.start;
    }
    return {};
}

TaskStarter starterOf(const QString& kind) {
    const auto it = registry().constFind(kind);
    if (it != registry().constEnd()) return it.value();
    return builtIn(kind);
}

}  // namespace

void registerTaskStarter(const QString& kind, TaskStarter starter) {
    if (starter) registry().insert(kind, std::move(starter));
    else registry().remove(kind);
}

void unregisterTaskStarter(const QString& kind) { registry().remove(kind); }

bool hasTaskStarter(const QString& kind) { return bool(starterOf(kind)); }

QStringList registeredTaskKinds() {
    QStringList kinds = registry().keys();
    for (const BuiltIn& b : kBuiltIn) {
        if (!kinds.contains(QString::fromUtf8(b.kind))) kinds << QString::fromUtf8(b.kind);
    }
    kinds.sort();
    return kinds;
}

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
