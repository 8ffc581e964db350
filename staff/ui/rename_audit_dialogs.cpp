/*
 * Implements two modal forms that work on one staff number each. RenameDialog passes the typed
 * number to renameStaff and closes only when that succeeds; renamed() then gives the caller the
 * new number. AuditDialog reads the flags once while it is built and writes them back from its
 * controls in save. Cancelling either one writes nothing.
 */
#include "staff/ui/rename_audit_dialogs.h"

#include "staff/staff_editor.h"
#include "staff/staff_manager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace biz {

// The constructor copies the number but keeps currentUser by reference: renameStaff gets the
// caller's own string, which must outlive the dialog.
RenameDialog::RenameDialog(dao::Database& business, const QString& number, QString& currentUser, QWidget* parent)
    : QDialog(parent), business_(business), number_(number), currentUser_(currentUser) {
    setObjectName(QStringLiteral("RenameDialog"));
    setWindowTitle(QStringLiteral("重命名"));
    box_ = new QLineEdit(number, this);
    // The administrator's number is shown but cannot be edited, so confirming passes the same
    // number back as both old and new.
    box_->setEnabled(number != kAdministrator);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("职员编号："), this), 0, 0);
    grid->addWidget(new QLabel(number, this), 0, 1);
    auto* label = new QLabel(QStringLiteral("更改为："), this);
    label->setBuddy(box_);
    grid->addWidget(label, 1, 0);
    grid->addWidget(box_, 1, 1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(cancel, 1, 2);
    connect(ok, &QPushButton::clicked, this, &RenameDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void RenameDialog::save() {
    // On false the dialog stays open with the typed text, and renamed_ keeps its previous value.
    if (!renameStaff(business_, number_, box_->text(), currentUser_)) return;
    // Takes the number in the form storedStaffNumber gives, not the raw text, because the caller
    // goes on using it as the row's key.
    renamed_ = storedStaffNumber(box_->text());
    accept();
}

AuditDialog::AuditDialog(dao::Database& business, const QString& number, QWidget* parent)
    : QDialog(parent), business_(business), number_(number) {
    setObjectName(QStringLiteral("AuditDialog"));
    setWindowTitle(QStringLiteral("审核规则"));
    const AuditFlags flags = loadAuditFlags(business_, number_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("用户： ") + number, this));
    options_[0] = new QRadioButton(QStringLiteral("不审核"), this);
    options_[1] = new QRadioButton(QStringLiteral("审核下列事件"), this);
    // Both options may show clear, as a row that has neither stored.
    for (QRadioButton* o : options_) o->setAutoExclusive(false);
    // With automatic exclusion off, these handlers keep the options apart. The clicked button is
    // set again because a second click on it would otherwise clear it. They listen to clicked,
    // which setChecked does not emit, so loading the flags below runs neither: two false flags
    // leave both buttons clear until the first click.
    connect(options_[0], &QRadioButton::clicked, this, [this] { options_[0]->setChecked(true); options_[1]->setChecked(false); });
    connect(options_[1], &QRadioButton::clicked, this, [this] { options_[1]->setChecked(true); options_[0]->setChecked(false); });
    options_[0]->setChecked(flags.noAudit);
    options_[1]->setChecked(flags.audit);
    layout->addWidget(options_[0]);
    auto* frame = new QGroupBox(this);
    auto* f = new QVBoxLayout(frame);
    f->addWidget(options_[1]);
    const char* captions[3] = {"登陆及注销", "进程追踪", "文件及对象访问"};
    // The event boxes are filled from their flags and stay enabled whichever option is chosen.
    for (int i = 0; i < 3; ++i) {
        events_[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        events_[i]->setChecked(flags.events[i]);
        f->addWidget(events_[i]);
    }
    layout->addWidget(frame);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &AuditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AuditDialog::save() {
    // Both options and all three events are read from the controls, so the event marks are handed
    // over even when the first option is the one chosen.
    AuditFlags flags;
    flags.noAudit = options_[0]->isChecked();
    flags.audit = options_[1]->isChecked();
    for (int i = 0; i < 3; ++i) flags.events[i] = events_[i]->isChecked();
    saveAuditFlags(business_, number_, flags);
    accept();
}

}  // namespace biz
