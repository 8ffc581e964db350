#pragma once
// Which routine opens a new task of each kind: the kind's dispatch function in the registry of
// task kinds. The starters are registered when the main window is built; the function panel,
// the resume of a suspended task and the posting of a document reach them through
// RunTaskStarter, so none of them needs to know every starter.
//
// The registry is the session's: a starter registers from a function the program calls when it
// builds the main window (a starter file that registered itself from a static initialiser would
// be left out of the program when nothing else refers to it).

#include "workspace/task_kinds.h"

#include <QHash>
#include <QString>
#include <functional>

namespace biz {

class WorkspaceSession;

// A starter opens its task in the workspace it is run with.
using TaskStarter = std::function<void(WorkspaceSession&)>;

// Replaces the starter of a kind (an empty function removes it).
void registerTaskStarter(WorkspaceSession& ws, TaskKindId kind, TaskStarter starter);
bool hasTaskStarter(WorkspaceSession& ws, TaskKindId kind);

// Runs the starter of `kind` and returns true. A kind without a starter changes nothing, writes
// missingStarterLogText of its name into the operation log and returns false.
bool RunTaskStarter(WorkspaceSession& ws, TaskKindId kind);
// "<kind>：没有这项任务的启动程序": also what a name of no kind logs where it was to be started.
QString missingStarterLogText(const QString& kindName);

// What the starters ask of the documents above them: the default values of a new document
// (FillDocumentDefaults), for the records that start with them.
class DocumentStarterSteps {
public:
    virtual ~DocumentStarterSteps() = default;
    virtual void fillDocumentDefaults() = 0;
};

}  // namespace biz
