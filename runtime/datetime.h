#pragma once
// Dates as the forms runtime keeps them: a Double of days since 1899-12-30, the fraction being
// the time of day. Before that day the serial is negative and the fraction still counts forward
// in time from midnight, i.e. away from zero (-1.25 is 1899-12-29 06:00).

#include "runtime/variant.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace runtime {

// ---- serials <-> Qt ---------------------------------------------------------------------------

double serialFromDate(const QDate& d);
double serialFromTime(const QTime& t);                 // fraction of a day
double serialFromDateTime(const QDateTime& dt);
QDate dateFromSerial(double serial);
QTime timeFromSerial(double serial);                   // rounded to the second
QDateTime dateTimeFromSerial(double serial);

// A date literal as code and SQL write it, with or without the '#' marks: "#5-17-2006#" (month
// first, '-' or '/'), "#2006-5-17#", "#14:30:05#", "#5/17/2006 14:30#". Returns false when the
// text is not such a literal.
bool parseDateLiteral(const QString& text, double* serial);
// The literal for a serial as SQL needs it: "#m/d/yyyy#", "#m/d/yyyy h:mm:ss#" or "#h:mm:ss#".
QString dateLiteral(double serial);

// Whether a serial is a date the runtime can hold: 100-01-01 to 9999-12-31 23:59:59.
bool serialInRange(double serial);

// ---- the runtime's functions ----------------------------------------------------------------

Variant Now();
Variant Date();
Variant Time();
double Timer();                                        // seconds since midnight

Variant DateSerial(int year, int month, int day);      // months and days out of range roll over
Variant TimeSerial(int hour, int minute, int second);  // likewise
Variant DateValue(const Variant& v);                   // date part; texts as CDate reads them
Variant TimeValue(const Variant& v);                   // time part

// Parts of a date; a Null argument raises 94 (use IsNull first), a non-date text 13.
int Year(const Variant& d);
int Month(const Variant& d);
int Day(const Variant& d);
int Hour(const Variant& d);
int Minute(const Variant& d);
int Second(const Variant& d);
// 1 = Sunday ... 7 = Saturday with the default first day (vbSunday = 1).
int Weekday(const Variant& d, int firstDayOfWeek = 1);

// Intervals: "yyyy" years, "q" quarters, "m" months, "y" day of year, "d" days, "w" weekdays,
// "ww" weeks, "h" hours, "n" minutes, "s" seconds. Unknown interval raises 5.
Variant DateAdd(const QString& interval, double number, const Variant& date);
qint64 DateDiff(const QString& interval, const Variant& date1, const Variant& date2,
                int firstDayOfWeek = 1);
int DatePart(const QString& interval, const Variant& date, int firstDayOfWeek = 1);

QString MonthName(int month, bool abbreviate = false);  // "1月" ... as the Chinese system names them
QString WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = 1);

}  // namespace runtime
