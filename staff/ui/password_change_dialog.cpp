/*
 * Builds a dialog of five boxes whose indexes stay fixed: 0 number, 1 to 3 passwords, 4 full name.
 * loadAccount must succeed before the dialog is shown; Command1_Click then hands the boxes to
 * changeStaffPassword and closes or stays open by its result. changed_ carries the outcome to
 * showPasswordChangeDialog, whatever way the dialog was closed.
 */
#include "staff/ui/password_change_dialog.h"

#include "staff/password_change.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz {

namespace {
const QString kCaption = QStringLiteral("修改密码");
}

PasswordChangeDialog::PasswordChangeDialog(const DataSession& data, QWidget* parent) : QDialog(parent), data_(data) {
    setWindowTitle(kCaption);
    // CustomizeWindowHint drops the default title bar hints, so just the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    const char* captions[5] = {"用户编号：", "旧密码(250)：", "新密码(250)：", "确认新密码(250)：", "用户名："};
    for (int i = 0; i < 5; ++i) {
        text1_[i] = new QLineEdit(this);
        label1_[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        label1_[i]->setBuddy(text1_[i]);
    }
    for (int i = 1; i <= 3; ++i) {
        // Stars for every character, and no input method to switch on.
        text1_[i]->setEchoMode(QLineEdit::Password);
        text1_[i]->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    command1_[0] = new QPushButton(QStringLiteral("确定"), this);
    command1_[1] = new QPushButton(QStringLiteral("取消"), this);
    command1_[0]->setDefault(true);

    auto* form = new QGridLayout;
    // Maps grid row to box index, so rows can move without renumbering text1_: row 1 shows box 4
    // (the name) and row 2 shows box 1 (the old password).
    const int order[5] = {0, 4, 1, 2, 3};  // number, name, then the three password boxes
    for (int row = 0; row < 5; ++row) {
        form->addWidget(label1_[order[row]], row, 0, Qt::AlignRight);
        form->addWidget(text1_[order[row]], row, 1);
    }
    form->setColumnMinimumWidth(1, 200);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command1_[0]);
    buttons->addWidget(command1_[1]);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    // The buttons first, then the old, new and confirmation boxes.
    setTabOrder(command1_[0], command1_[1]);
    // Each call places its second widget right after its first, so the pairs must be chained in
    // this order.
    setTabOrder(command1_[1], text1_[1]);
    setTabOrder(text1_[1], text1_[2]);
    setTabOrder(text1_[2], text1_[3]);

    connect(command1_[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(command1_[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
}

// The account is looked up before any widget is touched, so a failed load leaves the dialog as it
// was. Number and name are disabled because they identify the account and are not edited here.
bool PasswordChangeDialog::loadAccount(const QString& number) {
    const std::optional<PasswordAccount> account = loadPasswordAccount(data_, number);
    if (!account) return false;
    text1_[0]->setText(account->number);
    text1_[4]->setText(account->fullName);
    for (int i = 1; i <= 3; ++i) text1_[i]->clear();
    text1_[0]->setEnabled(false);
    text1_[4]->setEnabled(false);
    // Cleared on each load, so a dialog used again does not report an earlier change.
    changed_ = false;
    command1_[0]->setFocus();
    return true;
}

void PasswordChangeDialog::Command1_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    // Only 0 and 1 have a button; any other index does nothing.
    if (index != 0) return;
    switch (changeStaffPassword(data_, text1_[0]->text(), text1_[1]->text(), text1_[2]->text(), text1_[3]->text())) {
    case PasswordChange::Changed:
        changed_ = true;
        accept();
        break;
    // Without an account no correction could help, so the dialog closes; changed_ stays false and
    // the caller reads that nothing was stored.
    case PasswordChange::NoAccount:
        reject();
        break;
    default:
        // The message was shown; every box stays as it was for the user to correct.
        break;
    }
}

bool showPasswordChangeDialog(const DataSession& data, const QString& number) {
    PasswordChangeDialog dialog(data);
    dialog.setWindowTitle(kCaption);
    dialog.setTag(kCaption);
    if (!dialog.loadAccount(number)) return false;
    dialog.exec();
    return dialog.changed();
}

}  // namespace biz
