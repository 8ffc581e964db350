// Val, CStr/Str of numbers, CInt/CLng rounding and the errors of the conversions.
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "runtime_test_util.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

using namespace runtime;

// Val reads a prefix: blanks, tabs and line breaks are skipped even between digits, so "1\n2"
// gives 12, and reading stops at the first character that cannot continue the number. Text without
// a leading number gives 0 and no error, where CDbl raises 13.
TEST(Val, ReadsTheLeadingNumber) {
    // Four hex digits are taken as a signed 16-bit value: &HFFFF is 65535 - 65536 = -1 and &H8000
    // is -32768. With more digits 32 bits count, so &H10000 stays 65536 and &HFFFFFFFF is -1. An
    // exponent counts only when digits follow it, so "1e+" is 1.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12},   {"  1 2 3", 123},  {"abc", 0},     {"", 0},        {"-.5", -0.5},
        {".5", 0.5},     {"1.5e2", 150},    {"3d2", 300},   {"1e", 1},      {"1e+", 1},
        {"&HFF", 255},   {"&HFFFF", -1},    {"&H8000", -32768}, {"&H10000", 65536}, {"&HFFFFFFFF", -1},
        {"&O17", 15},    {"&17", 15},       {"&Hxyz", 0},   {"1,000", 1},   {"+3", 3},
        {"- 3", -3},     {"12.5.6", 12.5},  {"\t7", 7},     {"0x10", 0},    {"1\n2", 12},
        {"3.50元", 3.5},  {"１２", 0},       {"-", 0},       {".", 0},       {"007", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Val, NumbersAndErrors) {
    EXPECT_EQ(Val(Variant(0.5)), 0.5);
    EXPECT_EQ(Val(Variant(-12)), -12);
    EXPECT_EQ(Val(Variant()), 0);
    EXPECT_RUNTIME_ERROR(94, Val(Variant::null()));
    // 1e400 is past the largest double, about 1.8e308, so the call has to raise overflow instead
    // of returning infinity.
    EXPECT_RUNTIME_ERROR(6, Val("1e400"));
}

// Both functions give the same digits and differ in what surrounds them: Str puts a blank where a
// minus would stand and drops the zero before the point, so 0.5 is "0.5" from CStr and " .5" from
// Str.
TEST(NumberText, CStrAndStrOfDoubles) {
    // Fifteen significant digits decide the text. 0.1 + 0.2 is stored as about 0.30000000000000004
    // and shows as 0.3, and 999999999999999.9 rounds up to 1E+15, which also moves it into the
    // exponent form. At the small end 0.0001 is still written out and 1e-5 is not. Negative zero
    // loses its sign.
    const struct {
        double value;
        const char* cstr;
        const char* str;
    } cases[] = {
        {0.5, "0.5", " .5"},
        {-0.5, "-0.5", "-.5"},
        {1.0 / 3, "0.333333333333333", " .333333333333333"},
        {2.0 / 3, "0.666666666666667", " .666666666666667"},
        {1e16, "1E+16", " 1E+16"},
        {1e15, "1E+15", " 1E+15"},
        {123456789012345.0, "123456789012345", " 123456789012345"},
        {-0.0, "0", " 0"},
        {0.0, "0", " 0"},
        {1e-5, "1E-05", " 1E-05"},
        {0.0001, "0.0001", " .0001"},
        {1.5e-7, "1.5E-07", " 1.5E-07"},
        {1e100, "1E+100", " 1E+100"},
        {0.1 + 0.2, "0.3", " .3"},
        {1.23456789012345678, "1.23456789012346", " 1.23456789012346"},
        {100, "100", " 100"},
        {-12.25, "-12.25", "-12.25"},
        {10.5, "10.5", " 10.5"},
        {999999999999999.9, "1E+15", " 1E+15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStr(Variant(c.value)), QString::fromLatin1(c.cstr)) << c.value;
        EXPECT_EQ(Str(Variant(c.value)), QString::fromLatin1(c.str)) << c.value;
    }
}

// Between the exponent forms a number's text is C's general form at 15 (a Single: 7)
// significant digits; compared over many values of every size that stays in that form.
TEST(NumberText, FixedFormMatchesTheGeneralForm) {
    // The fixed seed draws the same values in each run, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 20000; ++i) {
        // The remainder is 0 to 23, so the scale runs from 1e-8 to 1e15.
        const double scale = std::pow(10.0, int(random() % 24) - 8);
        // Before scaling, the value lies between -100000 and 100000 in steps of 0.0001.
        const double value = (double(random() % 2000000001) - 1e9) / 1e4 * scale;
        // Each value is tried twice, as a Double with 15 digits and narrowed to a Single with 7.
        for (const auto& [digits, shown] : {std::pair{15, CStr(Variant(value))},
                                            std::pair{7, CStr(Variant::single(float(value)))}}) {
            char expected[64];
            // The Single's expected text must start from the same narrowed float, because
            // narrowing can already change the digits that are shown.
            std::snprintf(expected, sizeof expected, "%.*g", digits, digits == 7 ? double(float(value)) : value);
            // An 'e' marks C's exponent form, which the runtime spells differently (1E-05, not
            // 1e-05), so those values are left to the table above, as is zero.
            if (std::strchr(expected, 'e') || value == 0) continue;
            EXPECT_EQ(shown, QString::fromLatin1(expected)) << value << " at " << digits << " digits";
        }
    }
}

TEST(NumberText, CStrOfOtherTypes) {
    EXPECT_EQ(CStr(Variant(true)), "True");
    EXPECT_EQ(CStr(Variant(false)), "False");
    EXPECT_EQ(CStr(Variant()), "");
    EXPECT_EQ(CStr(Variant(42)), "42");
    EXPECT_EQ(CStr(Variant::integer(-7)), "-7");
    EXPECT_EQ(CStr(Variant::single(0.1f)), "0.1");          // seven digits for a Single
    EXPECT_EQ(CStr(Variant::single(1134.0f * 0.91f / 2)), "515.97");
    // Currency counts ten-thousandths: 12345 is 1.2345, and 15000 is 1.5 once the trailing zeros
    // are cut.
    EXPECT_EQ(CStr(Variant(Currency{12345})), "1.2345");
    EXPECT_EQ(CStr(Variant(Currency{15000})), "1.5");
    EXPECT_EQ(CStr(Variant(Currency{-5000})), "-0.5");
    // A date's text leaves out the empty part: a whole serial shows only the day and 0.5 only the
    // time. Serial 0 has neither, and shows as midnight so that the text is not blank.
    EXPECT_EQ(CStr(Variant::date(38854)), "2006-5-17");
    EXPECT_EQ(CStr(Variant::date(38854.5)), "2006-5-17 12:00:00");
    EXPECT_EQ(CStr(Variant::date(0.5)), "12:00:00");
    EXPECT_EQ(CStr(Variant::date(0)), "0:00:00");
    EXPECT_EQ(CStr(Variant::date(-1.25)), "1899-12-29 6:00:00");
    // Str goes through the number, so True becomes -1 and the text "12" gains the sign blank.
    EXPECT_EQ(Str(Variant(true)), "-1");
    EXPECT_EQ(Str(Variant("12")), " 12");
    EXPECT_RUNTIME_ERROR(94, CStr(Variant::null()));
    EXPECT_RUNTIME_ERROR(13, Str(Variant("abc")));
}

// Halves go to the even neighbour, and the range is checked after rounding. So 32767.4 fits as
// 32767 and -32768.5 as -32768, while 32767.5 in the next test rounds to 32768 and overflows.
TEST(WholeNumbers, CIntAndCLngRoundHalvesToEven) {
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(Variant(c.value)), c.expected) << c.value;
        EXPECT_EQ(CLng(Variant(c.value)), c.expected) << c.value;
    }
    EXPECT_EQ(CInt(Variant("2.5")), 2);
    EXPECT_EQ(CInt(Variant(true)), -1);
    EXPECT_EQ(CLng(Variant(2147483646.5)), 2147483646);
    EXPECT_EQ(CByte(Variant(254.5)), 254);
}

// The numbers tell the causes apart: 6 for a value outside the target's range, 13 for text that is
// not a number, 94 for Null.
TEST(WholeNumbers, OverflowMismatchAndNull) {
    EXPECT_RUNTIME_ERROR(6, CInt(Variant(32767.5)));
    EXPECT_RUNTIME_ERROR(6, CInt(Variant(-32769)));
    EXPECT_RUNTIME_ERROR(6, CInt(Variant(40000)));
    EXPECT_RUNTIME_ERROR(6, CLng(Variant(2147483647.5)));
    EXPECT_RUNTIME_ERROR(6, CLng(Variant(-3e9)));
    EXPECT_RUNTIME_ERROR(6, CByte(Variant(-1)));
    // NaN compares false with both limits, so a plain "below minimum or above maximum" test would
    // let it through; it has to end in error 6 as well.
    EXPECT_RUNTIME_ERROR(6, CLng(Variant(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_RUNTIME_ERROR(13, CInt(Variant("abc")));
    EXPECT_RUNTIME_ERROR(13, CLng(Variant("")));
    EXPECT_RUNTIME_ERROR(94, CInt(Variant::null()));
    EXPECT_RUNTIME_ERROR(94, CDbl(Variant::null()));
}

TEST(WholeNumbers, CheckedIntegerVariables) {
    Integer n = 32766;
    ++n;
    EXPECT_EQ(n.value(), 32767);
    // The first step reached 32767, the top of the range, so this one must raise an error and not
    // wrap to -32768.
    EXPECT_RUNTIME_ERROR(6, ++n);
    EXPECT_RUNTIME_ERROR(6, Integer(40000));
    EXPECT_EQ(Integer(2.5).value(), 2);
    EXPECT_EQ(Integer(3.5).value(), 4);
    Integer a = 200, b = 200;
    EXPECT_RUNTIME_ERROR(6, a * b);  // the product of two Integers is an Integer
    // The 40000 that overflowed as an Integer fits in a Long.
    Long l = 200;
    l *= 200;
    EXPECT_EQ(l.value(), 40000);
    EXPECT_RUNTIME_ERROR(6, Long(3e9));
}

// CDbl needs the whole text to be a number. Outer blanks, group commas, exponents and &H are
// accepted, but "12abc" raises 13 where Val gives 12.
TEST(Texts, CDblCBoolAndIsNumeric) {
    EXPECT_EQ(CDbl(Variant("1,234.5")), 1234.5);
    EXPECT_EQ(CDbl(Variant(" 12 ")), 12);
    EXPECT_EQ(CDbl(Variant("-1e3")), -1000);
    EXPECT_EQ(CDbl(Variant("&H10")), 16);
    EXPECT_EQ(CDbl(Variant(".5")), 0.5);
    EXPECT_EQ(CDbl(Variant(true)), -1);
    EXPECT_EQ(CDbl(Variant()), 0);
    // "True" belongs in this list: the Boolean converts to -1, but its word is read only by CBool
    // below.
    for (const char* bad : {"", "12abc", "abc", "True", "1.2.3", "1e", "--1", ","})
        EXPECT_RUNTIME_ERROR(13, CDbl(Variant(bad)));

    EXPECT_TRUE(CBool(Variant("True")));
    EXPECT_FALSE(CBool(Variant(" false ")));
    EXPECT_FALSE(CBool(Variant("0")));
    EXPECT_TRUE(CBool(Variant("2")));
    EXPECT_FALSE(CBool(Variant()));
    // The value is tested against zero without rounding to a whole number first, which would turn
    // 0.1 into False.
    EXPECT_TRUE(CBool(Variant(0.1)));
    EXPECT_RUNTIME_ERROR(13, CBool(Variant("abc")));
    EXPECT_EQ(Variant(true).toDouble(), -1);

    // The form decides, not the size: "1e999" is numeric although no double can hold it. Empty
    // counts as a number while "" and Null do not, and neither does a Date, despite its serial.
    const struct {
        Variant value;
        bool numeric;
    } cases[] = {
        {Variant("12"), true},     {Variant(" 1.5 "), true}, {Variant("1,000"), true}, {Variant("1e5"), true},
        {Variant("&HFF"), true},   {Variant("1e999"), true}, {Variant("abc"), false},  {Variant(""), false},
        {Variant(" "), false},     {Variant(), true},        {Variant::null(), false}, {Variant::date(1), false},
        {Variant(true), true},     {Variant(3.5), true},     {Variant("2006-5-17"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.value), c.numeric) << c.value.displayText().toStdString();
}

// Int goes down and Fix cuts toward zero, so -2.5 becomes -3 and -2.
TEST(Numbers, IntFixRoundAbsKeepTheirType) {
    EXPECT_EQ(Int(Variant(-2.5)), Variant(-3.0));
    EXPECT_EQ(Fix(Variant(-2.5)), Variant(-2.0));
    EXPECT_EQ(Int(Variant(2.7)), Variant(2.0));
    EXPECT_EQ(Int(Variant::integer(5)), Variant::integer(5));
    EXPECT_EQ(Int(Variant("7.9")), Variant(7.0));
    EXPECT_TRUE(Int(Variant::null()).isNull());
    EXPECT_EQ(Round(Variant(2.5)), Variant(2.0));
    EXPECT_EQ(Round(Variant(3.5)), Variant(4.0));
    EXPECT_EQ(Round(Variant(-2.5)), Variant(-2.0));
    EXPECT_EQ(Round(Variant(1.2345), 2), Variant(1.23));
    // 0.125 is an exact half in binary and goes to the even digit, 0.12; Format with "0.00" gives
    // 0.13 for the same value.
    EXPECT_EQ(Round(Variant(0.125), 2), Variant(0.12));
    EXPECT_EQ(Round(Variant(Currency{12500}), 0), Variant(Currency{10000}));
    EXPECT_EQ(Round(Variant(Currency{15000}), 0), Variant(Currency{20000}));
    EXPECT_EQ(Abs(Variant(-3)), Variant(3));
    EXPECT_EQ(Sgn(Variant(-0.1)), Variant::integer(-1));
    EXPECT_EQ(Hex(Variant(255)), "FF");
    // The width of the type sets the digits of a negative number: eight for this one, four for an
    // Integer.
    EXPECT_EQ(Hex(Variant(-1)), "FFFFFFFF");
    EXPECT_EQ(Hex(Variant::integer(-1)), "FFFF");
    EXPECT_EQ(Oct(Variant(8)), "10");
    EXPECT_RUNTIME_ERROR(5, Round(Variant(1.5), -1));
}

TEST(Choice, NzIIfAndPredicates) {
    EXPECT_EQ(Nz(Variant::null(), Variant(0)), Variant(0));
    EXPECT_EQ(Nz(Variant::null(), Variant("")), Variant(""));
    EXPECT_TRUE(Nz(Variant::null()).isEmpty());
    EXPECT_EQ(Nz(Variant(5), Variant(0)), Variant(5));
    EXPECT_EQ(IIf(Variant(true), Variant("a"), Variant("b")), Variant("a"));
    // A Null condition raises no error here; it picks the second choice, like False.
    EXPECT_EQ(IIf(Variant::null(), Variant("a"), Variant("b")), Variant("b"));
    EXPECT_EQ(IIf(Variant(0), Variant("a"), Variant("b")), Variant("b"));
    EXPECT_TRUE(IsNull(Variant::null()));
    EXPECT_FALSE(IsNull(Variant()));
    EXPECT_TRUE(IsEmpty(Variant()));
    EXPECT_FALSE(IsEmpty(Variant("")));
    EXPECT_TRUE(IsDate(Variant("2006-5-17")));
    EXPECT_TRUE(IsDate(Variant::date(1)));
    // Only a Date or a text in a date form passes. A bare number does not, even though CDate
    // converts numbers, and 30 February is refused.
    EXPECT_FALSE(IsDate(Variant("38854")));
    EXPECT_FALSE(IsDate(Variant(38854)));
    EXPECT_FALSE(IsDate(Variant("2006-2-30")));
}
