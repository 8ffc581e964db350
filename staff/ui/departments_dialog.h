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
    struct Probe {
        const DepartmentsDialog* window;
        QListWidget* list(int side) const { return window->lists_[side]; }
    };
    Probe probe() const { return {this}; }
    // "确定" or "取消" closed it (not its window's close box).
    bool answered() const { return answered_; }

private:
    void showLists();
    StaffDepartments model_;
    QListWidget* lists_[2] = {};
    bool answered_ = false;
};

}  // namespace biz
