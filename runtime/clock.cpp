/*
 * Answers with the time of the current session, or the system's local time when none is current.
 */
#include "runtime/clock.h"

#include "runtime/runtime_session.h"
#include "runtime/session_handle.h"

namespace runtime {

QDateTime currentDateTime() {
    const RuntimeSession* session = SessionHandle::part<RuntimeSession>();
    return session ? session->now() : QDateTime::currentDateTime();
}

}  // namespace runtime
