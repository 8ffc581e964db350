#pragma once

#include <QString>

namespace biz {

// How many days of a month a staff member's attendance scheme makes working days.
class ScheduledWorkDays {
public:
    virtual ~ScheduledWorkDays() = default;
    virtual int count(const QString& staffNumber, const QString& year, const QString& month) = 0;
};

// The staff manager's count over the business database (CountScheduledWorkDays); a year or month
// that forms no date raises 13.
class PlainScheduledWorkDays : public ScheduledWorkDays {
public:
    int count(const QString& staffNumber, const QString& year, const QString& month) override;
};

}  // namespace biz
