#pragma once
// The one process-wide handle to a session: the parts of the session that the engine layers read
// their settings from (the clock, the busy timeout, the dialogs) and that the free shorthands of
// code not yet handed its part reach. Nothing is found through it until someone makes a session
// current: the program's main for the run, a test for its case. A session is never found by being
// built; the one made current last is the one found until that scope ends, when the one before is
// found again.

#include <QtGlobal>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace runtime {

class SessionHandle {
public:
    // Makes `parts` (each a part of one session, or a session of the low layers alone) the ones
    // found while this lives.
    template <class... Parts>
    explicit SessionHandle(Parts&... parts) : before_(current()) {
        std::vector<Slot> made;
        (made.push_back({std::type_index(typeid(Parts)), static_cast<void*>(&parts)}), ...);
        current() = std::move(made);
    }
    ~SessionHandle() { current() = std::move(before_); }
    SessionHandle(const SessionHandle&) = delete;
    SessionHandle& operator=(const SessionHandle&) = delete;

    // The current session's part `Part`; nullptr while no current session has one.
    template <class Part>
    static Part* part() {
        for (const Slot& s : current()) {
            if (s.type == std::type_index(typeid(Part))) return static_cast<Part*>(s.part);
        }
        return nullptr;
    }
    // The same where a missing part is a program that never made its session current: it stops.
    template <class Part>
    static Part& requirePart() {
        if (Part* p = part<Part>()) return *p;
        qFatal("no current session has the part %s", typeid(Part).name());
    }

private:
    struct Slot {
        std::type_index type;
        void* part;
    };
    static std::vector<Slot>& current();
    std::vector<Slot> before_;
};

}  // namespace runtime
