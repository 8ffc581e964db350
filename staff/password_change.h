#pragma once
// The password change that a log-on demands when the account's flag ZYM is set: the account's
// number and full name, and the change itself, which checks the old password and the
// confirmation, stores the new password (as its salted hash) and clears the flag.

#include <QString>
#include <optional>

namespace biz {

class DataSession;

struct PasswordAccount {
    QString number;    // T20
    QString fullName;  // T37
};

// The account with this number (exactly), or nullopt when the number is empty or has no row.
std::optional<PasswordAccount> loadPasswordAccount(const DataSession& data, const QString& number);

enum class PasswordChange {
    Changed,              // stored; "密码已被修改。" was shown
    NoAccount,            // the row is gone: nothing written, the dialog closes
    WrongOldPassword,     // "旧密码未被正确确认。..." shown; nothing written
    ConfirmationDiffers,  // "新密码未被正确确认。..." shown; nothing written
    EmptyPassword,        // an empty new password is refused with a message; nothing written
    PasswordTooLong,      // more than 250 characters is refused with a message; nothing written
    SameAsOld,            // the new password is the old one: refused with a message; nothing written
};

// The longest password the staff table admits.
inline constexpr int kMostPasswordCharacters = 250;

// "确定" of the password change for the account `number`: the old password compares exactly with
// the stored one (letter case and blanks included), the new password and its confirmation compare
// exactly, the new password differs from the old one, and the new password is stored exactly as
// typed (not trimmed), with ZYM := " 0". The row
// is held against writes by other users while the change runs. A busy database shows the busy
// message and tries again; any other database error shows "Menu.bjfadel   " and its number and
// ends the program.
PasswordChange changeStaffPassword(const DataSession& data, const QString& number, const QString& oldPassword,
                                   const QString& newPassword, const QString& confirmation);

}  // namespace biz
