/*
 * Deletes the options and console windows still alive when the session ends.
 */
#include "tools/tools_session.h"

namespace biz {

ToolsSession::ToolsSession(const Refs& lower) : LowerParts(lower) {}

ToolsSession::~ToolsSession() {
    // The pointer is null once its window is gone, and deleting null does nothing.
    delete optionsWindow_.data();
    delete serverConsoleWindow_.data();
}

}  // namespace biz
