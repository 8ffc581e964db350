/*
 * Fills the staff dialog's form and stores it, steered by a table of three modes. openStaffForm
 * asks the table whether a row of Zhi2Yuan2 fills the form and whether the identity is emptied
 * again, then sets the locks. saveStaffForm asks the same table whether to add or rewrite, which
 * also selects the checks that run before the database is touched. The stored... helpers shape
 * typed values the same way for the lookups and for the writes. A photo chosen for an existing
 * member takes its own path through storeStaffPhoto.
 */
#include "staff/staff_editor.h"

#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "runtime/secret.h"
#include "schema/field_codes.h"
#include "staff/staff_manager.h"
#include "staff/staff_row.h"

namespace biz {

using runtime::Variant;

namespace {

// The three booleans are fillsFromRow, emptiesIdentity and addsRow, in that order. A copy sets all
// three: it reads a row, drops the identity and adds a new row. The first entry is also what
// staffModeInfo falls back on.
const StaffModeInfo kModes[] = {
    {StaffDialogMode::NewStaff, "新职员", false, false, true},
    {StaffDialogMode::CopyStaff, "职员复制", true, true, true},
    {StaffDialogMode::StaffProperties, "职员属性", true, false, false},
};

// The order must match the indexes of StaffForm::flags, since the loops that read and write the
// flags pair them by position.
const char* const kFlagFields[4] = {"ZYM", "ZYS", "ZYW", "ZYB"};

// Collects one field of every row the query returns. A null field still gives an entry, an empty
// string. The list is emptied inside the step so that a repeated run does not double it.
QStringList column(dao::Database& business, const QString& sql, const QString& field) {
    QStringList names;
    runDatabaseStep(kStaffErrorTag, [&] {
        names.clear();
        auto rs = business.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) names << fieldText(*rs, field);
    });
    return names;
}

const QString kMismatch = QStringLiteral("新密码未被正确确认。请确保「确认密码」与「密码」完全相同");
const QString kBothFlags =
    QStringLiteral("您无法同时复选同一个用户的「用户下次登录时须更改密码」及「用户不得更改密码」。");
const QString kEmptyName = QStringLiteral("您必须键入有效的全称。");

// Writes the fields that adding and rewriting treat alike. The caller must have called AddNew or
// Edit before and must call Update after. Description, password, group and scheme are left to the
// caller because the two branches store them differently.
void writeCommonFields(dao::Recordset& rs, const StaffForm& form) {
    rs.SetValue(field::staffNumber, Variant(storedStaffNumber(form.number)));
    rs.SetValue(field::staffName, Variant(storedStaffName(form.fullName)));
    for (int i = 0; i < 4; ++i)
        rs.SetValue(QString::fromLatin1(kFlagFields[i]), Variant(form.flags[i] ? QStringLiteral("1") : QStringLiteral("0")));
}

// Trimming and cutting must happen before hashing, since a hash can no longer be shortened to
// match. Blanks around the typed password are therefore not part of it.
QString hashedPassword(const QString& typed) {
    return runtime::hashSecret(runtime::Trim(typed).left(250));
}

}  // namespace

const StaffModeInfo& staffModeInfo(StaffDialogMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m;
    return kModes[0];
}

// Trimming comes before the cut, so leading blanks do not use up any of the 20 characters.
QString storedStaffNumber(const QString& typed) { return runtime::Trim(typed).left(20); }
QString storedStaffName(const QString& typed) { return runtime::Trim(typed).left(20); }
// Trimming first keeps the two blanks from growing when a description is read back and saved
// again: "Clerk  " is stored as "Clerk  ". An empty description becomes two blanks.
QString storedStaffDescription(const QString& typed) { return runtime::Trim(typed) + QStringLiteral("  "); }

QStringList staffGroupChoices(dao::Database& business) {
    return column(business, QStringLiteral("Select * From Zhu"), QStringLiteral("Zhu3Ming2"));
}

QStringList staffSchemeChoices(dao::Database& business) {
    return column(business, QStringLiteral("Select * from KaoQinShiShu"), QStringLiteral("NameS"));
}

// A new form returns before any database access, with only mode and caption set. Passwords are
// never filled in from the row in any mode.
std::optional<StaffForm> openStaffForm(dao::Database& business, StaffDialogMode mode, const QString& number,
                                       const QString& currentUser) {
    const StaffModeInfo& info = staffModeInfo(mode);
    StaffForm form;
    form.mode = mode;
    // A copy is captioned from the number passed in, as in "1001的副本"; the number box itself is
    // emptied further down.
    form.caption = mode == StaffDialogMode::CopyStaff ? number + QStringLiteral("的副本") : QString::fromUtf8(info.tag);
    if (!info.fillsFromRow) return form;

    bool found = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot, 0,
                                         {Variant(number)});
        found = !rs->Eof();
        if (!found) return;
        form.number = fieldText(*rs, field::staffNumber);
        form.fullName = fieldText(*rs, field::staffName);
        form.description = fieldText(*rs, field::staffDescription);
        // The flags are stored as text and judged by their numeric value: "1" sets a flag, while
        // "0" and " 0" leave it unset.
        for (int i = 0; i < 4; ++i)
            form.flags[i] = runtime::Val(Variant(fieldText(*rs, QString::fromLatin1(kFlagFields[i])))) != 0;
        form.group = fieldText(*rs, QStringLiteral("ZHU"));
        form.scheme = fieldText(*rs, QStringLiteral("KQ"));
        // The photo is loaded only for properties, so a copy starts without one.
        if (mode == StaffDialogMode::StaffProperties) {
            const Variant photo = rs->Value(QStringLiteral("PictureField"));
            if (!photo.isNull() && !photo.isEmpty()) form.photo = photo.toBinary();
        }
    });
    if (!found) return std::nullopt;

    // Runs after the fill, so a copy keeps the description, flags, group and scheme of its model
    // and loses only what must be unique.
    if (info.emptiesIdentity) {
        form.number.clear();
        form.fullName.clear();
    }
    if (mode == StaffDialogMode::StaffProperties) {
        form.numberLocked = true;
        // The two tests are independent and their locks add up: the first depends on the row's
        // mark, the second on who is logged on. The administrator's description and passwords are
        // locked for every other user.
        if (form.description == kBuiltInAccountMark) form.descriptionLocked = form.groupLocked = form.flagsLocked = true;
        if (currentUser != kAdministrator && form.number == kAdministrator)
            form.descriptionLocked = form.passwordsLocked = true;
    }
    return form;
}

// The checks stop at the first failure, so their order decides which message the user sees. Each
// refusal shows its message and then yields false through the comma operator.
bool saveStaffForm(dao::Database& business, const StaffForm& form) {
    const bool adds = staffModeInfo(form.mode).addsRow;
    if (adds) {
        if (form.number.contains(QLatin1Char('\''))) return refuseInStaffManager(QStringLiteral("职员编号内不能包含 ' 。")), false;
        if (form.fullName.contains(QLatin1Char('\''))) return refuseInStaffManager(QStringLiteral("全称内不能包含 ' 。")), false;
        if (runtime::Trim(form.number).isEmpty()) return refuseInStaffManager(QStringLiteral("您必须键入有效的职员编号。")), false;
        if (runtime::Trim(form.fullName).isEmpty()) return refuseInStaffManager(kEmptyName), false;
        if (form.password != form.confirmation) return refuseInStaffManager(kMismatch), false;
        // Only an added row needs a password; in properties mode a blank one means that the stored
        // hash stays.
        if (runtime::Trim(form.password).isEmpty())
            return refuseInStaffManager(QStringLiteral("新密码未被正确确认。密码不能为空")), false;
        // Flag 0 demands a password change and flag 1 forbids it, so together they could not be
        // met.
        if (form.flags[0] && form.flags[1]) return refuseInStaffManager(kBothFlags), false;
    } else {
        if (form.password != form.confirmation) return refuseInStaffManager(kMismatch), false;
        if (form.flags[0] && form.flags[1]) return refuseInStaffManager(kBothFlags), false;
        if (form.group.isEmpty()) return platform::MsgBox(QStringLiteral("权限组不能为空！")), false;
        if (form.scheme.isEmpty()) return platform::MsgBox(QStringLiteral("考勤组不能为空！")), false;
        if (runtime::Trim(form.fullName).isEmpty()) return refuseInStaffManager(kEmptyName), false;
    }

    bool stored = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        stored = false;
        // The checks for a taken number and name and the new row are one unit: no other writer
        // can slip a row in between.
        dao::Transaction transaction(business);
        if (adds) {
            // The lookups use the stored forms, so inputs that differ only in outer blanks or
            // beyond the 20th character count as the same: " 1001 " is looked up as "1001".
            const QString number = storedStaffNumber(form.number);
            const QString name = storedStaffName(form.fullName);
            auto taken = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"),
                                                dao::dbOpenSnapshot, 0, {Variant(number)});
            if (!taken->Eof()) {
                taken->Close();
                refuseInStaffManager(QStringLiteral("创建用户") + runtime::Trim(form.number) + QStringLiteral("发生以下错误：\r\r") +
                       QStringLiteral("你指定的职员编号已被其他用户使用。请选择一个未被使用的职员编号。"));
                return;
            }
            taken->Close();
            // This recordset does two jobs: it shows whether the name is taken, and the new row is
            // then added through it. That is why it is opened as a writable dynaset, while the
            // number lookup is only a snapshot.
            auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T37 = ?"), dao::dbOpenDynaset,
                                             dao::dbDenyWrite, {Variant(name)});
            if (!rs->Eof()) {
                rs->Close();
                refuseInStaffManager(QStringLiteral("创建用户") + runtime::Trim(form.fullName) + QStringLiteral("发生以下错误：\r\r") +
                       QStringLiteral("你指定的职员名称已被其他用户使用。请选择一个未被使用的职员名称。"));
                return;
            }
            rs->AddNew();
            writeCommonFields(*rs, form);
            // A description typed as the built-in mark is stored in the ordinary form, so that a
            // new or copied row is never taken for the built-in one.
            rs->SetValue(field::staffDescription, Variant(storedStaffDescription(form.description)));
            rs->SetValue(QStringLiteral("PasswordS"), Variant(hashedPassword(form.password)));
            // The added blank stores an unchosen group or scheme as " " and not as empty text. The
            // rewriting branch adds none, because its checks have already refused empty values.
            rs->SetValue(QStringLiteral("ZHU"), Variant(form.group + QLatin1Char(' ')));
            rs->SetValue(QStringLiteral("KQ"), Variant(form.scheme + QLatin1Char(' ')));
            if (!form.photo.isEmpty()) rs->SetValue(QStringLiteral("PictureField"), Variant(form.photo));
            rs->Update();
            rs->Close();
        } else {
            auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenDynaset,
                                             dao::dbDenyWrite, {Variant(runtime::Trim(form.number))});
            // A row that has gone is not created again; nothing is written and the result is still
            // true.
            if (rs->Eof()) {
                rs->Close();
                transaction.commit();
                stored = true;
                return;
            }
            // Read from the stored row before the edit, not from the form, so the text in the
            // description box cannot decide whether the row counts as built in.
            const bool builtIn = fieldText(*rs, field::staffDescription) == kBuiltInAccountMark;
            rs->Edit();
            writeCommonFields(*rs, form);
            // The built-in administrator keeps its mark, so that it stays undeletable.
            if (!builtIn) rs->SetValue(field::staffDescription, Variant(storedStaffDescription(form.description)));
            if (!runtime::Trim(form.password).isEmpty())
                rs->SetValue(QStringLiteral("PasswordS"), Variant(hashedPassword(form.password)));
            // No photo is written in this branch, since storeStaffPhoto has stored it as soon as
            // it was chosen.
            rs->SetValue(QStringLiteral("ZHU"), Variant(form.group));
            rs->SetValue(QStringLiteral("KQ"), Variant(form.scheme));
            rs->Update();
            rs->Close();
        }
        transaction.commit();
        stored = true;
    });
    return stored;
}

bool storeStaffPhoto(dao::Database& business, const QString& number, const QByteArray& photo) {
    return editStaffRow(business, number, [&](dao::Recordset& rs) { rs.SetValue(QStringLiteral("PictureField"), Variant(photo)); });
}

}  // namespace biz
