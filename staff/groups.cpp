/*
 * Turns a group's rights into one text field and back, and carries the group form from opening to
 * saving. openGroupForm fills a GroupForm from the group's row in Zhu and its member rows in
 * Zhi2Yuan2, and saveGroupForm checks that form and adds or rewrites the Zhu row. The form's mode
 * decides what is filled, what is locked and which branch stores. A body given to runDatabaseStep
 * may run again when the database is busy, so what it fills is reset there first.
 */
#include "staff/groups.h"

#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "staff/staff_manager.h"

namespace biz {

using runtime::Variant;

namespace {

}  // namespace

// The ";" after the last name matters, because readRightsList drops a piece that has none: "A" and
// "B" become "A;B;". Names must not contain ";" themselves, or they come back in pieces.
QString writeRightsList(const QStringList& names) {
    QString list;
    for (const QString& name : names) list += name + QLatin1Char(';');
    return list.isEmpty() ? QStringLiteral(" ") : list;
}

// Reads "A;B;" as A and B, but "A;;B;" as A alone. The single blank stored for an empty list has
// no ";" and so gives no names.
QStringList readRightsList(const QString& rightsList) {
    QStringList names;
    QString rest = rightsList;
    for (;;) {
        const int end = rest.indexOf(QLatin1Char(';'));
        // Covers both ends of the loop: -1 when no ";" is left, and 0 when the next piece is
        // empty.
        if (end < 1) break;
        names << rest.left(end);
        rest = rest.mid(end + 1);
    }
    return names;
}

const char* groupModeTag(GroupDialogMode mode) {
    switch (mode) {
    case GroupDialogMode::NewGroup: return "新组";
    case GroupDialogMode::CopyGroup: return "新组Copy";
    case GroupDialogMode::GroupProperties: return "组属性";
    }
    // Reached only by a value outside the three modes.
    return "";
}

std::optional<GroupForm> openGroupForm(dao::Database& business, GroupDialogMode mode, const QString& name) {
    GroupForm form;
    form.mode = mode;
    if (mode == GroupDialogMode::NewGroup) return form;
    bool found = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        // A repeated run would otherwise list the members twice.
        form.members.clear();
        auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where ZHU = ?"), dao::dbOpenSnapshot, 0,
                                         {Variant(name)});
        for (; !rs->Eof(); rs->MoveNext()) form.members << fieldText(*rs, field::staffNumber);
        rs->Close();
        rs = business.OpenRecordset(QStringLiteral("Select * From Zhu Where Zhu3Ming2 = ?"), dao::dbOpenSnapshot, 0,
                                    {Variant(name)});
        found = !rs->Eof();
        if (!found) return;
        form.name = fieldText(*rs, QStringLiteral("Zhu3Ming2"));
        form.description = fieldText(*rs, QStringLiteral("Miao2Shu4"));
        form.rights = readRightsList(fieldText(*rs, QStringLiteral("Quan2Xian4")));
    });
    if (!found) return std::nullopt;
    if (mode == GroupDialogMode::CopyGroup) {
        // A copy keeps the description and rights but must be given a name of its own;
        // saveGroupForm refuses it while the name is blank.
        form.name.clear();
    } else {
        form.nameLocked = true;
        // The mark is the description text itself, compared exactly; deleteGroup tests the same
        // text.
        if (form.description == kBuiltInAccountMark) form.descriptionLocked = form.rightsLocked = true;
    }
    return form;
}

// In properties mode the name only finds the row and is not written; in the other two modes it
// must be new.
bool saveGroupForm(dao::Database& business, const GroupForm& form) {
    const QString typed = runtime::Trim(form.name);
    // The cut name serves both the lookup and the new row, so the test for a taken name compares
    // exactly what would be stored.
    const QString name = typed.left(250);
    // The added blank means that an empty description is stored as " " and not as empty text.
    // Trimming first keeps blanks from piling up over repeated saves.
    const QString description = runtime::Trim(form.description) + QLatin1Char(' ');
    const QString rights = writeRightsList(form.rights);
    if (form.mode != GroupDialogMode::GroupProperties && typed.isEmpty()) {
        refuseInStaffManager(QStringLiteral("您必须键入有效的组名。"));
        return false;
    }
    bool closes = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        closes = false;
        dao::Transaction transaction(business);
        auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhu Where Zhu3Ming2 = ?"), dao::dbOpenDynaset,
                                         dao::dbDenyWrite, {Variant(name)});
        if (form.mode == GroupDialogMode::GroupProperties) {
            // When the group has gone, nothing is written, yet the code still commits and returns
            // true, so the dialog closes.
            if (!rs->Eof()) {
                rs->Edit();
                rs->SetValue(QStringLiteral("Miao2Shu4"), Variant(description));
                rs->SetValue(QStringLiteral("Quan2Xian4"), Variant(rights));
                rs->Update();
            }
        } else {
            // Leaves before the commit with closes still false, so the dialog stays open for
            // another name.
            if (!rs->Eof()) {
                rs->Close();
                refuseInStaffManager(QStringLiteral("创建组时发生以下错误") + typed + QStringLiteral("：\r\r") +
                       QStringLiteral("您所指定的组名以被其他组使用。请选择一个未被其他用户或组使用的组名。"));
                return;
            }
            rs->AddNew();
            rs->SetValue(QStringLiteral("Zhu3Ming2"), Variant(name));
            rs->SetValue(QStringLiteral("Miao2Shu4"), Variant(description));
            rs->SetValue(QStringLiteral("Quan2Xian4"), Variant(rights));
            rs->Update();
        }
        rs->Close();
        transaction.commit();
        closes = true;
    });
    return closes;
}

QStringList rightsCatalogue(dao::Database& settings) {
    QStringList names;
    runDatabaseStep(kStaffErrorTag, [&] {
        names.clear();
        auto rs = settings.OpenRecordset(QStringLiteral("Quan2Xian4"), dao::dbOpenTable);
        for (; !rs->Eof(); rs->MoveNext()) names << fieldText(*rs, QStringLiteral("Text"));
    });
    return names;
}

// New names go to the end, so the list keeps the order of choosing. Names passed to the
// constructor are not checked for duplicates.
bool RightsPicker::add(const QString& name) {
    if (chosen_.contains(name)) {
        refuseInStaffManager(QStringLiteral("您须添加没有添加过的名称。"));
        return false;
    }
    chosen_ << name;
    return true;
}

// An index outside the list, such as -1 for no selection, changes nothing. After a removal the
// later names move down by one index.
void RightsPicker::remove(int index) {
    if (index >= 0 && index < chosen_.size()) chosen_.removeAt(index);
}

}  // namespace biz
