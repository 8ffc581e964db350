#pragma once
// Small conversions shared by the grid controls: twips at the widget boundary, the colour values
// the forms set (blue in the high byte, system colours with the high bit), and the key codes and
// shift states that the key events hand to the forms.

#include <QColor>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

// 1440 twips per logical inch: 15 twips per pixel at 96 dpi.
int twipsToPixelsX(const QWidget* w, double twips);
int twipsToPixelsY(const QWidget* w, double twips);
int pixelsToTwipsX(const QWidget* w, int pixels);
int pixelsToTwipsY(const QWidget* w, int pixels);
// A size in twips as pixels, each side converted as above.
QSize twipsSizeToPixels(const QWidget* w, double widthTwips, double heightTwips);

// A colour value as the forms write it (&HBBGGRR&, or &H800000nn& for system colour nn) to a Qt
// colour.
QColor colorFromOle(quint32 value);

// The key code of a key event as the forms know it (13 Enter, 27 Escape, 38 Up, 65 to 90 the
// letters, 112 F1 ...); 0 for keys without one.
int vbKeyCode(const QKeyEvent* e);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt, added together.
int vbShiftState(Qt::KeyboardModifiers m);
// The character code of a typed character (KeyPress): 13 Enter, 8 Backspace, 27 Escape, the
// Unicode value of a printable character; 0 when the key types nothing.
int vbKeyAscii(const QKeyEvent* e);

}  // namespace platform
