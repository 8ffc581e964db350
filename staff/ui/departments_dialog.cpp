/*
 * Presents one staff member's departments as two lists, side 0 for all departments and side 1 for
 * the chosen ones. Clicks and buttons only change the StaffDepartments model, whose changed signal
 * makes showLists rebuild both lists. The choice is handed over by apply() on "确定" alone.
 */
#include "staff/ui/departments_dialog.h"

#include <QGridLayout>
#include <functional>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace biz {

DepartmentsDialog::DepartmentsDialog(dao::Database& business, const QString& number, QWidget* parent)
    : QDialog(parent), model_(business, number) {
    setObjectName(QStringLiteral("DepartmentsDialog"));
    setWindowTitle(QStringLiteral("所属部门"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("所有部门:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("选择的部门:"), this), 0, 2);
    auto* moves = new QVBoxLayout;
    // The argument is the side a department leaves: ">" moves from side 0, "<" from side 1.
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {">", [this] { model_.moveOne(0); }}, {">>", [this] { model_.moveAll(0); }},
        {"<", [this] { model_.moveOne(1); }}, {"<<", [this] { model_.moveAll(1); }}};
    for (const auto& [caption, act] : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, act);
        moves->addWidget(b);
    }
    for (int side = 0; side < 2; ++side) {
        lists_[side] = new QListWidget(this);
        // Sides 0 and 1 go to columns 0 and 2, leaving column 1 for the move buttons.
        grid->addWidget(lists_[side], 1, side * 2);
        connect(lists_[side], &QListWidget::itemClicked, this,
                [this, side](QListWidgetItem* item) { model_.select(side, lists_[side]->row(item)); });
        connect(lists_[side], &QListWidget::itemDoubleClicked, this, [this, side](QListWidgetItem* item) {
            // The row is read first, because a rebuild on changed deletes the item.
            model_.select(side, lists_[side]->row(item));
            model_.moveOne(side);
        });
    }
    grid->addLayout(moves, 1, 1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    grid->addWidget(ok, 2, 2, Qt::AlignRight);
    grid->addWidget(cancel, 3, 2, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, [this] {
        model_.apply();
        answered_ = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        answered_ = true;
        reject();
    });
    connect(&model_, &StaffDepartments::changed, this, &DepartmentsDialog::showLists);
    showLists();
}

// Rows must keep the model's order, since select() receives bare row numbers. Setting the current
// row does not emit itemClicked, so this does not call back into the model.
void DepartmentsDialog::showLists() {
    for (int side = 0; side < 2; ++side) {
        QListWidget* list = lists_[side];
        list->clear();
        for (const DepartmentEntry& d : model_.list(side)) list->addItem(d.name);
        list->setCurrentRow(model_.selected(side));
    }
}

}  // namespace biz
