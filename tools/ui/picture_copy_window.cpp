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

QString ShowOpenFileDialog(const OpenFileRequest& request) {
    QString dir = request.fileName;
    const QString path = platform::OpenFileName(request.title, dir, request.filter);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return QString();
    return QFileInfo(path).absoluteFilePath();
}

PictureCopyWindow::PictureCopyWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), records_(new PictureRecords(this)) {
    setWindowTitle(QStringLiteral("Q&A Database Picture Editor"));
    setObjectName(QStringLiteral("PictureCopy"));
    txtDBName = new QLineEdit;
    txtDBName->setObjectName(QStringLiteral("txtDBName"));
    cboField = new QComboBox;
    txtPicFile = new QLineEdit;
    txtPicFile->setObjectName(QStringLiteral("txtPicFile"));
    for (QPushButton*& b : cmdBrowse) {
        b = new QPushButton(QStringLiteral("..."));
        b->setFixedWidth(30);
    }
    imgPreview = new QLabel;
    imgPreview->setMinimumSize(200, 150);
    imgPreview->setFrameShape(QFrame::Box);
    imgPreview->setAlignment(Qt::AlignCenter);
    datCtl = new QLabel;
    previous = new QPushButton(QStringLiteral("<"));
    next = new QPushButton(QStringLiteral(">"));
    cmdNew = new QPushButton(QStringLiteral("&New Record"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setShortcut(QKeySequence(Qt::Key_Escape));

    auto* form = new QFormLayout;
    auto* dbRow = new QHBoxLayout;
    dbRow->addWidget(txtDBName, 1);
    dbRow->addWidget(cmdBrowse[0]);
    auto* picRow = new QHBoxLayout;
    picRow->addWidget(txtPicFile, 1);
    picRow->addWidget(cmdBrowse[1]);
    // The labels' accelerators lead to the boxes beside them.
    auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label(QStringLiteral("&Database Name:"), txtDBName), dbRow);
    form->addRow(label(QStringLiteral("&Picture Field:"), cboField), cboField);
    form->addRow(label(QStringLiteral("Picture &File:"), txtPicFile), picRow);
    auto* bar = new QHBoxLayout;
    bar->addWidget(previous);
    bar->addWidget(datCtl, 1);
    bar->addWidget(next);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(imgPreview, 1);
    layout->addLayout(bar);
    layout->addLayout(buttons);

    connect(txtDBName, &QLineEdit::editingFinished, this, [this] {
        if (txtDBName->isModified()) DBOpen();
        txtDBName->setModified(false);
    });
    connect(cmdBrowse[0], &QPushButton::clicked, this, [this] {
        const QString path = ShowOpenFileDialog({this, QStringLiteral("Select Database"),
                                                 QStringLiteral("Microsoft Access Databases|*.MDB;*.mdb|All Files|*.*"), {}});
        if (path.isEmpty()) return;
        txtDBName->setText(path);
        DBOpen();
    });
    connect(cmdBrowse[1], &QPushButton::clicked, this, [this] {
        const QString path = ShowOpenFileDialog(
            {this, QStringLiteral("Select Picture"),
             QStringLiteral("Picture Files|*.BMP;*.ICO;*.RLE;*.WMF;*.PNG;*.JPG;*.bmp;*.ico;*.png;*.jpg|All Files|*.*"), {}});
        if (!path.isEmpty()) txtPicFile->setText(path);
    });
    connect(cboField, &QComboBox::activated, this, [this] { records_->choose(cboField->currentText()); });
    connect(previous, &QPushButton::clicked, this, [this] { records_->move(records_->current() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { records_->move(records_->current() + 1); });
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        if (cmdNew->text() == QStringLiteral("&Update")) storePicture();
        else records_->beginNew();
    });
    connect(txtPicFile, &QLineEdit::textEdited, this, [this] {
        if (!txtPicFile->text().isEmpty()) cmdNew->setText(QStringLiteral("&Update"));
    });
    connect(txtPicFile, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) cmdNew->setText(QStringLiteral("&Update"));
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        txtPicFile->clear();
        cmdNew->setText(QStringLiteral("&New Record"));
        if (records_->recordCount() > 0) records_->move(0);
        showRecord();
    });
    connect(records_, &PictureRecords::changed, this, &PictureCopyWindow::showRecord);
    showRecord();
}

void PictureCopyWindow::DBOpen() {
    if (txtDBName->text().isEmpty()) return;
    platform::SetPointer(platform::Pointer::Busy);
    records_->open(txtDBName->text());
    platform::SetPointer(platform::Pointer::Default);
    cboField->clear();
    cboField->addItems(records_->fields());
    cboField->setCurrentIndex(-1);
}

void PictureCopyWindow::storePicture() {
    if (records_->store(txtPicFile->text())) {
        txtPicFile->clear();
        cmdNew->setText(QStringLiteral("&New Record"));
    }
}

void PictureCopyWindow::showRecord() {
    const bool chosen = records_->recordCount() > 0 || records_->addingNew();
    const bool fieldChosen = cboField->currentIndex() >= 0 && records_->isOpen();
    cmdNew->setEnabled(fieldChosen);
    cmdCancel->setEnabled(fieldChosen);
    txtPicFile->setEnabled(chosen && fieldChosen);
    cmdBrowse[1]->setEnabled(chosen && fieldChosen);
    if (records_->addingNew()) {
        datCtl->setText(QStringLiteral("[New Record]"));
        cmdNew->setText(QStringLiteral("&Update"));
        imgPreview->clear();
        return;
    }
    datCtl->setText(records_->current() >= 0 ? QStringLiteral("Record %1").arg(records_->current() + 1) : QString());
    QPixmap picture;
    const QByteArray bytes = records_->picture();
    if (!bytes.isEmpty() && picture.loadFromData(bytes))
        imgPreview->setPixmap(picture.scaled(imgPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        imgPreview->clear();
}

}  // namespace biz::tools
