// The spool's fonts and the measuring service with the installed faces (fonts-noto-cjk,
// fonts-liberation2): what the writers measure is what the preview and the printer draw.

#include "tests/support/fresh_session.h"
#include "tests/support/program_fixture.h"

#include "printing/spool.h"
#include "printing/spool_canvas.h"
#include "printing/spool_fonts.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>

using namespace biz;

namespace {

class SpoolFontTest : public ProgramFolderTest {};

TEST_F(SpoolFontTest, SpoolNamesMapToInstalledFaces) {
    const QString songti = QStringLiteral("Noto Sans Mono CJK SC");
    const struct { const char* spoolName; QStringList families; } cases[] = {
        {"宋体", {songti}},
        {"", {songti}},
        {"Arial", {QStringLiteral("Liberation Sans"), songti}},
        {"arial", {QStringLiteral("Liberation Sans"), songti}},
        {"Courier New", {QStringLiteral("Courier New"), songti}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoolName);
        EXPECT_EQ(spoolFontFamilies(QString::fromUtf8(c.spoolName)), c.families);
    }
    // The faces are installed (setup.sh: fonts-noto-cjk, fonts-liberation2): letters and Chinese
    // are drawn in them, not in whatever the system falls back to.
    for (const char* name : {"宋体", "Arial"}) {
        SCOPED_TRACE(name);
        const QFont font = spoolFont(QString::fromUtf8(name), 10, false, 96);
        EXPECT_EQ(QFontInfo(font).family(), spoolFontFamilies(QString::fromUtf8(name)).first());
        QFont cjk = font;
        cjk.setFamilies({songti});
        EXPECT_EQ(QFontInfo(cjk).family(), songti);
        EXPECT_TRUE(QFontMetricsF(cjk).inFont(QChar(0x4E2D)));
    }
}

TEST_F(SpoolFontTest, TheTableFaceGivesBlanksDigitsAndLettersHalfAChineseCharacter) {
    // The table layout pads cells with blanks counted on "0" and "A": columns line up only when
    // every half-width character is one blank wide and a Chinese character two, bold or not.
    TextMeasure& m = testsupport::session().printing().textMeasure();
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold);
        const double blank = m.width(QStringLiteral("宋体"), 9, bold, QStringLiteral(" "));
        EXPECT_NEAR(blank, 90, 0.5);  // half of 9 points
        for (const char* text : {"0", "A", "1", "W", "i", ".", "-", ":", "m"})
            EXPECT_NEAR(m.width(QStringLiteral("宋体"), 9, bold, QString::fromUtf8(text)), blank, 0.5) << text;
        for (const char* text : {"中", "计", "：", "（"})
            EXPECT_NEAR(m.width(QStringLiteral("宋体"), 9, bold, QString::fromUtf8(text)), 2 * blank, 0.5) << text;
        EXPECT_NEAR(m.width(QStringLiteral("宋体"), 9, bold, QStringLiteral("计量单位  15.0000")), 17 * blank, 1);
    }
    // Arial keeps Arial's own widths: a proportional face ("0" is 556 of 1000 units, "i" 222).
    EXPECT_NEAR(m.width(QStringLiteral("Arial"), 10, false, QStringLiteral("0")), 111.2, 0.5);
    EXPECT_NEAR(m.width(QStringLiteral("Arial"), 10, false, QStringLiteral("i")), 44.4, 0.5);
}

TEST_F(SpoolFontTest, TableTextStandsInTheEmBoxBelowItsTop) {
    // A 10-point text drawn at a top of 100 twips on a page picture of one dot per twip: its ink
    // stays within the em box (100 to 300), where the original face put it, so the rule the
    // printout draws 32 twips above the next row's top (a 0.4 cm pitch) stays clear of it.
    for (const char* text : {"中文", "G001", "螺丝钉", "15.0000"}) {
        SCOPED_TRACE(text);
        QImage page(1200, 500, QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(56693);
        page.setDotsPerMeterY(56693);
        QPainter painter(&page);
        painter.setTransform(pageToDevice(1440, 1));
        PainterCanvas canvas(&painter);
        canvas.setFont(QStringLiteral("宋体"), 10, false);
        canvas.drawText(QPointF(50, 100), QString::fromUtf8(text));
        painter.end();
        int top = page.height(), bottom = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, 0);
        EXPECT_GE(top, 100);
        EXPECT_LE(bottom, 300);
        // Not floating at the top either: the glyphs fill most of the box.
        EXPECT_GE(bottom, 250);
    }
}

TEST_F(SpoolFontTest, WidthsAreTwipsOfThePageInTheTextsOwnFont) {
    TextMeasure& m = testsupport::session().printing().textMeasure();
    // A Chinese character is one em wide: 10 points are 200 twips.
    EXPECT_NEAR(m.width(QStringLiteral("宋体"), 10, false, QStringLiteral("中文")), 400, 2);
    EXPECT_NEAR(m.width(QStringLiteral("宋体"), 20, false, QStringLiteral("中文")), 800, 4);
    const double regular = m.width(QStringLiteral("Arial"), 8, false, QStringLiteral("Invoice 2024"));
    EXPECT_GT(regular, 500);
    EXPECT_NEAR(m.width(QStringLiteral("Arial"), 16, false, QStringLiteral("Invoice 2024")), 2 * regular, 2);
    EXPECT_GT(m.width(QStringLiteral("Arial"), 8, true, QStringLiteral("Invoice 2024")), regular);
    EXPECT_EQ(m.width(QStringLiteral("Arial"), 8, false, QString()), 0);
}

TEST_F(SpoolFontTest, CentredChineseTextIsPlacedByItsMeasuredWidth) {
    resetSpoolEngine(testsupport::session().printing());
    session().printing().setSpoolFolder(scratch());
    TempInit(testsupport::session().printing());
    PrintInCen(testsupport::session().printing(), 5, 1, QStringLiteral("中文"), QStringLiteral("宋体"), 10, 0);
    QFile spool(spoolFilePath(testsupport::session().printing().spoolState()));
    ASSERT_TRUE(spool.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(spool.readAll()).split(QStringLiteral("\r\n"));
    const int x = int(lines.indexOf(QStringLiteral("#x")));
    ASSERT_GE(x, 0);
    // 5 cm is 2835 twips; half of 400 twips to the left.
    EXPECT_NEAR(lines[x + 1].toDouble(), 2635, 1);
    resetSpoolEngine(testsupport::session().printing());
}

}  // namespace
