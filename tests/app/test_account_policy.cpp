/*
 * Exercises the account rules at log-on and the rights check for functions, both entered through
 * biz::CheckUserRight. "SetupOn" judges an account after a correct password, "SetupOff" a failed
 * attempt, and other strings are taken as the name of a right. The cases write staff and group
 * records, run the check, and compare its answer with the messages recorded by ui() and the fields
 * left in the staff record. The number judged comes from a log-on window for the two Setup calls
 * but from state().userNumber for a named right, so one or the other must be filled in before the
 * check.
 */
#include "data/user_rights.h"
#include "tests/support/fresh_session.h"
#include "tests/support/shell_fixture.h"

#include "app/account_policy.h"
#include "tests/app/log_on_window_fixture.h"
#include "platform/platform.h"
#include "staff/ui/password_change_dialog.h"
#include "tests/support/input_events.h"
#include "tests/support/next_dialog.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;
using testsupport::OnNextDialog;

namespace {

// The data part of the case's session.
biz::DataSession& dataPart() { return testsupport::session().data(); }

// These texts are compared character for character. The lone \r inside the first three and the
// lack of a closing full stop in kNoRight are therefore part of what is expected.
const QString kDisabled = QStringLiteral("禁用的帐号。您的帐号被禁止使用，请确认您的\r用户名及口令是否无误或请您与系统管理员联系。");
const QString kExpired = QStringLiteral("您的帐号已经过期。请确认您的用户名及口令是否无误\r或请您与系统管理员联系。");
const QString kHours = QStringLiteral("您不允许在这个时间段内登录。请确认您的用户名及口令是否无误\r或请您与系统管理员联系。");
const QString kNoRight = QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系");

// The expiry dates in the table are chosen around this day: 2024-6-14 is today and 2024-6-13
// yesterday. Moving it means moving them too.
const QDate kToday(2024, 6, 14);

// Types the text into a box key by key, as the keyboard would.
void typeInto(QLineEdit* box, const QString& text) {
    // The key code is 0 and the character travels as the text of the key event, so Chinese
    // characters and blanks arrive in the box exactly as given.
    for (const QChar c : text) testsupport::sendKey(box, 0, Qt::NoModifier, QString(c));
}

// One row of the table: the rule fields of the account, the time of day and the expected outcome.
// An empty message is itself an expectation, namely that nothing at all is shown.
struct PolicyCase {
    const char* name;
    Fields fields;
    QTime now;
    bool admitted;
    QString message;  // empty: none
};

}  // namespace

class AccountPolicyTest : public ShellTest {
protected:
    // Runs "SetupOn" for a new account with these fields at this time of day.
    bool setupOn(const QString& number, const Fields& fields, const QTime& now) {
        // The order matters: the record must exist and the clock must stand still before the
        // check, because expiry and hours are judged against both.
        addStaff(number, QStringLiteral("pw"), fields);
        fixClock(QDateTime(kToday, now));
        // SetupOn gets no number as an argument; it takes the one typed here. No password is
        // typed, so only the account's own fields decide the answer.
        biz::loadLoginDialog(testsupport::session())->probe().userName->setText(number);
        return biz::CheckUserRight(dataPart(), QStringLiteral("SetupOn"));
    }
};

TEST_F(AccountPolicyTest, AccountChecksAfterACorrectPassword) {
    const QTime noon(12, 0);
    // The hours rule is described by three fields: ZH5 at -1 puts it on, ZH6 is the start and ZH7
    // the end of the permitted span.
    const Fields hours = {{"ZH5", "-1"}, {"ZH6", "08:00:00"}, {"ZH7", "18:00:00"}};
    // Works on a copy, so the shared hours list stays as it is for the other rows. For {"ZYW",
    // "1"} the result holds four fields: ZH5, ZH6, ZH7 and ZYW.
    auto withHours = [&](Fields extra) {
        Fields f = hours;
        f.insert(f.end(), extra.begin(), extra.end());
        return f;
    };
    // The rows pin the borders of each rule. The expiry date is the last day that works: the 14th
    // passes at 23:59:59, the 13th is refused at noon. Both ends of the hours are included:
    // 18:00:00 passes and 18:00:01 does not. A span from 18:00 to 08:00 does not wrap round
    // midnight, so 20:00 is refused as well as 12:00. Being disabled wins over the exemption in
    // ZYW, and an unreadable expiry date counts as expired.
    const std::vector<PolicyCase> cases = {
        {"blank rule fields: no expiry, hours or lock", {}, noon, true, {}},
        {"disabled", {{"ZYB", "1"}}, noon, false, kDisabled},
        {"disabled before exempt", {{"ZYB", "1"}, {"ZYW", "1"}}, noon, false, kDisabled},
        {"expires today: still works", {{"ZH2", "-1"}, {"ZH3", "2024-6-14"}}, QTime(23, 59, 59), true, {}},
        {"expired yesterday", {{"ZH2", "-1"}, {"ZH3", "2024-6-13"}}, noon, false, kExpired},
        {"expiry switch off", {{"ZH2", "0"}, {"ZH3", "2024-6-13"}}, noon, true, {}},
        {"expiry date unreadable", {{"ZH2", "-1"}, {"ZH3", "不是日期"}}, noon, false, kExpired},
        {"exempt from expiry", {{"ZYW", "1"}, {"ZH2", "-1"}, {"ZH3", "2024-6-13"}}, noon, true, {}},
        {"hours: start included", hours, QTime(8, 0, 0), true, {}},
        {"hours: end included", hours, QTime(18, 0, 0), true, {}},
        {"hours: a second after the end", hours, QTime(18, 0, 1), false, kHours},
        {"hours: a second before the start", hours, QTime(7, 59, 59), false, kHours},
        {"hours: exempt", withHours({{"ZYW", "1"}}), QTime(22, 0), true, {}},
        {"hours: start after end admits nobody",
         {{"ZH5", "-1"}, {"ZH6", "18:00:00"}, {"ZH7", "08:00:00"}}, QTime(20, 0), false, kHours},
        {"hours: start after end, midday", {{"ZH5", "-1"}, {"ZH6", "18:00:00"}, {"ZH7", "08:00:00"}}, noon,
         false, kHours},
    };
    // Numbers the accounts u1, u2 and so on, so each row judges a fresh record and no field of an
    // earlier row can leak into it.
    int n = 0;
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The message list grows over the whole case; without emptying it the counts below would
        // include the rows before.
        ui().clear();
        EXPECT_EQ(setupOn(QStringLiteral("u%1").arg(++n), c.fields, c.now), c.admitted);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui().messages().isEmpty());
        } else {
            // A fatal check, because the lines after it read the last message and there must be
            // one to read.
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, c.message);
            EXPECT_EQ(ui().lastMessage().title, QStringLiteral("登录消息"));
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbExclamation);
        }
    }
}

// The forced change runs through the login dialog and the real password change dialog: the test
// types into the dialog's boxes and presses its buttons as a user would.
TEST_F(AccountPolicyTest, ForcedPasswordChangeInTheRealDialogLetsTheLogOnGoOn) {
    const QString kMustChange = QStringLiteral("您必须在此次登录时更改密码。");
    const QString kRefused = QStringLiteral("密码没有修改，不能登录。请重新登录并按要求修改密码。");
    const QString kWrongOld = QStringLiteral("旧密码未被正确确认。请确认你的「旧密码」是否正确");
    // The never-expires flag exempts from expiry and log-on hours, not from the change.
    addStaff(QStringLiteral("u1"), QStringLiteral("old pw"), {{"ZYM", "1"}, {"ZYW", "1"}});
    // The same dialog object serves all four presses of OK in this case, so it also shows that a
    // refused log-on can be followed by a successful one in the same window.
    biz::LoginDialog& login = *biz::loadLoginDialog(testsupport::session());

    // Cancelled: refused with a message; the password and the flag stay.
    const QString before = staffField(QStringLiteral("u1"), QStringLiteral("PasswordS"));
    {
        // The handler must be in place before OK is pressed, since the password dialog opens and
        // closes within that press. The second button is the one that cancels.
        OnNextDialog<biz::PasswordChangeDialog> cancel([](biz::PasswordChangeDialog* d) { d->probe().buttons[1]->click(); });
        typeAndPressOK(login, QStringLiteral("u1"), QStringLiteral("old pw"));
        // These two checks keep the case honest: the handler really ran on a dialog, and the
        // dialog went away through the handler's click instead of being closed by the helper.
        EXPECT_TRUE(cancel.acted());
        EXPECT_FALSE(cancel.forcedClose());
    }
    EXPECT_FALSE(login.loggedIn());
    // A refused log-on must leave no user in the session, since the rights check reads the number
    // from there.
    EXPECT_TRUE(testsupport::session().data().state().userNumber.isEmpty());
    EXPECT_EQ(ui().messageTexts(), (QStringList{kMustChange, kRefused}));
    EXPECT_EQ(ui().messages().at(0).buttons, platform::vbInformation);
    EXPECT_EQ(ui().messages().at(0).title, QStringLiteral("登录消息"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("登录消息"));
    EXPECT_EQ(staffField(QStringLiteral("u1"), QStringLiteral("ZYM")), QStringLiteral("1"));
    EXPECT_EQ(staffField(QStringLiteral("u1"), QStringLiteral("PasswordS")), before);

    // Changed, after a wrong old password corrected in the same showing: logged on.
    ui().clear();
    // Declared outside the block because the handler fills it by reference while the dialog is
    // open and it is compared only after the dialog is gone.
    QStringList shown;
    {
        OnNextDialog<biz::PasswordChangeDialog> change([&](biz::PasswordChangeDialog* d) {
            shown << d->windowTitle() << d->tag() << d->probe().boxes[0]->text() << d->probe().boxes[4]->text();
            // The first and the last box show the account's number and name. They are disabled, so
            // the forced change can only be made for the account that is logging on.
            EXPECT_FALSE(d->probe().boxes[0]->isEnabled());
            EXPECT_FALSE(d->probe().boxes[4]->isEnabled());
            EXPECT_EQ(d->probe().boxes[2]->echoMode(), QLineEdit::Password);
            EXPECT_EQ(d->focusWidget(), static_cast<QWidget*>(d->probe().buttons[0]));  // the dialog opens on "确定"
            // The boxes from 1 to 3 take the old password, the new one and its repetition. This
            // first try differs from the real old password only in the capital letter.
            typeInto(d->probe().boxes[1], QStringLiteral("Old pw"));
            typeInto(d->probe().boxes[2], QStringLiteral(" 新 pw "));
            typeInto(d->probe().boxes[3], QStringLiteral(" 新 pw "));
            d->probe().buttons[0]->click();  // the old password's case is wrong: the dialog stays
            EXPECT_TRUE(d->isVisible());
            // A wrong old password leaves the new one standing in its box, which is why only the
            // old password is typed again before the second press.
            EXPECT_EQ(d->probe().boxes[2]->text(), QStringLiteral(" 新 pw "));
            d->probe().boxes[1]->clear();
            typeInto(d->probe().boxes[1], QStringLiteral("old pw"));
            d->probe().buttons[0]->click();
        });
        typeAndPressOK(login, QStringLiteral("u1"), QStringLiteral("old pw"));
        EXPECT_TRUE(change.acted());
        EXPECT_FALSE(change.forcedClose());
    }
    EXPECT_EQ(shown, (QStringList{"修改密码", "修改密码", "u1", "u1的名字"}));
    EXPECT_TRUE(login.loggedIn());
    EXPECT_EQ(testsupport::session().data().state().userNumber, QStringLiteral("u1"));
    // The demand to change appears once although OK was pressed twice in the password dialog: the
    // second try happens in the same showing and does not go back through the log-on check.
    EXPECT_EQ(ui().messageTexts(), (QStringList{kMustChange, kWrongOld, QStringLiteral("密码已被修改。")}));
    const QString stored = staffField(QStringLiteral("u1"), QStringLiteral("PasswordS"));
    // The new password must be stored as a hash, and in a form that does not itself call for
    // rehashing.
    EXPECT_TRUE(runtime::isHashedSecret(stored));
    EXPECT_FALSE(runtime::secretNeedsRehash(stored));
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral(" 新 pw "), stored));  // blanks kept
    // The flag comes back as " 0" with a leading blank. The log-on that follows without a demand
    // to change shows that this still counts as switched off.
    EXPECT_EQ(staffField(QStringLiteral("u1"), QStringLiteral("ZYM")), QStringLiteral(" 0"));

    // The next log-on takes the new password and asks for no change.
    ui().clear();
    // Takes the user out of the session, so that the attempts below begin as if nobody were logged
    // on.
    testsupport::session().data().state().userNumber.clear();
    typeAndPressOK(login, QStringLiteral("u1"), QStringLiteral("old pw"));
    EXPECT_FALSE(login.loggedIn());
    typeAndPressOK(login, QStringLiteral("u1"), QStringLiteral(" 新 pw "));
    EXPECT_TRUE(login.loggedIn());
    EXPECT_EQ(ui().messages().size(), 1);  // only the wrong attempt's message
}

TEST_F(AccountPolicyTest, RightCheckFindsTheGroupIgnoringTrailingBlanks) {
    // A group's rights are one string of names, each closed by a semicolon. 查询 is an entry of its
    // own and also the tail of 零售查询; both are asked for below.
    addGroup(QStringLiteral("店员"), QStringLiteral("零售查询;查询;"));
    // The staff record names the group with a trailing blank while the group itself was stored
    // without one; the lookup has to bring the two together.
    addStaff(QStringLiteral("clerk"), QStringLiteral("pw"), {}, QStringLiteral("店员 "));
    addStaff(QStringLiteral("lost"), QStringLiteral("pw"), {}, QStringLiteral("没有的组 "));
    testsupport::session().data().state().userNumber = QStringLiteral("clerk");

    EXPECT_TRUE(biz::CheckUserRight(dataPart(), QStringLiteral("查询")));
    EXPECT_TRUE(biz::CheckUserRight(dataPart(), QStringLiteral("零售查询")));
    EXPECT_TRUE(ui().messages().isEmpty());

    EXPECT_FALSE(biz::CheckUserRight(dataPart(), QStringLiteral("购进制单")));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, kNoRight);
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbExclamation);

    testsupport::session().data().state().userNumber = QStringLiteral("lost");  // group missing: the warning too
    EXPECT_FALSE(biz::CheckUserRight(dataPart(), QStringLiteral("查询")));
    EXPECT_EQ(ui().messages().size(), 2);

    testsupport::session().data().state().userNumber = QStringLiteral("CLERK");  // no record with exactly this number
    EXPECT_FALSE(biz::CheckUserRight(dataPart(), QStringLiteral("查询")));
    // The count stays at two, one for the right clerk lacks and one for the missing group of lost.
    // An unknown number is refused without any message.
    EXPECT_EQ(ui().messages().size(), 2);
}

// The case adds no account and no group of its own, so the rights found here are those the
// fixture's data gives to adminNumber().
TEST_F(AccountPolicyTest, SeededAdministratorHoldsTheCatalogue) {
    testsupport::session().data().state().userNumber = adminNumber();
    EXPECT_TRUE(biz::CheckUserRight(dataPart(), QStringLiteral("购进制单")));
    EXPECT_TRUE(biz::CheckUserRight(dataPart(), QStringLiteral("查询")));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(AccountPolicyTest, FailureOfAnUnknownOrExemptNumberDoesNothing) {
    // The fields would disable this account at the first failure: the limit is on, set to 1, and
    // there is no timed lock. Only the exemption in ZYW stands against that.
    addStaff(QStringLiteral("free"), QStringLiteral("pw"),
             {{"ZYW", "1"}, {"ZH9", "-1"}, {"ZH10", "1"}, {"ZH12", "0"}});
    biz::LoginDialog* dialog = biz::loadLoginDialog(testsupport::session());
    for (const char* number : {"nobody", "free"}) {
        dialog->probe().userName->setText(QString::fromUtf8(number));
        // The count is kept per typed number. With 99 attempts the limit of 1 is far exceeded, so
        // a missing exemption would show at once.
        dialog->probe().attempts(QString::fromUtf8(number)) = 99;
        EXPECT_FALSE(biz::CheckUserRight(dataPart(), QStringLiteral("SetupOff")));
    }
    // The three possible effects of a failure are checked in turn: a lock on the window, the end
    // of the program and the disabled mark in the record.
    EXPECT_FALSE(dialog->isLocked());
    EXPECT_FALSE(ui().ended());
    EXPECT_EQ(staffField(QStringLiteral("free"), QStringLiteral("ZYB")), QStringLiteral("0"));
}

// The policy judges the attempt of whichever window hands its checks over: the typed number and
// the count of attempts come from the window, and the lock and the forced change go to it.
TEST_F(AccountPolicyTest, FailedAttemptsCountThroughTheLogOnWindow) {
    const QString kLockedFor = QStringLiteral("登录失败。此帐号被锁定%1 分钟，请在系统解除锁定后重新登录 。");
    const QString kDisabledNow = QStringLiteral("登录失败。此帐号被系统管理员禁用，只有系统管理员解除禁用后方可使用。");
    fixClock(QDateTime(kToday, QTime(9, 0)));
    // The limit is reached when the attempts equal ZH10: 4 of 5 does nothing, 5 of 5 locks. The
    // figure handed to the window is 30 for each minute in ZH13, so 30 minutes give 900. Zero
    // minutes still lock with 30, as one minute would, although the message goes on to say 0. With
    // ZH12 at 0 there is no timed lock and the account is disabled instead.
    const struct {
        const char* name;
        Fields fields;
        int attempts;
        QStringList calls;    // the window's
        QString message;      // empty: none
        bool ended;
    } cases[] = {
        {"below the limit", {{"ZH9", "-1"}, {"ZH10", "5"}, {"ZH12", "-1"}, {"ZH13", "30"}}, 4, {}, {}, false},
        {"limit reached: a timed lock", {{"ZH9", "-1"}, {"ZH10", "5"}, {"ZH12", "-1"}, {"ZH13", "30"}}, 5,
         {QStringLiteral("lock u2 900")}, kLockedFor.arg(QStringLiteral("30")), false},
        {"a lock of no minutes locks for one", {{"ZH9", "-1"}, {"ZH10", "3"}, {"ZH12", "-1"}, {"ZH13", "0"}}, 3,
         {QStringLiteral("lock u3 30")}, kLockedFor.arg(QStringLiteral("0")), false},
        {"limit switched off", {{"ZH9", "0"}, {"ZH10", "1"}, {"ZH12", "-1"}, {"ZH13", "30"}}, 9, {}, {}, false},
        {"limit without a timed lock disables", {{"ZH9", "-1"}, {"ZH10", "2"}, {"ZH12", "0"}}, 2, {}, kDisabledNow, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QStringLiteral("u%1").arg(++n);
        addStaff(number, QStringLiteral("pw"), c.fields);
        ui().clear();
        // A new window for each row, so its list of calls starts empty and holds only what the
        // policy asked for in this row.
        testsupport::RecordingLogOnWindow window;
        window.number = number;
        window.attempts = c.attempts;
        if (c.ended) {
            // Disabling ends the program by an exception. The check of ZYB further down still
            // finds "1", so the mark must be written before the exception is thrown.
            EXPECT_THROW(biz::CheckUserRight(dataPart(), QStringLiteral("SetupOff")), platform::ProgramEnded);
        } else {
            EXPECT_FALSE(biz::CheckUserRight(dataPart(), QStringLiteral("SetupOff")));
        }
        EXPECT_EQ(window.calls, c.calls);
        EXPECT_EQ(ui().messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // A stored lock end and a lock call to the window must go together. The disabled row has
        // neither: there the block stands in ZYB alone.
        EXPECT_EQ(bool(biz::accountLockEnd(dataPart(), number)), !c.calls.isEmpty())
            << "the lock is kept for a restart";
        EXPECT_EQ(staffField(number, QStringLiteral("ZYB")), c.ended ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // The forced change is asked of the window; only a password really changed lets the log-on on.
    addStaff(QStringLiteral("m"), QStringLiteral("pw"), {{"ZYM", "1"}});
    // No reaction to the request is set up yet, so the window only notes it and ZYM stays at 1,
    // which must refuse the log-on.
    testsupport::RecordingLogOnWindow window;
    window.number = QStringLiteral("m");
    EXPECT_FALSE(biz::CheckUserRight(dataPart(), QStringLiteral("SetupOn")));
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("new password m")});
    // The reaction changes nothing but the flag in the staff record, so it is the record after the
    // request, and not the mere asking, that lets the second check pass.
    window.onNewPassword = [](const QString& number) { setStaffField(number, QStringLiteral("ZYM"), QStringLiteral("0")); };
    EXPECT_TRUE(biz::CheckUserRight(dataPart(), QStringLiteral("SetupOn")));
}
