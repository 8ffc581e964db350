// Date serials, date texts and the runtime's date functions.
#include "runtime/datetime.h"

#include "runtime/clock.h"
#include "runtime/functions.h"
#include "runtime/runtime_internal.h"

#include <QRegularExpression>
#include <cmath>

namespace runtime {

namespace {

// Fixed while the program is compiled, so that the date functions are right also for constants
// that other files compute before main (a QDate built at run time may not be yet).
constexpr QDate kBase = QDate::fromJulianDay(2415019);  // 1899-12-30
const double kMinSerial = -657434.0;                      // 100-01-01
// The last second of the last day. serialInRange allows half a second more, for serials that still
// round to it.
const double kMaxSerial = 2958465.0 + 86399.0 / 86400.0;  // 9999-12-31 23:59:59

// Whole seconds of a serial, rounded to the nearest second as the runtime shows times.
qint64 wholeSeconds(double serial) { return qint64(std::llround(detail::serialToSeconds(serial))); }

// Divides downward, where C++ division goes toward zero, so that `secOfDay` stays within 0 to
// 86399 for moments before day 0 too: -1 second is day -1, second 86399.
void split(qint64 seconds, qint64* day, qint64* secOfDay) {
    qint64 d = seconds / 86400;
    qint64 r = seconds % 86400;
    if (r < 0) {
        r += 86400;
        --d;
    }
    *day = d;
    *secOfDay = r;
}

// The reverse of split: day -1 with second 21600 gives -1.25.
double serialOf(qint64 day, qint64 secOfDay) {
    return detail::secondsToSerial(double(day) * 86400.0 + double(secOfDay));
}

// For the functions that cannot answer Null with Null. DateValue, TimeValue and DateAdd test for
// it themselves and pass it through.
double argSerial(const Variant& v) {
    if (v.isNull()) raise(94);
    return v.toDate();
}

// `digits` is the length as written, so "29" means 2029 and "30" means 1930, while "0029" stays
// the year 29, which validYmd then refuses.
int twoDigitYear(int y, int digits) {
    if (digits > 2) return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// The years match the limits of the serials; QDate::isValid settles month lengths and leap years.
bool validYmd(int y, int m, int d) { return y >= 100 && y <= 9999 && QDate::isValid(y, m, d); }

}  // namespace

namespace detail {

// The fraction of a serial counts forward from midnight even when the day is negative: -1.25 is
// day -1 plus 6 hours, which is -64800 seconds and not -108000. It follows that -0.25 and 0.25 are
// the same moment. Sums and differences of times must therefore be made in seconds, not on
// serials.
double serialToSeconds(double serial) {
    const double day = std::trunc(serial);
    const double frac = std::fabs(serial - day);
    return day * 86400.0 + frac * 86400.0;
}

// The reverse of serialToSeconds. -64800 seconds lie in day -1 with a quarter of the day gone, and
// the quarter is subtracted to give -1.25.
double secondsToSerial(double seconds) {
    const double day = std::floor(seconds / 86400.0);
    const double frac = (seconds - day * 86400.0) / 86400.0;
    return day >= 0 ? day + frac : day - frac;
}

// The upper end is exclusive: from half a second past 23:59:59 on, a serial would round to
// midnight of a day outside the range.
bool serialInRange(double serial) { return serial >= kMinSerial && serial < kMaxSerial + 0.5 / 86400.0; }

QString generalDate(double serial) {
    qint64 day, sec;
    // Rounding comes before the split, so a time just short of midnight carries into the date:
    // 1.999999 becomes day 2, second 0, and is written as "1900-1-1" alone.
    split(wholeSeconds(serial), &day, &sec);
    // Written digit by digit: a grid column of dates asks for many of these.
    QString out;
    out.reserve(20);
    // Takes numbers from 0 up. The digits are gathered lowest first and written in reverse; the
    // do-while gives 0 its one digit.
    const auto number = [&out](int n, int width) {
        char digits[12];
        int len = 0;
        do {
            digits[len++] = char('0' + n % 10);
            n /= 10;
        } while (n > 0);
        for (int i = len; i < width; ++i) out += QLatin1Char('0');
        while (len > 0) out += QLatin1Char(digits[--len]);
    };
    // Three numbers with a separator between: the first as it is, the others padded to `width`.
    const auto three = [&](int first, int second, int third, char separator, int width) {
        number(first, 1);
        out += QLatin1Char(separator);
        number(second, width);
        out += QLatin1Char(separator);
        number(third, width);
    };
    if (day != 0) {
        const QDate d = dateFromSerial(serial);
        three(d.year(), d.month(), d.day(), '-', 1);
        // Midnight is left out after a date.
        if (sec == 0) return out;
        out += QLatin1Char(' ');
    }
    // No date part: the time alone, "0:00:00" for serial 0.
    const QTime t = timeFromSerial(serial);
    // The hour is not padded, minutes and seconds are: "6:05:09".
    three(t.hour(), t.minute(), t.second(), ':', 2);
    return out;
}

// Dates: y-m-d, m-d-y (or d-m-y when m-d-y cannot be), m-d of the current year, y-m or m-y of
// day 1, with '-', '/' or '.' between; "yyyy年m月d日". Times: h:mm[:ss] with an optional
// AM/PM (or 上午/下午) marker. A date and a time are separated by blanks.
bool parseDateText(const QString& input, double* serial) {
    // The time is cut off the end of the text first; whatever stands before it must then be a date
    // as a whole. `*serial` is written only when the result is true.
    QString s = input.trimmed();
    if (s.startsWith(QLatin1Char('#')) && s.endsWith(QLatin1Char('#')) && s.size() >= 2)
        s = s.mid(1, s.size() - 2).trimmed();
    if (s.isEmpty()) return false;

    // The time must open the text or follow a blank, so it cannot bite into the digits of a date.
    // Fractions of a second are matched but dropped: "12:30:45.9" reads as 12:30:45.
    static const QRegularExpression timeRe(
        QStringLiteral("(?:^|\\s)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?\\s*(AM|PM|A|P|上午|下午)?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ampmFirstRe(
        QStringLiteral("(?:^|\\s)(上午|下午|AM|PM)\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"),
        QRegularExpression::CaseInsensitiveOption);

    bool haveTime = false;
    qint64 secOfDay = 0;
    QString datePart = s;
    // With a marker the hour runs to 12 at most, and 12 is turned to 0 before the afternoon is
    // added: 12 AM is hour 0, 12 PM is 12 and 3 PM is 15.
    auto applyTime = [&](int h, int m, int sec, const QString& marker) -> bool {
        if (!marker.isEmpty()) {
            const QString mk = marker.toUpper();
            const bool pm = mk.startsWith(QLatin1Char('P')) || mk == QStringLiteral("下午");
            if (h > 12) return false;
            if (h == 12) h = 0;
            if (pm) h += 12;
        }
        if (h > 23 || m > 59 || sec > 59) return false;
        secOfDay = h * 3600 + m * 60 + sec;
        haveTime = true;
        return true;
    };
    // The form with the marker in front must be tried first. In "2024-1-5 PM 3:00" the other
    // pattern would match just "3:00" and leave "2024-1-5 PM", which is no date.
    QRegularExpressionMatch tm = ampmFirstRe.match(s);
    if (tm.hasMatch()) {
        if (!applyTime(tm.captured(2).toInt(), tm.captured(3).toInt(), tm.captured(4).toInt(), tm.captured(1)))
            return false;
        datePart = s.left(tm.capturedStart(0)).trimmed();
    } else if ((tm = timeRe.match(s)).hasMatch()) {
        // Seconds that were not written are captured as an empty text, which toInt turns into 0.
        if (!applyTime(tm.captured(1).toInt(), tm.captured(2).toInt(), tm.captured(3).toInt(), tm.captured(4)))
            return false;
        datePart = s.left(tm.capturedStart(0)).trimmed();
    }

    // Day 0 stands when the text holds a time alone, so "6:00" gives 0.25.
    qint64 day = 0;
    if (!datePart.isEmpty()) {
        static const QRegularExpression cnRe(QStringLiteral("^(\\d{2,4})年(\\d{1,2})月(\\d{1,2})日$"));
        static const QRegularExpression numRe(QStringLiteral("^(\\d+)([-/.])(\\d+)(?:([-/.])(\\d+))?$"));
        int y = 0, m = 0, d = 0;
        QRegularExpressionMatch dm = cnRe.match(datePart);
        if (dm.hasMatch()) {
            y = twoDigitYear(dm.captured(1).toInt(), dm.captured(1).size());
            m = dm.captured(2).toInt();
            d = dm.captured(3).toInt();
            if (!validYmd(y, m, d)) return false;
        } else if ((dm = numRe.match(datePart)).hasMatch()) {
            const QString a = dm.captured(1), b = dm.captured(3), c = dm.captured(5);
            // Both separators must be the same: "2024-1/5" is refused.
            if (!dm.captured(4).isEmpty() && dm.captured(4) != dm.captured(2)) return false;
            const int na = a.toInt(), nb = b.toInt();
            if (!c.isEmpty()) {
                const int nc = c.toInt();
                // A first number of three or more digits, or above 31, can be neither month nor
                // day: "99-1-5" is January 5, 1999.
                if (a.size() >= 3 || na > 31) {  // year first
                    y = twoDigitYear(na, a.size());
                    m = nb;
                    d = nc;
                } else {  // month first; day first when the month-first reading is no date
                    y = twoDigitYear(nc, c.size());
                    m = na;
                    d = nb;
                    // "3/4/2024" is March 4, but "13/2/2024" has no month 13 and so is read as
                    // February 13. A swapped reading that is no date either is refused by the
                    // check after the branches.
                    if (!validYmd(y, m, d)) {
                        m = nb;
                        d = na;
                    }
                }
            } else if (a.size() <= 2 && b.size() <= 2 && na <= 12) {  // month and day of this year
                // The year comes from the session's clock, so the same text can mean another date
                // under another clock.
                y = currentDateTime().date().year();
                m = na;
                d = nb;
            } else if (na <= 12 && (b.size() >= 3 || nb > 31)) {  // month and year
                // "5/2024" is May 1, 2024.
                y = twoDigitYear(nb, b.size());
                m = na;
                d = 1;
            } else if ((a.size() >= 3 || na > 31) && nb <= 12) {  // year and month
                // "2024-5" is May 1, 2024 as well.
                y = twoDigitYear(na, a.size());
                m = nb;
                d = 1;
            } else {
                return false;
            }
            if (!validYmd(y, m, d)) return false;
        } else {
            return false;
        }
        day = kBase.daysTo(QDate(y, m, d));
    } else if (!haveTime) {
        return false;
    }
    *serial = serialOf(day, secOfDay);
    return true;
}

}  // namespace detail

bool serialInRange(double serial) { return detail::serialInRange(serial); }

// ---- serials <-> Qt ---------------------------------------------------------------------------

double serialFromDate(const QDate& d) { return double(kBase.daysTo(d)); }

// Milliseconds are kept in the fraction; the functions that read a serial round them to whole
// seconds.
double serialFromTime(const QTime& t) { return t.msecsSinceStartOfDay() / 86400000.0; }

double serialFromDateTime(const QDateTime& dt) {
    const qint64 day = kBase.daysTo(dt.date());
    // Goes through seconds so that moments before day 0 get the forward-counting fraction.
    return detail::secondsToSerial(double(day) * 86400.0 + dt.time().msecsSinceStartOfDay() / 1000.0);
}

// timeFromSerial splits the same rounded count of seconds, so date and time of one serial agree
// even where rounding passes midnight.
QDate dateFromSerial(double serial) {
    qint64 day, sec;
    split(wholeSeconds(serial), &day, &sec);
    return kBase.addDays(day);
}

QTime timeFromSerial(double serial) {
    qint64 day, sec;
    split(wholeSeconds(serial), &day, &sec);
    return QTime(0, 0).addSecs(int(sec));
}

QDateTime dateTimeFromSerial(double serial) { return QDateTime(dateFromSerial(serial), timeFromSerial(serial)); }

bool parseDateLiteral(const QString& text, double* serial) { return detail::parseDateText(text, serial); }

QString dateLiteral(double serial) {
    qint64 day, sec;
    split(wholeSeconds(serial), &day, &sec);
    const QDate d = kBase.addDays(day);
    const QTime t = QTime(0, 0).addSecs(int(sec));
    // Month first, the order parseDateText tries first, so a literal such as "#3/4/2024#" is read
    // back as the same day.
    const QString date = QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(t.hour())
                             .arg(t.minute(), 2, 10, QLatin1Char('0'))
                             .arg(t.second(), 2, 10, QLatin1Char('0'));
    // On day 0 the date is left out when there is a time; serial 0 itself is written as
    // "#12/30/1899#".
    if (day == 0 && sec != 0) return QLatin1Char('#') + time + QLatin1Char('#');
    if (sec == 0) return QLatin1Char('#') + date + QLatin1Char('#');
    return QLatin1Char('#') + date + QLatin1Char(' ') + time + QLatin1Char('#');
}

// ---- clock -------------------------------------------------------------------------------------

Variant Now() {
    // The clock is read once, so date and time cannot come from two sides of midnight.
    const QDateTime now = currentDateTime();
    const QTime t = now.time();
    // The milliseconds are cut off here. Left in, 12:00:00.900 would later round up and show as a
    // second that has not come yet.
    return Variant::date(serialFromDateTime(QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()))));
}

Variant Date() { return Variant::date(serialFromDate(currentDateTime().date())); }

Variant Time() {
    const QTime t = currentDateTime().time();
    return Variant::date(serialFromTime(QTime(t.hour(), t.minute(), t.second())));
}

// Seconds since midnight with their milliseconds, so the count starts again at 0 each day.
double Timer() { return currentDateTime().time().msecsSinceStartOfDay() / 1000.0; }

// ---- construction ------------------------------------------------------------------------------

Variant DateSerial(int year, int month, int day) {
    if (year >= 0 && year < 100) year = twoDigitYear(year, 2);
    // Months roll over into years, days into months, as the runtime does.
    qint64 m0 = qint64(month) - 1;
    // Division rounds downward for months before January: month 0 gives m0 = -1, one year back and
    // month 12, while month 14 gives one year on and month 2.
    qint64 y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    qint64 m = ((m0 % 12) + 12) % 12 + 1;
    if (y < 100 || y > 9999) raise(5);
    const QDate first(int(y), int(m), 1);
    // The day is counted from the first of the month, so day 0 is the last day of the month
    // before: 2024, 3, 0 gives February 29. Days can carry the date out of range again, hence the
    // second check below.
    const QDate d = first.addDays(qint64(day) - 1);
    const double serial = serialFromDate(d);
    if (!detail::serialInRange(serial)) raise(5);
    return Variant::date(serial);
}

Variant TimeSerial(int hour, int minute, int second) {
    // The sum is made in doubles, as large arguments would overflow an int. Hour 25 gives 90000
    // seconds, which is 1:00 on day 1.
    const double seconds = double(hour) * 3600.0 + double(minute) * 60.0 + double(second);
    const double serial = detail::secondsToSerial(seconds);
    if (!detail::serialInRange(serial)) raise(5);
    return Variant::date(serial);
}

Variant DateValue(const Variant& v) {
    if (v.isNull()) return v;
    qint64 day, sec;
    // The day comes from split and not from cutting the serial, so it agrees with the date
    // dateFromSerial gives.
    split(wholeSeconds(v.toDate()), &day, &sec);
    return Variant::date(double(day));
}

Variant TimeValue(const Variant& v) {
    if (v.isNull()) return v;
    qint64 day, sec;
    split(wholeSeconds(v.toDate()), &day, &sec);
    // The day is dropped, which leaves a serial from 0 up to but not including 1.
    return Variant::date(sec / 86400.0);
}

// ---- parts ---------------------------------------------------------------------------------------

int Year(const Variant& d) { return dateFromSerial(argSerial(d)).year(); }
int Month(const Variant& d) { return dateFromSerial(argSerial(d)).month(); }
int Day(const Variant& d) { return dateFromSerial(argSerial(d)).day(); }
int Hour(const Variant& d) { return timeFromSerial(argSerial(d)).hour(); }
int Minute(const Variant& d) { return timeFromSerial(argSerial(d)).minute(); }
int Second(const Variant& d) { return timeFromSerial(argSerial(d)).second(); }

namespace {

int firstDay(int firstDayOfWeek) {
    if (firstDayOfWeek == 0) return 1;  // the system's first day: Sunday
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7) raise(5);
    return firstDayOfWeek;
}

// 1 = Sunday ... 7 = Saturday
int sundayWeekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

// Adding 7 keeps the dividend from going negative: a Sunday (1) in a week starting on Monday (2)
// gives (1 - 2 + 7) % 7 + 1 = 7.
int weekdayOf(const QDate& d, int firstDayOfWeek) {
    return (sundayWeekday(d) - firstDay(firstDayOfWeek) + 7) % 7 + 1;
}

// Counts in months since year 0 and then shortens the day to fit: January 31, 2024 plus one month
// is total 24289, which is February 2024, and day 31 becomes 29.
QDate addMonthsClamped(const QDate& d, qint64 months) {
    qint64 total = qint64(d.year()) * 12 + (d.month() - 1) + months;
    const qint64 y = total >= 0 ? total / 12 : -((11 - total) / 12);
    const int m = int(total - y * 12) + 1;
    if (y < 100 || y > 9999) raise(5);
    const int dim = QDate(int(y), m, 1).daysInMonth();
    return QDate(int(y), m, qMin(d.day(), dim));
}

QString normInterval(const QString& interval) { return interval.trimmed().toLower(); }

}  // namespace

int Weekday(const Variant& d, int firstDayOfWeek) { return weekdayOf(dateFromSerial(argSerial(d)), firstDayOfWeek); }

Variant DateAdd(const QString& interval, double number, const Variant& date) {
    if (date.isNull()) return date;
    const QString iv = normInterval(interval);
    // Fractions are dropped toward zero: 1.9 adds one unit and -1.9 takes one away.
    const qint64 n = qint64(std::trunc(number));
    qint64 day, sec;
    split(wholeSeconds(date.toDate()), &day, &sec);
    const QDate d = kBase.addDays(day);
    double serial = 0;
    if (iv == QLatin1String("yyyy") || iv == QLatin1String("q") || iv == QLatin1String("m")) {
        // Years and quarters are turned into months so that they get the same clamping: February
        // 29, 2024 plus a year is February 28, 2025. The time of day is carried over unchanged.
        const qint64 months = iv == QLatin1String("yyyy") ? n * 12 : iv == QLatin1String("q") ? n * 3 : n;
        serial = serialOf(kBase.daysTo(addMonthsClamped(d, months)), sec);
    } else if (iv == QLatin1String("y") || iv == QLatin1String("d") || iv == QLatin1String("w")) {
        // "w" adds single days just as "d" and "y" do; whole weeks are "ww".
        serial = serialOf(day + n, sec);
    } else if (iv == QLatin1String("ww")) {
        serial = serialOf(day + 7 * n, sec);
    } else if (iv == QLatin1String("h") || iv == QLatin1String("n") || iv == QLatin1String("s")) {
        // "n" stands for minutes, since "m" is taken by months.
        const qint64 unit = iv == QLatin1String("h") ? 3600 : iv == QLatin1String("n") ? 60 : 1;
        // Works on the full count of seconds, so the result may pass midnight in either direction;
        // doubles keep a huge `number` from overflowing the product.
        serial = detail::secondsToSerial(double(day) * 86400.0 + double(sec) + double(n) * double(unit));
    } else {
        raise(5);
    }
    if (!detail::serialInRange(serial)) raise(5);
    return Variant::date(serial);
}

// Returns `date2` minus `date1`, negative when `date2` is earlier. Apart from "w" it counts the
// unit boundaries crossed, not the full units elapsed: December 31 to January 1 is one "yyyy".
qint64 DateDiff(const QString& interval, const Variant& date1, const Variant& date2, int firstDayOfWeek) {
    const QString iv = normInterval(interval);
    qint64 day1, sec1, day2, sec2;
    split(wholeSeconds(argSerial(date1)), &day1, &sec1);
    split(wholeSeconds(argSerial(date2)), &day2, &sec2);
    const QDate d1 = kBase.addDays(day1), d2 = kBase.addDays(day2);
    if (iv == QLatin1String("yyyy")) return d2.year() - d1.year();
    if (iv == QLatin1String("q"))
        return (qint64(d2.year()) * 4 + (d2.month() - 1) / 3) - (qint64(d1.year()) * 4 + (d1.month() - 1) / 3);
    if (iv == QLatin1String("m")) return (qint64(d2.year()) * 12 + d2.month()) - (qint64(d1.year()) * 12 + d1.month());
    if (iv == QLatin1String("y") || iv == QLatin1String("d")) return day2 - day1;
    if (iv == QLatin1String("w")) return (day2 - day1) / 7;  // whole weeks, toward zero
    if (iv == QLatin1String("ww")) {
        // Week starts crossed: the days back to each date's first day of the week.
        const qint64 s1 = day1 - (weekdayOf(d1, firstDayOfWeek) - 1);
        const qint64 s2 = day2 - (weekdayOf(d2, firstDayOfWeek) - 1);
        // Both values are starts of weeks, so the difference divides by 7 without remainder. From
        // a Saturday to the next day is 1 in a week starting on Sunday, while "w" gives 0.
        return (s2 - s1) / 7;
    }
    const qint64 t1 = day1 * 86400 + sec1, t2 = day2 * 86400 + sec2;
    // Rounds downward so that hours and minutes before day 0 are counted alike: from -1800 to 1800
    // seconds one hour boundary is crossed, and 0 - (-1) gives 1 where plain division would give
    // 0.
    auto floorDiv = [](qint64 a, qint64 b) { return a >= 0 ? a / b : -((b - 1 - a) / b); };
    if (iv == QLatin1String("h")) return floorDiv(t2, 3600) - floorDiv(t1, 3600);
    if (iv == QLatin1String("n")) return floorDiv(t2, 60) - floorDiv(t1, 60);
    if (iv == QLatin1String("s")) return t2 - t1;
    raise(5);
}

int DatePart(const QString& interval, const Variant& date, int firstDayOfWeek) {
    const QString iv = normInterval(interval);
    const double serial = argSerial(date);
    const QDate d = dateFromSerial(serial);
    const QTime t = timeFromSerial(serial);
    if (iv == QLatin1String("yyyy")) return d.year();
    if (iv == QLatin1String("q")) return (d.month() - 1) / 3 + 1;
    if (iv == QLatin1String("m")) return d.month();
    if (iv == QLatin1String("y")) return d.dayOfYear();
    if (iv == QLatin1String("d")) return d.day();
    if (iv == QLatin1String("w")) return weekdayOf(d, firstDayOfWeek);
    if (iv == QLatin1String("ww")) {
        // Week 1 is the week of January 1.
        const QDate jan1(d.year(), 1, 1);
        // `start1` is the first day of the week holding January 1 and may lie in the year before.
        // In 2024 January 1 is a Monday, so with Sunday first the week starts on December 31, and
        // January 7 gives 7 / 7 + 1 = 2.
        const qint64 start1 = kBase.daysTo(jan1) - (weekdayOf(jan1, firstDayOfWeek) - 1);
        return int((kBase.daysTo(d) - start1) / 7 + 1);
    }
    if (iv == QLatin1String("h")) return t.hour();
    if (iv == QLatin1String("n")) return t.minute();
    if (iv == QLatin1String("s")) return t.second();
    raise(5);
}

QString MonthName(int month, bool abbreviate) {
    static const char* const names[] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                        "七月", "八月", "九月", "十月", "十一月", "十二月"};
    Q_UNUSED(abbreviate);  // the Chinese names have no shorter form
    // Must come before the table is indexed, which has entries 0 to 11.
    if (month < 1 || month > 12) raise(5);
    return QString::fromUtf8(names[month - 1]);
}

QString WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek) {
    static const char* const full[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    static const char* const shortNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    if (weekday < 1 || weekday > 7) raise(5);
    // `weekday` counts from the chosen first day while the tables start at Sunday: day 1 of a week
    // starting on Monday (2) gives (0 + 2 - 1) % 7 = 1, the entry for Monday.
    const int sunday = (weekday - 1 + firstDay(firstDayOfWeek) - 1) % 7;  // 0 = Sunday
    return QString::fromUtf8(abbreviate ? shortNames[sunday] : full[sunday]);
}

}  // namespace runtime
