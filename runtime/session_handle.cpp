/*
 * Keeps the process-wide list of current parts, built empty on first use.
 */
#include "runtime/session_handle.h"

namespace runtime {

std::vector<SessionHandle::Slot>& SessionHandle::current() {
    static std::vector<Slot> parts;
    return parts;
}

}  // namespace runtime
