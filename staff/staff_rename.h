#pragma once
// Changing a staff member's number (his log-on id): the new number's checks, and the number
// carried along wherever it names him as a member or as the logged-on user.

#include "dao/dao.h"

#include <QString>

namespace biz {

// "确定" of the rename dialog: the typed number is trimmed and cut to 20 characters; an empty one,
// one with "'" and one a row already has are refused with a message (title "用户管理器"), as is
// a member who has gone. Otherwise his row, his department memberships and, when he is the
// logged-on user, `currentUser` take the new number, all in one transaction. True when renamed.
bool renameStaff(dao::Database& business, const QString& number, const QString& typed, QString& currentUser);

struct AuditFlags {
    bool noAudit = true;   // SH1 "不审核"
    bool audit = false;    // SH2 "审核下列事件"
    bool events[3] = {};   // SH3 to SH5
};
// The stored flags; the design state when the row is missing. Both options are clear when both
// fields are "0"; a yes in SH2 wins.
AuditFlags loadAuditFlags(dao::Database& business, const QString& number);
// False (nothing written) when the row is missing.
bool saveAuditFlags(dao::Database& business, const QString& number, const AuditFlags& flags);

}  // namespace biz
