#pragma once
// The scheduled work days of a staff member in a month, by his attendance scheme: the days whose
// weekday has an end that differs from its start. The personal attendance statistics count them.

#include "dao/dao.h"

#include <QString>

namespace biz {

// The texts as the statistics hold them (a staff number, "2004", "2"); 0 when the staff member,
// his scheme or a valid month is missing. A weekday with an empty start or end does not count.
int CountScheduledWorkDays(dao::Database& business, const QString& staffNo, const QString& year, const QString& month);

}  // namespace biz
