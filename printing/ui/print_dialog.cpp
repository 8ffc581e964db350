#include "printing/ui/print_dialog.h"

#include "platform/platform.h"
#include "printing/preview_pages.h"
#include "printing/ui/print_pictures.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QVBoxLayout>

namespace biz {

namespace {

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* button(const QString& text, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

PrintDialog::PrintDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("打印"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setPixmap(printPicture(PrintPicture::Print).pixmap(32, 32));

    tPag = new QLineEdit(this);
    tPag->setReadOnly(true);
    sPag = new QComboBox(this);
    ePag = new QComboBox(this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("页总数:"), this), 0, 0);
    fields->addWidget(tPag, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("打印起始页:"), this), 1, 0);
    fields->addWidget(sPag, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("打印结束页:"), this), 2, 0);
    fields->addWidget(ePag, 2, 1);

    Command1 = button(QStringLiteral("打印 (&P)"), QStringLiteral("打印"), this);
    Command2 = button(QStringLiteral("取消 (A&)"), QStringLiteral("退出"), this);
    Command3 = button(QStringLiteral("打印选项 (&n)"), QStringLiteral("选择打印机"), this);
    Command4 = button(QStringLiteral("选择为当前页"), QStringLiteral("打印当前预览的页码"), this);
    Command1->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    top->addSpacing(12);
    top->addLayout(buttons);

    tBar = new QFrame(this);
    tBar->setFixedHeight(10);
    tBar->setAutoFillBackground(true);
    tBar->setBackgroundRole(QPalette::Mid);
    pBar = new QFrame(tBar);
    pBar->setAutoFillBackground(true);
    pBar->setBackgroundRole(QPalette::Highlight);
    pBar->setGeometry(0, 0, 0, 10);
    tBar->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(separator(this));
    layout->addWidget(tBar);

    // The page list of the preview, as it stands when the dialog opens.
    const int pages = previewPages().pageCount();
    tPag->setText(QString::number(pages));
    for (int page = 1; page <= pages; ++page) {
        sPag->addItem(QString::number(page));
        ePag->addItem(QString::number(page));
    }
    sPag->setCurrentIndex(pages > 0 ? 0 : -1);
    ePag->setCurrentIndex(pages - 1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void PrintDialog::Command1_Click() {
    if (printing_) return;  // no second job inside the first
    const int first = sPag->currentText().toInt();
    const int last = ePag->currentText().toInt();
    ConfirmAndPrintPages(first, last, this);
}

void PrintDialog::Command2_Click() { reject(); }

void PrintDialog::Command3_Click() {
    if (printing_) return;
    platform::PrintSetup();
}

void PrintDialog::Command4_Click() {
    if (printing_) return;
    const int index = previewPages().currentPage() - 1;
    sPag->setCurrentIndex(index);
    ePag->setCurrentIndex(index);
}

void PrintDialog::reject() {
    // Whatever closes the dialog cancels the job it runs: a job must not go on printing for a
    // dialog that is gone.
    cancelled_ = true;
    QDialog::reject();
}

void PrintDialog::printStarted() {
    printing_ = true;
    cancelled_ = false;
    QFont bold = Command2->font();
    bold.setBold(true);
    Command2->setFont(bold);
    Command1->setEnabled(false);
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    setProgress(0);
}

void PrintDialog::printProgress(int first, int last, int current) {
    setProgress(printProgressShare(first, last, current));
}

void PrintDialog::printEnded() {
    printing_ = false;
    QFont regular = Command2->font();
    regular.setBold(false);
    Command2->setFont(regular);
    Command1->setEnabled(true);
    Command3->setEnabled(true);
    Command4->setEnabled(true);
}

void PrintDialog::setProgress(double share) {
    share_ = qBound(0.0, share, 1.0);
    pBar->setGeometry(0, 0, int(tBar->width() * share_ + 0.5), tBar->height());
}

bool PrintDialog::eventFilter(QObject* watched, QEvent* event) {
    // The bar keeps its share of the track when the track is laid out anew.
    if (watched == tBar && event->type() == QEvent::Resize) setProgress(share_);
    return QDialog::eventFilter(watched, event);
}

}  // namespace biz
