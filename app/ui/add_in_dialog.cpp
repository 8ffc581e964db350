#include "app/ui/add_in_dialog.h"

#include "platform/ui/grid_common.h"
#include "platform/platform.h"

#include <QPushButton>

namespace biz {

AddInDialog::AddInDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("MyAddin"));
    auto px = [this](int twips) { return platform::twipsToPixelsX(this, twips); };
    auto py = [this](int twips) { return platform::twipsToPixelsY(this, twips); };
    setFixedSize(px(6030), py(3195));
    OKButton = new QPushButton(QStringLiteral("确定"), this);
    OKButton->setGeometry(px(4680), py(120), px(1215), py(375));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("取消"), this);
    CancelButton->setGeometry(px(4680), py(600), px(1215), py(375));
    connect(OKButton, &QPushButton::clicked, this, &AddInDialog::OKButton_Click);
}

void AddInDialog::OKButton_Click() {
    platform::MsgBox(QStringLiteral("外接程序工作在：") + (host ? host->objectName() : QString()), platform::vbOKOnly);
}

}  // namespace biz
