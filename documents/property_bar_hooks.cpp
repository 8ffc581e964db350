/*
 * Keeps one process-wide set of hooks, created empty on first use.
 */
#include "documents/property_bar_hooks.h"

namespace biz {

PropertyBarHooks& propertyBarHooks() {
    static PropertyBarHooks hooks;
    return hooks;
}

void resetPropertyBarHooks() { propertyBarHooks() = PropertyBarHooks(); }

}  // namespace biz
