#pragma once
// The gate for who may work and what they may do: the account policy applied by the login
// dialog, and the function-right check asked by every command that is subject to rights.

#include "dao/dao.h"
#include "staff/staff_account.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace biz {

// "SetupOn": after a correct password, the account checks for the number typed in the login
// dialog (disabled, expiry, log-on hours, forced password change); false when refused.
// "SetupOff": after a failed attempt, counts towards the lock-out (a timed lock of the login
// dialog, or the account disabled and the program ended); always false.
// Any other text: a right name; true when the current user's group holds it, otherwise the
// rights warning is shown (no message when the current user has no staff record).
bool CheckUserRight(const QString& text);

// True when the rights list ("零售查询;查询;") holds the name as a whole item: an occurrence that
// starts the list or follows a ";" and is followed at once by ";". Exact, case included.
bool rightsListHolds(const QString& rightsList, const QString& name);

// Timed lock-outs outlive the login dialog and a restart: each is kept with its end in the
// business database (table SysIniS, section "帐号锁定", key the user number).
// The end of the lock of this user number when one is in force now.
std::optional<QDateTime> accountLockEnd(const QString& number);
void storeAccountLock(const QString& number, const QDateTime& end);
void clearAccountLock(const QString& number);

}  // namespace biz
