// The password change: what "确定" checks, stores and says, and the dialog's boxes.

#include "staff/password_change.h"
#include "staff/ui/password_change_dialog.h"
#include "tests/support/shell_fixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;
using biz::PasswordChange;

namespace {

// The texts are compared whole, down to the punctuation, so a change of wording in the program has
// to be made here as well.
const QString kWrongOld = QStringLiteral("旧密码未被正确确认。请确认你的「旧密码」是否正确");
const QString kDiffers = QStringLiteral("新密码未被正确确认。请确保「确认新密码」与「新密码」完全相同");
const QString kChanged = QStringLiteral("密码已被修改。");
const QString kSameAsOld = QStringLiteral("新密码不能与旧密码相同。请输入另一个「新密码」");

class PasswordChangeTest : public ShellTest {};

}  // namespace

TEST_F(PasswordChangeTest, StoresTheNewPasswordHashedAndClearsTheFlagOrSaysWhyNot) {
    // The length follows the constant, but the case names and the refusal text below say 250 and
    // 251, so a new limit needs changes there too.
    const QString longest(biz::kMostPasswordCharacters, QLatin1Char('x'));
    const struct {
        const char* name;
        // The old password is "Old pw" in each case. The cases change case and blanks one at a
        // time, because all three boxes are compared exactly and nothing is trimmed: "Old pw " is
        // a wrong old password, yet a valid new one.
        QString oldTyped, newTyped, confirmation;
        PasswordChange result;
        QString message;  // empty: none
    } cases[] = {
        {"a new password", "Old pw", "新的", "新的", PasswordChange::Changed, kChanged},
        {"the same password again", "Old pw", "Old pw", "Old pw", PasswordChange::SameAsOld, kSameAsOld},
        {"the same password but for a blank", "Old pw", "Old pw ", "Old pw ", PasswordChange::Changed, kChanged},
        {"blanks around it are kept", "Old pw", "  x  ", "  x  ", PasswordChange::Changed, kChanged},
        {"250 characters", "Old pw", longest, longest, PasswordChange::Changed, kChanged},
        {"old password in another case", "old pw", "n", "n", PasswordChange::WrongOldPassword, kWrongOld},
        {"old password with a trailing blank", "Old pw ", "n", "n", PasswordChange::WrongOldPassword, kWrongOld},
        {"old password left empty", "", "n", "n", PasswordChange::WrongOldPassword, kWrongOld},
        {"confirmation differs", "Old pw", "n1", "n2", PasswordChange::ConfirmationDiffers, kDiffers},
        {"confirmation differs in a blank", "Old pw", "n", "n ", PasswordChange::ConfirmationDiffers, kDiffers},
        {"empty", "Old pw", "", "", PasswordChange::EmptyPassword, "新密码不能为空。请输入「新密码」"},
        {"251 characters", "Old pw", longest + "x", longest + "x", PasswordChange::PasswordTooLong,
         "新密码不能超过250个字符。请输入较短的「新密码」"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the message count to this case, so that exactly one message can be demanded
        // below.
        ui().clear();
        // Each case gets its own account, p1, p2 and so on, so a password changed by one case
        // cannot affect the next.
        const QString number = QStringLiteral("p%1").arg(++n);
        // ZYM and ZYW both start at "1": a change must reset the first and leave the second. The
        // blank after the group name is there to show that the field is not rewritten in a trimmed
        // form.
        addStaff(number, QStringLiteral("Old pw"), {{"ZYM", "1"}, {"ZYW", "1"}}, QStringLiteral("店员 "));
        // The stored text itself is kept, because a refusal has to leave it the same character for
        // character, not merely valid for the same password.
        const QString before = staffField(number, QStringLiteral("PasswordS"));

        EXPECT_EQ(biz::changeStaffPassword(testsupport::session().data(), number, c.oldTyped, c.newTyped, c.confirmation), c.result);
        // An ASSERT, since the checks after it read the last message.
        ASSERT_EQ(ui().messages().size(), 1);
        EXPECT_EQ(ui().lastMessage().text, c.message);
        const QString stored = staffField(number, QStringLiteral("PasswordS"));
        if (c.result == PasswordChange::Changed) {
            EXPECT_EQ(ui().lastMessage().title, QStringLiteral("登录消息"));
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbExclamation);
            EXPECT_TRUE(runtime::isHashedSecret(stored));
            EXPECT_FALSE(stored.contains(c.newTyped));
            EXPECT_TRUE(runtime::verifySecret(c.newTyped, stored));
            // The counter-check to the line above: with "  x  " as the new password, "x#" must
            // fail, so verifySecret does not simply accept what it is given.
            EXPECT_FALSE(runtime::verifySecret(c.newTyped.trimmed() + QLatin1Char('#'), stored));
            // The cleared flag is stored with a blank before the digit, while the staff dialog
            // stores a plain "0"; code that reads the field has to take both.
            EXPECT_EQ(staffField(number, QStringLiteral("ZYM")), QStringLiteral(" 0"));
        } else {
            EXPECT_EQ(ui().lastMessage().title, QStringLiteral("修改密码"));
            EXPECT_EQ(ui().lastMessage().buttons, platform::vbCritical);
            EXPECT_EQ(stored, before);
            EXPECT_EQ(staffField(number, QStringLiteral("ZYM")), QStringLiteral("1"));
        }
        // No other field is touched.
        EXPECT_EQ(staffField(number, QStringLiteral("T37")), number + QStringLiteral("的名字"));
        EXPECT_EQ(staffField(number, QStringLiteral("ZHU")), QStringLiteral("店员 "));
        EXPECT_EQ(staffField(number, QStringLiteral("ZYW")), QStringLiteral("1"));
    }
}

// The stored "abc" is compared as it stands, so "ABC" is refused. The successful change then
// leaves a value that verifySecret accepts for the new password.
TEST_F(PasswordChangeTest, AnOlderClearTextPasswordIsComparedExactlyAndAMissingRowWritesNothing) {
    addStaff(QStringLiteral("old"), QStringLiteral("abc"), {{"ZYM", "1"}}, QStringLiteral("Administrator "), true);
    EXPECT_EQ(biz::changeStaffPassword(testsupport::session().data(), QStringLiteral("old"), QStringLiteral("ABC"), QStringLiteral("n"), QStringLiteral("n")),
              PasswordChange::WrongOldPassword);
    EXPECT_EQ(biz::changeStaffPassword(testsupport::session().data(), QStringLiteral("old"), QStringLiteral("abc"), QStringLiteral("n"), QStringLiteral("n")),
              PasswordChange::Changed);
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral("n"), staffField(QStringLiteral("old"), QStringLiteral("PasswordS"))));

    // Drops the messages of the two calls above, so that the empty list below speaks for the
    // missing account alone.
    ui().clear();
    // The number is matched exactly: "OLD" is another (missing) account.
    EXPECT_EQ(biz::changeStaffPassword(testsupport::session().data(), QStringLiteral("OLD"), QStringLiteral("n"), QStringLiteral("m"), QStringLiteral("m")),
              PasswordChange::NoAccount);
    // NoAccount is the one result here that comes without a message.
    EXPECT_TRUE(ui().messages().isEmpty());
    // "n" is the right old password for "old", so a match blind to case would have stored "m"
    // there.
    EXPECT_TRUE(runtime::verifySecret(QStringLiteral("n"), staffField(QStringLiteral("old"), QStringLiteral("PasswordS"))));
}

TEST_F(PasswordChangeTest, TheDialogShowsTheAccountAndKeepsItsBoxesAfterARefusal) {
    addStaff(QStringLiteral("clerk"), QStringLiteral("pw"), {{"ZYM", "1"}});
    // Nothing is run modally: the test fills the boxes, calls the click handler and reads the
    // result directly.
    biz::PasswordChangeDialog dialog(testsupport::session().data());
    // A refused account does not spoil the dialog; the same object loads "clerk" afterwards.
    EXPECT_FALSE(dialog.loadAccount(QString()));
    EXPECT_FALSE(dialog.loadAccount(QStringLiteral("nobody")));
    ASSERT_TRUE(dialog.loadAccount(QStringLiteral("clerk")));
    // Box 0 holds the number and box 4 the name, both locked. Boxes 1 to 3 are the old password,
    // the new one and its confirmation.
    EXPECT_EQ(dialog.probe().boxes[0]->text(), QStringLiteral("clerk"));
    EXPECT_EQ(dialog.probe().boxes[4]->text(), QStringLiteral("clerk的名字"));
    EXPECT_FALSE(dialog.probe().boxes[0]->isEnabled());
    EXPECT_FALSE(dialog.probe().boxes[4]->isEnabled());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(dialog.probe().boxes[i]->echoMode(), QLineEdit::Password);
        // Input methods are off in the password boxes, so the characters typed arrive as they are.
        EXPECT_FALSE(dialog.probe().boxes[i]->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_TRUE(dialog.probe().boxes[i]->text().isEmpty());
    }
    // Tab order: the buttons, then the old, new and confirmation boxes.
    EXPECT_EQ(dialog.probe().buttons[0]->nextInFocusChain(), dialog.probe().buttons[1]);
    // Each line compares two neighbours in the focus chain, so a widget put in between would break
    // the check.
    EXPECT_EQ(dialog.probe().buttons[1]->nextInFocusChain(), dialog.probe().boxes[1]);
    EXPECT_EQ(dialog.probe().boxes[1]->nextInFocusChain(), dialog.probe().boxes[2]);
    EXPECT_EQ(dialog.probe().boxes[2]->nextInFocusChain(), dialog.probe().boxes[3]);

    // The old password is right and only the confirmation differs, so the refusal can come from
    // nothing else.
    dialog.probe().boxes[1]->setText(QStringLiteral("pw"));
    dialog.probe().boxes[2]->setText(QStringLiteral("a"));
    dialog.probe().boxes[3]->setText(QStringLiteral("b"));
    dialog.Command1_Click(0);
    EXPECT_EQ(ui().messageTexts(), QStringList{kDiffers});
    EXPECT_FALSE(dialog.changed());
    // The boxes keep their text, so the user corrects the confirmation alone, as the next step
    // does.
    EXPECT_EQ(dialog.probe().boxes[1]->text(), QStringLiteral("pw"));
    EXPECT_EQ(dialog.probe().boxes[3]->text(), QStringLiteral("b"));

    dialog.probe().boxes[3]->setText(QStringLiteral("a"));
    // The old password "pw" is still valid because the refused click stored nothing.
    dialog.Command1_Click(0);
    EXPECT_TRUE(dialog.changed());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
