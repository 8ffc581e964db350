/*
 * Runs the staff manager as a view over StaffManagerModel. Clicks in the two lists store the
 * selected key and the current list in the model; menu commands read them back, open the matching
 * dialog and, where the lists could have changed, refill the model after it is accepted. The
 * model's signals lead back to fillLists and applyEnabling. List index 0 means staff and 1 means
 * groups throughout. Sizes come in twips and are divided by 15 for pixels.
 */
#include "staff/ui/staff_manager_window.h"

#include "data/app_state.h"
#include "platform/platform.h"
#include "staff/groups.h"
#include "staff/staff_editor.h"
#include "staff/ui/account_rules_dialog.h"
#include "staff/ui/departments_dialog.h"
#include "staff/ui/group_dialog.h"
#include "staff/ui/rename_audit_dialogs.h"
#include "staff/ui/schemes_dialog.h"
#include "staff/ui/staff_properties_dialog.h"

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace biz {

namespace {

// Twips of the window's design at 96 dots per inch.
int px(int twips) { return twips / 15; }

// Makes a flat, single-selection list. With sorting off, rows keep the order in which fillLists
// adds them, and the custom menu policy turns a right click into the signal that opens the staff
// menu.
QTreeWidget* makeList(const QStringList& columns, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(columns.size());
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setSortingEnabled(false);
    for (int c = 0; c < columns.size(); ++c) list->setColumnWidth(c, px(kStaffColumnWidth));
    return list;
}

}  // namespace

// The databases and the state are held by reference and must outlive the window. departmentTask
// may be null.
StaffManagerWindow::StaffManagerWindow(dao::Database& business, dao::Database& settings, AppState& state,
                                       QWidget* parent, DepartmentTaskView* departmentTask)
    : QDialog(parent), model_(business), settings_(settings), state_(state), departmentTask_(departmentTask) {
    setObjectName(QStringLiteral("StaffManagerWindow"));
    setWindowTitle(kStaffManagerTitle);
    resize(px(6975), px(5790));

    auto* menuBar = new QMenuBar(this);
    // Adds one menu entry and files its action in actions_ under the same name as its object name.
    // applyEnabling finds actions by these names and uses the result without a test, so a name
    // changed here must change there too. The slot may be a member function or a lambda.
    auto add = [&](QMenu* menu, const QString& name, const QString& caption, auto slot, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        actions_.insert(name, a);
        return a;
    };
    staffMenu_ = menuBar->addMenu(QStringLiteral("职员(&U)"));
    add(staffMenu_, QStringLiteral("NewZY"), QStringLiteral("新建职员(&U)..."), &StaffManagerWindow::newStaff);
    add(staffMenu_, QStringLiteral("NewZ"), QStringLiteral("新本地组(&L)..."), &StaffManagerWindow::newGroup);
    staffMenu_->addSeparator();
    add(staffMenu_, QStringLiteral("Copy"), QStringLiteral("复制(&C)"), &StaffManagerWindow::copySelected, Qt::Key_F8);
    add(staffMenu_, QStringLiteral("Del"), QStringLiteral("删除(&D)"), &StaffManagerWindow::deleteSelected,
        Qt::Key_Delete);
    add(staffMenu_, QStringLiteral("Ren"), QStringLiteral("重命名(&N)"), &StaffManagerWindow::renameSelected);
    add(staffMenu_, QStringLiteral("OptionS"), QStringLiteral("属性(&P)"), &StaffManagerWindow::showProperties);
    // Works on the selected staff member whichever list is current. The department task view is
    // refreshed only if the dialog was answered and such a view was given.
    add(staffMenu_, QStringLiteral("SouShuBuMen"), QStringLiteral("所属部门(&B)"), [this] {
        DepartmentsDialog dialog(model_.business(), model_.selectedStaff(), this);
        dialog.exec();
        if (dialog.answered() && departmentTask_) departmentTask_->showMembersAgain();
    });
    staffMenu_->addSeparator();
    add(staffMenu_, QStringLiteral("Exit"), QStringLiteral("退出(&X)"), &QDialog::close);
    QMenu* rules = menuBar->addMenu(QStringLiteral("策略(&P)"));
    add(rules, QStringLiteral("ZhangHao"), QStringLiteral("帐号(&A)..."), &StaffManagerWindow::showAccountRules);
    add(rules, QStringLiteral("ShenHe"), QStringLiteral("审核(&D)..."), &StaffManagerWindow::showAudit);
    add(rules, QStringLiteral("CLKQ"), QStringLiteral("考勤时数设置(&C)..."), [this] {
        SchemesDialog dialog(model_.business(), this);
        dialog.exec();
    });
    QMenu* options = menuBar->addMenu(QStringLiteral("选项(&O)"));
    // A click first clears the mark; the toggled handler sets it again, and that second toggle
    // finds it already set, so the signals end there. optionMessage runs from triggered, after the
    // mark is back.
    for (const auto& [name, caption] : {std::pair{"QueRen", "确认(&C)"}, std::pair{"TCBaoCun", "退出时保存设置(&S)"}}) {
        QAction* a = add(options, QString::fromLatin1(name), QString::fromUtf8(caption), &StaffManagerWindow::optionMessage);
        a->setCheckable(true);
        a->setChecked(true);
        // The items only say that the system fixes them: their marks stay.
        connect(a, &QAction::toggled, a, [a] { a->setChecked(true); });
    }

    splitter_ = new QSplitter(Qt::Vertical, this);
    // px truncates, so a bar below 15 twips would get width 0; the maximum keeps at least one
    // pixel to drag.
    splitter_->setHandleWidth(std::max(1, px(kStaffBarHeight)));
    splitter_->setChildrenCollapsible(false);
    // Column 0 holds the key in both lists: the handlers below pass its text to selectStaff or
    // selectGroup.
    lists_[0] = makeList({QStringLiteral("职员编号"), QStringLiteral("全名"), QStringLiteral("描述")}, splitter_);
    lists_[1] = makeList({QStringLiteral("组"), QStringLiteral("描述")}, splitter_);
    lists_[0]->setObjectName(QStringLiteral("StaffList"));
    lists_[1]->setObjectName(QStringLiteral("GroupList"));
    // The bar's limits: the staff list at least 300 twips high, the bar's top at most the
    // window's height less 1200 twips.
    lists_[0]->setMinimumHeight(px(300));
    lists_[1]->setMinimumHeight(px(1200 - 700 - kStaffBarHeight));
    splitter_->addWidget(lists_[0]);
    splitter_->addWidget(lists_[1]);
    // The two heights and the bar add up to 5790 twips, the height given to resize above.
    splitter_->setSizes({px(kStaffBarTopAtOpening), px(5790 - kStaffBarTopAtOpening - kStaffBarHeight)});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(splitter_);

    for (int i = 0; i < 2; ++i) {
        QTreeWidget* list = lists_[i];
        // The handler passes the row's text rather than its position, so it does not depend on the
        // order shown. The selection is stored first, then clickList makes this list the current
        // one.
        connect(list, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem* item) {
            if (i == 0) model_.selectStaff(item->text(0));
            else model_.selectGroup(item->text(0));
            model_.clickList(i);
        });
        // Selects the row itself instead of relying on an earlier click, because showProperties
        // reads both the current list and the selection from the model.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, i](QTreeWidgetItem* item) {
            if (i == 0) model_.selectStaff(item->text(0));
            else model_.selectGroup(item->text(0));
            model_.clickList(i);
            showProperties();
        });
        // The position is given in the viewport's coordinates, so the viewport maps it to the
        // screen. Both lists open the same menu, and its commands act on the model's selection.
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { staffMenu_->popup(list->viewport()->mapToGlobal(at)); });
        connect(list->header(), &QHeaderView::sectionClicked, list,
                [list](int column) { list->sortItems(column, Qt::AscendingOrder); });
    }
    // Moving the bar changes the staff list's height without resizing the window, and that height
    // is an input of the column layout.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { layoutColumns(); });
    connect(&model_, &StaffManagerModel::listsChanged, this, &StaffManagerWindow::fillLists);
    connect(&model_, &StaffManagerModel::enablingChanged, this, &StaffManagerWindow::applyEnabling);

    // Must come after the connections, or fillLists would miss the signal for the first contents.
    // The commands are then set once directly, so their state does not depend on a signal.
    model_.refill();
    applyEnabling();
}

// Rebuilds both lists from the model; clear deletes the old items, so no item pointer may be kept
// across a call.
void StaffManagerWindow::fillLists() {
    lists_[0]->clear();
    for (const StaffListRow& row : model_.staff())
        new QTreeWidgetItem(lists_[0], {row.number, row.fullName, row.description});
    lists_[1]->clear();
    for (const GroupListRow& row : model_.groups()) new QTreeWidgetItem(lists_[1], {row.name, row.description});
    // After a rename the renamed member stays selected.
    if (!model_.selectedStaff().isEmpty()) {
        // Matches the whole text of column 0 including case, so numbers that differ only in case
        // stay apart. Making the row current emits no itemClicked and leaves the model alone; if
        // the number is gone, no row is chosen.
        const auto found = lists_[0]->findItems(model_.selectedStaff(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty()) lists_[0]->setCurrentItem(found.first());
    }
}

// Just these four commands follow the model's state; the other menu entries are left as they are.
void StaffManagerWindow::applyEnabling() {
    for (auto [name, command] : {std::pair{"Copy", StaffCommand::Copy}, std::pair{"Del", StaffCommand::Delete},
                                 std::pair{"Ren", StaffCommand::Rename}, std::pair{"OptionS", StaffCommand::Properties}})
        actions_.value(QString::fromLatin1(name))->setEnabled(model_.isEnabled(command));
}

void StaffManagerWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutColumns();
}

// Turns pixels into twips for staffManagerLayout and its answer back: a width of 3000 twips
// becomes 200 pixels. The leading columns are inputs and keep the width the user gave them; only
// the last column of each list is set.
void StaffManagerWindow::layoutColumns() {
    const int outerWidth = frameGeometry().width() * 15;
    const int outerHeight = frameGeometry().height() * 15;
    const StaffManagerLayout l =
        staffManagerLayout(outerWidth, outerHeight, lists_[0]->height() * 15, lists_[0]->columnWidth(0) * 15,
                           lists_[0]->columnWidth(1) * 15, lists_[1]->columnWidth(0) * 15);
    // When the layout calls for no change, the present widths stay.
    if (!l.columnsResized) return;
    lists_[0]->setColumnWidth(2, px(l.staffDescriptionWidth));
    lists_[1]->setColumnWidth(1, px(l.groupDescriptionWidth));
}

void StaffManagerWindow::optionMessage() {
    platform::MsgBox(QStringLiteral("此项被系统设为默认值。"), platform::vbInformation, kStaffManagerTitle);
}

// The logged-on user's number goes into the form besides the mode; the empty string stands where
// the other modes pass the selected number.
void StaffManagerWindow::newStaff() {
    auto form = openStaffForm(model_.business(), StaffDialogMode::NewStaff, QString(), state_.userNumber);
    StaffPropertiesDialog dialog(model_.business(), *form, this);
    if (dialog.exec() == QDialog::Accepted) model_.refill();
}

// Unlike the staff dialog, the group dialog needs the settings database as well. Cancelling leaves
// the lists untouched.
void StaffManagerWindow::newGroup() {
    auto form = openGroupForm(model_.business(), GroupDialogMode::NewGroup, QString());
    GroupDialog dialog(model_.business(), settings_, *form, this);
    if (dialog.exec() == QDialog::Accepted) model_.refill();
}

// The current list decides between copying a staff member and copying a group. Both paths open a
// form filled from the selection and refill only after the dialog is accepted.
void StaffManagerWindow::copySelected() {
    if (model_.currentList() == 0) {
        auto form = openStaffForm(model_.business(), StaffDialogMode::CopyStaff, model_.selectedStaff(),
                                  state_.userNumber);
        // No form means there is nothing to copy, and the command ends without a dialog.
        if (!form) return;
        StaffPropertiesDialog dialog(model_.business(), *form, this);
        if (dialog.exec() == QDialog::Accepted) model_.refill();
    } else {
        auto form = openGroupForm(model_.business(), GroupDialogMode::CopyGroup, model_.selectedGroup());
        if (!form) return;
        GroupDialog dialog(model_.business(), settings_, *form, this);
        if (dialog.exec() == QDialog::Accepted) model_.refill();
    }
}

// The model does the whole deletion; the window adds no refill of its own.
void StaffManagerWindow::deleteSelected() { model_.deleteSelected(); }

// Serves both the menu and a double click. The form's mode is all that sets it apart from
// copySelected.
void StaffManagerWindow::showProperties() {
    if (model_.currentList() == 0) {
        auto form = openStaffForm(model_.business(), StaffDialogMode::StaffProperties, model_.selectedStaff(),
                                  state_.userNumber);
        if (!form) return;
        StaffPropertiesDialog dialog(model_.business(), *form, this);
        if (dialog.exec() == QDialog::Accepted) model_.refill();
    } else {
        auto form = openGroupForm(model_.business(), GroupDialogMode::GroupProperties, model_.selectedGroup());
        if (!form) return;
        GroupDialog dialog(model_.business(), settings_, *form, this);
        if (dialog.exec() == QDialog::Accepted) model_.refill();
    }
}

void StaffManagerWindow::showAccountRules() {
    const QString number = model_.selectedStaff();
    // When no rules can be loaded, the dialog starts from a default AccountRules. No refill
    // follows, since the lists show only number, name and description.
    auto rules = loadAccountRules(model_.business(), number);
    AccountRulesDialog dialog(model_.business(), number, rules.value_or(AccountRules{}), this);
    dialog.exec();
}

void StaffManagerWindow::renameSelected() {
    // Groups have no rename here, so the command needs the staff list to be current and a member
    // selected.
    if (model_.currentList() != 0 || model_.selectedStaff().isEmpty()) return;
    // userNumber is passed by reference, so renaming the logged-on user also updates the
    // application's state.
    RenameDialog dialog(model_.business(), model_.selectedStaff(), state_.userNumber, this);
    // The dialog has already stored the new number; the model is told it so that the selection can
    // follow the renamed row.
    if (dialog.exec() == QDialog::Accepted) model_.renameSelectedStaff(dialog.renamed());
}

// Acts on the selected staff member even while the group list is current. The dialog saves the
// flags itself and the lists do not show them, so its result is not needed.
void StaffManagerWindow::showAudit() {
    AuditDialog dialog(model_.business(), model_.selectedStaff(), this);
    dialog.exec();
}

// exec returns only when the window is closed, so the references passed in need to last just for
// this call.
void StaffManagerWindow::showModal(dao::Database& business, dao::Database& settings, AppState& state,
                                   QWidget* owner, DepartmentTaskView* departmentTask) {
    StaffManagerWindow window(business, settings, state, owner, departmentTask);
    window.exec();
}

}  // namespace biz
