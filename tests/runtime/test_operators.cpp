// Arithmetic, comparison, concatenation and logic on Variants: types, Null, errors; Like.
#include "runtime/functions.h"
#include "runtime_test_util.h"

#include <functional>

using namespace runtime;

using BinaryOp = std::function<Variant(const Variant&, const Variant&)>;

// Null wins over the other operand for the operators in the table, whatever type that operand has.
// And, Or and Concat are not listed here, because they can give a real value from one Null side;
// their own tests below cover them.
TEST(Operators, NullPropagates) {
    const struct {
        const char* name;
        BinaryOp op;
    } ops[] = {
        {"+", Add}, {"-", Sub}, {"*", Mul}, {"/", Div}, {"\\", IntDiv}, {"Mod", Mod}, {"^", Pow},
        {"=", Eq},  {"<>", Ne}, {"<", Lt},  {"<=", Le}, {">", Gt},      {">=", Ge},   {"Xor", Xor},
    };
    for (const auto& o : ops) {
        // The three checks put Null on the left, on the right and on both sides, so an operator
        // that looks at only one operand fails here.
        EXPECT_TRUE(o.op(Variant::null(), Variant(1)).isNull()) << o.name;
        // The text "a" is no number, so the Null has to be noticed before the operands are
        // converted. Otherwise "a" * Null would end in error 13, as "abc" + 1 does in the Errors
        // test.
        EXPECT_TRUE(o.op(Variant("a"), Variant::null()).isNull()) << o.name;
        EXPECT_TRUE(o.op(Variant::null(), Variant::null()).isNull()) << o.name;
    }
    EXPECT_TRUE(Neg(Variant::null()).isNull());
    EXPECT_TRUE(Not(Variant::null()).isNull());
    // A Null condition is not true; its negation is not true either.
    EXPECT_FALSE(isTrue(Eq(Variant::null(), Variant(1))));
    EXPECT_FALSE(isTrue(Not(Eq(Variant::null(), Variant(1)))));
}

// Null joins as empty text only while the other side has a value; two Nulls stay Null. Two Empty
// values differ from that and give an empty text.
TEST(Operators, ConcatenationTreatsNullAsEmptyText) {
    EXPECT_EQ(Concat(Variant::null(), Variant("a")), Variant("a"));
    EXPECT_EQ(Concat(Variant("a"), Variant::null()), Variant("a"));
    EXPECT_TRUE(Concat(Variant::null(), Variant::null()).isNull());
    // Numbers and Booleans join in their text form: 0.5 keeps its leading zero, and True joins as
    // the word, not as -1.
    EXPECT_EQ(Concat(Variant("合计"), Variant(0.5)), Variant("合计0.5"));
    EXPECT_EQ(Concat(Variant(1), Variant(true)), Variant("1True"));
    EXPECT_EQ(Concat(Variant(), Variant()), Variant(""));
}

// The operators run while the table is being built, so one that raises ends the test before a row
// is compared. Results widen when they do not fit: Integer 32767 + 1 becomes Long 32768, and Long
// 2147483647 + 1 becomes a Double. True counts as -1, hence True + True is -2. Currency counts
// ten-thousandths, so Currency{10000} is 1, and adding 0.5 gives Currency{15000}.
TEST(Operators, ResultTypesAndPromotion) {
    const struct {
        const char* what;
        Variant result;
        Variant expected;
    } cases[] = {
        {"Integer + Integer", Add(Variant::integer(2), Variant::integer(3)), Variant::integer(5)},
        {"Integer overflow widens", Add(Variant::integer(32767), Variant::integer(1)), Variant::longValue(32768)},
        {"Integer product widens", Mul(Variant::integer(200), Variant::integer(200)), Variant::longValue(40000)},
        {"Long overflow widens", Add(Variant(2147483647), Variant(1)), Variant(2147483648.0)},
        {"text + text joins", Add(Variant("1"), Variant("2")), Variant("12")},
        {"text + number adds", Add(Variant("1"), Variant(2)), Variant(3.0)},
        {"text - text subtracts", Sub(Variant("5"), Variant("1.5")), Variant(3.5)},
        {"Empty + Empty", Add(Variant(), Variant()), Variant::integer(0)},
        {"Empty + text", Add(Variant(), Variant("x")), Variant("x")},
        {"True + True", Add(Variant(true), Variant(true)), Variant::integer(-2)},
        {"Long + Double", Add(Variant(1), Variant(0.5)), Variant(1.5)},
        {"Single + Long", Add(Variant::single(0.5f), Variant(1)), Variant(1.5)},
        {"Single + Integer", Add(Variant::single(0.5f), Variant::integer(1)), Variant::single(1.5f)},
        {"Date + number", Add(Variant::date(38854), Variant(1)), Variant::date(38855)},
        {"Date - number", Sub(Variant::date(38854), Variant(1)), Variant::date(38853)},
        {"Date - Date", Sub(Variant::date(38854.5), Variant::date(38850)), Variant(4.5)},
        {"Currency + Double", Add(Variant(Currency{10000}), Variant(0.5)), Variant(Currency{15000})},
        {"Currency + Currency", Add(Variant(Currency{1}), Variant(Currency{2})), Variant(Currency{3})},
        {"Long / Long", Div(Variant(7), Variant(2)), Variant(3.5)},
        {"Integer / Integer", Div(Variant::integer(1), Variant::integer(4)), Variant::single(0.25f)},
        {"7 \\ 2", IntDiv(Variant(7), Variant(2)), Variant::longValue(3)},
        {"-7 \\ 2", IntDiv(Variant(-7), Variant(2)), Variant::longValue(-3)},
        {"7.5 \\ 2 rounds first", IntDiv(Variant(7.5), Variant(2)), Variant::longValue(4)},
        {"-7 Mod 2", Mod(Variant(-7), Variant(2)), Variant::longValue(-1)},
        {"6.5 Mod 4 rounds first", Mod(Variant(6.5), Variant(4)), Variant::longValue(2)},
        {"Integer Mod Integer", Mod(Variant::integer(7), Variant::integer(3)), Variant::integer(1)},
        {"2 ^ 10", Pow(Variant(2), Variant(10)), Variant(1024.0)},
        {"-Integer min widens", Neg(Variant::integer(-32768)), Variant::longValue(32768)},
        {"-True", Neg(Variant(true)), Variant::integer(1)},
        {"-Empty", Neg(Variant()), Variant::integer(0)},
        {"-text", Neg(Variant("2.5")), Variant(-2.5)},
    };
    for (const auto& c : cases) {
        // The type number is printed beside the text because two values can read alike and still
        // differ in type, such as a Long 3 and a Double 3.
        EXPECT_EQ(c.result, c.expected) << c.what << ": got type " << int(c.result.type()) << " value "
                                        << c.result.displayText().toStdString();
    }
}

// The number tells the failures apart, so each line checks which error is raised and not just that
// one is.
TEST(Operators, Errors) {
    EXPECT_RUNTIME_ERROR(11, Div(Variant(1), Variant(0)));
    // Zero over zero raises 6 and not 11, so the dividend has to be looked at as well as the
    // divisor.
    EXPECT_RUNTIME_ERROR(6, Div(Variant(0), Variant(0)));
    EXPECT_RUNTIME_ERROR(11, IntDiv(Variant(5), Variant(0)));
    EXPECT_RUNTIME_ERROR(11, Mod(Variant(5), Variant(0.4)));  // 0.4 rounds to 0
    EXPECT_RUNTIME_ERROR(13, Add(Variant("abc"), Variant(1)));
    // An empty text is not zero in arithmetic, unlike an Empty Variant, which adds as 0.
    EXPECT_RUNTIME_ERROR(13, Mul(Variant(""), Variant(1)));
    // The product would be 1e600, beyond the largest double of about 1.8e308, so an infinite
    // result has to become an error instead of being returned.
    EXPECT_RUNTIME_ERROR(6, Mul(Variant(1e300), Variant(1e300)));
    // Serial 2958465 is 9999-12-31, the last day a date can hold; one day more raises an error and
    // does not widen to a Double.
    EXPECT_RUNTIME_ERROR(6, Add(Variant::date(2958465), Variant(1)));
    // The operands must fit a Long before the division. 3e9 is above 2147483647, so this raises
    // even though the quotient 1.5e9 would fit.
    EXPECT_RUNTIME_ERROR(6, IntDiv(Variant(3e9), Variant(2)));
    // The raw sum is 9.9e18, above the 64-bit limit of about 9.22e18. Currency has no wider type
    // to move to, so the overflow is an error.
    EXPECT_RUNTIME_ERROR(6, Add(Variant(Currency{9000000000000000000LL}), Variant(Currency{900000000000000000LL})));
    // A negative base with a fractional exponent has no real result here, even though -8 has the
    // real cube root -2.
    EXPECT_RUNTIME_ERROR(5, Pow(Variant(-8), Variant(1.0 / 3)));
}

// The types of both sides choose how they are compared. Empty takes the kind of the other side, so
// it equals both 0 and "". A text beside a date is read as a date: "2006-5-17" is serial 38854, so
// the text one day earlier makes the date the greater one.
TEST(Operators, Comparisons) {
    const struct {
        Variant a, b;
        int expected;  // -1, 0, 1
        CompareMethod method;
    } cases[] = {
        {Variant(1), Variant(1.0), 0, vbBinaryCompare},
        {Variant::integer(2), Variant(10), -1, vbBinaryCompare},
        {Variant("a"), Variant("b"), -1, vbBinaryCompare},
        {Variant("A"), Variant("a"), -1, vbBinaryCompare},
        {Variant("A"), Variant("a"), 0, vbTextCompare},
        {Variant("10"), Variant("9"), -1, vbBinaryCompare},  // texts compare as texts
        {Variant("10"), Variant(9), 1, vbBinaryCompare},     // a numeric text against a number: as numbers
        {Variant(5), Variant("abc"), -1, vbBinaryCompare},   // other texts are greater than numbers
        {Variant(), Variant(0), 0, vbBinaryCompare},
        {Variant(), Variant(""), 0, vbBinaryCompare},
        {Variant(), Variant(), 0, vbBinaryCompare},
        {Variant(true), Variant(-1), 0, vbBinaryCompare},
        {Variant::date(38854), Variant("2006-5-16"), 1, vbBinaryCompare},
        {Variant::date(38854), Variant("2006-5-17"), 0, vbBinaryCompare},
        {Variant(Currency{10000}), Variant(1), 0, vbBinaryCompare},
        {Variant("商品"), Variant("商品 "), -1, vbBinaryCompare},
    };
    for (const auto& c : cases) {
        const Variant r = Compare(c.a, c.b, c.method);
        EXPECT_EQ(int(r.rawNumber()), c.expected) << c.a.displayText().toStdString() << " vs "
                                                  << c.b.displayText().toStdString();
    }
    // The six operators turn the order into a Boolean. They are called without a compare method,
    // and "10" equals 10 because a numeric text meets a number.
    EXPECT_EQ(Eq(Variant("10"), Variant(10)), Variant(true));
    EXPECT_EQ(Lt(Variant(1), Variant(2)), Variant(true));
    EXPECT_EQ(Ge(Variant(1), Variant(2)), Variant(false));
    EXPECT_EQ(Ne(Variant("a"), Variant("b")), Variant(true));
    EXPECT_EQ(Le(Variant(2), Variant(2)), Variant(true));
    EXPECT_EQ(Gt(Variant("b"), Variant("a")), Variant(true));
}

// And and Or give a real answer despite a Null when the other side settles it alone. On Booleans
// the result is a Boolean; on numbers the same functions work bit by bit.
TEST(Operators, LogicWithNull) {
    // False settles And whatever the Null might have been. With True the answer would hang on the
    // unknown side, so it stays Null.
    EXPECT_EQ(And(Variant::null(), Variant(false)), Variant(false));
    EXPECT_TRUE(And(Variant::null(), Variant(true)).isNull());
    EXPECT_EQ(Or(Variant::null(), Variant(true)), Variant(true));
    EXPECT_TRUE(Or(Variant::null(), Variant(false)).isNull());
    EXPECT_EQ(And(Variant(true), Variant(false)), Variant(false));
    EXPECT_EQ(Or(Variant(true), Variant(false)), Variant(true));
    EXPECT_EQ(Xor(Variant(true), Variant(true)), Variant(false));
    EXPECT_EQ(Not(Variant(true)), Variant(false));
    // Not flips the bits: Integer 0 becomes -1, all bits set, which is also the number of True.
    EXPECT_EQ(Not(Variant::integer(0)), Variant::integer(-1));
    // Bit by bit, 1100 And 1010 leaves 1000, which is 8.
    EXPECT_EQ(And(Variant(12), Variant(10)), Variant::longValue(8));
    EXPECT_EQ(Or(Variant::integer(1), Variant::integer(2)), Variant::integer(3));
    // The text "True" is read as -1. As one side is a text, the answer is the Long -1 and not a
    // Boolean.
    EXPECT_EQ(And(Variant("True"), Variant(true)), Variant::longValue(-1));
    EXPECT_RUNTIME_ERROR(13, And(Variant("abc"), Variant(true)));
    EXPECT_TRUE(isTrue(Variant(-1)));
    EXPECT_FALSE(isTrue(Variant::null()));
    // A text that is neither a number nor a Boolean word raises here, while a Null condition just
    // counts as not true.
    EXPECT_RUNTIME_ERROR(13, isTrue(Variant("abc")));
}

// Each row gives the answer for binary and then for text comparison. A star takes a run of
// characters, even an empty one; "?" takes exactly one, "#" one digit, and "[!...]" one outside
// the set. Inside brackets *, ? and # stand for themselves. The pattern must cover the whole text,
// so "abc" is not Like "ab".
TEST(Like, Patterns) {
    const struct {
        const char* text;
        const char* pattern;
        bool binary, text_;
    } cases[] = {
        {"abc", "a*", true, true},        {"abc", "a?c", true, true},     {"a1c", "a#c", true, true},
        {"abc", "a#c", false, false},     {"b", "[a-c]", true, true},     {"d", "[!a-c]", true, true},
        {"b", "[!a-c]", false, false},    {"商品编码", "商品*", true, true}, {"编码商品", "*商品", true, true},
        {"ABC", "abc", false, true},      {"a*b", "a[*]b", true, true},   {"a?b", "a[?]b", true, true},
        {"a#b", "a[#]b", true, true},     {"", "*", true, true},          {"", "?", false, false},
        {"abc", "*b*", true, true},       {"abc", "*d*", false, false},   {"aXb", "a[XYZ]b", true, true},
        {"axb", "a[XYZ]b", false, true},  {"abc", "ab", false, false},    {"ab", "abc", false, false},
        {"a-b", "a[-]b", true, true},     {"商", "?", true, true},          {"x12", "x##", true, true},
    };
    for (const auto& c : cases) {
        // The conversion matters for the "?" row: 商 is three bytes in UTF-8 but one unit in a
        // QString, so a single "?" matches it.
        const QString t = QString::fromUtf8(c.text), p = QString::fromUtf8(c.pattern);
        EXPECT_EQ(Like(t, p), c.binary) << c.text << " Like " << c.pattern;
        // The call above relies on binary being the default. Text comparison ignores case inside
        // bracket sets too: "axb" matches "a[XYZ]b" only here.
        EXPECT_EQ(Like(t, p, vbTextCompare), c.text_) << c.text << " Like " << c.pattern << " (text)";
    }
    // A bracket that is never closed is an error in the pattern, not a failed match.
    EXPECT_RUNTIME_ERROR(93, Like("a", "[a-"));
    EXPECT_RUNTIME_ERROR(93, Like("abc", "x*["));  // even where matching stops earlier
    // Many stars against a long text that does not match: no runaway backtracking.
    EXPECT_FALSE(Like(QString(4000, QLatin1Char('a')), "*a*a*a*a*a*a*a*a*b"));
    // With a final "b" the same pattern has to match, so a quick answer cannot come from giving up
    // on long texts.
    EXPECT_TRUE(Like(QString(4000, QLatin1Char('a')) + "b", "*a*a*a*a*a*a*a*a*b"));
}
