#pragma once
// A collaborator a session part holds for the code that asks it: the one a window or routine
// handed over, else a do-nothing stand-in that the holder owns, so that whoever asks always gets
// one and never has to check for a missing window.

#include <memory>
#include <type_traits>
#include <utility>

namespace runtime {

template <class Interface>
class Held {
public:
    // Holds a stand-in of type `StandIn` (built here, owned) until another is handed over:
    // `Held<View> view_{std::in_place_type<NoView>}`.
    template <class StandIn, class... Args>
    explicit Held(std::in_place_type_t<StandIn>, Args&&... args)
        : standIn_(std::make_unique<StandIn>(std::forward<Args>(args)...)), current_(standIn_.get()) {
        static_assert(std::is_base_of_v<Interface, StandIn>, "the stand-in must implement the interface");
        static_assert(std::has_virtual_destructor_v<Interface>, "the holder deletes the stand-in as an Interface");
    }

    // Holds a stand-in built elsewhere (one whose type its maker keeps to itself); never null.
    explicit Held(std::unique_ptr<Interface> standIn) : standIn_(std::move(standIn)), current_(standIn_.get()) {}

    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    Interface& get() const { return *current_; }
    // Hands one over (not owned); nullptr gives the stand-in back.
    void set(Interface* given) { current_ = given ? given : standIn_.get(); }
    // Whether the stand-in is the one held now.
    bool holdsStandIn() const { return current_ == standIn_.get(); }

private:
    std::unique_ptr<Interface> standIn_;
    Interface* current_;
};

}  // namespace runtime
