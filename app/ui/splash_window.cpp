/*
 * Builds a fixed-size frameless window with a drawn picture at the left and a column of labels at
 * the right, and keeps it in a slot of the session's application object. The constructor lays the
 * labels out first and fills four of them from the identity functions at the end. loadSplash and
 * unloadSplash work on the slot while splashWindow only reads it, so callers need not hold a
 * pointer of their own. showProgress then rewrites the bottom line between the steps of the start.
 */
#include "app/ui/splash_window.h"

#include "app/program_picture.h"
#include "app/session.h"
#include "platform/identity.h"
#include "platform/ui/unload.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace biz {

namespace {

// The splash picture: the boxes piled up, two below and one on top.
QPixmap splashPicture(const QSize& size) {
    const int w = size.width() / 4;
    // For the 170 by 240 label w is 42: the lower boxes stand at (21, 178) and (69, 178) and the
    // upper one at (45, 130). The upper box ends 6 pixels above the lower two and is centred over
    // the 6 pixel gap between them.
    const QPoint places[] = {{w / 2, size.height() - w - 20}, {w / 2 + w + 6, size.height() - w - 20},
                             {w + 3, size.height() - 2 * w - 26}};
    QList<QRect> boxes;
    for (const QPoint& at : places) boxes << QRect(at, QSize(w, w));
    return programPicture(size, boxes, 4);
}

}  // namespace

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Showing the splash does not take the keyboard focus from the window the user is in.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    frame->setObjectName(QStringLiteral("splashFrame"));
    // The selector names the frame alone, so the labels inside it do not take the rule as their
    // own.
    frame->setStyleSheet(QStringLiteral("#splashFrame { background: white; }"));

    picture_ = new QLabel(frame);
    picture_->setFixedSize(170, 240);
    picture_->setScaledContents(true);
    picture_->setPixmap(splashPicture(picture_->size()));

    productName_ = new QLabel(frame);
    QFont titleFont = font();
    titleFont.setPointSize(22);
    titleFont.setBold(true);
    productName_->setFont(titleFont);
    companyProduct_ = new QLabel(frame);
    companyProduct_->setWordWrap(true);
    version_ = new QLabel(frame);
    QFont versionFont = font();
    versionFont.setPointSize(11);
    versionFont.setBold(true);
    version_->setFont(versionFont);
    version_->setAlignment(Qt::AlignRight);
    copyright_ = new QLabel(frame);
    copyright_->setWordWrap(true);
    // "警告：" with the warning it introduces; alone it read as a message cut off.
    warning_ = new QLabel(QStringLiteral("警告：本程序受著作权法保护，未经许可不得复制或传播。"),
                            frame);
    warning_->setWordWrap(true);
    progress_ = new QLabel(QStringLiteral("检索数据的完整性......"), frame);

    auto* text = new QVBoxLayout;
    text->addWidget(productName_);
    text->addWidget(companyProduct_);
    text->addSpacing(12);
    text->addWidget(version_);
    text->addStretch(1);
    text->addWidget(copyright_);
    text->addWidget(warning_);
    text->addWidget(progress_);

    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 12, 18, 12);
    row->setSpacing(18);
    row->addWidget(picture_, 0, Qt::AlignTop);
    row->addLayout(text, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(520, 300);
    // This must follow setFixedSize, because rect() has its final 520 by 300 only then. The
    // available geometry leaves out the desktop's task bar.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    // Load: the labels from the program's version record.
    productName_->setText(platform::identity::title());
    companyProduct_->setText(platform::identity::comments());
    version_->setText(QStringLiteral("Version ") + platform::identity::versionText());
    copyright_->setText(platform::identity::legalNotice());
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::showProgress(const QString& text) {
    progress_->setText(text);
    repaint();
}

// The cast is unchecked, so the slot may hold nothing but a SplashWindow.
SplashWindow* splashWindow(Session& session) { return static_cast<SplashWindow*>(session.app().splashWindow().data()); }

SplashWindow* loadSplash(Session& session) { return platform::loadedInto<SplashWindow>(session.app().splashWindow()); }

void unloadSplash(Session& session) { platform::unloadFrom<SplashWindow>(session.app().splashWindow()); }

}  // namespace biz
