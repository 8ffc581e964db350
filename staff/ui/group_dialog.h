/*
 * Declares two dialogs that keep their state in a logic object and show it in list widgets.
 * RightsPickerDialog owns a RightsPicker and answers chosen() from it, not from the list on
 * screen. GroupDialog owns its copy of the GroupForm but holds both databases by reference, so
 * they must outlive it.
 */
#pragma once
// The group dialog (name, description, rights, members) and the rights picker it opens; both show
// the logic of staff/groups.h.

#include "staff/groups.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace biz {

class RightsPickerDialog : public QDialog {
    Q_OBJECT
public:
    RightsPickerDialog(const QStringList& catalogue, const QStringList& chosen, QWidget* parent = nullptr);
    QStringList chosen() const { return picker_.chosen(); }
    void addSelected();
    void removeSelected();

private:
    void showChosen();
    RightsPicker picker_;
    QListWidget* catalogue_ = nullptr;
    QListWidget* chosen_ = nullptr;
    QPushButton* add_ = nullptr;
};

class GroupDialog : public QDialog {
    Q_OBJECT
public:
    GroupDialog(dao::Database& business, dao::Database& settings, GroupForm form, QWidget* parent = nullptr);
    void save();
    void pickRights();
    void removeRight();

private:
    dao::Database& business_;
    dao::Database& settings_;
    GroupForm form_;
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QListWidget* rights_ = nullptr;
    QListWidget* members_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace biz
