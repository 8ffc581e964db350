#include "runtime/runtime_session.h"

#include "runtime/secret.h"

namespace runtime {

namespace {
RuntimeSession* g_newest = nullptr;
}

RuntimeSession::RuntimeSession() : outer_(g_newest), passwordIterations_(outer_ ? outer_->passwordIterations_ : 0) {
    g_newest = this;
}

RuntimeSession::~RuntimeSession() {
    while (!owned_.empty()) owned_.pop_back();
    if (g_newest == this) {
        g_newest = outer_;
        return;
    }
    // Gone before a newer one: the newer one's outer becomes this one's.
    for (RuntimeSession* s = g_newest; s; s = s->outer_) {
        if (s->outer_ == this) {
            s->outer_ = outer_;
            return;
        }
    }
}

RuntimeSession* RuntimeSession::newest() { return g_newest; }

void RuntimeSession::setPasswordIterations(int iterations) { passwordIterations_ = iterations > 0 ? iterations : 0; }

int RuntimeSession::passwordIterations() const {
    return passwordIterations_ > 0 ? passwordIterations_ : kPasswordIterations;
}

int passwordIterations() {
    const RuntimeSession* session = RuntimeSession::newest();
    return session ? session->passwordIterations() : kPasswordIterations;
}

}  // namespace runtime
