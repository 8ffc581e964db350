#pragma once
// The monthly attendance posting (PostAttendance): every clock record of KQD_All not posted yet,
// whichever sheet it came from, goes into its staff member's month row of KQD_Menu and is marked
// posted. Each clock-out pairs with an unposted clock-in of the same staff number and name dated
// its own day or the day before (a night shift crosses midnight; an older clock-in is a forgotten
// clock-out's and stays unposted), one not paired yet first; the day text lands in the clock-in's
// day. A
// clock-out without such a partner waits for a later run. Incidents are written after the pairs,
// so an incident's text wins its day. One run is all or nothing: an error leaves KQD_All and
// KQD_Menu as they were and goes to the caller.

#include "documents/closing.h"

namespace biz {

void PostAttendance(dao::Database& business);

// What closing an attendance sheet runs.
class StaffAttendancePosting : public AttendancePosting {
public:
    void postAttendance(dao::Database& business) override { PostAttendance(business); }
};

}  // namespace biz
