#pragma once
// The field checks of the service records: the attendance sheet (考勤单), the complaint (投诉单),
// the consultation (咨询单) and the supervision record (监理纪录).

#include "documents/field_check_protocol.h"

namespace biz {

// 考勤单. Every edit stamps the line with the moment of the edit (date and time rows), then the
// edited row is checked (a staff number or name fills the other, the departments and, for a
// number, 上班 before the midpoint of the member's working time today and 下班 after it; a
// department narrows both staff lists), and then the status follows from the member's scheme
// once date, clock kind, staff number and time are all filled.
CheckChain attendanceChain();
ChainForm attendanceForm();

// 投诉单: a known complaint number refills the bar from the complaint and opens the rows of its
// next stage; the handling row chooses between the second and the third stage.
CheckChain complaintChain();
// 咨询单: a known consultation number brings back its answer.
CheckChain consultationChain();
// 监理纪录: the contract must be a decoration project, and the record numbers of a contract run
// 1, 2, 3 without a gap.
CheckChain supervisionChain();

// The message box of a complaint bar whose last row is no stage row.
inline const QString kComplaintStageError = QStringLiteral("错误!存在于 Module2 的 Jiao4Yan4 (CODE) - JYSub_16");

}  // namespace biz
