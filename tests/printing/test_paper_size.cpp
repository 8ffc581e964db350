// Page sizes of the paper-size codes and of the program's printer.

#include "tests/support/program_fixture.h"

#include "platform/platform.h"
#include "printing/paper_size.h"

using namespace biz;

namespace {

// Checks the width and height in centimetres that a paper-size code stands for, first straight
// from the code and then through the printer a set-up chooses. The second test follows the chain
// from an answered set-up to currentPaperCode() and on to PaperSizeOf(). The chosen paper stays in
// force between steps, so the no-printer check has to come before the first set-up, and the
// cancelled set-up after the last accepted one.
class PaperSizeTest : public ProgramFolderTest {};

TEST_F(PaperSizeTest, EveryCodeHasItsSizeAndOthersAreA4) {
    const double letterW = 8.5 * 1440 / 567, letterH = 11.0 * 1440 / 567;
    // Sizes given in inches become inches × 1440 / 567: 14 inches is 20,160 / 567 = 35.5556. Codes
    // 0, -3, 42 and 256 lie outside 1 to 41 and fall back to A4.
    const struct { int code; double width; double height; } cases[] = {
        {1, 21.5873, 27.9365}, {2, 21.5873, 27.9365}, {3, 27.9365, 43.1746}, {4, 43.1746, 27.9365},
        {5, 21.5873, 35.5556}, {6, 13.9683, 21.5873}, {7, 19.0476, 26.6667}, {8, 29.7, 42.0},
        {9, 21.0, 29.7}, {10, 21.0, 29.7}, {11, 14.8, 21.0}, {12, 25.0, 35.4}, {13, 18.2, 25.7},
        {14, 21.5873, 33.0159}, {15, 21.5, 27.5}, {16, 25.3968, 35.5556}, {17, 27.9365, 43.1746},
        {18, 21.5873, 27.9365}, {19, 9.8413, 22.5397}, {20, 10.4762, 24.1270}, {21, 11.4286, 26.3492},
        {22, 11.4286, 27.9365}, {23, 12.6984, 29.2063}, {24, 21.0, 29.7}, {25, 21.0, 29.7}, {26, 21.0, 29.7},
        {27, 11.0, 22.0}, {28, 16.2, 22.9}, {29, 32.4, 45.8}, {30, 22.9, 32.4}, {31, 11.4, 16.2},
        {32, 11.4, 22.9}, {33, 25.0, 35.3}, {34, 17.6, 25.0}, {35, 17.6, 12.5}, {36, 11.0, 23.0},
        {37, 9.8413, 19.0476}, {38, 9.2063, 16.5079}, {39, 37.7778, 27.9365}, {40, 21.5873, 30.4762},
        {41, 21.5873, 33.0159},
        {0, 21.0, 29.7}, {-3, 21.0, 29.7}, {42, 21.0, 29.7}, {256, 21.0, 29.7},
    };
    for (const auto& c : cases) {
        // No paper measures -1, so a call that leaves an output unset fails the checks.
        double w = -1, h = -1;
        paperSizeOfCode(c.code, w, h);
        // The table is rounded to four decimals, so half a unit of the fourth is the largest
        // honest difference.
        EXPECT_NEAR(w, c.width, 0.00005) << "code " << c.code;
        EXPECT_NEAR(h, c.height, 0.00005) << "code " << c.code;
    }
    // Letter is whole twips of the inch size over 567: 12,240 x 15,840 twips.
    double w = 0, h = 0;
    paperSizeOfCode(1, w, h);
    EXPECT_DOUBLE_EQ(w, letterW);
    EXPECT_DOUBLE_EQ(h, letterH);
    EXPECT_DOUBLE_EQ(w * 567, 12240);
    EXPECT_DOUBLE_EQ(h * 567, 15840);
}

TEST_F(PaperSizeTest, ThePrintersPaperDecidesAndNoPrinterMeansA4) {
    double w = 0, h = 0;
    // The scripted machine has no printer: the preview still works, on A4.
    EXPECT_EQ(platform::PagePrinter(), nullptr);
    PaperSizeOf(w, h);
    EXPECT_DOUBLE_EQ(w, 21.0);
    EXPECT_DOUBLE_EQ(h, 29.7);

    const struct { QPageSize::PageSizeId paper; int code; double width; double height; } cases[] = {
        {QPageSize::Letter, 1, 21.5873, 27.9365},
        {QPageSize::A3, 8, 29.7, 42.0},
        {QPageSize::A5, 11, 14.8, 21.0},
        {QPageSize::EnvelopeDL, 27, 11.0, 22.0},
        // Papers of the printer that the code list does not know are user-defined: A4.
        {QPageSize::A0, 256, 21.0, 29.7},
    };
    for (const auto& c : cases) {
        // The answer has to be waiting before PrintSetup() runs, because the set-up takes it
        // during the call.
        ui().answerPrintSetupToPdf(scratch() + QStringLiteral("out.pdf"), c.paper);
        ASSERT_TRUE(platform::PrintSetup());
        EXPECT_EQ(currentPaperCode(), c.code);
        PaperSizeOf(w, h);
        EXPECT_NEAR(w, c.width, 0.00005) << c.code;
        EXPECT_NEAR(h, c.height, 0.00005) << c.code;
    }
    // A cancelled set-up keeps the paper.
    ui().cancelPrintSetup();
    EXPECT_FALSE(platform::PrintSetup());
    // 256 comes from the last row of the table, A0, so reordering the rows changes this value.
    EXPECT_EQ(currentPaperCode(), 256);
    // Five accepted set-ups from the table and the cancelled one.
    EXPECT_EQ(ui().printSetups().size(), 6);
    EXPECT_FALSE(ui().printSetups().last().accepted);
}

}  // namespace
