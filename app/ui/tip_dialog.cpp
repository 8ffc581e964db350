#include "app/ui/tip_dialog.h"

#include "platform/ui/grid_common.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "runtime/functions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QTextStream>

namespace biz {

TipDialog::TipDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("日积月累"));
    auto px = [this](int twips) { return platform::twipsToPixelsX(this, twips); };
    auto py = [this](int twips) { return platform::twipsToPixelsY(this, twips); };
    setFixedSize(px(5505), py(3360));

    Picture1 = new QLabel(this);
    Picture1->setGeometry(px(120), py(120), px(3735), py(2715));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);

    auto* bulb = new QLabel(Picture1);
    bulb->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    bulb->setGeometry(px(180), py(180), 36, 36);

    Label1 = new QLabel(QStringLiteral("您知道吗？"), Picture1);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1->setFont(heading);
    Label1->setGeometry(px(180) + 44, py(180), px(3255) - 44, 36);

    lblTipText = new QLabel(Picture1);
    lblTipText->setGeometry(px(180), py(840), px(3255), py(1635));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setAutoFillBackground(true);
    lblTipText->setPalette(white);

    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("启动时显示(&S)"), this);
    chkLoadTipsAtStartup->setGeometry(px(120), py(2940), px(3000), py(315));
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setGeometry(px(4080), py(120), px(1215), py(375));
    cmdOK->setDefault(true);
    cmdNextTip = new QPushButton(QStringLiteral("下一个(&N)"), this);
    cmdNextTip->setGeometry(px(4080), py(600), px(1215), py(375));

    connect(cmdOK, &QPushButton::clicked, this, &TipDialog::cmdOK_Click);
    connect(cmdNextTip, &QPushButton::clicked, this, &TipDialog::cmdNextTip_Click);
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, &TipDialog::chkLoadTipsAtStartup_Click);
    tipFolder = QCoreApplication::applicationDirPath();
}

bool TipDialog::Form_Load() {
    const QString shown = platform::GetSetting(platform::identity::programFileName(), kTipSection, kTipStartupKey,
                                               QStringLiteral("1"));
    if (static_cast<long long>(runtime::Val(shown)) == 0) {
        close();
        return false;
    }
    chkLoadTipsAtStartup->setChecked(true);
    if (!LoadTips(QDir(tipFolder).filePath(QStringLiteral("TIPOFDAY.TXT")))) {
        lblTipText->setText(QStringLiteral("TIPOFDAY.TXT") + QStringLiteral(" 文件未找到？") + QStringLiteral("\n\n") +
                            QStringLiteral("使用记事本，创建一个名为 ") + QStringLiteral("TIPOFDAY.TXT") +
                            QStringLiteral(" 的文本文件，其中每行一个技巧。 ") +
                            QStringLiteral("然后，放在应用程序所在目录下。"));
    }
    return true;
}

bool TipDialog::LoadTips(const QString& fileName) {
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    while (!in.atEnd()) tips_ << in.readLine();
    nextTip();
    return true;
}

void TipDialog::nextTip() {
    current_ = static_cast<int>(QRandomGenerator::global()->generateDouble() * tips_.size() + 1);
    DisplayCurrentTip();
}

void TipDialog::DisplayCurrentTip() {
    if (tips_.isEmpty()) return;
    lblTipText->setText(tips_.value(current_ - 1));
}

void TipDialog::cmdNextTip_Click() { nextTip(); }

void TipDialog::chkLoadTipsAtStartup_Click() {
    platform::SaveSetting(platform::identity::programFileName(), kTipSection, kTipStartupKey,
                          chkLoadTipsAtStartup->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TipDialog::cmdOK_Click() { accept(); }

}  // namespace biz
