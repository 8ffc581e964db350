#include "printing/paper_size.h"

#include "platform/platform.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace biz {

namespace {

struct Paper {
    double width;
    double height;
    bool inches;
};

// Codes 1 to 41, with the published size.
constexpr Paper kPapers[41] = {
    {8.5, 11, true},          // 1 Letter
    {8.5, 11, true},          // 2 Letter Small
    {11, 17, true},           // 3 Tabloid
    {17, 11, true},           // 4 Ledger
    {8.5, 14, true},          // 5 Legal
    {5.5, 8.5, true},         // 6 Statement
    {7.5, 10.5, true},        // 7 Executive
    {297, 420, false},        // 8 A3
    {210, 297, false},        // 9 A4
    {210, 297, false},        // 10 A4 Small
    {148, 210, false},        // 11 A5
    {250, 354, false},        // 12 B4
    {182, 257, false},        // 13 B5
    {8.5, 13, true},          // 14 Folio
    {215, 275, false},        // 15 Quarto
    {10, 14, true},           // 16 10 x 14
    {11, 17, true},           // 17 11 x 17
    {8.5, 11, true},          // 18 Note
    {3.875, 8.875, true},     // 19 Envelope #9
    {4.125, 9.5, true},       // 20 Envelope #10
    {4.5, 10.375, true},      // 21 Envelope #11
    {4.5, 11, true},          // 22 Envelope #12
    {5, 11.5, true},          // 23 Envelope #14
    {210, 297, false},        // 24 C size sheet, treated as A4
    {210, 297, false},        // 25 D size sheet, treated as A4
    {210, 297, false},        // 26 E size sheet, treated as A4
    {110, 220, false},        // 27 Envelope DL
    {162, 229, false},        // 28 Envelope C5
    {324, 458, false},        // 29 Envelope C3
    {229, 324, false},        // 30 Envelope C4
    {114, 162, false},        // 31 Envelope C6
    {114, 229, false},        // 32 Envelope C65
    {250, 353, false},        // 33 Envelope B4
    {176, 250, false},        // 34 Envelope B5
    {176, 125, false},        // 35 Envelope B6
    {110, 230, false},        // 36 Envelope Italy
    {3.875, 7.5, true},       // 37 Envelope Monarch
    {3.625, 6.5, true},       // 38 Envelope 6 3/4
    {14.875, 11, true},       // 39 US Standard Fanfold
    {8.5, 12, true},          // 40 German Standard Fanfold
    {8.5, 13, true},          // 41 German Legal Fanfold
};

constexpr int kA4 = 9;
constexpr int kUserDefined = 256;

double toCm(double size, bool inches) { return inches ? size * 1440.0 / 567.0 : size / 10.0; }

}  // namespace

void paperSizeOfCode(int code, double& width, double& height) {
    if (code < 1 || code > 41) code = kA4;
    const Paper& p = kPapers[code - 1];
    width = toCm(p.width, p.inches);
    height = toCm(p.height, p.inches);
}

int currentPaperCode() {
    const QPagedPaintDevice* printer = platform::PagePrinter();
    if (!printer) return kA4;
    // Papers that the code list does not know are user-defined papers there.
    const int code = printer->pageLayout().pageSize().windowsId();
    return code > 0 ? code : kUserDefined;
}

void PaperSizeOf(double& width, double& height) { paperSizeOfCode(currentPaperCode(), width, height); }

}  // namespace biz
