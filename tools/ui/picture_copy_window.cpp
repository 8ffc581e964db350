/*
 * Lets the user pick a database file and a picture field, walk the records and put a picture file
 * into one of them. PictureRecords does the data work; the window passes requests to it, and its
 * changed signal leads to showRecord, which works out the captions, the preview and which controls
 * are enabled from the records' state. The caption of the New Record button is itself state: while
 * it reads "&Update", a click stores the named file, otherwise it begins a new record. A database
 * must be open and a field chosen before records can be edited.
 */
#include "tools/ui/picture_copy_window.h"

#include "platform/platform.h"
#include "tools/picture_copy.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz::tools {

// A name typed for a missing file, or a folder, gives the same empty result as Cancel, so callers
// have a single test to make.
QString ShowOpenFileDialog(const OpenFileRequest& request) {
    QString dir = request.fileName;
    const QString path = platform::OpenFileName(request.title, dir, request.filter);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return QString();
    return QFileInfo(path).absoluteFilePath();
}

// The records object is a child of the window and is deleted with it. The controls are created
// without a parent; the layout built on this window adopts them.
PictureCopyWindow::PictureCopyWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), records_(new PictureRecords(this)) {
    setWindowTitle(QStringLiteral("Q&A Database Picture Editor"));
    setObjectName(QStringLiteral("PictureCopy"));
    databaseName_ = new QLineEdit;
    databaseName_->setObjectName(QStringLiteral("txtDBName"));
    field_ = new QComboBox;
    pictureFile_ = new QLineEdit;
    pictureFile_->setObjectName(QStringLiteral("txtPicFile"));
    for (QPushButton*& b : browse_) {
        b = new QPushButton(QStringLiteral("..."));
        b->setFixedWidth(30);
    }
    preview_ = new QLabel;
    preview_->setMinimumSize(200, 150);
    preview_->setFrameShape(QFrame::Box);
    preview_->setAlignment(Qt::AlignCenter);
    position_ = new QLabel;
    previous_ = new QPushButton(QStringLiteral("<"));
    next_ = new QPushButton(QStringLiteral(">"));
    newRecord_ = new QPushButton(QStringLiteral("&New Record"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setShortcut(QKeySequence(Qt::Key_Escape));

    auto* form = new QFormLayout;
    auto* dbRow = new QHBoxLayout;
    dbRow->addWidget(databaseName_, 1);
    dbRow->addWidget(browse_[0]);
    auto* picRow = new QHBoxLayout;
    picRow->addWidget(pictureFile_, 1);
    picRow->addWidget(browse_[1]);
    // The labels' accelerators lead to the boxes beside them.
    auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        // QFormLayout finds a buddy by itself only for a text label with a widget beside it. Two
        // of the rows hold a layout, so the buddy is set by hand for all three.
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label(QStringLiteral("&Database Name:"), databaseName_), dbRow);
    form->addRow(label(QStringLiteral("&Picture Field:"), field_), field_);
    form->addRow(label(QStringLiteral("Picture &File:"), pictureFile_), picRow);
    auto* bar = new QHBoxLayout;
    bar->addWidget(previous_);
    bar->addWidget(position_, 1);
    bar->addWidget(next_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(newRecord_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(preview_, 1);
    layout->addLayout(bar);
    layout->addLayout(buttons);

    // editingFinished also comes when the box merely loses the focus. The modified flag is set by
    // typing and cleared by setText, so a file is opened once per edit and not again after the
    // browse button has opened it.
    connect(databaseName_, &QLineEdit::editingFinished, this, [this] {
        if (databaseName_->isModified()) DBOpen();
        databaseName_->setModified(false);
    });
    connect(browse_[0], &QPushButton::clicked, this, [this] {
        const QString path = ShowOpenFileDialog({QStringLiteral("Select Database"),
                                                 QStringLiteral("Microsoft Access Databases|*.MDB;*.mdb|All Files|*.*"), {}});
        if (path.isEmpty()) return;
        databaseName_->setText(path);
        DBOpen();
    });
    connect(browse_[1], &QPushButton::clicked, this, [this] {
        const QString path = ShowOpenFileDialog(
            {QStringLiteral("Select Picture"),
             QStringLiteral("Picture Files|*.BMP;*.ICO;*.RLE;*.WMF;*.PNG;*.JPG;*.bmp;*.ico;*.png;*.jpg|All Files|*.*"), {}});
        if (!path.isEmpty()) pictureFile_->setText(path);
    });
    // activated comes only from a choice by the user, so filling the list in DBOpen does not
    // choose a field.
    connect(field_, &QComboBox::activated, this, [this] { records_->choose(field_->currentText()); });
    connect(previous_, &QPushButton::clicked, this, [this] { records_->move(records_->current() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { records_->move(records_->current() + 1); });
    connect(newRecord_, &QPushButton::clicked, this, [this] {
        if (newRecord_->text() == QStringLiteral("&Update")) storePicture();
        else records_->beginNew();
    });
    connect(pictureFile_, &QLineEdit::textEdited, this, [this] {
        if (!pictureFile_->text().isEmpty()) newRecord_->setText(QStringLiteral("&Update"));
    });
    // textChanged also reports a setText, which is how the browse button delivers its file.
    // Clearing the box does not touch the caption, so whoever clears it must also put "&New
    // Record" back.
    connect(pictureFile_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) newRecord_->setText(QStringLiteral("&Update"));
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        pictureFile_->clear();
        newRecord_->setText(QStringLiteral("&New Record"));
        // With no records there is nothing to move to, so showRecord is called directly and the
        // display is refreshed in either case.
        if (records_->recordCount() > 0) records_->move(0);
        showRecord();
    });
    connect(records_, &PictureRecords::changed, this, &PictureCopyWindow::showRecord);
    // Sets the starting state: the field list is still empty, so its index is -1 and the editing
    // controls are disabled.
    showRecord();
}

void PictureCopyWindow::DBOpen() {
    if (databaseName_->text().isEmpty()) return;
    platform::SetPointer(platform::Pointer::Busy);
    records_->open(databaseName_->text());
    platform::SetPointer(platform::Pointer::Default);
    field_->clear();
    field_->addItems(records_->fields());
    // Adding items to an empty combo box makes the first one current. Setting -1 undoes that, so
    // showRecord counts no field as chosen until the user picks one.
    field_->setCurrentIndex(-1);
}

void PictureCopyWindow::storePicture() {
    // When the store fails, the file name and the "&Update" caption stay, so the user can try
    // again.
    if (records_->store(pictureFile_->text())) {
        pictureFile_->clear();
        newRecord_->setText(QStringLiteral("&New Record"));
    }
}

void PictureCopyWindow::showRecord() {
    // A new record counts as a place to store into even when the table has no records yet.
    const bool chosen = records_->recordCount() > 0 || records_->addingNew();
    const bool fieldChosen = field_->currentIndex() >= 0 && records_->isOpen();
    newRecord_->setEnabled(fieldChosen);
    cancel_->setEnabled(fieldChosen);
    pictureFile_->setEnabled(chosen && fieldChosen);
    browse_[1]->setEnabled(chosen && fieldChosen);
    if (records_->addingNew()) {
        position_->setText(QStringLiteral("[New Record]"));
        newRecord_->setText(QStringLiteral("&Update"));
        preview_->clear();
        return;
    }
    // current() counts from 0 and the caption from 1, so index 0 shows "Record 1"; a negative
    // index means no current record and leaves the caption blank.
    position_->setText(records_->current() >= 0 ? QStringLiteral("Record %1").arg(records_->current() + 1) : QString());
    QPixmap picture;
    const QByteArray bytes = records_->picture();
    // Empty bytes, or bytes Qt cannot decode as an image, leave the preview blank. The picture is
    // fitted with its proportions kept: 400 x 100 in a 200 x 150 preview becomes 200 x 50.
    if (!bytes.isEmpty() && picture.loadFromData(bytes))
        preview_->setPixmap(picture.scaled(preview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        preview_->clear();
}

}  // namespace biz::tools
