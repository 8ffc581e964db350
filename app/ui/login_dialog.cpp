/*
 * Turns a typed staff number and password into a log-in, a refusal or a timed lock. A press of OK
 * first looks for a stored lock, then counts the attempt, compares the staff rows and runs the
 * SetupOn or SetupOff right check to match the outcome. The attempt is counted before those checks
 * because the account policy can read the typed number and its count back from the dialog, and can
 * lock it through startLock(). While the lock timer runs, the dialog can be neither cancelled nor
 * unloaded. The free functions keep a single loaded dialog per session and register its checks
 * when it is loaded.
 */
#include "app/ui/login_dialog.h"

#include "app/account_policy.h"
#include "app/session.h"
#include "data/app_state.h"
#include "data/data_session.h"
#include "data/databases.h"
#include "data/settings.h"
#include "data/user_rights.h"
#include "platform/ui/grid_common.h"
#include "platform/ui/unload.h"
#include "platform/platform.h"
#include "runtime/clock.h"
#include "runtime/functions.h"
#include "runtime/secret.h"
#include "schema/field_codes.h"
#include "staff/ui/password_change_dialog.h"

#include <QEvent>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace biz {

using runtime::Variant;

namespace {

// Section and key together find the stored number, so changing either text loses the number
// remembered so far.
const QString kLastUserSection = QStringLiteral("系统临时数据");
const QString kLastUserKey = QStringLiteral("登陆用户编号");

// Both heights include the 375 twips of kFrameTwips. The normal one leaves 1850 - 375 = 1475 twips
// of client area, which ends above the lock line at 1575. The locked one leaves 2460 - 375 = 2085,
// exactly where the progress bar ends (1950 + 135).
const int kNormalHeight = 1850;
const int kLockedHeight = 2460;
// The client area is the window's height less its caption and borders.
const int kFrameTwips = 375;
const int kClientWidth = 3765;

}  // namespace

// The lock strip is built with the other controls and stays in place; the normal height merely
// cuts it off, so locking needs only a taller window.
LoginDialog::LoginDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), accountChecks_(session.data(), *this) {
    setWindowTitle(QStringLiteral("登录"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QFont f = font();
    f.setPointSize(9);
    setFont(f);

    fieldLabels_[0] = new QLabel(QStringLiteral("用户编号(&U)："), this);
    userName_ = new QLineEdit(this);
    fieldLabels_[0]->setBuddy(userName_);
    fieldLabels_[1] = new QLabel(QStringLiteral("密码(&P)："), this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    fieldLabels_[1]->setBuddy(password_);
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    lockLine_ = new QFrame(this);
    lockLine_->setFrameShape(QFrame::HLine);
    lockLine_->setStyleSheet(QStringLiteral("color: red; background-color: red;"));
    lockTexts_[0] = new QLabel(QStringLiteral("帐号被锁定，请在"), this);
    lockTexts_[1] = new QLabel(QStringLiteral(" "), this);
    lockTexts_[1]->setAlignment(Qt::AlignCenter);
    lockTexts_[2] = new QLabel(QStringLiteral("分钟后重新登录"), this);
    lockProgress_ = new QProgressBar(this);
    lockProgress_->setTextVisible(false);
    lockProgress_->setRange(0, 100);
    lockProgress_->setValue(0);
    lockTimer_ = new QTimer(this);
    // One tick is two seconds everywhere: a lock of 60 ticks lasts 120 seconds. The conversions in
    // cmdOK_Click() and Timer1_Timer() depend on this interval.
    lockTimer_->setInterval(2000);

    place(fieldLabels_[0], 105, 150, 1215, 270);
    place(userName_, 1320, 150, 2295, 270);
    place(fieldLabels_[1], 105, 540, 1200, 270);
    place(password_, 1305, 525, 2325, 270);
    place(ok_, 495, 1020, 1140, 360);
    place(cancel_, 2100, 1020, 1140, 360);
    place(lockLine_, 330, 1590 - 15, 3345 - 330, 30);
    place(lockTexts_[0], 180, 1680, 1620, 255);
    place(lockTexts_[1], 1800, 1680, 315, 255);
    place(lockTexts_[2], 2160, 1680, 1500, 255);
    place(lockProgress_, 0, 1950, 3765, 135);

    connect(ok_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(lockTimer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // Load.
    setHeightTwips(kNormalHeight);
    try {
        if (const auto last = ReadSetting(session_.data(), kLastUserSection, kLastUserKey)) {
            userName_->setText(*last);
        }
    } catch (const std::runtime_error&) {
        // Without the settings row no number is proposed.
    }
}

// unloadLoginDialog() empties the session's pointer before the object is deleted, and a new dialog
// may be loaded in between. The comparison keeps the old dialog from removing the new one's
// checks.
LoginDialog::~LoginDialog() {
    // The loaded dialog's checks go with it: "SetupOn" then refuses, as without a dialog.
    if (session_.app().loginDialog() == this) session_.data().setLogOnChecks(nullptr);
}

QString LoginDialog::typedNumber() const { return userName_->text(); }

void LoginDialog::askForNewPassword(const QString& number) { showPasswordChangeDialog(session_.data(), number); }

void LoginDialog::clearPassword() { password_->clear(); }

// Takes twips, 1/1440 inch each, so the layout follows the screen's resolution: at 96 dpi a width
// of 1140 twips is 76 pixels.
void LoginDialog::place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::twipsToPixelsX(this, left), platform::twipsToPixelsY(this, top),
                   platform::twipsToPixelsX(this, width), platform::twipsToPixelsY(this, height));
}

void LoginDialog::setHeightTwips(int twips) {
    heightTwips_ = twips;
    setFixedSize(platform::twipsToPixelsX(this, kClientWidth),
                 platform::twipsToPixelsY(this, twips - kFrameTwips));
}

bool LoginDialog::isLocked() const { return lockTimer_->isActive(); }

// Every activation puts the cursor in the password box, since the number is usually proposed
// already.
bool LoginDialog::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) password_->setFocus();
    return QDialog::event(e);
}

void LoginDialog::cmdOK_Click() {
    const QString number = userName_->text();
    const QString password = password_->text();

    // A lock that a failed series left on this number holds across restarts of the program:
    // no attempt is judged until it ends.
    if (const auto end = accountLockEnd(session_.data(), number)) {
        // At least one second is assumed, so a lock that ends this very moment still gives a valid
        // countdown. Minutes and ticks are both rounded up: 61 seconds are announced as (61 + 59)
        // / 60 = 2 minutes and counted as (61 + 1) / 2 = 31 ticks.
        const qint64 seconds = std::max<qint64>(1, runtime::currentDateTime().secsTo(*end));
        platform::MsgBox(QStringLiteral("登录失败。此帐号被锁定") +
                             QString::number((seconds + 59) / 60) +
                             QStringLiteral(" 分钟，请在系统解除锁定后重新登录 。"),
                         platform::vbOKOnly | platform::vbInformation, QStringLiteral("登录消息"));
        startLock(int((seconds + 1) / 2), number);
        return;
    }

    // Counted for the number alone: trying other numbers in between gains no fresh tries.
    ++attempts_[number];

    bool good = false;
    if (auto rs = openStaffRecord(session_.data(), number)) {
        // Rows with the same number (the database finds them whatever their case) are tried in
        // turn; the exact number and the password decide.
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant t20 = rs->Value(field::staffNumber);
            // The exact comparison here is what makes the number case-sensitive, as the lookup
            // itself is not. Rows without a number are passed over.
            if (t20.isNull() || runtime::CStr(t20) != number) continue;
            const Variant stored = rs->Value(QStringLiteral("PasswordS"));
            if (!staffPasswordMatches(stored, password)) continue;
            good = true;
            // The name is set as soon as the password matches, but the number only after the
            // SetupOn check has agreed.
            session_.data().state().userName = runtime::CStr(runtime::Nz(rs->Value(field::staffName),
                                                                         Variant(QString())));
            if (runtime::secretNeedsRehash(runtime::CStr(stored))) {
                // A password of an older database (in the clear, or hashed in an older form or
                // with fewer iterations) is kept as it is until its first good log-in; from then
                // on its hash in the current form is stored.
                try {
                    rs->Edit();
                    rs->SetValue(QStringLiteral("PasswordS"), Variant(runtime::hashSecret(password)));
                    rs->Update();
                } catch (const std::runtime_error&) {
                    // A failed rewrite must not spoil the log-in: the pending edit is dropped, the
                    // old stored password stays, and the next good log-in tries again.
                    if (rs->EditMode() != dao::dbEditNone) rs->CancelUpdate();
                }
            }
            break;
        }
        rs->Close();
    }

    if (good) {
        // The count is dropped before SetupOn runs, so attemptsWithNumber() already gives 0 for
        // this number during that check.
        attempts_.remove(number);
        hide();
        // Hiding the dialog has already ended a modal showing. When the right is refused, the
        // caller therefore gets control back with loggedIn() false.
        if (!CheckUserRight(session_.data(), QStringLiteral("SetupOn"))) {
            loggedIn_ = false;
            return;
        }
        session_.data().state().userNumber = number;
        loggedIn_ = true;
        done(QDialog::Accepted);
        return;
    }

    loggedIn_ = false;
    platform::MsgBox(QStringLiteral("系统无法让您登陆。请确定您的编号无误后再次输入密码。编号与密码\r"
                                    "必须使用正确的大小写。请确定是否因疏忽按下了 Caps Lock "),
                     platform::vbOKOnly | platform::vbExclamation, QStringLiteral("登录"));
    password_->setFocus();
    password_->selectAll();
    // Runs last, after the message and with the failed attempt counted, so a lock started by this
    // check finds the dialog in its final state.
    CheckUserRight(session_.data(), QStringLiteral("SetupOff"));
}

void LoginDialog::cmdCancel_Click() {
    loggedIn_ = false;
    // Calls done() directly: reject() is overridden to come here, so calling it would recurse
    // without end.
    QDialog::done(QDialog::Rejected);
}

void LoginDialog::startLock(int ticks, const QString& number) {
    lockedNumber_ = number;
    // At least one tick, because the countdown ends by equality after the first increment and
    // would miss a length of 0.
    lockTicks_ = std::max(1, ticks);
    lockTicksDone_ = 0;
    setHeightTwips(kLockedHeight);
    lockProgress_->setRange(0, lockTicks_);
    lockProgress_->setValue(0);
    lockTexts_[1]->setText(QStringLiteral(" "));
    userName_->setEnabled(false);
    password_->setEnabled(false);
    cancel_->setEnabled(false);
    ok_->setEnabled(false);
    lockTimer_->start();
}

void LoginDialog::Timer1_Timer() {
    lockTicksDone_ = qint16(lockTicksDone_ + 1);
    // Thirty ticks make a minute, and a started minute counts in full. With 60 ticks the label
    // shows 59 / 30 + 1 = 2 after the first tick, still 2 after the 30th, and 1 from the 31st on.
    lockTexts_[1]->setText(QString::number((lockTicks_ - lockTicksDone_) / 30 + 1));
    lockProgress_->setValue(std::min<int>(lockTicksDone_, lockProgress_->maximum()));
    if (lockTicksDone_ != lockTicks_) return;
    lockTimer_->stop();
    userName_->setEnabled(true);
    password_->setEnabled(true);
    cancel_->setEnabled(true);
    ok_->setEnabled(true);
    setHeightTwips(kNormalHeight);
    lockTexts_[1]->setText(QString());
    lockTicksDone_ = 0;
    // Clears the lock of the number handed to startLock(), not of whatever the box contains. The
    // timer is stopped by now, so isLocked() is already false.
    clearAccountLock(session_.data(), lockedNumber_);
    lockedNumber_.clear();
}

bool LoginDialog::queryUnload() {
    if (isLocked()) return false;
    if (loggedIn_) {
        try {
            // The number is written only where the setting already exists; no new row is created
            // for it.
            if (ReadSetting(session_.data(), kLastUserSection, kLastUserKey))
                WriteSetting(session_.data(), kLastUserSection, kLastUserKey, userName_->text());
        } catch (const std::runtime_error&) {
            // Remembering the number is a convenience; the log-on stands without it.
        }
    }
    return true;
}

void LoginDialog::closeEvent(QCloseEvent* e) {
    // Checked here as well as in reject(), so that closing by the title bar is refused before Qt's
    // own handling, which would call reject() for a visible dialog.
    if (isLocked()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void LoginDialog::reject() {
    if (isLocked()) return;
    cmdCancel_Click();
}

LoginDialog* loginDialog(Session& session) { return session.app().loginDialog().data(); }

LoginDialog* loadLoginDialog(Session& session) {
    QPointer<LoginDialog>& loaded = session.app().loginDialog();
    if (!loaded) loaded = new LoginDialog(session);
    // Registered on every call, also when the dialog was loaded before, so the checks in force are
    // always those of the loaded dialog.
    session.data().setLogOnChecks(&loaded->accountChecks());
    return loaded.data();
}

bool unloadLoginDialog(Session& session) {
    LoginDialog* dialog = session.app().loginDialog().data();
    if (!dialog) return true;
    // A refusal leaves the pointer and the registered checks untouched, so a running lock goes on
    // in the same dialog.
    if (!dialog->queryUnload()) return false;
    session.data().setLogOnChecks(nullptr);
    platform::unloadLater(session.app().loginDialog());
    return true;
}

void showLoginModal(Session& session, LoginDialog& dialog) {
    // An installed runner replaces the event loop of exec(); the caller reads the outcome from
    // loggedIn(), not from a return value.
    if (const LoginModalRunner& runner = session.app().loginModalRunner())
        runner(dialog);
    else
        dialog.exec();
}

}  // namespace biz
