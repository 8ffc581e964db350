#include "tools/ui/compaction_window.h"

#include "platform/platform.h"
#include "tools/compaction.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz::tools {

CompactionWindow::CompactionWindow(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("数据库修复、压缩"));
    setObjectName(QStringLiteral("MDBRehab"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QString captions[4] = {QStringLiteral("运行参数数据库"), QStringLiteral("资料数据库"), QStringLiteral("临时数据库"),
                                 QStringLiteral("主数据库")};
    const QString tips[4] = {QStringLiteral("SysNC.mdb"), QStringLiteral("Only.mdb"), QStringLiteral("Temp.mdb"),
                             QStringLiteral("系统主要运行数据库")};
    auto* boxes = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Check1[i] = new QCheckBox(captions[i]);
        Check1[i]->setToolTip(tips[i]);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        boxes->addWidget(Check1[i]);
    }
    auto* otherRow = new QHBoxLayout;
    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Command2 = new QPushButton(QStringLiteral("浏览"));
    otherRow->addWidget(new QLabel(QStringLiteral("其他：")));
    otherRow->addWidget(Text1, 1);
    otherRow->addWidget(Command2);
    boxes->addLayout(otherRow);

    auto* buttons = new QVBoxLayout;
    Command1[0] = new QPushButton(QStringLiteral("修复"));
    Command1[1] = new QPushButton(QStringLiteral("压缩"));
    Command3 = new QPushButton(QStringLiteral("确定"));
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    buttons->addStretch();
    buttons->addWidget(Command3);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(boxes, 1);
    layout->addLayout(buttons);

    for (int i = 0; i < 2; ++i) connect(Command1[i], &QPushButton::clicked, this, [this, i] { run(i); });
    connect(Command2, &QPushButton::clicked, this, &CompactionWindow::browse);
    connect(Command3, &QPushButton::clicked, this, &QDialog::accept);
}

int CompactionWindow::showModal(QWidget* owner) {
    CompactionWindow window(owner);
    return window.exec();
}

void CompactionWindow::run(int index) {
    CompactionChoice choice;
    for (int i = 0; i < 4; ++i) choice.ticked[i] = Check1[i]->isChecked();
    choice.otherFile = Text1->text();
    runCompaction(index == 0 ? CompactionKind::Repair : CompactionKind::Compact, choice);
}

void CompactionWindow::browse() {
    const QString path = platform::OpenFileName(
        QString(), QString(), QStringLiteral("Access 文件(*.mdb)|*.mdb|所有文件 (*.*)|*.*|数据文件 (*.bat)|*.bat"));
    if (!path.isEmpty()) Text1->setText(path);
}

}  // namespace biz::tools
