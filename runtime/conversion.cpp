// Conversions between the runtime's types, with the forms runtime's rules for number texts.
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "runtime/runtime_internal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace runtime {

namespace detail {

// Writes `v` with up to `digits` significant digits and no trailing zeros. Below 1E-4, or from
// 10^digits up, it takes the exponent form: at 15 digits 123456789012345 stays whole while 1e15
// becomes "1E+15". With `leadingZero` off, 0.5 becomes ".5".
QString generalNumber(double v, int digits, bool leadingZero) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (v == 0) return QStringLiteral("0");  // -0 included

    // The fixed form is C's general form at as many significant digits, which to_chars writes
    // without the cost of printf; the exponent forms below keep their own spelling.
    char buf[64];
    {
        // to_chars sets no terminating zero, so the text is just the range from `buf` to `end`. An
        // 'e' in it means the general form chose an exponent, which is then spelled by the code
        // further down.
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
        if (ec == std::errc() && std::find(buf, end, 'e') == end) {
            const char* from = buf;
            const bool negative = *from == '-';
            if (negative) ++from;
            // The sign is skipped first, so that "-0.5" loses its zero too and comes out as "-.5".
            if (!leadingZero && from + 1 < end && from[0] == '0' && from[1] == '.') ++from;
            QString out = QString::fromLatin1(from, end - from);
            if (negative) out.prepend(QLatin1Char('-'));
            return out;
        }
    }

    // One digit stands before the point, so `digits - 1` after it makes `digits` significant ones.
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, v);
    // buf: [-]d.dddE[+-]xx
    QByteArray s(buf);
    const bool negative = s.startsWith('-');
    if (negative) s.remove(0, 1);
    const int ePos = s.indexOf('E');
    // The exponent is read back from the rounded text, not computed from `v`: 9999999.6 at 7
    // digits is already "1.000000E+07" here, so it counts as exponent 7 and is written "1E+07".
    const int exponent = std::atoi(s.constData() + ePos + 1);
    QByteArray mant = s.left(ePos);
    mant.remove(1, 1);  // drop the point: significant digits only
    while (mant.size() > 1 && mant.endsWith('0')) mant.chop(1);

    QString out;
    if (negative) out += QLatin1Char('-');
    if (exponent < -4 || exponent >= digits) {
        out += QLatin1Char(mant[0]);
        if (mant.size() > 1) {
            out += QLatin1Char('.');
            out += QString::fromLatin1(mant.mid(1));
        }
        out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        // At least two exponent digits are written: 1.5e-7 gives "1.5E-07", and 1e100 keeps its
        // three as "1E+100".
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
        return out;
    }
    if (exponent < 0) {
        if (leadingZero) out += QLatin1Char('0');
        out += QLatin1Char('.');
        out += QString(-exponent - 1, QLatin1Char('0'));
        out += QString::fromLatin1(mant);
        return out;
    }
    // `whole` is the count of digits before the point. Digits "15" with exponent 3 need four, so
    // two zeros are added for "1500"; "12345" with exponent 1 splits into "12.345".
    const int whole = exponent + 1;
    if (mant.size() <= whole) {
        out += QString::fromLatin1(mant);
        out += QString(whole - mant.size(), QLatin1Char('0'));
    } else {
        out += QString::fromLatin1(mant.left(whole));
        out += QLatin1Char('.');
        out += QString::fromLatin1(mant.mid(whole));
    }
    return out;
}

namespace {

// ASCII digits alone count. QChar::isDigit would let in digits of other scripts, which do not
// survive the casts to char that build the text for strtod.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "&H1F", "&O17", "&17": the runtime reads four digits or fewer as a 16-bit Integer and more
// as a 32-bit Long, both signed. `pos` is just after '&'. Returns false when no digit follows.
bool readRadix(const QString& s, int& pos, double* out, bool strict) {
    // Without a letter the digits are octal, so "&17" is 15.
    int base = 8;
    if (pos < s.size() && (s[pos] == QLatin1Char('H') || s[pos] == QLatin1Char('h'))) {
        base = 16;
        ++pos;
    } else if (pos < s.size() && (s[pos] == QLatin1Char('O') || s[pos] == QLatin1Char('o'))) {
        ++pos;
    }
    quint64 value = 0;
    int count = 0;
    while (pos < s.size()) {
        // toInt gives 0 for a character that is no hex digit, so `d` alone cannot end the number;
        // `hexDigit` does that. The test against `base` stops octal at an 8 or 9.
        const int d = QStringView(s).mid(pos, 1).toInt(nullptr, 16);
        const QChar c = s[pos];
        const bool hexDigit = isDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
        if (!hexDigit || d >= base) break;
        value = value * base + quint64(d);
        // Tested after each digit, so `value` is below 2^32 before the next multiplication and
        // cannot wrap its 64 bits.
        if (value > 0xFFFFFFFFull) raise(6);
        ++count;
        ++pos;
    }
    if (count == 0) return false;
    // parseNumber asks for the strict reading, where the digits must reach the end of the text.
    // Val does not, and reads "&H1FZ" as 31.
    if (strict && pos != s.size()) return false;
    // The width follows from the value: "&H8000" is -32768 and "&HFFFF" is -1, while "&H10000" is
    // 65536 and "&HFFFFFFFF" is -1 again.
    if (value <= 0xFFFF) *out = double(qint16(quint16(value)));
    else *out = double(qint32(quint32(value)));
    return true;
}

}  // namespace

// Reads a text that must be a number as a whole, apart from blanks around it. Malformed text
// returns false, a number too large raises 6, and `*out` is written only when the result is true.
bool parseNumber(const QString& text, double* out) {
    QString s = text;
    int b = 0, e = s.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    s = s.mid(b, e - b);
    if (s.isEmpty()) return false;
    // A radix number takes no sign: "-&H10" goes on to the decimal reading and fails there for
    // want of digits.
    if (s[0] == QLatin1Char('&')) {
        int pos = 1;
        return readRadix(s, pos, out, true);
    }
    // `num` collects the plain spelling strtod understands, without group separators and blanks
    // and with 'e' for each exponent letter.
    QByteArray num;
    int i = 0;
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) {
        if (s[i] == QLatin1Char('-')) num += '-';
        ++i;
        while (i < s.size() && blank(s[i])) ++i;
    }
    // Counts digits on both sides of the point, so "5." and ".5" are numbers and "." is not.
    int mantDigits = 0;
    // A comma is passed over when digits stand on both sides of it, whatever the group's length:
    // "1,23" reads as 123. In "1," the loop stops at the comma and the final length check rejects
    // the text.
    while (i < s.size()) {
        if (isDigit(s[i])) {
            num += char(s[i].unicode());
            ++mantDigits;
        } else if (s[i] == QLatin1Char(',') && mantDigits > 0 && i + 1 < s.size() && isDigit(s[i + 1])) {
            // group separator between digits of the whole part
        } else {
            break;
        }
        ++i;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += '.';
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            num += char(s[i].unicode());
            ++mantDigits;
            ++i;
        }
    }
    if (mantDigits == 0) return false;
    // strtod does not know 'D' as an exponent letter, so "1D3" is handed on as "1e3". A letter
    // without digits, as in "1E", makes the whole text fail; Val just drops it.
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        QByteArray ex = "e";
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ex += char(s[j++].unicode());
        int expDigits = 0;
        while (j < s.size() && isDigit(s[j])) {
            ex += char(s[j++].unicode());
            ++expDigits;
        }
        if (expDigits == 0) return false;
        num += ex;
        i = j;
    }
    if (i != s.size()) return false;
    const double v = std::strtod(num.constData(), nullptr);
    // strtod reports overflow as infinity. A number too small for a Double comes back as zero or
    // nearly so and is accepted.
    if (std::isinf(v)) raise(6);
    *out = v;
    return true;
}

}  // namespace detail

// ---- Val -------------------------------------------------------------------------------------

double Val(const Variant& text) {
    // Reads the longest number at the start of the text and ignores the rest, so "12 34abc" gives
    // 1234. Group separators are not known here: "1,234" gives 1.
    const QString src = text.toString();
    // Blanks, tabs and line feeds are skipped wherever they stand.
    QString s;
    s.reserve(src.size());
    for (QChar c : src)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) s += c;

    if (s.startsWith(QLatin1Char('&'))) {
        int pos = 1;
        double v = 0;
        return detail::readRadix(s, pos, &v, false) ? v : 0.0;
    }
    QByteArray num;
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-')) num += '-';
        ++i;
    }
    int digits = 0;
    while (i < s.size() && detail::isDigit(s[i])) {
        num += char(s[i++].unicode());
        ++digits;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += '.';
        ++i;
        while (i < s.size() && detail::isDigit(s[i])) {
            num += char(s[i++].unicode());
            ++digits;
        }
    }
    // Text that does not begin with a number, or has a point alone, is 0 and no error.
    if (digits == 0) return 0.0;
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        QByteArray ex = "e";
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ex += char(s[j++].unicode());
        int expDigits = 0;
        while (j < s.size() && detail::isDigit(s[j])) {
            ex += char(s[j++].unicode());
            ++expDigits;
        }
        // `i` need not move past the exponent, since nothing after the number is looked at.
        if (expDigits > 0) num += ex;
    }
    const double v = std::strtod(num.constData(), nullptr);
    if (std::isinf(v)) raise(6);
    // "-0" makes strtod return a negative zero; this turns it into a plain one.
    return v == 0 ? 0.0 : v;
}

// ---- to text ---------------------------------------------------------------------------------

QString CStr(const Variant& v) { return v.toString(); }

// Keeps the first place for the sign: 5 gives " 5" and -0.5 gives "-.5". Dates return early,
// without that blank.
QString Str(const Variant& v) {
    if (v.isNull()) raise(94);
    if (v.isString()) {
        // Str of a text reads it as a number first.
        return Str(Variant(v.toDouble()));
    }
    QString text;
    switch (v.type()) {
    case VarType::Date: return v.toString();
    case VarType::Boolean: text = v.rawNumber() != 0 ? QStringLiteral("-1") : QStringLiteral("0"); break;
    // Seven digits hide the tail a float shows once widened: 0.1 as a Single is about
    // 0.10000000149 and still prints as " .1".
    case VarType::Single: text = detail::generalNumber(v.rawNumber(), 7, false); break;
    case VarType::Currency: {
        // Currency takes its digits from toString rather than generalNumber, so the leading zero
        // is removed here: "0.25" becomes ".25" and "-0.25" becomes "-.25".
        text = v.toString();
        if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
        else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
        break;
    }
    default: text = detail::generalNumber(v.toDouble(), 15, false); break;
    }
    if (!text.startsWith(QLatin1Char('-'))) text.prepend(QLatin1Char(' '));
    return text;
}

// ---- to numbers ------------------------------------------------------------------------------

double CDbl(const Variant& v) { return v.toDouble(); }

float CSng(const Variant& v) {
    const double d = v.toDouble();
    // The test must precede the cast, because converting a double beyond the float range is
    // undefined in C++.
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) raise(6);
    return float(d);
}

qint16 CInt(const Variant& v) { return v.toInteger(); }
qint32 CLng(const Variant& v) { return v.toLong(); }

quint8 CByte(const Variant& v) {
    // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 254.5 gives
    // 254, while 255.5 gives 256 and raises.
    const double d = std::nearbyint(v.toDouble());
    // Written as a negated range so that NaN, which fails both comparisons, raises as well.
    if (!(d >= 0 && d <= 255)) raise(6);
    return quint8(d);
}

bool CBool(const Variant& v) { return v.toBool(); }
Currency CCur(const Variant& v) { return v.toCurrency(); }
Variant CDate(const Variant& v) { return Variant::date(v.toDate()); }
namespace {

// Int, Fix, Abs keep the argument's type; texts become Double, Empty an Integer 0.
template <class F>
Variant keepType(const Variant& v, F f) {
    switch (v.type()) {
    case VarType::Null: return v;
    case VarType::Empty: return Variant::integer(0);
    case VarType::Boolean: return Variant::integer(qint16(f(v.rawNumber())));
    case VarType::Byte: return Variant::byteValue(quint8(f(v.rawNumber())));
    case VarType::Integer: {
        const double r = f(v.rawNumber());
        // Of the three callers just Abs can leave the range: Abs(-32768) is 32768, which no longer
        // fits an Integer and becomes a Long.
        if (r > 32767) return Variant::longValue(qint32(r));
        return Variant::integer(qint16(r));
    }
    case VarType::Long: {
        const double r = f(v.rawNumber());
        // The same step one size up: the absolute value of -2147483648 does not fit a Long and
        // becomes a Double.
        if (r > 2147483647.0) return Variant(r);
        return Variant::longValue(qint32(r));
    }
    case VarType::Single: return Variant::single(float(f(v.rawNumber())));
    case VarType::Currency: return Variant(Currency::fromDouble(f(v.toCurrency().toDouble())));
    case VarType::Date: return Variant::date(f(v.rawNumber()));
    default: return Variant(f(v.toDouble()));
    }
}

}  // namespace

// Int goes down and Fix goes toward zero: -2.5 gives -3 here and -2 from Fix.
Variant Int(const Variant& v) { return keepType(v, [](double d) { return std::floor(d); }); }
Variant Fix(const Variant& v) { return keepType(v, [](double d) { return std::trunc(d); }); }
Variant Abs(const Variant& v) { return keepType(v, [](double d) { return std::fabs(d); }); }

Variant Sgn(const Variant& v) {
    if (v.isNull()) return v;
    const double d = v.toDouble();
    return Variant::integer(d > 0 ? 1 : d < 0 ? -1 : 0);
}

// Rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Whole-number types come back
// unchanged.
Variant Round(const Variant& v, int decimals) {
    if (v.isNull()) return v;
    if (decimals < 0) raise(5);
    auto roundTo = [decimals](double d) {
        if (decimals == 0) return std::nearbyint(d);
        const double scale = std::pow(10.0, decimals);
        const double scaled = d * scale;
        // Near 9e15 neighbouring doubles are a whole unit apart, so nothing is left to round. This
        // also catches a scale so large that the product is infinite or NaN; in each case `d` is
        // returned as it came.
        if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15) return d;
        return std::nearbyint(scaled) / scale;
    };
    switch (v.type()) {
    case VarType::Empty: return Variant::integer(0);
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long: return v;
    case VarType::Single: return Variant::single(float(roundTo(v.rawNumber())));
    case VarType::Currency: {
        if (decimals >= 4) return v;
        // `scaled` counts ten-thousandths, so the rounding is done in whole numbers. For 1.25 at
        // one decimal, `unit` is 1000 and 12500 splits into q = 12 and r = 500.
        const qint64 unit = qint64(std::pow(10.0, 4 - decimals));
        const qint64 s = v.toCurrency().scaled;
        qint64 q = s / unit, r = s % unit;
        // An exact half moves only an odd `q`: 1.25 stays at 12 and gives 1.2, while 1.35 has q =
        // 13 and gives 1.4. The remainder carries the sign of `s`, so the step away from zero does
        // too.
        if (2 * std::llabs(r) > unit || (2 * std::llabs(r) == unit && (q % 2 != 0))) q += (s < 0 ? -1 : 1);
        return Variant(Currency{q * unit});
    }
    case VarType::Date: return Variant::date(roundTo(v.rawNumber()));
    default: return Variant(roundTo(v.toDouble()));
    }
}

QString Hex(const Variant& v) {
    if (v.isNull()) raise(94);
    const qint32 n = v.toLong();
    // The small types are cut to 16 bits, otherwise sign extension would show: -1 gives "FFFF" as
    // an Integer and "FFFFFFFF" as a Long.
    if (v.type() == VarType::Integer || v.type() == VarType::Byte || v.type() == VarType::Boolean)
        return QString::number(quint16(qint16(n)), 16).toUpper();
    return QString::number(quint32(n), 16).toUpper();
}

QString Oct(const Variant& v) {
    if (v.isNull()) raise(94);
    const qint32 n = v.toLong();
    // The same widths as in Hex: -1 gives "177777" as an Integer and "37777777777" as a Long.
    if (v.type() == VarType::Integer || v.type() == VarType::Byte || v.type() == VarType::Boolean)
        return QString::number(quint16(qint16(n)), 8);
    return QString::number(quint32(n), 8);
}

// ---- predicates ------------------------------------------------------------------------------

bool IsNull(const Variant& v) { return v.isNull(); }
bool IsEmpty(const Variant& v) { return v.isEmpty(); }

bool IsNumeric(const Variant& v) {
    switch (v.type()) {
    case VarType::Null:
    case VarType::Date:
    case VarType::Binary: return false;
    case VarType::String: {
        double d;
        // parseNumber raises on overflow instead of returning false, so "1E999" ends in the catch
        // and counts as numeric.
        try {
            return detail::parseNumber(v.rawString(), &d);
        } catch (const RuntimeError&) {
            return true;  // a number too large for a Double is still a number
        }
    }
    default: return true;
    }
}

bool IsDate(const Variant& v) {
    if (v.type() == VarType::Date) return true;
    // A plain number is no date here, although it could serve as a serial. A text with a time
    // alone, such as "12:30", is one.
    if (v.type() != VarType::String) return false;
    double serial;
    return detail::parseDateText(v.rawString(), &serial);
}

Variant Nz(const Variant& v, const Variant& valueIfNull) {
    return (v.isNull() || v.isEmpty()) ? valueIfNull : v;
}

// An ordinary function, so the caller has evaluated both parts before the choice is made. A Null
// condition picks `falsePart`, as isTrue counts it as false.
Variant IIf(const Variant& condition, const Variant& truePart, const Variant& falsePart) {
    return isTrue(condition) ? truePart : falsePart;
}

bool isTrue(const Variant& condition) {
    if (condition.isNull()) return false;
    return condition.toBool();
}

}  // namespace runtime
