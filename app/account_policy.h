#pragma once
// The account policy applied by the login dialog: the checks of a log-on and the timed
// lock-outs. The function-right check itself is CheckUserRight (data/user_rights.h).

#include "dao/dao.h"
#include "data/staff_account.h"
#include "data/user_rights.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace biz {

// The log-on checks CheckUserRight("SetupOn"/"SetupOff") asks of the login dialog loaded by
// loadLoginDialog (which hands them over).
LogOnChecks& loginAccountChecks();

// Timed lock-outs outlive the login dialog and a restart: each is kept with its end in the
// business database (table SysIniS, section "帐号锁定", key the user number).
// The end of the lock of this user number when one is in force now.
std::optional<QDateTime> accountLockEnd(const QString& number);
void storeAccountLock(const QString& number, const QDateTime& end);
void clearAccountLock(const QString& number);

}  // namespace biz
