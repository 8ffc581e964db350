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

SendKeysWindow::SendKeysWindow(std::function<void(const QString&)> typeText, QWidget* parent)
    : QWidget(parent, Qt::Window), typeText_(std::move(typeText)), timer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Send Keys and Mouse Events"));
    setObjectName(QStringLiteral("frmSimKeys"));
    txtSource = new QLineEdit(QStringLiteral("Text to be entered by sendkeys"));
    txtTarget = new QLineEdit;
    txtSource->setObjectName(QStringLiteral("txtSource"));
    txtTarget->setObjectName(QStringLiteral("txtTarget"));
    Picture1 = new QLabel;
    Picture1->setMinimumSize(240, 160);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAlignment(Qt::AlignCenter);
    cmdSendKeys = new QPushButton(QStringLiteral("MySendKeys"));
    cmdMouseMove = new QPushButton(QStringLiteral("MyMouseMove"));
    cmdCaptureAll = new QPushButton(QStringLiteral("Capture Screen"));
    cmdCaptureActive = new QPushButton(QStringLiteral("Capture Active"));
    txtDelay = new QLineEdit(QStringLiteral("2"));
    txtDelay->setObjectName(QStringLiteral("txtDelay"));
    cmdClickMe = new QPushButton(QStringLiteral("Click Me"));
    auto* note = new QLabel(QStringLiteral("按键与鼠标事件只发给本程序自己的窗口，不向系统注入输入。"));
    note->setWordWrap(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdSendKeys, cmdMouseMove, cmdCaptureAll, cmdCaptureActive}) buttons->addWidget(b);
    buttons->addWidget(new QLabel(QStringLiteral("Delay (seconds)")));
    buttons->addWidget(txtDelay);
    buttons->addStretch();
    buttons->addWidget(cmdClickMe);
    auto* left = new QVBoxLayout;
    left->addWidget(txtSource);
    left->addWidget(txtTarget);
    left->addWidget(Picture1, 1);
    left->addWidget(note);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        const SimOperation op = pending_;
        run(op);
        pending_ = SimOperation::None;
    });
    connect(cmdSendKeys, &QPushButton::clicked, this, [this] { press(SimOperation::Type); });
    connect(cmdMouseMove, &QPushButton::clicked, this, [this] { press(SimOperation::Glide); });
    connect(cmdCaptureAll, &QPushButton::clicked, this, [this] { press(SimOperation::CaptureScreen); });
    connect(cmdCaptureActive, &QPushButton::clicked, this, [this] { press(SimOperation::CaptureActive); });
    connect(cmdClickMe, &QPushButton::clicked, this,
            [] { platform::MsgBox(QStringLiteral("Button has been clicked"), platform::vbOKOnly); });
}

void SendKeysWindow::press(SimOperation operation) {
    if (pending_ != SimOperation::None) {
        platform::MsgBox(QStringLiteral("Wait for prior operation to finish"), platform::vbOKOnly);
        return;
    }
    const std::optional<int> delay = operationDelay(txtDelay->text());
    if (!delay) {
        platform::MsgBox(QStringLiteral("延迟须在 0 到 %1 秒之间。").arg(kLongestDelaySeconds), platform::vbInformation);
        return;
    }
    if (*delay == 0) {
        run(operation);
        return;
    }
    pending_ = operation;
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
    for (QPushButton* b : findChildren<QPushButton*>())
        if (focus == b) return;
    if (typeText_) typeText_(txtSource->text());
}

void SendKeysWindow::glideAndClick() {
    const QPoint target = cmdClickMe->mapToGlobal(QPoint(10, 10));
    const QPoint from = pointerKnown_ ? pointer_ : QCursor::pos();
    lastGlide_ = glidePath(from, target);
    for (const QPoint& at : lastGlide_) {
        // Only the program's own widgets get the moves; elsewhere the pointer passes unseen.
        if (QWidget* under = QApplication::widgetAt(at)) {
            QMouseEvent move(QEvent::MouseMove, under->mapFromGlobal(at), at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(under, &move);
        }
    }
    pointer_ = target;
    pointerKnown_ = true;
    const QPoint local = cmdClickMe->mapFromGlobal(target);
    QMouseEvent down(QEvent::MouseButtonPress, local, target, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, local, target, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cmdClickMe, &down);
    QApplication::sendEvent(cmdClickMe, &up);
}

void SendKeysWindow::capture(bool activeWindow) {
    cmdCaptureAll->setEnabled(false);
    cmdCaptureActive->setEnabled(false);
    platform::SetPointer(platform::Pointer::Busy);
    QCoreApplication::processEvents();
    const QPixmap picture = activeWindow ? platform::captureForeground() : platform::captureScreen();
    Picture1->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(Picture1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    cmdCaptureAll->setEnabled(true);
    cmdCaptureActive->setEnabled(true);
    platform::SetPointer(platform::Pointer::Default);
}

}  // namespace biz::tools
