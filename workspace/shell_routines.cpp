/*
 * Looks up the current session's routines afresh on every call.
 */
#include "workspace/shell_routines.h"

#include "workspace/workspace_session.h"

namespace biz {

ShellRoutines& shellRoutines() { return currentWorkspaceSession().shellRoutines(); }

}  // namespace biz
