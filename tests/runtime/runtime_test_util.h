#pragma once
// Small helpers shared by the runtime's tests.

#include "runtime/variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace runtime {
// Readable Variants in test failure messages: type number and text.
inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << "Variant(type " << int(v.type()) << ", ";
    if (v.isNull()) *os << "Null";
    else if (v.type() == VarType::Binary) *os << v.toBinary().size() << " bytes";
    else *os << '"' << v.toString().toStdString() << '"';
    *os << ")";
}
}  // namespace runtime

// The runtime error number that `f` raises, or 0 when it returns normally.
inline int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

#define EXPECT_RUNTIME_ERROR(number, expr) EXPECT_EQ(number, errorNumberOf([&] { (void)(expr); })) << #expr
