#pragma once
// The login dialog's side of the rights check (data/user_rights.h), which the data part holds
// while the dialog is loaded.

namespace biz {

// What CheckUserRight asks of the login dialog. Without a login dialog the session's do-nothing
// one refuses "SetupOn" and counts nothing.
class LogOnChecks {
public:
    virtual ~LogOnChecks() = default;
    // "SetupOn": the account checks for the typed number; false when refused.
    virtual bool admitTypedAccount() = 0;
    // "SetupOff": a failed attempt counted towards the lock-out.
    virtual void countFailedAttempt() = 0;
};

}  // namespace biz
