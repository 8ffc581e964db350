#pragma once

#include <QString>

namespace biz {

// How many days of a month a staff member's attendance scheme makes working days: the staff
// manager's count over the business database (CountScheduledWorkDays). A year or month that
// forms no date raises 13.
int ScheduledWorkDays(const QString& staffNumber, const QString& year, const QString& month);

}  // namespace biz
