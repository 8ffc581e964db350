#include "staff/attendance_posting.h"

#include <QtGlobal>

namespace biz {

void AttendancePostingStandIn::postAttendance(dao::Database& business) {
    auto rs = business.OpenRecordset(QStringLiteral("Select Count(*) From KQD_All Where Value = False"), dao::dbOpenSnapshot);
    qInfo("attendance: %s clock records wait for the monthly attendance posting, which is not in this build",
          qUtf8Printable(rs->Fields(0).Value().displayText()));
}

}  // namespace biz
