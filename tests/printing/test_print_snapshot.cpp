// The snapshot of an attendance report's grid: saved into this station's work database under its
// name, printed from there by the report's configured columns with the cells as shown, replaced
// whole by the next save, and refused (a message, the previous snapshot kept) for header texts
// that cannot name a column. The business database that other stations share is never touched.

#include "tests/printing/print_document_fixture.h"

#include "printing/print_snapshot.h"

namespace {

using Grid = QList<QStringList>;

class PrintSnapshot : public PrintDocumentTest {
protected:
    void SetUp() override {
        PrintDocumentTest::SetUp();
        testsupport::setBarLines({{biz::FieldCaption(testsupport::session().data(), QStringLiteral("T189")),
                                   QStringLiteral("企业考勤汇总")},
                                  {biz::FieldCaption(testsupport::session().data(), QStringLiteral("T214")),
                                   QStringLiteral("2024")}});
        putSetting(QStringLiteral("查询中显示的字段"), QStringLiteral("企业考勤汇总"), QStringLiteral("月份,全勤％"));
    }
    QList<QStringList> snapshotRows() { return queryRows(tempDb(), QStringLiteral("Select * From PrintTempTable")); }
};

TEST_F(PrintSnapshot, TheReportPrintsItsOwnSnapshotByItsColumns) {
    const QString businessBefore = snapshot(dataDb());
    ASSERT_TRUE(biz::SaveGridToPrintTable(testsupport::session().data(),
                                          {{"月份", "职工人数", "全勤％"}, {"1", "12", "95.00%"}, {"2", "11", "100.00%"}}));
    EXPECT_EQ(snapshotRows(), (Grid{{"1", "12", "95.00%"}, {"2", "11", "100.00%"}}));
    EXPECT_EQ(snapshot(dataDb()), businessBefore);

    biz::PrintLineBuffer buffer;
    const biz::PrintSources sources = biz::PreparePrintLines(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::Query), QString(), buffer);
    EXPECT_EQ(sources.lineSql, QStringLiteral("Select 月份,全勤％ From PrintTempTable"));
    biz::LayoutPrintTable(testsupport::session().printing(), sources, buffer);
    const QString printed = buffer.lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(printed.contains(QStringLiteral("95.00%"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("100.00%"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("12"))) << printed.toStdString();

    // The next save replaces the whole table: columns of the first grid are gone; a grid of only
    // its header row leaves the columns and no record.
    ASSERT_TRUE(biz::SaveGridToPrintTable(testsupport::session().data(), {{"月份", "全勤％"}}));
    EXPECT_TRUE(snapshotRows().isEmpty());
    EXPECT_EQ(queryRows(tempDb(), QStringLiteral("Select 月份, 全勤％ From PrintTempTable")), Grid{});
    EXPECT_THROW(queryRows(tempDb(), QStringLiteral("Select 职工人数 From PrintTempTable")), dao::DaoError);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(PrintSnapshot, AHeaderThatCannotNameAColumnMakesNothing) {
    ASSERT_TRUE(biz::SaveGridToPrintTable(testsupport::session().data(), {{"月份", "全勤％"}, {"1", "95.00%"}}));
    const Grid cases[] = {
        {{"月份", " "}, {"1", "2"}},
        {{"月份", "全勤％", "月份"}, {"1", "2", "3"}},
        {{"Name", "NAME"}},
        {},
    };
    for (const Grid& grid : cases) {
        SCOPED_TRACE(grid.value(0).join(QLatin1Char('|')).toStdString());
        ui().clear();
        EXPECT_FALSE(biz::SaveGridToPrintTable(testsupport::session().data(), grid));
        EXPECT_EQ(ui().messages().size(), 1);
        EXPECT_EQ(snapshotRows(), (Grid{{"1", "95.00%"}}));
    }
}

}  // namespace
