#pragma once
// Which routine opens a new task of each kind. The starters register themselves here at the main
// window's load; the function panel, the resume of a suspended task and the posting of a document
// reach them through RunTaskStarter, so none of them needs to know every starter.
//
// The registry lives in a static library: a starter file that registers itself from a static
// initialiser would be left out of the program when nothing else refers to it. Register from a
// function the program calls.

#include <QString>
#include <functional>

namespace biz {

using TaskStarter = std::function<void()>;

// Replaces the starter of a kind (an empty function removes it).
void registerTaskStarter(const QString& kind, TaskStarter starter);
bool hasTaskStarter(const QString& kind);
// Forgets every starter (tests).
void resetTaskStarters();

// Runs the starter of `kind` and returns true. A kind without a starter changes nothing, writes
// "<kind>：没有这项任务的启动程序" into the operation log and returns false.
bool RunTaskStarter(const QString& kind);

}  // namespace biz
