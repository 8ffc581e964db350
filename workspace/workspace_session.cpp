#include "workspace/workspace_session.h"

#include <QtGlobal>

namespace biz {

WorkspaceSession& currentWorkspaceSession() {
    auto* session = dynamic_cast<WorkspaceSession*>(&currentSession());
    if (!session) qFatal("the program's session has no WorkspaceSession part");
    return *session;
}

}  // namespace biz
