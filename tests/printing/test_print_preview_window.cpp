// The print preview window, offscreen: paging and zoom with their ends, the picture's size and
// scale, text proportions at every zoom, scrolling and panning with their limits, the layout
// on resize, and closing, which starts an empty spool.

#include "tests/printing/spool_fixture.h"
#include "tests/support/fresh_session.h"
#include "tests/support/input_events.h"

#include "platform/platform.h"
#include "printing/spool_readers.h"
#include "printing/ui/print_dialog.h"
#include "printing/ui/print_preview_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

using namespace biz;
using testsupport::sendKey;

namespace {

// Drives the preview window with real Qt key, mouse, resize and click events and compares what it
// shows with the page and zoom held in the session's preview pages. The fixture spools three
// pages, opens the preview and keeps the window pointer, and the tests reach its controls through
// probe(). Most checks share one order: choose a page or zoom in previewPages(), call
// MostraPagina() so the window catches up, note drawings(), act, then compare state, labels and
// drawing count. settle() follows opening, resizing and closing, because layout and deferred
// deletion wait for the event loop.
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // processEvents() called outside a running event loop leaves deferred deletions pending.
    // Sending them here makes sure that a window released with deleteLater() is gone when settle()
    // returns.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The left and right edge (pixels) of the dark pixels in a band of rows, -1 when none.
std::pair<int, int> inkExtent(const QImage& image, int fromRow, int toRow) {
    // -1 means no ink so far. The left edge needs its own test for that, since a plain minimum
    // would stay at -1, while the maximum for the right edge works from -1 as it is.
    int left = -1, right = -1;
    // The band is clamped to the image, so a band wholly outside it gives {-1, -1}. Grey below 128
    // counts as ink, which leaves out the paler pixels at smoothed glyph edges.
    for (int y = qMax(0, fromRow); y <= qMin(image.height() - 1, toRow); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (left < 0 || x < left) left = x;
                right = qMax(right, x);
            }
    return {left, right};
}

class PreviewWindowTest : public SpoolTest {
protected:
    void SetUp() override {
        SpoolTest::SetUp();
        // The host has to be attached before showPrintPreview(), because the window is fetched
        // from this same host just below.
        testsupport::session().printing().usePreviewHost(&previewWindowHost(testsupport::session().printing()));
        TempInit(testsupport::session().printing());
        writePages(3);
        ASSERT_TRUE(testsupport::session().printing().showPrintPreview());
        w = previewWindowHost(testsupport::session().printing()).probe().window;
        // A fatal failure here skips the test body but not TearDown(), which is why TearDown()
        // checks for a window before closing it.
        ASSERT_NE(w, nullptr);
        settle();
        w->MostraPagina();
    }
    void TearDown() override {
        // The host is asked instead of w, because a test may have closed or replaced the window
        // and w would then point to a deleted object.
        if (previewWindowHost(testsupport::session().printing()).probe().window) previewWindowHost(testsupport::session().printing()).probe().window->close();
        settle();
        testsupport::session().printing().usePreviewHost(nullptr);
        SpoolTest::TearDown();
    }
    static int page() { return testsupport::session().printing().previewPages().currentPage(); }
    // Mouse press and release on the page picture, in its pixels.
    void drag(QPointF from, QPointF to) {
        // Only a press and a release are sent, with no move between them, so the pan has to come
        // from the distance between the two positions. sendEvent() delivers at once, and callers
        // can check the result without settle().
        QMouseEvent press(QEvent::MouseButtonPress, from, w->probe().picture->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w->probe().picture, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, to, w->probe().picture->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w->probe().picture, &release);
    }

    // Not owned by the fixture. It goes stale once the window closes, so a test that opens another
    // preview must fetch the pointer again from the host.
    PrintPreviewWindow* w = nullptr;
};

// A move past page 1 or page 3 must change neither the page nor the drawing count, and a move
// between pages must cost exactly one drawing. For example 下一页 from page 2 gives page 3 and one
// more drawing, but from page 3 it gives page 3 and none.
TEST_F(PreviewWindowTest, PagingStopsAtBothEndsWithoutRedrawing) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("打印预览"));
    // Fatal on a mismatch, because the cases below index this list with the window's enum values.
    ASSERT_EQ(w->probe().buttons.size(), 11);
    EXPECT_EQ(w->probe().buttons[PrintPreviewWindow::PreviousPage]->toolTip(), QStringLiteral("上一页 (PgUp)"));
    EXPECT_EQ(w->probe().pages->count(), 3);
    // A key reaches the window whichever control has the focus; a button acts on click.
    const auto key = [this](int k) { return [this, k] { sendKey(w->probe().pages, k); }; };
    const auto button = [this](int i) { return [this, i] { w->probe().buttons[i]->click(); }; };
    const struct {
        const char* what;
        int from;
        std::function<void()> act;
        int to;
    } cases[] = {
        {"PgUp on the first", 1, key(Qt::Key_PageUp), 1},
        {"上一页 on the first", 1, button(PrintPreviewWindow::PreviousPage), 1},
        {"页首 on the first", 1, button(PrintPreviewWindow::FirstPage), 1},
        {"PgDn on the last", 3, key(Qt::Key_PageDown), 3},
        {"下一页 on the last", 3, button(PrintPreviewWindow::NextPage), 3},
        {"最后一页 on the last", 3, button(PrintPreviewWindow::LastPage), 3},
        {"PgDn", 1, key(Qt::Key_PageDown), 2},
        {"PgUp", 3, key(Qt::Key_PageUp), 2},
        // The window itself has the focus as it opens.
        {"PgDn on the window", 2, [this] { sendKey(w, Qt::Key_PageDown); }, 3},
        {"下一页", 2, button(PrintPreviewWindow::NextPage), 3},
        {"页首", 3, button(PrintPreviewWindow::FirstPage), 1},
        {"最后一页", 1, button(PrintPreviewWindow::LastPage), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // selectPage() changes the state and MostraPagina() brings the window into line with it.
        // The count is read after both, so the preparation is not mistaken for a drawing caused by
        // the action.
        testsupport::session().printing().previewPages().selectPage(c.from);
        w->MostraPagina();
        const int drawings = w->drawings();
        c.act();
        EXPECT_EQ(page(), c.to);
        EXPECT_EQ(w->drawings(), drawings + (c.to == c.from ? 0 : 1));
        // The list and the label are checked apart because they can differ: a choice in the list
        // reaches the label only with the next drawing.
        EXPECT_EQ(w->probe().pages->currentText(), QString::number(c.to));
        EXPECT_EQ(w->probe().pageShown->text(), QString::number(c.to));
        EXPECT_EQ(w->probe().pageCount->text(), QStringLiteral("3"));
    }
}

// The zoom list runs from index 0 (25) to index 7 (200), with 100 at index 3. As with paging, a
// step beyond an end keeps the index and draws nothing.
TEST_F(PreviewWindowTest, ZoomStopsAtBothEnds) {
    // Both plus keys send the same Qt::Key_Plus; only KeypadModifier tells the pad from the main
    // keyboard, so each case passes its modifier explicitly.
    const auto press = [this](int k, Qt::KeyboardModifiers m) { return [this, k, m] { sendKey(w->probe().zoom, k, m); }; };
    const auto button = [this](int i) { return [this, i] { w->probe().buttons[i]->click(); }; };
    const struct {
        const char* what;
        int fromIndex;
        std::function<void()> act;
        int toIndex;
    } cases[] = {
        {"放大 at 200", 7, button(PrintPreviewWindow::ZoomIn), 7},
        {"pad + at 200", 7, press(Qt::Key_Plus, Qt::KeypadModifier), 7},
        {"缩小 at 25", 0, button(PrintPreviewWindow::ZoomOut), 0},
        {"pad - at 25", 0, press(Qt::Key_Minus, Qt::KeypadModifier), 0},
        {"main keyboard + does nothing", 3, press(Qt::Key_Plus, Qt::NoModifier), 3},
        {"main keyboard - does nothing", 3, press(Qt::Key_Minus, Qt::NoModifier), 3},
        {"pad +", 3, press(Qt::Key_Plus, Qt::KeypadModifier), 4},
        {"缩小", 3, button(PrintPreviewWindow::ZoomOut), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::session().printing().previewPages().selectZoom(c.fromIndex);
        w->MostraPagina();
        const int drawings = w->drawings();
        c.act();
        EXPECT_EQ(testsupport::session().printing().previewPages().zoomIndex(), c.toIndex);
        EXPECT_EQ(w->drawings(), drawings + (c.toIndex == c.fromIndex ? 0 : 1));
        // The list entries carry no percent sign and the label adds it: index 4 is listed as 125
        // and shown as 125%.
        EXPECT_EQ(w->probe().zoomShown->text(), w->probe().zoom->itemText(c.toIndex) + QLatin1Char('%'));
    }
}

TEST_F(PreviewWindowTest, A4PictureAndItsScaleFollowTheZoom) {
    EXPECT_EQ(w->probe().zoom->currentText(), QStringLiteral("100"));
    // Sizes are in twips, at 567 to the centimetre: A4 is 21 x 567 = 11907 wide and 29.7 x 567 =
    // 16839.9 high.
    EXPECT_DOUBLE_EQ(w->requestedPictureSize().width(), 11907);
    EXPECT_NEAR(w->requestedPictureSize().height(), 16839.9, 1e-6);
    // The picture gets whole pixels: its scale is its real height over the page's.
    const double pixel = 1440.0 / w->logicalDpiY();
    // pixel is the height of one pixel in twips, 15 at 96 dpi. The zoom may therefore be off by
    // one pixel over the page height, about 15 / 16839.9 = 0.0009.
    EXPECT_NEAR(testsupport::session().printing().previewPages().previewZoom(), 1.0, pixel / 16839.9);
    w->probe().buttons[PrintPreviewWindow::ZoomIn]->click();
    // The requested size keeps its fraction, here 14883.75 twips, while pictureSize() is what is
    // left after fitting to whole pixels. previewZoom() follows the latter.
    EXPECT_NEAR(w->requestedPictureSize().width(), 1.25 * 11907, 1e-6);
    EXPECT_NEAR(w->requestedPictureSize().height(), 1.25 * 16839.9, 1e-6);
    EXPECT_NEAR(testsupport::session().printing().previewPages().previewZoom(), 1.25, pixel / 16839.9);
    EXPECT_FLOAT_EQ(testsupport::session().printing().previewPages().previewZoom(), float(w->pictureSize().height() / 16839.9));
    EXPECT_EQ(w->probe().zoomShown->text(), QStringLiteral("125%"));
}

TEST_F(PreviewWindowTest, TextKeepsItsProportionsAtEveryZoom) {
    testsupport::session().printing().setTextMeasure(nullptr);
    // Starting a new job closes the window opened by SetUp(), so w must not be used until it is
    // fetched again after showPrintPreview().
    TempInit(testsupport::session().printing());
    PrintHeader(testsupport::session().printing(), QString(), QString());
    PrintInLef(testsupport::session().printing(), 4, 10, QStringLiteral("Proportional 中文 1234567890"), QStringLiteral("Arial"), 20, 0);
    PrintFooter(testsupport::session().printing(), QString(), QString());
    ASSERT_TRUE(testsupport::session().printing().showPrintPreview());
    w = previewWindowHost(testsupport::session().printing()).probe().window;
    settle();
    double scale100 = 0;
    const auto extentAt = [this, &scale100](int zoomIndex) {
        testsupport::session().printing().previewPages().selectZoom(zoomIndex);
        w->MostraPagina();
        // The picture's scale counts widget pixels per twip. The device pixel ratio turns that
        // into pixels of the image, which is what inkExtent() measures.
        const double scale = w->probe().picture->scale * w->pageImage().devicePixelRatio();
        if (zoomIndex == 3) scale100 = scale;
        // The text starts 10 cm down and is 20 points high, which is 400 twips, so the band covers
        // twips 5670 to 6070. At 96 dpi and zoom 100 these are rows 378 to 404.
        const int top = int(10 * 567 * scale), bottom = int((10 * 567 + 400) * scale);
        return inkExtent(w->pageImage(), top, bottom);
    };
    const auto [left100, right100] = extentAt(3);
    const auto [left50, right50] = extentAt(1);
    const auto [left200, right200] = extentAt(7);
    // Also guards the divisions below: with no ink both edges would be -1 and the width 0.
    ASSERT_GT(right100 - left100, 200);
    // Edges fall on whole pixels, so the ratios cannot be exact and a small tolerance is allowed.
    EXPECT_NEAR(double(right50 - left50) / (right100 - left100), 0.5, 0.02);
    EXPECT_NEAR(double(right200 - left200) / (right100 - left100), 2.0, 0.03);
    // And it starts where it should: 4 cm from the paper's edge.
    EXPECT_NEAR(left100, 4 * 567 * scale100, 3);
    EXPECT_NEAR(double(left50) / left100, 0.5, 0.02);
}

TEST_F(PreviewWindowTest, KeysAndPanningScrollWithinTheBars) {
    const int maxV = w->probe().vScroll->maximum();
    const int maxH = w->probe().hScroll->maximum();
    // The drags below move by 1000 twips, so the vertical range must leave room for that without
    // touching the end.
    ASSERT_GT(maxV, 2000);
    ASSERT_GT(maxH, 0);
    EXPECT_EQ(w->probe().vScroll->singleStep(), 20);

    sendKey(w->probe().pages, Qt::Key_End);
    EXPECT_EQ(w->probe().vScroll->value(), maxV);
    EXPECT_EQ(w->pictureOffset().y(), maxV);
    sendKey(w->probe().pages, Qt::Key_Down);
    EXPECT_EQ(w->probe().vScroll->value(), maxV);
    sendKey(w->probe().pages, Qt::Key_Home);
    EXPECT_EQ(w->probe().vScroll->value(), 0);
    sendKey(w->probe().pages, Qt::Key_Down);
    // An arrow key moves by the bar's page step, not by its single step of 20.
    EXPECT_EQ(w->probe().vScroll->value(), w->probe().vScroll->pageStep());
    // The first Up undoes the Down before it; the second one tries to pass the top.
    sendKey(w->probe().pages, Qt::Key_Up);
    sendKey(w->probe().pages, Qt::Key_Up);
    EXPECT_EQ(w->probe().vScroll->value(), 0);
    sendKey(w->probe().pages, Qt::Key_Left);
    EXPECT_EQ(w->probe().hScroll->value(), 0);
    sendKey(w->probe().pages, Qt::Key_Right);
    // The horizontal range can be shorter than one page step, and then the key stops at the end.
    EXPECT_EQ(w->probe().hScroll->value(), qMin(maxH, w->probe().hScroll->pageStep()));
    sendKey(w->probe().pages, Qt::Key_Home);
    w->probe().hScroll->setValue(0);

    // Dragging the page up by 1000 page units at zoom 100 moves it by 1000; a pan draws twice,
    // and the main window hears of it as the button comes up.
    struct Neighbours : PreviewNeighbours {
        int pans = 0;
        void previewPanned() override { ++pans; }
    } neighbours;
    // neighbours is a local object, so it is detached again right after the drag. That also keeps
    // the drags in the table below out of its count.
    testsupport::session().printing().usePreviewNeighbours(&neighbours);
    const double scale = w->probe().picture->scale;
    int drawings = w->drawings();
    // The distance is given in twips and turned into pixels: 1000 twips at 96 dpi and zoom 100 are
    // about 66.7 pixels. Dragging up raises the scroll value from 0 to 1000, give or take one for
    // rounding.
    drag(QPointF(100, 300), QPointF(100, 300 - 1000 * scale));
    testsupport::session().printing().usePreviewNeighbours(nullptr);
    EXPECT_EQ(neighbours.pans, 1);
    EXPECT_NEAR(w->probe().vScroll->value(), 1000, 1);
    EXPECT_EQ(w->drawings(), drawings + 2);
    EXPECT_EQ(w->pictureOffset().y(), w->probe().vScroll->value());
    // Beyond the ends the positions stay at the ends.
    const struct { const char* what; int startV; QPointF from, to; int v; int h; } cases[] = {
        {"up at the bottom", maxV, {100, 300}, {100, 300 - 1000 * scale}, maxV, 0},
        {"down at the top", 0, {100, 300}, {100, 300 + 1000 * scale}, 0, 0},
        {"left beyond the right edge", 0, {300, 100}, {300 - 20000 * scale, 100}, 0, maxH},
        {"a click without movement", 500, {100, 100}, {100, 100}, 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w->probe().hScroll->setValue(0);
        w->probe().vScroll->setValue(c.startV);
        // Read after both bars are set, so that drawings caused by moving them do not count. The
        // drag itself then costs two, even when it is stopped at an end or does not move.
        drawings = w->drawings();
        drag(c.from, c.to);
        EXPECT_EQ(w->probe().vScroll->value(), c.v);
        EXPECT_EQ(w->probe().hScroll->value(), c.h);
        EXPECT_EQ(w->drawings(), drawings + 2);
    }
}

TEST_F(PreviewWindowTest, ChoicesInTheListsShowWithTheNextDrawing) {
    const int drawings = w->drawings();
    const QSizeF size = w->requestedPictureSize();
    w->probe().pages->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it by hand. Index 1 is page 2, and index 5 below is 150 percent.
    Q_EMIT w->probe().pages->activated(1);
    w->probe().zoom->setCurrentIndex(5);
    Q_EMIT w->probe().zoom->activated(5);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(testsupport::session().printing().previewPages().zoomPercent(), 150);
    // The choices change the state at once, but nothing is drawn and the label still names page 1.
    EXPECT_EQ(w->drawings(), drawings);
    EXPECT_EQ(w->probe().pageShown->text(), QStringLiteral("1"));

    // A scroll draws the new page at the old size; the status already says the new zoom.
    sendKey(w->probe().pages, Qt::Key_Down);
    EXPECT_EQ(w->drawings(), drawings + 1);
    EXPECT_EQ(w->requestedPictureSize(), size);
    EXPECT_EQ(w->probe().pageShown->text(), QStringLiteral("2"));
    EXPECT_EQ(w->probe().zoomShown->text(), QStringLiteral("150%"));
    // Enter sizes the picture for the zoom and shows the page from its top-left corner.
    sendKey(w->probe().pages, Qt::Key_Return);
    EXPECT_NEAR(w->requestedPictureSize().width(), 1.5 * 11907, 1e-6);
    EXPECT_EQ(w->probe().vScroll->value(), 0);
    EXPECT_EQ(w->pictureOffset(), QPoint(0, 0));
    // 帮助 does nothing.
    const int before = w->drawings();
    w->probe().buttons[PrintPreviewWindow::Help]->click();
    EXPECT_EQ(w->drawings(), before);
}

TEST_F(PreviewWindowTest, ResizeBelowThousandTwipsKeepsTheLayout) {
    w->resize(700, 500);
    settle();
    const QRect bar = w->probe().vScroll->geometry();
    const QSize picture = w->probe().picture->size();
    // 900 x 96 / 1440 gives 60 pixels at 96 dpi. Only the width falls below the limit; the height
    // of 400 pixels is well above it.
    const int pixels = 900 * w->logicalDpiX() / 1440;  // 900 twips
    w->resize(pixels, 400);
    settle();
    EXPECT_EQ(w->probe().vScroll->geometry(), bar);
    w->resize(640, 480);
    settle();
    // QRect::right() and bottom() name the last pixel inside, hence 639 for a width of 640. The
    // horizontal bar ends just above the status strip.
    EXPECT_EQ(w->probe().vScroll->geometry().right(), 639);
    EXPECT_EQ(w->probe().hScroll->geometry().bottom(), 480 - 1 - w->probe().statusStrip->height());
    // The picture's size depends on page and zoom, so resizing the window must leave it alone.
    EXPECT_EQ(w->probe().picture->size(), picture);
}

TEST_F(PreviewWindowTest, A3AtTwoHundredPercentScrollsToItsEnd) {
    // The answer has to be waiting before the click, because the set-up is asked for while the
    // click is handled.
    ui().answerPrintSetupToPdf(scratch() + QStringLiteral("a3.pdf"), QPageSize::A3);
    w->probe().buttons[PrintPreviewWindow::PrinterSetup]->click();
    EXPECT_NEAR(w->requestedPictureSize().height(), 42.0 * 567, 1e-6);
    while (testsupport::session().printing().previewPages().zoomIndex() < 7) w->probe().buttons[PrintPreviewWindow::ZoomIn]->click();
    // At 200 percent the page is 2 x 23814 = 47628 twips high, so the scroll range no longer fits
    // a signed 16-bit number.
    EXPECT_GT(w->probe().vScroll->maximum(), 32767);
    sendKey(w->probe().pages, Qt::Key_End);
    EXPECT_EQ(w->probe().vScroll->value(), w->probe().vScroll->maximum());
    // The page's foot is at the foot of the view.
    EXPECT_NEAR(w->probe().picture->geometry().bottom(), w->probe().picture->parentWidget()->height() - 1, 1);
    w->probe().hScroll->setValue(w->probe().hScroll->maximum());
    EXPECT_NEAR(w->probe().picture->geometry().right(), w->probe().picture->parentWidget()->width() - 1, 1);
}

TEST_F(PreviewWindowTest, PrintButtonOpensTheDialogOnThePagesListed) {
    testsupport::session().printing().previewPages().selectPage(2);
    QString seen;
    // The Print click does not return while the dialog is open, so the timer is set first and
    // fires inside the dialog's own event loop. If no dialog is found, seen stays empty and the
    // last check fails.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<PrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = dialog->probe().pageCount->text() + QLatin1Char('/') + dialog->probe().lastPage->currentText();
        dialog->probe().currentPage->click();
        seen += QLatin1Char('/') + dialog->probe().firstPage->currentText();
        // Without this the dialog would stay open and the click below would never return.
        dialog->reject();
    });
    w->probe().buttons[PrintPreviewWindow::Print]->click();
    // Three pages listed, page 3 preset as the last, and page 2 as the first once the current page
    // is chosen.
    EXPECT_EQ(seen, QStringLiteral("3/3/2"));
}

TEST_F(PreviewWindowTest, PagesClosedWhileOpenAreListedAndANewJobClosesIt) {
    // A header and a footer make one whole page, here the fourth. The open window lists it at once
    // and stays on page 1.
    PrintHeader(testsupport::session().printing(), QStringLiteral("more"), QString());
    PrintFooter(testsupport::session().printing(), QString(), QString());
    EXPECT_EQ(w->probe().pages->count(), 4);
    EXPECT_EQ(w->probe().pages->currentText(), QStringLiteral("1"));
    TempInit(testsupport::session().printing());
    settle();
    EXPECT_EQ(previewWindowHost(testsupport::session().printing()).probe().window, nullptr);
}

TEST_F(PreviewWindowTest, ClosingStartsAnEmptySpool) {
    // Each way of closing takes the window as an argument, since every case closes its own and w
    // is valid for the first one only.
    const struct { const char* what; std::function<void(PrintPreviewWindow*)> close; } cases[] = {
        {"Esc in a list", [](PrintPreviewWindow* win) { sendKey(win->probe().zoom, Qt::Key_Escape); }},
        {"关闭", [](PrintPreviewWindow* win) { win->probe().buttons[PrintPreviewWindow::CloseWindow]->click(); }},
        {"close box", [](PrintPreviewWindow* win) { win->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case uses the window from SetUp(); the later ones find none and spool two
        // pages for a new one.
        if (!previewWindowHost(testsupport::session().printing()).probe().window) {
            writePages(2);
            ASSERT_TRUE(testsupport::session().printing().showPrintPreview());
            settle();
        }
        c.close(previewWindowHost(testsupport::session().printing()).probe().window);
        settle();
        EXPECT_EQ(previewWindowHost(testsupport::session().printing()).probe().window, nullptr);
        EXPECT_TRUE(spoolLines().isEmpty());
        EXPECT_EQ(testsupport::session().printing().previewPages().pageCount(), 0);
        EXPECT_EQ(testsupport::session().printing().previewPages().zoomPercent(), 100);
    }
}

}  // namespace
