#pragma once
// Format as the forms runtime does it, for the patterns the system uses: dates ("m-d-yyyy",
// "yyyy-mm-dd", "yyyy/mm/dd hh:mm", "h:mm:ss", "yyyy年mm月dd日", "Long Date", ...), numbers
// ("0.00", "#,##0.00", "0.0000%", "00000000", "General Number", "Fixed", "Standard", "Percent",
// "Currency"), sections separated by ';', literal text in quotes or after '\'.

#include "runtime/variant.h"

namespace runtime {

// An empty pattern gives CStr. A Null gives "" (the text a bound control shows); Empty formats
// as 0 under a number pattern and "" otherwise. Text values that read as numbers or dates are
// formatted as such under a number or date pattern, as the original does.
QString Format(const Variant& value, const QString& pattern = QString());

}  // namespace runtime
