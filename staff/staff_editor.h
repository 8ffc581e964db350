#pragma once
// The staff properties dialog's logic: the three modes it opens in (what each fills, empties and
// locks), the checks of "确定" in their order with their messages, the stored forms of a staff
// row, and the photo. Passwords are only ever stored as salted hashes: the properties mode shows
// empty password boxes, and leaving them empty keeps the stored hash.

#include "dao/dao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace biz {

enum class StaffDialogMode { NewStaff, CopyStaff, StaffProperties };

// What a mode does when the dialog opens.
struct StaffModeInfo {
    StaffDialogMode mode;
    const char* tag;         // the dialog's Tag, set with the caption
    bool fillsFromRow;       // the boxes are filled from the chosen member's row
    bool emptiesIdentity;    // then number, name and both passwords are emptied again
    bool addsRow;            // "确定" adds a row (otherwise it rewrites the shown one)
};
const StaffModeInfo& staffModeInfo(StaffDialogMode mode);

// The boxes of the dialog and which of them are locked.
struct StaffForm {
    StaffDialogMode mode = StaffDialogMode::NewStaff;
    QString caption;
    QString number, fullName, description, password, confirmation;
    // 0: must change the password (ZYM), 1: may not change it (ZYS), 2: never expires (ZYW),
    // 3: disabled (ZYB).
    std::array<bool, 4> flags{};
    QString group, scheme;
    QByteArray photo;  // the stored photo (properties) or the one chosen for the new row

    bool numberLocked = false, descriptionLocked = false, groupLocked = false, flagsLocked = false,
         passwordsLocked = false;
};

// The choices of the group and scheme boxes, in table order.
QStringList staffGroupChoices(dao::Database& business);
QStringList staffSchemeChoices(dao::Database& business);

// The dialog's boxes for a mode; for the copy and properties modes from the staff row with
// `number`, nullopt when it has gone. `currentUser` is the logged-on user's number.
std::optional<StaffForm> openStaffForm(dao::Database& business, StaffDialogMode mode, const QString& number,
                                       const QString& currentUser);

// "确定": the checks of the mode in their order, each failure with its message and nothing
// written; then the row added or rewritten. True when stored.
bool saveStaffForm(dao::Database& business, const StaffForm& form);

// The stored forms of the dialog's values.
QString storedStaffNumber(const QString& typed);       // trimmed, first 20 characters
QString storedStaffName(const QString& typed);         // likewise
QString storedStaffDescription(const QString& typed);  // trimmed, then two blanks

// The photo chosen in the properties mode is stored at once into the shown member's row; false
// when the row is not there.
bool storeStaffPhoto(dao::Database& business, const QString& number, const QByteArray& photo);

}  // namespace biz
