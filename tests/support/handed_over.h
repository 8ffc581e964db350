#pragma once
// A test double sets itself on the test case's session as the implementation of its interface
// for as long as it lives, and takes itself back when it goes, unless another took its place
// meanwhile.

#include "tests/support/fresh_session.h"

namespace testsupport {

// `current` and `set` are the session's accessor and setter of the interface, e.g.
// &biz::Session::displayPaneView and &biz::Session::setDisplayPaneView.
template <class Interface, auto current, auto set>
class HandedOver {
public:
    explicit HandedOver(Interface* self) : session_(session()), self_(self) { (session_.*set)(self); }
    ~HandedOver() {
        if (&(session_.*current)() == self_) (session_.*set)(nullptr);
    }
    HandedOver(const HandedOver&) = delete;
    HandedOver& operator=(const HandedOver&) = delete;

private:
    biz::Session& session_;
    Interface* self_;
};

}  // namespace testsupport
