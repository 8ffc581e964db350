#pragma once
// The lowest part of the program session: the clock the run reads and the objects the session
// owns for the windows. Each layer above declares its part (dao::DaoSession,
// platform::PlatformSession, biz::DataSession, ...), built with references to the parts it uses;
// the program and each test build the whole session (app/session.h), a test of a low layer may
// build just the parts it needs.

#include "runtime/lower_parts.h"

#include <QDateTime>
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
    ~RuntimeSession();
    RuntimeSession(const RuntimeSession&) = delete;
    RuntimeSession& operator=(const RuntimeSession&) = delete;

    // Replaces this session's clock (a test fixes the moment); an empty function restores the
    // system clock.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // The current local date and time by this session's clock.
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

    // The iterations of a new staff password hash (runtime/secret.h); 0 restores
    // kPasswordIterations.
    void setPasswordIterations(int iterations);
    int passwordIterations() const;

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
    int passwordIterations_ = 0;
};

template <class Holder>
class LowerPart<RuntimeSession, Holder> {
public:
    RuntimeSession& runtime() const { return Holder::template of<RuntimeSession>(*this); }
};

}  // namespace runtime
