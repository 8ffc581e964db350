#pragma once

#include <QString>

#include <functional>

namespace dao {
class Database;
}

namespace biz {

// How many days of a month a staff member's attendance scheme makes working days: the staff
// manager's count over the business database (CountScheduledWorkDays). A year or month that
// forms no date raises 13.
int ScheduledWorkDays(dao::Database& business, const QString& staffNumber, const QString& year, const QString& month);

// The same count for every staff member of one month, the business read once: the answer for a
// staff number is what ScheduledWorkDays gives. Raises 13 as ScheduledWorkDays does.
std::function<int(const QString& staffNumber)> ScheduledWorkDaysForAll(dao::Database& business, const QString& year,
                                                                        const QString& month);

}  // namespace biz
