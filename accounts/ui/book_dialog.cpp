/*
 * Lets the user enter a new account book or change the opening data of an existing one. The
 * constructor builds the boxes and has fill load them from a BookForm; ok collects them again
 * through form, passes them to saveBook, and lets the result decide whether the window closes and
 * what the host is told. The opening balance is tidied by the event filter whenever focus leaves a
 * watched box.
 */
#include "accounts/ui/book_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz::accounts {

BookDialog::BookDialog(const DataSession& data, dao::Database& db, BookDialogHost& host, const QString& mode, const QString& name,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), data_(data), db_(db), host_(host), mode_(mode) {
    // Closing also destroys the dialog, so whoever opened it must not keep using a plain pointer
    // to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(mode);
    // Twips divided by 15 give pixels, here 309 by 414.
    resize(4635 / 15, 6210 / 15);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请填写新帐簿的批注与期初余额")));
    auto* grid = new QGridLayout;
    for (auto*& b : boxes_) {
        b = new QLineEdit;
        b->installEventFilter(this);
    }
    note_ = new QPlainTextEdit;
    note_->installEventFilter(this);
    side_ = new QComboBox;
    side_->addItems(bookSides(data_));
    grid->addWidget(new QLabel(QStringLiteral("帐簿名称：")), 0, 0);
    grid->addWidget(boxes_[0], 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("经办人：")), 1, 0);
    grid->addWidget(boxes_[1], 1, 1);
    grid->addWidget(boxes_[2], 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("领导批示：")), 2, 0);
    grid->addWidget(boxes_[3], 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("备书：")), 3, 0, Qt::AlignTop);
    grid->addWidget(note_, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("期初余额：")), 4, 0);
    grid->addWidget(boxes_[4], 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("借贷方向：")), 5, 0);
    grid->addWidget(side_, 5, 1, 1, 2);
    layout->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("确定"));
    cancel_ = new QPushButton(QStringLiteral("取消"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &BookDialog::ok);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);

    if (mode == kChangeBookMode) {
        // The name stays locked so that saving hands back the name the book was loaded under; form
        // can still read a disabled box.
        boxes_[0]->setEnabled(false);
        fill(loadBook(db_, name));
    } else {
        fill(newBookForm());
    }
}

void BookDialog::fill(const BookForm& f) {
    boxes_[0]->setText(f.name);
    boxes_[1]->setText(f.handler);
    boxes_[2]->setText(f.handlerSecond);
    boxes_[3]->setText(f.leaderNote);
    boxes_[4]->setText(f.openingBalance);
    note_->setPlainText(f.bookNote);
    const int side = side_->findText(f.side);
    // A side that is not in the list selects the last entry, index 2 of three. With an empty list
    // this gives -1, which is no selection.
    side_->setCurrentIndex(side < 0 ? side_->count() - 1 : side);
}

BookForm BookDialog::form() const {
    // The values follow the member order of BookForm, so the note sits between boxes 3 and 4.
    return BookForm{boxes_[0]->text(), boxes_[1]->text(), boxes_[2]->text(), boxes_[3]->text(), note_->toPlainText(),
                    boxes_[4]->text(), side_->currentText()};
}

void BookDialog::ok() {
    const BookForm f = form();
    switch (saveBook(data_, db_, f, mode_)) {
    case BookSaved::Refused:
        // The dialog stays open with everything typed, so the user can correct it and try again.
        return;
    case BookSaved::Changed:
        // With WA_DeleteOnClose, close only schedules the deletion, so host_ can still be used on
        // the next line.
        close();
        host_.showCurrentBook();
        return;
    case BookSaved::Created:
        // The host hears of the new book, under its trimmed name, before it is asked to show the
        // current one.
        host_.bookAdded(f.name.trimmed());
        host_.showCurrentBook();
        close();
        return;
    }
}

bool BookDialog::eventFilter(QObject* watched, QEvent* event) {
    // Any box left: the opening balance becomes the number its text begins with.
    if (event->type() == QEvent::FocusOut) boxes_[4]->setText(openingBalanceText(boxes_[4]->text()));
    // The event is passed on, because the box still needs its own handling of losing focus.
    return QWidget::eventFilter(watched, event);
}

}  // namespace biz::accounts
