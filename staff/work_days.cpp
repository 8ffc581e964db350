#include "staff/work_days.h"

#include "documents/attendance_schedule.h"
#include "runtime/functions.h"

#include <QDate>

namespace biz {

using runtime::Variant;

int CountScheduledWorkDays(dao::Database& business, const QString& staffNo, const QString& year, const QString& month) {
    const QDate first(int(runtime::Val(Variant(year))), int(runtime::Val(Variant(month))), 1);
    if (!first.isValid()) return 0;
    auto staff = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot, 0,
                                        {Variant(staffNo)});
    if (staff->Eof()) return 0;
    auto scheme = business.OpenRecordset(QStringLiteral("Select * From KaoQinShiShu Where NameS = ?"), dao::dbOpenSnapshot,
                                         0, {staff->Value(QStringLiteral("KQ"))});
    if (scheme->Eof()) return 0;
    bool works[8] = {};
    for (int w = 1; w <= 7; ++w) {
        const Variant start = scheme->Value(scheduleStartField(w));
        const Variant end = scheme->Value(scheduleEndField(w));
        works[w] = !start.isNull() && !end.isNull() && !start.isEmpty() && !end.isEmpty() &&
                   start.toDate() != end.toDate();
    }
    int count = 0;
    for (QDate d = first; d.month() == first.month(); d = d.addDays(1))
        if (works[d.dayOfWeek() % 7 + 1]) ++count;
    return count;
}

}  // namespace biz
