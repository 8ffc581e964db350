#include "runtime/clock.h"

#include "runtime/runtime_session.h"

namespace runtime {

QDateTime currentDateTime() {
    const RuntimeSession* session = RuntimeSession::newest();
    return session ? session->now() : QDateTime::currentDateTime();
}

}  // namespace runtime
