#pragma once
// The account rules of one staff member (ZH1 to ZH13) as the account-rules dialog edits them,
// their stored forms, and the number boxes' rule. Dates and times are stored in one fixed form
// whatever the workstation's locale ("2004-2-29", "9:00:00"), which the log-on reads back.

#include "dao/dao.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace biz {

struct AccountRules {
    bool expires = false;               // ZH2 ("在 … 日后到期"); ZH1 the other option
    QDate lastDay{1999, 10, 13};        // ZH3
    bool hoursLimited = false;          // ZH5; ZH4 the other option
    QTime from{9, 0}, to{17, 0};        // ZH6, ZH7
    bool locks = false;                 // ZH9; ZH8 the other option
    QString failures = QStringLiteral("5");   // ZH10
    bool timedLock = true;              // ZH12; ZH11 (disable for good) the other option
    QString minutes = QStringLiteral("30");   // ZH13
};

// The rules stored in the member's row; the defaults when the row is missing or was never given
// rules (ZH1 blank); nullopt when the row is missing.
std::optional<AccountRules> loadAccountRules(dao::Database& business, const QString& number);
// Writes all thirteen fields; false (nothing written) when the row is missing.
bool saveAccountRules(dao::Database& business, const QString& number, const AccountRules& rules);

// A number box after a change: the whole part of its leading number, at least 1, at most 999.
QString accountRuleNumber(const QString& typed);

// The stored forms of the date and the times.
QString accountRuleDateText(const QDate& date);
QString accountRuleTimeText(const QTime& time);

}  // namespace biz
