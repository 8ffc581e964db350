// Pages of the spool printed on a paged device: a PDF writer directly, and the program's printer
// through the print command with its question, set to a PDF file by the printer set-up.

#include "tests/printing/spool_fixture.h"

#include "platform/platform.h"
#include "printing/pdf_text_layer.h"
#include "printing/spool_readers.h"

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

using namespace biz;

namespace {

// The text of one page of a PDF, as pdftotext (poppler-utils) reads it.
QString pdfPageText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

class Observer : public PrintJobObserver {
public:
    QStringList events;
    void printStarted() override { events << QStringLiteral("started"); }
    void printProgress(int, int, int current) override { events << QStringLiteral("page %1").arg(current); }
    bool printCancelled() const override { return false; }
    void printEnded() override { events << QStringLiteral("ended"); }
};

class PrintToPdfTest : public SpoolTest {
protected:
    void SetUp() override {
        SpoolTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "pdftotext (poppler-utils) is part of the test setup";
        TempInit(testsupport::session().printing());
        for (int page = 1; page <= 5; ++page) {
            PrintHeader(testsupport::session().printing(), QStringLiteral("Report"), QStringLiteral("Page %1").arg(page));
            PrintInLef(testsupport::session().printing(), 2, 3, QStringLiteral("Body of sheet %1").arg(page), QStringLiteral("Arial"), 12, 0);
            PrintFooter(testsupport::session().printing(), QStringLiteral("Issued"), QStringLiteral("End"));
        }
    }
    QString pdf() const { return scratch() + QStringLiteral("out.pdf"); }
};

TEST_F(PrintToPdfTest, PagesTwoToThreeOfFiveGiveTwoPagesWithTheirTexts) {
    {
        QPdfWriter writer(pdf());
        writer.setPageSize(QPageSize(QPageSize::A4));
        Observer observer;
        const ReplayResult result = RenderPagesToDevice(testsupport::session().printing(), writer, 2, 3, &observer);
        EXPECT_EQ(result.pagesDrawn, 2);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(observer.events, (QStringList{"started", "page 2", "page 3", "ended"}));
    }
    ASSERT_EQ(pdfPageCount(pdf()), 2);
    for (int page = 1; page <= 2; ++page) {
        const QString text = pdfPageText(pdf(), page);
        EXPECT_TRUE(text.contains(QStringLiteral("Body of sheet %1").arg(page + 1))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(page + 1))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Report"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("sheet %1").arg(page == 1 ? 1 : 4))) << text.toStdString();
    }
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(PrintToPdfTest, TheRangeWithoutPagesPrintsNothingAtAll) {
    {
        QPdfWriter writer(pdf());
        EXPECT_EQ(RenderPagesToDevice(testsupport::session().printing(), writer, 6, 8, nullptr).pagesDrawn, 0);
    }
    EXPECT_FALSE(QFile::exists(pdf()) && QFileInfo(pdf()).size() > 0);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(PrintToPdfTest, PrintCommandAsksAndPrintsOnThePrinterTheSetUpChose) {
    // Nothing to print on yet: the question, then the message; the spool stays.
    ui().answer(platform::vbYes);
    EXPECT_TRUE(ConfirmAndPrintPages(testsupport::session().printing(), 1, 5, nullptr));
    EXPECT_EQ(ui().lastMessage().text, noPrinterMessage());
    EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 5);

    ui().answerPrintSetupToPdf(pdf());
    ASSERT_TRUE(platform::PrintSetup());

    // No prints nothing.
    ui().answer(platform::vbNo);
    EXPECT_FALSE(ConfirmAndPrintPages(testsupport::session().printing(), 2, 3, nullptr));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("从页 \t2\n到页 \t3?"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("打印"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbYesNo + platform::vbQuestion);
    EXPECT_FALSE(QFile::exists(pdf()));

    // A last page before the first prints the first alone.
    ui().answer(platform::vbYes);
    EXPECT_TRUE(ConfirmAndPrintPages(testsupport::session().printing(), 3, 2, nullptr));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("页 3?"));
    ASSERT_EQ(pdfPageCount(pdf()), 1);
    EXPECT_TRUE(pdfPageText(pdf(), 1).contains(QStringLiteral("Body of sheet 3")));
}

TEST_F(PrintToPdfTest, PrintedChineseReadsBackAsPrinted) {
    // Ideographs the CJK faces draw with the glyph of a look-alike further down the code table
    // (a Kangxi radical, a radical of the supplement, an extension-A character), in the table
    // face and in Arial, bold and not; a row of ten of them in the radicals' own order; and
    // Latin text and digits in both faces.
    const QStringList texts{
        QStringLiteral("页码 - 1"), QStringLiteral("开单日期：2004-02-29"), QStringLiteral("金额 大米 生母 门"),
        QStringLiteral("胶水 户口 长风 见鬼 马鱼 鸟龙"), QStringLiteral("一丨丶丿乙亅二亠人儿"), QStringLiteral("SP0001 15.0000"),
    };
    TempInit(testsupport::session().printing());
    PrintHeader(testsupport::session().printing(), QStringLiteral("批发单据"), QStringLiteral("第1页"));
    float y = 3;
    for (const char* font : {"宋体", "Arial"})
        for (int bold : {0, -1})
            for (const QString& text : texts) {
                PrintInLef(testsupport::session().printing(), 2, y, text, QString::fromUtf8(font), 10, bold);
                y += 0.6f;
            }
    PrintFooter(testsupport::session().printing(), QString(), QString());

    ui().answerPrintSetupToPdf(pdf());
    ASSERT_TRUE(platform::PrintSetup());
    const ReplayResult result = RenderPagesToPrinter(testsupport::session().printing(), 1, 1, nullptr);
    ASSERT_FALSE(result.failed);
    const QString read = pdfPageText(pdf(), 1);
    for (const QString& text : texts)
        EXPECT_EQ(read.count(text), 4) << text.toStdString() << "\n" << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("批发单据"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("第1页"))) << read.toStdString();
    // Nothing of the look-alikes' blocks is left.
    for (QChar c : read) EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() < 0x2FE0) << read.toStdString();
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(PrintToPdfTest, ATextLayerIsRewrittenOnlyInAFileThatCanBeRead) {
    const auto asIs = [](char32_t c) { return c; };
    EXPECT_TRUE(withTextReadAs(QByteArray("not a PDF file"), asIs).isEmpty());
    EXPECT_TRUE(withTextReadAs(QByteArray(), asIs).isEmpty());
    {
        QPdfWriter writer(pdf());
        ASSERT_EQ(RenderPagesToDevice(testsupport::session().printing(), writer, 1, 1, nullptr).pagesDrawn, 1);
    }
    QFile file(pdf());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Read as it is, the file comes back byte for byte; an update appended to it (a second
    // cross-reference section) is not rewritten.
    EXPECT_EQ(withTextReadAs(written, asIs), written);
    const QByteArray updated = written + "trailer\n<< /Prev 9 /Size 1 >>\nstartxref\n" +
                               QByteArray::number(written.lastIndexOf("\nxref\n") + 1) + "\n%%EOF\n";
    EXPECT_TRUE(withTextReadAs(updated, [](char32_t c) { return c + 1; }).isEmpty());
    // "B" read as "C": the file stays a PDF file, and its text reads so.
    const QByteArray shifted = withTextReadAs(written, [](char32_t c) { return c == U'B' ? U'C' : c; });
    ASSERT_FALSE(shifted.isEmpty());
    QFile out(pdf());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(shifted);
    out.close();
    EXPECT_EQ(pdfPageCount(pdf()), 1);
    EXPECT_TRUE(pdfPageText(pdf(), 1).contains(QStringLiteral("Cody of sheet 1"))) << pdfPageText(pdf(), 1).toStdString();
}

TEST_F(PrintToPdfTest, PrinterThatCannotBeginReportsAndKeepsThePages) {
    ui().answerPrintSetupToPdf(scratch() + QStringLiteral("no such folder/out.pdf"));
    ASSERT_TRUE(platform::PrintSetup());
    const ReplayResult result = RenderPagesToPrinter(testsupport::session().printing(), 1, 5, nullptr);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(ui().lastMessage().text, printerErrorMessage());
    EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 5);
}

}  // namespace
