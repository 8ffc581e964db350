// The print dialog: its lists, its question, printing a range on the printer the set-up chose,
// and cancelling a running job by its button, Esc or the close box.

#include "tests/support/fresh_session.h"
#include "tests/printing/spool_fixture.h"
#include "tests/support/input_events.h"

#include "platform/platform.h"
#include "printing/spool_readers.h"
#include "printing/ui/print_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace biz;

namespace {

// Drives the print dialog over a four-page spool whose printer is a PDF file, then reads that file
// back with pdfinfo and pdftotext to see which pages were really printed. The fixture fills the
// spool and accepts a print set-up before a dialog is built. Answers to questions are queued
// before the click that raises them, since the click runs the question and the whole job before it
// returns. Cancelling is tested from inside the job, through a dialog subclass that acts in its
// progress callback.
int pdfPageCount(const QString& pdf) {
    QProcess p;
    // A PDF that was never written makes pdfinfo exit with an error, which counts as 0 pages; the
    // case answered with No relies on that.
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

// The "-" sends the text to standard output. Without a PDF there is no output, so the text is
// empty and contains none of the page labels.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList items(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

class PrintDialogTest : public SpoolTest {
protected:
    // The spool is emptied before the four pages are written, and the set-up's answer is queued
    // before PrintSetup() asks for it. This set-up is the first one recorded, which the set-up
    // button's test counts on.
    void SetUp() override {
        SpoolTest::SetUp();
        TempInit(testsupport::session().printing());
        writePages(4);
        ui().answerPrintSetupToPdf(pdf());
        ASSERT_TRUE(platform::PrintSetup());
    }
    QString pdf() const { return scratch() + QStringLiteral("printed.pdf"); }
};

TEST_F(PrintDialogTest, OpensOnTheWholeSpool) {
    PrintDialog dialog(testsupport::session().printing());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印"));
    EXPECT_EQ(dialog.probe().pageCount->text(), QStringLiteral("4"));
    EXPECT_TRUE(dialog.probe().pageCount->isReadOnly());
    EXPECT_EQ(items(dialog.probe().firstPage), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(items(dialog.probe().lastPage), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(dialog.probe().firstPage->currentText(), QStringLiteral("1"));
    EXPECT_EQ(dialog.probe().lastPage->currentText(), QStringLiteral("4"));
    EXPECT_EQ(dialog.probe().print->text(), QStringLiteral("打印 (&P)"));
    EXPECT_EQ(dialog.probe().cancel->text(), QStringLiteral("取消 (A&)"));
    EXPECT_EQ(dialog.probe().printerSetup->text(), QStringLiteral("打印选项 (&n)"));
    EXPECT_EQ(dialog.probe().currentPage->toolTip(), QStringLiteral("打印当前预览的页码"));

    // 选择为当前页: the page the preview shows.
    testsupport::session().printing().previewPages().selectPage(3);
    // The preview moves to page 3 after the dialog was built, so the button has to read the
    // current page when clicked, not when the dialog opened.
    dialog.probe().currentPage->click();
    EXPECT_EQ(dialog.probe().firstPage->currentText(), QStringLiteral("3"));
    EXPECT_EQ(dialog.probe().lastPage->currentText(), QStringLiteral("3"));
}

TEST_F(PrintDialogTest, PrintAsksAndPrintsTheRange) {
    // List indexes start at 0 and pages at 1, so indexes 1 and 2 ask for pages 2 to 3. With the
    // last page before the first, as in 2 and 1, just the first one, page 3, is asked for and
    // printed.
    const struct {
        int firstIndex, lastIndex;
        int answer;
        const char* question;
        QStringList printed;  // header right texts of the pages printed
    } cases[] = {
        {1, 2, platform::vbYes, "从页 \t2\n到页 \t3?", {"p2", "p3"}},
        {2, 1, platform::vbYes, "页 3?", {"p3"}},
        {0, 3, platform::vbNo, "从页 \t1\n到页 \t4?", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        // The cases share one file name, so a PDF left by the case before would make the refused
        // print look printed.
        QFile::remove(pdf());
        PrintDialog dialog(testsupport::session().printing());
        dialog.show();
        dialog.probe().firstPage->setCurrentIndex(c.firstIndex);
        dialog.probe().lastPage->setCurrentIndex(c.lastIndex);
        ui().answer(c.answer);
        dialog.probe().print->click();
        EXPECT_EQ(ui().lastMessage().text, QString::fromUtf8(c.question));
        EXPECT_EQ(ui().lastMessage().buttons, platform::vbYesNo + platform::vbQuestion);
        EXPECT_EQ(pdfPageCount(pdf()), c.printed.size());
        const QString text = pdfText(pdf());
        // All four labels are looked for, so an extra page fails as well as a missing one.
        for (const QString& right : QStringList{"p1", "p2", "p3", "p4"})
            EXPECT_EQ(text.contains(right), c.printed.contains(right)) << right.toStdString();
        // Printing does not close the dialog.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.probe().print->isEnabled());
    }
}

// Cancels as a chosen page of the range begins, the way the user would; checks the dialog as
// the job runs.
class CancellingDialog : public PrintDialog {
public:
    CancellingDialog() : PrintDialog(testsupport::session().printing()) {}
    // Pages count from 1, so 0 never cancels.
    int cancelAt = 0;
    std::function<void(PrintDialog*)> cancel;
    QStringList seen;
    // The base class goes first, so the bar and buttons are sampled as the user would see them for
    // this page. An entry such as "2:50 off bold" means page 2, bar at 50% of its track, the three
    // other buttons disabled, and a bold cancel button that still works.
    void printProgress(int first, int last, int current) override {
        PrintDialog::printProgress(first, last, current);
        const Probe c = probe();
        seen << QStringLiteral("%1:%2%3%4%5").arg(current).arg(c.progressBar->width() * 100 / c.progressTrack->width())
                    .arg(c.print->isEnabled() || c.printerSetup->isEnabled() || c.currentPage->isEnabled() ? " on" : " off")
                    .arg(c.cancel->font().bold() ? " bold" : "")
                    .arg(c.cancel->isEnabled() ? "" : " no cancel");
        // Comes after the entry is stored, so the page that cancels is recorded in its state
        // before the cancel.
        if (current == cancelAt) cancel(this);
    }
};

TEST_F(PrintDialogTest, CancelEscAndCloseBoxEndTheJobAtTheNextPage) {
    const struct { const char* what; std::function<void(PrintDialog*)> cancel; } cases[] = {
        {"取消", [](PrintDialog* d) { d->probe().cancel->click(); }},
        {"Esc", [](PrintDialog* d) { testsupport::sendKey(d, Qt::Key_Escape); }},
        {"close box", [](PrintDialog* d) { d->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pdf());
        CancellingDialog dialog;
        // The bar's percentage is divided by the track's width, so the dialog needs a real size
        // and a finished layout before the job starts.
        dialog.resize(400, 200);
        dialog.show();
        QApplication::processEvents();
        dialog.cancelAt = 3;
        dialog.cancel = c.cancel;
        ui().answer(platform::vbYes);
        dialog.probe().print->click();
        // The page in progress is completed: pages 1 to 3.
        EXPECT_EQ(pdfPageCount(pdf()), 3);
        // The range is the whole spool, so each page adds a quarter; no entry for page 4 shows
        // that the job stopped after page 3.
        EXPECT_EQ(dialog.seen, (QStringList{"1:25 off bold", "2:50 off bold", "3:75 off bold"}));
        // Unlike a completed job, a cancelled one closes the dialog, and the buttons are back in
        // their idle state.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.isPrinting());
        EXPECT_TRUE(dialog.probe().print->isEnabled());
        EXPECT_FALSE(dialog.probe().cancel->font().bold());
    }
}

TEST_F(PrintDialogTest, PrinterSetUpButtonOpensTheSetUpOnTheOnePrinter) {
    PrintDialog dialog(testsupport::session().printing());
    ui().cancelPrintSetup();
    dialog.probe().printerSetup->click();
    // One set-up from the fixture and the one the button opened.
    ASSERT_EQ(ui().printSetups().size(), 2);
    EXPECT_FALSE(ui().printSetups().last().accepted);
    // Still printing to the file the first set-up chose.
    EXPECT_EQ(ui().printSetups().last().pdfFile, pdf());
}

}  // namespace
