/*
 * Guards the staff work-day counts with a check of the year and month, so that text forming no
 * month raises 13 before any counting starts.
 */
#include "queries/scheduled_work_days.h"

#include "runtime/functions.h"
#include "staff/work_days.h"

#include <QDate>

namespace biz {

namespace {

void requireMonth(const QString& year, const QString& month) {
    bool yearOk = false, monthOk = false;
    const int y = runtime::Trim(year).toInt(&yearOk);
    const int m = runtime::Trim(month).toInt(&monthOk);
    // Month 13 parses as a number but has no valid first day, so it raises 13 just as unreadable
    // text does.
    if (!yearOk || !monthOk || !QDate(y, m, 1).isValid()) runtime::raise(13);
}

}  // namespace

int ScheduledWorkDays(dao::Database& business, const QString& staffNumber, const QString& year, const QString& month) {
    requireMonth(year, month);
    return CountScheduledWorkDays(business, staffNumber, year, month);
}

std::function<int(const QString& staffNumber)> ScheduledWorkDaysForAll(dao::Database& business, const QString& year,
                                                                        const QString& month) {
    requireMonth(year, month);
    // The whole month is counted once, while the closure is made, not at each call.
    return [days = CountScheduledWorkDaysForAll(business, year, month)](const QString& staffNumber) {
        return days.count(staffNumber);
    };
}

}  // namespace biz
