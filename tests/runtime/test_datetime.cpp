// Date serials, literals, construction, parts, DateAdd/DateDiff and the injectable clock.
#include "runtime/clock.h"
#include "runtime/runtime_session.h"
#include "runtime/session_handle.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "runtime_test_util.h"

#include <cmath>

using namespace runtime;

namespace {

// Gives the expected serial for calendar parts: whole days from 1899-12-30 plus the time as a
// fraction of a day, so 2006-05-17 18:00 is 38854.75. Other tests here rely on it, which is why
// DateSerials checks the same conversion against plain numbers.
double serialOf(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return serialFromDateTime(QDateTime(QDate(y, m, d), QTime(h, n, s)));
}

Variant dt(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return Variant::date(serialOf(y, m, d, h, n, s)); }

// Computed before main, as constants of other files are: the date functions must be right then.
const double kSerialBeforeMain = serialFromDate(QDate(2022, 1, 1));
// This runs during static initialization. If the conversion relied on a constant that another
// source file sets up at run time, it could be read too early, since the order between files is
// not fixed.
const QDate kDateBeforeMain = dateFromSerial(44562);

}  // namespace

TEST(DateSerials, DaysSince18991230) {
    EXPECT_EQ(kSerialBeforeMain, 44562);
    EXPECT_EQ(kDateBeforeMain, QDate(2022, 1, 1));
    EXPECT_EQ(serialFromDate(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(serialFromDate(QDate(1899, 12, 31)), 1);
    EXPECT_EQ(serialFromDate(QDate(2000, 1, 1)), 36526);
    EXPECT_EQ(serialFromDate(QDate(2006, 5, 17)), 38854);
    EXPECT_EQ(serialFromDate(QDate(1899, 12, 29)), -1);
    EXPECT_DOUBLE_EQ(serialOf(2006, 5, 17, 18), 38854.75);
    EXPECT_EQ(dateFromSerial(38854.75), QDate(2006, 5, 17));
    EXPECT_EQ(timeFromSerial(38854.75), QTime(18, 0));
    EXPECT_EQ(timeFromSerial(38854 + 0.49 / 86400), QTime(0, 0, 0));  // rounded to the second
    // The day has to follow the rounding of the time; otherwise this moment would read as 0:00:00
    // on the 17th, almost a day too early.
    EXPECT_EQ(dateFromSerial(38854.99999999), QDate(2006, 5, 18));         // 23:59:59.9995 rounds over
}

// Below zero, the whole part counts days back and the size of the fraction is the time after that
// day's midnight. So -1.75 (18:00) is later than -1.25 (06:00) though the number is smaller, and
// raw serials cannot be subtracted to get elapsed time.
TEST(DateSerials, BeforeTheBaseTheFractionCountsAwayFromZero) {
    // -1.25 is 1899-12-29 06:00: the day counts back, the time of day still forward.
    EXPECT_EQ(dateFromSerial(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(timeFromSerial(-1.25), QTime(6, 0));
    EXPECT_DOUBLE_EQ(serialOf(1899, 12, 29, 6), -1.25);
    // 28 December is day -2, and its 18:00 is taken away instead of added: -2 - 0.75 = -2.75.
    EXPECT_DOUBLE_EQ(serialOf(1899, 12, 28, 18), -2.75);
    EXPECT_EQ(Hour(Variant::date(-1.25)), 6);
    // Adding hours walks the real timeline, not the raw number.
    EXPECT_DOUBLE_EQ(DateAdd("h", 1, Variant::date(-1.25)).rawNumber(), serialOf(1899, 12, 29, 7));
    // Eighteen hours after 06:00 on the 29th is midnight of the 30th, serial 0. Adding 0.75 to the
    // raw number would give -0.5, which is noon of the 30th.
    EXPECT_DOUBLE_EQ(DateAdd("h", 18, Variant::date(-1.25)).rawNumber(), 0.0);
    // A day later is 06:00 on day 0, so 0.25; plain -1.25 + 1 would give -0.25.
    EXPECT_DOUBLE_EQ(DateAdd("d", 1, Variant::date(-1.25)).rawNumber(), 0.25);
    // Both moments are at 06:00, one day apart, although the numbers differ by 1.5.
    EXPECT_EQ(DateDiff("h", Variant::date(-1.25), Variant::date(0.25)), 24);
}

// A leading four-digit number is the year. Otherwise the month comes first, so 05-07 is 7 May, and
// the day is read first only when the first number cannot be a month. The # marks are optional.
TEST(DateLiterals, MonthFirstAndOtherForms) {
    // Two-digit years split at 30: 29 is 2029 and 30 is 1930. A year and month alone mean the
    // first of that month, and a time alone gives just the fraction, so 2:30 PM is 14.5 / 24.
    const struct {
        const char* text;
        double serial;
    } cases[] = {
        {"#5-17-2006#", 38854},
        {"#5/17/2006#", 38854},
        {"#05-07-2006#", 38844},
        {"#2006-5-17#", 38854},
        {"#2006/05/17#", 38854},
        {"#11-21-2000#", serialOf(2000, 11, 21)},
        {"#17-5-2006#", 38854},  // no month 17: read day first
        {"#14:30:05#", (14 * 3600 + 30 * 60 + 5) / 86400.0},
        {"#9:05#", (9 * 60 + 5) / 1440.0},
        {"#5/17/2006 14:30#", 38854 + 14.5 / 24},
        {"2006-5-17 14:30:00", 38854 + 14.5 / 24},
        {"2006年5月17日", 38854},
        {"2:30 PM", 14.5 / 24},
        {"12:00 AM", 0},
        {"下午 2:30", 14.5 / 24},
        {"5-17-06", 38854},
        {"1-1-29", serialOf(2029, 1, 1)},
        {"1-1-30", serialOf(1930, 1, 1)},
        {"2006-5", serialOf(2006, 5, 1)},
        {" 2006-5-17 ", 38854},
    };
    for (const auto& c : cases) {
        // The start value is far from the expected ones, so a parse that returned true without
        // storing a serial would still fail below.
        double serial = -99999;
        EXPECT_TRUE(parseDateLiteral(QString::fromUtf8(c.text), &serial)) << c.text;
        // The tolerance of 1e-9 days is less than a tenth of a millisecond, enough for rounding in
        // the fraction and too small to hide a wrong second.
        EXPECT_NEAR(serial, c.serial, 1e-9) << c.text;
        EXPECT_NEAR(CDate(Variant(QString::fromUtf8(c.text))).rawNumber(), c.serial, 1e-9) << c.text;
    }
    // Text gets no rollover: 2006-2-30 is refused, while DateSerial carries such a day into March.
    // A fourth number and mixed separators are refused too, and IsDate must agree with the parser.
    for (const char* bad : {"", "abc", "2006-2-30", "13-13-2006", "25:00", "2006-5-17-1", "5-17/2006", "10:61"}) {
        double serial = 0;
        EXPECT_FALSE(parseDateLiteral(QString::fromUtf8(bad), &serial)) << bad;
        EXPECT_FALSE(IsDate(Variant(bad))) << bad;
    }
    EXPECT_RUNTIME_ERROR(13, CDate(Variant("abc")));
    EXPECT_RUNTIME_ERROR(94, CDate(Variant::null()));
    // Three million days are about 8213 years, which leads past the year 9999.
    EXPECT_RUNTIME_ERROR(6, CDate(Variant(3e6)));
    EXPECT_EQ(CDate(Variant(38854.5)), Variant::date(38854.5));
    EXPECT_EQ(dateLiteral(38854), "#5/17/2006#");
    EXPECT_EQ(dateLiteral(38854.75), "#5/17/2006 18:00:00#");
    EXPECT_EQ(dateLiteral(0.75), "#18:00:00#");
}

// DateSerial carries parts that lie outside the calendar: month 0 of 2006 is December 2005, and
// day 0 is the last day of the month before, so March 0 is 28 February.
TEST(DateConstruction, SerialsRollOver) {
    // TimeSerial carries past midnight as well: 25 hours is one day and an hour, 1 + 1/24. An hour
    // before zero is 1899-12-29 23:00, stored as -1 - 23/24 and not as -1/24.
    const struct {
        Variant result;
        double expected;
        const char* what;
    } cases[] = {
        {DateSerial(2006, 5, 17), 38854, "plain"},
        {DateSerial(2006, 13, 1), serialOf(2007, 1, 1), "month 13"},
        {DateSerial(2006, 0, 1), serialOf(2005, 12, 1), "month 0"},
        {DateSerial(2006, -1, 1), serialOf(2005, 11, 1), "month -1"},
        {DateSerial(2006, 3, 0), serialOf(2006, 2, 28), "day 0"},
        {DateSerial(2004, 2, 30), serialOf(2004, 3, 1), "day past the month"},
        {DateSerial(2006, 1, -1), serialOf(2005, 12, 30), "negative day"},
        {DateSerial(6, 1, 1), serialOf(2006, 1, 1), "two-digit year"},
        {DateSerial(99, 1, 1), serialOf(1999, 1, 1), "two-digit year 99"},
        {TimeSerial(14, 30, 0), 14.5 / 24, "time"},
        {TimeSerial(0, 90, 0), 1.5 / 24, "90 minutes"},
        {TimeSerial(25, 0, 0), 1 + 1.0 / 24, "25 hours"},
        {TimeSerial(-1, 0, 0), serialOf(1899, 12, 29, 23), "an hour before"},
        {DateValue(Variant("2006-5-17 14:30")), 38854, "DateValue"},
        {TimeValue(Variant("2006-5-17 14:30")), 14.5 / 24, "TimeValue"},
        {DateValue(Variant::date(-1.25)), -1, "DateValue before the base"},
        {TimeValue(Variant::date(-1.25)), 0.25, "TimeValue before the base"},
    };
    for (const auto& c : cases) {
        // The type needs its own check, as a plain number of the same value would pass the next
        // line.
        EXPECT_EQ(c.result.type(), VarType::Date) << c.what;
        EXPECT_NEAR(c.result.rawNumber(), c.expected, 1e-9) << c.what;
    }
    EXPECT_RUNTIME_ERROR(5, DateSerial(10000, 1, 1));
    // DateValue hands Null on, whereas Year raises 94 for it.
    EXPECT_TRUE(DateValue(Variant::null()).isNull());
}

TEST(DateParts, OfADateAndOfItsText) {
    const Variant d = dt(2006, 5, 17, 14, 30, 5);  // a Wednesday
    EXPECT_EQ(Year(d), 2006);
    EXPECT_EQ(Month(d), 5);
    EXPECT_EQ(Day(d), 17);
    EXPECT_EQ(Hour(d), 14);
    EXPECT_EQ(Minute(d), 30);
    EXPECT_EQ(Second(d), 5);
    // Sunday is day 1 by default, so Wednesday is 4.
    EXPECT_EQ(Weekday(d), 4);
    EXPECT_EQ(Weekday(d, 2), 3);  // Monday first
    EXPECT_EQ(Weekday(dt(2006, 5, 21)), 1);
    EXPECT_EQ(Year(Variant("2006-5-17")), 2006);
    EXPECT_EQ(Month(Variant("5-17-2006")), 5);
    EXPECT_EQ(DatePart("q", d), 2);
    // January to April of 2006 have 31 + 28 + 31 + 30 = 120 days, and 17 more make 137.
    EXPECT_EQ(DatePart("y", d), 137);
    // Week 1 is the one holding 1 January, and a new week starts on Sunday. 1 January 2006 was a
    // Sunday, so the 8th already opens week 2.
    EXPECT_EQ(DatePart("ww", dt(2006, 1, 1)), 1);
    EXPECT_EQ(DatePart("ww", dt(2006, 1, 8)), 2);
    EXPECT_EQ(MonthName(5), QString::fromUtf8("五月"));
    EXPECT_EQ(WeekdayName(1), QString::fromUtf8("星期日"));
    EXPECT_RUNTIME_ERROR(94, Year(Variant::null()));
    EXPECT_RUNTIME_ERROR(13, Month(Variant("abc")));
}

// Steps by month, quarter or year keep the day where the target month has it and otherwise take
// that month's last day: 31 January plus a month is 28 February in 2006 and 29 February in 2004.
// The time of day is kept.
TEST(DateArithmetic, DateAdd) {
    // "y" and "w" step by single days just like "d", and "ww" by seven. Minutes are "n", because
    // "m" means months.
    const struct {
        const char* interval;
        double number;
        Variant date;
        Variant expected;
    } cases[] = {
        {"m", 1, dt(2006, 1, 31), dt(2006, 2, 28)},
        {"m", -1, dt(2006, 3, 31), dt(2006, 2, 28)},
        {"m", 1, dt(2004, 1, 31, 8), dt(2004, 2, 29, 8)},
        {"yyyy", 1, dt(2004, 2, 29), dt(2005, 2, 28)},
        {"q", 1, dt(2006, 11, 30), dt(2007, 2, 28)},
        {"d", -1, dt(2006, 3, 1), dt(2006, 2, 28)},
        {"y", 1, dt(2006, 12, 31), dt(2007, 1, 1)},
        {"w", 1, dt(2006, 5, 20), dt(2006, 5, 21)},
        {"ww", 2, dt(2006, 5, 17), dt(2006, 5, 31)},
        {"h", 25, dt(2006, 5, 17, 23), dt(2006, 5, 19, 0)},
        {"n", 90, dt(2006, 5, 17, 23), dt(2006, 5, 18, 0, 30)},
        {"s", -1, dt(2006, 5, 17), dt(2006, 5, 16, 23, 59, 59)},
        {"D", 1.9, dt(2006, 5, 17), dt(2006, 5, 18)},  // the number's fraction is dropped
        {"d", 1, Variant("2006-5-17"), dt(2006, 5, 18)},
    };
    for (const auto& c : cases) {
        const Variant r = DateAdd(QString::fromLatin1(c.interval), c.number, c.date);
        EXPECT_EQ(r.type(), VarType::Date) << c.interval;
        EXPECT_NEAR(r.rawNumber(), c.expected.rawNumber(), 1e-9) << c.interval << " " << c.number;
    }
    EXPECT_TRUE(DateAdd("d", 1, Variant::null()).isNull());
    EXPECT_RUNTIME_ERROR(5, DateAdd("x", 1, dt(2006, 5, 17)));
    // 2006 + 8000 is the year 10006, past the last year a date can have.
    EXPECT_RUNTIME_ERROR(5, DateAdd("yyyy", 8000, dt(2006, 5, 17)));
}

// What counts is the boundaries between the two moments, not the time elapsed: 23:59 to 00:01 is
// one day although only two minutes pass. Swapping the dates turns the sign.
TEST(DateArithmetic, DateDiffCountsBoundariesCrossed) {
    // "w" counts full spans of seven days, so the 13 days from 17 to 30 May give 1. "ww" counts
    // week starts passed: Saturday to Sunday is 1, while Sunday to the Saturday six days later is
    // 0.
    const struct {
        const char* interval;
        Variant a, b;
        qint64 expected;
    } cases[] = {
        {"d", dt(2006, 5, 17, 23, 59), dt(2006, 5, 18, 0, 1), 1},
        {"d", dt(2006, 5, 18), dt(2006, 5, 17, 23), -1},
        {"d", dt(2006, 1, 1), dt(2006, 12, 31), 364},
        {"y", dt(2006, 1, 1), dt(2006, 1, 3), 2},
        {"yyyy", dt(2005, 12, 31), dt(2006, 1, 1), 1},
        {"yyyy", dt(2006, 1, 1), dt(2005, 12, 31), -1},
        {"m", dt(2006, 1, 31), dt(2006, 2, 1), 1},
        {"m", dt(2005, 11, 15), dt(2006, 2, 14), 3},
        {"q", dt(2006, 3, 31), dt(2006, 4, 1), 1},
        {"h", dt(2006, 5, 17, 10, 59), dt(2006, 5, 17, 11, 0), 1},
        {"n", dt(2006, 5, 17, 10, 0, 59), dt(2006, 5, 17, 10, 1, 0), 1},
        {"s", dt(2006, 5, 17), dt(2006, 5, 18), 86400},
        {"w", dt(2006, 5, 17), dt(2006, 5, 30), 1},
        {"w", dt(2006, 5, 30), dt(2006, 5, 17), -1},
        {"ww", dt(2006, 5, 20), dt(2006, 5, 21), 1},  // Saturday to Sunday
        {"ww", dt(2006, 5, 21), dt(2006, 5, 27), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateDiff(QString::fromLatin1(c.interval), c.a, c.b), c.expected)
            << c.interval << " " << CStr(c.a).toStdString() << " .. " << CStr(c.b).toStdString();
    EXPECT_EQ(DateDiff("ww", dt(2006, 5, 21), dt(2006, 5, 22), 2), 1);  // weeks from Monday
    EXPECT_EQ(DateDiff("d", Variant("5-17-2006"), Variant("2006-5-20")), 3);
    EXPECT_RUNTIME_ERROR(5, DateDiff("z", dt(2006, 5, 17), dt(2006, 5, 18)));
    // Null raises an error here, whereas DateAdd returns Null for a Null date.
    EXPECT_RUNTIME_ERROR(94, DateDiff("d", Variant::null(), dt(2006, 5, 18)));
}

TEST(Clock, NowDateTimeFollowTheSessionsClock) {
    // The 250 milliseconds show who keeps fractions: Timer must return them as .25, while Now and
    // Time drop them.
    const QDateTime fixed(QDate(2006, 5, 17), QTime(14, 30, 5, 250));
    RuntimeSession session;
    // The date functions take no session argument and read the clock of the current one, so the
    // session must be made current before they are called.
    const SessionHandle current(session);
    session.setClock([fixed] { return fixed; });
    EXPECT_EQ(currentDateTime(), fixed);
    EXPECT_DOUBLE_EQ(Now().rawNumber(), serialOf(2006, 5, 17, 14, 30, 5));  // whole seconds
    EXPECT_EQ(Date(), Variant::date(38854));
    EXPECT_DOUBLE_EQ(Time().rawNumber(), (14 * 3600 + 30 * 60 + 5) / 86400.0);
    EXPECT_DOUBLE_EQ(Timer(), 14 * 3600 + 30 * 60 + 5.25);
    EXPECT_EQ(Now().type(), VarType::Date);
    // Two numbers of a date text take the clock's year.
    EXPECT_EQ(CDate(Variant("5-20")), dt(2006, 5, 20));

    session.setClock(nullptr);  // an empty clock is the system clock again
    // Five seconds of slack cover the delay between the two readings on a busy machine.
    EXPECT_LE(std::abs(currentDateTime().secsTo(QDateTime::currentDateTime())), 5);
    session.setClock([fixed] { return fixed; });
    {
        RuntimeSession newer;
        EXPECT_EQ(currentDateTime(), fixed);  // built, it is not current yet
        const SessionHandle madeCurrent(newer);  // the current session's clock is the one read
        // The newer session was given no clock, so it reads the system time, which is not the
        // fixed moment in 2006.
        EXPECT_NE(currentDateTime(), fixed);
    }
    // Locals are destroyed in reverse order, so the inner handle went before its session, and the
    // outer session is current again.
    EXPECT_EQ(currentDateTime(), fixed);
}
