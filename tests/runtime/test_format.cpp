// Format with the patterns the system writes: dates for SQL and logs, amounts, rates, keys.
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "runtime_test_util.h"

using namespace runtime;

namespace {

// Leaving out the time gives midnight, which keeps rows that test only the day short.
Variant dt(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return Variant::date(serialFromDateTime(QDateTime(QDate(y, m, d), QTime(h, n, s))));
}

// Both texts are held as UTF-8, since patterns and results contain Chinese characters and the ¥
// sign.
struct Case {
    Variant value;
    const char* pattern;
    const char* expected;
};

// The rows of a table all fail on this one line, so the message spells out the call to show which
// row broke.
void check(const Case& c) {
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << "Format(" << c.value.displayText().toStdString() << ", \"" << c.pattern << "\")";
}

}  // namespace

// "mm" means minutes after an hour and the month elsewhere. In "yyyy/mm/dd hh:mm" the evening row
// proves it with 11 and 45; the morning has 05 for both. "nn" is minutes in its own right.
TEST(Format, DatePatterns) {
    const Variant morning = dt(2006, 5, 7, 9, 5, 3);  // a Sunday
    const Variant evening = dt(2006, 11, 21, 21, 45, 0);
    // A single letter writes no leading zero and a doubled one pads to two digits. An AM/PM mark
    // switches to the twelve-hour clock, so 21:45 becomes 09:45 PM. Quoted text and a character
    // after a backslash are copied as they stand.
    const Case cases[] = {
        {morning, "m-d-yyyy", "5-7-2006"},
        {evening, "m-d-yyyy", "11-21-2006"},
        {morning, "mm-dd-yyyy", "05-07-2006"},
        {morning, "yyyy-mm-dd", "2006-05-07"},
        {morning, "yyyy/mm/dd hh:mm", "2006/05/07 09:05"},
        {evening, "yyyy/mm/dd hh:mm", "2006/11/21 21:45"},
        {morning, "h:mm:ss", "9:05:03"},
        {morning, "hh:mm:ss", "09:05:03"},
        {morning, "h:m:s", "9:5:3"},
        {morning, "yyyy年mm月dd日", "2006年05月07日"},
        {morning, "yyyy年m月d日", "2006年5月7日"},
        {morning, "YYYY-MM-DD", "2006-05-07"},
        {morning, "yy-m-d", "06-5-7"},
        {morning, "hh:nn", "09:05"},
        {evening, "hh:mm AM/PM", "09:45 PM"},
        {morning, "h:mm am/pm", "9:05 am"},
        {evening, "h A/P", "9 P"},
        {morning, "q", "2"},
        {morning, "dddd", "星期日"},
        {morning, "mmmm", "五月"},
        {morning, "w", "1"},
        {morning, "y", "127"},
        {morning, "\"at\" h \\h", "at 9 h"},
        {morning, "Long Date", "2006年5月7日"},
        {morning, "Short Date", "2006-5-7"},
        {morning, "Long Time", "9:05:03"},
        {morning, "Short Time", "09:05"},
        {morning, "General Date", "2006-5-7 9:05:03"},
        {morning, "ddddd", "2006-5-7"},
        {morning, "c", "2006-5-7 9:05:03"},
        {Variant::date(0.75), "hh:mm:ss", "18:00:00"},
        {Variant::date(-1.25), "yyyy-mm-dd hh:mm", "1899-12-29 06:00"},
        // Texts of the property bar are read as dates, numbers as serials.
        {Variant("2006-5-17"), "m-d-yyyy", "5-17-2006"},
        {Variant("11-21-2000"), "m-d-yyyy", "11-21-2000"},
        {Variant("2006/05/17 14:30"), "yyyy-mm-dd", "2006-05-17"},
        {Variant("14:30:05"), "h:mm:ss", "14:30:05"},
        {Variant(38854), "yyyy-mm-dd", "2006-05-17"},
        {Variant("abc"), "m-d-yyyy", "abc"},
        {Variant::null(), "m-d-yyyy", ""},
        {Variant(), "yyyy-mm-dd", "1899-12-30"},
    };
    // The last rows fix the odd inputs: text that is not a date comes back unchanged, Null gives
    // empty text, and Empty counts as serial 0, 1899-12-30.
    for (const Case& c : cases) check(c);
}

// Rounding must start from the decimal text of the number. 2.675 is stored slightly below the
// half, so rounding the binary value would give 2.67 instead of 2.68.
TEST(Format, NumberPatterns) {
    // "0" always writes a digit and "#" only a needed one, so 0.5 under "#.##" is ".5" and 0 under
    // "#" is empty. A trailing comma divides by a thousand: 1234567 becomes 1234.567 and then
    // 1,235. A percent sign multiplies by a hundred.
    const Case cases[] = {
        {Variant(1234.5), "0.00", "1234.50"},
        {Variant(2.675), "0.00", "2.68"},  // halves go up on the decimal digits
        {Variant(1.005), "0.00", "1.01"},
        {Variant(0.125), "0.00", "0.13"},
        {Variant(-1.5), "0.00", "-1.50"},
        {Variant(-0.001), "0.00", "-0.00"},
        {Variant(0), "0.00", "0.00"},
        {Variant(999.995), "0.00", "1000.00"},
        {Variant(0.5), "0.000", "0.500"},
        {Variant(12.3456), "0.0000", "12.3456"},
        {Variant(1e-7), "0.0000", "0.0000"},
        {Variant(1234.5), "#,##0.00", "1,234.50"},
        {Variant(1234567.891), "#,##0.00", "1,234,567.89"},
        {Variant(-1234567.891), "#,##0.00", "-1,234,567.89"},
        {Variant(12), "#,##0.00", "12.00"},
        {Variant(0.5), "#,##0.00", "0.50"},
        {Variant(1234.5), "#,##0", "1,235"},
        {Variant(1234567), "#,##0,", "1,235"},
        {Variant(0.28), "0.0000%", "28.0000%"},
        {Variant(0.0004), "0.0000%", "0.0400%"},
        {Variant(0.12345), "0.00%", "12.35%"},
        {Variant(-0.5), "0.00%", "-50.00%"},
        // A pattern without a point keeps its percent sign.
        {Variant(0.5), "0%", "50%"},
        {Variant(12.5), "#,##0%", "1,250%"},
        {Variant(25), "00000000", "00000025"},
        {Variant(123456789), "00000000", "123456789"},
        {Variant(0.5), "#.##", ".5"},
        {Variant(5), "#.##", "5."},
        {Variant(0), "#", ""},
        {Variant(5.5), "0", "6"},
        {Variant(4.5), "0", "5"},
        {Variant(1234567), "000-0000", "123-4567"},
        {Variant(5), "0;(0)", "5"},
        {Variant(-5), "0;(0)", "(5)"},
        {Variant(0), "0;(0);\"零\"", "零"},
        {Variant(-5), "0.00;;\"零\"", "-5.00"},
        {Variant(5), "\"¥\"0.00元", "¥5.00元"},
        {Variant(-5), "¥0.00", "-¥5.00"},
        {Variant(1234.5), "0.00E+00", "1.23E+03"},
        {Variant(0.000123), "0.0E-00", "1.2E-04"},
        {Variant(Currency{12345678}), "0.00", "1234.57"},
        {Variant(Currency{-5}), "0.0000", "-0.0005"},
        {Variant(true), "0", "-1"},
        {Variant(), "0.00", "0.00"},
        {Variant("12.5"), "0.00", "12.50"},
        {Variant(" 1,234.5 "), "#,##0.00", "1,234.50"},
        {Variant("abc"), "0.00", "abc"},
        {Variant::null(), "0.00", ""},
        {Variant::null(), "0;0;0;\"无\"", "无"},
        {Variant::date(38854.5), "0.00", "38854.50"},
        {Variant::single(0.1f), "0.000000000", "0.100000000"},  // a Single has seven digits
    };
    // Semicolons separate the forms for positive, negative, zero and Null. A negative form
    // replaces the minus, so -5 under "0;(0)" is "(5)"; when that form is left empty, the first
    // one is used with its minus, giving "-5.00".
    for (const Case& c : cases) check(c);
}

// The name "Currency" puts the minus after the sign, ¥-1,234.50, while the handwritten "¥0.00" in
// the test above puts it in front, -¥5.00.
TEST(Format, NamedAndEmptyPatterns) {
    // Each "@" is one place, filled from the right with blanks in front; a leading "!" fills from
    // the left, so "abc" gets its blanks behind. With an empty pattern Null gives empty text,
    // where CStr raises 94.
    const Case cases[] = {
        {Variant(1234.5), "General Number", "1234.5"},
        {Variant(1.0 / 3), "General Number", "0.333333333333333"},
        {Variant(1e16), "General Number", "1E+16"},
        {Variant(1234.5), "Fixed", "1234.50"},
        {Variant(1234.5), "Standard", "1,234.50"},
        {Variant(0.5), "Percent", "50.00%"},
        {Variant(1234.5), "Scientific", "1.23E+03"},
        {Variant(1234.5), "Currency", "¥1,234.50"},
        {Variant(-1234.5), "Currency", "¥-1,234.50"},
        {Variant(0), "Yes/No", "No"},
        {Variant(2), "Yes/No", "Yes"},
        {Variant(-1), "True/False", "True"},
        {Variant(0), "On/Off", "Off"},
        {Variant(0.5), "", "0.5"},
        {Variant(true), "", "True"},
        {Variant::date(38854), "", "2006-5-17"},
        {Variant::null(), "", ""},
        {Variant(), "", ""},
        {Variant("abc"), ">", "ABC"},
        {Variant("ABC"), "<", "abc"},
        {Variant("abc"), "@@@@@", "  abc"},
        {Variant("abc"), "!@@@@@", "abc  "},
        {Variant("1234567"), "@@@-@@@@", "123-4567"},
    };
    for (const Case& c : cases) check(c);
}

// A key is the prefix and the number written with eight digits.
TEST(Format, DocumentKeyDigits) {
    EXPECT_EQ("JHD" + Format(Variant(1), "00000000"), "JHD00000001");
    // The same padding done by hand: eight zeros and "25" make ten characters, and the last eight
    // are 00000025. The two ways agree up to eight digits; beyond that Right cuts the front, while
    // Format keeps the whole number.
    EXPECT_EQ("GJTBJD" + Right("00000000" + CStr(Variant(25)), 8), "GJTBJD00000025");
}
