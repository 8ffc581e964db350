#pragma once
// The account-rules dialog: the options, the date and time pickers and the two number boxes of
// one staff member's rules, with the change rules that choose an option when its value is edited.

#include "staff/account_rules.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace biz {

class AccountRulesDialog : public QDialog {
    Q_OBJECT
public:
    AccountRulesDialog(dao::Database& business, const QString& number, const AccountRules& rules,
                       QWidget* parent = nullptr);
    AccountRules rules() const;
    void save();

    // Option2(0/1), Option3(0/1), Option1(0/1), Option4(0/1).
    QRadioButton* option(int group, int index) const { return options_[group][index]; }
    QDateEdit* lastDay() const { return lastDay_; }
    QTimeEdit* time(int index) const { return times_[index]; }
    QLineEdit* failures() const { return failures_; }
    QLineEdit* minutes() const { return minutes_; }

private:
    dao::Database& business_;
    QString number_;
    QRadioButton* options_[4][2] = {};
    QDateEdit* lastDay_ = nullptr;
    QTimeEdit* times_[2] = {};
    QLineEdit* failures_ = nullptr;
    QLineEdit* minutes_ = nullptr;
};

}  // namespace biz
