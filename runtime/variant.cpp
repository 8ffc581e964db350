/*
 * Supplies the numbered errors, the rounding of money and the Variant operations that need no
 * number or date parsing. raise looks up the standard description and throws it as a RuntimeError,
 * and the failing conversions here end in that call. A Variant's type decides which of its stored
 * fields counts, so comparison and conversion look at the type first.
 */
#include "runtime/variant.h"

#include <cmath>

namespace runtime {

NumberedError::NumberedError(int number, const QString& description, const std::string& what)
    : std::runtime_error(what), number_(number), description_(description) {}

RuntimeError::RuntimeError(int number, const QString& description)
    : NumberedError(number, description, description.toStdString()) {}

QString errorDescription(int number) {
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 57: return QStringLiteral("Device I/O error");
    case 61: return QStringLiteral("Disk full");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 93: return QStringLiteral("Invalid pattern string");
    case 94: return QStringLiteral("Invalid use of Null");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void raise(int number) { throw RuntimeError(number, errorDescription(number)); }

static double roundHalfEven(double v) {
    double r = std::nearbyint(v);  // default rounding mode is to nearest, ties to even
    return r;
}

// Scales first, then rounds, with ties going to the even neighbour: 0.03125 becomes 312.5 and is
// stored as 312, or 0.0312.
Currency Currency::fromDouble(double v) {
    double s = roundHalfEven(v * 10000.0);
    // The negated test also catches NaN, which fails every comparison. The bound lies just below
    // the largest qint64, so the cast that follows stays in range.
    if (!(std::fabs(s) < 9.2e18)) raise(6);
    return Currency{qint64(s)};
}

Variant::Variant(const char* utf8) : type_(VarType::String), str_(QString::fromUtf8(utf8)) {}

bool Variant::isNumeric() const {
    return holdsNumber() || type_ == VarType::Empty || type_ == VarType::Currency;
}

// Types are compared before values, so a Long 1 and a Double 1 differ, while two Nulls are equal.
// Currency compares its scaled integer, not the rounded double.
bool Variant::operator==(const Variant& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
    case VarType::Empty:
    case VarType::Null:
        return true;
    case VarType::String:
        return str_ == o.str_;
    case VarType::Binary:
        return bin_ == o.bin_;
    case VarType::Currency:
        return cur_ == o.cur_;
    default:
        return num_ == o.num_;
    }
}

// Anything but bytes goes through its text, so a Long 12 gives the two bytes of "12".
QByteArray Variant::toBinary() const {
    if (type_ == VarType::Binary) return bin_;
    if (type_ == VarType::Null) raise(94);
    return toString().toUtf8();
}

// Null is caught before toString, which would raise 94 for it.
QString Variant::displayText() const {
    if (type_ == VarType::Null || type_ == VarType::Empty) return QString();
    return toString();
}

}  // namespace runtime
