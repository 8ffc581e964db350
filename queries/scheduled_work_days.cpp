#include "queries/scheduled_work_days.h"

#include "data/databases.h"
#include "runtime/functions.h"
#include "staff/work_days.h"

#include <QDate>

namespace biz {

int ScheduledWorkDays(const QString& staffNumber, const QString& year, const QString& month) {
    bool yearOk = false, monthOk = false;
    const int y = runtime::Trim(year).toInt(&yearOk);
    const int m = runtime::Trim(month).toInt(&monthOk);
    if (!yearOk || !monthOk || !QDate(y, m, 1).isValid()) runtime::raise(13);
    return CountScheduledWorkDays(*requireDatabase(QStringLiteral(".\\DataVOV.mdb")), staffNumber, year, month);
}

}  // namespace biz
