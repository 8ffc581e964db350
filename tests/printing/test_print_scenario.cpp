// A printout as a user meets it: a three-page spool (Chinese text, a table, a picture) shown in
// the preview through the program's own wiring, paged and zoomed by keys and buttons, and pages
// 2 to 3 printed to a PDF file from the print dialog. With PRINT_SCENARIO_SHOTS naming a folder,
// the preview and the printed pages are saved there as PNG files to be looked at.

#include "tests/printing/spool_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/input_events.h"

#include "platform/platform.h"
#include "platform/ui/screen_capture.h"
#include "printing/spool_readers.h"
#include "printing/ui/print_dialog.h"
#include "printing/ui/print_preview_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace biz;

namespace {

// Plays one printout from spool to paper: it writes three pages, pages and zooms through them in
// the preview, prints pages 2 to 3 to a PDF through the dialog and reads the text back with
// pdftotext. The session's printing object carries the spool from the writing functions to the
// preview and on to the dialog. Answers for the printer set-up and the confirmation are queued
// before the dialog opens, because a timer works the dialog while the click that opened it is
// still waiting. Screenshots are taken on the way only if a folder is named.
const QString kCompany = QStringLiteral("成都市锦江贸易有限公司");

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString shotsFolder() { return qEnvironmentVariable("PRINT_SCENARIO_SHOTS"); }

// Does nothing without a folder, so the test can call it at each stage unconditionally. An
// existing file of the same name is overwritten.
void saveShot(QWidget* window, const QString& name) {
    const QString folder = shotsFolder();
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    // On a real display (Xvfb), the whole screen as well: window frame, placement and all.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // Lets pending paint and placement events run first, since the screen capture shows only
        // what has already been drawn.
        settle();
        platform::captureScreen().save(folder + QLatin1Char('/') + name + QStringLiteral("-screen.png"));
    }
}

QImage companyPicture() {
    QImage picture(360, 240, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(230, 240, 250));
    // A new QImage holds undefined pixels, so the gradient has to cover the whole picture before
    // the shapes are drawn.
    p.fillRect(picture.rect(), sky);
    p.setBrush(QColor(60, 130, 60));
    p.setPen(Qt::NoPen);
    // The ellipse reaches beyond the picture on three sides and is clipped, so only its upper part
    // shows, as a hill.
    p.drawEllipse(QRect(-60, 160, 480, 200));
    // The test searches the preview for this red. A change here has to stay within the limits used
    // there: red above 170, green below 90, blue below 80.
    p.setBrush(QColor(200, 60, 40));
    p.drawRect(140, 110, 80, 70);
    p.setBrush(QColor(120, 40, 30));
    p.drawPolygon(QPolygon({QPoint(130, 110), QPoint(180, 70), QPoint(230, 110)}));
    return picture;
}

// Page 1: a title and a paragraph; page 2: a table of goods; page 3: a picture with its caption.
void writeScenarioSpool() {
    // Starts a new job, so that exactly the three pages written below are in the spool. Each page
    // runs from PrintHeader() to its footer() call.
    TempInit(testsupport::session().printing());
    const auto footer = [] { PrintFooter(testsupport::session().printing(), QStringLiteral("制表：张三"), QStringLiteral("打印日期：2024-05-06")); };

    PrintHeader(testsupport::session().printing(), kCompany, QStringLiteral("第1页，共3页"));
    PrintInCen(testsupport::session().printing(), 10, 2, QStringLiteral("销售出库单"), QStringLiteral("宋体"), 18, -1);
    PrintInLef(testsupport::session().printing(), 2, 3.5f, QStringLiteral("单据编号：XSD00000123"), QStringLiteral("宋体"), 10, 0);
    PrintInRig(testsupport::session().printing(), 18, 3.5f, QStringLiteral("日期：2024年5月6日"), QStringLiteral("宋体"), 10, 0);
    PrintJust(testsupport::session().printing(), 2, 4.5f,
              QStringLiteral("本单所列商品 已由仓库 按照订单 全部发出， 请收货单位 核对数量 与单价 后签字确认。 "
                             "如有 疑问 请在 三日内 与本公司 销售部 联系， 逾期 视为 无异议。"),
              QStringLiteral("宋体"), 11, 0, 16);
    footer();

    PrintHeader(testsupport::session().printing(), kCompany, QStringLiteral("第2页，共3页"));
    PrintInCen(testsupport::session().printing(), 10, 2, QStringLiteral("商品明细"), QStringLiteral("宋体"), 14, -1);
    // Six edges in centimetres bound five cells: cell 2, the quantity, lies between 10 and 12.5.
    const float columns[] = {2, 5, 10, 12.5f, 15, 18};
    const QStringList head{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("数量"),
                           QStringLiteral("单价"), QStringLiteral("金额")};
    const QList<QStringList> rows{
        {QStringLiteral("SP0001"), QStringLiteral("东北大米 5kg"), QStringLiteral("20"), QStringLiteral("45.50"), QStringLiteral("910.00")},
        {QStringLiteral("SP0002"), QStringLiteral("花生油 5L"), QStringLiteral("12"), QStringLiteral("89.00"), QStringLiteral("1068.00")},
        {QStringLiteral("SP0003"), QStringLiteral("绿茶 250g"), QStringLiteral("30"), QStringLiteral("36.80"), QStringLiteral("1104.00")},
        {QStringLiteral("SP0004"), QStringLiteral("矿泉水 550ml×24"), QStringLiteral("50"), QStringLiteral("28.00"), QStringLiteral("1400.00")},
    };
    float y = 3;
    // Draws one row at y and then moves y down by its height of 0.7. The heading starts at 3 and
    // the four goods follow from 3.7 to 5.8, which leaves y at 6.5 and puts the total at 6.8.
    const auto rowOf = [&](const QStringList& cells, int bold) {
        for (int c = 0; c < 5; ++c) {
            PrintBox(testsupport::session().printing(), columns[c], y, columns[c + 1], y + 0.7f);
            // Columns from the third on hold figures and are set against their right edge, so the
            // decimals line up; the two text columns start at the left. Both keep 0.15 cm from the
            // box line.
            if (c >= 2)
                PrintInRig(testsupport::session().printing(), columns[c + 1] - 0.15f, y + 0.15f, cells[c], QStringLiteral("宋体"), 10, bold);
            else
                PrintInLef(testsupport::session().printing(), columns[c] + 0.15f, y + 0.15f, cells[c], QStringLiteral("宋体"), 10, bold);
        }
        y += 0.7f;
    };
    rowOf(head, -1);
    for (const QStringList& r : rows) rowOf(r, 0);
    // The total is a fixed text, 910 + 1068 + 1104 + 1400 = 4482, and must be changed together
    // with the rows.
    PrintInRig(testsupport::session().printing(), 18, y + 0.3f, QStringLiteral("合计金额：4482.00 元"), QStringLiteral("宋体"), 11, -1);
    footer();

    PrintHeader(testsupport::session().printing(), kCompany, QStringLiteral("第3页，共3页"));
    PrintInCen(testsupport::session().printing(), 10, 2, QStringLiteral("仓库外景"), QStringLiteral("宋体"), 14, -1);
    PrintImg(testsupport::session().printing(), companyPicture(), 4, 3, 12, 8);
    PrintInLef(testsupport::session().printing(), 4, 11.4f, QStringLiteral("图：本公司锦江仓库（2024年摄）"), QStringLiteral("宋体"), 10, 0);
    footer();
}

// Runs pdftotext on a single page, given as both first and last, and takes the text from standard
// output, which the closing dash asks for.
QString pdfText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    // A tool that cannot start or takes over 30 seconds gives an empty string, just like a page
    // without text. An empty result therefore proves something only beside another page that did
    // give text.
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintScenarioTest : public SpoolTest {
protected:
    void SetUp() override {
        SpoolTest::SetUp();
        testsupport::session().printing().setTextMeasure(nullptr);  // the real faces, as the user sees them
        testsupport::session().printing().usePreviewHost(&previewWindowHost(testsupport::session().printing()));
    }
    void TearDown() override {
        // Closes the preview even when a failed assertion ended the test early, and settle() then
        // completes the deletion before the host is detached.
        testsupport::session().printing().closePrintPreview();
        settle();
        testsupport::session().printing().usePreviewHost(nullptr);
        SpoolTest::TearDown();
    }
};

TEST_F(PrintScenarioTest, PreviewPagesZoomsAndPrintsTwoPagesToPdf) {
    writeScenarioSpool();
    ASSERT_EQ(testsupport::session().printing().previewPages().pageCount(), 3);
    ASSERT_TRUE(testsupport::session().printing().showPrintPreview());
    PrintPreviewWindow* w = previewWindowHost(testsupport::session().printing()).probe().window;
    ASSERT_NE(w, nullptr);
    settle();
    w->MostraPagina();
    EXPECT_EQ(w->probe().pageShown->text(), QStringLiteral("1"));
    EXPECT_EQ(w->probe().zoomShown->text(), QStringLiteral("100%"));
    saveShot(w, QStringLiteral("preview-page1-100"));

    // To page 3 by a key and a button, to 150 % by the pad's plus key and the zoom-in button.
    testsupport::sendKey(w->probe().pages, Qt::Key_PageDown);
    // The key went from page 1 to 2 and this click goes on to 3. The two zoom steps below likewise
    // pass from 100 over 125 to 150.
    w->probe().buttons[PrintPreviewWindow::NextPage]->click();
    testsupport::sendKey(w->probe().zoom, Qt::Key_Plus, Qt::KeypadModifier);
    w->probe().buttons[PrintPreviewWindow::ZoomIn]->click();
    settle();
    EXPECT_EQ(w->probe().pageShown->text(), QStringLiteral("3"));
    EXPECT_EQ(w->probe().zoomShown->text(), QStringLiteral("150%"));
    EXPECT_NEAR(w->requestedPictureSize().width(), 1.5 * 11907, 1e-6);
    saveShot(w, QStringLiteral("preview-page3-150"));
    // The picture is on the page: some pixels of its red house.
    const QImage page = w->pageImage();
    // Looks at every second pixel in both directions, about a quarter of them, so 100 hits stand
    // for roughly 400 red pixels. The roof, with red at 120, does not count.
    int red = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 170 && c.green() < 90 && c.blue() < 80) ++red;
        }
    EXPECT_GT(red, 100);

    // Print pages 2 to 3 to a PDF file chosen in the printer set-up of the print dialog.
    const QString pdf = shotsFolder().isEmpty() ? scratch() + QStringLiteral("pages2-3.pdf") : shotsFolder() + QStringLiteral("/pages2-3.pdf");
    // Both answers must be queued before the Print click below: the first serves the printer
    // set-up and the second the question about the page range.
    ui().answerPrintSetupToPdf(pdf);
    ui().answer(platform::vbYes);
    QString question;
    // Fires inside the dialog's event loop while the Print click is still waiting. The locals
    // captured by reference are therefore still alive.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<PrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        saveShot(dialog, QStringLiteral("print-dialog"));
        // The set-up comes before printing, so that the output goes to the PDF file. List indexes
        // start at 0, so 1 and 2 below choose pages 2 and 3.
        dialog->probe().printerSetup->click();
        dialog->probe().firstPage->setCurrentIndex(1);
        dialog->probe().lastPage->setCurrentIndex(2);
        dialog->probe().print->click();
        // The message is read here, after the print click has asked it and before the dialog is
        // cancelled.
        question = ui().lastMessage().text;
        dialog->probe().cancel->click();
    });
    w->probe().buttons[PrintPreviewWindow::Print]->click();
    EXPECT_EQ(question, QStringLiteral("从页 \t2\n到页 \t3?"));

    // The PDF numbers its own pages, so its page 1 is page 2 of the spool and its page 2 is page
    // 3.
    const QString page1 = pdfText(pdf, 1);
    const QString page2 = pdfText(pdf, 2);
    EXPECT_TRUE(page1.contains(QStringLiteral("商品明细"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("SP0004"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("第2"))) << page1.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("仓库外景"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("第3"))) << page2.toStdString();
    // No third page means that page 1 of the spool was left out. The check counts because the two
    // pages before it gave text.
    EXPECT_TRUE(pdfText(pdf, 3).isEmpty());
    if (!shotsFolder().isEmpty()) {
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf,
                           shotsFolder() + QStringLiteral("/printed")});
    }

    // The preview still shows its page; closing it leaves an empty spool.
    EXPECT_EQ(testsupport::session().printing().previewPages().currentPage(), 3);
    w->probe().buttons[PrintPreviewWindow::CloseWindow]->click();
    settle();
    EXPECT_EQ(previewWindowHost(testsupport::session().printing()).probe().window, nullptr);
    EXPECT_TRUE(spoolLines().isEmpty());
}

}  // namespace
