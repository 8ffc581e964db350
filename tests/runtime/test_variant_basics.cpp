#include "runtime/variant.h"

#include <gtest/gtest.h>

using runtime::Variant;
using runtime::VarType;

TEST(VariantBasics, NullRaises94OnConversion) {
    Variant v = Variant::null();
    EXPECT_TRUE(v.isNull());
    try {
        (void)v.toString();
        FAIL() << "expected error 94";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 94);
    }
}

TEST(VariantBasics, TypesOfConstructors) {
    EXPECT_EQ(Variant(true).type(), VarType::Boolean);
    EXPECT_EQ(Variant(1).type(), VarType::Long);
    EXPECT_EQ(Variant(1.5).type(), VarType::Double);
    EXPECT_EQ(Variant("商品").type(), VarType::String);
    EXPECT_EQ(Variant(true).toDouble(), -1.0);
}
