#pragma once
// Keys and mouse clicks delivered to a widget as the window system delivers them, without
// moving the real pointer or needing the window to be active.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QString>
#include <QWidget>

namespace testsupport {

// A key pressed (KeyPress only): what a widget that acts on the press sees.
inline void sendKeyPress(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

// A key pressed and released.
inline void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    sendKeyPress(w, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// A left click at `at` (in the widget's coordinates): the press, then the release.
inline void click(QWidget* w, const QPointF& at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Text typed as a keyboard sends it: each character pressed and let go, a colon as Shift pressed,
// ":" with Shift held, Shift let go.
inline void typeAsKeyboard(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char(':')) {
            sendKeyPress(w, Qt::Key_Shift, Qt::ShiftModifier);
            sendKey(w, Qt::Key_Colon, Qt::ShiftModifier, QStringLiteral(":"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(w, &release);
        } else {
            const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
            sendKey(w, key, Qt::NoModifier, QString(c));
        }
    }
}

}  // namespace testsupport
