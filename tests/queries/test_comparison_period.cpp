/*
 * Checks how a period number from 1 to 5 and a given day become a first day, a last day and a
 * label, and how that period then becomes the date condition on T49 that a query takes in. The
 * period is worked out first, and the clause is built from it.
 */
#include "queries/comparison_period.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QDate today;
    int index;
    // When set, the clause opens with And so that it can follow another condition; a blank comes
    // first either way.
    bool leadingAnd;
    const char* clause;
};

TEST(ComparisonPeriod, ClausesForTheFivePeriods) {
    // The days sit on calendar edges: from 15 January the previous month lies in the year before,
    // and from 31 March it is February, which ends on the 29th in 2004 and on the 28th in 2005.
    const Case cases[] = {
        {QDate(2005, 1, 15), 1, false, " T49 >= #1-1-2005# And T49 <= #1-31-2005#"},
        {QDate(2005, 1, 15), 2, false, " T49 >= #12-1-2004# And T49 <= #12-31-2004#"},
        {QDate(2005, 1, 15), 3, false, " T49 >= #1-1-2004# And T49 <= #1-31-2004#"},
        {QDate(2005, 1, 15), 4, false, " T49 >= #1-1-2005# And T49 <= #12-31-2005#"},
        {QDate(2005, 1, 15), 5, false, " T49 >= #1-1-2004# And T49 <= #12-31-2004#"},
        {QDate(2005, 12, 10), 3, true, " And T49 >= #12-1-2004# And T49 <= #12-31-2004#"},
        {QDate(2005, 12, 10), 2, true, " And T49 >= #11-1-2005# And T49 <= #11-30-2005#"},
        {QDate(2005, 2, 20), 3, false, " T49 >= #2-1-2004# And T49 <= #2-29-2004#"},
        {QDate(2004, 3, 31), 2, false, " T49 >= #2-1-2004# And T49 <= #2-29-2004#"},
        {QDate(2005, 3, 31), 2, false, " T49 >= #2-1-2005# And T49 <= #2-28-2005#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clause);
        EXPECT_EQ(biz::PeriodDateClause(biz::GetComparisonPeriod(c.index, c.today), c.leadingAnd),
                  QString::fromUtf8(c.clause));
    }
}

TEST(ComparisonPeriod, LabelsAreStoredWithTheirBlanks) {
    const char* labels[] = {"本    月", "上    月", "去年同月", "本 年 度", "上 年 度"};
    // Periods count from 1 and the array from 0, hence the i - 1.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(biz::GetComparisonPeriod(i, QDate(2024, 6, 1)).label, QString::fromUtf8(labels[i - 1]));
}

// This month and this year end with their month and year: a document dated next month is not
// this month's, one dated next year not this year's.
TEST(ComparisonPeriod, ThisMonthAndThisYearEndWithTheirMonthAndYear) {
    const QDate today(2024, 5, 15);
    const biz::ComparisonPeriod month = biz::GetComparisonPeriod(1, today);
    const biz::ComparisonPeriod year = biz::GetComparisonPeriod(4, today);
    EXPECT_EQ(month.lastDay, QDate(2024, 5, 31));
    EXPECT_EQ(year.lastDay, QDate(2024, 12, 31));
    // A number on either side of 1 to 5 is answered with index 0, not with the nearest period.
    EXPECT_EQ(biz::GetComparisonPeriod(0, today).index, 0);
    EXPECT_EQ(biz::GetComparisonPeriod(6, today).index, 0);
}

}  // namespace
