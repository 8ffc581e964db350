/*
 * Checks which type a Variant takes from its constructor argument and how it reads back as text,
 * number and date. Null raises error 94 on conversion, and other values raise when they have no
 * reading of the kind asked for. A table drives the reads, each row holding one value with its
 * expected readings and one error number shared by those that fail.
 */
#include "runtime/variant.h"
#include "runtime_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using runtime::Variant;
using runtime::VarType;

TEST(VariantBasics, NullRaises94OnConversion) {
    Variant v = Variant::null();
    EXPECT_TRUE(v.isNull());
    try {
        (void)v.toString();
        // Reached only when the conversion returns; without it a missing error would let the test
        // pass.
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
    // True is -1 as a number, not the 1 that C++ would give.
    EXPECT_EQ(Variant(true).toDouble(), -1.0);
}

// A value reads the same text, number and date whether it is kept or about to go (a field's value
// read once is given up, not copied), and a kept value is not emptied by being read.
TEST(VariantBasics, ReadsAlikeKeptOrAboutToGo) {
    const double nan = std::nan("");
    const struct {
        Variant value;
        const char* text;  // nullptr: raises `error`
        double number;     // nan: raises `error`
        double date;       // nan: raises `error`
        int error;
    } cases[] = {
        {Variant(), "", 0, 0, 0},
        {Variant::null(), nullptr, nan, nan, 94},
        {Variant::integer(7), "7", 7, 7, 0},
        {Variant::longValue(-3), "-3", -3, -3, 0},
        {Variant(qint64(1) << 40), "1099511627776", 1099511627776.0, nan, 6},
        {Variant::single(0.5f), "0.5", 0.5, 0.5, 0},
        {Variant(1.25), "1.25", 1.25, 1.25, 0},
        {Variant(1e10), "10000000000", 1e10, nan, 6},
        {Variant(runtime::Currency{25000}), "2.5", 2.5, 2.5, 0},
        {Variant::date(38322.5), "2004-12-1 12:00:00", 38322.5, 38322.5, 0},
        {Variant(true), "True", -1, -1, 0},
        {Variant::byteValue(200), "200", 200, 200, 0},
        {Variant(QStringLiteral("1e3")), "1e3", 1000, 1000, 0},
        {Variant(QStringLiteral("2004-12-01")), "2004-12-01", nan, 38322, 13},
        {Variant(QStringLiteral("商品")), "商品", nan, nan, 13},
        {Variant(QString()), "", nan, nan, 13},
        {Variant(QByteArray("ab")), "ab", nan, nan, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        // The reads work on a copy, so the row's own value stays untouched for the comparison at
        // the end.
        const Variant kept = c.value;
        if (c.text) {
            EXPECT_EQ(kept.toString(), QString::fromUtf8(c.text));
            // The temporary is a value about to go and may hand over its text; the next read shows
            // that `kept` still has its own.
            EXPECT_EQ(Variant(kept).toString(), QString::fromUtf8(c.text));
            EXPECT_EQ(kept.toString(), QString::fromUtf8(c.text));  // not given up by the reads
        } else {
            EXPECT_EQ(errorNumberOf([&] { (void)kept.toString(); }), c.error);
            EXPECT_EQ(errorNumberOf([&] { (void)Variant(kept).toString(); }), c.error);
        }
        // NaN never equals itself, so the marker has to be tested with isnan. Number and date fail
        // separately: 1e10 reads as a number but raises 6 as a date, and "2004-12-01" raises 13 as
        // a number but is the date 38322.
        if (std::isnan(c.number)) EXPECT_EQ(errorNumberOf([&] { (void)kept.toDouble(); }), c.error);
        else EXPECT_EQ(kept.toDouble(), c.number);
        if (std::isnan(c.date)) EXPECT_EQ(errorNumberOf([&] { (void)kept.toDate(); }), c.error);
        else EXPECT_EQ(kept.toDate(), c.date);
        EXPECT_EQ(kept, c.value);
    }
}
