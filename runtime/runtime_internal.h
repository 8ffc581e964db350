#pragma once
// Helpers shared by the runtime's own modules; not for use outside runtime/.

#include <QString>

namespace runtime::detail {

// Text of a double in the general form: `digits` significant digits, "E+NN" exponent when the
// decimal exponent is below -4 or at least `digits`, no trailing zeros, "-0" as "0".
// `leadingZero` false writes 0.5 as ".5" (the form Str gives).
QString generalNumber(double v, int digits, bool leadingZero = true);

// A number text as CDbl reads it: surrounding blanks, sign, digits with "," grouping in the
// whole part, ".", exponent (E or D), "&H"/"&O" prefixes. False when the text is anything else.
bool parseNumber(const QString& text, double* out);

// A date and/or time text as CDate reads it; false when it is none.
bool parseDateText(const QString& text, double* serial);

// The serial's text as CStr writes a Date: "yyyy-m-d", "h:mm:ss" or both; the time alone when
// the serial has no whole days (serial 0 is "0:00:00").
QString generalDate(double serial);

// Linear seconds from 1899-12-30 00:00 and back, with the serial's sign rule for earlier days.
double serialToSeconds(double serial);
double secondsToSerial(double seconds);

// Valid date serials: 100-01-01 to 9999-12-31 23:59:59.
bool serialInRange(double serial);

}  // namespace runtime::detail
