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

    struct Probe {
        const AccountRulesDialog* window;
        QTimeEdit* time(int index) const { return window->times_[index]; }
        QLineEdit* failures() const { return window->failures_; }
    };
    Probe probe() const { return {this}; }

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
