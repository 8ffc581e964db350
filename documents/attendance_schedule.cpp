/*
 * Finds the middle of a staff member's working day by following the staff row to the scheme it
 * names and halving the span between today's two times; a lookup that finds nothing ends in a
 * plain 0.
 */
#include "documents/attendance_schedule.h"

#include "dao/dao.h"
#include "documents/doc_db.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"

namespace biz {

QString scheduleStartField(int weekday) { return QStringLiteral("Start") + QString::number(weekday); }
QString scheduleEndField(int weekday) { return QStringLiteral("End") + QString::number(weekday); }

runtime::Variant ScheduleMidTime(dao::Database& db, const QString& staffNo) {
    auto staff = db.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot, 0, {staffNo});
    if (staff->Eof()) return runtime::Variant(0);
    auto scheme = db.OpenRecordset(QStringLiteral("Select * From KaoQinShiShu Where NameS = ?"), dao::dbOpenSnapshot, 0,
                                   {staff->Value(QStringLiteral("KQ")).displayText()});
    if (scheme->Eof()) return runtime::Variant(0);
    const int weekday = runtime::Weekday(runtime::Date());
    const runtime::Variant start = scheme->Value(scheduleStartField(weekday));
    const runtime::Variant end = scheme->Value(scheduleEndField(weekday));
    // A day without one of its times has no working time to halve.
    if (start.isNull() || end.isNull() || start.isEmpty() || end.isEmpty()) return runtime::Variant(0);
    const double s = start.toDate();
    // Times count as fractions of a day: 9:00 (0.375) to 18:00 (0.75) gives 0.375 + 0.1875 =
    // 0.5625, which is 13:30.
    return runtime::Variant::date(s + (end.toDate() - s) / 2);
}

}  // namespace biz
