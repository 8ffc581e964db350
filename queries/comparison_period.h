#pragma once
// The five fixed periods the decision-support analyses compare (this month, last month, the same
// month last year, this year, last year), reckoned from today's date, and the condition on the
// document date T49 that selects each.

#include <QDate>
#include <QString>

namespace biz {

struct ComparisonPeriod {
    int index = 0;   // 1 to 5, the order the periods are produced and shown
    QString label;   // "本    月", "上    月", "去年同月", "本 年 度", "上 年 度"
    QDate firstDay;
    QDate lastDay;   // always set: this month and this year end with their month and year
};

// The period of that index (1 to 5) for the date today; index out of range gives an empty period.
ComparisonPeriod GetComparisonPeriod(int index, const QDate& today);

// " T49 >= #m-d-yyyy# And T49 <= #m-d-yyyy#", with " And" in front when withLeadingAnd. The text
// begins with a blank so that it can follow a statement directly.
QString PeriodDateClause(const ComparisonPeriod& period, bool withLeadingAnd);

}  // namespace biz
