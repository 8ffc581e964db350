/*
 * Builds the account-rules window from an AccountRules value and turns the widgets back into one
 * when it is saved. Each yes/no rule is a pair of radio buttons in options_, where the second
 * index is the rule's bool, and the constructor and rules() both rely on that. Editing a date,
 * time or number also checks the option it belongs to, through connections made after the initial
 * values are set. save() hands the result of rules() to saveAccountRules and closes the window.
 */
#include "staff/ui/account_rules_dialog.h"

#include "platform/ui/time_box.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace biz {

AccountRulesDialog::AccountRulesDialog(dao::Database& business, const QString& number, const AccountRules& rules,
                                       QWidget* parent)
    : QDialog(parent), business_(business), number_(number) {
    setObjectName(QStringLiteral("AccountRulesDialog"));
    setWindowTitle(QStringLiteral("帐号规则"));
    // The rows follow the order expires, hoursLimited, locks, timedLock; in each, the first
    // caption stands for false and the second for true. Reordering them would break the
    // constructor's presets and rules().
    const char* captions[4][2] = {{"长期有效", "在"}, {"无时间限制", "在"}, {"帐号不锁定", "帐号锁定"},
                                  {"永久禁用（直到系统管理员解除）", "时间："}};
    for (int g = 0; g < 4; ++g) {
        // Each pair needs its own group. The layouts below put the two lock options under
        // different parents, the dialog and lockFrame, so sharing a parent would not make them
        // exclude each other.
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 2; ++i) {
            options_[g][i] = new QRadioButton(QString::fromUtf8(captions[g][i]), this);
            group->addButton(options_[g][i]);
        }
    }
    // The bool serves as the index: expires true checks options_[0][1], false checks
    // options_[0][0].
    options_[0][rules.expires]->setChecked(true);
    options_[1][rules.hoursLimited]->setChecked(true);
    options_[2][rules.locks]->setChecked(true);
    options_[3][rules.timedLock]->setChecked(true);

    lastDay_ = new QDateEdit(rules.lastDay, this);
    lastDay_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    lastDay_->setCalendarPopup(true);
    times_[0] = new platform::TimeBox(rules.from, this);
    times_[1] = new platform::TimeBox(rules.to, this);
    failures_ = new QLineEdit(rules.failures, this);
    minutes_ = new QLineEdit(rules.minutes, this);
    for (QLineEdit* box : {failures_, minutes_}) {
        // The limit of three characters holds for the preset text as well as for typing.
        box->setMaxLength(3);
        box->setFixedWidth(48);
    }
    // Hours show without a leading zero, as in 8:05.
    for (QTimeEdit* t : times_) t->setDisplayFormat(QStringLiteral("H:mm"));

    // The change rules serve the administrator's edits only: the values above were set before
    // these connections.
    connect(lastDay_, &QDateEdit::dateChanged, this, [this] { options_[0][1]->setChecked(true); });
    for (QTimeEdit* t : times_) connect(t, &QTimeEdit::timeChanged, this, [this] { options_[1][1]->setChecked(true); });
    // clicked comes from the user and not from setChecked, so checking a lock-time option in code
    // does not run this. Choosing either lock time implies that the account locks.
    for (int i = 0; i < 2; ++i)
        connect(options_[3][i], &QRadioButton::clicked, this, [this] { options_[2][1]->setChecked(true); });
    // textEdited is not emitted by setText, so putting the cleaned text back does not call this
    // handler again.
    connect(failures_, &QLineEdit::textEdited, this, [this](const QString& text) {
        options_[2][1]->setChecked(true);
        failures_->setText(accountRuleNumber(text));
    });
    // The minutes sit two levels down, so typing them turns on both locking and the timed lock.
    connect(minutes_, &QLineEdit::textEdited, this, [this](const QString& text) {
        options_[2][1]->setChecked(true);
        options_[3][1]->setChecked(true);
        minutes_->setText(accountRuleNumber(text));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(number + QStringLiteral("的帐号"), this));
    auto* expiry = new QGroupBox(QStringLiteral("密码使用期限"), this);
    auto* e = new QHBoxLayout(expiry);
    e->addWidget(options_[0][0]);
    e->addWidget(options_[0][1]);
    e->addWidget(lastDay_);
    e->addWidget(new QLabel(QStringLiteral("日后到期"), this));
    auto* hours = new QGroupBox(QStringLiteral("密码使用时间限制"), this);
    auto* h = new QHBoxLayout(hours);
    h->addWidget(options_[1][0]);
    h->addWidget(options_[1][1]);
    h->addWidget(times_[0]);
    h->addWidget(new QLabel(QStringLiteral("至"), this));
    h->addWidget(times_[1]);
    h->addWidget(new QLabel(QStringLiteral("间可以使用"), this));
    auto* limits = new QGroupBox(QStringLiteral("密码限制"), this);
    auto* l = new QVBoxLayout(limits);
    l->addWidget(expiry);
    l->addWidget(hours);
    layout->addWidget(limits);
    layout->addWidget(options_[2][0]);
    auto* lockFrame = new QGroupBox(this);
    auto* lf = new QVBoxLayout(lockFrame);
    lf->addWidget(options_[2][1]);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("登陆失败"), this));
    count->addWidget(failures_);
    count->addWidget(new QLabel(QStringLiteral("次后锁定"), this));
    count->addStretch();
    lf->addLayout(count);
    auto* lockTime = new QGroupBox(QStringLiteral("锁定时间"), this);
    auto* lt = new QGridLayout(lockTime);
    lt->addWidget(options_[3][0], 0, 0, 1, 3);
    lt->addWidget(options_[3][1], 1, 0);
    lt->addWidget(minutes_, 1, 1);
    lt->addWidget(new QLabel(QStringLiteral("分钟后"), this), 1, 2);
    lf->addWidget(lockTime);
    layout->addWidget(lockFrame);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    // With auto-default off on both buttons, Enter in a number box does not press one of them.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &AccountRulesDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the widgets as they stand now. Dates, times and numbers are returned even when their
// option is off; lastDay, for instance, is filled while expires is false.
AccountRules AccountRulesDialog::rules() const {
    AccountRules r;
    r.expires = options_[0][1]->isChecked();
    r.lastDay = lastDay_->date();
    r.hoursLimited = options_[1][1]->isChecked();
    r.from = times_[0]->time();
    r.to = times_[1]->time();
    r.locks = options_[2][1]->isChecked();
    r.failures = failures_->text();
    r.timedLock = options_[3][1]->isChecked();
    r.minutes = minutes_->text();
    return r;
}

void AccountRulesDialog::save() {
    saveAccountRules(business_, number_, rules());
    accept();
}

}  // namespace biz
