// The work-list writer: rows written several to a statement against the same rows appended one
// by one.

#include "dao/dao.h"
#include "documents/work_list_rows.h"
#include "runtime/variant.h"
#include "tests/support/database_fixture.h"

#include <gtest/gtest.h>

namespace {

using WorkListWriterTest = DatabaseTest;

// Rows of every set of columns (with and without T99, with and without VisibleS) mixed, runs of
// one set longer than one statement takes among them, a side given and the sides of the amounts.
std::vector<biz::WorkListRow> mixedRows() {
    std::vector<biz::WorkListRow> rows;
    for (int n = 0; n < 150; ++n) {
        biz::WorkListRow row;
        row.number = QStringLiteral("PFD%1").arg(n, 8, 10, QLatin1Char('0'));
        row.date = runtime::Variant(double(38000 + n));
        row.goodsCode = QStringLiteral("G%1").arg(n % 7);
        row.goodsName = QStringLiteral("货");
        row.taxKind = QStringLiteral("增值税");
        row.traderCode = QStringLiteral("K'%1").arg(n % 3);
        row.due = double(n % 5) - 2;
        row.kind = QStringLiteral("批发制单");
        const int shape = n < 80 ? 1 : n % 4;  // a long run first, then every set in turn
        if (shape & 1) row.baseQuantity = double(n);
        if (shape & 2) row.hidden = 1;
        if (n % 11 == 0) row.side = QStringLiteral("借方");
        rows.push_back(row);
    }
    return rows;
}

TEST_F(WorkListWriterTest, RowsWrittenTogetherAreThoseAppendedOneByOne) {
    const QString all = QStringLiteral("Select Nos, T47, T49, T5, T10, T101, T24, T118, T123, T86, T99, VisibleS From Jie2Suan4_Menu Order By Nos");
    const std::vector<biz::WorkListRow> rows = mixedRows();
    {
        biz::WorkListWriter writer(testsupport::session().data(), dataDb());
        for (const biz::WorkListRow& row : rows) writer.append(row);
    }
    const QList<QStringList> oneByOne = queryRows(dataDb(), all);
    ASSERT_EQ(oneByOne.size(), qsizetype(rows.size()));
    data(QStringLiteral("Delete From Jie2Suan4_Menu"));
    {
        biz::WorkListWriter writer(testsupport::session().data(), dataDb());
        writer.appendAll(rows);
    }
    const QList<QStringList> together = queryRows(dataDb(), all);
    ASSERT_EQ(together.size(), oneByOne.size());
    // The counter goes on from the first writing: the rows else equal cell for cell, in order.
    for (qsizetype r = 0; r < together.size(); ++r) {
        EXPECT_EQ(together[r][0].toLongLong() - together[0][0].toLongLong(), oneByOne[r][0].toLongLong() - oneByOne[0][0].toLongLong());
        EXPECT_EQ(together[r].mid(1), oneByOne[r].mid(1)) << "row " << r;
    }
}

}  // namespace
