/*
 * Settles the password iterations, with kPasswordIterations used for an unset count or when there
 * is no session, and destroys the owned objects.
 */
#include "runtime/runtime_session.h"

#include "runtime/secret.h"
#include "runtime/session_handle.h"

namespace runtime {

RuntimeSession::RuntimeSession() = default;

// Popped one by one because std::vector does not specify the order in which it destroys its
// elements.
RuntimeSession::~RuntimeSession() {
    while (!owned_.empty()) owned_.pop_back();
}

void RuntimeSession::setPasswordIterations(int iterations) { passwordIterations_ = iterations > 0 ? iterations : 0; }

int RuntimeSession::passwordIterations() const {
    return passwordIterations_ > 0 ? passwordIterations_ : kPasswordIterations;
}

int passwordIterations() {
    const RuntimeSession* session = SessionHandle::part<RuntimeSession>();
    return session ? session->passwordIterations() : kPasswordIterations;
}

}  // namespace runtime
