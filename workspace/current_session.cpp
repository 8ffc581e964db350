// Transitional: the free forms of the workspace's collaborators over the session made current,
// for the code not yet handed the session's parts by reference; kept apart so that the
// collaborators' own units do not need the handle. Each goes with its last caller.
#include "workspace/property_values.h"
#include "workspace/workspace_session.h"
#include "runtime/session_handle.h"

namespace biz {

namespace {
WorkspaceSession& current() { return runtime::SessionHandle::requirePart<WorkspaceSession>(); }
}  // namespace

// On the current session's property bar.
QString GetPropertyValue(const runtime::Variant& caption) { return GetPropertyValue(current().propertyBar(), caption); }

}  // namespace biz
