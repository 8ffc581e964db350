/*
 * Keeps a staff member's account rules as text in the fields ZH1 to ZH13 of the Zhi2Yuan2 row
 * whose T20 is the staff number. Loading turns the texts into an AccountRules, and a date or time
 * that can't be read leaves the struct's default standing. Saving writes each either-or choice as
 * two opposite flags, while loading looks only at the second flag of a pair.
 */
#include "staff/account_rules.h"

#include "data/databases.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "staff/staff_manager.h"
#include "staff/staff_row.h"

#include <cmath>

namespace biz {

using runtime::Variant;

namespace {

// Counterpart of yesNo: a leading number other than 0 counts as chosen, so "-1" is true, and "0"
// or a blank field is false.
bool chosen(dao::Recordset& rs, const char* field) {
    return runtime::Val(Variant(fieldText(rs, QString::fromLatin1(field)))) != 0;
}

QString yesNo(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

// A stored date or time read as the log-on reads it; nullopt when it is none.
std::optional<double> serialOf(const QString& stored) {
    try {
        return runtime::CDate(Variant(stored)).toDate();
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

}  // namespace

QString accountRuleNumber(const QString& typed) {
    const double whole = std::trunc(runtime::Val(Variant(typed)));
    // The negated test also sends a NaN to 1. "0.9" is cut to 0 and becomes 1, "12.7" gives 12,
    // and both bounds are checked before the cast to int.
    if (!(whole >= 1)) return QStringLiteral("1");
    if (whole > 999) return QStringLiteral("999");
    return QString::number(int(whole));
}

QString accountRuleDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-M-d")); }
QString accountRuleTimeText(const QTime& time) { return time.toString(QStringLiteral("H:mm:ss")); }

std::optional<AccountRules> loadAccountRules(dao::Database& business, const QString& number) {
    std::optional<AccountRules> rules;
    runDatabaseStep(kStaffErrorTag, [&] {
        // Makes the result depend on this run of the step alone.
        rules.reset();
        auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot, 0,
                                         {Variant(number)});
        if (rs->Eof()) return;
        rules = AccountRules{};
        // Saving puts "-1" or "0" into ZH1, so a blank there means no rules were saved and the
        // defaults stand.
        if (runtime::Trim(fieldText(*rs, QStringLiteral("ZH1"))).isEmpty()) return;
        AccountRules& r = *rules;
        r.expires = chosen(*rs, "ZH2");
        if (const auto d = serialOf(fieldText(*rs, QStringLiteral("ZH3")))) r.lastDay = runtime::dateFromSerial(*d);
        r.hoursLimited = chosen(*rs, "ZH5");
        if (const auto t = serialOf(fieldText(*rs, QStringLiteral("ZH6")))) r.from = runtime::timeFromSerial(*t);
        if (const auto t = serialOf(fieldText(*rs, QStringLiteral("ZH7")))) r.to = runtime::timeFromSerial(*t);
        r.locks = chosen(*rs, "ZH9");
        r.failures = fieldText(*rs, QStringLiteral("ZH10"));
        r.timedLock = chosen(*rs, "ZH12");
        r.minutes = fieldText(*rs, QStringLiteral("ZH13"));
    });
    return rules;
}

bool saveAccountRules(dao::Database& business, const QString& number, const AccountRules& r) {
    // The position decides the field: values[i] goes to ZH(i+1), so values[5], the start time,
    // lands in ZH6. Reordering the list would shift the stored rules.
    const QString values[13] = {
        yesNo(!r.expires), yesNo(r.expires), accountRuleDateText(r.lastDay),
        yesNo(!r.hoursLimited), yesNo(r.hoursLimited), accountRuleTimeText(r.from), accountRuleTimeText(r.to),
        yesNo(!r.locks), yesNo(r.locks), r.failures,
        yesNo(!r.timedLock), yesNo(r.timedLock), r.minutes,
    };
    return editStaffRow(business, number, [&](dao::Recordset& rs) {
        for (int i = 0; i < 13; ++i) rs.SetValue(QStringLiteral("ZH%1").arg(i + 1), Variant(values[i]));
    });
}

}  // namespace biz
