/*
 * Runs two modal dialogs that each hold a settings model, pass the user's clicks to it and redraw
 * their controls from it. In the report dialog, picking a name or switching the radio button loads
 * a row into the model, and the arrow buttons change the model before the lists are filled again.
 * Confirming saves the model, while cancelling discards it. The receipt dialog, opened from the
 * report dialog, changes its model's lists at once but copies its combo boxes in only before a
 * load or a save, and it saves on closing.
 */
#include "printing/ui/print_settings_dialogs.h"

#include "platform/platform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>

namespace biz {

namespace {

// The button shows only an icon, so the tip doubles as the name screen readers announce. The
// parent owns the button.
QPushButton* smallButton(QWidget* parent, QStyle::StandardPixmap picture, const QString& tip) {
    auto* b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setFixedSize(26, 26);
    return b;
}

// Signals stay blocked while the rows are replaced, so handlers of currentRowChanged don't run;
// callers that need their effect must bring it about themselves. A `current` outside the list,
// such as -1, leaves no row current.
void fillList(QListWidget* list, const QStringList& items, int current) {
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
    if (current >= 0 && current < list->count()) list->setCurrentRow(current);
}

}  // namespace

// ---------------------------------------------------------------- 报表设置

PrintOption::PrintOption(const DataSession& data, QWidget* parent)
    : QDialog(parent), data_(data), settings_(data) {
    setWindowTitle(QStringLiteral("报表设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    const char* options[] = {"报表标头", "报表明细字段"};
    for (int i = 0; i < 2; ++i) {
        parts_[i] = new QRadioButton(QString::fromUtf8(options[i]), this);
        names_[i] = new QComboBox(this);
        names_[i]->setEditable(true);
        names_[i]->setAccessibleName(QString::fromUtf8(options[i]));
        grid->addWidget(parts_[i], i, 0);
        grid->addWidget(names_[i], i, 1, 1, 3);
    }
    // Checked before the toggled handlers are connected below, so opening the dialog loads
    // nothing. That is also why the second name box is disabled by hand here.
    parts_[0]->setChecked(true);
    names_[1]->setEnabled(false);
    names_[0]->addItems(ReportFieldSettings::headerNames(data));
    names_[1]->addItems(ReportFieldSettings::lineNames(data));
    // Filling an empty combo box makes its first item current; -1 clears that, so no name looks
    // chosen before the user picks one.
    names_[0]->setCurrentIndex(-1);
    names_[1]->setCurrentIndex(-1);

    grid->addWidget(new QLabel(QStringLiteral("所有项目:"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("选择的项目:"), this), 2, 2);
    allFields_ = new QListWidget(this);
    selectedFields_ = new QListWidget(this);
    allFields_->setAccessibleName(QStringLiteral("所有项目"));
    selectedFields_->setAccessibleName(QStringLiteral("选择的项目"));
    grid->addWidget(allFields_, 3, 0);
    grid->addWidget(selectedFields_, 3, 2);
    auto* moves = new QVBoxLayout;
    addOne_ = new QPushButton(QStringLiteral(">"), this);
    addAll_ = new QPushButton(QStringLiteral(">>"), this);
    removeOne_ = new QPushButton(QStringLiteral("<"), this);
    removeAll_ = new QPushButton(QStringLiteral("<<"), this);
    for (QPushButton* b : {addOne_, addAll_, removeOne_, removeAll_}) moves->addWidget(b);
    moves->addStretch();
    grid->addLayout(moves, 3, 1);
    auto* order = new QVBoxLayout;
    up_ = smallButton(this, QStyle::SP_ArrowUp, QStringLiteral("上移"));
    down_ = smallButton(this, QStyle::SP_ArrowDown, QStringLiteral("下移"));
    order->addWidget(up_);
    order->addWidget(down_);
    order->addStretch();
    grid->addLayout(order, 3, 3);
    auto* bottom = new QHBoxLayout;
    const char* captions[] = {"确定", "取消", "微打设置"};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        // Keeps Enter, for instance after typing in a name box, from pressing one of these three
        // buttons.
        buttons_[i]->setAutoDefault(false);
        bottom->addWidget(buttons_[i]);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    grid->addLayout(bottom, 4, 0, 1, 4);
    setFixedSize(sizeHint().expandedTo(QSize(460, 380)));

    for (int i = 0; i < 2; ++i) {
        connect(names_[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
        // Switching the choice emits toggled twice, once for the button going off and once for the
        // one going on; only the latter may load.
        connect(parts_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) option1Click(i);
        });
    }
    // Builds a click handler from a model method: the model does the move, then both lists are
    // redrawn from it. The returned lambda copies `move`, since it outlives this call.
    const auto act = [this](void (ReportFieldSettings::*move)()) {
        return [this, move] {
            (settings_.*move)();
            showLists();
        };
    };
    connect(addOne_, &QPushButton::clicked, this, act(&ReportFieldSettings::moveRight));
    connect(addAll_, &QPushButton::clicked, this, act(&ReportFieldSettings::moveAllRight));
    connect(removeOne_, &QPushButton::clicked, this, act(&ReportFieldSettings::moveLeft));
    connect(removeAll_, &QPushButton::clicked, this, act(&ReportFieldSettings::moveAllLeft));
    connect(up_, &QPushButton::clicked, this, act(&ReportFieldSettings::moveUp));
    connect(down_, &QPushButton::clicked, this, act(&ReportFieldSettings::moveDown));
    // The press that begins a double click has already made the item current, and so told the
    // model its row, before this handler moves it.
    connect(allFields_, &QListWidget::itemDoubleClicked, this, act(&ReportFieldSettings::moveRight));
    connect(selectedFields_, &QListWidget::itemDoubleClicked, this, act(&ReportFieldSettings::moveLeft));
    // Rows the user selects go to the model, which needs them to know what the arrow buttons act
    // on. Changes made while showLists() fills the lists came from the model and must not be sent
    // back.
    connect(allFields_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_) settings_.setAvailableCurrent(row);
    });
    connect(selectedFields_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_) settings_.setChosenCurrent(row);
    });
}

void PrintOption::showLists() {
    // Restores the earlier value on leaving the method, by whatever path.
    const QScopedValueRollback<bool> filling(showing_, true);
    const auto texts = [](const QList<ReportFieldSettings::Entry>& entries) {
        QStringList out;
        for (const auto& e : entries) out << e.text;
        return out;
    };
    fillList(allFields_, texts(settings_.available()), settings_.availableCurrent());
    fillList(selectedFields_, texts(settings_.chosen()), settings_.chosenCurrent());
}

void PrintOption::Combo1_Click(int index) {
    settings_.load(index == 0 ? ReportFieldSettings::Header : ReportFieldSettings::Lines, names_[index]->currentText());
    showLists();
}

// Only the name box of the chosen part stays usable. Its row is loaded at once, with an empty name
// if nothing has been picked or typed there yet.
void PrintOption::option1Click(int index) {
    names_[0]->setEnabled(index == 0);
    names_[1]->setEnabled(index == 1);
    Combo1_Click(index);
}

// The index follows the order of the captions in the constructor: 0 confirms, 1 cancels, 2 opens
// the receipt settings.
void PrintOption::Command1_Click(int index) {
    switch (index) {
    case 0:
        settings_.save();
        showLists();
        accept();
        break;
    case 1:
        reject();
        break;
    case 2: {
        // This dialog has its own model and saves when it closes, whichever button is pressed here
        // afterwards.
        PrintOption_1 receipt(data_, this);
        receipt.exec();
        break;
    }
    }
}

// The discard sits here rather than in the button handler because Esc and the close box also end
// in reject().
void PrintOption::reject() {
    // Cancelled: the lists on screen are not saved (what earlier switches saved stays).
    settings_.discard();
    QDialog::reject();
}

// Blocks until the dialog closes. The dialog keeps a reference to `data`, which must stay alive
// that long.
void PrintOption::showModal(const DataSession& data, QWidget* owner) {
    PrintOption dialog(data, owner);
    dialog.exec();
}

// ---------------------------------------------------------------- 微打设置

PrintOption_1::PrintOption_1(const DataSession& data, QWidget* parent) : QDialog(parent), settings_(data) {
    setWindowTitle(QStringLiteral("微打设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 5; ++i) {
        choices_[i] = new QComboBox(this);
        // Box 3, the kind, can only be picked from, as its text is looked up by name; the others
        // also take free text.
        choices_[i]->setEditable(i != 3);
    }
    choices_[3]->setAccessibleName(QStringLiteral("模块"));
    auto* kindLabel = new QLabel(QStringLiteral("模块："), this);
    kindLabel->setBuddy(choices_[3]);
    grid->addWidget(kindLabel, 0, 0);
    grid->addWidget(choices_[3], 0, 1);
    // Builds one list with its four buttons; index 0 is the header, 1 the footer. It may capture
    // by reference because it runs only inside the constructor, but the handlers it connects
    // outlive it and so copy `index`.
    const auto listWithButtons = [&](int index, int row, const QString& caption) {
        lists_[index] = new QListWidget(this);
        lists_[index]->setAccessibleName(caption);
        lists_[index]->setDragDropMode(QAbstractItemView::InternalMove);
        add_[index] = smallButton(this, QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
        remove_[index] = smallButton(this, QStyle::SP_TrashIcon, QStringLiteral("删除"));
        up_[index] = smallButton(this, QStyle::SP_ArrowUp, QStringLiteral("上移"));
        down_[index] = smallButton(this, QStyle::SP_ArrowDown, QStringLiteral("下移"));
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {add_[index], remove_[index], up_[index], down_[index]}) buttons->addWidget(b);
        buttons->addStretch();
        grid->addWidget(lists_[index], row, 0, 1, 2);
        grid->addLayout(buttons, row, 2);
        // The list is still empty and no row change has been signalled, so the buttons that need a
        // current row are switched off by hand.
        for (QPushButton* b : {remove_[index], up_[index], down_[index]}) b->setEnabled(false);
        connect(add_[index], &QPushButton::clicked, this, [this, index] { cmdAdd_Click(index); });
        connect(remove_[index], &QPushButton::clicked, this, [this, index] { cmdDelete_Click(index); });
        connect(up_[index], &QPushButton::clicked, this, [this, index] { cmdUp_Click(index); });
        connect(down_[index], &QPushButton::clicked, this, [this, index] { cmdDown_Click(index); });
        connect(lists_[index], &QListWidget::currentRowChanged, this, [this, index] { SetListButtons(index); });
        // A drop reorders the list; the model takes the new order.
        connect(lists_[index]->model(), &QAbstractItemModel::rowsMoved, this, [this, index] {
            // The widget has already been reordered, so its rows are read back in full: dragging C
            // to the top of A, B, C stores C, A, B.
            QStringList items;
            for (int r = 0; r < lists_[index]->count(); ++r) items << lists_[index]->item(r)->text();
            listOf(index) = items;
            SetListButtons(index);
        });
    };
    grid->addWidget(new QLabel(QStringLiteral("标头："), this), 1, 0);
    listWithButtons(0, 2, QStringLiteral("标头"));
    grid->addWidget(new QLabel(QStringLiteral("明细："), this), 3, 0);
    const char* columnNames[] = {"第一列", "第二列", "第三列"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(columnNames[i]) + QStringLiteral("："), this);
        label->setBuddy(choices_[i]);
        grid->addWidget(label, 4 + i, 0);
        grid->addWidget(choices_[i], 4 + i, 1, 1, 2);
    }
    auto* footerLabel = new QLabel(QStringLiteral("尾注："), this);
    footerLabel->setBuddy(choices_[4]);
    grid->addWidget(footerLabel, 7, 0);
    grid->addWidget(choices_[4], 8, 0, 1, 2);
    listWithButtons(1, 9, QStringLiteral("尾注"));
    auto* portLabel = new QLabel(QStringLiteral("端口："), this);
    grid->addWidget(portLabel, 10, 0);
    port_ = new QComboBox(this);
    portLabel->setBuddy(port_);
    port_->setAccessibleName(QStringLiteral("端口"));
    port_->addItems(ReceiptLayoutSettings::ports());
    port_->setCurrentIndex(-1);
    grid->addWidget(port_, 10, 1);

    {
        const QSignalBlocker block(choices_[3]);
        choices_[3]->addItems(ReceiptLayoutSettings::kinds(data));
        choices_[3]->setCurrentIndex(-1);
    }
    connect(choices_[3], &QComboBox::activated, this, [this] { Combo1_Click(3); });
    choices_[2]->setFocus();
}

// Returns the model's own list, so callers edit the settings in place.
QStringList& PrintOption_1::listOf(int index) { return index == 0 ? settings_.headerTexts : settings_.footer; }

// Only the column boxes and the port need collecting, since edits to the two lists reach the model
// as they happen.
void PrintOption_1::takeBoxes() {
    for (int i = 0; i < 3; ++i) settings_.columns[i] = choices_[i]->currentText();
    settings_.port = port_->currentText();
}

void PrintOption_1::Combo1_Click(int index) {
    if (index != 3 || choices_[3]->currentText().isEmpty()) return;
    // The kinds offered are the names of settings rows; a row named after no kind has no layout
    // to show.
    const TaskKind* kind = findTaskKind(choices_[3]->currentText());
    if (!kind) return;
    // The boxes still show the previous kind. Taken after load(), their text would overwrite the
    // columns and port just loaded.
    takeBoxes();
    settings_.load(*kind);
    showKind();
}

void PrintOption_1::showKind() {
    showList(0, settings_.headerTexts.isEmpty() ? -1 : 0);
    showList(1, settings_.footer.isEmpty() ? -1 : 0);
    for (int i = 0; i < 3; ++i) {
        choices_[i]->clear();
        choices_[i]->addItems(settings_.columnChoices());
        // Drops the first choice that addItems() made current, so the box shows the column text
        // held in the settings, which need not be among the choices.
        choices_[i]->setCurrentIndex(-1);
        choices_[i]->setEditText(settings_.columns[i]);
    }
    choices_[4]->clear();
    choices_[4]->addItems(settings_.footerChoices());
    choices_[4]->setCurrentIndex(-1);
    // This box only offers a field to add to the footer, so it starts empty for each kind.
    choices_[4]->setEditText(QString());
    const int port = port_->findText(settings_.port);
    port_->setCurrentIndex(port);
    if (port < 0) port_->setEditText(settings_.port);
}

void PrintOption_1::showList(int index, int current) {
    fillList(lists_[index], listOf(index), current);
    // fillList() blocks the signal that would otherwise update the buttons.
    SetListButtons(index);
}

// With three rows, row 0 allows down and delete, row 2 allows up and delete; with no current row
// (-1) all three are off.
void PrintOption_1::SetListButtons(int index) {
    const int k = lists_[index]->currentRow();
    const int count = lists_[index]->count();
    up_[index]->setEnabled(k > 0);
    down_[index]->setEnabled(k >= 0 && k < count - 1);
    remove_[index]->setEnabled(k >= 0);
}

void PrintOption_1::cmdAdd_Click(int index) {
    // Until a kind has been loaded there is no layout to add to.
    if (settings_.kind().isEmpty()) return;
    QString text;
    // A header text is typed into a prompt, and an empty answer adds nothing. A footer field comes
    // from its combo box, which is emptied once the text is taken.
    if (index == 0) {
        text = platform::InputBox(QStringLiteral("输入要添加的新项目："));
        if (text.isEmpty()) return;
    } else {
        text = choices_[4]->currentText();
        if (text.trimmed().isEmpty()) return;
        choices_[4]->setCurrentIndex(-1);
        choices_[4]->setEditText(QString());
    }
    listOf(index) << text;
    // The new entry is last and becomes current: with four entries after adding, row 3.
    showList(index, int(listOf(index).size()) - 1);
}

void PrintOption_1::cmdDelete_Click(int index) {
    const int k = lists_[index]->currentRow();
    if (k < 0 || k >= listOf(index).size()) return;
    if (platform::MsgBox(QStringLiteral("删除 '") + listOf(index).at(k) + QStringLiteral("'?"),
                         platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
        return;
    listOf(index).removeAt(k);
    // The row that moves up into the gap becomes current, or the new last one: deleting row 2 of
    // three gives min(2, 1) = 1. Deleting the sole entry gives -1, no current row.
    showList(index, std::min(k, int(listOf(index).size()) - 1));
}

void PrintOption_1::cmdUp_Click(int index) {
    const int k = lists_[index]->currentRow();
    // The model decides whether the move is possible; the list is redrawn, with the selection
    // following the entry, only if it moved.
    if (settings_.moveUp(index, k)) showList(index, k - 1);
}

void PrintOption_1::cmdDown_Click(int index) {
    const int k = lists_[index]->currentRow();
    if (settings_.moveDown(index, k)) showList(index, k + 1);
}

// accept() and reject() both end here, which makes it the one place to save. `saved_` keeps a
// repeated call from saving again.
void PrintOption_1::done(int result) {
    // However the dialog goes (close box, Esc), what it shows is kept.
    if (!saved_) {
        saved_ = true;
        // Must come before save(), or the last edits to the columns and port would be missing from
        // what is stored.
        takeBoxes();
        settings_.save();
    }
    QDialog::done(result);
}

}  // namespace biz
