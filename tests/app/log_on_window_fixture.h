#pragma once
// A stand-in for the login dialog as the account policy sees it: the typed number and the count
// of attempts set by the test, the locks and the password changes asked for recorded. It hands
// its account checks over while it lives.

#include "app/account_policy.h"
#include "data/user_rights.h"
#include "tests/support/fresh_session.h"

#include <QStringList>
#include <functional>

namespace testsupport {

class RecordingLogOnWindow : public biz::LogOnWindow {
public:
    RecordingLogOnWindow() { testsupport::session().data().setLogOnChecks(&checks_); }
    ~RecordingLogOnWindow() override { testsupport::session().data().setLogOnChecks(nullptr); }

    QString typedNumber() const override { return number; }
    int attemptsWithNumber() const override { return attempts; }
    // "lock <number> <ticks>"
    void lockFor(int ticks, const QString& lockedNumber) override {
        calls << QStringLiteral("lock %1 %2").arg(lockedNumber).arg(ticks);
    }
    // "new password <number>"; `onNewPassword` stands for what the user does in the dialog.
    void askForNewPassword(const QString& forNumber) override {
        calls << QStringLiteral("new password %1").arg(forNumber);
        if (onNewPassword) onNewPassword(forNumber);
    }

    QString number;
    int attempts = 1;
    QStringList calls;
    std::function<void(const QString&)> onNewPassword;

private:
    biz::AccountPolicyChecks checks_{testsupport::session().data(), *this};
};

}  // namespace testsupport
