// Arithmetic, comparison and logical operators on Variants, with the runtime's type promotion,
// Null propagation and error numbers.
#include "runtime/functions.h"
#include "runtime/runtime_internal.h"

#include <cmath>

namespace runtime {

namespace {

// Numeric kinds in order of widening; Currency and Date win over the floating kinds.
enum Kind { KBoolean, KByte, KInteger, KLong, KSingle, KDouble, KCurrency, KDate };

// An operand reduced to its kind and its value as a double; cur is filled for Currency alone, so
// exact sums need not go through the double.
struct Operand {
    Kind kind;
    double value;
    qint64 cur = 0;  // Currency operands, scaled
};

// Null has no case here and would raise 13, so the operators deal with Null before they call this.
// A text always becomes a Double, which is why "3" + 4 gives the Double 7.
Operand operand(const Variant& v) {
    switch (v.type()) {
    // Empty takes part as an Integer zero, so Empty with a Byte gives an Integer result.
    case VarType::Empty: return {KInteger, 0};
    case VarType::Boolean: return {KBoolean, v.rawNumber()};
    case VarType::Byte: return {KByte, v.rawNumber()};
    case VarType::Integer: return {KInteger, v.rawNumber()};
    case VarType::Long: return {KLong, v.rawNumber()};
    case VarType::Single: return {KSingle, v.rawNumber()};
    case VarType::Double: return {KDouble, v.rawNumber()};
    case VarType::Currency: {
        Operand o{KCurrency, v.toDouble()};
        o.cur = v.toCurrency().scaled;
        return o;
    }
    case VarType::Date: return {KDate, v.rawNumber()};
    case VarType::String: return {KDouble, v.toDouble()};  // 13 when not a number
    default: raise(13);
    }
}

// Takes the wider kind by the order of the enum, then corrects the exceptions: Booleans count as
// Integer, even beside a Byte, and Single with Long becomes Double because a float cannot hold
// every 32-bit whole number. The order of the enumerators is therefore part of the rule.
Kind resultKind(Kind a, Kind b) {
    if (a == KBoolean && b == KBoolean) return KInteger;
    Kind k = a > b ? a : b;
    if (k == KBoolean) k = KInteger;
    if (k == KByte && (a == KBoolean || b == KBoolean)) k = KInteger;
    if (k == KSingle && (a == KLong || b == KLong)) k = KDouble;
    return k;
}

// Fits a result into its kind, widening Byte -> Integer -> Long -> Double on overflow as
// Variant arithmetic does.
Variant fit(Kind k, double r) {
    // NaN fails every range test below, so it has to be caught before the switch.
    if (std::isnan(r)) raise(6);
    switch (k) {
    case KByte:
        // Each case that does not fit falls into the next wider one: Byte 200 + 100 = 300 becomes
        // an Integer, Byte 5 - 10 = -5 too, and Integer 32767 + 1 = 32768 becomes a Long. The
        // cases must stay in this order.
        if (r >= 0 && r <= 255) return Variant::byteValue(quint8(r));
        [[fallthrough]];
    case KBoolean:
    case KInteger:
        if (r >= -32768 && r <= 32767) return Variant::integer(qint16(r));
        [[fallthrough]];
    case KLong:
        if (r >= -2147483648.0 && r <= 2147483647.0) return Variant::longValue(qint32(r));
        [[fallthrough]];
    case KDouble:
        if (std::isinf(r)) raise(6);
        return Variant(r);
    case KSingle: {
        if (std::isinf(r)) raise(6);
        // A finite result beyond the float range stays a Double instead of turning into an
        // infinite float.
        if (std::fabs(r) > 3.402823466e38) return Variant(r);
        return Variant::single(float(r));
    }
    case KCurrency: return Variant(Currency::fromDouble(r));
    case KDate:
        if (!detail::serialInRange(r)) raise(6);
        return Variant::date(r);
    }
    return Variant(r);
}

bool eitherNull(const Variant& a, const Variant& b) { return a.isNull() || b.isNull(); }

// Exact Currency arithmetic where both sides allow it.
bool currencyPair(const Operand& x, const Operand& y, Kind k) {
    return k == KCurrency && (x.kind == KCurrency || x.kind <= KLong) && (y.kind == KCurrency || y.kind <= KLong);
}

// Brings a whole number to Currency's scale of four decimals: Integer 3 becomes 30000, which added
// to a Currency 2.5 (25000) gives 55000, or 5.5. A 32-bit operand times 10000 stays well inside
// qint64.
qint64 scaledOf(const Operand& o) { return o.kind == KCurrency ? o.cur : qint64(o.value) * 10000; }

// Equals the largest qint64, 922337203685477.5807 as an amount; the lowest amount is
// -kCurrencyLimit - 1.
constexpr qint64 kCurrencyLimit = 922337203685477LL * 10000 + 5807;

Variant currencyResult(qint64 scaled, bool overflowed) {
    if (overflowed) raise(6);
    return Variant(Currency{scaled});
}

// Whole-number operand of '\', Mod and the logical operators. The words True and False are
// recognised first, in any case and with blanks around them, as -1 and 0; other values, texts
// included, go to toLong().
qint32 longOperand(const Variant& v) {
    if (v.type() == VarType::String) {
        const QString t = v.rawString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
    }
    return v.toLong();
}

// Types whose values fit 16 bits. Two such operands keep an Integer result where any other type
// makes it a Long.
bool narrowInteger(const Variant& v) {
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer: return true;
    default: return false;
    }
}

}  // namespace

Variant Add(const Variant& a, const Variant& b) {
    if (eitherNull(a, b)) return Variant::null();
    // The text cases come before operand(), which would raise 13 on "a" + "b". A text beside a
    // number is not caught here, so "3" + 4 adds.
    if (a.isString() && (b.isString() || b.isEmpty())) return Variant(a.rawString() + b.toString());
    if (a.isEmpty() && b.isString()) return b;
    const Operand x = operand(a), y = operand(b);
    const Kind k = resultKind(x.kind, y.kind);
    if (currencyPair(x, y, k)) {
        qint64 r;
        // The builtin reports the overflow of the 64-bit sum, so an amount out of range raises 6
        // instead of wrapping round.
        const bool of = __builtin_add_overflow(scaledOf(x), scaledOf(y), &r);
        return currencyResult(r, of || r > kCurrencyLimit || r < -kCurrencyLimit - 1);
    }
    return fit(k, x.value + y.value);
}

Variant Sub(const Variant& a, const Variant& b) {
    if (eitherNull(a, b)) return Variant::null();
    const Operand x = operand(a), y = operand(b);
    Kind k = resultKind(x.kind, y.kind);
    // Only a difference of two dates loses the Date kind; a date minus a number stays a Date and
    // must lie in the valid serial range.
    if (x.kind == KDate && y.kind == KDate) k = KDouble;  // the days between two dates
    if (currencyPair(x, y, k)) {
        qint64 r;
        const bool of = __builtin_sub_overflow(scaledOf(x), scaledOf(y), &r);
        return currencyResult(r, of || r > kCurrencyLimit || r < -kCurrencyLimit - 1);
    }
    return fit(k, x.value - y.value);
}

Variant Mul(const Variant& a, const Variant& b) {
    if (eitherNull(a, b)) return Variant::null();
    const Operand x = operand(a), y = operand(b);
    Kind k = resultKind(x.kind, y.kind);
    if (k == KDate) k = KDouble;  // a date takes part in a product as its serial
    return fit(k, x.value * y.value);
}

Variant Div(const Variant& a, const Variant& b) {
    if (eitherNull(a, b)) return Variant::null();
    const Operand x = operand(a), y = operand(b);
    // Zero divided by zero raises 6, any other value divided by zero raises 11.
    if (y.value == 0) raise(x.value == 0 ? 6 : 11);
    const double r = x.value / y.value;
    // Two operands from Boolean, Byte, Integer (Empty included) and Single give a Single, so
    // Integer 1 / 4 is the Single 0.25. A Long, Currency, Date, Double or text on either side
    // gives a Double.
    auto singleKind = [](Kind k) { return k == KByte || k == KInteger || k == KSingle || k == KBoolean; };
    if (singleKind(x.kind) && singleKind(y.kind)) return fit(KSingle, r);
    return fit(KDouble, r);
}

Variant IntDiv(const Variant& a, const Variant& b) {
    if (eitherNull(a, b)) return Variant::null();
    const qint64 x = longOperand(a), y = longOperand(b);
    if (y == 0) raise(11);
    const qint64 r = x / y;
    if (a.type() == VarType::Byte && b.type() == VarType::Byte) return fit(KByte, double(r));
    return fit(narrowInteger(a) && narrowInteger(b) ? KInteger : KLong, double(r));
}

Variant Mod(const Variant& a, const Variant& b) {
    if (eitherNull(a, b)) return Variant::null();
    const qint64 x = longOperand(a), y = longOperand(b);
    if (y == 0) raise(11);
    // With the dividend's sign, -7 Mod 3 is -1 and 7 Mod -3 is 1.
    const qint64 r = x % y;  // the sign of the dividend
    if (a.type() == VarType::Byte && b.type() == VarType::Byte) return fit(KByte, double(r));
    return fit(narrowInteger(a) && narrowInteger(b) ? KInteger : KLong, double(r));
}

Variant Neg(const Variant& a) {
    switch (a.type()) {
    case VarType::Null: return a;
    case VarType::Empty: return Variant::integer(0);
    case VarType::Currency: {
        const qint64 s = a.toCurrency().scaled;
        // The lowest scaled amount has no positive counterpart in qint64, so negating it would
        // overflow.
        if (s == -kCurrencyLimit - 1) raise(6);
        return Variant(Currency{-s});
    }
    default: {
        const Operand x = operand(a);
        Kind k = x.kind;
        // Without this a zero Byte would stay a Byte, while other Bytes became Integers through
        // fit().
        if (k == KBoolean || k == KByte) k = KInteger;
        // Zero is written out to avoid a negative zero. The Integer -32768 negates to 32768, which
        // fit() widens to a Long.
        return fit(k, x.value == 0 ? 0.0 : -x.value);
    }
    }
}

// The result is always a Double, whatever the operand types. The two domain checks come before
// std::pow, whose infinity or NaN would otherwise raise 6 instead of 5: 0 ^ -1 and -8 ^ 0.5 raise
// 5, while -2 ^ 3 with a base of -2 gives -8.
Variant Pow(const Variant& a, const Variant& b) {
    if (eitherNull(a, b)) return Variant::null();
    const double x = operand(a).value, y = operand(b).value;
    if (x == 0 && y < 0) raise(5);
    if (x < 0 && y != std::trunc(y)) raise(5);
    const double r = std::pow(x, y);
    if (std::isinf(r) || std::isnan(r)) raise(6);
    return Variant(r);
}

Variant Concat(const Variant& a, const Variant& b) {
    if (a.isNull() && b.isNull()) return Variant::null();
    return Variant(a.displayText() + b.displayText());
}

// ---- comparison ----------------------------------------------------------------------------

Variant Compare(const Variant& a, const Variant& b, CompareMethod method) {
    if (eitherNull(a, b)) return Variant::null();
    auto sign = [](double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; };
    auto textCompare = [method](const QString& x, const QString& y) {
        // QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1
        // before the cast to qint16.
        const int c = QString::compare(x, y, method == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    };
    const bool sa = a.isString(), sb = b.isString();
    if (sa && sb) return Variant::integer(qint16(textCompare(a.rawString(), b.rawString())));
    if (a.isEmpty() && b.isEmpty()) return Variant::integer(0);
    // Against a text, Empty counts as the empty text, so it equals "" and is less than any longer
    // text.
    if (sa && b.isEmpty()) return Variant::integer(qint16(textCompare(a.rawString(), QString())));
    if (sb && a.isEmpty()) return Variant::integer(qint16(textCompare(QString(), b.rawString())));
    if (a.type() == VarType::Binary || b.type() == VarType::Binary) {
        const QByteArray x = a.toBinary(), y = b.toBinary();
        const int c = x.compare(y);
        return Variant::integer(qint16(c < 0 ? -1 : c > 0 ? 1 : 0));
    }
    if (sa || sb) {
        // A number against a text: a numeric text (or a date text against a date) compares by
        // value; any other text is greater than every number.
        const Variant& num = sa ? b : a;
        const QString& text = sa ? a.rawString() : b.rawString();
        double t = 0;
        bool ok = false;
        // A date operand tries the text as a date first and as a number only if that fails.
        if (num.type() == VarType::Date) ok = detail::parseDateText(text, &t);
        if (!ok) {
            try {
                ok = detail::parseNumber(text, &t);
            } catch (const RuntimeError&) {
                // An error raised while reading the text means no more than "not a number" here,
                // so a comparison does not fail because of it.
                ok = false;
            }
        }
        if (!ok) return Variant::integer(qint16(sa ? 1 : -1));
        const double n = num.toDouble();
        // The sign follows the argument order: "10" against 9 gives sign(10 - 9) = 1, and 9
        // against "10" gives -1.
        return Variant::integer(qint16(sa ? sign(t - n) : sign(n - t)));
    }
    if (a.type() == VarType::Currency && b.type() == VarType::Currency) {
        // The scaled integers are compared because a double has 53 bits of precision and could
        // make two large, nearly equal amounts look the same.
        const qint64 x = a.toCurrency().scaled, y = b.toCurrency().scaled;
        return Variant::integer(qint16(x < y ? -1 : x > y ? 1 : 0));
    }
    const double x = a.toDouble(), y = b.toDouble();
    return Variant::integer(qint16(x < y ? -1 : x > y ? 1 : 0));
}

namespace {
template <class Pred>
Variant compareWith(const Variant& a, const Variant& b, Pred pred) {
    const Variant c = Compare(a, b);
    if (c.isNull()) return c;
    return Variant(pred(int(c.rawNumber())));
}
}  // namespace

Variant Eq(const Variant& a, const Variant& b) { return compareWith(a, b, [](int c) { return c == 0; }); }
Variant Ne(const Variant& a, const Variant& b) { return compareWith(a, b, [](int c) { return c != 0; }); }
Variant Lt(const Variant& a, const Variant& b) { return compareWith(a, b, [](int c) { return c < 0; }); }
Variant Le(const Variant& a, const Variant& b) { return compareWith(a, b, [](int c) { return c <= 0; }); }
Variant Gt(const Variant& a, const Variant& b) { return compareWith(a, b, [](int c) { return c > 0; }); }
Variant Ge(const Variant& a, const Variant& b) { return compareWith(a, b, [](int c) { return c >= 0; }); }

// ---- logical -------------------------------------------------------------------------------

namespace {

bool isBooleanLike(const Variant& v) { return v.type() == VarType::Boolean; }

// Picks the result type for bits already computed. A Null side places no demand on the type, so
// the other operand decides: Null And False comes out as a Boolean, Null And a Long 0 as a Long.
Variant bitResult(const Variant& a, const Variant& b, qint64 r) {
    if ((a.isNull() || isBooleanLike(a)) && (b.isNull() || isBooleanLike(b))) return Variant(r != 0);
    if ((a.isNull() || narrowInteger(a)) && (b.isNull() || narrowInteger(b))) return Variant::integer(qint16(r));
    return Variant::longValue(qint32(r));
}

}  // namespace

Variant And(const Variant& a, const Variant& b) {
    if (a.isNull() && b.isNull()) return Variant::null();
    if (a.isNull() || b.isNull()) {
        const Variant& other = a.isNull() ? b : a;
        // A zero clears every bit whatever the Null stands for, so the result is known; any other
        // value leaves it open, and Null And 6 is Null.
        if (longOperand(other) == 0) return bitResult(a, b, 0);
        return Variant::null();
    }
    return bitResult(a, b, qint64(longOperand(a)) & qint64(longOperand(b)));
}

Variant Or(const Variant& a, const Variant& b) {
    if (a.isNull() && b.isNull()) return Variant::null();
    if (a.isNull() || b.isNull()) {
        const Variant& other = a.isNull() ? b : a;
        const qint32 v = longOperand(other);
        // The mirror of And: only -1, with all bits set, fixes the result regardless of the Null.
        // Null Or 6 is Null.
        if (v == -1) return bitResult(a, b, -1);
        return Variant::null();
    }
    return bitResult(a, b, qint64(longOperand(a)) | qint64(longOperand(b)));
}

// No operand value can settle an exclusive or against an unknown one, so a Null on either side
// gives Null.
Variant Xor(const Variant& a, const Variant& b) {
    if (eitherNull(a, b)) return Variant::null();
    return bitResult(a, b, qint64(longOperand(a)) ^ qint64(longOperand(b)));
}

Variant Not(const Variant& a) {
    if (a.isNull()) return a;
    const qint64 r = ~qint64(longOperand(a));
    // Works only because True is -1, whose complement is 0; the complement of 1 would be -2 and
    // still count as true.
    if (isBooleanLike(a)) return Variant(r != 0);
    if (narrowInteger(a)) return Variant::integer(qint16(r));
    return Variant::longValue(qint32(r));
}

}  // namespace runtime
