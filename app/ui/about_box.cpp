/*
 * Builds a fixed-size dialog whose controls are laid out in twips and converted to pixels, then
 * fills its title, version and legal texts from platform::identity. The constructor does all the
 * set-up, so showAboutBox only has to run the finished box until it is closed. The system
 * information button asks GetKeyValue in two places for a command to start; as that lookup answers
 * false here, the click ends in the message.
 */
#include "app/ui/about_box.h"

#include "app/program_picture.h"
#include "platform/ui/grid_common.h"
#include "platform/identity.h"
#include "platform/platform.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

namespace biz {

namespace {

// Root passed to both lookups in StartSysInfo; GetKeyValue does not read it.
constexpr long kLocalMachine = 0x80000002L;

// The program's picture in a tall strip: the boxes stacked from the bottom.
QPixmap programStrip(const QSize& size) {
    // A box is two thirds of the strip's width, with 6 pixels between boxes, counted up from the
    // bottom edge. A strip of 62 by 162 pixels gives w = 41, left = 10 and tops 115, 68 and 21.
    const int w = size.width() * 2 / 3;
    QList<QRect> boxes;
    for (int i = 0; i < 3; ++i) boxes << QRect((size.width() - w) / 2, size.height() - (i + 1) * (w + 6), w, w);
    return programPicture(size, boxes, 3);
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Takes twips. Each axis has its own conversion, since a screen's horizontal and vertical
    // densities can differ.
    auto place = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(platform::twipsToPixelsX(this, left), platform::twipsToPixelsY(this, top),
                       platform::twipsToPixelsX(this, width), platform::twipsToPixelsY(this, height));
    };
    setFixedSize(platform::twipsSizeToPixels(this, 6660, 3990));

    icon_ = new QLabel(this);
    place(icon_, 120, 120, 930, 2430);
    // Comes after place, because the strip is painted to the label's final size.
    icon_->setPixmap(programStrip(icon_->size()));

    title_ = new QLabel(this);
    place(title_, 1215, 180, 5235, 480);
    // Scaled from the label's own font, so a 9 point default gives a 13.5 point title.
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title_->setFont(titleFont);

    version_ = new QLabel(this);
    place(version_, 1215, 720, 5235, 300);

    auto* comment = new QLabel(platform::identity::comments(), this);
    place(comment, 1215, 1000, 5235, 300);

    notice_ = new QPlainTextEdit(this);
    place(notice_, 1215, 1305, 5235, 1230);
    notice_->setReadOnly(true);
    notice_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont song(QStringLiteral("宋体"));
    song.setPointSizeF(10.5);
    notice_->setFont(song);
    // The notice is shown in reverse: the dialog's text colour becomes the background, and its
    // highlighted-text colour the writing. Both come from the palette, so they follow the
    // desktop's colours.
    QPalette text = notice_->palette();
    text.setColor(QPalette::Base, palette().color(QPalette::WindowText));
    text.setColor(QPalette::Text, palette().color(QPalette::HighlightedText));
    notice_->setPalette(text);
    notice_->setPlainText(QStringLiteral(
        "本系统管理商业企业的日常业务：购进、批发、柜台零售、库存与货位、退货与退补价、报价与销售订单、"
        "盘点、损益、拆装、装饰工程单、结算与帐簿、职员考勤与服务记录，以及各类查询、统计报表和打印。\r\n"
        "每一项工作都是一个任务，未完成的任务保存在任务条中，下次启动时可以继续。"));

    // The etched separator: a grey line with a white one just below it.
    auto* dark = new QFrame(this);
    // Set without place, because the line heights and the one-pixel step between the two lines are
    // device pixels that must not scale with the twips.
    dark->setGeometry(platform::twipsToPixelsX(this, 240), platform::twipsToPixelsY(this, 2670),
                      platform::twipsToPixelsX(this, 6420 - 240), 1);
    dark->setStyleSheet(QStringLiteral("background: #808080;"));
    auto* light = new QFrame(this);
    light->setGeometry(platform::twipsToPixelsX(this, 210), platform::twipsToPixelsY(this, 2670) + 1,
                       platform::twipsToPixelsX(this, 6410 - 210), 2);
    light->setStyleSheet(QStringLiteral("background: #ffffff;"));

    description_ = new QLabel(this);
    place(description_, 255, 2850, 4200, 900);
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ok_ = new QPushButton(QStringLiteral("确定"), this);
    place(ok_, 4680, 2850, 1770, 375);
    ok_->setDefault(true);
    sysInfo_ = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    place(sysInfo_, 4680, 3330, 1770, 375);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo_, &QPushButton::clicked, this, &AboutBox::StartSysInfo);

    // Load.
    setWindowTitle(platform::identity::title() + QStringLiteral("关于"));
    version_->setText(QStringLiteral("版本 ") + platform::identity::versionText());
    title_->setText(platform::identity::title());
    description_->setText(platform::identity::legalNotice());
}

// The second place is tried only when the first holds no value. A value that is found but cannot
// be started does not lead to another try; it goes on to the message.
void AboutBox::StartSysInfo() {
    QString command;
    if (GetKeyValue(kLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), command)) {
        // The whole value is taken as the program's path with an empty argument list, so spaces in
        // it do not split it.
        if (QProcess::startDetached(command, {})) return;
    } else if (GetKeyValue(kLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), command)) {
        // This value names a folder, so the program's file name is added and checked before the
        // start.
        const QString program = command + QStringLiteral("/MSINFO32.EXE");
        if (QFileInfo::exists(program) && QProcess::startDetached(program, {})) return;
    }
    platform::MsgBox(QStringLiteral("此时系统信息不可用"), platform::vbOKOnly);
}

bool AboutBox::GetKeyValue(long, const QString&, const QString&, QString& result) {
    // Cleared first, so a caller reusing its string cannot take an earlier value for an answer.
    result.clear();
    return false;
}

void showAboutBox(QWidget* owner) {
    AboutBox box(owner);
    box.exec();
}

}  // namespace biz
