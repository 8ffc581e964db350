#pragma once
// The staff manager window: the staff list above the group list, a bar between them that the user
// drags, and the menus that open the staff, group and account-rule dialogs. It shows a
// StaffManagerModel and forwards the user's commands to it and to the dialogs.

#include "data/app_state.h"
#include "staff/departments.h"
#include "staff/staff_manager.h"

#include <QDialog>
#include <QHash>

class QAction;
class QMenu;
class QSplitter;
class QTreeWidget;

namespace biz {

class StaffManagerWindow : public QDialog {
    Q_OBJECT
public:
    StaffManagerWindow(dao::Database& business, dao::Database& settings, AppState& state,
                       QWidget* parent = nullptr, DepartmentTaskView* departmentTask = nullptr);

    StaffManagerModel& model() { return model_; }
    struct Probe {
        const StaffManagerWindow* window;
        // 0: the staff list, 1: the group list.
        QTreeWidget* list(int index) const { return window->lists_[index]; }
        QAction* action(const QString& name) const { return window->actions_.value(name); }
    };
    Probe probe() const { return {this}; }

    // The menu commands.
    void newStaff();
    void newGroup();
    void copySelected();
    void deleteSelected();
    void showProperties();
    void showAccountRules();
    void renameSelected();
    void showAudit();

    // Opens the manager modally over `owner` (after the right check the callers make).
    static void showModal(dao::Database& business, dao::Database& settings, AppState& state, QWidget* owner,
                          DepartmentTaskView* departmentTask = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillLists();
    void applyEnabling();
    void layoutColumns();
    void optionMessage();

    StaffManagerModel model_;
    dao::Database& settings_;
    // The run's state, for the user who makes or changes a staff row.
    AppState& state_;
    DepartmentTaskView* departmentTask_ = nullptr;
    QTreeWidget* lists_[2] = {};
    QSplitter* splitter_ = nullptr;
    QMenu* staffMenu_ = nullptr;
    QHash<QString, QAction*> actions_;
};

}  // namespace biz
