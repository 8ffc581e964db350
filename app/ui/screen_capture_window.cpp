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
    if (!parent) setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    Picture1 = new QLabel(this);
    Picture1->setFrameShape(QFrame::NoFrame);
    Picture1->setContentsMargins(0, 0, 0, 0);
    Picture1->move(0, 0);
    hide();
}

ScreenCaptureWindow::ScreenCaptureWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("屏幕抓取程序"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* menus = new QMenuBar(this);
    QMenu* target = menus->addMenu(QStringLiteral("抓取对象"));
    mScreen = target->addAction(QStringLiteral("屏幕"));
    mActiveWindow = target->addAction(QStringLiteral("使用中的窗口"));
    for (QAction* a : {mScreen, mActiveWindow}) a->setCheckable(true);
    mActiveWindow->setChecked(true);
    mSaveFile = menus->addAction(QStringLiteral("储存文件"));
    ICapICap = menus->addAction(QStringLiteral("我抓我抓我抓抓抓"));
    layout->setMenuBar(menus);

    Picture1 = new QScrollArea(this);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setWidgetResizable(false);
    picCopy = new QLabel;
    picCopy->setFrameShape(QFrame::NoFrame);
    Picture1->setWidget(picCopy);
    layout->addWidget(Picture1);

    connect(mScreen, &QAction::triggered, this, &ScreenCaptureWindow::mScreen_Click);
    connect(mActiveWindow, &QAction::triggered, this, &ScreenCaptureWindow::mActiveWindow_Click);
    connect(mSaveFile, &QAction::triggered, this, [this] { mSaveFile_Click(); });
    connect(ICapICap, &QAction::triggered, this, &ScreenCaptureWindow::ICapICap_Click);
    resize(640, 480);
}

// Unloading would release the reader's keyboard hook; there is none to release here.
ScreenCaptureWindow::~ScreenCaptureWindow() = default;

void ScreenCaptureWindow::Capture(QLabel* target) {
    if (!target) return;
    const QPixmap picture = mScreen->isChecked() || !QApplication::activeWindow()
                                ? platform::captureScreen()
                                : platform::captureForeground();
    if (picture.isNull()) return;
    target->setPixmap(picture);
    target->resize(picture.deviceIndependentSize().toSize());
}

void ScreenCaptureWindow::SetPicture() {
    picCopy->setVisible(true);
    picCopy->adjustSize();
    Picture1->horizontalScrollBar()->setValue(0);
    Picture1->verticalScrollBar()->setValue(0);
}

void ScreenCaptureWindow::ICapICap_Click() {
    Capture(picCopy);
    picCopy->update();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    SetPicture();
}

bool ScreenCaptureWindow::mSaveFile_Click() {
    const QString path = platform::SaveFileName(QStringLiteral("存储文件"), QString(),
                                                platform::qtFileFilter(QStringLiteral("位图(*.bmp)|*.bmp")));
    if (path.isEmpty()) return false;
    // Failures are passed over: a picture that cannot be written leaves no file.
    return platform::saveBitmap(picCopy->pixmap(), path);
}

void ScreenCaptureWindow::mScreen_Click() {
    mScreen->setChecked(true);
    mActiveWindow->setChecked(false);
}

void ScreenCaptureWindow::mActiveWindow_Click() {
    mActiveWindow->setChecked(true);
    mScreen->setChecked(false);
}

void ScreenCaptureWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A minimised capture window goes out of the way entirely.
    // Hidden once the minimising is done, which would show it again.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) hide();
        });
}

ScreenCaptureWindow* screenCaptureWindow(Session& session) {
    return platform::loadedInto<ScreenCaptureWindow>(session.app().screenCaptureWindow());
}

void unloadScreenCaptureWindow(Session& session) { platform::unloadFrom<ScreenCaptureWindow>(session.app().screenCaptureWindow()); }

}  // namespace biz
