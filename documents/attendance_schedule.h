#pragma once
// The working time of a staff member's attendance scheme: the scheme named by the member's KQ
// (Zhi2Yuan2) in KaoQinShiShu, with a start and an end per weekday (Start1/End1 Sunday ...
// Start7/End7 Saturday). The attendance check and the card reader decide clock-in against
// clock-out by its midpoint; the staff manager's attendance rules read the same scheme.

#include "runtime/variant.h"

#include <QString>

namespace dao {
class Database;
}

namespace biz {

// The midpoint of the staff member's working time today (weekday from the program's clock):
// Start + (End - Start) / 2 as a date/time value. 0 when the staff number, its scheme or one of
// the day's two times is missing. Reads the business database; its errors go to the caller.
runtime::Variant ScheduleMidTime(dao::Database& business, const QString& staffNo);

// The names of the start and end fields of a weekday (1 = Sunday ... 7 = Saturday): "Start2",
// "End2" for a Monday.
QString scheduleStartField(int weekday);
QString scheduleEndField(int weekday);

}  // namespace biz
