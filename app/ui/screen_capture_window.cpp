/*
 * Shows captured pictures in two ways. The cover lays a given picture over an area, while the
 * capture window takes a picture of the screen or the foreground window, shows it in a scrolling
 * view and saves it as a bitmap. A capture runs from the menu through Capture, which fills the
 * label, to SetPicture, which fits and scrolls it. The label's pixmap is the only copy, and saving
 * reads it from there.
 */
#include "app/ui/screen_capture_window.h"

#include "app/session.h"

#include "platform/platform.h"
#include "platform/ui/screen_capture.h"
#include "platform/ui/unload.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace biz {

RepaintCover::RepaintCover(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("ScanClose"));
    // Without a parent the cover is a window of its own, so it drops its frame to show nothing but
    // the picture.
    if (!parent) setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Keeps Qt from filling the background first, which could flash before the picture is painted.
    setAttribute(Qt::WA_NoSystemBackground);
    picture_ = new QLabel(this);
    picture_->setFrameShape(QFrame::NoFrame);
    picture_->setContentsMargins(0, 0, 0, 0);
    picture_->move(0, 0);
    hide();
}

// Picture, size and position are set before show, so the cover first appears complete. The area is
// in the parent's coordinates, or the screen's when there is no parent; raise puts the cover above
// its siblings.
void RepaintCover::cover(const QPixmap& picture, const QRect& area) {
    picture_->setPixmap(picture);
    picture_->resize(area.size());
    setGeometry(area);
    show();
    raise();
}

QPixmap RepaintCover::picture() const { return picture_->pixmap(); }

ScreenCaptureWindow::ScreenCaptureWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("屏幕抓取程序"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* menus = new QMenuBar(this);
    QMenu* target = menus->addMenu(QStringLiteral("抓取对象"));
    screenItem_ = target->addAction(QStringLiteral("屏幕"));
    activeWindowItem_ = target->addAction(QStringLiteral("使用中的窗口"));
    for (QAction* a : {screenItem_, activeWindowItem_}) a->setCheckable(true);
    activeWindowItem_->setChecked(true);
    saveFileItem_ = menus->addAction(QStringLiteral("储存文件"));
    captureItem_ = menus->addAction(QStringLiteral("我抓我抓我抓抓抓"));
    layout->setMenuBar(menus);

    viewport_ = new QScrollArea(this);
    viewport_->setAlignment(Qt::AlignCenter);
    // The label keeps the picture's own size, so a picture larger than the view gets scroll bars
    // instead of being squeezed.
    viewport_->setWidgetResizable(false);
    // Made without a parent because setWidget hands it to the scroll area, which then deletes it.
    picture_ = new QLabel;
    picture_->setFrameShape(QFrame::NoFrame);
    viewport_->setWidget(picture_);
    layout->addWidget(viewport_);

    connect(screenItem_, &QAction::triggered, this, &ScreenCaptureWindow::mScreen_Click);
    connect(activeWindowItem_, &QAction::triggered, this, &ScreenCaptureWindow::mActiveWindow_Click);
    connect(saveFileItem_, &QAction::triggered, this, [this] { mSaveFile_Click(); });
    connect(captureItem_, &QAction::triggered, this, &ScreenCaptureWindow::ICapICap_Click);
    resize(640, 480);
}

// Unloading would release the reader's keyboard hook; there is none to release here.
ScreenCaptureWindow::~ScreenCaptureWindow() = default;

void ScreenCaptureWindow::Capture(QLabel* target) {
    if (!target) return;
    // The foreground is captured only if that item is checked and a window of this program is
    // active; otherwise the whole screen is taken.
    const QPixmap picture = screenItem_->isChecked() || !QApplication::activeWindow()
                                ? platform::captureScreen()
                                : platform::captureForeground();
    // A failed capture leaves the previous picture in place.
    if (picture.isNull()) return;
    target->setPixmap(picture);
    // Sized in logical pixels: a 2560 by 1440 picture with a pixel ratio of 2 gives a label of
    // 1280 by 720.
    target->resize(picture.deviceIndependentSize().toSize());
}

void ScreenCaptureWindow::SetPicture() {
    picture_->setVisible(true);
    picture_->adjustSize();
    viewport_->horizontalScrollBar()->setValue(0);
    viewport_->verticalScrollBar()->setValue(0);
}

void ScreenCaptureWindow::ICapICap_Click() {
    // Captured before the window is restored and shown, so a hidden or minimised capture window
    // does not cover what is being taken.
    Capture(picture_);
    picture_->update();
    // Clears only these two bits and leaves other window states alone.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    SetPicture();
}

bool ScreenCaptureWindow::mSaveFile_Click() {
    const QString path = platform::SaveFileName(QStringLiteral("存储文件"), QString(),
                                                platform::qtFileFilter(QStringLiteral("位图(*.bmp)|*.bmp")));
    // A cancelled dialog returns false as well, so the caller cannot tell it from a failed write.
    if (path.isEmpty()) return false;
    // Failures are passed over: a picture that cannot be written leaves no file.
    return platform::saveBitmap(picture_->pixmap(), path);
}

void ScreenCaptureWindow::mScreen_Click() {
    // A click has already toggled the item by now, so choosing the checked one again would leave
    // neither checked. Setting both keeps exactly one on, as the two actions share no exclusive
    // group.
    screenItem_->setChecked(true);
    activeWindowItem_->setChecked(false);
}

void ScreenCaptureWindow::mActiveWindow_Click() {
    activeWindowItem_->setChecked(true);
    screenItem_->setChecked(false);
}

void ScreenCaptureWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A minimised capture window goes out of the way entirely.
    // Hidden once the minimising is done, which would show it again.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            // Tested again because the window may have been restored before the timer fires. With
            // this as the timer's context, the call is dropped if the window is destroyed first.
            if (isMinimized()) hide();
        });
}

ScreenCaptureWindow* screenCaptureWindow(Session& session) {
    return platform::loadedInto<ScreenCaptureWindow>(session.app().screenCaptureWindow());
}

void unloadScreenCaptureWindow(Session& session) { platform::unloadFrom<ScreenCaptureWindow>(session.app().screenCaptureWindow()); }

}  // namespace biz
