// Conversions of a Variant with the forms runtime's rules (CStr, CDbl, CLng, CInt, CBool, CDate).
#include "runtime/runtime_internal.h"
#include "runtime/variant.h"

#include <cmath>

namespace runtime {

namespace {

QString currencyText(qint64 scaled) {
    const bool negative = scaled < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing, as its positive
    // counterpart doesn't fit the signed type.
    const quint64 a = negative ? quint64(-(scaled + 1)) + 1 : quint64(scaled);
    QString text = QString::number(a / 10000);
    quint64 frac = a % 10000;
    if (frac != 0) {
        // Padding to four digits keeps the leading zeros of the fraction: 10500 splits into 1 and
        // 500, which becomes "0500", then "05", giving "1.05".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        text += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + text : text;
}

}  // namespace

QString Variant::toString() const& {
    switch (type_) {
    case VarType::Empty: return QString();
    case VarType::Null: raise(94);
    case VarType::String: return str_;
    case VarType::Boolean: return num_ != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Currency: return currencyText(cur_);
    case VarType::Date: return detail::generalDate(num_);
    case VarType::Binary: return QString::fromUtf8(bin_);
    case VarType::Single: return detail::generalNumber(num_, 7);
    default: return detail::generalNumber(num_, 15);
    }
}

double Variant::convertToDouble() const {
    switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Null: raise(94);
    case VarType::String: {
        double d = 0;
        if (!detail::parseNumber(str_, &d)) raise(13);
        return d;
    }
    case VarType::Currency: return double(cur_) / 10000.0;
    case VarType::Binary: raise(13);
    default: return num_;
    }
}

qint32 Variant::toLong() const {
    const double d = std::nearbyint(toDouble());  // ties to even under the default rounding mode
    // The range is tested after rounding, so 2147483647.4 still passes, and the negated form turns
    // NaN into error 6 before the cast.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) raise(6);
    return qint32(d);
}

qint16 Variant::toInteger() const {
    const double d = std::nearbyint(toDouble());
    // A value of 32767.5 rounds to the even 32768 and so raises 6.
    if (!(d >= -32768.0 && d <= 32767.0)) raise(6);
    return qint16(d);
}

bool Variant::toBool() const {
    // The two words are tried first, regardless of case and outer white space. Other text has to
    // be a number, so "2" is true and "abc" raises 13.
    if (type_ == VarType::String) {
        const QString t = str_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    return toDouble() != 0;
}

double Variant::convertToDate() const {
    switch (type_) {
    case VarType::Date: return num_;
    case VarType::String: {
        double serial = 0;
        // Date text is tried before plain numbers, so text that both parsers accept is read as a
        // date. A number outside the serial range raises 6; text that neither accepts raises 13.
        if (detail::parseDateText(str_, &serial)) return serial;
        if (detail::parseNumber(str_, &serial)) {
            if (!detail::serialInRange(serial)) raise(6);
            return serial;
        }
        raise(13);
    }
    default: {
        const double d = toDouble();
        if (!detail::serialInRange(d)) raise(6);
        return d;
    }
    }
}

Currency Variant::toCurrency() const {
    // Returns the stored integer directly, since a double can't hold every 64-bit amount exactly.
    if (type_ == VarType::Currency) return Currency{cur_};
    return Currency::fromDouble(toDouble());
}

}  // namespace runtime
