/*
 * Translates between Qt's pixels, colours and key events and the numbers the forms work with. The
 * functions keep no state, so they can be called in any order. Lengths depend on the widget's
 * logical DPI, and system colours on the application palette at the moment of the call, so a
 * converted colour does not follow a later palette change. The key functions read the same event
 * independently: one names the key, another the character it types.
 */
#include "platform/ui/grid_common.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace platform {

namespace {
// A null widget counts as 96 dpi, which makes 15 twips a pixel.
double dpiX(const QWidget* w) { return w ? w->logicalDpiX() : 96.0; }
double dpiY(const QWidget* w) { return w ? w->logicalDpiY() : 96.0; }
}  // namespace

// Rounds to the nearest pixel, so a round trip can shift a value: at 96 dpi 100 twips become 7
// pixels, which convert back to 105 twips.
int twipsToPixelsX(const QWidget* w, double twips) { return int(std::lround(twips * dpiX(w) / 1440.0)); }
int twipsToPixelsY(const QWidget* w, double twips) { return int(std::lround(twips * dpiY(w) / 1440.0)); }
QSize twipsSizeToPixels(const QWidget* w, double widthTwips, double heightTwips) {
    return QSize(twipsToPixelsX(w, widthTwips), twipsToPixelsY(w, heightTwips));
}
int pixelsToTwipsX(const QWidget* w, int pixels) { return int(std::lround(pixels * 1440.0 / dpiX(w))); }
int pixelsToTwipsY(const QWidget* w, int pixels) { return int(std::lround(pixels * 1440.0 / dpiY(w))); }

QColor colorFromOle(quint32 value) {
    if (value & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        // Only the low byte picks the system colour, so 0x80000005 gives Base; numbers not listed
        // fall back to Button.
        switch (value & 0xFFu) {
        case 0x01: case 0x03: case 0x04: case 0x0A: case 0x0B: return pal.color(QPalette::Window);
        case 0x02: case 0x0D: return pal.color(QPalette::Highlight);
        case 0x05: return pal.color(QPalette::Base);
        case 0x06: case 0x15: return pal.color(QPalette::Shadow);
        case 0x07: return pal.color(QPalette::WindowText);
        case 0x08: case 0x13: return pal.color(QPalette::Text);
        case 0x09: case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x0C: case 0x10: return pal.color(QPalette::Dark);
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x14: return pal.color(QPalette::Light);
        case 0x16: return pal.color(QPalette::Midlight);
        case 0x17: return pal.color(QPalette::ToolTipText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        case 0x00: case 0x0F: default: return pal.color(QPalette::Button);
        }
    }
    // Red sits in the low byte: 0xFF8000 becomes red 0, green 128, blue 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int vbKeyCode(const QKeyEvent* e) {
    const int k = e->key();
    // Must come before the general digit test, because Qt gives keypad digits the same key values:
    // keypad 5 returns 101, the main 5 returns 53. Other keypad keys, such as Enter, fall through
    // to the tables below.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // same values
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    // Qt reports Shift+Tab as Key_Backtab; the direction shows only in the shift state.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    default: return 0;
    }
}

int vbShiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    // Ctrl+Shift gives 3; other modifiers, such as the keypad flag, are dropped.
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

int vbKeyAscii(const QKeyEvent* e) {
    // These keys are settled before the event's text is read, so their codes do not depend on it.
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    // Decoding to UCS-4 joins a surrogate pair into one code point; of a longer text only the
    // first character counts.
    const char32_t cp = t.toUcs4().value(0);
    if (cp == 0) return 0;
    return int(cp);
}

}  // namespace platform
