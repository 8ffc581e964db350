#pragma once
// The gate for what a user may do: the function-right check asked by every command that is
// subject to rights. The same entry runs the log-on checks of the login dialog, which sets them on
// the session when it is loaded (LogOnChecks).

#include "data/log_on_checks.h"

#include <QString>

namespace biz {

class DataSession;

// "SetupOn": after a correct password, the account checks for the number typed in the login
// dialog (disabled, expiry, log-on hours, forced password change); false when refused.
// "SetupOff": after a failed attempt, counts towards the lock-out (a timed lock of the login
// dialog, or the account disabled and the program ended); always false.
// Any other text: a right name; true when the current user's group holds it, otherwise the
// rights warning is shown (no message when the current user has no staff record).
bool CheckUserRight(DataSession& data, const QString& text);

// True when the rights list ("零售查询;查询;") holds the name as a whole item: an occurrence that
// starts the list or follows a ";" and is followed at once by ";". Exact, case included.
bool rightsListHolds(const QString& rightsList, const QString& name);

}  // namespace biz
