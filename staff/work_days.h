#pragma once
// The scheduled work days of a staff member in a month, by his attendance scheme: the days whose
// weekday has an end that differs from its start. The personal attendance statistics count them.

#include "dao/dao.h"

#include <QHash>
#include <QString>

namespace biz {

// The texts as the statistics hold them (a staff number, "2004", "2"); 0 when the staff member,
// his scheme or a valid month is missing. A weekday with an empty start or end does not count.
int CountScheduledWorkDays(dao::Database& business, const QString& staffNo, const QString& year, const QString& month);

// The same count for every staff member of one month, from one read of the staff and one of the
// schemes: for a list of many staff, where a read per staff member would cost more than the count.
class MonthWorkDays {
public:
    // As CountScheduledWorkDays(business, staffNo, year, month) answers.
    int count(const QString& staffNo) const;

private:
    friend MonthWorkDays CountScheduledWorkDaysForAll(dao::Database& business, const QString& year, const QString& month);
    QHash<QString, int> byStaff_;  // by the staff number's text key, the first staff row of each
};

MonthWorkDays CountScheduledWorkDaysForAll(dao::Database& business, const QString& year, const QString& month);

}  // namespace biz
