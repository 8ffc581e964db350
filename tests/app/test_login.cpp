/*
 * Checks the log-in dialog from outside: a case types a number and a password, presses OK, and
 * then reads the dialog's state, the messages shown, the user in the session and the staff row.
 * The cases follow one path: put staff rows and, where time matters, a fixed clock in place, fetch
 * the dialog, try to log in. The dialog keeps its state from one fetch to the next, so failure
 * counts and a lock build up within a case. resetShell() plays a restart of the program, and what
 * still holds after it has come from the stored data.
 */
#include "tests/support/fresh_session.h"
#include "tests/support/shell_fixture.h"

#include "app/account_policy.h"
#include "data/settings.h"
#include "platform/platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace shelltest;

namespace {

// The data part of the case's session.
biz::DataSession& dataPart() { return testsupport::session().data(); }

// Compared as a whole with the text shown, so the carriage return in the middle and the blank at
// the end are part of what is expected.
const QString kWrong = QStringLiteral("系统无法让您登陆。请确定您的编号无误后再次输入密码。编号与密码\r"
                                      "必须使用正确的大小写。请确定是否因疏忽按下了 Caps Lock ");
// The minutes are part of the text. A lock of 30 minutes that has just begun says 30; the same
// lock met ten minutes later says 20, so that case spells out its own text.
const QString kLocked30 = QStringLiteral("登录失败。此帐号被锁定30 分钟，请在系统解除锁定后重新登录 。");
const QString kDisabledNow =
    QStringLiteral("登录失败。此帐号被系统管理员禁用，只有系统管理员解除禁用后方可使用。");

// Staff fields for an account that is locked for a time. ZH10 is the number of failures that sets
// off the lock and ZH13 the minutes it lasts. ZH12 chooses the outcome: with -1 the lock ends by
// itself, with 0 the same limit disables the account.
const Fields kTimedLock = {{"ZH9", "-1"}, {"ZH10", "5"}, {"ZH12", "-1"}, {"ZH13", "30"}};

// True when all four are on. Its negation would already hold with a single one off, so the locked
// state is checked by a separate condition that wants all four off.
bool inputsEnabled(biz::LoginDialog& d) {
    return d.probe().userName->isEnabled() && d.probe().password->isEnabled() && d.probe().ok->isEnabled() &&
           d.probe().cancel->isEnabled();
}

}  // namespace

class LoginTest : public ShellTest {
protected:
    // Fetched anew for each step instead of being kept in a variable: after an unload or
    // resetShell() a kept reference would point at the earlier dialog, while this call loads the
    // next one.
    biz::LoginDialog& dialog() { return *biz::loadLoginDialog(testsupport::session()); }
    // The locks begin at this moment, and later times are offsets from it: 600 seconds is ten
    // minutes into a lock of 30, 1801 one second past its end.
    const QDateTime t0{QDate(2024, 6, 14), QTime(10, 0)};
};

TEST_F(LoginTest, GoodLogInSetsTheUserAndProposesTheNumberNextTime) {
    // Must be stored before the first dialog() call, because the dialog picks up the proposed
    // number when it loads.
    biz::WriteSetting(dataPart(), QStringLiteral("系统临时数据"), QStringLiteral("登陆用户编号"), QStringLiteral("someone"));
    EXPECT_EQ(dialog().probe().userName->text(), QStringLiteral("someone"));
    EXPECT_EQ(dialog().heightTwips(), 1850);

    typeAndPressOK(dialog(), adminNumber(), adminPassword());
    EXPECT_TRUE(dialog().loggedIn());
    EXPECT_EQ(testsupport::session().data().state().userNumber, adminNumber());
    EXPECT_EQ(testsupport::session().data().state().userName, QStringLiteral("系统管理员"));
    EXPECT_TRUE(ui().messages().isEmpty());

    // The unload has to succeed before the next dialog() call, or that call would show the old
    // dialog with the typed number still in it and prove nothing about the stored one.
    ASSERT_TRUE(biz::unloadLoginDialog(testsupport::session()));
    EXPECT_EQ(biz::ReadSetting(dataPart(), QStringLiteral("系统临时数据"), QStringLiteral("登陆用户编号")), adminNumber());
    EXPECT_EQ(dialog().probe().userName->text(), adminNumber());
}

TEST_F(LoginTest, NumberAndPasswordCompareExactly) {
    // The password holds an apostrophe, a blank and double quotes, so the one good row also shows
    // that these characters come through storing and comparing unchanged.
    addStaff(QStringLiteral("Ann"), QStringLiteral("Se'cret \"1\""));
    struct Case {
        const char* number;
        const char* password;
        bool good;
    } cases[] = {
        {"ann", "Se'cret \"1\"", false},   // the database finds the row, the case does not match
        {"Ann", "se'cret \"1\"", false},
        {"Ann", "Se'cret \"1\" ", false},  // a trailing blank is another password
        {"Ann' Or ''='", "x' Or ''='", false},
        {"Ann", "Se'cret \"1\"", true},    // an apostrophe in the password does not break the lookup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ui().clear();
        // Emptied for each row, so a user left by an earlier good log-in cannot be mistaken for
        // the result of this one, whatever the order of the rows.
        testsupport::session().data().state().userNumber.clear();
        typeAndPressOK(dialog(), QString::fromUtf8(c.number), QString::fromUtf8(c.password));
        EXPECT_EQ(dialog().loggedIn(), c.good);
        if (c.good) {
            EXPECT_EQ(testsupport::session().data().state().userNumber, QStringLiteral("Ann"));
            EXPECT_TRUE(ui().messages().isEmpty());
        } else {
            EXPECT_TRUE(testsupport::session().data().state().userNumber.isEmpty());
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, kWrong);
            EXPECT_EQ(ui().lastMessage().title, QStringLiteral("登录"));
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbExclamation);
            // After a failure the whole password is selected, so the next typing replaces it.
            EXPECT_EQ(dialog().probe().password->selectedText(), dialog().probe().password->text());
        }
    }
}

TEST_F(LoginTest, PasswordsOfOlderFormsAreStoredInTheCurrentFormAtTheFirstGoodLogIn) {
    const struct {
        const char* name;
        QString stored;  // PasswordS as an older database holds it for the password "旧口令 Old1"
    } cases[] = {
        {"in the clear", QStringLiteral("旧口令 Old1")},
        {"iterated SHA-256 of earlier versions",
         QStringLiteral("s1$17dc6483567922b83d2dbbad46aa216e$"
                        "5cb32ce28f4e862088b1d1c71f2d37bbc887a5b4db2d0a11982f19ad581a18fb")},
        {"PBKDF2 with fewer iterations", runtime::hashSecret(QStringLiteral("旧口令 Old1"), runtime::passwordIterations() - 1)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives old1, old2 and old3, so each stored form has a staff row of its own.
        const QString number = QStringLiteral("old%1").arg(++n);
        // The stored text goes into the row as it is, without being hashed again; the check after
        // the failed attempt relies on finding exactly this value.
        addStaff(number, c.stored, {}, QStringLiteral("Administrator "), true);
        // Differs from the right password in the case of one letter.
        typeAndPressOK(dialog(), number, QStringLiteral("旧口令 old1"));
        EXPECT_FALSE(dialog().loggedIn());
        EXPECT_EQ(staffField(number, QStringLiteral("PasswordS")), c.stored) << "a failed attempt changes nothing";

        typeAndPressOK(dialog(), number, QStringLiteral("旧口令 Old1"));
        EXPECT_TRUE(dialog().loggedIn());
        const QString stored = staffField(number, QStringLiteral("PasswordS"));
        // The current form begins with s2, then the number of iterations, each followed by a
        // dollar sign. The third row was made with one iteration fewer, so even the smallest
        // shortfall must lead to a new hash.
        EXPECT_TRUE(stored.startsWith(QStringLiteral("s2$%1$").arg(runtime::passwordIterations()))) << stored.toStdString();
        EXPECT_FALSE(runtime::secretNeedsRehash(stored));
        EXPECT_TRUE(runtime::verifySecret(QStringLiteral("旧口令 Old1"), stored));

        typeAndPressOK(dialog(), number, QStringLiteral("旧口令 Old1"));  // and still works, unchanged
        EXPECT_TRUE(dialog().loggedIn());
        EXPECT_EQ(staffField(number, QStringLiteral("PasswordS")), stored);
    }
}

TEST_F(LoginTest, FifthFailureLocksForTheConfiguredMinutes) {
    addStaff(QStringLiteral("u"), QStringLiteral("right"), kTimedLock);
    addStaff(QStringLiteral("v"), QStringLiteral("right"));
    fixClock(t0);
    // Three failures for u, one for v, then a fourth for u: the count shown is 1 after v and 4
    // after u, one short of the limit.
    for (int i = 0; i < 3; ++i) typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("wrong"));
    // Another number has a count of its own, and u's goes on from where it was.
    typeAndPressOK(dialog(), QStringLiteral("v"), QStringLiteral("wrong"));
    EXPECT_EQ(dialog().attemptsWithNumber(), 1);
    typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("wrong"));
    EXPECT_EQ(dialog().attemptsWithNumber(), 4);
    EXPECT_FALSE(dialog().isLocked());

    ui().clear();
    typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("wrong"));
    EXPECT_EQ(dialog().attemptsWithNumber(), 5);
    // The order matters: the fifth failure is first reported like the others, and the lock is
    // announced after it.
    ASSERT_EQ(ui().messageTexts(), (QStringList{kWrong, kLocked30}));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("登录消息"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbInformation);
    ASSERT_TRUE(dialog().isLocked());
    // One tick stands for two seconds: 30 minutes are 1800 seconds, which makes 900 ticks, and the
    // progress bar has the same range.
    EXPECT_EQ(dialog().probe().lockTicks(), 900);
    EXPECT_EQ(dialog().probe().lockProgress->maximum(), 900);
    EXPECT_EQ(dialog().heightTwips(), 2460);
    EXPECT_FALSE(dialog().probe().userName->isEnabled() || dialog().probe().password->isEnabled() ||
                 dialog().probe().ok->isEnabled() || dialog().probe().cancel->isEnabled());
    EXPECT_FALSE(biz::unloadLoginDialog(testsupport::session()));  // closing is refused while locked
    dialog().reject();                       // and so is Esc
    EXPECT_TRUE(dialog().isLocked());

    // The countdown: minutes left, counted up; blank for the first two seconds.
    EXPECT_EQ(dialog().probe().lockTexts[1]->text().trimmed(), QString());
    // The label falls by one after each 30 ticks, counted from tick 1: ticks 1 to 30 show 30, tick
    // 31 shows 29, and tick 899 is in the last minute and shows 1.
    const std::pair<int, QString> marks[] = {{1, "30"}, {30, "30"}, {31, "29"}, {899, "1"}};
    int ticks = 0;
    for (const auto& [at, label] : marks) {
        while (ticks < at) {
            // The timer's handler is called directly, so half an hour passes without waiting. The
            // clock stays at t0 meanwhile, which means the open dialog counts its lock down by
            // ticks.
            dialog().Timer1_Timer();
            ++ticks;
        }
        EXPECT_EQ(dialog().probe().lockTexts[1]->text(), label) << "after tick " << at;
        EXPECT_EQ(dialog().probe().lockProgress->value(), at);
    }
    // The marks end at tick 899, so this is the 900th tick, the one that ends the lock and puts
    // height, label and inputs back.
    dialog().Timer1_Timer();
    EXPECT_FALSE(dialog().isLocked());
    EXPECT_EQ(dialog().heightTwips(), 1850);
    EXPECT_EQ(dialog().probe().lockTexts[1]->text(), QString());
    EXPECT_EQ(dialog().probe().lockTicksDone(), 0);
    EXPECT_TRUE(inputsEnabled(dialog()));

    // The count was not reset: the next failure with the same number locks again at once.
    ui().clear();
    typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("wrong"));
    EXPECT_EQ(ui().messageTexts(), (QStringList{kWrong, kLocked30}));
    EXPECT_TRUE(dialog().isLocked());
}

TEST_F(LoginTest, TimedLockOutSurvivesARestart) {
    addStaff(QStringLiteral("u"), QStringLiteral("right"), kTimedLock);
    fixClock(t0);
    for (int i = 0; i < 5; ++i) typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("wrong"));
    ASSERT_TRUE(dialog().isLocked());

    // The program is ended during the lock and started again ten minutes later.
    resetShell();
    fixClock(t0.addSecs(600));
    ui().clear();
    // The count of failures belongs to the dialog and starts again at 0, while the lock itself has
    // been stored and is still found.
    EXPECT_EQ(dialog().attemptsWithNumber(), 0);
    typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("right"));
    EXPECT_FALSE(dialog().loggedIn());
    EXPECT_TRUE(testsupport::session().data().state().userNumber.isEmpty());
    // The right password gives no wrong-password message, just the lock with what is left of it:
    // 1800 less 600 seconds is 1200, or 20 minutes.
    EXPECT_EQ(ui().messageTexts(),
              QStringList{QStringLiteral("登录失败。此帐号被锁定20 分钟，请在系统解除锁定后重新登录 。")});
    ASSERT_TRUE(dialog().isLocked());
    EXPECT_EQ(dialog().probe().lockTicks(), 600);  // the twenty minutes left, in two-second ticks

    // After the lock's end the right password logs in.
    resetShell();
    // One second after the 1800 seconds of the lock that began at t0.
    fixClock(t0.addSecs(1801));
    typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("right"));
    EXPECT_TRUE(dialog().loggedIn());
    EXPECT_EQ(testsupport::session().data().state().userNumber, QStringLiteral("u"));
}

TEST_F(LoginTest, LockOutOfOneNumberDoesNotHoldAnother) {
    addStaff(QStringLiteral("u"), QStringLiteral("right"), kTimedLock);
    fixClock(t0);
    for (int i = 0; i < 5; ++i) typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("wrong"));
    // The dialog that took the failures is itself locked, with its inputs off, so another number
    // can be tried only in a new one.
    resetShell();
    typeAndPressOK(dialog(), adminNumber(), adminPassword());
    EXPECT_TRUE(dialog().loggedIn());
}

TEST_F(LoginTest, LimitWithoutTimedLockDisablesTheAccountAndEndsTheProgram) {
    addStaff(QStringLiteral("u"), QStringLiteral("right"),
             {{"ZH9", "-1"}, {"ZH10", "5"}, {"ZH12", "0"}, {"ZH13", "30"}});
    for (int i = 0; i < 4; ++i) typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("wrong"));
    EXPECT_FALSE(ui().ended());
    // The end of the program arrives here as an exception, which lets the case go on and look at
    // the message and the staff row left behind.
    EXPECT_THROW(typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("wrong")), platform::ProgramEnded);
    EXPECT_EQ(ui().lastMessage().text, kDisabledNow);
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbInformation);
    // The disabling is written to the staff row, which is why the next start still refuses the
    // account.
    EXPECT_EQ(staffField(QStringLiteral("u"), QStringLiteral("ZYB")), QStringLiteral("1"));

    // The next start refuses the account even with the right password.
    resetShell();
    ui().clear();
    typeAndPressOK(dialog(), QStringLiteral("u"), QStringLiteral("right"));
    EXPECT_FALSE(dialog().loggedIn());
    EXPECT_TRUE(ui().lastMessage().text.startsWith(QStringLiteral("禁用的帐号。")));
}

TEST_F(LoginTest, CancelAndEscapeEndTheShowingWithoutAUser) {
    // Set to true by hand first, so that the false read afterwards must come from the cancel
    // itself and not from the starting value.
    dialog().probe().loggedIn() = true;
    dialog().cmdCancel_Click();
    EXPECT_FALSE(dialog().loggedIn());
    dialog().probe().loggedIn() = true;
    dialog().reject();
    EXPECT_FALSE(dialog().loggedIn());
    EXPECT_TRUE(testsupport::session().data().state().userNumber.isEmpty());
}
