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

// What the account policy asks of the log-in window whose attempt it judges. The login dialog
// implements it.
class LogOnWindow {
public:
    virtual ~LogOnWindow() = default;
    // The user number typed for the attempt.
    virtual QString typedNumber() const = 0;
    // The consecutive attempts with that number, this one included.
    virtual int attemptsWithNumber() const = 0;
    // Locks the window against `number` for `ticks` two-second ticks.
    virtual void lockFor(int ticks, const QString& number) = 0;
    // The password change the account must make now, shown modally; returns once it is closed,
    // whether or not the password was changed.
    virtual void askForNewPassword(const QString& number) = 0;
};

// The log-on checks CheckUserRight("SetupOn"/"SetupOff") runs for the attempts in one log-in
// window; the login dialog hands its own over when it is loaded (setLogOnChecks).
class AccountPolicyChecks : public LogOnChecks {
public:
    AccountPolicyChecks(DataSession& data, LogOnWindow& window) : data_(data), window_(window) {}
    bool admitTypedAccount() override;
    void countFailedAttempt() override;

private:
    DataSession& data_;
    LogOnWindow& window_;
};

// Timed lock-outs outlive the login dialog and a restart: each is kept with its end in the
// business database (table SysIniS, section "帐号锁定", key the user number).
// The end of the lock of this user number when one is in force now.
std::optional<QDateTime> accountLockEnd(const DataSession& data, const QString& number);
void storeAccountLock(const DataSession& data, const QString& number, const QDateTime& end);
void clearAccountLock(const DataSession& data, const QString& number);

}  // namespace biz
