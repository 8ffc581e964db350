#pragma once
// Pictures of the screen or of one window, and saving them as bitmap files.

#include <QPixmap>
#include <QString>

class QWidget;

namespace platform {

// The whole primary screen; a null pixmap when there is no screen.
QPixmap captureScreen();
// One window as it is drawn on the screen, frame excluded.
QPixmap captureWindow(QWidget* window);
// The window in front (the program's active window), or the whole screen when none of the
// program's windows is active.
QPixmap captureForeground();
// Saves as a Windows bitmap (.bmp) whatever the file's extension; false when it cannot be written.
bool saveBitmap(const QPixmap& picture, const QString& path);

}  // namespace platform
