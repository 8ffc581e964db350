#include "platform/ui/time_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

namespace platform {

namespace {

bool allDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QTime timeOf(int hours, int minutes, int seconds) {
    if (hours > 23 || minutes > 59 || seconds > 59) return {};
    return QTime(hours, minutes, seconds);
}

// Digits alone: the hours take one digit or two, the rest goes to minutes and seconds, two
// digits each. An odd count tries one digit of hours first ("830"), an even count two ("1730");
// the other split serves where the first gives no time ("83" 8:03, "173" 17:03).
QTime fromDigits(const QString& digits) {
    const int n = int(digits.size());
    if (n < 1 || n > 6) return {};
    const int first = n % 2 == 1 ? 1 : 2;
    for (const int hourDigits : {first, 3 - first}) {
        if (hourDigits > n || n - hourDigits > 4) continue;
        const QString rest = digits.mid(hourDigits);
        const int minutes = rest.isEmpty() ? 0 : rest.left(2).toInt();
        const int seconds = rest.size() > 2 ? rest.mid(2).toInt() : 0;
        const QTime t = timeOf(digits.left(hourDigits).toInt(), minutes, seconds);
        if (t.isValid()) return t;
    }
    return {};
}

}  // namespace

QTime typedTime(const QString& text) {
    if (text.isEmpty()) return {};
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() == 1) return allDigits(text) ? fromDigits(text) : QTime();
    if (parts.size() > 3 || parts.first().isEmpty()) return {};
    int values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].size() > 2 || !allDigits(parts[i])) return {};
        values[i] = parts[i].isEmpty() ? 0 : parts[i].toInt();
    }
    return timeOf(values[0], values[1], values[2]);
}

TimeBox::TimeBox(QWidget* parent) : QTimeEdit(parent) { lineEdit()->installEventFilter(this); }

TimeBox::TimeBox(const QTime& time, QWidget* parent) : QTimeEdit(time, parent) { lineEdit()->installEventFilter(this); }

void TimeBox::restart() {
    fresh_ = true;
    typing_ = false;
    typed_.clear();
}

bool TimeBox::wholeTextSelected() const {
    const QLineEdit* edit = lineEdit();
    return edit->hasSelectedText() && edit->selectedText() == edit->text();
}

void TimeBox::setTyped(const QTime& time) {
    // A box that shows no seconds holds none: what it shows is what it gives.
    setTime(displayedSections() & SecondSection ? time : QTime(time.hour(), time.minute()));
}

void TimeBox::focusInEvent(QFocusEvent* event) {
    QTimeEdit::focusInEvent(event);
    restart();
}

void TimeBox::focusOutEvent(QFocusEvent* event) {
    typing_ = false;
    QTimeEdit::focusOutEvent(event);
}

bool TimeBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        restart();
    return QTimeEdit::eventFilter(watched, event);
}

void TimeBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        // A modifier pressed before its key (Shift before the colon) is no part of the time.
        QTimeEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = event->text();
    const bool digit = plain && text.size() == 1 && allDigits(text);
    const bool colon = plain && (text == QStringLiteral(":") || text == QStringLiteral("："));
    if ((digit || colon) && (typing_ || fresh_ || wholeTextSelected())) {
        event->accept();
        if (!typing_) {
            typing_ = true;
            typed_.clear();
        }
        const QString next = typed_ + (colon ? QStringLiteral(":") : text);
        const QTime time = typedTime(next);
        if (!time.isValid()) return;  // a key that makes no time is not taken
        typed_ = next;
        setTyped(time);
        return;
    }
    if (typing_ && event->key() == Qt::Key_Backspace && plain) {
        event->accept();
        typed_.chop(1);
        const QTime time = typedTime(typed_);
        if (time.isValid()) setTyped(time);
        else typing_ = !typed_.isEmpty();
        return;
    }
    // Any other key ends the typing; the box goes on as a plain time box (Ctrl+A selects the whole
    // text, after which a digit starts a time again).
    typing_ = false;
    fresh_ = false;
    QTimeEdit::keyPressEvent(event);
}

}  // namespace platform
