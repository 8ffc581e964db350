#include "app/account_policy.h"

#include "data/app_state.h"
#include "data/data_session.h"
#include "platform/platform.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"

#include <cmath>

namespace biz {

using runtime::Variant;

namespace {

const QString kLoginTitle = QStringLiteral("登录消息");
const QString kLockSection = QStringLiteral("帐号锁定");

// The numeric value of a flag or rule field: the number at the start of its text, 0 when it
// has none (a blank or Null field reads 0).
double fieldNumber(dao::Recordset& rs, const QString& field) {
    return runtime::Val(runtime::Nz(rs.Value(field), Variant(QString())));
}

QString fieldText(dao::Recordset& rs, const QString& field) {
    const Variant v = rs.Value(field);
    return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v);
}

// A date or time field read as the runtime reads it; nullopt when it is not one.
std::optional<double> fieldDate(dao::Recordset& rs, const QString& field) {
    try {
        const Variant v = rs.Value(field);
        if (v.isNull()) return std::nullopt;
        return runtime::CDate(v).toDate();
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

int secondsOfDay(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }

void loginMessage(const QString& text, int icon) {
    platform::MsgBox(text, platform::vbOKOnly | icon, kLoginTitle);
}

// Account checks after a correct password.
bool accountAdmits(DataSession& data, LogOnWindow& window, const QString& number) {
    auto rs = openStaffRecord(data, number);
    if (!rs) return false;

    if (fieldNumber(*rs, QStringLiteral("ZYB")) == 1) {
        loginMessage(QStringLiteral("禁用的帐号。您的帐号被禁止使用，请确认您的\r"
                                    "用户名及口令是否无误或请您与系统管理员联系。"),
                     platform::vbExclamation);
        return false;
    }

    if (fieldNumber(*rs, QStringLiteral("ZYW")) == 0) {
        const QDateTime now = runtime::currentDateTime();
        if (fieldNumber(*rs, QStringLiteral("ZH2")) == -1) {
            // An expiry date that does not read as a date refuses the account: the switch says
            // it expires, and no date can be trusted to say when.
            const auto last = fieldDate(*rs, QStringLiteral("ZH3"));
            if (!last || now.date() > runtime::dateFromSerial(*last)) {
                loginMessage(QStringLiteral("您的帐号已经过期。请确认您的用户名及口令是否无误\r"
                                            "或请您与系统管理员联系。"),
                             platform::vbExclamation);
                return false;
            }
        }
        if (fieldNumber(*rs, QStringLiteral("ZH5")) == -1) {
            const auto from = fieldDate(*rs, QStringLiteral("ZH6"));
            const auto to = fieldDate(*rs, QStringLiteral("ZH7"));
            const int t = secondsOfDay(now.time());
            const bool inside = from && to &&
                                secondsOfDay(runtime::timeFromSerial(*from)) <= t &&
                                t <= secondsOfDay(runtime::timeFromSerial(*to));
            if (!inside) {
                loginMessage(QStringLiteral("您不允许在这个时间段内登录。请确认您的用户名及口令是否无误\r"
                                            "或请您与系统管理员联系。"),
                             platform::vbExclamation);
                return false;
            }
        }
    }

    if (fieldNumber(*rs, QStringLiteral("ZYM")) == 1) {
        rs->Close();
        rs.reset();
        loginMessage(QStringLiteral("您必须在此次登录时更改密码。"), platform::vbInformation);
        window.askForNewPassword(number);
        // The log-on goes on only once the password was really changed: the password dialog
        // clears the flag when it stores a new password. Without a change the account would be
        // let in on a password it was told to replace.
        auto again = openStaffRecord(data, number);
        if (!again || fieldNumber(*again, QStringLiteral("ZYM")) == 1) {
            loginMessage(QStringLiteral("密码没有修改，不能登录。请重新登录并按要求修改密码。"),
                         platform::vbExclamation);
            return false;
        }
    }
    return true;
}

// A failed attempt: count towards the lock-out of the typed number.
void countFailure(DataSession& data, LogOnWindow& window) {
    const QString number = window.typedNumber();
    auto rs = openStaffRecord(data, number);
    if (!rs) return;
    if (fieldNumber(*rs, QStringLiteral("ZYW")) != 0) return;
    if (fieldNumber(*rs, QStringLiteral("ZH9")) != -1) return;
    if (window.attemptsWithNumber() < fieldNumber(*rs, QStringLiteral("ZH10"))) return;

    if (fieldNumber(*rs, QStringLiteral("ZH12")) == -1) {
        loginMessage(QStringLiteral("登录失败。此帐号被锁定") + fieldText(*rs, QStringLiteral("ZH13")) +
                         QStringLiteral(" 分钟，请在系统解除锁定后重新登录 。"),
                     platform::vbInformation);
        // A lock of no minutes (never stored by the rules dialog) still locks for one.
        const int minutes = std::max(1, int(fieldNumber(*rs, QStringLiteral("ZH13"))));
        const int ticks = minutes * 30;
        storeAccountLock(data, number, runtime::currentDateTime().addSecs(qint64(ticks) * 2));
        window.lockFor(ticks, number);
        return;
    }

    rs->Edit();
    rs->SetValue(QStringLiteral("ZYB"), Variant(QStringLiteral("1")));
    rs->Update();
    rs->Close();
    loginMessage(QStringLiteral("登录失败。此帐号被系统管理员禁用，只有系统管理员解除禁用后方可使用。"),
                 platform::vbInformation);
    platform::EndProgram();
}

// A business database that is not open is an object not set (91), as a missing table is an error:
// both read as no lock kept.
std::unique_ptr<dao::Recordset> openLockRows(const DataSession& data, const QString& number) {
    return data.businessDatabase()->OpenRecordset(QStringLiteral("Select * From SysIniS Where Index = ? And Name = ?"),
                                                  dao::dbOpenDynaset, 0, {kLockSection, number});
}

bool isLockRowOf(dao::Recordset& rs, const QString& number) {
    const Variant name = rs.Value(QStringLiteral("Name"));
    return !name.isNull() && runtime::CStr(name) == number;
}

}  // namespace

bool AccountPolicyChecks::admitTypedAccount() { return accountAdmits(data_, window_, window_.typedNumber()); }

void AccountPolicyChecks::countFailedAttempt() { countFailure(data_, window_); }

std::optional<QDateTime> accountLockEnd(const DataSession& data, const QString& number) {
    try {
        auto rs = openLockRows(data, number);
        const QDateTime now = runtime::currentDateTime();
        std::optional<QDateTime> end;
        for (; !rs->Eof(); rs->MoveNext()) {
            if (!isLockRowOf(*rs, number)) continue;
            const Variant until = rs->Value(QStringLiteral("Date"));
            if (until.isNull()) continue;
            const QDateTime at = runtime::dateTimeFromSerial(until.toDate());
            if (at > now && (!end || at > *end)) end = at;
        }
        return end;
    } catch (const std::runtime_error&) {
        // Without the table no lock was ever stored.
        return std::nullopt;
    }
}

void storeAccountLock(const DataSession& data, const QString& number, const QDateTime& end) {
    try {
        clearAccountLock(data, number);
        auto rs = data.businessDatabase()->OpenRecordset(QStringLiteral("Select * From SysIniS"));
        rs->AddNew();
        rs->SetValue(QStringLiteral("Index"), Variant(kLockSection));
        rs->SetValue(QStringLiteral("Name"), Variant(number));
        rs->SetValue(QStringLiteral("Shape"), Variant(end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        rs->SetValue(QStringLiteral("Date"), Variant::date(runtime::serialFromDateTime(end)));
        rs->Update();
        rs->Close();
    } catch (const std::runtime_error&) {
        // The login dialog keeps its own countdown whether or not the lock could be kept.
    }
}

void clearAccountLock(const DataSession& data, const QString& number) {
    try {
        auto rs = openLockRows(data, number);
        while (!rs->Eof()) {
            if (isLockRowOf(*rs, number)) rs->Delete();
            rs->MoveNext();
        }
        rs->Close();
    } catch (const std::runtime_error&) {
    }
}

}  // namespace biz
