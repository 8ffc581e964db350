/*
 * Converts between row text and doubles through the runtime's own conversions, whose errors pass
 * to the caller except where TypedNumber and isStrictNumber turn them into an empty or false
 * answer.
 */
#include "documents/check_numbers.h"

#include "runtime/functions.h"

#include <cmath>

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

std::optional<double> TypedNumber(const QString& text) {
    try {
        return StrictNumber(text);
    } catch (const runtime::RuntimeError& e) {
        // Only a type mismatch goes on to the leading number: "3件" raises 13 here and then gives 3
        // through Val, while a number out of range ends as no value.
        if (e.number() != 13) return std::nullopt;  // a number, but beyond a Double's range
    }
    try {
        const double leading = Val(text);
        if (std::isfinite(leading)) return leading;
    } catch (const runtime::RuntimeError&) {
    }
    return std::nullopt;
}

QString NumberText(double value) { return runtime::CStr(Variant(value)); }

QString NumberTextWithoutLeadingZero(double value) {
    const QString text = NumberText(value);
    // Cuts just the zero, so "0.5" gives ".5"; a plain "0" has no point and passes through
    // unchanged.
    if (text.startsWith(QStringLiteral("0."))) return text.mid(1);
    if (text.startsWith(QStringLiteral("-0."))) return QStringLiteral("-") + text.mid(2);
    return text;
}

double throughText(double value) { return Val(NumberText(value)); }

QString asNumberText(const QString& text) {
    const std::optional<double> typed = TypedNumber(text);
    return NumberText(typed ? *typed : Val(text));
}

double Mul(double a, double b) { return runtime::Mul(Variant(a), Variant(b)).toDouble(); }

double Div(double a, double b) { return runtime::Div(Variant(a), Variant(b)).toDouble(); }

}  // namespace biz::checks
