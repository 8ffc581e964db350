#pragma once
// A test double sets itself on the test case's session as the implementation of its interface
// for as long as it lives, and takes itself back when it goes, unless another took its place
// meanwhile.

#include "tests/support/fresh_session.h"

namespace testsupport {

template <class>
struct PartOf;
template <class Part, class Result, class... Args>
struct PartOf<Result (Part::*)(Args...)> {
    using type = Part;
};

// `current` and `set` are the accessor and setter of the interface on the session part that holds
// it, e.g. &biz::WorkspaceSession::displayPaneView and &biz::WorkspaceSession::setDisplayPaneView.
template <class Interface, auto current, auto set>
class HandedOver {
    using Part = typename PartOf<decltype(set)>::type;

public:
    explicit HandedOver(Interface* self) : session_(runtime::SessionHandle::requirePart<Part>()), self_(self) {
        (session_.*set)(self);
    }
    ~HandedOver() {
        if (&(session_.*current)() == self_) (session_.*set)(nullptr);
    }
    HandedOver(const HandedOver&) = delete;
    HandedOver& operator=(const HandedOver&) = delete;

private:
    Part& session_;
    Interface* self_;
};

}  // namespace testsupport
