/*
 * Shows one spool page at a time in a scrollable, zoomable window and turns buttons, keys and
 * mouse drags into changes of the session's PreviewPages model. Commands change the model first
 * and then call MostraPagina, which sizes the picture, returns the scroll bars to zero and calls
 * RenderPreviewPage. Scrolling and panning go to RenderPreviewPage directly and keep the size and
 * drawing scale. hTag_ and vTag_ hold back the drawings that changes of the bars made in code
 * would start, and closing_ stops keys and activation from drawing once closing has begun.
 * PreviewWindowHost creates the window on demand and forgets it when it closes.
 */
#include "printing/ui/print_preview_window.h"

#include "platform/ui/grid_common.h"
#include "platform/platform.h"
#include "printing/paper_size.h"
#include "printing/printing_session.h"
#include "printing/spool.h"
#include "printing/spool_canvas.h"
#include "printing/spool_readers.h"
#include "printing/ui/print_dialog.h"
#include "printing/ui/print_pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace biz {

namespace {

// Places and tooltips of the buttons, twips from the toolbar's left.
struct ButtonPlace {
    int left;
    const char* tip;
    PrintPicture picture;
};
// The row number is the button's Command value: the constructor passes it to Cmd_Click, and
// layoutControls uses it to find the place. Rows must therefore stay in the order of that enum,
// and the loop count of 11 in the constructor must match the table.
const ButtonPlace kButtons[11] = {
    {0, "刷新 (CR)", PrintPicture::Refresh},
    {288, "放大 (+)", PrintPicture::ZoomIn},
    {576, "缩小 (-)", PrintPicture::ZoomOut},
    {900, "打印", PrintPicture::Print},
    {1200, "打印机选项", PrintPicture::PrinterSetup},
    {1512, "页首", PrintPicture::FirstPage},
    {1800, "上一页 (PgUp)", PrintPicture::PreviousPage},
    {2088, "下一页 (PgDn)", PrintPicture::NextPage},
    {2376, "最后一页", PrintPicture::LastPage},
    {2700, "帮助...", PrintPicture::Help},
    {3024, "关闭", PrintPicture::Close},
};

// Toolbar and status measures in twips, 1440 to the inch; at 96 dpi 15 twips make one pixel, so
// 300 is 20 pixels.
constexpr int kToolbarTwips = 300;
constexpr int kButtonWidthTwips = 290;
constexpr int kButtonHeightTwips = 280;
constexpr int kListWidthTwips = 768;
constexpr int kZoomListLeftTwips = 3384;
constexpr int kPageListLeftTwips = 4260;
constexpr int kStatusTwips = 216;
// The window lays its controls out again only above this inner size.
constexpr int kSmallestLayoutTwips = 1000;

}  // namespace

// ---- the page picture -------------------------------------------------------------------------

PreviewPicture::PreviewPicture(PrintPreviewWindow* window, QWidget* parent) : QWidget(parent), window_(window) {
    // Qt no longer clears the background before painting, so paintEvent has to cover every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Fills the exposed part with the base colour, then copies the same part from the stored image.
// The source rectangle is in image pixels: at a ratio of 2 the exposed area (10, 20) sized 100 x
// 50 is read from (20, 40) sized 200 x 100. Without an image the picture is plain background.
void PreviewPicture::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    p.fillRect(r, palette().color(QPalette::Base));
    if (!image.isNull()) p.drawImage(r.topLeft(), image, QRectF(QPointF(r.topLeft()) * image.devicePixelRatio(),
                                                              QSizeF(r.size()) * image.devicePixelRatio()));
}

// Divides by the scale of the last drawing, so the result is in page twips at any zoom: at 1/15
// pixel per twip, 30 pixels become 450. The scale must not be zero.
QPoint PreviewPicture::pagePoint(QPointF position) const {
    return QPoint(int(std::lround(position.x() / scale)), int(std::lround(position.y() / scale)));
}

void PreviewPicture::mousePressEvent(QMouseEvent* event) { window_->pictureMousePressed(pagePoint(event->position())); }

void PreviewPicture::mouseReleaseEvent(QMouseEvent* event) {
    window_->pictureMouseReleased(pagePoint(event->position()));
}

// ---- the window -------------------------------------------------------------------------------

PrintPreviewWindow::PrintPreviewWindow(PrintingSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setWindowTitle(QStringLiteral("打印预览"));
    // The window deletes itself after it closes, so it has to live on the heap; the host follows
    // it with a QPointer, which turns null by itself.
    setAttribute(Qt::WA_DeleteOnClose);

    toolStrip_ = new QWidget(this);
    for (int i = 0; i < 11; ++i) {
        auto* b = new QToolButton(toolStrip_);
        b->setIcon(printPicture(kButtons[i].picture));
        b->setToolTip(QString::fromUtf8(kButtons[i].tip));
        b->setAutoRaise(true);
        // A click on a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { Cmd_Click(i); });
        buttons_ << b;
    }
    zoom_ = new QComboBox(toolStrip_);
    // The entries are added in the order of zoomSteps, so an item's index can serve directly as
    // the model's zoom index.
    for (int percent : PreviewPages::zoomSteps()) zoom_->addItem(QString::number(percent));
    zoom_->setToolTip(QStringLiteral("缩放比例"));
    pages_ = new QComboBox(toolStrip_);
    pages_->setToolTip(QStringLiteral("选择页码"));

    statusStrip_ = new QWidget(this);
    auto* status = new QHBoxLayout(statusStrip_);
    status->setContentsMargins(4, 0, 4, 0);
    status->setSpacing(4);
    pageShown_ = new QLabel(statusStrip_);
    pageCount_ = new QLabel(statusStrip_);
    zoomShown_ = new QLabel(statusStrip_);
    status->addWidget(new QLabel(QStringLiteral("页码:"), statusStrip_));
    status->addWidget(pageShown_);
    status->addWidget(new QLabel(QStringLiteral("的"), statusStrip_));
    status->addWidget(pageCount_);
    status->addSpacing(16);
    status->addWidget(new QLabel(QStringLiteral("缩放:"), statusStrip_));
    status->addWidget(zoomShown_);
    status->addStretch();

    view_ = new QWidget(this);
    view_->setAutoFillBackground(true);
    view_->setBackgroundRole(QPalette::Dark);
    picture_ = new PreviewPicture(this, view_);
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    // A dragged thumb redraws when it is let go, not on the way.
    hScroll_->setTracking(false);
    vScroll_->setTracking(false);
    // Nothing can be scrolled until the first drawing sets real ranges.
    hScroll_->setRange(0, 0);
    vScroll_->setRange(0, 0);
    connect(hScroll_, &QScrollBar::valueChanged, this, [this] {
        if (!hTag_) SistemaHBAR();
    });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] {
        if (!vTag_) SistemaVBAR();
    });

    // The lists change the selection; the page or zoom shows with the next drawing.
    PreviewPages& pages = session_.previewPages();
    // The activated signal comes only from a choice by the user. The setCurrentIndex calls that
    // follow the model's signals below therefore do not come back here as new selections.
    connect(zoom_, &QComboBox::activated, this, [this](int index) { session_.previewPages().selectZoom(index); });
    connect(pages_, &QComboBox::activated, this, [this](int index) { session_.previewPages().selectPage(index + 1); });
    connect(&pages, &PreviewPages::pagesListed, this, [this] { fillPageList(); });
    connect(&pages, &PreviewPages::pageSelected, this, [this](int page) { pages_->setCurrentIndex(page - 1); });
    connect(&pages, &PreviewPages::zoomSelected, this, [this](int index) { zoom_->setCurrentIndex(index); });
    // The signals report only later changes, so the lists are brought in line with the model once
    // by hand.
    zoom_->setCurrentIndex(pages.zoomIndex());
    fillPageList();

    // The window sees every key before its controls do.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    layoutControls(true);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

int PrintPreviewWindow::toolbarHeight() const { return platform::twipsToPixelsY(this, kButtonHeightTwips); }

// Rebuilds the list from the model with its signals blocked, so that clearing and refilling do not
// announce passing selections. A current page of 0 selects nothing.
void PrintPreviewWindow::fillPageList() {
    const PreviewPages& pages = session_.previewPages();
    QSignalBlocker block(pages_);
    pages_->clear();
    for (int page = 1; page <= pages.pageCount(); ++page) pages_->addItem(QString::number(page));
    pages_->setCurrentIndex(pages.currentPage() - 1);
}

// Takes 90 % of the free screen area and centres in it: 1920 x 1080 gives a window of 1728 x 972
// at offset (96, 54). It draws no page itself. The picture is emptied, and the activation asked
// for at the end reaches changeEvent, which calls MostraPagina; that check needs a visible window,
// so show comes first.
void PrintPreviewWindow::load() {
    if (QScreen* s = screen()) {
        const QRect screenRect = s->availableGeometry();
        resize(int(screenRect.width() * 0.9), int(screenRect.height() * 0.9));
        move(screenRect.x() + (screenRect.width() - width()) / 2, screenRect.y() + (screenRect.height() - height()) / 2);
    }
    session_.previewPages().selectZoom(PreviewPages::kInitialZoomIndex);
    layoutControls(true);
    picture_->image = QImage();
    picture_->update();
    show();
    raise();
    activateWindow();
    setFocus();
}

// Stacks toolbar, page view, horizontal bar and status strip from top to bottom, with the vertical
// bar at the right of the view. placePicture also resets the picture to fill the view; a resize
// passes false, because that would lose the picture's size and scroll offset.
void PrintPreviewWindow::layoutControls(bool placePicture) {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int top = toolbarHeight();
    const int status = platform::twipsToPixelsY(this, kStatusTwips);
    const int w = width();
    const int h = height();

    toolStrip_->setGeometry(0, 0, w, platform::twipsToPixelsY(this, kToolbarTwips));
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(platform::twipsToPixelsX(this, kButtons[i].left), 0,
                            platform::twipsToPixelsX(this, kButtonWidthTwips), top);
    const int listWidth = platform::twipsToPixelsX(this, kListWidthTwips);
    zoom_->setGeometry(platform::twipsToPixelsX(this, kZoomListLeftTwips), 0, listWidth, toolStrip_->height());
    pages_->setGeometry(platform::twipsToPixelsX(this, kPageListLeftTwips), 0, listWidth, toolStrip_->height());

    // A window 600 pixels high with a toolbar of 19, a bar of 17 and a status strip of 14 leaves
    // 550 for the view; the horizontal bar then starts at 569 and the strip at 586. The qMax calls
    // keep a small window from giving negative sizes.
    view_->setGeometry(0, top, qMax(0, w - bar), qMax(0, h - (top + bar + status)));
    vScroll_->setGeometry(w - bar, top, bar, qMax(0, h - (status + top + bar)));
    hScroll_->setGeometry(0, h - (bar + status), qMax(0, w - bar), bar);
    statusStrip_->setGeometry(0, h - status, w, status);
    if (placePicture) picture_->setGeometry(view_->rect());
}

void PrintPreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Too small to lay out: the old layout stays. The picture keeps its size and is not redrawn.
    if (platform::pixelsToTwipsX(this, width()) <= kSmallestLayoutTwips ||
        platform::pixelsToTwipsY(this, height()) <= kSmallestLayoutTwips)
        return;
    // The scroll ranges are not touched here; they fit the new view size only after the next
    // RenderPreviewPage.
    layoutControls(false);
}

// Converts whole pixels back to twips, so the result can differ from requestedPictureSize: 794
// pixels at 96 dpi are 11910 twips, where 11907 were asked for.
QSizeF PrintPreviewWindow::pictureSize() const {
    return QSizeF(picture_->width() * 1440.0 / logicalDpiX(), picture_->height() * 1440.0 / logicalDpiY());
}

const QImage& PrintPreviewWindow::pageImage() const { return picture_->image; }

void PrintPreviewWindow::MostraPagina() {
    double width = 0, height = 0;
    PaperSizeOf(width, height);
    const double zoom = session_.previewPages().zoomPercent() / 100.0;
    // For A4, 21 x 29.7 at 100 % gives 11907 x 16839.9; at 50 % both halve.
    requested_ = QSizeF(zoom * width * 567, zoom * height * 567);
    // The resize has to come before the zoom is set, because the zoom is read back from the size
    // the picture really got. If 16839.9 twips become 1123 pixels at 96 dpi, that is 16845 twips
    // and a drawing zoom of about 1.0003.
    picture_->resize(platform::twipsSizeToPixels(this, requested_.width(), requested_.height()));
    // The screen gives the picture whole pixels; the page is scaled to the height it got.
    session_.previewPages().setPreviewZoom(float(pictureSize().height() / (height * 567)));
    // The page comes to the top-left of the view, and the bars say so.
    {
        // With the tags set, moving the bars to zero starts no drawing, and the call below draws
        // the page once.
        QScopedValueRollback<bool> h(hTag_, true), v(vTag_, true);
        hScroll_->setValue(0);
        vScroll_->setValue(0);
    }
    RenderPreviewPage(0, 0);
}

// Both handlers read both bars, since a drawing always needs the full offset.
void PrintPreviewWindow::SistemaHBAR() { RenderPreviewPage(hScroll_->value(), vScroll_->value()); }

void PrintPreviewWindow::SistemaVBAR() { RenderPreviewPage(hScroll_->value(), vScroll_->value()); }

// Draws the whole page into a new image, not only the visible part, and moves the picture under
// the view. The order matters: the ranges are set after the drawing, and the offset is corrected
// after the ranges, because a new range can push a bar to another value.
void PrintPreviewWindow::RenderPreviewPage(int left, int top) {
    setCursor(Qt::WaitCursor);
    ++drawings_;
    offset_ = QPoint(left, top);
    picture_->move(-platform::twipsToPixelsX(this, left), -platform::twipsToPixelsY(this, top));

    const qreal ratio = devicePixelRatioF();
    // The image has one pixel for each physical pixel of the screen. Once its ratio is set, the
    // painter works in the widget's logical pixels, so the transform needs no extra factor.
    QImage image(picture_->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(QPalette::Base));
    {
        // The inner block ends the painter before the image is handed to the picture; the canvas,
        // declared after the painter it points to, goes first.
        QPainter painter(&image);
        painter.setTransform(pageToDevice(logicalDpiY(), session_.previewPages().previewZoom()));
        picture_->scale = painter.transform().m22();
        PainterCanvas canvas(&painter);
        // The page is read from the model at this moment, so a page picked in the list also
        // appears when the user merely scrolls. The qualified name selects the free function
        // rather than this method.
        biz::RenderPreviewPage(session_, canvas, session_.previewPages().currentPage());
    }
    picture_->image = image;
    picture_->update();

    // Ranges in twips of the window; a bar no shorter than the picture has nothing to scroll.
    const auto setRange = [](QScrollBar* bar, int surface, int length, bool& tag) {
        // Setting a range can change the bar's value, and without the tag that would start another
        // drawing inside this one. The rollback restores the earlier value rather than false, so a
        // pan that has set the tag keeps it.
        QScopedValueRollback<bool> quiet(tag, true);
        if (surface > length) {
            const int maximum = surface - length;
            bar->setRange(0, maximum);
            bar->setSingleStep(20);
            // The page step is the maximum scaled by the visible share: a surface of 16845 on a
            // length of 9000 has a maximum of 7845 and a step of 4191. Working in double keeps the
            // product from overflowing, and the step is at least 1.
            bar->setPageStep(qMax(1, int(std::lround(double(maximum) * length / surface))));
        } else {
            bar->setRange(0, 0);
        }
    };
    setRange(hScroll_, platform::pixelsToTwipsX(this, picture_->width()), platform::pixelsToTwipsX(this, hScroll_->width()), hTag_);
    setRange(vScroll_, platform::pixelsToTwipsY(this, picture_->height()), platform::pixelsToTwipsY(this, vScroll_->height()), vTag_);
    // A narrower range holds the bars inside it; the picture follows them.
    if (hScroll_->value() != left || vScroll_->value() != top) {
        offset_ = QPoint(hScroll_->value(), vScroll_->value());
        picture_->move(-platform::twipsToPixelsX(this, offset_.x()), -platform::twipsToPixelsY(this, offset_.y()));
    }
    UpdatePreviewStatus();
    unsetCursor();
}

// Takes its texts from the two lists, so the strip shows what is selected there; an empty page
// list gives a blank page and a count of 0.
void PrintPreviewWindow::UpdatePreviewStatus() {
    pageShown_->setText(pages_->currentText());
    pageCount_->setText(QString::number(pages_->count()));
    zoomShown_->setText(zoom_->currentText() + QLatin1Char('%'));
}

// Carries out one toolbar command. The page and zoom commands draw only when the model's select
// call returns true, so a refused step keeps the picture and its scroll position.
void PrintPreviewWindow::Cmd_Click(int index) {
    PreviewPages& pages = session_.previewPages();
    const int page = pages.currentPage();
    switch (index) {
    case Refresh: MostraPagina(); break;
    case ZoomIn:
        if (pages.selectZoom(pages.zoomIndex() + 1)) MostraPagina();
        break;
    case ZoomOut:
        // The check keeps the request from going below index 0, the first zoom step.
        if (pages.zoomIndex() > 0 && pages.selectZoom(pages.zoomIndex() - 1)) MostraPagina();
        break;
    case Print: {
        // The dialog is built anew each time, so its page lists match the spool at that moment;
        // exec returns once it is closed.
        PrintDialog dialog(session_, this);
        dialog.exec();
        break;
    }
    case PrinterSetup:
        // What is chosen there serves the preview too: the page shows on the new paper.
        if (platform::PrintSetup()) MostraPagina();
        break;
    case FirstPage:
        if (page > 1 && pages.selectPage(1)) MostraPagina();
        break;
    case PreviousPage:
        if (pages.selectPage(page - 1)) MostraPagina();
        break;
    case NextPage:
        if (pages.selectPage(page + 1)) MostraPagina();
        break;
    case LastPage:
        if (page != pages.pageCount() && pages.selectPage(pages.pageCount())) MostraPagina();
        break;
    case Help: break;
    case CloseWindow: close(); break;
    default: break;
    }
}

// The change of value starts the drawing through valueChanged. A bar already at its end keeps its
// value, and nothing is drawn.
void PrintPreviewWindow::scrollBy(QScrollBar* bar, int delta) {
    bar->setValue(qBound(bar->minimum(), bar->value() + delta, bar->maximum()));
}

// Works on Windows virtual-key codes, such as 27 for Esc, 33 and 34 for Page Up and Page Down, and
// 37 to 40 for the arrows. A key in the table returns true even when it changes nothing, so Page
// Down on the last page does not reach the list or bar that has the focus. The arrows move by a
// page step, not by the small single step.
bool PrintPreviewWindow::handleKey(int keyCode) {
    PreviewPages& pages = session_.previewPages();
    switch (keyCode) {
    case 27: close(); return true;
    case 33:
        if (pages.selectPage(pages.currentPage() - 1)) MostraPagina();
        return true;
    case 34:
        if (pages.selectPage(pages.currentPage() + 1)) MostraPagina();
        return true;
    case 35: vScroll_->setValue(vScroll_->maximum()); return true;
    case 36: vScroll_->setValue(vScroll_->minimum()); return true;
    case 37: scrollBy(hScroll_, -hScroll_->pageStep()); return true;
    case 38: scrollBy(vScroll_, -vScroll_->pageStep()); return true;
    case 39: scrollBy(hScroll_, hScroll_->pageStep()); return true;
    case 40: scrollBy(vScroll_, vScroll_->pageStep()); return true;
    case 13: MostraPagina(); return true;
    case 107:
        if (pages.selectZoom(pages.zoomIndex() + 1)) MostraPagina();
        return true;
    case 109:
        if (pages.zoomIndex() > 0 && pages.selectZoom(pages.zoomIndex() - 1)) MostraPagina();
        return true;
    default: return false;
    }
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !closing_) {
        // Returning true swallows the key before the child sees it; keys outside the table go on
        // to the control as usual.
        if (handleKey(platform::vbKeyCode(static_cast<QKeyEvent*>(event)))) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The window itself has the focus when it has just opened: its keys are those of its controls.
void PrintPreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (!closing_ && handleKey(platform::vbKeyCode(event))) return;
    QWidget::keyPressEvent(event);
}

void PrintPreviewWindow::pictureMousePressed(QPoint twips) { move1_ = twips; }

// Scrolls by the distance between press and release, first vertically, then horizontally. Each
// direction draws once through its explicit call, so a plain click without movement also draws
// twice.
void PrintPreviewWindow::pictureMouseReleased(QPoint twips) {
    session_.previewNeighbours().previewPanned();
    move2_ = twips;
    // Both positions move; their changes must not start drawings of their own.
    QScopedValueRollback<bool> h(hTag_, true), v(vTag_, true);
    // Dragging the page up scrolls down: with the bar at 1000, a press at 3000 and a release at
    // 2400 give 1600. The sum is made in 64 bits and clamped to the bar's range before it goes
    // back to int.
    const qint64 vertical = qint64(vScroll_->value()) + move1_.y() - move2_.y();
    vScroll_->setValue(int(qBound(qint64(0), vertical, qint64(vScroll_->maximum()))));
    SistemaVBAR();
    const qint64 horizontal = qint64(hScroll_->value()) + move1_.x() - move2_.x();
    hScroll_->setValue(int(qBound(qint64(0), horizontal, qint64(hScroll_->maximum()))));
    SistemaHBAR();
}

// Each activation draws the page anew from its top-left corner, so coming back from another window
// or from the print dialog also resets the scroll position. The first drawing after load comes
// this way too.
void PrintPreviewWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !closing_)
        MostraPagina();
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event) {
    // Set before anything else, because the object lives on until Qt deletes it: from here on keys
    // and activation do nothing, and the host counts the window as closed.
    closing_ = true;
    // Nothing of a closed preview can be printed later: the spool starts empty.
    try {
        TempInit(session_);
    } catch (const SpoolWriteError&) {
        // The next print job starts the spool again and reports what still fails.
    }
    event->accept();
}

// ---- the host ---------------------------------------------------------------------------------

bool PreviewWindowHost::isPreviewOpen() const { return window_ && !window_->isClosing(); }

bool PreviewWindowHost::showPreview() {
    // A window that is closing but not yet deleted counts as gone, so a new one takes its place in
    // the pointer and the old one finishes by itself.
    if (!window_ || window_->isClosing()) {
        window_ = new PrintPreviewWindow(session_);
        window_->load();
        return true;
    }
    // An open window is only brought to the front and keeps its page and zoom; load, which resets
    // the zoom, is for new windows.
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

void PreviewWindowHost::closePreview() {
    // The check also keeps a window that is already closing from being closed a second time.
    if (isPreviewOpen()) window_->close();
}

PreviewWindowHost& previewWindowHost(PrintingSession& session) { return session.runtime().own<PreviewWindowHost>(session); }

}  // namespace biz
