/*
 * Edits a staff group in GroupDialog, with RightsPickerDialog as the window for choosing its
 * rights from a catalogue. The picker gets the rights now listed, works on its own selection and
 * gives it back only when accepted. In GroupDialog the rights_ list holds the working state:
 * picking and removing change that list alone, and save() gathers it with the name and description
 * into a form for saveGroupForm.
 */
#include "staff/ui/group_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace biz {

RightsPickerDialog::RightsPickerDialog(const QStringList& catalogue, const QStringList& chosen, QWidget* parent)
    : QDialog(parent), picker_(chosen) {
    setObjectName(QStringLiteral("RightsPickerDialog"));
    setWindowTitle(QStringLiteral("添加组"));
    catalogue_ = new QListWidget(this);
    catalogue_->addItems(catalogue);
    chosen_ = new QListWidget(this);
    add_ = new QPushButton(QStringLiteral("添加(&A)"), this);
    // Off until a catalogue entry is clicked, so there is an entry to add.
    add_->setEnabled(false);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* remove = new QPushButton(QStringLiteral("删除(&D)"), this);
    for (QPushButton* b : {add_, ok, cancel, remove}) b->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("名称："), this), 0, 0);
    grid->addWidget(catalogue_, 1, 0);
    grid->addWidget(add_, 1, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("添加名称："), this), 2, 0);
    grid->addWidget(chosen_, 3, 0);
    auto* side = new QVBoxLayout;
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addWidget(remove);
    side->addStretch();
    grid->addLayout(side, 3, 1);
    connect(catalogue_, &QListWidget::itemClicked, add_, [this] { add_->setEnabled(true); });
    connect(catalogue_, &QListWidget::itemDoubleClicked, this, &RightsPickerDialog::addSelected);
    connect(add_, &QPushButton::clicked, this, &RightsPickerDialog::addSelected);
    connect(remove, &QPushButton::clicked, this, &RightsPickerDialog::removeSelected);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), chosen_);
    // Delete acts only while the chosen list itself has the focus; the catalogue does not react to
    // it.
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &RightsPickerDialog::removeSelected);
    showChosen();
}

// Serves both the button and a double-click. The list is redrawn only when picker_ reports that it
// took the name.
void RightsPickerDialog::addSelected() {
    QListWidgetItem* item = catalogue_->currentItem();
    if (!item) return;
    if (picker_.add(item->text())) showChosen();
}

// The row number goes straight to picker_, so chosen_ must show the names in the picker's order;
// showChosen keeps it so by rebuilding the whole list after each change.
void RightsPickerDialog::removeSelected() {
    const int row = chosen_->currentRow();
    if (row < 0) return;
    picker_.remove(row);
    showChosen();
}

void RightsPickerDialog::showChosen() {
    chosen_->clear();
    chosen_->addItems(picker_.chosen());
}

// form is moved into form_, so the body must read form_ and not the parameter. Its lock flags
// decide which fields can be edited.
GroupDialog::GroupDialog(dao::Database& business, dao::Database& settings, GroupForm form, QWidget* parent)
    : QDialog(parent), business_(business), settings_(settings), form_(std::move(form)) {
    setObjectName(QStringLiteral("GroupDialog"));
    const QString tag = QString::fromUtf8(groupModeTag(form_.mode));
    // Only the properties mode uses its tag as the title; the other modes share one title.
    setWindowTitle(form_.mode == GroupDialogMode::GroupProperties ? tag : QStringLiteral("新组"));
    name_ = new QLineEdit(form_.name, this);
    description_ = new QLineEdit(form_.description, this);
    rights_ = new QListWidget(this);
    rights_->addItems(form_.rights);
    members_ = new QListWidget(this);
    members_->addItems(form_.members);
    name_->setEnabled(!form_.nameLocked);
    description_->setEnabled(!form_.descriptionLocked);
    rights_->setEnabled(!form_.rightsLocked);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* add = new QPushButton(QStringLiteral("添加(&A)..."), this);
    remove_ = new QPushButton(QStringLiteral("删除(&R)"), this);
    for (QPushButton* b : {ok, cancel, add, remove_}) b->setAutoDefault(false);
    add->setEnabled(!form_.rightsLocked);
    // Turned on by a click in rights_. When the rights are locked that list is disabled and gets
    // neither clicks nor the Delete key, so removal stays off.
    remove_->setEnabled(false);

    auto* grid = new QGridLayout(this);
    const std::pair<const char*, QWidget*> rows[] = {
        {"组名(250)：", name_}, {"描述：", description_}, {"权限：", rights_}, {"成员：", members_}};
    // Each entry takes two rows: captions go to 0, 2, 4 and 6, boxes to 1, 3, 5 and 7. r ends at
    // 8, which the button column then uses as its row span.
    int r = 0;
    for (const auto& [label, box] : rows) {
        auto* l = new QLabel(QString::fromUtf8(label), this);
        l->setBuddy(box);
        grid->addWidget(l, r++, 0);
        grid->addWidget(box, r++, 0);
    }
    auto* side = new QVBoxLayout;
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addSpacing(40);
    side->addWidget(add);
    side->addWidget(remove_);
    side->addStretch();
    grid->addLayout(side, 0, 1, r, 1);

    connect(ok, &QPushButton::clicked, this, &GroupDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &GroupDialog::pickRights);
    connect(remove_, &QPushButton::clicked, this, &GroupDialog::removeRight);
    connect(rights_, &QListWidget::itemClicked, remove_, [this] { remove_->setEnabled(true); });
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), rights_);
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &GroupDialog::removeRight);
}

// Starts from a copy of form_, so the mode, the members and the locks pass through unchanged. When
// saveGroupForm returns false the dialog stays open with the user's entries intact.
void GroupDialog::save() {
    GroupForm f = form_;
    f.name = name_->text();
    f.description = description_->text();
    f.rights.clear();
    for (int i = 0; i < rights_->count(); ++i) f.rights << rights_->item(i)->text();
    if (saveGroupForm(business_, f)) accept();
}

// Hands over the rights as listed now, including changes not yet saved, rather than those in
// form_. Cancelling the picker leaves the list as it was.
void GroupDialog::pickRights() {
    QStringList current;
    for (int i = 0; i < rights_->count(); ++i) current << rights_->item(i)->text();
    RightsPickerDialog picker(rightsCatalogue(settings_), current, this);
    if (picker.exec() != QDialog::Accepted) return;
    rights_->clear();
    rights_->addItems(picker.chosen());
}

void GroupDialog::removeRight() {
    if (rights_->count() == 0 || !rights_->currentItem()) return;
    // takeItem gives up ownership of the item, so it must be deleted here. The group's stored
    // rights do not change until save().
    delete rights_->takeItem(rights_->currentRow());
}

}  // namespace biz
