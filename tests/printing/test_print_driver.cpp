// The page print driver read back from the spool (A4, 9 points: slots 0 to 56 on the first page,
// the repeated caption row and 56 more lines on each later one), the page label and title, and
// the print step of a posting: each kind by its own print switch, failures in a message.

#include "tests/printing/print_document_fixture.h"

#include "data/program_settings.h"
#include "platform/platform.h"

using biz::PrintLineBuffer;

namespace {

QStringList numbered(const QString& prefix, int count, int from = 0) {
    QStringList lines;
    for (int i = from; i < from + count; ++i) lines << prefix + QString::number(i);
    return lines;
}

// The body lines of a page's texts: the header's two texts and the footer's two taken away.
QStringList body(const QStringList& texts) { return texts.mid(2, texts.size() - 4); }

int boxes(const QStringList& drawings) {
    int n = 0;
    for (const QString& d : drawings) n += d.startsWith(QLatin1String("box ")) ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(PrintDocumentTest, PagesHoldFiftySevenSlotsThenTheRepeatLineAndFiftySixMore) {
    const QString title = QStringLiteral("锦江贸易");
    // Plain lines: a break before any table leaves slot 0 of the new page empty.
    {
        biz::TempInit(testsupport::session().printing());
        PrintLineBuffer buffer;
        buffer.lines = numbered(QStringLiteral("L"), 120);
        biz::WritePrintPages(testsupport::session().printing(), buffer, title);
        EXPECT_TRUE(buffer.lines.isEmpty());
        const QList<QStringList> pages = pageTexts();
        ASSERT_EQ(pages.size(), 3);
        EXPECT_EQ(pages[0].mid(0, 2), (QStringList{title, QStringLiteral("页码 -  1")}));
        EXPECT_EQ(body(pages[0]), numbered(QStringLiteral("L"), 57));
        EXPECT_EQ(body(pages[1]), QStringList{QString()} + numbered(QStringLiteral("L"), 56, 57));
        EXPECT_EQ(pages[2].value(1), QStringLiteral("页码 -  3"));
        EXPECT_EQ(pages[2].mid(pages[2].size() - 2),
                  (QStringList{biz::kDefaultPrintFooterLeft, biz::kDefaultPrintFooterRight}));
    }
    // A table: its caption row opens every later page.
    {
        biz::TempInit(testsupport::session().printing());
        PrintLineBuffer buffer;
        buffer.lines = QStringList{QStringLiteral("批发单据 "), biz::kTableStartMarker, QStringLiteral("编号  名称")} +
                       numbered(QStringLiteral("R"), 100);
        biz::WritePrintPages(testsupport::session().printing(), buffer, title);
        const QList<QStringList> pages = pageTexts();
        ASSERT_EQ(pages.size(), 2);
        EXPECT_EQ(body(pages[0]).mid(0, 3), (QStringList{QStringLiteral("批发单据 "), QStringLiteral("编号  名称"), "R0"}));
        EXPECT_EQ(body(pages[0]).last(), QStringLiteral("R53"));
        EXPECT_EQ(body(pages[1]), QStringList{QStringLiteral("编号  名称")} + numbered(QStringLiteral("R"), 46, 54));
    }
}

TEST_F(PrintDocumentTest, RulesStandAboveTableRowsAndUnderTheLastOne) {
    const auto pageOf = [](const QStringList& lines) {
        biz::TempInit(testsupport::session().printing());
        PrintLineBuffer buffer;
        buffer.lines = lines;
        biz::WritePrintPages(testsupport::session().printing(), buffer, QStringLiteral("t"));
        return drawings(1);
    };
    const int frame = boxes(pageOf({QStringLiteral("title")}));
    const QStringList table = pageOf({QStringLiteral("title"), biz::kTableStartMarker, QStringLiteral("caption"),
                                      QStringLiteral("row 1"), QStringLiteral("row 2"), QStringLiteral("   "),
                                      biz::kTableOverMarker, biz::kWidthBlockStartMarker, QStringLiteral("100"),
                                      biz::kWidthBlockOverMarker});
    // caption, two rows, and the rule at the top of the blank closing line
    EXPECT_EQ(boxes(table) - frame, 4);
    EXPECT_FALSE(table.join(QLatin1Char('\n')).contains(QStringLiteral(" 100")));
}

TEST_F(PrintDocumentTest, TheColumnWidthsTakeNoRoomAtTheFootOfAPage) {
    biz::TempInit(testsupport::session().printing());
    PrintLineBuffer buffer;
    buffer.lines = numbered(QStringLiteral("L"), 57) +
                   QStringList{biz::kWidthBlockStartMarker, QStringLiteral("510"), biz::kWidthBlockOverMarker};
    biz::WritePrintPages(testsupport::session().printing(), buffer, QStringLiteral("t"));
    EXPECT_EQ(biz::spoolPageCount(testsupport::session().printing().spoolState()), 1);
}

TEST_F(PrintDocumentTest, PageLabelAndTitle) {
    EXPECT_EQ(biz::printPageLabel(12), QStringLiteral("页码 -  12"));
    EXPECT_EQ(biz::printPageLabel(1), QStringLiteral("页码 -  1"));
    EXPECT_EQ(biz::printPageTitle(testsupport::session().data()), biz::kDefaultPrintOrganisation);
    putSetting(QStringLiteral("系统参数"), QStringLiteral("使用者名称"), QStringLiteral("成都锦江贸易公司"));
    EXPECT_EQ(biz::printPageTitle(testsupport::session().data()), QStringLiteral("成都锦江贸易公司"));

    // Twelve pages: the last page's label.
    biz::TempInit(testsupport::session().printing());
    PrintLineBuffer buffer;
    buffer.lines = numbered(QStringLiteral("L"), 57 + 56 * 11);
    biz::WritePrintPages(testsupport::session().printing(), buffer, biz::printPageTitle(testsupport::session().data()));
    const QList<QStringList> pages = pageTexts();
    ASSERT_EQ(pages.size(), 12);
    EXPECT_EQ(pages[11].mid(0, 2), (QStringList{QStringLiteral("成都锦江贸易公司"), QStringLiteral("页码 -  12")}));
}

TEST_F(PrintDocumentTest, APostedVoucherGoesToThePreviewOrThePrinter) {
    postWholesale(QStringLiteral("PFD00000007"), 3);
    biz::SpoolDocumentPrinter& printer = biz::spoolDocumentPrinter(testsupport::session().printing());

    // 预览: title, header block, table and page label.
    printer.printDocument(biz::taskKind(biz::TaskKindId::WholesaleDocument), QStringLiteral("PFD00000007"), false);
    const QList<QStringList> pages = pageTexts();
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = body(pages[0]);
    EXPECT_EQ(pages[0].value(1), QStringLiteral("页码 -  1"));
    EXPECT_EQ(lines.value(0), QStringLiteral("批发单据 "));
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("：PFD00000007")));
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("：华联商厦")));
    int rows = 0;
    for (const QString& line : lines) rows += line.startsWith(QLatin1String("SP000")) ? 1 : 0;
    EXPECT_EQ(rows, 3);

    // 自动打印单据: the page range is asked; a No prints nothing and the spool stays.
    ui().answer(platform::vbNo);
    printer.printDocument(biz::taskKind(biz::TaskKindId::WholesaleDocument), QStringLiteral("PFD00000007"), true);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("从页 \t1\n到页 \t1?"));
    EXPECT_EQ(biz::spoolPageCount(testsupport::session().printing().spoolState()), 1);
}

TEST_F(PrintDocumentTest, AFailingPrintoutIsReportedAndReturns) {
    const biz::TaskKind& kind = biz::taskKind(biz::TaskKindId::WholesaleDocument);
    postWholesale(QStringLiteral("PFD00000008"), 1);
    data(QStringLiteral("Drop Table Pi1Fa2Dan1Ju4_All"));
    const int before = int(ui().messages().size());
    biz::spoolDocumentPrinter(testsupport::session().printing()).printDocument(kind, QStringLiteral("PFD00000008"), false);
    ASSERT_EQ(ui().messages().size(), before + 1);
    EXPECT_TRUE(ui().lastMessage().text.startsWith(QStringLiteral("打印出错："))) << ui().lastMessage().text.toStdString();

    // A blank key prints nothing, quietly; so does the None kind. A query prints without a key.
    EXPECT_FALSE(biz::PrintDocument(testsupport::session().printing(), kind, QStringLiteral("  "), biz::PrintOutput::Preview));
    EXPECT_FALSE(biz::PrintDocument(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::None), QStringLiteral("K"), biz::PrintOutput::Preview));
    EXPECT_EQ(ui().messages().size(), before + 1);
    EXPECT_TRUE(biz::PrintDocument(testsupport::session().printing(), biz::taskKind(biz::TaskKindId::Query), QString(), biz::PrintOutput::Preview));
}
