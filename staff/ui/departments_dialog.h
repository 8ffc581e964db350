#pragma once
// The departments dialog of one staff member: two lists and the four move buttons over
// StaffDepartments.

#include "staff/departments.h"

#include <QDialog>

class QListWidget;

namespace biz {

class DepartmentsDialog : public QDialog {
    Q_OBJECT
public:
    DepartmentsDialog(dao::Database& business, const QString& number, QWidget* parent = nullptr);
    StaffDepartments& model() { return model_; }
    QListWidget* list(int side) const { return lists_[side]; }

private:
    void showLists();
    StaffDepartments model_;
    QListWidget* lists_[2] = {};
};

}  // namespace biz
