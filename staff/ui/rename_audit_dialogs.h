#pragma once
// The two small dialogs of the staff manager: the log-on id rename and the audit flags.

#include "staff/staff_rename.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace biz {

class RenameDialog : public QDialog {
    Q_OBJECT
public:
    // `currentUser` follows a rename of the logged-on user.
    RenameDialog(dao::Database& business, const QString& number, QString& currentUser, QWidget* parent = nullptr);
    // The number stored by the last "确定" (empty: none).
    QString renamed() const { return renamed_; }
    void save();

private:
    dao::Database& business_;
    QString number_;
    QString& currentUser_;
    QLineEdit* box_ = nullptr;
    QString renamed_;
};

class AuditDialog : public QDialog {
    Q_OBJECT
public:
    AuditDialog(dao::Database& business, const QString& number, QWidget* parent = nullptr);
    void save();

private:
    dao::Database& business_;
    QString number_;
    QRadioButton* options_[2] = {};
    QCheckBox* events_[3] = {};
};

}  // namespace biz
