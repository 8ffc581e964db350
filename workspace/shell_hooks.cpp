/*
 * Keeps one program-wide set of hooks, empty at first.
 */
#include "workspace/shell_hooks.h"

namespace biz {

ShellHooks& shellHooks() {
    static ShellHooks hooks;
    return hooks;
}

// Assigns in place, so references already held stay valid.
void resetShellHooks() { shellHooks() = ShellHooks(); }

}  // namespace biz
