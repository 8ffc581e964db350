/*
 * Grabs pixels through QScreen, with a null pixmap as the sign of failure from capture through to
 * saving.
 */
#include "platform/ui/screen_capture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

QPixmap captureScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window id 0 asks for the whole screen.
    return screen ? screen->grabWindow(0) : QPixmap();
}

QPixmap captureWindow(QWidget* window) {
    if (!window) return QPixmap();
    QScreen* screen = window->screen();
    // Stays null unless the screen is read; a 400x300 window at ratio 2 must then give 800x600
    // pixels, or it is redrawn.
    QPixmap picture;
    if (screen && window->isVisible())
        picture = screen->grabWindow(window->winId());
    // Platforms that cannot read back the screen (or a hidden window) get the window drawn afresh.
    if (picture.isNull() || picture.size() != window->size() * picture.devicePixelRatio())
        picture = window->grab();
    return picture;
}

QPixmap captureForeground() {
    if (QWidget* active = QApplication::activeWindow()) return captureWindow(active);
    return captureScreen();
}

bool saveBitmap(const QPixmap& picture, const QString& path) {
    // A failed capture ends here as false, before the path is touched.
    return !picture.isNull() && picture.save(path, "BMP");
}

}  // namespace platform
