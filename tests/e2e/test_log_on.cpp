// Log-on as the shipped program does it: the start-up, the log-in dialog typed into and its 确定
// pressed, the account rules of the staff table, the main window.

#include "tests/e2e/program_driver.h"

#include "platform/platform.h"

namespace {

const QString kClerk = QStringLiteral("0107");
const QString kClerkPassword = QStringLiteral("柜台-7a");
const QString kRefused = QStringLiteral(
    "系统无法让您登陆。请确定您的编号无误后再次输入密码。编号与密码\r"
    "必须使用正确的大小写。请确定是否因疏忽按下了 Caps Lock ");

class LogOn : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        if (HasFatalFailure()) return;
        app->addStaffGroup(QStringLiteral("柜台"), QStringLiteral("柜台零售;批发制单;"));
    }

    // A clerk whose account locks after three failed attempts in a row: for `minutes` with the
    // timed lock, otherwise the account is disabled.
    void addClerkWithLockOut(bool timed, int minutes = 1) {
        app->addStaff(kClerk, kClerkPassword, QStringLiteral("柜台"),
                      {{QStringLiteral("ZYW"), QStringLiteral("0")},
                       {QStringLiteral("ZH9"), QStringLiteral("-1")},
                       {QStringLiteral("ZH10"), QStringLiteral("3")},
                       {QStringLiteral("ZH12"), timed ? QStringLiteral("-1") : QStringLiteral("0")},
                       {QStringLiteral("ZH13"), QString::number(minutes)}});
    }
};

TEST_F(LogOn, GoodLogOnOpensTheMainWindow) {
    app->addStaff(kClerk, kClerkPassword, QStringLiteral("柜台"));
    ASSERT_TRUE(app->startAndLogIn(kClerk, kClerkPassword));
    app->screenshot(QStringLiteral("logged-on"));

    EXPECT_EQ(app->title(), QStringLiteral("TradeDesk 商业管理"));
    EXPECT_EQ(app->exitLabel(), QStringLiteral("退出系统"));
    EXPECT_EQ(app->shownPanes(), (QStringList{QStringLiteral("任务"), QStringLiteral("功能"), QStringLiteral("客显")}));
    EXPECT_TRUE(app->taskBar().isEmpty());
    EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();

    // The number of the last good log-on is the one the next start proposes.
    app->killProgram();
    QString proposed;
    ASSERT_TRUE(app->start([&] {
        proposed = app->logInNumber();
        app->logIn(kClerk, kClerkPassword);
    }));
    EXPECT_EQ(proposed, kClerk);
}

TEST_F(LogOn, WrongAttemptsAreRefusedAndTheDialogStaysForTheNextOne) {
    app->addStaff(kClerk, kClerkPassword, QStringLiteral("柜台"));
    const struct {
        const char* why;
        QString number, password;
    } wrong[] = {
        {"wrong password", kClerk, QStringLiteral("柜台-7b")},
        {"password in the wrong case", QStringLiteral("Administrator"), app->administratorPassword().toUpper()},
        {"number in the wrong case", QStringLiteral("administrator"), app->administratorPassword()},
        {"unknown number", QStringLiteral("0999"), kClerkPassword},
        {"empty password", kClerk, QString()},
    };
    ASSERT_TRUE(app->start([&] {
        for (const auto& attempt : wrong) {
            SCOPED_TRACE(attempt.why);
            app->forgetMessages();
            app->logIn(attempt.number, attempt.password);
            EXPECT_EQ(app->messages(), QStringList{kRefused});
            EXPECT_TRUE(app->logInShown());
        }
        app->logIn(kClerk, kClerkPassword);
    }));
    EXPECT_EQ(app->title(), QStringLiteral("TradeDesk 商业管理"));
}

TEST_F(LogOn, CancelAfterAWrongPasswordEndsTheProgram) {
    ASSERT_FALSE(app->start([&] {
        app->logIn(app->administrator(), QStringLiteral("nicht"));
        app->screenshot(QStringLiteral("refused"));
        app->cancelLogIn();
    }));
    EXPECT_TRUE(app->ended());
    EXPECT_EQ(app->messages(), QStringList{kRefused});
}

// The temporary user z of a new database logs in with its seeded password only to choose one of
// its own; from then on the seeded password is refused.
TEST_F(LogOn, TemporaryUserChoosesItsOwnPasswordAtItsFirstLogOn) {
    const QString seeded = QStringLiteral("z"), own = QStringLiteral("临时-3x");
    ASSERT_TRUE(app->start([&] {
        app->whenNextModalShows([&](QWidget&) {
            app->screenshot(QStringLiteral("change"));
            app->typeIntoField(QStringLiteral("旧密码(250)"), seeded);
            app->typeIntoField(QStringLiteral("新密码(250)"), own);
            app->typeIntoField(QStringLiteral("确认新密码(250)"), own);
            app->pressButton(QStringLiteral("确定"));
        });
        app->logIn(QStringLiteral("z"), seeded);
    }));
    EXPECT_EQ(app->messages(),
              (QStringList{QStringLiteral("您必须在此次登录时更改密码。"), QStringLiteral("密码已被修改。")}));
    EXPECT_EQ(app->title(), QStringLiteral("TradeDesk 商业管理"));

    app->killProgram();
    app->forgetMessages();
    ASSERT_TRUE(app->start([&] {
        app->logIn(QStringLiteral("z"), seeded);
        EXPECT_EQ(app->messages(), QStringList{kRefused});
        app->logIn(QStringLiteral("z"), own);
    }));
    EXPECT_EQ(app->messages(), QStringList{kRefused}) << "no change asked again";
}

// Three failures in a row lock the number for a minute. The lock outlives the program: a start
// within the minute refuses even the right password, and shows the countdown; once the
// countdown is over the right password logs on.
TEST_F(LogOn, TimedLockOutHoldsAcrossARestartUntilItEnds) {
    addClerkWithLockOut(true);
    const QDateTime t0(QDate(2024, 3, 11), QTime(9, 0));
    app->setClock(t0);
    const QString locked = QStringLiteral("登录失败。此帐号被锁定1 分钟，请在系统解除锁定后重新登录 。");

    ASSERT_FALSE(app->start([&] {
        for (int i = 0; i < 3; ++i) app->logIn(kClerk, QStringLiteral("falsch"));
        app->screenshot(QStringLiteral("locked"));
        EXPECT_TRUE(app->logInLocked());
        // Nothing can be typed or pressed while it counts down: the user gives up.
        app->logIn(kClerk, kClerkPassword);
        app->killProgram();
    }));
    EXPECT_EQ(app->messages(), (QStringList{kRefused, kRefused, kRefused, locked}));

    // Two seconds before the lock ends: the right password is refused until it does.
    app->forgetMessages();
    app->setClock(t0.addSecs(58));
    ASSERT_TRUE(app->start([&] {
        app->logIn(kClerk, kClerkPassword);
        EXPECT_TRUE(app->logInLocked());
        EXPECT_EQ(app->messages(), QStringList{locked});
        ASSERT_TRUE(app->waitUntilLogInUnlocked(10));
        app->logIn(kClerk, kClerkPassword);
    }));
    EXPECT_EQ(app->messages(), QStringList{locked});
}

// The failures count for their account whatever other numbers are typed between them: the third
// failure of the clerk locks his account although an unknown number was tried after each.
TEST_F(LogOn, OtherNumbersTypedBetweenFailuresDoNotStartTheCountAgain) {
    addClerkWithLockOut(true);
    app->setClock(QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    ASSERT_FALSE(app->start([&] {
        for (int i = 0; i < 2; ++i) {
            app->logIn(kClerk, QStringLiteral("falsch"));
            app->logIn(QStringLiteral("0999"), QStringLiteral("falsch"));
            EXPECT_FALSE(app->logInLocked());
        }
        app->logIn(kClerk, QStringLiteral("falsch"));
        app->screenshot(QStringLiteral("locked"));
        EXPECT_TRUE(app->logInLocked());
        app->killProgram();
    }));
    EXPECT_EQ(app->messages(), (QStringList{kRefused, kRefused, kRefused, kRefused, kRefused,
                                            QStringLiteral("登录失败。此帐号被锁定1 分钟，请在系统解除锁定后重新登录 。")}));
}

// Without the timed lock, the third failure disables the account and ends the program; the next
// start refuses the right password for the disabled account.
TEST_F(LogOn, RepeatedFailuresDisableTheAccountAndEndTheProgram) {
    addClerkWithLockOut(false);
    ASSERT_FALSE(app->start([&] {
        for (int i = 0; i < 3; ++i) app->logIn(kClerk, QStringLiteral("falsch"));
    }));
    EXPECT_TRUE(app->ended());
    EXPECT_EQ(app->messages(),
              (QStringList{kRefused, kRefused, kRefused,
                           QStringLiteral("登录失败。此帐号被系统管理员禁用，只有系统管理员解除禁用后方可使用。")}));
    EXPECT_EQ(app->query(QStringLiteral("Select ZYB From Zhi2Yuan2 Where T20 = '0107'")),
              (QList<QStringList>{{QStringLiteral("1")}}));

    app->forgetMessages();
    // The right password of a disabled account ends the program, as any refused log-on at start.
    ASSERT_FALSE(app->start([&] { app->logIn(kClerk, kClerkPassword); }));
    EXPECT_EQ(app->messages(), (QStringList{QStringLiteral("禁用的帐号。您的帐号被禁止使用，请确认您的\r"
                                                           "用户名及口令是否无误或请您与系统管理员联系。")}));
}

// An account that must change its password gets the change dialog after the right password;
// the new password is the one from then on.
TEST_F(LogOn, ForcedPasswordChangeLogsOnWithTheNewPassword) {
    const QString newPassword = QStringLiteral("柜台-8c");
    app->addStaff(kClerk, kClerkPassword, QStringLiteral("柜台"), {{QStringLiteral("ZYM"), QStringLiteral("1")}});

    // Cancelled: the log-on is refused, the program ends at start-up, the flag stays.
    ASSERT_FALSE(app->start([&] {
        app->whenNextModalShows([&](QWidget&) { app->pressButton(QStringLiteral("取消")); });
        app->logIn(kClerk, kClerkPassword);
    }));
    EXPECT_EQ(app->messages(), (QStringList{QStringLiteral("您必须在此次登录时更改密码。"),
                                            QStringLiteral("密码没有修改，不能登录。请重新登录并按要求修改密码。")}));
    EXPECT_EQ(app->query(QStringLiteral("Select Val(ZYM) From Zhi2Yuan2 Where T20 = '0107'")),
              (QList<QStringList>{{QStringLiteral("1")}}));

    app->forgetMessages();
    ASSERT_TRUE(app->start([&] {
        app->whenNextModalShows([&](QWidget&) {
            app->screenshot(QStringLiteral("change"));
            // The old password again is no change: refused, the dialog stays for another.
            app->typeIntoField(QStringLiteral("旧密码(250)"), kClerkPassword);
            app->typeIntoField(QStringLiteral("新密码(250)"), kClerkPassword);
            app->typeIntoField(QStringLiteral("确认新密码(250)"), kClerkPassword);
            app->pressButton(QStringLiteral("确定"));
            app->typeIntoField(QStringLiteral("新密码(250)"), newPassword);
            app->typeIntoField(QStringLiteral("确认新密码(250)"), newPassword);
            app->pressButton(QStringLiteral("确定"));
        });
        app->logIn(kClerk, kClerkPassword);
    }));
    EXPECT_EQ(app->messages(),
              (QStringList{QStringLiteral("您必须在此次登录时更改密码。"),
                           QStringLiteral("新密码不能与旧密码相同。请输入另一个「新密码」"),
                           QStringLiteral("密码已被修改。")}));
    const QList<QStringList> stored =
        app->query(QStringLiteral("Select PasswordS, Val(ZYM) From Zhi2Yuan2 Where T20 = '0107'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_NE(stored[0][0], newPassword) << "kept as a salted hash, never in the clear";
    EXPECT_EQ(stored[0][1], QStringLiteral("0"));

    // The next start takes the new password and refuses the old one.
    app->killProgram();
    app->forgetMessages();
    ASSERT_TRUE(app->start([&] {
        app->logIn(kClerk, kClerkPassword);
        EXPECT_EQ(app->messages(), QStringList{kRefused});
        app->logIn(kClerk, newPassword);
    }));
}

}  // namespace
