#pragma once
// The one box for a time of day, in every window that takes a time. It takes the time as it is
// written on a keyboard: "8:30", "17:30:00", or the digits alone ("830", "1730"), whether the box
// was entered by Tab or Shift+Tab, clicked anywhere in its text, or its whole text selected. What
// is typed from then on is read as one time (typedTime) and shown as it forms, so that neither
// where the cursor landed nor the Shift pressed before a colon changes what comes out. After the
// arrows have moved the cursor onto a part of the time, a digit edits that part as usual.

#include <QString>
#include <QTime>
#include <QTimeEdit>

namespace platform {

class TimeBox : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeBox(QWidget* parent = nullptr);
    TimeBox(const QTime& time, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restart();
    void setTyped(const QTime& time);
    bool wholeTextSelected() const;

    QString typed_;         // what was typed since the box was entered, clicked or all selected
    bool fresh_ = true;     // the next digit starts a time
    bool typing_ = false;   // digits and colons go to typed_
};

// The time a text typed into a time box names, read as it grows key by key: hours, minutes and
// seconds apart by colons ("8:30", "17:30:15", "8:" is 8:00), or digits alone, the hours taking
// one digit or two as the count of digits and the ranges allow ("8" 8:00, "83" 8:03, "830" 8:30,
// "1730" 17:30, "173015" 17:30:15). Invalid when the text names no time (a part out of range, a
// part of more than two digits, more than three parts, no hours).
QTime typedTime(const QString& text);

}  // namespace platform
