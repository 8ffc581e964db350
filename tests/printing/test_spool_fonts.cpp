// The spool's fonts and the measuring service with the installed faces (fonts-noto-cjk,
// fonts-liberation2): what the writers measure is what the preview and the printer draw.

#include "tests/support/program_fixture.h"

#include "printing/spool.h"
#include "printing/spool_fonts.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>

using namespace biz;

namespace {

class SpoolFontTest : public ProgramFolderTest {};

TEST_F(SpoolFontTest, SpoolNamesMapToInstalledFaces) {
    const struct { const char* spoolName; const char* latin; } cases[] = {
        {"宋体", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoolName);
        const QString name = QString::fromUtf8(c.spoolName);
        EXPECT_EQ(spoolFontFamilies(name), (QStringList{QLatin1String(c.latin), QStringLiteral("Noto Serif CJK SC")}));
        // Both faces are installed: letters come from the first, Chinese from the CJK serif face.
        const QFont font = spoolFont(name, 10, false, 96);
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.latin));
        QFont cjk = font;
        cjk.setFamilies({QStringLiteral("Noto Serif CJK SC")});
        EXPECT_EQ(QFontInfo(cjk).family(), QStringLiteral("Noto Serif CJK SC"));
        EXPECT_TRUE(QFontMetricsF(cjk).inFont(QChar(0x4E2D)));
    }
    EXPECT_EQ(spoolFontFamilies(QStringLiteral("Courier New")).first(), QStringLiteral("Courier New"));
}

TEST_F(SpoolFontTest, WidthsAreTwipsOfThePageInTheTextsOwnFont) {
    TextMeasure& m = textMeasure();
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
    resetSpoolEngine();
    setSpoolFolder(scratch());
    TempInit();
    PrintInCen(5, 1, QStringLiteral("中文"), QStringLiteral("宋体"), 10, 0);
    QFile spool(spoolFilePath());
    ASSERT_TRUE(spool.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(spool.readAll()).split(QStringLiteral("\r\n"));
    const int x = int(lines.indexOf(QStringLiteral("#x")));
    ASSERT_GE(x, 0);
    // 5 cm is 2835 twips; half of 400 twips to the left.
    EXPECT_NEAR(lines[x + 1].toDouble(), 2635, 1);
    resetSpoolEngine();
}

}  // namespace
