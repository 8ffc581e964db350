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
    const QPoint places[] = {{w / 2, size.height() - w - 20}, {w / 2 + w + 6, size.height() - w - 20},
                             {w + 3, size.height() - 2 * w - 26}};
    QList<QRect> boxes;
    for (const QPoint& at : places) boxes << QRect(at, QSize(w, w));
    return programPicture(size, boxes, 4);
}

}  // namespace

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    frame->setObjectName(QStringLiteral("splashFrame"));
    frame->setStyleSheet(QStringLiteral("#splashFrame { background: white; }"));

    Image2 = new QLabel(frame);
    Image2->setFixedSize(170, 240);
    Image2->setScaledContents(true);
    Image2->setPixmap(splashPicture(Image2->size()));

    lblProductName = new QLabel(frame);
    QFont titleFont = font();
    titleFont.setPointSize(22);
    titleFont.setBold(true);
    lblProductName->setFont(titleFont);
    lblCompanyProduct = new QLabel(frame);
    lblCompanyProduct->setWordWrap(true);
    lblVersion = new QLabel(frame);
    QFont versionFont = font();
    versionFont.setPointSize(11);
    versionFont.setBold(true);
    lblVersion->setFont(versionFont);
    lblVersion->setAlignment(Qt::AlignRight);
    lblCopyright = new QLabel(frame);
    lblCopyright->setWordWrap(true);
    // "警告：" with the warning it introduces; alone it read as a message cut off.
    lblWarning = new QLabel(QStringLiteral("警告：本程序受著作权法保护，未经许可不得复制或传播。"),
                            frame);
    lblWarning->setWordWrap(true);
    Label1 = new QLabel(QStringLiteral("检索数据的完整性......"), frame);

    auto* text = new QVBoxLayout;
    text->addWidget(lblProductName);
    text->addWidget(lblCompanyProduct);
    text->addSpacing(12);
    text->addWidget(lblVersion);
    text->addStretch(1);
    text->addWidget(lblCopyright);
    text->addWidget(lblWarning);
    text->addWidget(Label1);

    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 12, 18, 12);
    row->setSpacing(18);
    row->addWidget(Image2, 0, Qt::AlignTop);
    row->addLayout(text, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(520, 300);
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    // Load: the labels from the program's version record.
    lblProductName->setText(platform::identity::title());
    lblCompanyProduct->setText(platform::identity::comments());
    lblVersion->setText(QStringLiteral("Version ") + platform::identity::versionText());
    lblCopyright->setText(platform::identity::legalNotice());
}

SplashWindow::~SplashWindow() = default;

SplashWindow* splashWindow(Session& session) { return static_cast<SplashWindow*>(session.app().splashWindow().data()); }

SplashWindow* loadSplash(Session& session) { return platform::loadedInto<SplashWindow>(session.app().splashWindow()); }

void unloadSplash(Session& session) { platform::unloadFrom<SplashWindow>(session.app().splashWindow()); }

}  // namespace biz
