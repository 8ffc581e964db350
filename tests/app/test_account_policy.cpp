#include "tests/support/shell_fixture.h"

#include "app/account_policy.h"
#include "platform/platform.h"

#include <QLineEdit>

using namespace shelltest;

namespace {

const QString kDisabled = QStringLiteral("禁用的帐号。您的帐号被禁止使用，请确认您的\r用户名及口令是否无误或请您与系统管理员联系。");
const QString kExpired = QStringLiteral("您的帐号已经过期。请确认您的用户名及口令是否无误\r或请您与系统管理员联系。");
const QString kHours = QStringLiteral("您不允许在这个时间段内登录。请确认您的用户名及口令是否无误\r或请您与系统管理员联系。");
const QString kNoRight = QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系");

const QDate kToday(2024, 6, 14);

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
        addStaff(number, QStringLiteral("pw"), fields);
        fixClock(QDateTime(kToday, now));
        biz::loadLoginDialog()->txtUserName->setText(number);
        return biz::CheckUserRight(QStringLiteral("SetupOn"));
    }
};

TEST_F(AccountPolicyTest, AccountChecksAfterACorrectPassword) {
    const QTime noon(12, 0);
    const Fields hours = {{"ZH5", "-1"}, {"ZH6", "08:00:00"}, {"ZH7", "18:00:00"}};
    auto withHours = [&](Fields extra) {
        Fields f = hours;
        f.insert(f.end(), extra.begin(), extra.end());
        return f;
    };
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
    int n = 0;
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        EXPECT_EQ(setupOn(QStringLiteral("u%1").arg(++n), c.fields, c.now), c.admitted);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui().messages().isEmpty());
        } else {
            ASSERT_EQ(ui().messages().size(), 1);
            EXPECT_EQ(ui().lastMessage().text, c.message);
            EXPECT_EQ(ui().lastMessage().title, QStringLiteral("登录消息"));
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbExclamation);
        }
    }
}

TEST_F(AccountPolicyTest, ForcedPasswordChangeMustSucceedBeforeTheLogOnGoesOn) {
    QStringList asked;
    // The password dialog is cancelled: the flag stays, the log-on is refused.
    biz::shellHooks().changePassword = [&](const QString& number) { asked << number; };
    EXPECT_FALSE(setupOn(QStringLiteral("u1"), {{"ZYM", "1"}}, QTime(9, 0)));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("您必须在此次登录时更改密码。"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbInformation);
    EXPECT_EQ(asked, QStringList{QStringLiteral("u1")});

    // The dialog stores a new password and clears the flag: admitted.
    biz::shellHooks().changePassword = [&](const QString& number) {
        setStaffField(number, QStringLiteral("ZYM"), QStringLiteral(" 0"));
    };
    EXPECT_TRUE(biz::CheckUserRight(QStringLiteral("SetupOn")));
}

TEST(RightsList, WholeItemsOnly) {
    struct Case {
        const char* list;
        const char* name;
        bool held;
    } cases[] = {
        {"零售查询;查询;", "查询", true},      // a later whole item counts
        {"零售查询;", "查询", false},          // inside a longer name
        {"查询;零售查询;", "查询", true},      // at the start
        {"零售查询;", "零售查询", true},
        {"零售查询", "零售查询", false},       // not followed by ";"
        {"Admin;", "admin", false},            // case counts
        {" ", "查询", false},                  // a group without rights
        {"购进制单;查询x;", "查询", false},
        {"购进制单;;查询;", "查询", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(biz::rightsListHolds(QString::fromUtf8(c.list), QString::fromUtf8(c.name)), c.held)
            << c.list << " / " << c.name;
    }
}

TEST_F(AccountPolicyTest, RightCheckFindsTheGroupIgnoringTrailingBlanks) {
    addGroup(QStringLiteral("店员"), QStringLiteral("零售查询;查询;"));
    addStaff(QStringLiteral("clerk"), QStringLiteral("pw"), {}, QStringLiteral("店员 "));
    addStaff(QStringLiteral("lost"), QStringLiteral("pw"), {}, QStringLiteral("没有的组 "));
    biz::appState().userNumber = QStringLiteral("clerk");

    EXPECT_TRUE(biz::CheckUserRight(QStringLiteral("查询")));
    EXPECT_TRUE(biz::CheckUserRight(QStringLiteral("零售查询")));
    EXPECT_TRUE(ui().messages().isEmpty());

    EXPECT_FALSE(biz::CheckUserRight(QStringLiteral("购进制单")));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_EQ(ui().lastMessage().text, kNoRight);
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("权限警告"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbExclamation);

    biz::appState().userNumber = QStringLiteral("lost");  // group missing: the warning too
    EXPECT_FALSE(biz::CheckUserRight(QStringLiteral("查询")));
    EXPECT_EQ(ui().messages().size(), 2);

    biz::appState().userNumber = QStringLiteral("CLERK");  // no record with exactly this number
    EXPECT_FALSE(biz::CheckUserRight(QStringLiteral("查询")));
    EXPECT_EQ(ui().messages().size(), 2);
}

TEST_F(AccountPolicyTest, SeededAdministratorHoldsTheCatalogue) {
    biz::appState().userNumber = adminNumber();
    EXPECT_TRUE(biz::CheckUserRight(QStringLiteral("购进制单")));
    EXPECT_TRUE(biz::CheckUserRight(QStringLiteral("查询")));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(AccountPolicyTest, FailureOfAnUnknownOrExemptNumberDoesNothing) {
    addStaff(QStringLiteral("free"), QStringLiteral("pw"),
             {{"ZYW", "1"}, {"ZH9", "-1"}, {"ZH10", "1"}, {"ZH12", "0"}});
    biz::frmLogin* dialog = biz::loadLoginDialog();
    for (const char* number : {"nobody", "free"}) {
        dialog->txtUserName->setText(QString::fromUtf8(number));
        dialog->UKI = 99;
        EXPECT_FALSE(biz::CheckUserRight(QStringLiteral("SetupOff")));
    }
    EXPECT_FALSE(dialog->isLocked());
    EXPECT_FALSE(ui().ended());
    EXPECT_EQ(staffField(QStringLiteral("free"), QStringLiteral("ZYB")), QStringLiteral("0"));
}
