#pragma once
// The attendance reports over the monthly attendance sheets (KQD_Menu: one row per staff member
// and month, a mark per day cell Day1 to Day31): the sheet rows of a month (人员出勤纪录), the
// marks of a year in one line (企业考勤汇总) and one line per staff member of a month
// (个人考勤统计). The last two fill the attendance grid and copy it for printing.

#include <QString>
#include <QStringList>
#include <array>

namespace biz {

class QueryRun;

// The seven marks in the order they are counted and shown, with their count and rate captions.
struct AttendanceMark {
    QString mark;          // "迟到 ◎"
    QString countCaption;  // "迟到"
    QString rateCaption;   // "迟到％"
};
const std::array<AttendanceMark, 7>& attendanceMarks();

using MarkCounts = std::array<qint64, 7>;
// Adds 1 to the count of every mark the cell holds (a mark held twice counts once); true when it
// holds any.
bool countMarks(const QString& cell, MarkCounts& counts);
// Whether a day cell tells an attended day: on time, late, left early, or late and left early.
// The cell is compared without the blanks around it.
bool isAttendedDay(const QString& cell);

void runAttendanceRecord(QueryRun& run);
void runCompanyAttendanceSummary(QueryRun& run);
void runPersonalAttendanceStatistics(QueryRun& run);

}  // namespace biz
