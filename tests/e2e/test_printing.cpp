// A printout as the user meets it: three pages (Chinese text, a table of goods, a picture) in the
// preview the main window handed to the print engine, paged and zoomed by keys and buttons, and
// pages 2 to 3 printed to a PDF file from the print dialog. With E2E_SCREENSHOTS set, the printed
// pages are saved beside the screenshots as PNG files.

#include "tests/e2e/program_driver.h"

#include "platform/platform.h"
#include "printing/spool.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>

namespace {

const QString kSong = QStringLiteral("宋体");

QImage warehousePicture() {
    QImage picture(360, 240, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(230, 240, 250));
    p.fillRect(picture.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 130, 60));
    p.drawEllipse(QRect(-60, 160, 480, 200));
    p.setBrush(QColor(200, 60, 40));
    p.drawRect(140, 110, 80, 70);
    return picture;
}

// What the print driver writes for a delivery note of three pages.
void writeDeliveryNote() {
    using namespace biz;
    const QString company = QStringLiteral("成都市锦江贸易有限公司");
    const auto footer = [] { PrintFooter(testsupport::session().printing(), QStringLiteral("制表：张三"), QStringLiteral("打印日期：2024-05-06")); };

    PrintHeader(testsupport::session().printing(), company, QStringLiteral("第1页，共3页"));
    PrintInCen(testsupport::session().printing(), 10, 2, QStringLiteral("销售出库单"), kSong, 18, -1);
    PrintInLef(testsupport::session().printing(), 2, 3.5f, QStringLiteral("单据编号：XSD00000123"), kSong, 10, 0);
    PrintJust(testsupport::session().printing(), 2, 4.5f,
              QStringLiteral("本单所列商品 已由仓库 按照订单 全部发出， 请收货单位 核对数量 与单价 后签字确认。 "
                             "如有 疑问 请在 三日内 与本公司 销售部 联系。"),
              kSong, 11, 0, 16);
    footer();

    PrintHeader(testsupport::session().printing(), company, QStringLiteral("第2页，共3页"));
    PrintInCen(testsupport::session().printing(), 10, 2, QStringLiteral("商品明细"), kSong, 14, -1);
    const float columns[] = {2, 5, 10, 14, 18};
    const QList<QStringList> rows{
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("数量"), QStringLiteral("金额")},
        {QStringLiteral("SP0001"), QStringLiteral("东北大米 5kg"), QStringLiteral("20"), QStringLiteral("910.00")},
        {QStringLiteral("SP0002"), QStringLiteral("花生油 5L"), QStringLiteral("12"), QStringLiteral("1068.00")},
    };
    float y = 3;
    for (const QStringList& row : rows) {
        for (int c = 0; c < 4; ++c) {
            PrintBox(testsupport::session().printing(), columns[c], y, columns[c + 1], y + 0.7f);
            PrintInLef(testsupport::session().printing(), columns[c] + 0.15f, y + 0.15f, row[c], kSong, 10, 0);
        }
        y += 0.7f;
    }
    footer();

    PrintHeader(testsupport::session().printing(), company, QStringLiteral("第3页，共3页"));
    PrintInCen(testsupport::session().printing(), 10, 2, QStringLiteral("仓库外景"), kSong, 14, -1);
    PrintImg(testsupport::session().printing(), warehousePicture(), 4, 3, 12, 8);
    PrintInLef(testsupport::session().printing(), 4, 11.4f, QStringLiteral("图：本公司锦江仓库"), kSong, 10, 0);
    footer();
}

QString pdfPageText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Printing : public ScenarioTest {};

TEST_F(Printing, PreviewPagedAndZoomedThenTwoPagesPrintedToPdf) {
    ASSERT_TRUE(app->startAndLogIn(app->administrator(), app->administratorPassword()));
    app->printBehindTheProgram(writeDeliveryNote);
    ASSERT_TRUE(app->previewShown());
    EXPECT_EQ(app->previewStatus(), QStringLiteral("页码: 1 的 3 缩放: 100%"));
    app->screenshot(QStringLiteral("page-1-at-100"));

    // To page 3 by a key and a button; a further page down at the end does nothing.
    app->pressPreviewKey(Qt::Key_PageDown);
    EXPECT_EQ(app->previewStatus(), QStringLiteral("页码: 2 的 3 缩放: 100%"));
    app->pressPreviewButton(QStringLiteral("下一页 (PgDn)"));
    app->pressPreviewKey(Qt::Key_PageDown);
    EXPECT_EQ(app->previewStatus(), QStringLiteral("页码: 3 的 3 缩放: 100%"));
    // To 150 % by the numeric pad's plus and the zoom-in button; the main keyboard's plus does
    // nothing.
    app->pressPreviewKey(Qt::Key_Plus);
    app->pressPreviewKey(Qt::Key_Plus, Qt::KeypadModifier);
    app->pressPreviewButton(QStringLiteral("放大 (+)"));
    EXPECT_EQ(app->previewStatus(), QStringLiteral("页码: 3 的 3 缩放: 150%"));
    app->screenshot(QStringLiteral("page-3-at-150"));

    // The page follows the mouse up and back.
    EXPECT_EQ(app->previewScroll(), QPoint(0, 0));
    app->dragPreviewPage(QPoint(300, 400), QPoint(300, 300));
    EXPECT_GT(app->previewScroll().y(), 0);
    EXPECT_EQ(app->previewScroll().x(), 0);
    app->dragPreviewPage(QPoint(300, 300), QPoint(300, 400));
    EXPECT_EQ(app->previewScroll(), QPoint(0, 0));

    // Pages 2 to 3 from the print dialog, on the PDF file chosen in its printer set-up.
    const QString shots = app->screenshotFolder();
    const QString pdf = (shots.isEmpty() ? folder() : shots + QLatin1Char('/')) + QStringLiteral("pages-2-3.pdf");
    QFile::remove(pdf);
    app->answerNextPrintSetupToPdf(pdf);
    QString question;
    app->whenNextModalShows([&](QWidget&) {
        app->screenshot(QStringLiteral("print-dialog"));
        app->pressButton(QStringLiteral("打印选项"));
        app->chooseInList(QStringLiteral("打印起始页"), QStringLiteral("2"));
        app->chooseInList(QStringLiteral("打印结束页"), QStringLiteral("3"));
        app->answerNextMessage(platform::vbYes);
        app->pressButton(QStringLiteral("打印"));
        question = app->lastMessage();
        app->pressButton(QStringLiteral("取消"));
    });
    app->pressPreviewButton(QStringLiteral("打印"));
    EXPECT_EQ(question, QStringLiteral("从页 \t2\n到页 \t3?"));

    // Read back as text, a few ideographs of the CJK face come out as their look-alike radicals
    // ("页" as "⻚"): the checks keep to texts that read back as they were printed.
    const QString printed2 = pdfPageText(pdf, 1);
    const QString printed3 = pdfPageText(pdf, 2);
    EXPECT_TRUE(printed2.contains(QStringLiteral("商品明细"))) << printed2.toStdString();
    EXPECT_TRUE(printed2.contains(QStringLiteral("SP0002"))) << printed2.toStdString();
    EXPECT_TRUE(printed2.contains(QStringLiteral("第2"))) << printed2.toStdString();
    EXPECT_TRUE(printed3.contains(QStringLiteral("仓库外景"))) << printed3.toStdString();
    EXPECT_TRUE(printed3.contains(QStringLiteral("第3"))) << printed3.toStdString();
    EXPECT_TRUE(pdfPageText(pdf, 3).isEmpty());
    if (!shots.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       pdf, shots + QStringLiteral("/printed")});

    // The preview still shows page 3; Esc closes it and the program goes on.
    EXPECT_EQ(app->previewStatus(), QStringLiteral("页码: 3 的 3 缩放: 150%"));
    app->pressPreviewKey(Qt::Key_Escape);
    EXPECT_FALSE(app->previewShown());
    EXPECT_TRUE(app->running());
    EXPECT_EQ(app->messages(), QStringList{question});
}

}  // namespace
