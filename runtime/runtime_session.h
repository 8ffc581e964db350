#pragma once
// The lowest part of the program session: the clock the run reads, and the sessions alive in the
// order they were built, so that code not yet handed its session finds the newest one. Each layer
// above adds its part (dao::DaoSession, platform::PlatformSession, biz::DataSession, ...); the
// program and each test build the whole session, a test of a low layer may build just its part.

#include <QDateTime>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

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

    // This session's own object of type T, built from `args` on the first ask and the same one
    // on every later ask: the adapters a program's windows hand to the session live as long as
    // the session that holds them, and a second session gets its own. They go last, the newest
    // first, once every part above has gone and can no longer ask them.
    template <class T, class... Args>
    T& own(Args&&... args) {
        const std::type_index type(typeid(T));
        for (const Owned& o : owned_) {
            if (o.type == type) return *static_cast<T*>(o.object.get());
        }
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *made;
        owned_.push_back({type, std::move(made)});
        return result;
    }

private:
    struct Owned {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::vector<Owned> owned_;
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

// The same for the free shorthands of code not handed its session by reference: only a part's
// own unit asks it (so that what the session holds is set through a reference to the session,
// never through this lookup). Asking while no session has the part stops the program.
template <class Part>
Part& requireNewestSessionWith() {
    if (Part* part = newestSessionWith<Part>()) return *part;
    qFatal("no session alive has the part %s", typeid(Part).name());
}

}  // namespace runtime
