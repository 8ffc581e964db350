/*
 * Looks up a staff account and replaces its password once the old one has been confirmed.
 * changeStaffPassword does its work in one database step: it opens the row held against writes,
 * runs the checks in a fixed order, and either leaves with the result of the first that fails or
 * writes the new hash and the cleared flag together. Each refusal with a message closes the
 * recordset first, so the row is not held while the box waits for the user.
 */
#include "staff/password_change.h"
#include "data/busy_retry.h"
#include "schema/field_codes.h"

#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/secret.h"
#include "staff/staff_manager.h"
#include "data/staff_account.h"

namespace biz {

using runtime::Variant;

namespace {

const QString kTitle = QStringLiteral("修改密码");

void refuse(const QString& text) { platform::MsgBox(text, platform::vbOKOnly | platform::vbCritical, kTitle); }

}  // namespace

std::optional<PasswordAccount> loadPasswordAccount(const DataSession& data, const QString& number) {
    if (number.isEmpty()) return std::nullopt;
    auto rs = openStaffRecord(data, number);
    if (!rs) return std::nullopt;
    PasswordAccount account{fieldText(*rs, field::staffNumber), fieldText(*rs, field::staffName)};
    rs->Close();
    return account;
}

PasswordChange changeStaffPassword(const DataSession& data, const QString& number, const QString& oldPassword,
                                   const QString& newPassword, const QString& confirmation) {
    PasswordChange result = PasswordChange::NoAccount;
    runDatabaseStep(kMenuErrorTag, [&] {
        auto rs = openStaffRecord(data, number, dao::dbDenyWrite);
        if (!rs) {
            // Set again because an earlier run of this body may have left another result.
            result = PasswordChange::NoAccount;
            return;
        }
        // The stored value is a salted hash, so it cannot be compared with the typed text
        // directly. This check comes first: a wrong old password is reported even if the new one
        // is also unacceptable.
        if (!staffPasswordMatches(rs->Value(QStringLiteral("PasswordS")), oldPassword)) {
            rs->Close();
            refuse(QStringLiteral("旧密码未被正确确认。请确认你的「旧密码」是否正确"));
            result = PasswordChange::WrongOldPassword;
            return;
        }
        if (newPassword != confirmation) {
            rs->Close();
            refuse(QStringLiteral("新密码未被正确确认。请确保「确认新密码」与「新密码」完全相同"));
            result = PasswordChange::ConfirmationDiffers;
            return;
        }
        // The staff table admits no empty password and none longer than 250 characters.
        if (newPassword.isEmpty()) {
            rs->Close();
            refuse(QStringLiteral("新密码不能为空。请输入「新密码」"));
            result = PasswordChange::EmptyPassword;
            return;
        }
        // Exactly 250 characters pass and 251 are refused; the text is not cut.
        if (newPassword.size() > kMostPasswordCharacters) {
            rs->Close();
            refuse(QStringLiteral("新密码不能超过250个字符。请输入较短的「新密码」"));
            result = PasswordChange::PasswordTooLong;
            return;
        }
        // A change the log-on demands is no change when the password stays what it was.
        if (newPassword == oldPassword) {
            rs->Close();
            refuse(QStringLiteral("新密码不能与旧密码相同。请输入另一个「新密码」"));
            result = PasswordChange::SameAsOld;
            return;
        }
        // Hash and flag go out in one Update, so the new password is not stored with the demand to
        // change it still set. openStaffForm reads the flag through Val, where " 0" counts as not
        // set.
        rs->Edit();
        rs->SetValue(QStringLiteral("PasswordS"), Variant(runtime::hashSecret(newPassword)));
        rs->SetValue(QStringLiteral("ZYM"), Variant(QStringLiteral(" 0")));
        rs->Update();
        platform::MsgBox(QStringLiteral("密码已被修改。"), platform::vbOKOnly | platform::vbExclamation,
                         QStringLiteral("登录消息"));
        rs->Close();
        result = PasswordChange::Changed;
    });
    return result;
}

}  // namespace biz
