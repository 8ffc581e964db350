// Pages of the spool printed on a paged device: a PDF writer directly, and the program's printer
// through the print command with its question, set to a PDF file by the printer set-up.

#include "tests/printing/spool_fixture.h"

#include "platform/platform.h"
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
        TempInit();
        for (int page = 1; page <= 5; ++page) {
            PrintHeader(QStringLiteral("Report"), QStringLiteral("Page %1").arg(page));
            PrintInLef(2, 3, QStringLiteral("Body of sheet %1").arg(page), QStringLiteral("Arial"), 12, 0);
            PrintFooter(QStringLiteral("Issued"), QStringLiteral("End"));
        }
    }
    QString pdf() const { return scratch() + QStringLiteral("out.pdf"); }
};

TEST_F(PrintToPdfTest, PagesTwoToThreeOfFiveGiveTwoPagesWithTheirTexts) {
    {
        QPdfWriter writer(pdf());
        writer.setPageSize(QPageSize(QPageSize::A4));
        Observer observer;
        const ReplayResult result = RenderPagesToDevice(writer, 2, 3, &observer);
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
        EXPECT_EQ(RenderPagesToDevice(writer, 6, 8, nullptr).pagesDrawn, 0);
    }
    EXPECT_FALSE(QFile::exists(pdf()) && QFileInfo(pdf()).size() > 0);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(PrintToPdfTest, PrintCommandAsksAndPrintsOnThePrinterTheSetUpChose) {
    // Nothing to print on yet: the question, then the message; the spool stays.
    ui().answer(platform::vbYes);
    EXPECT_TRUE(ConfirmAndPrintPages(1, 5, nullptr));
    EXPECT_EQ(ui().lastMessage().text, noPrinterMessage());
    EXPECT_EQ(spoolPageCount(), 5);

    ui().answerPrintSetupToPdf(pdf());
    ASSERT_TRUE(platform::PrintSetup());

    // No prints nothing.
    ui().answer(platform::vbNo);
    EXPECT_FALSE(ConfirmAndPrintPages(2, 3, nullptr));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("从页 \t2\n到页 \t3?"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("打印"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbYesNo + platform::vbQuestion);
    EXPECT_FALSE(QFile::exists(pdf()));

    // A last page before the first prints the first alone.
    ui().answer(platform::vbYes);
    EXPECT_TRUE(ConfirmAndPrintPages(3, 2, nullptr));
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("页 3?"));
    ASSERT_EQ(pdfPageCount(pdf()), 1);
    EXPECT_TRUE(pdfPageText(pdf(), 1).contains(QStringLiteral("Body of sheet 3")));
}

TEST_F(PrintToPdfTest, PrinterThatCannotBeginReportsAndKeepsThePages) {
    ui().answerPrintSetupToPdf(scratch() + QStringLiteral("no such folder/out.pdf"));
    ASSERT_TRUE(platform::PrintSetup());
    const ReplayResult result = RenderPagesToPrinter(1, 5, nullptr);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(ui().lastMessage().text, printerErrorMessage());
    EXPECT_EQ(spoolPageCount(), 5);
}

}  // namespace
