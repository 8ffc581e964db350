// The spool's readers on a recording canvas: the page list, one page for the preview, a range
// for the printer with its progress and cancel, and what the records draw.

#include "tests/printing/spool_fixture.h"

#include "platform/platform.h"
#include "printing/spool_readers.h"
#include "tests/support/fresh_session.h"

#include <QImage>

using namespace biz;

namespace {

// Stands in for the print dialog: it keeps the share reported for each page and raises its cancel
// flag when the page numbered cancelAtPage is reported. The flag is not lowered again, so
// printCancelled goes on answering true.
class RecordingObserver : public PrintJobObserver {
public:
    QList<double> shares;
    // Zero matches no page, since pages are numbered from 1, so an observer left at its default
    // lets the whole range run.
    int cancelAtPage = 0;
    bool cancelled = false;
    void printStarted() override {}
    void printProgress(int first, int last, int current) override {
        shares << printProgressShare(first, last, current);
        if (current == cancelAtPage) cancelled = true;
    }
    bool printCancelled() const override { return cancelled; }
    void printEnded() override {}
};

// A preview window reduced to one flag. showPreview assigns the flag and returns it, so opening
// succeeds every time.
class ClosingHost : public PreviewHost {
public:
    bool open = true;
    bool isPreviewOpen() const override { return open; }
    bool showPreview() override { return open = true; }
    void closePreview() override { open = false; }
};

void writeLines(const QStringList& lines) {
    for (const QString& line : lines) SpoolWriteLine(testsupport::session().printing(), line);
}

TEST_F(SpoolTest, PageListHasOneEntryPerClosedPage) {
    TempInit(testsupport::session().printing());
    writePages(2);
    // The header writes the page's start record and the footer its end record, so between the two
    // calls the spool holds two closed pages and one still open.
    PrintHeader(testsupport::session().printing(), QStringLiteral("open"), QStringLiteral("page"));
    // A started page is not listed until it is closed.
    EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 2);
    PrintFooter(testsupport::session().printing(), QStringLiteral("L"), QStringLiteral("R"));
    EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 3);
    // Page 3 is selected first so that the rebuild has something to undo: BuildPageIndex keeps the
    // count of 3 but puts the current page back to 1.
    testsupport::session().printing().previewPages().selectPage(3);
    BuildPageIndex(testsupport::session().printing());
    EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 3);
    EXPECT_EQ(testsupport::session().printing().previewPages().currentPage(), 1);
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(SpoolTest, EmptySpoolSaysSoAndClosesThePreview) {
    ClosingHost host;
    testsupport::session().printing().usePreviewHost(&host);
    TempInit(testsupport::session().printing());
    // TempInit closes an open preview, so the flag is raised again here. Without this the later
    // check for a closed window would pass even if BuildPageIndex had not closed it.
    host.open = true;
    BuildPageIndex(testsupport::session().printing());
    EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 0);
    EXPECT_EQ(testsupport::session().printing().previewPages().currentPage(), 0);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("No pages to print!"));
    EXPECT_EQ(ui().lastMessage().title, QStringLiteral("Preview non available"));
    EXPECT_EQ(ui().lastMessage().buttons, platform::vbInformation);
    EXPECT_FALSE(host.open);
    // With no page listed the preview stays shut and the call answers false.
    EXPECT_FALSE(testsupport::session().printing().showPrintPreview());
    RecordingCanvas canvas;
    EXPECT_EQ(RenderPreviewPage(testsupport::session().printing(), canvas, 1).pagesDrawn, 0);
    EXPECT_TRUE(canvas.all().isEmpty());
    // The host is a local of this test, so the session has to let go of the pointer before the
    // test returns.
    testsupport::session().printing().usePreviewHost(nullptr);
}

TEST_F(SpoolTest, PreviewDrawsOnlyTheWantedPage) {
    TempInit(testsupport::session().printing());
    writePages(3);
    RecordingCanvas canvas;
    EXPECT_EQ(RenderPreviewPage(testsupport::session().printing(), canvas, 2).pagesDrawn, 1);
    ASSERT_EQ(canvas.pages.size(), 1);
    // textsOf counts the pages this canvas received, so page 2 of the spool is the canvas's page
    // 1.
    EXPECT_EQ(canvas.textsOf(1), (QStringList{"Pages", "p2", QStringLiteral("第2页"), "left", "right"}));
    // Header: the rule as a transparent box, the texts in Arial 8 at 0.55 cm; the right text
    // ends at 18 cm (two characters at size 8 are 226.8 twips wide).
    EXPECT_EQ(canvas.pages[0].mid(0, 3),
              (QStringList{"box 1134,510.3 9072x5.669983 fill 1 colour 0", "text 1134,311.85 Arial/8/0 Pages",
                           "text 9979.2,311.85 Arial/8/0 p2"}));
    // The body text stands 2 cm from the left and 3 cm down; at 567 twips to the centimetre that
    // is 1134 and 1701.
    EXPECT_EQ(canvas.pages[0][3], QStringLiteral("text 1134,1701 宋体/12/0 第2页"));

    RecordingCanvas beyond;
    EXPECT_EQ(RenderPreviewPage(testsupport::session().printing(), beyond, 4).pagesDrawn, 0);
    EXPECT_EQ(RenderPreviewPage(testsupport::session().printing(), beyond, 0).pagesDrawn, 0);
    EXPECT_TRUE(beyond.all().isEmpty());
}

TEST_F(SpoolTest, RecordsDrawWhatTheirTokensSay) {
    TempInit(testsupport::session().printing());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    writeLines({"#startpage", "stray line that is no token", "#fill", "0", "#color", "255"});
    writeLines({"#line", "100", "200", "300", "400", "", ""});           // a line
    // The corners are given bottom right first. The box still comes out from its top left corner,
    // 100,200, with a positive size of 200x200.
    writeLines({"#line", "300", "400", "100", "200", "", "B"});          // an outlined box, filled red
    // A colour in the fifth value makes a filled box without the "B", and that colour is used in
    // place of the 255 set by #color.
    writeLines({"#line", "10", "20", "30", "40", "65280", ""});          // a box filled green
    // No font record has been read yet, so this text is drawn with an empty font name at size 8,
    // not bold.
    writeLines({"#y", "510,3", "#x", "1134", "#txt_l", "comma"});        // a decimal comma
    // A text that reads like a token is text, and changes no font.
    PrintInLef(testsupport::session().printing(), 2, 3, QStringLiteral("#fontname"), QStringLiteral("宋体"), 12, -1);
    PrintInLef(testsupport::session().printing(), 2, 4, QStringLiteral("#endpage"), QStringLiteral("宋体"), 12, 0);
    // Right-aligned text is moved left by its width when drawn: 18 cm is 10206 twips, four
    // characters at size 8 take 453.6, so it starts at 9752.4.
    PrintInRig(testsupport::session().printing(), 18, 5, QStringLiteral("abcd"), QStringLiteral("Arial"), 8, 0);
    PrintImg(testsupport::session().printing(), picture, 1, 2, 3, 4);
    writeLines({"#endpage"});
    writePages(1);

    RecordingCanvas canvas;
    RenderPreviewPage(testsupport::session().printing(), canvas, 1);
    EXPECT_EQ(canvas.all(), (QStringList{
                                "line 100,200 300,400",
                                "box 100,200 200x200 fill 0 colour 255",
                                "filled 10,20 20x20 colour 65280",
                                "text 1134,510.3 /8/0 comma",
                                QStringLiteral("text 1134,1701 宋体/12/1 #fontname"),
                                QStringLiteral("text 1134,2268 宋体/12/0 #endpage"),
                                "text 9752.4,2835 Arial/8/0 abcd",
                                canvas.all().value(7),
                            }));
    // The picture's file name holds a generated number, so the list above compares this entry with
    // itself, and its two ends are checked here: 1, 2, 3 and 4 cm become the position 567,1134 and
    // the size 1701x2268.
    EXPECT_TRUE(canvas.all().value(7).endsWith(QStringLiteral(" 567,1134 1701x2268")));
    EXPECT_TRUE(canvas.all().value(7).startsWith(QStringLiteral("picture _$$_")));
    // The text "#endpage" inside a record ends no page: the list counts what the readers draw.
    EXPECT_EQ(spoolPageCount(testsupport::session().printing().spoolState()), 2);
    // The page after the tricky texts shows that the reader is still in step: its third text is
    // the body line that writePages wrote.
    RecordingCanvas second;
    RenderPreviewPage(testsupport::session().printing(), second, 2);
    EXPECT_EQ(second.textsOf(1).value(2), QStringLiteral("第1页"));

    // A picture file that is gone draws nothing.
    TempInit(testsupport::session().printing());
    writeLines({"#startpage", "#img", spoolFolder() + QStringLiteral("_$$_999999.tmp"), "0", "0", "10", "10",
                "#endpage"});
    RecordingCanvas missing;
    RenderPreviewPage(testsupport::session().printing(), missing, 1);
    EXPECT_TRUE(missing.all().isEmpty());
}

TEST_F(SpoolTest, PrinterRangeDrawsItsPagesWithProgress) {
    TempInit(testsupport::session().printing());
    writePages(5);
    // A share is (current - first + 1) / (last - first + 1), taken over the range asked for and
    // not over the pages that exist: 4 to 9 of a five-page spool stops at 2/6.
    const struct {
        const char* what;
        int first, last, cancelAt;
        QStringList pages;  // the page texts drawn, one per page begun
        QList<double> shares;
        bool cancelled;
    } cases[] = {
        {"2 to 3 of 5", 2, 3, 0, {"p2", "p3"}, {0.5, 1.0}, false},
        {"cancelled as page 3 begins", 1, 5, 3, {"p1", "p2", "p3"}, {0.2, 0.4, 0.6}, true},
        {"beyond the last page", 4, 9, 0, {"p4", "p5"}, {1.0 / 6, 2.0 / 6}, false},
        {"first after the last page", 7, 9, 0, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingCanvas canvas;
        RecordingObserver observer;
        observer.cancelAtPage = c.cancelAt;
        const ReplayResult result = replaySpool(testsupport::session().printing(), canvas, c.first, c.last, &observer);
        QStringList drawn;
        // The second text of a page is the right header text, "p" and the page number, which tells
        // which spool page was drawn.
        for (int page = 1; page <= canvas.pages.size(); ++page) drawn << canvas.textsOf(page).value(1);
        EXPECT_EQ(drawn, c.pages);
        // The page at which the cancel is raised still counts as drawn: cancelling at page 3 gives
        // three pages, and page 4 is not begun.
        EXPECT_EQ(result.pagesDrawn, c.pages.size());
        ASSERT_EQ(observer.shares.size(), c.shares.size());
        for (int i = 0; i < c.shares.size(); ++i) EXPECT_DOUBLE_EQ(observer.shares[i], c.shares[i]);
        EXPECT_EQ(result.cancelled, c.cancelled);
    }
    // Window events run as each page of the range begins, so the dialog's cancel can act.
    EXPECT_GE(ui().doEventsCalls(), 2 + 3 + 2);
}

TEST_F(SpoolTest, PageRefusedByTheDeviceEndsTheRange) {
    TempInit(testsupport::session().printing());
    writePages(3);
    RecordingCanvas canvas;
    canvas.refusePageAfter = true;
    // The observer may be null. The canvas takes one page and refuses the next, which ends the run
    // as failed rather than cancelled, with the first page kept.
    const ReplayResult result = replaySpool(testsupport::session().printing(), canvas, 1, 3, nullptr);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(canvas.pages.size(), 1);
}

}  // namespace
