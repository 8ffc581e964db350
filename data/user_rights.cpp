/*
 * A right is looked up in three steps: the session's user number finds the staff record, its ZHU
 * names a row of Zhu, and that row's Quan2Xian4 is searched for the right. Zhu is read again for
 * each question that gets that far. Two reserved texts branch off to the session's log-on checks
 * before any of this.
 */
#include "data/user_rights.h"

#include "data/data_session.h"
#include "data/staff_account.h"
#include "platform/platform.h"
#include "runtime/functions.h"

namespace biz {

using runtime::Variant;

namespace {

// The group row of a staff member's ZHU; trailing blanks do not count, letter case does not
// either (the database compares names that way).
bool groupHoldsRight(const DataSession& data, const Variant& groupName, const QString& right) {
    if (groupName.isNull() || groupName.isEmpty()) return false;
    const QString wanted = runtime::RTrim(runtime::CStr(groupName));
    auto rs = data.businessDatabase()->OpenRecordset(QStringLiteral("Select * From Zhu"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant name = rs->Value(QStringLiteral("Zhu3Ming2"));
        if (name.isNull()) continue;
        if (runtime::RTrim(runtime::CStr(name)).compare(wanted, Qt::CaseInsensitive) != 0) continue;
        const Variant rights = rs->Value(QStringLiteral("Quan2Xian4"));
        // The first row of the name decides, even with Null rights; later rows of the same name
        // are not consulted.
        return !rights.isNull() && rightsListHolds(runtime::CStr(rights), right);
    }
    return false;
}

bool currentUserHolds(const DataSession& data, const QString& right) {
    auto rs = openStaffRecord(data, data.state().userNumber);
    if (!rs) return false;
    const Variant group = rs->Value(QStringLiteral("ZHU"));
    // Closed before the warning, which would otherwise keep the record open until the user
    // answers.
    rs->Close();
    if (groupHoldsRight(data, group, right)) return true;
    platform::MsgBox(QStringLiteral("您没有使用此项功能的权限。请检查你所在的组的权限范围或与系统管理员联系"),
                     platform::vbOKOnly | platform::vbExclamation, QStringLiteral("权限警告"));
    return false;
}


}  // namespace

bool CheckUserRight(DataSession& data, const QString& text) {
    if (text == QLatin1String("SetupOn")) return data.logOnChecks().admitTypedAccount();
    if (text == QLatin1String("SetupOff")) {
        data.logOnChecks().countFailedAttempt();
        return false;
    }
    return currentUserHolds(data, text);
}

bool rightsListHolds(const QString& rightsList, const QString& name) {
    const QString item = name + QLatin1Char(';');
    // For "查询" in "零售查询;查询;" the hit at 2 follows "售" and is passed over; the search resumes at 3
    // and accepts the hit at 5.
    for (int at = rightsList.indexOf(item); at >= 0; at = rightsList.indexOf(item, at + 1)) {
        if (at == 0 || rightsList.at(at - 1) == QLatin1Char(';')) return true;
    }
    return false;
}

}  // namespace biz
