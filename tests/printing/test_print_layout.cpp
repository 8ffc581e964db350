// The table layout with fixed metrics (every character size × 567 / 40 twips wide; on A4 the
// table may be 17 cm wide): the size a wide table shrinks to, the whole buffer of a small result,
// the cell texts, and the header block of a posted document.

#include "tests/printing/print_document_fixture.h"

#include "runtime/datetime.h"

#include <QDate>
#include <QTime>

using biz::PrintLineBuffer;
using biz::PrintSources;
using runtime::Variant;

namespace {

PrintLineBuffer layout(const QString& lineSql, const QString& headerSource = QString()) {
    PrintLineBuffer buffer;
    biz::LayoutPrintTable(testsupport::session().printing(), PrintSources{headerSource, lineSql}, buffer);
    return buffer;
}

}  // namespace

TEST_F(PrintDocumentTest, AWideTableShrinksToTheSizeThatFitsAndStopsAtFivePoints) {
    data(QStringLiteral("Create Table PT (Note Memo)"));
    const struct {
        int chars;
        int size;
    } cases[] = {
        {110, 6},   // 25.2 cm at 9 points: Int(9 × 17 / 25) = 6, then 16.8 cm
        {77, 9},    // 17.8 cm: Int of it is 17, which still fits
        {78, 8},    // 18.0 cm: Int(9 × 17 / 18) = 8, then 16.0 cm
        {3000, 5},  // would shrink to 0 and loop for ever
    };
    for (const auto& c : cases) {
        data(QStringLiteral("Delete From PT"));
        data(QStringLiteral("Insert Into PT (Note) Values ('%1')").arg(QString(c.chars, QLatin1Char('x'))));
        const PrintLineBuffer buffer = layout(QStringLiteral("Select Note From PT"));
        EXPECT_EQ(buffer.size, c.size) << c.chars;
        // One column: its width is the text's, rounded, at the final size.
        const qint64 width = qint64(std::nearbyint(c.chars * c.size * 567.0 / 40.0));
        EXPECT_EQ(buffer.lines.value(buffer.lines.size() - 2), QString::number(width)) << c.chars;
    }
}

TEST_F(PrintDocumentTest, ABlankStatementOrAnEmptyResultAppendsNothing) {
    data(QStringLiteral("Create Table PT (Note Memo)"));
    PrintLineBuffer buffer;
    buffer.size = 7;
    biz::LayoutPrintTable(testsupport::session().printing(), PrintSources{QString(), QStringLiteral("  ")}, buffer);
    EXPECT_EQ(buffer.size, 7);
    biz::LayoutPrintTable(testsupport::session().printing(), PrintSources{QStringLiteral("Select * From PT"), QStringLiteral("Select * From PT")}, buffer);
    EXPECT_EQ(buffer.size, 9);
    EXPECT_TRUE(buffer.lines.isEmpty());
}

TEST_F(PrintDocumentTest, TheWholeBufferOfATwoByTwoResult) {
    data(QStringLiteral("Create Table PT (Name Text(50), Qty Double, N Long)"));
    data(QStringLiteral("Insert Into PT (Name, Qty, N) Values ('ab', 12, 1)"));
    data(QStringLiteral("Insert Into PT (Name, Qty, N) Values (Null, 3.5, 2)"));
    const PrintLineBuffer buffer = layout(QStringLiteral("Select Name, Qty From PT Order By N"));
    // Widths at 9 points: Name max(4 × 127.575, 2 × 127.575) = 510; Qty "12.0000" = 893.
    // A row whose first cell is empty keeps its blanks and stays under its captions.
    const QStringList expected = {
        QStringLiteral("_表Start"),
        QStringLiteral("Name  Qty"),
        QStringLiteral("ab    12.0000"),
        QStringLiteral("      3.5000"),
        QString(16, QLatin1Char(' ')),
        QStringLiteral("_表Over"),
        QStringLiteral("_字段宽度Start"),
        QStringLiteral("510"),
        QStringLiteral("893"),
        QStringLiteral("_字段宽度Over"),
    };
    EXPECT_EQ(buffer.lines, expected);
    EXPECT_EQ(buffer.size, 9);
}

TEST_F(PrintDocumentTest, CellTextsByTheirType) {
    const Variant nine = Variant::date(runtime::serialFromDate(QDate(2024, 5, 6)) + runtime::serialFromTime(QTime(9, 5, 7)));
    const struct {
        Variant value;
        bool timeColumn;
        QString text;
    } cases[] = {
        {Variant(12), false, QStringLiteral("12.0000")},
        {Variant(true), false, QStringLiteral("-1.0000")},
        {Variant(-0.5), false, QStringLiteral("-0.5000")},
        {nine, true, QStringLiteral("9:5:7")},
        {nine, false, QStringLiteral("2024-05-06")},
        {Variant(QStringLiteral("  东北大米 ")), false, QStringLiteral("东北大米")},
        {Variant::null(), false, QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(biz::printCellText(c.value, c.timeColumn), c.text) << c.text.toStdString();

    // Carriage returns go, line feeds stay.
    data(QStringLiteral("Create Table PT (Note Memo)"));
    {
        auto rs = dataDb().OpenRecordset(QStringLiteral("Select * From PT"), dao::dbOpenDynaset);
        rs->AddNew();
        rs->SetValue(QStringLiteral("Note"), QStringLiteral("a\r\nb"));
        rs->Update();
    }
    const PrintLineBuffer buffer = layout(QStringLiteral("Select Note From PT"));
    EXPECT_TRUE(buffer.lines.value(2).startsWith(QStringLiteral("a\nb"))) << buffer.lines.value(2).toStdString();
}

TEST_F(PrintDocumentTest, TheHeaderBlockOfAPostedDocumentAndOfTheMasterRecord) {
    postWholesale(QStringLiteral("PFD00000001"), 1);
    PrintLineBuffer buffer;
    biz::LayoutPrintTable(testsupport::session().printing(), PrintSources{QStringLiteral("Select T111, T24, T37 From Pi1Fa2Dan1Ju4 Where T111 = 'PFD00000001'"),
                                       QStringLiteral("Select T5 From Pi1Fa2Dan1Ju4_All")},
                          buffer);
    const auto caption = [](const char* code) {
        return biz::FieldCaption(testsupport::session().data(), QString::fromLatin1(code));
    };
    // A one-column table is narrow: every piece after the first goes to a line of its own.
    EXPECT_EQ(buffer.lines.mid(0, 3), (QStringList{QStringLiteral("    ") + caption("T111") + QStringLiteral("：PFD00000001"),
                                                   QStringLiteral("    ") + caption("T24") + QStringLiteral("：华联商厦"),
                                                   QStringLiteral("    ") + caption("T37") + QStringLiteral("：王五")}));
    EXPECT_EQ(buffer.lines.value(3), biz::kTableStartMarker);

    // From the master grid's record: pieces by the list, a code the dictionary lacks begins with "：".
    pane.record = {{QStringLiteral("T24"), Variant(QStringLiteral("华联"))}, {QStringLiteral("X1"), Variant(5)}};
    buffer.clear();
    biz::LayoutPrintTable(testsupport::session().printing(), PrintSources{QStringLiteral("T24,X1"), QStringLiteral("Select T5 From Pi1Fa2Dan1Ju4_All")}, buffer);
    EXPECT_EQ(buffer.lines.value(0), QStringLiteral("    ") + caption("T24") + QStringLiteral("：华联 "));
    EXPECT_EQ(buffer.lines.value(1), QStringLiteral("    ：5 "));

    // A code the result lacks ends the layout with its error.
    buffer.clear();
    EXPECT_THROW(biz::LayoutPrintTable(testsupport::session().printing(), PrintSources{QStringLiteral("T99"), QStringLiteral("Select T5 From Pi1Fa2Dan1Ju4_All")},
                                       buffer),
                 runtime::RuntimeError);
}
