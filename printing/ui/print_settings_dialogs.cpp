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

QPushButton* smallButton(QWidget* parent, QStyle::StandardPixmap picture, const QString& tip) {
    auto* b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setFixedSize(26, 26);
    return b;
}

void fillList(QListWidget* list, const QStringList& items, int current) {
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
    if (current >= 0 && current < list->count()) list->setCurrentRow(current);
}

}  // namespace

// ---------------------------------------------------------------- 报表设置

PrintOption::PrintOption(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("报表设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    const char* options[] = {"报表标头", "报表明细字段"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(options[i]), this);
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setEditable(true);
        Combo1[i]->setAccessibleName(QString::fromUtf8(options[i]));
        grid->addWidget(Option1[i], i, 0);
        grid->addWidget(Combo1[i], i, 1, 1, 3);
    }
    Option1[0]->setChecked(true);
    Combo1[1]->setEnabled(false);
    Combo1[0]->addItems(ReportFieldSettings::headerNames());
    Combo1[1]->addItems(ReportFieldSettings::lineNames());
    Combo1[0]->setCurrentIndex(-1);
    Combo1[1]->setCurrentIndex(-1);

    grid->addWidget(new QLabel(QStringLiteral("所有项目:"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("选择的项目:"), this), 2, 2);
    lstAll = new QListWidget(this);
    lstSelected = new QListWidget(this);
    lstAll->setAccessibleName(QStringLiteral("所有项目"));
    lstSelected->setAccessibleName(QStringLiteral("选择的项目"));
    grid->addWidget(lstAll, 3, 0);
    grid->addWidget(lstSelected, 3, 2);
    auto* moves = new QVBoxLayout;
    cmdRightOne = new QPushButton(QStringLiteral(">"), this);
    cmdRightAll = new QPushButton(QStringLiteral(">>"), this);
    cmdLeftOne = new QPushButton(QStringLiteral("<"), this);
    cmdLeftAll = new QPushButton(QStringLiteral("<<"), this);
    for (QPushButton* b : {cmdRightOne, cmdRightAll, cmdLeftOne, cmdLeftAll}) moves->addWidget(b);
    moves->addStretch();
    grid->addLayout(moves, 3, 1);
    auto* order = new QVBoxLayout;
    cmdUp = smallButton(this, QStyle::SP_ArrowUp, QStringLiteral("上移"));
    cmdDown = smallButton(this, QStyle::SP_ArrowDown, QStringLiteral("下移"));
    order->addWidget(cmdUp);
    order->addWidget(cmdDown);
    order->addStretch();
    grid->addLayout(order, 3, 3);
    auto* bottom = new QHBoxLayout;
    const char* captions[] = {"确定", "取消", "微打设置"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[i]->setAutoDefault(false);
        bottom->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    grid->addLayout(bottom, 4, 0, 1, 4);
    setFixedSize(sizeHint().expandedTo(QSize(460, 380)));

    for (int i = 0; i < 2; ++i) {
        connect(Combo1[i], &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) option1Click(i);
        });
    }
    const auto act = [this](void (ReportFieldSettings::*move)()) {
        return [this, move] {
            (settings_.*move)();
            showLists();
        };
    };
    connect(cmdRightOne, &QPushButton::clicked, this, act(&ReportFieldSettings::moveRight));
    connect(cmdRightAll, &QPushButton::clicked, this, act(&ReportFieldSettings::moveAllRight));
    connect(cmdLeftOne, &QPushButton::clicked, this, act(&ReportFieldSettings::moveLeft));
    connect(cmdLeftAll, &QPushButton::clicked, this, act(&ReportFieldSettings::moveAllLeft));
    connect(cmdUp, &QPushButton::clicked, this, act(&ReportFieldSettings::moveUp));
    connect(cmdDown, &QPushButton::clicked, this, act(&ReportFieldSettings::moveDown));
    connect(lstAll, &QListWidget::itemDoubleClicked, this, act(&ReportFieldSettings::moveRight));
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, act(&ReportFieldSettings::moveLeft));
    connect(lstAll, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_) settings_.setAvailableCurrent(row);
    });
    connect(lstSelected, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_) settings_.setChosenCurrent(row);
    });
}

void PrintOption::showLists() {
    const QScopedValueRollback<bool> filling(showing_, true);
    const auto texts = [](const QList<ReportFieldSettings::Entry>& entries) {
        QStringList out;
        for (const auto& e : entries) out << e.text;
        return out;
    };
    fillList(lstAll, texts(settings_.available()), settings_.availableCurrent());
    fillList(lstSelected, texts(settings_.chosen()), settings_.chosenCurrent());
}

void PrintOption::Combo1_Click(int index) {
    settings_.load(index == 0 ? ReportFieldSettings::Header : ReportFieldSettings::Lines, Combo1[index]->currentText());
    showLists();
}

void PrintOption::option1Click(int index) {
    Combo1[0]->setEnabled(index == 0);
    Combo1[1]->setEnabled(index == 1);
    Combo1_Click(index);
}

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
        PrintOption_1 receipt(this);
        receipt.exec();
        break;
    }
    }
}

void PrintOption::reject() {
    // Cancelled: the lists on screen are not saved (what earlier switches saved stays).
    settings_.discard();
    QDialog::reject();
}

void PrintOption::showModal(QWidget* owner) {
    PrintOption dialog(owner);
    dialog.exec();
}

// ---------------------------------------------------------------- 微打设置

PrintOption_1::PrintOption_1(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("微打设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 5; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setEditable(i != 3);
    }
    Combo1[3]->setAccessibleName(QStringLiteral("模块"));
    auto* kindLabel = new QLabel(QStringLiteral("模块："), this);
    kindLabel->setBuddy(Combo1[3]);
    grid->addWidget(kindLabel, 0, 0);
    grid->addWidget(Combo1[3], 0, 1);
    const auto listWithButtons = [&](int index, int row, const QString& caption) {
        lstItems[index] = new QListWidget(this);
        lstItems[index]->setAccessibleName(caption);
        lstItems[index]->setDragDropMode(QAbstractItemView::InternalMove);
        cmdAdd[index] = smallButton(this, QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
        cmdDelete[index] = smallButton(this, QStyle::SP_TrashIcon, QStringLiteral("删除"));
        cmdUp[index] = smallButton(this, QStyle::SP_ArrowUp, QStringLiteral("上移"));
        cmdDown[index] = smallButton(this, QStyle::SP_ArrowDown, QStringLiteral("下移"));
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {cmdAdd[index], cmdDelete[index], cmdUp[index], cmdDown[index]}) buttons->addWidget(b);
        buttons->addStretch();
        grid->addWidget(lstItems[index], row, 0, 1, 2);
        grid->addLayout(buttons, row, 2);
        for (QPushButton* b : {cmdDelete[index], cmdUp[index], cmdDown[index]}) b->setEnabled(false);
        connect(cmdAdd[index], &QPushButton::clicked, this, [this, index] { cmdAdd_Click(index); });
        connect(cmdDelete[index], &QPushButton::clicked, this, [this, index] { cmdDelete_Click(index); });
        connect(cmdUp[index], &QPushButton::clicked, this, [this, index] { cmdUp_Click(index); });
        connect(cmdDown[index], &QPushButton::clicked, this, [this, index] { cmdDown_Click(index); });
        connect(lstItems[index], &QListWidget::currentRowChanged, this, [this, index] { SetListButtons(index); });
        // A drop reorders the list; the model takes the new order.
        connect(lstItems[index]->model(), &QAbstractItemModel::rowsMoved, this, [this, index] {
            QStringList items;
            for (int r = 0; r < lstItems[index]->count(); ++r) items << lstItems[index]->item(r)->text();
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
        label->setBuddy(Combo1[i]);
        grid->addWidget(label, 4 + i, 0);
        grid->addWidget(Combo1[i], 4 + i, 1, 1, 2);
    }
    auto* footerLabel = new QLabel(QStringLiteral("尾注："), this);
    footerLabel->setBuddy(Combo1[4]);
    grid->addWidget(footerLabel, 7, 0);
    grid->addWidget(Combo1[4], 8, 0, 1, 2);
    listWithButtons(1, 9, QStringLiteral("尾注"));
    auto* portLabel = new QLabel(QStringLiteral("端口："), this);
    grid->addWidget(portLabel, 10, 0);
    Combo2 = new QComboBox(this);
    portLabel->setBuddy(Combo2);
    Combo2->setAccessibleName(QStringLiteral("端口"));
    Combo2->addItems(ReceiptLayoutSettings::ports());
    Combo2->setCurrentIndex(-1);
    grid->addWidget(Combo2, 10, 1);

    {
        const QSignalBlocker block(Combo1[3]);
        Combo1[3]->addItems(ReceiptLayoutSettings::kinds());
        Combo1[3]->setCurrentIndex(-1);
    }
    connect(Combo1[3], &QComboBox::activated, this, [this] { Combo1_Click(3); });
    Combo1[2]->setFocus();
}

QStringList& PrintOption_1::listOf(int index) { return index == 0 ? settings_.headerTexts : settings_.footer; }

void PrintOption_1::takeBoxes() {
    for (int i = 0; i < 3; ++i) settings_.columns[i] = Combo1[i]->currentText();
    settings_.port = Combo2->currentText();
}

void PrintOption_1::Combo1_Click(int index) {
    if (index != 3 || Combo1[3]->currentText().isEmpty()) return;
    // The kinds offered are the names of settings rows; a row named after no kind has no layout
    // to show.
    const TaskKind* kind = findTaskKind(Combo1[3]->currentText());
    if (!kind) return;
    takeBoxes();
    settings_.load(*kind);
    showKind();
}

void PrintOption_1::showKind() {
    showList(0, settings_.headerTexts.isEmpty() ? -1 : 0);
    showList(1, settings_.footer.isEmpty() ? -1 : 0);
    for (int i = 0; i < 3; ++i) {
        Combo1[i]->clear();
        Combo1[i]->addItems(settings_.columnChoices());
        Combo1[i]->setCurrentIndex(-1);
        Combo1[i]->setEditText(settings_.columns[i]);
    }
    Combo1[4]->clear();
    Combo1[4]->addItems(settings_.footerChoices());
    Combo1[4]->setCurrentIndex(-1);
    Combo1[4]->setEditText(QString());
    const int port = Combo2->findText(settings_.port);
    Combo2->setCurrentIndex(port);
    if (port < 0) Combo2->setEditText(settings_.port);
}

void PrintOption_1::showList(int index, int current) {
    fillList(lstItems[index], listOf(index), current);
    SetListButtons(index);
}

void PrintOption_1::SetListButtons(int index) {
    const int k = lstItems[index]->currentRow();
    const int count = lstItems[index]->count();
    cmdUp[index]->setEnabled(k > 0);
    cmdDown[index]->setEnabled(k >= 0 && k < count - 1);
    cmdDelete[index]->setEnabled(k >= 0);
}

void PrintOption_1::cmdAdd_Click(int index) {
    if (settings_.kind().isEmpty()) return;
    QString text;
    if (index == 0) {
        text = platform::InputBox(QStringLiteral("输入要添加的新项目："));
        if (text.isEmpty()) return;
    } else {
        text = Combo1[4]->currentText();
        if (text.trimmed().isEmpty()) return;
        Combo1[4]->setCurrentIndex(-1);
        Combo1[4]->setEditText(QString());
    }
    listOf(index) << text;
    showList(index, int(listOf(index).size()) - 1);
}

void PrintOption_1::cmdDelete_Click(int index) {
    const int k = lstItems[index]->currentRow();
    if (k < 0 || k >= listOf(index).size()) return;
    if (platform::MsgBox(QStringLiteral("删除 '") + listOf(index).at(k) + QStringLiteral("'?"),
                         platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
        return;
    listOf(index).removeAt(k);
    showList(index, std::min(k, int(listOf(index).size()) - 1));
}

void PrintOption_1::cmdUp_Click(int index) {
    const int k = lstItems[index]->currentRow();
    if (settings_.moveUp(index, k)) showList(index, k - 1);
}

void PrintOption_1::cmdDown_Click(int index) {
    const int k = lstItems[index]->currentRow();
    if (settings_.moveDown(index, k)) showList(index, k + 1);
}

void PrintOption_1::done(int result) {
    // However the dialog goes (close box, Esc), what it shows is kept.
    if (!saved_) {
        saved_ = true;
        takeBoxes();
        settings_.save();
    }
    QDialog::done(result);
}

}  // namespace biz
