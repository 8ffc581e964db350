#pragma once
// The monthly attendance posting that closing an attendance sheet runs. The monthly sheet is not
// in this build yet: this stand-in leaves every clock record unposted (Value false), so that the
// first real run takes them all up, and logs how many wait.

#include "documents/closing.h"

namespace biz {

class AttendancePostingStandIn : public AttendancePosting {
public:
    void postAttendance(dao::Database& business) override;
};

}  // namespace biz
