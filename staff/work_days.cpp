/*
 * Counts the days of a month on which an attendance scheme has work. A scheme row is reduced to a
 * mask of working weekdays, and the mask is then laid over the days of the month; the single count
 * and the count for all staff share both steps, so they agree. The single count goes from the
 * staff row to its scheme, while the other counts each scheme name once and then hands the result
 * to the staff who use it. Whatever is missing gives 0, which a caller cannot tell from a month
 * without work.
 */
#include "staff/work_days.h"

#include "documents/attendance_schedule.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QDate>

namespace biz {

using runtime::Variant;

namespace {

// The month's first day, invalid when the texts form none.
QDate firstDayOf(const QString& year, const QString& month) {
    // "2004" and "2" give 1 February 2004; a month such as 13 gives an invalid date, which both
    // counts check for.
    return QDate(int(runtime::Val(Variant(year))), int(runtime::Val(Variant(month))), 1);
}

// Which weekdays (1 Sunday .. 7 Saturday) a scheme row makes working days, as bits.
unsigned workingWeekdays(dao::Recordset& scheme) {
    // Bit w stands for weekday w and bit 0 stays unused: Monday to Friday is bits 2 to 6, or 124.
    unsigned works = 0;
    for (int w = 1; w <= 7; ++w) {
        const Variant start = scheme.Value(scheduleStartField(w));
        const Variant end = scheme.Value(scheduleEndField(w));
        if (!start.isNull() && !end.isNull() && !start.isEmpty() && !end.isEmpty() && start.toDate() != end.toDate())
            works |= 1u << w;
    }
    return works;
}

// The first day must be valid: adding days to an invalid QDate leaves it invalid, its month stays
// 0 and the loop would not end. With Monday to Friday set, February 2004 has 29 days from a Sunday
// on and gives 20.
int daysOn(unsigned works, const QDate& first) {
    int count = 0;
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 1, Monday into 2 and
    // Saturday into 7, as the mask has them.
    for (QDate d = first; d.month() == first.month(); d = d.addDays(1))
        if (works & (1u << (d.dayOfWeek() % 7 + 1))) ++count;
    return count;
}

}  // namespace

int CountScheduledWorkDays(dao::Database& business, const QString& staffNo, const QString& year, const QString& month) {
    const QDate first = firstDayOf(year, month);
    if (!first.isValid()) return 0;
    auto staff = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot, 0,
                                        {Variant(staffNo)});
    if (staff->Eof()) return 0;
    auto scheme = business.OpenRecordset(QStringLiteral("Select * From KaoQinShiShu Where NameS = ?"), dao::dbOpenSnapshot,
                                         0, {staff->Value(QStringLiteral("KQ"))});
    if (scheme->Eof()) return 0;
    return daysOn(workingWeekdays(*scheme), first);
}

// The number must pass through the same TextKey as the stored keys, or equal numbers could miss
// each other.
int MonthWorkDays::count(const QString& staffNo) const { return byStaff_.value(dao::TextKey(staffNo), 0); }

MonthWorkDays CountScheduledWorkDaysForAll(dao::Database& business, const QString& year, const QString& month) {
    MonthWorkDays result;
    const QDate first = firstDayOf(year, month);
    if (!first.isValid()) return result;
    // Texts match as the database compares them and the first row of a name answers, as the
    // single count's lookups do; a Null name matches nothing.
    QHash<QString, int> bySchemeName;
    auto schemes = business.OpenRecordset(QStringLiteral("Select * From KaoQinShiShu"), dao::dbOpenSnapshot);
    for (; !schemes->Eof(); schemes->MoveNext()) {
        const Variant name = schemes->Value(QStringLiteral("NameS"));
        if (name.isNull()) continue;
        const QString key = dao::TextKey(runtime::CStr(name));
        if (!bySchemeName.contains(key)) bySchemeName.insert(key, daysOn(workingWeekdays(*schemes), first));
    }
    auto staff = business.OpenRecordset(QStringLiteral("Select T20, KQ From Zhi2Yuan2"), dao::dbOpenSnapshot);
    for (; !staff->Eof(); staff->MoveNext()) {
        const Variant number = staff->Value(field::staffNumber);
        if (number.isNull()) continue;
        const QString key = dao::TextKey(runtime::CStr(number));
        // The first row of a number decides even when its scheme is Null and it counts 0; a later
        // duplicate does not fill it in.
        if (result.byStaff_.contains(key)) continue;
        const Variant scheme = staff->Value(QStringLiteral("KQ"));
        result.byStaff_.insert(key, scheme.isNull() ? 0 : bySchemeName.value(dao::TextKey(runtime::CStr(scheme)), 0));
    }
    return result;
}

}  // namespace biz
