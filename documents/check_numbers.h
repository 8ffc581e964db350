#pragma once
// How the field checks read and write numbers. Rows hold text; a check reads a number from a row
// in one of two ways and writes every number back in one form:
// - Val: the leading number of the text (a point as decimal point, an optional exponent, blanks
//   ignored); 0 when the text does not begin with a number ("12abc" gives 12, "" gives 0).
// - StrictNumber: the whole text must be a number; an empty or non-numeric text raises the
//   type-mismatch error 13, which ends the check.
// - TypedNumber: a number as the user typed it into a row: the whole text as the runtime reads a
//   number text, the way 加入 checks the row ("1,000" gives 1000, not the 1 Val stops at); a text
//   that is no number whole gives its leading number as Val reads it ("3件" gives 3, "" 0);
//   nothing when the number lies beyond a Double's range ("1e309", 400 digits), which a check
//   refuses rather than take it for 0.
// - NumberText: the shortest decimal text with at most 15 significant digits, no grouping, no
//   trailing zeros, "0.17" rather than ".17", exponent form only for very large or small numbers.
// Products and quotients go through the runtime's operators, so an overflow raises 6 and a
// division by zero 11 (0 / 0: 6): a check ends rather than write inf or NaN.

#include <QString>
#include <optional>

namespace biz::checks {

double Val(const QString& text);
double StrictNumber(const QString& text);
std::optional<double> TypedNumber(const QString& text);
// Whether StrictNumber reads the text without an error.
bool isStrictNumber(const QString& text);
QString NumberText(double value);
// NumberText without the 0 before the point of a number whose magnitude is below 1 (".5",
// "-.25"); 0 stays "0". The stock-taking rows show their computed figures so.
QString NumberTextWithoutLeadingZero(double value);
// The number as it reads back from its text form (15 significant digits kept).
double throughText(double value);
// The text as its number: NumberText of TypedNumber ("0012.50" -> "12.5", "1,000" -> "1000",
// "3件" -> "3", letters -> "0"); a number beyond range is left to Val, whose error ends the check.
QString asNumberText(const QString& text);

double Mul(double a, double b);
double Div(double a, double b);

}  // namespace biz::checks
