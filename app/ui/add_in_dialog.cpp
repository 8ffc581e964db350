/*
 * Builds a small fixed-size dialog from twips and answers its OK button with a message that names
 * the host.
 */
#include "app/ui/add_in_dialog.h"

#include "platform/ui/grid_common.h"
#include "platform/platform.h"

#include <QPushButton>

namespace biz {

AddInDialog::AddInDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("MyAddin"));
    // Sizes are given in twips and converted per axis, so the layout keeps its proportions at
    // other screen densities.
    auto px = [this](int twips) { return platform::twipsToPixelsX(this, twips); };
    auto py = [this](int twips) { return platform::twipsToPixelsY(this, twips); };
    setFixedSize(px(6030), py(3195));
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setGeometry(px(4680), py(120), px(1215), py(375));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setGeometry(px(4680), py(600), px(1215), py(375));
    connect(ok_, &QPushButton::clicked, this, &AddInDialog::OKButton_Click);
}

void AddInDialog::OKButton_Click() {
    // The host is a QPointer, so one that has been destroyed reads as null and gives an empty
    // name.
    platform::MsgBox(QStringLiteral("外接程序工作在：") + (host ? host->objectName() : QString()), platform::vbOKOnly);
}

}  // namespace biz
