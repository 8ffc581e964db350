#pragma once
// The password change dialog: shows the account's number and full name, asks for the old
// password and twice for the new one, and stores the new password through changeStaffPassword.
// It is loaded afresh at every opening and keeps no state besides its boxes.

#include <QDialog>

#include <array>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace biz {

class DataSession;

class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    // The account is read and written in the databases of `data`.
    explicit PasswordChangeDialog(const DataSession& data, QWidget* parent = nullptr);

    // Loads the account with that number; false (and nothing to show) when the number is empty
    // or has no row.
    bool loadAccount(const QString& number);

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // Whether the last showing stored a new password.
    bool changed() const { return changed_; }

    void Command1_Click(int index);

    // What tests read and set of the dialog's controls.
    struct Probe {
        // 0: number, 1: old password, 2: new password, 3: confirmation, 4: full name.
        std::array<QLineEdit*, 5> boxes;
        std::array<QPushButton*, 2> buttons;  // "确定", "取消"
    };
    Probe probe() const { return {text1_, command1_}; }

private:
    const DataSession& data_;
    std::array<QLineEdit*, 5> text1_{};
    QLabel* label1_[5] = {};
    std::array<QPushButton*, 2> command1_{};
    QString tag_;
    bool changed_ = false;
};

// Shows the password change for the account `number` modally, with the caption and tag
// "修改密码"; returns whether a new password was stored. Returns false at once when the account
// cannot be loaded.
bool showPasswordChangeDialog(const DataSession& data, const QString& number);

}  // namespace biz
