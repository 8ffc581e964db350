#pragma once
// The tool "Send Keys and Mouse Events": types a text, glides the pointer onto its own "Click Me"
// button and clicks it, and captures the screen or the active window, at once or after a delay.
// Everything travels as Qt events to the program's own windows; nothing is injected into the
// system, and the clipboard is not used.

#include "tools/send_keys.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace biz::tools {

class SendKeysWindow : public QWidget {
    Q_OBJECT
public:
    // `typeText` types a text into the focused control of the program.
    explicit SendKeysWindow(std::function<void(const QString&)> typeText, QWidget* parent = nullptr);

    SimOperation pending() const { return pending_; }
    // An operation button: at once with delay 0, else after the delay.
    void press(SimOperation operation);
    void run(SimOperation operation);

    // What tests read and set of the window's controls.
    struct Probe {
        QLineEdit* target;
        QPushButton* sendKeys;
        QLineEdit* delay;
    };
    Probe probe() { return {target_, sendKeys_, delay_}; }

private:
    void typeSource();
    void glideAndClick();
    void capture(bool activeWindow);

    std::function<void(const QString&)> typeText_;
    QTimer* timer_;
    SimOperation pending_ = SimOperation::None;
    QPoint pointer_;
    bool pointerKnown_ = false;
    QLineEdit* source_ = nullptr;
    QLineEdit* target_ = nullptr;
    QLabel* picture_ = nullptr;
    QPushButton* sendKeys_ = nullptr;
    QPushButton* mouseMove_ = nullptr;
    QPushButton* captureAll_ = nullptr;
    QPushButton* captureActive_ = nullptr;
    QLineEdit* delay_ = nullptr;
    QPushButton* clickMe_ = nullptr;
};

}  // namespace biz::tools
