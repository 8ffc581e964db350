#pragma once
// The lowest part of the program session: the clock the run reads, and the sessions alive in the
// order they were built, so that code not yet handed its session finds the newest one. Each layer
// above adds its part (dao::DaoSession, platform::PlatformSession, biz::DataSession, ...); the
// program and each test build the whole session, a test of a low layer may build just its part.

#include <QDateTime>
#include <functional>

namespace runtime {

class RuntimeSession {
public:
    RuntimeSession();
    virtual ~RuntimeSession();
    RuntimeSession(const RuntimeSession&) = delete;
    RuntimeSession& operator=(const RuntimeSession&) = delete;

    // Replaces this session's clock (a test fixes the moment); an empty function restores the
    // system clock.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // The current local date and time by this session's clock.
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

    // The iterations of a new staff password hash (runtime/secret.h); 0 restores
    // kPasswordIterations. A session starts with the count of the one it is built in.
    void setPasswordIterations(int iterations);
    int passwordIterations() const;

    // The session built before this one and still alive; nullptr for the first.
    RuntimeSession* outer() const { return outer_; }
    // The newest session alive; nullptr while none lives.
    static RuntimeSession* newest();

private:
    std::function<QDateTime()> clock_;
    RuntimeSession* outer_ = nullptr;
    int passwordIterations_ = 0;
};

// The newest session alive that has the part `Part` (a session built while another lives stands
// in for it until it goes); nullptr when none has it.
template <class Part>
Part* newestSessionWith() {
    for (RuntimeSession* s = RuntimeSession::newest(); s; s = s->outer()) {
        if (auto* part = dynamic_cast<Part*>(s)) return part;
    }
    return nullptr;
}

}  // namespace runtime
