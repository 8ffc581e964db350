#pragma once
// The login dialog: asks for a user number and a password, checks them against the staff table
// under the account policy and tells its caller whether a user is now logged in. It counts the
// attempts of each number apart (another number typed in between does not start a number's count
// again) and, while the policy locks it, counts the lock down.

#include "app/account_policy.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace biz {

class Session;

class LoginDialog : public QDialog, public LogOnWindow {
    Q_OBJECT
public:
    explicit LoginDialog(Session& session, QWidget* parent = nullptr);
    ~LoginDialog() override;

    // The account policy's checks of this dialog's attempts.
    AccountPolicyChecks& accountChecks() { return accountChecks_; }

    // LogOnWindow
    QString typedNumber() const override;
    int attemptsWithNumber() const override { return attempts_.value(typedNumber()); }
    void lockFor(int ticks, const QString& number) override { startLock(ticks, number); }
    void askForNewPassword(const QString& number) override;

    // The showing that just ended logged a user in.
    bool loggedIn() const { return loggedIn_; }
    // Only the next showing decides: a log-in of an earlier one no longer counts.
    void forgetLogIn() { loggedIn_ = false; }

    // What tests read and press of the controls.
    struct Probe {
        QLabel* const* fieldLabels;
        QLineEdit* userName;
        QLineEdit* password;
        QPushButton* ok;
        QPushButton* cancel;
        QFrame* lockLine;
        QLabel* const* lockTexts;
        QProgressBar* lockProgress;
        QTimer* lockTimer;  // 2000 ms; runs while the dialog is locked
        LoginDialog* window;

        bool& loggedIn() const { return window->loggedIn_; }
        int& attempts(const QString& number) const { return window->attempts_[number]; }
        qint16 lockTicksDone() const { return window->lockTicksDone_; }
        int lockTicks() const { return window->lockTicks_; }
    };
    Probe probe() {
        return {fieldLabels_, userName_, password_, ok_, cancel_, lockLine_, lockTexts_, lockProgress_, lockTimer_, this};
    }

    // The window's height as the layout gives it: 1850 twips, 2460 while locked.
    int heightTwips() const { return heightTwips_; }
    bool isLocked() const;
    // Empties the password box, so that the next showing asks for it anew.
    void clearPassword();

    // Event handlers.
    void cmdOK_Click();
    void cmdCancel_Click();
    void Timer1_Timer();

    // Locks the dialog for `ticks` two-second ticks: inputs and buttons disabled, the lock strip
    // shown, the countdown started. `number` is the user number whose lock this is.
    void startLock(int ticks, const QString& number);

    // The closing request before the dialog is unloaded: refused (false) while locked; otherwise
    // the number of a good log-in is stored as the one proposed at the next start.
    bool queryUnload();

    // Esc: 取消, unless the dialog is locked.
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* fieldLabels_[2] = {};
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QFrame* lockLine_ = nullptr;
    QLabel* lockTexts_[3] = {};
    QProgressBar* lockProgress_ = nullptr;
    QTimer* lockTimer_ = nullptr;  // 2000 ms; runs while the dialog is locked

    // Kept while the dialog stays loaded.
    bool loggedIn_ = false;
    // Per user number as typed: the attempts since its last good log-in, the one being judged
    // included. Only the exact number can log in to an account, so a number counts for its account.
    QHash<QString, int> attempts_;
    qint16 lockTicksDone_ = 0;  // two-second ticks of the running lock-out countdown
    int lockTicks_ = 0;         // the lock length in ticks

    void setHeightTwips(int twips);
    void place(QWidget* w, int left, int top, int width, int height);
    void attempt();

    Session& session_;
    int heightTwips_ = 0;
    QString lockedNumber_;
    AccountPolicyChecks accountChecks_;
};

// The loaded login dialog, or nullptr.
LoginDialog* loginDialog(Session& session);
// The loaded login dialog; loads it first when it is not loaded (the load proposes the number of
// the last good log-in).
LoginDialog* loadLoginDialog(Session& session);
// Unloads the login dialog after its closing request; false when the request was refused.
// loginDialog() is empty at once; the dialog is deleted once control is back in the event loop.
bool unloadLoginDialog(Session& session);

// Shows the dialog modally and returns once the showing has ended. Tests put a script in the
// place of the user (Session::setLoginModalRunner).
void showLoginModal(Session& session, LoginDialog& dialog);

}  // namespace biz
