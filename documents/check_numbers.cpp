#include "documents/check_numbers.h"

#include "runtime/functions.h"

namespace biz::checks {

using runtime::Variant;

double Val(const QString& text) { return runtime::Val(Variant(text)); }

double StrictNumber(const QString& text) { return runtime::CDbl(Variant(text)); }

bool isStrictNumber(const QString& text) {
    try {
        StrictNumber(text);
        return true;
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

QString NumberText(double value) { return runtime::CStr(Variant(value)); }

QString NumberTextWithoutLeadingZero(double value) {
    const QString text = NumberText(value);
    if (text.startsWith(QStringLiteral("0."))) return text.mid(1);
    if (text.startsWith(QStringLiteral("-0."))) return QStringLiteral("-") + text.mid(2);
    return text;
}

double throughText(double value) { return Val(NumberText(value)); }

QString asNumberText(const QString& text) { return NumberText(Val(text)); }

double Mul(double a, double b) { return runtime::Mul(Variant(a), Variant(b)).toDouble(); }

double Div(double a, double b) { return runtime::Div(Variant(a), Variant(b)).toDouble(); }

}  // namespace biz::checks
