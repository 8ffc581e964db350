#pragma once
// What a part of the program session holds of the parts below it: one reference to each lower
// part it uses, reached by the name the lower part gives itself (`documents.workspace()`). The
// name is said once, beside each part, by specialising LowerPart; a part derives from
// LowerParts<the parts it uses> and is built from them (`documents_({runtime_, dao_, ...})`),
// which also keeps it from being copied.
// A part never derives from another part: only from this holder of references.

#include <tuple>

namespace runtime {

// The accessor by which a part built on `Part` reaches it, specialised beside each part as a
// member function named after the part:
//   template <class Holder> class LowerPart<dao::DaoSession, Holder> {
//   public:
//       dao::DaoSession& dao() const { return Holder::template of<dao::DaoSession>(*this); }
//   };
template <class Part, class Holder>
class LowerPart;

template <class... Parts>
class LowerParts : public LowerPart<Parts, LowerParts<Parts...>>... {
public:
    // What a part is built from: the braced list of the parts it uses.
    using Refs = std::tuple<Parts&...>;
    explicit LowerParts(const Refs& parts) : parts_(parts) {}
    // A part is one of its session's: never copied, never assigned.
    LowerParts(const LowerParts&) = delete;
    LowerParts& operator=(const LowerParts&) = delete;

    // The lower part `Part` held by the holder whose accessor `self` is.
    template <class Part>
    static Part& of(const LowerPart<Part, LowerParts>& self) {
        return std::get<Part&>(static_cast<const LowerParts&>(self).parts_);
    }

private:
    std::tuple<Parts&...> parts_;
};

}  // namespace runtime
