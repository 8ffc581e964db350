// Provisional conversions; the full rules live in the runtime's conversion module.
#include "runtime/variant.h"

#include <cmath>

namespace runtime {

QString Variant::toString() const {
    switch (type_) {
    case VarType::Empty: return QString();
    case VarType::Null: raise(94);
    case VarType::String: return str_;
    case VarType::Boolean: return num_ != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Currency: return QString::number(toDouble(), 'g', 15);
    case VarType::Binary: return QString::fromUtf8(bin_);
    default: return QString::number(num_, 'g', 15);
    }
}

double Variant::toDouble() const {
    switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Null: raise(94);
    case VarType::String: {
        bool ok = false;
        double d = str_.trimmed().toDouble(&ok);
        if (!ok) raise(13);
        return d;
    }
    case VarType::Currency: return double(cur_) / 10000.0;
    case VarType::Binary: raise(13);
    default: return num_;
    }
}

qint32 Variant::toLong() const {
    double d = std::nearbyint(toDouble());
    if (d < -2147483648.0 || d > 2147483647.0) raise(6);
    return qint32(d);
}

qint16 Variant::toInteger() const {
    double d = std::nearbyint(toDouble());
    if (d < -32768.0 || d > 32767.0) raise(6);
    return qint16(d);
}

bool Variant::toBool() const {
    if (type_ == VarType::String) {
        QString t = str_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    return toDouble() != 0;
}

double Variant::toDate() const { return toDouble(); }

Currency Variant::toCurrency() const {
    if (type_ == VarType::Currency) return Currency{cur_};
    return Currency::fromDouble(toDouble());
}

}  // namespace runtime
