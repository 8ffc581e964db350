/*
 * Shows a dialog for choosing database files and starts their repair or compaction. The
 * constructor builds the controls and wires the buttons; a click on a run button gathers the ticks
 * and the typed path into a CompactionChoice and hands it to runCompaction() with the session. The
 * dialog does no file work itself and stays open after a run, so another can follow.
 */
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

CompactionWindow::CompactionWindow(DataSession& data, QWidget* owner) : QDialog(owner), data_(data) {
    setWindowTitle(QStringLiteral("数据库修复、压缩"));
    setObjectName(QStringLiteral("MDBRehab"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QString captions[4] = {QStringLiteral("运行参数数据库"), QStringLiteral("资料数据库"), QStringLiteral("临时数据库"),
                                 QStringLiteral("主数据库")};
    const QString tips[4] = {QStringLiteral("SysNC.mdb"), QStringLiteral("Only.mdb"), QStringLiteral("Temp.mdb"),
                             QStringLiteral("系统主要运行数据库")};
    auto* boxes = new QVBoxLayout;
    // The index ties caption, tip and check box together, and run() passes it on as the position
    // in choice.ticked, so the order of the four must not change alone.
    for (int i = 0; i < 4; ++i) {
        fileChecks_[i] = new QCheckBox(captions[i]);
        fileChecks_[i]->setToolTip(tips[i]);
        fileChecks_[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        boxes->addWidget(fileChecks_[i]);
    }
    auto* otherRow = new QHBoxLayout;
    otherFile_ = new QLineEdit;
    otherFile_->setObjectName(QStringLiteral("Text1"));
    browse_ = new QPushButton(QStringLiteral("浏览"));
    otherRow->addWidget(new QLabel(QStringLiteral("其他：")));
    otherRow->addWidget(otherFile_, 1);
    otherRow->addWidget(browse_);
    boxes->addLayout(otherRow);

    auto* buttons = new QVBoxLayout;
    runs_[0] = new QPushButton(QStringLiteral("修复"));
    runs_[1] = new QPushButton(QStringLiteral("压缩"));
    close_ = new QPushButton(QStringLiteral("确定"));
    buttons->addWidget(runs_[0]);
    buttons->addWidget(runs_[1]);
    buttons->addStretch();
    buttons->addWidget(close_);

    // The widgets above were made without a parent; setting this layout on the dialog makes them
    // its children, which are deleted with it.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(boxes, 1);
    layout->addLayout(buttons);

    for (int i = 0; i < 2; ++i) connect(runs_[i], &QPushButton::clicked, this, [this, i] { run(i); });
    connect(browse_, &QPushButton::clicked, this, &CompactionWindow::browse);
    // This button only closes the dialog; ticks that were not run are dropped.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

int CompactionWindow::showModal(DataSession& data, QWidget* owner) {
    // Lives on the stack for one showing, so each opening starts with empty ticks and an empty
    // path.
    CompactionWindow window(data, owner);
    return window.exec();
}

void CompactionWindow::run(int index) {
    // Read afresh at each click, so changes made between two runs count.
    CompactionChoice choice;
    for (int i = 0; i < 4; ++i) choice.ticked[i] = fileChecks_[i]->isChecked();
    choice.otherFile = otherFile_->text();
    // Index 0 is the 修复 button and 1 the 压缩 button, as set in runs_.
    runCompaction(data_, index == 0 ? CompactionKind::Repair : CompactionKind::Compact, choice);
}

void CompactionWindow::browse() {
    const QString path = platform::OpenFileName(
        QString(), QString(), QStringLiteral("Access 文件(*.mdb)|*.mdb|所有文件 (*.*)|*.*|数据文件 (*.bat)|*.bat"));
    // A cancelled choice gives an empty path and keeps what was typed before.
    if (!path.isEmpty()) otherFile_->setText(path);
}

}  // namespace biz::tools
