#include "runtime/runtime_session.h"

namespace runtime {

namespace {
RuntimeSession* g_newest = nullptr;
}

RuntimeSession::RuntimeSession() : outer_(g_newest) { g_newest = this; }

RuntimeSession::~RuntimeSession() {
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

}  // namespace runtime
