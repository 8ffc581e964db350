/*
 * Builds a small fixed-size dialog that shows one random line of TIPOFDAY.TXT. The constructor
 * only lays out the controls and sets the default folder; Form_Load has to run afterwards to read
 * the per-user setting and fill in a tip. Loading and the next button both go through nextTip,
 * which draws a number into current_, and DisplayCurrentTip turns that number into text. Clicking
 * the check box stores the setting that the next Form_Load reads.
 */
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

    page_ = new QLabel(this);
    page_->setGeometry(px(120), py(120), px(3735), py(2715));
    page_->setAutoFillBackground(true);
    // The white Window colour shows because the label fills its own background; the tip text
    // reuses this palette below.
    QPalette white = page_->palette();
    white.setColor(QPalette::Window, Qt::white);
    page_->setPalette(white);
    page_->setFrameShape(QFrame::Panel);
    page_->setFrameShadow(QFrame::Sunken);

    auto* bulb = new QLabel(page_);
    bulb->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    bulb->setGeometry(px(180), py(180), 36, 36);

    heading_ = new QLabel(QStringLiteral("您知道吗？"), page_);
    QFont heading = heading_->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    heading_->setFont(heading);
    // The 44 pixels clear the 36-pixel icon plus a gap of 8. Taking them off the width as well
    // keeps the right edge level with the tip text.
    heading_->setGeometry(px(180) + 44, py(180), px(3255) - 44, 36);

    tipText_ = new QLabel(page_);
    tipText_->setGeometry(px(180), py(840), px(3255), py(1635));
    tipText_->setWordWrap(true);
    tipText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tipText_->setAutoFillBackground(true);
    tipText_->setPalette(white);

    showAtStartup_ = new QCheckBox(QStringLiteral("启动时显示(&S)"), this);
    showAtStartup_->setGeometry(px(120), py(2940), px(3000), py(315));
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setGeometry(px(4080), py(120), px(1215), py(375));
    ok_->setDefault(true);
    nextTip_ = new QPushButton(QStringLiteral("下一个(&N)"), this);
    nextTip_->setGeometry(px(4080), py(600), px(1215), py(375));

    connect(ok_, &QPushButton::clicked, this, &TipDialog::cmdOK_Click);
    connect(nextTip_, &QPushButton::clicked, this, &TipDialog::cmdNextTip_Click);
    // clicked, unlike toggled, does not fire on setChecked, so ticking the box in Form_Load writes
    // nothing back to the settings.
    connect(showAtStartup_, &QCheckBox::clicked, this, &TipDialog::chkLoadTipsAtStartup_Click);
    tipFolder = QCoreApplication::applicationDirPath();
}

bool TipDialog::Form_Load() {
    const QString shown = platform::GetSetting(platform::identity::programFileName(), kTipSection, kTipStartupKey,
                                               QStringLiteral("1"));
    // The cast drops any fraction, so 0.5 counts as 0 and closes the dialog. A setting never
    // stored reads as "1" and shows it.
    if (static_cast<long long>(runtime::Val(shown)) == 0) {
        close();
        return false;
    }
    showAtStartup_->setChecked(true);
    // The help text also appears when the file exists but cannot be opened.
    if (!LoadTips(QDir(tipFolder).filePath(QStringLiteral("TIPOFDAY.TXT")))) {
        tipText_->setText(QStringLiteral("TIPOFDAY.TXT") + QStringLiteral(" 文件未找到？") + QStringLiteral("\n\n") +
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
    // generateDouble is at least 0 and below 1, so the result runs from 1 to the number of tips.
    // With 5 tips, 0.5 gives 2.5 + 1 = 3.5, cut to 3. The same tip may come up twice running.
    current_ = static_cast<int>(QRandomGenerator::global()->generateDouble() * tips_.size() + 1);
    DisplayCurrentTip();
}

void TipDialog::DisplayCurrentTip() {
    if (tips_.isEmpty()) return;
    // current_ counts from 1 and the list from 0, so tip 3 is at index 2.
    tipText_->setText(tips_.value(current_ - 1));
}

void TipDialog::cmdNextTip_Click() { nextTip(); }

void TipDialog::chkLoadTipsAtStartup_Click() {
    platform::SaveSetting(platform::identity::programFileName(), kTipSection, kTipStartupKey,
                          showAtStartup_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TipDialog::cmdOK_Click() { accept(); }

}  // namespace biz
