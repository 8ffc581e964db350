/*
 * Holds the staff manager's two lists, their selections and the enabling of its commands, and
 * deletes staff and groups. refill reads both tables and replaces the lists; clickList records
 * which list is current, and deleteSelected acts on that one. Both deletions look up the row, ask
 * the user, delete it with what depends on it in one transaction, and then call refill whatever
 * the outcome. The free functions at the end compute the window's layout and the position of the
 * bar between the lists.
 */
#include "staff/staff_manager.h"

#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <algorithm>
#include <cmath>

namespace biz {

using runtime::Variant;

// Null and empty values both come back as an empty string, so callers cannot tell them apart.
QString fieldText(dao::Recordset& rs, const QString& field) {
    const Variant v = rs.Value(field);
    return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v);
}

void refuseInStaffManager(const QString& message) {
    platform::MsgBox(message, platform::vbOKOnly | platform::vbCritical, kStaffManagerTitle);
}

namespace {

bool confirm(const QString& warning) {
    return platform::MsgBox(warning, platform::vbOKCancel | platform::vbExclamation, kStaffManagerTitle) ==
           platform::vbOK;
}

}  // namespace

StaffManagerModel::StaffManagerModel(dao::Database& business, QObject* parent)
    : QObject(parent), business_(business) {}

// Both tables are read into local lists, and the members are replaced only after the step has
// finished, so a repeated run never shows half-filled lists. The selections are cleared because
// their rows may be gone, and the signals come last, when all the state agrees.
void StaffManagerModel::refill() {
    QVector<StaffListRow> staff;
    QVector<GroupListRow> groups;
    runDatabaseStep(kStaffErrorTag, [&] {
        staff.clear();
        groups.clear();
        auto rs = business_.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            staff.push_back({fieldText(*rs, field::staffNumber), fieldText(*rs, field::staffName),
                             fieldText(*rs, field::staffDescription)});
        rs->Close();
        rs = business_.OpenRecordset(QStringLiteral("Select * From Zhu"), dao::dbOpenSnapshot);
        // The third value is the row's NoS, trimmed, behind "ID": " 7" gives "ID7".
        for (; !rs->Eof(); rs->MoveNext())
            groups.push_back({fieldText(*rs, QStringLiteral("Zhu3Ming2")), fieldText(*rs, QStringLiteral("Miao2Shu4")),
                              QStringLiteral("ID") + runtime::Trim(fieldText(*rs, QStringLiteral("NoS")))});
        rs->Close();
    });
    staff_ = std::move(staff);
    groups_ = std::move(groups);
    selectedStaff_.clear();
    selectedGroup_.clear();
    emit listsChanged();
    emit selectionChanged();
}

// 1 means the group list; any other value counts as the staff list, 0.
void StaffManagerModel::clickList(int list) {
    currentList_ = list == 1 ? 1 : 0;
    listCommandsEnabled_ = true;
    emit enablingChanged();
}

void StaffManagerModel::selectStaff(const QString& number) {
    selectedStaff_ = number;
    emit selectionChanged();
}

void StaffManagerModel::selectGroup(const QString& name) {
    selectedGroup_ = name;
    emit selectionChanged();
}

// Changes only the list in memory and writes nothing to the database. The rows must be matched
// before selectedStaff_ takes the new number, or the old one could no longer be found.
void StaffManagerModel::renameSelectedStaff(const QString& number) {
    for (auto& row : staff_)
        if (row.number == selectedStaff_) row.number = number;
    selectedStaff_ = number;
    emit listsChanged();
    emit selectionChanged();
}

bool StaffManagerModel::isEnabled(StaffCommand command) const {
    switch (command) {
    case StaffCommand::Copy:
    case StaffCommand::Delete:
    case StaffCommand::Properties:
        return listCommandsEnabled_;
    // Renaming applies to staff only, so it also needs the staff list to be the current one.
    case StaffCommand::Rename:
        return listCommandsEnabled_ && currentList_ == 0;
    default:
        return true;
    }
}

bool StaffManagerModel::deleteSelected() {
    return currentList_ == 0 ? deleteStaff(selectedStaff_) : deleteGroup(selectedGroup_);
}

// Returns true only after the commit. A missing row, the built-in mark or a cancelled question
// leaves deleted false.
bool StaffManagerModel::deleteStaff(const QString& number) {
    bool deleted = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        auto rs = business_.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot,
                                          0, {Variant(number)});
        if (rs->Eof()) return;
        const QString description = fieldText(*rs, field::staffDescription);
        rs->Close();
        if (!confirm(QStringLiteral("每个用户帐号皆由一个唯一的识别代号所代表，该识别代号独立于该用户名。一旦此用户帐号被"
                                    "删除，将来即使创建同名的用户帐号，仍无法还原对资源的访问，该资源当前在访问控制清单"
                                    "中命名此用户帐号。")))
            return;
        if (description == kBuiltInAccountMark) {
            platform::MsgBox(QStringLiteral("用户：") + number + QStringLiteral("不可删除"), platform::vbInformation,
                             kStaffManagerTitle);
            return;
        }
        // The transaction begins only after this last answer, so it is not kept open while a box
        // waits for the user.
        if (!confirm(QStringLiteral("删除该职员：") + number)) return;
        // The row and its department memberships go together or not at all.
        dao::Transaction transaction(business_);
        business_.Execute(QStringLiteral("Delete From Zhi2Yuan2 Where T20 = ?"), dao::dbFailOnError, {Variant(number)});
        auto departments = business_.OpenRecordset(QStringLiteral("Select * From Bu4Men2"), dao::dbOpenSnapshot);
        // Each department has its own membership table, named after its Index: 3 gives Bu4Men2_3.
        // The names are collected and the recordset closed before any of these tables is changed.
        QStringList tables;
        for (; !departments->Eof(); departments->MoveNext())
            tables << QStringLiteral("Bu4Men2_") + fieldText(*departments, QStringLiteral("Index"));
        departments->Close();
        for (const QString& table : tables)
            business_.Execute(QStringLiteral("Delete From ") + dao::SqlName(table) + QStringLiteral(" Where T20 = ?"),
                              dao::dbFailOnError, {Variant(number)});
        transaction.commit();
        deleted = true;
    });
    // deleteSelected passes selectedStaff_ by reference and refill clears it, so number may be
    // empty from here on and must not be used after this call.
    refill();
    return deleted;
}

// Unlike deleteStaff, this goes on when the group's row is missing: it asks nothing, still clears
// the group from members that name it, and returns false.
bool StaffManagerModel::deleteGroup(const QString& name) {
    bool deleted = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        auto rs = business_.OpenRecordset(QStringLiteral("Select * From Zhu Where Zhu3Ming2 = ?"), dao::dbOpenSnapshot, 0,
                                          {Variant(name)});
        const bool found = !rs->Eof();
        const QString description = found ? fieldText(*rs, QStringLiteral("Miao2Shu4")) : QString();
        rs->Close();
        if (found) {
            if (!confirm(QStringLiteral("每个组皆由唯一的识别代号所代表，该识别代号独立于组名。一旦此组被删除，将来即使创建"
                                        "同名的组，仍无法还原对资源的访问，该资源当前在访问控制清单中命名此组。")))
                return;
            if (description == kBuiltInAccountMark) {
                platform::MsgBox(QStringLiteral("组：") + name + QStringLiteral("不可删除"), platform::vbInformation,
                                 kStaffManagerTitle);
                return;
            }
            if (!confirm(QStringLiteral("删除组：") + name)) return;
        }
        // The group and its members' group go together: no member is left naming a deleted group.
        dao::Transaction transaction(business_);
        if (found) {
            business_.Execute(QStringLiteral("Delete From Zhu Where Zhu3Ming2 = ?"), dao::dbFailOnError, {Variant(name)});
            deleted = true;
        }
        // The members themselves stay; their group becomes a single blank.
        business_.Execute(QStringLiteral("Update Zhi2Yuan2 Set ZHU = ' ' Where ZHU = ?"), dao::dbFailOnError,
                          {Variant(name)});
        transaction.commit();
    });
    refill();
    return deleted;
}

// With outerWidth 9120 and outerHeight 6700, w is 9000 and h is 6000. Staff columns of 1000 and
// 1500 then leave 5630 for the staff description, and a group column of 1500 leaves 6920 for the
// group description. Sizes that would turn negative in a small window become 0.
StaffManagerLayout staffManagerLayout(int outerWidth, int outerHeight, int barTop, int staffColumn1, int staffColumn2,
                                      int groupColumn1) {
    const int w = outerWidth - 120;
    const int h = outerHeight - 700;
    StaffManagerLayout l;
    l.listWidth = std::max(0, w);
    l.staffHeight = std::max(0, barTop);
    l.groupTop = barTop + kStaffBarHeight;
    l.groupHeight = std::max(0, h - barTop - kStaffBarHeight);
    // The bar reaches one list width beyond the list on either side, from -9000 to 18000 for a
    // width of 9000.
    l.barLeft = -l.listWidth;
    l.barWidth = 3 * l.listWidth;
    // True only when w is above 3750, that is from an outerWidth of 3871. Below that the
    // description widths are not computed, so callers should look at columnsResized before using
    // them.
    if (w - 2880 - 870 > 0) {
        l.columnsResized = true;
        l.staffDescriptionWidth = std::max(0, w - staffColumn1 - staffColumn2 - 870);
        l.groupDescriptionWidth = std::max(0, w - groupColumn1 - 580);
    }
    return l;
}

// A pointer at 5000 with the window at 1000 gives 3340. The lower limit is applied last and wins
// when the two conflict: an outerHeight of 1400 gives 200, although the first test asks for at
// least 300. A negative result is possible below 1200, and staffManagerLayout then makes the staff
// list's height 0.
int staffBarTop(double pointerTwips, int windowTop, int outerHeight) {
    int t = int(std::lround(pointerTwips - windowTop - 660));
    if (t < 300) t = 300;
    if (t > outerHeight - 1200) t = outerHeight - 1200;
    return t;
}

}  // namespace biz
