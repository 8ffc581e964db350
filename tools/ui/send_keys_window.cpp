/*
 * Tries out simulated typing, a simulated mouse glide with a click, and screen captures, at once
 * or after a delay. Each operation button goes through press, which reads the delay and either
 * calls run directly or leaves the operation in pending_ for the single-shot timer. While pending_
 * is set, further presses are refused. Typing goes through the function given to the constructor,
 * mouse events go straight to this program's widgets, and captures end up scaled in the picture
 * label.
 */
#include "tools/ui/send_keys_window.h"

#include "platform/platform.h"
#include "platform/ui/screen_capture.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace biz::tools {

// The typing function may be empty; typeSource then types nothing.
SendKeysWindow::SendKeysWindow(std::function<void(const QString&)> typeText, QWidget* parent)
    : QWidget(parent, Qt::Window), typeText_(std::move(typeText)), timer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Send Keys and Mouse Events"));
    setObjectName(QStringLiteral("frmSimKeys"));
    source_ = new QLineEdit(QStringLiteral("Text to be entered by sendkeys"));
    target_ = new QLineEdit;
    source_->setObjectName(QStringLiteral("txtSource"));
    target_->setObjectName(QStringLiteral("txtTarget"));
    picture_ = new QLabel;
    picture_->setMinimumSize(240, 160);
    picture_->setFrameShape(QFrame::Box);
    picture_->setAlignment(Qt::AlignCenter);
    sendKeys_ = new QPushButton(QStringLiteral("MySendKeys"));
    mouseMove_ = new QPushButton(QStringLiteral("MyMouseMove"));
    captureAll_ = new QPushButton(QStringLiteral("Capture Screen"));
    captureActive_ = new QPushButton(QStringLiteral("Capture Active"));
    delay_ = new QLineEdit(QStringLiteral("2"));
    delay_->setObjectName(QStringLiteral("txtDelay"));
    clickMe_ = new QPushButton(QStringLiteral("Click Me"));
    auto* note = new QLabel(QStringLiteral("按键与鼠标事件只发给本程序自己的窗口，不向系统注入输入。"));
    note->setWordWrap(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {sendKeys_, mouseMove_, captureAll_, captureActive_}) buttons->addWidget(b);
    buttons->addWidget(new QLabel(QStringLiteral("Delay (seconds)")));
    buttons->addWidget(delay_);
    buttons->addStretch();
    buttons->addWidget(clickMe_);
    auto* left = new QVBoxLayout;
    left->addWidget(source_);
    left->addWidget(target_);
    left->addWidget(picture_, 1);
    left->addWidget(note);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        const SimOperation op = pending_;
        run(op);
        // Cleared only after the operation has returned. A capture processes events while it runs,
        // and a button pressed in that time must still find pending_ set and be refused.
        pending_ = SimOperation::None;
    });
    connect(sendKeys_, &QPushButton::clicked, this, [this] { press(SimOperation::Type); });
    connect(mouseMove_, &QPushButton::clicked, this, [this] { press(SimOperation::Glide); });
    connect(captureAll_, &QPushButton::clicked, this, [this] { press(SimOperation::CaptureScreen); });
    connect(captureActive_, &QPushButton::clicked, this, [this] { press(SimOperation::CaptureActive); });
    connect(clickMe_, &QPushButton::clicked, this,
            [] { platform::MsgBox(QStringLiteral("Button has been clicked"), platform::vbOKOnly); });
}

void SendKeysWindow::press(SimOperation operation) {
    if (pending_ != SimOperation::None) {
        platform::MsgBox(QStringLiteral("Wait for prior operation to finish"), platform::vbOKOnly);
        return;
    }
    // No value means the text was not accepted as a delay; nothing is started and pending_ stays
    // as it was.
    const std::optional<int> delay = operationDelay(delay_->text());
    if (!delay) {
        platform::MsgBox(QStringLiteral("延迟须在 0 到 %1 秒之间。").arg(kLongestDelaySeconds), platform::vbInformation);
        return;
    }
    // Without a delay the operation runs inside the button's click handler, while the focus may
    // still be on that button.
    if (*delay == 0) {
        run(operation);
        return;
    }
    pending_ = operation;
    // The timer counts milliseconds: the preset "2" waits 2000. The delay gives the user time to
    // put the focus in a text box or bring another window to the front.
    timer_->start(*delay * 1000);
}

void SendKeysWindow::run(SimOperation operation) {
    switch (operation) {
    case SimOperation::Type: typeSource(); break;
    case SimOperation::Glide: glideAndClick(); break;
    case SimOperation::CaptureScreen: capture(false); break;
    case SimOperation::CaptureActive: capture(true); break;
    case SimOperation::None: break;
    }
}

void SendKeysWindow::typeSource() {
    // A blank typed onto one of this window's buttons would press it and start the typing again.
    QWidget* focus = QApplication::focusWidget();
    // Covers every button in the window, including Click Me. When no widget of the program has the
    // focus, the pointer is null, matches no button, and the text is still handed on.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (focus == b) return;
    if (typeText_) typeText_(source_->text());
}

void SendKeysWindow::glideAndClick() {
    // A point 10 pixels in from the button's top left corner, in screen coordinates because the
    // path may cross several windows.
    const QPoint target = clickMe_->mapToGlobal(QPoint(10, 10));
    // The events do not move the real pointer. After the first glide the path therefore starts
    // where the last simulated one ended, not at QCursor::pos().
    const QPoint from = pointerKnown_ ? pointer_ : QCursor::pos();
    for (const QPoint& at : glidePath(from, target)) {
        // Only the program's own widgets get the moves; elsewhere the pointer passes unseen.
        if (QWidget* under = QApplication::widgetAt(at)) {
            QMouseEvent move(QEvent::MouseMove, under->mapFromGlobal(at), at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers before it returns and does not take the event over, so the event
            // can live on the stack; postEvent would need one from the heap.
            QApplication::sendEvent(under, &move);
        }
    }
    pointer_ = target;
    pointerKnown_ = true;
    const QPoint local = clickMe_->mapFromGlobal(target);
    // The last button argument is the state after the event: left is held after the press and
    // nothing after the release. Both events fall inside the button, which makes Qt report a
    // click, and the Click Me handler runs within the second sendEvent.
    QMouseEvent down(QEvent::MouseButtonPress, local, target, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, local, target, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(clickMe_, &down);
    QApplication::sendEvent(clickMe_, &up);
}

void SendKeysWindow::capture(bool activeWindow) {
    // Disabled before events are processed, so a click already waiting in the queue cannot start a
    // second capture inside this one.
    captureAll_->setEnabled(false);
    captureActive_->setEnabled(false);
    platform::SetPointer(platform::Pointer::Busy);
    // Lets the disabled buttons and the busy pointer show before the capture holds up the event
    // loop.
    QCoreApplication::processEvents();
    const QPixmap picture = activeWindow ? platform::captureForeground() : platform::captureScreen();
    // A failed capture clears the label, since a null pixmap cannot be scaled. Proportions are
    // kept: a 1920 x 1080 screen in a 240 x 160 label becomes 240 x 135.
    picture_->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    captureAll_->setEnabled(true);
    captureActive_->setEnabled(true);
    platform::SetPointer(platform::Pointer::Default);
}

}  // namespace biz::tools
