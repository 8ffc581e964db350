/*
 * Reckons a period's first and last day from today's date and turns such a pair into an SQL
 * condition on T49, both ends included.
 */
#include "queries/comparison_period.h"

#include "dao/dao.h"
#include "runtime/datetime.h"

namespace biz {

namespace {

// Needs no table of month lengths: 1 February 2024 goes to 1 March and one day back to 29
// February.
QDate endOfMonth(const QDate& first) { return first.addMonths(1).addDays(-1); }

}  // namespace

ComparisonPeriod GetComparisonPeriod(int index, const QDate& today) {
    const int y = today.year();
    const int m = today.month();
    ComparisonPeriod p;
    p.index = index;
    switch (index) {
    case 1:
        // Bounded by the month's end as well: a document dated in next month is not this month's.
        p.label = QStringLiteral("本    月");
        p.firstDay = QDate(y, m, 1);
        p.lastDay = endOfMonth(p.firstDay);
        break;
    case 2:
        p.label = QStringLiteral("上    月");
        // January has no month before it in its own year: 15 January 2025 gives 1 to 31 December
        // 2024.
        p.firstDay = m == 1 ? QDate(y - 1, 12, 1) : QDate(y, m - 1, 1);
        p.lastDay = endOfMonth(p.firstDay);
        break;
    case 3:
        p.label = QStringLiteral("去年同月");
        p.firstDay = QDate(y - 1, m, 1);
        p.lastDay = endOfMonth(p.firstDay);
        break;
    case 4:
        p.label = QStringLiteral("本 年 度");
        p.firstDay = QDate(y, 1, 1);
        p.lastDay = QDate(y, 12, 31);
        break;
    case 5:
        p.label = QStringLiteral("上 年 度");
        p.firstDay = QDate(y - 1, 1, 1);
        p.lastDay = QDate(y - 1, 12, 31);
        break;
    default:
        p.index = 0;
        break;
    }
    return p;
}

// firstDay must be valid, as it is converted without a test; an invalid lastDay merely leaves out
// the upper bound.
QString PeriodDateClause(const ComparisonPeriod& period, bool withLeadingAnd) {
    QString text = withLeadingAnd ? QStringLiteral(" And T49 >= ") : QStringLiteral(" T49 >= ");
    text += dao::SqlDate(runtime::serialFromDate(period.firstDay));
    if (period.lastDay.isValid())
        text += QStringLiteral(" And T49 <= ") + dao::SqlDate(runtime::serialFromDate(period.lastDay));
    return text;
}

}  // namespace biz
