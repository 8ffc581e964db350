/*
 * Builds the print dialog and acts as the observer of the job it starts. The constructor fills
 * both page lists from the preview's page count and connects the four buttons. The print button
 * hands the chosen range and the dialog itself to ConfirmAndPrintPages, which reports back through
 * printStarted, printProgress and printEnded. Two flags carry the state between these calls:
 * printing_ blocks a second job or a set-up during a job, and cancelled_, set by reject, is what
 * the job reads through printCancelled.
 */
#include "printing/ui/print_dialog.h"

#include "platform/platform.h"
#include "printing/preview_pages.h"
#include "printing/printing_session.h"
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
    // Qt makes an auto-default button the default one as soon as it gets the focus. With that off,
    // Enter stays with the print button, which the constructor makes the default.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

PrintDialog::PrintDialog(PrintingSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setWindowTitle(QStringLiteral("打印"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setPixmap(printPicture(PrintPicture::Print).pixmap(32, 32));

    pageCount_ = new QLineEdit(this);
    pageCount_->setReadOnly(true);
    firstPage_ = new QComboBox(this);
    lastPage_ = new QComboBox(this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("页总数:"), this), 0, 0);
    fields->addWidget(pageCount_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("打印起始页:"), this), 1, 0);
    fields->addWidget(firstPage_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("打印结束页:"), this), 2, 0);
    fields->addWidget(lastPage_, 2, 1);

    print_ = button(QStringLiteral("打印 (&P)"), QStringLiteral("打印"), this);
    cancel_ = button(QStringLiteral("取消 (A&)"), QStringLiteral("退出"), this);
    printerSetup_ = button(QStringLiteral("打印选项 (&n)"), QStringLiteral("选择打印机"), this);
    currentPage_ = button(QStringLiteral("选择为当前页"), QStringLiteral("打印当前预览的页码"), this);
    print_->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(print_);
    buttons->addWidget(cancel_);
    buttons->addWidget(printerSetup_);
    buttons->addWidget(currentPage_);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    top->addSpacing(12);
    top->addLayout(buttons);

    progressTrack_ = new QFrame(this);
    progressTrack_->setFixedHeight(10);
    progressTrack_->setAutoFillBackground(true);
    progressTrack_->setBackgroundRole(QPalette::Mid);
    // The bar is a child of the track and in no layout, so its geometry is relative to the track
    // and setProgress alone sizes it.
    progressBar_ = new QFrame(progressTrack_);
    progressBar_->setAutoFillBackground(true);
    progressBar_->setBackgroundRole(QPalette::Highlight);
    progressBar_->setGeometry(0, 0, 0, 10);
    // Before the dialog is laid out the track has no final width, so the bar's width has to be
    // worked out again on each resize.
    progressTrack_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(separator(this));
    layout->addWidget(progressTrack_);

    // The page list of the preview, as it stands when the dialog opens.
    const int pages = session_.previewPages().pageCount();
    pageCount_->setText(QString::number(pages));
    for (int page = 1; page <= pages; ++page) {
        firstPage_->addItem(QString::number(page));
        lastPage_->addItem(QString::number(page));
    }
    firstPage_->setCurrentIndex(pages > 0 ? 0 : -1);
    // Item index is page number less one: with 5 pages the lists start at indexes 0 and 4, the
    // whole printout. With no pages both indexes are -1, which selects nothing.
    lastPage_->setCurrentIndex(pages - 1);

    connect(print_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(printerSetup_, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(currentPage_, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void PrintDialog::Command1_Click() {
    if (printing_) return;  // no second job inside the first
    // An empty list gives an empty text, which toInt turns into 0, so without pages the range
    // passed on is 0 to 0.
    const int first = firstPage_->currentText().toInt();
    const int last = lastPage_->currentText().toInt();
    ConfirmAndPrintPages(session_, first, last, this);
}

void PrintDialog::Command2_Click() { reject(); }

void PrintDialog::Command3_Click() {
    // The button is off during a job, but the method is public and can be called directly, so it
    // checks for itself.
    if (printing_) return;
    platform::PrintSetup();
}

void PrintDialog::Command4_Click() {
    if (printing_) return;
    // Pages count from 1 and list items from 0: preview page 3 selects index 2 in both lists, a
    // range of just that page.
    const int index = session_.previewPages().currentPage() - 1;
    firstPage_->setCurrentIndex(index);
    lastPage_->setCurrentIndex(index);
}

void PrintDialog::reject() {
    // Whatever closes the dialog cancels the job it runs: a job must not go on printing for a
    // dialog that is gone.
    cancelled_ = true;
    QDialog::reject();
}

// Clears cancelled_ so that an earlier cancel, or an earlier closing of the dialog, does not stop
// the new job at once. The cancel button stays enabled and turns bold, as the one button of the
// four that still works.
void PrintDialog::printStarted() {
    printing_ = true;
    cancelled_ = false;
    QFont bold = cancel_->font();
    bold.setBold(true);
    cancel_->setFont(bold);
    print_->setEnabled(false);
    printerSetup_->setEnabled(false);
    currentPage_->setEnabled(false);
    setProgress(0);
}

void PrintDialog::printProgress(int first, int last, int current) {
    setProgress(printProgressShare(first, last, current));
}

// Undoes what printStarted changed on the buttons. The bar keeps its last share, and cancelled_
// keeps its value until the next job starts.
void PrintDialog::printEnded() {
    printing_ = false;
    QFont regular = cancel_->font();
    regular.setBold(false);
    cancel_->setFont(regular);
    print_->setEnabled(true);
    printerSetup_->setEnabled(true);
    currentPage_->setEnabled(true);
}

// The share is clamped to 0..1 and kept in share_, so that a resize can repeat the call with the
// same value. Adding 0.5 before the cut to int rounds to the nearest pixel: a track of 301 pixels
// at 0.5 gives 151. Resizing the bar sends no resize event to the track, so the event filter does
// not call itself.
void PrintDialog::setProgress(double share) {
    share_ = qBound(0.0, share, 1.0);
    progressBar_->setGeometry(0, 0, int(progressTrack_->width() * share_ + 0.5), progressTrack_->height());
}

bool PrintDialog::eventFilter(QObject* watched, QEvent* event) {
    // The bar keeps its share of the track when the track is laid out anew.
    if (watched == progressTrack_ && event->type() == QEvent::Resize) setProgress(share_);
    // The event is passed on after the bar is adjusted, so the track still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

}  // namespace biz
