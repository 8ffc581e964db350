/*
 * Turns a StaffForm into controls and the controls back into a form when the user confirms. The
 * constructor fills each control from form_ and applies its locks; form_ then goes on holding what
 * no control can give back, such as the mode and the photo's bytes. On saving, form() lays the
 * controls' present contents over a copy of form_, and the dialog closes only if saveStaffForm
 * accepts the result. A picked photo takes its own path: into form_ and the frame, and for a mode
 * that adds no row also straight to the database.
 */
#include "staff/ui/staff_properties_dialog.h"

#include "platform/picture_file.h"
#include "platform/platform.h"
#include "staff/staff_manager.h"
#include "staff/ui/address_card_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz {

StaffPropertiesDialog::StaffPropertiesDialog(dao::Database& business, StaffForm form, QWidget* parent)
    : QDialog(parent), business_(business), form_(std::move(form)) {
    setObjectName(QStringLiteral("StaffPropertiesDialog"));
    setWindowTitle(form_.caption);
    auto* grid = new QGridLayout;
    // Labels, values and text1_ share one index order, which form(), the locks below and the probe
    // rely on; a new box in the middle would shift them all.
    const char* labels[5] = {"职员编号(20)：", "全称(20)：", "描述：", "密码(250)：", "确认密码(250)："};
    const QString values[5] = {form_.number, form_.fullName, form_.description, form_.password, form_.confirmation};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
        text1_[i] = new QLineEdit(values[i], this);
        label->setBuddy(text1_[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(text1_[i], i, 1);
        // The filter gives Enter its own meaning in these five boxes; see eventFilter.
        text1_[i]->installEventFilter(this);
    }
    for (int i : {3, 4}) {
        text1_[i]->setEchoMode(QLineEdit::Password);
        text1_[i]->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    const char* flags[4] = {"用户下次登录时须更改密码(&M)", "用户不得更改密码(&S)", "密码永久有效(&W)", "禁用帐号(&B)"};
    auto* flagColumn = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        check1_[i] = new QCheckBox(QString::fromUtf8(flags[i]), this);
        check1_[i]->setChecked(form_.flags[i]);
        check1_[i]->setEnabled(!form_.flagsLocked);
        flagColumn->addWidget(check1_[i]);
    }
    photo_ = new QLabel(this);
    photo_->setObjectName(QStringLiteral("Image1"));
    photo_->setFixedSize(96, 96);
    photo_->setFrameShape(QFrame::Box);
    // A picture of any size is stretched to the 96 by 96 frame, without keeping its proportions.
    photo_->setScaledContents(true);
    photo_->setToolTip(QStringLiteral("单击选择照片"));
    // A QLabel has no clicked signal, so the click is caught in the event filter.
    photo_->installEventFilter(this);
    showPhoto(form_.photo);
    auto* flagRow = new QHBoxLayout;
    flagRow->addLayout(flagColumn);
    flagRow->addWidget(photo_);
    // Row 5, across both columns: the text boxes take rows 0 to 4 and the combo boxes below take 6
    // and 7.
    grid->addLayout(flagRow, 5, 0, 1, 2);

    groupBox_ = new QComboBox(this);
    // Being editable, the box can show and return a name that is not among the choices.
    groupBox_->setEditable(true);
    groupBox_->addItems(staffGroupChoices(business_));
    groupBox_->setEditText(form_.group);
    groupBox_->setEnabled(!form_.groupLocked);
    schemeBox_ = new QComboBox(this);
    schemeBox_->setEditable(true);
    schemeBox_->addItems(staffSchemeChoices(business_));
    schemeBox_->setEditText(form_.scheme);
    int row = 6;
    for (auto [caption, box] : {std::pair{"权限组：", groupBox_}, std::pair{"考勤组：", schemeBox_}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
    }

    // Locked boxes are only disabled: they still show their value and form() still reads it. The
    // full name, box 1, has no lock.
    text1_[0]->setEnabled(!form_.numberLocked);
    text1_[2]->setEnabled(!form_.descriptionLocked);
    text1_[3]->setEnabled(!form_.passwordsLocked);
    text1_[4]->setEnabled(!form_.passwordsLocked);

    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* card = new QPushButton(QStringLiteral("职员资料"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a combo box
    // would then press one of them.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    card->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(card);
    connect(ok, &QPushButton::clicked, this, &StaffPropertiesDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(card, &QPushButton::clicked, this, [this] {
        // The card of the number the box holds now; a member not stored yet gets one that keeps nothing.
        AddressCardDialog dialog(business_, text1_[0]->text(), this);
        dialog.exec();
    });

    auto* top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
}

StaffForm StaffPropertiesDialog::form() const {
    // The copy carries over the fields without a control; a form built from nothing would lose the
    // mode and the chosen photo.
    StaffForm f = form_;
    f.number = text1_[0]->text();
    f.fullName = text1_[1]->text();
    f.description = text1_[2]->text();
    f.password = text1_[3]->text();
    f.confirmation = text1_[4]->text();
    for (int i = 0; i < 4; ++i) f.flags[i] = check1_[i]->isChecked();
    f.group = groupBox_->currentText();
    f.scheme = schemeBox_->currentText();
    return f;
}

void StaffPropertiesDialog::save() {
    // On a refusal the dialog stays open with everything the user typed.
    if (saveStaffForm(business_, form())) accept();
}

void StaffPropertiesDialog::choosePhoto() {
    const QString path = platform::choosePictureFile();
    // An empty path means no file was chosen, so the present photo stays.
    if (path.isEmpty()) return;
    const auto bytes = platform::pictureFileBytes(path);
    if (!bytes) {
        platform::MsgBox(QStringLiteral("所选文件不是可以显示的图片，照片未被更改。"), platform::vbExclamation,
                         kStaffManagerTitle);
        return;
    }
    // form() takes the photo from form_, not from the label, so the bytes must be kept here for a
    // later save.
    form_.photo = *bytes;
    showPhoto(*bytes);
    // The shown member's photo is stored at once; a new member's goes with his row on "确定".
    if (!staffModeInfo(form_.mode).addsRow) storeStaffPhoto(business_, text1_[0]->text(), *bytes);
}

void StaffPropertiesDialog::showPhoto(const QByteArray& bytes) {
    QPixmap picture;
    if (!bytes.isEmpty() && picture.loadFromData(bytes)) photo_->setPixmap(picture);
    else photo_->clear();
}

bool StaffPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == photo_ && event->type() == QEvent::MouseButtonRelease) {
        choosePhoto();
        // The release is used up here and does not reach the label's own handling.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < 5; ++i) {
                if (watched != text1_[i]) continue;
                // Enter moves on to the next box, from the last to "确定", without pressing it.
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace biz
