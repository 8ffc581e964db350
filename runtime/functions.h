#pragma once
// The forms runtime's free functions on values: conversions, predicates, arithmetic and comparison
// operators with Null propagation, and string functions on UTF-16 units. Names are the runtime's
// own (Val, CStr, Mid, InStr, ...) so ported procedures read like their originals.
//
// String functions take and return QString (the "$" forms): a Null must be dealt with by the
// caller (CStr of Null raises 94, Nz turns it into a default).

#include "runtime/variant.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace runtime {

// ---- conversions ------------------------------------------------------------------------------

double Val(const Variant& text);          // leading number of the text; "&H"/"&O" prefixes; 0 when none
QString CStr(const Variant& v);           // 15 significant digits, "0.5", "True"/"False", dates as text
QString Str(const Variant& v);            // leading blank for non-negatives, ".5" style
double CDbl(const Variant& v);            // texts: numbers with optional "," grouping; 13 otherwise
float CSng(const Variant& v);
qint16 CInt(const Variant& v);            // halves to even; 6 out of range
qint32 CLng(const Variant& v);            // halves to even; 6 out of range
quint8 CByte(const Variant& v);           // halves to even; 6 out of range
bool CBool(const Variant& v);
Currency CCur(const Variant& v);
Variant CDate(const Variant& v);          // Date variant; texts as the system writes them; 13 when not a date

// Numeric helpers; Null in gives Null out (as the originals do), other types are converted.
Variant Int(const Variant& v);            // floor
Variant Fix(const Variant& v);            // toward zero
Variant Abs(const Variant& v);
Variant Sgn(const Variant& v);
Variant Round(const Variant& v, int decimals = 0);  // halves to even
QString Hex(const Variant& v);
QString Oct(const Variant& v);

// A whole-number variable of ported code (Integer = 16 bits, Long = 32 bits): assigning or
// computing a value outside its range raises 6, as the runtime's typed variables do. Assigning
// a double rounds halves to even, like CInt/CLng.
template <class T>
class Checked {
public:
    Checked() = default;
    Checked(int v) : v_(fit(qint64(v))) {}
    Checked(qint64 v) : v_(fit(v)) {}
    Checked(double v) : v_(fit(v)) {}
    operator T() const { return v_; }
    T value() const { return v_; }

    Checked& operator+=(qint64 o) { v_ = fit(qint64(v_) + o); return *this; }
    Checked& operator-=(qint64 o) { v_ = fit(qint64(v_) - o); return *this; }
    Checked& operator*=(qint64 o) { v_ = fit(qint64(v_) * o); return *this; }
    Checked& operator++() { return *this += 1; }
    Checked& operator--() { return *this -= 1; }
    Checked operator++(int) { Checked old = *this; *this += 1; return old; }
    Checked operator--(int) { Checked old = *this; *this -= 1; return old; }
    friend Checked operator+(Checked a, Checked b) { return Checked(qint64(a.v_) + qint64(b.v_)); }
    friend Checked operator-(Checked a, Checked b) { return Checked(qint64(a.v_) - qint64(b.v_)); }
    friend Checked operator*(Checked a, Checked b) { return Checked(qint64(a.v_) * qint64(b.v_)); }

private:
    static T fit(qint64 v) {
        if (v < qint64(std::numeric_limits<T>::min()) || v > qint64(std::numeric_limits<T>::max())) raise(6);
        return T(v);
    }
    static T fit(double v) {
        const double r = std::nearbyint(v);
        if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max()))) raise(6);
        return T(r);
    }
    T v_ = 0;
};
using Integer = Checked<qint16>;
using Long = Checked<qint32>;

// ---- predicates and choice -----------------------------------------------------------------

bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
bool IsNumeric(const Variant& v);         // numbers, and texts that read fully as a number
bool IsDate(const Variant& v);            // dates, and texts that CDate accepts
// Null (and, for convenience, Empty) replaced by `valueIfNull`; a missing default gives Empty.
Variant Nz(const Variant& v, const Variant& valueIfNull = Variant());
Variant IIf(const Variant& condition, const Variant& truePart, const Variant& falsePart);

// ---- operators ------------------------------------------------------------------------------
// Arithmetic follows the runtime's type promotion (Integer < Long < Single < Double, Currency,
// Date); a Null operand gives Null; Integer and Long results out of range raise 6 (Integer
// promotes to Long, Long to Double only where the runtime does so for Variants); division by
// zero raises 11; a text that is not a number raises 13.

Variant Add(const Variant& a, const Variant& b);      // '+': two texts concatenate
Variant Sub(const Variant& a, const Variant& b);      // '-'
Variant Mul(const Variant& a, const Variant& b);      // '*'
Variant Div(const Variant& a, const Variant& b);      // '/': Double result
Variant IntDiv(const Variant& a, const Variant& b);   // '\': operands rounded to Long first
Variant Mod(const Variant& a, const Variant& b);      // 'Mod': operands rounded to Long first
Variant Neg(const Variant& a);                        // unary '-'
Variant Pow(const Variant& a, const Variant& b);      // '^'
Variant Concat(const Variant& a, const Variant& b);   // '&': Null counts as ""; Null & Null is Null

// Comparisons: Null on either side gives Null; a number and a numeric text compare as numbers,
// a number and other text: the number is less; two texts compare by code units (or ignoring case
// with vbTextCompare).
enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };
Variant Eq(const Variant& a, const Variant& b);
Variant Ne(const Variant& a, const Variant& b);
Variant Lt(const Variant& a, const Variant& b);
Variant Le(const Variant& a, const Variant& b);
Variant Gt(const Variant& a, const Variant& b);
Variant Ge(const Variant& a, const Variant& b);
// Three-way comparison as the operators above do it: -1, 0, 1; Null when either side is Null.
Variant Compare(const Variant& a, const Variant& b, CompareMethod method = vbBinaryCompare);

// Logical/bitwise operators on Booleans and whole numbers, with the runtime's Null rules
// (Null And False = False, Null Or True = True, otherwise Null).
Variant And(const Variant& a, const Variant& b);
Variant Or(const Variant& a, const Variant& b);
Variant Xor(const Variant& a, const Variant& b);
Variant Not(const Variant& a);

// A condition as an If statement reads it: Null is false; a non-boolean is converted (13 on text
// that is not a number or "True"/"False").
bool isTrue(const Variant& condition);

// The Like operator of code: '*', '?', '#', '[abc]', '[a-z]', '[!...]'; binary compare by default.
bool Like(const QString& text, const QString& pattern, CompareMethod method = vbBinaryCompare);

// ---- strings (UTF-16 code units) -----------------------------------------------------------

int Len(const QString& s);
QString Left(const QString& s, int length);             // 5 when length < 0
QString Right(const QString& s, int length);            // 5 when length < 0
QString Mid(const QString& s, int start);               // start is 1-based; 5 when start < 1
QString Mid(const QString& s, int start, int length);
int InStr(const QString& s1, const QString& s2);        // 1-based position, 0 when not found
int InStr(int start, const QString& s1, const QString& s2, CompareMethod method = vbBinaryCompare);
int InStrRev(const QString& s1, const QString& s2, int start = -1, CompareMethod method = vbBinaryCompare);
QString Trim(const QString& s);                         // blanks (U+0020) only
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Replace(const QString& expression, const QString& find, const QString& replaceWith,
                int start = 1, int count = -1, CompareMethod method = vbBinaryCompare);
QStringList Split(const QString& expression, const QString& delimiter = QStringLiteral(" "),
                  int limit = -1, CompareMethod method = vbBinaryCompare);
QString Join(const QStringList& list, const QString& delimiter = QStringLiteral(" "));
QString Space(int count);
QString String(int count, const QString& character);    // first character repeated
QString String(int count, int charCode);
QString StrReverse(const QString& s);
int StrComp(const QString& a, const QString& b, CompareMethod method = vbBinaryCompare);

// Character codes. Asc/Chr use the Chinese (GBK) code page as the original's system did:
// a double-byte character has a negative 16-bit code (e.g. Asc("中") = -10544). AscW/ChrW are
// UTF-16 code units.
int Asc(const QString& s);                              // 5 on an empty text
int AscW(const QString& s);
QString Chr(int code);
QString ChrW(int code);

// StrConv conversions that the system uses.
enum StrConvMode { vbUpperCase = 1, vbLowerCase = 2, vbProperCase = 3, vbWide = 4, vbNarrow = 8 };
QString StrConv(const QString& s, int mode);

// The text in the Chinese code page (GBK) and back, as StrConv(s, vbFromUnicode/vbUnicode) gave it.
QByteArray toAnsi(const QString& s);
QString fromAnsi(const QByteArray& bytes);
// Width of a text in code-page bytes: two for a Chinese character, one for ASCII.
int ansiLength(const QString& s);

}  // namespace runtime
