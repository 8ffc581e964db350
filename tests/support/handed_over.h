#pragma once
// A test double hands itself over as the implementation of its interface for as long as it lives,
// and takes itself back when it goes, unless another took its place meanwhile.

namespace testsupport {

template <class Interface, Interface* (*current)(), void (*install)(Interface*)>
class HandedOver {
public:
    explicit HandedOver(Interface* self) : self_(self) { install(self); }
    ~HandedOver() {
        if (current() == self_) install(nullptr);
    }
    HandedOver(const HandedOver&) = delete;
    HandedOver& operator=(const HandedOver&) = delete;

private:
    Interface* self_;
};

}  // namespace testsupport
