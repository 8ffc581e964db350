/*
 * Shows a SettlementDialogModel and passes the user's actions back to it; the amounts, ticks and
 * posting live in the model. Typing, ticking and buttons call into the model, its changed signal
 * leads to refresh, and refresh writes the model's state into the widgets. The flag filling_
 * breaks the circle, so that values set by refresh are not taken for user input. Text still in the
 * boxes has to be handed over by takeBoxes before the model computes or settles, or the next
 * refresh would replace it with older values.
 */
#include "accounts/ui/settlement_dialog.h"

#include "accounts/settlement_dialog_model.h"
#include "schema/field_codes.h"
#include "workspace/task_kinds.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace biz::accounts {

namespace {

// 15 twips to a pixel at 96 dpi.
int px(int twips) { return twips / 15; }

// The field code becomes the object name, by which Probe::box finds the box again. The label takes
// the given column and the box the one after it, so each call uses two columns.
QLineEdit* labelled(const SettlementDialogModel& model, QGridLayout* grid, int row, int column, const QString& code) {
    auto* box = new QLineEdit;
    box->setObjectName(code);
    grid->addWidget(new QLabel(model.fieldCaption(code) + QStringLiteral("：")), row, column);
    grid->addWidget(box, row, column + 1);
    return box;
}

}  // namespace

SettlementDialog::SettlementDialog(SettlementDialogModel& model, QWidget* parent) : QWidget(parent, Qt::Window), model_(model) {
    setWindowTitle(kindName(TaskKindId::Settlement));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(px(9975), px(5775));

    auto* frame = new QGroupBox;
    auto* top = new QHBoxLayout(frame);
    auto* left = new QGridLayout;
    due_ = labelled(model_, left, 0, 0, field::amountDue);
    settled_ = labelled(model_, left, 1, 0, field::amountSettled);
    amount_ = labelled(model_, left, 2, 0, field::settlementAmount);
    inFull_ = new QRadioButton(QStringLiteral("结清"));
    // A radio button that is auto-exclusive and alone in its group cannot be unchecked by a click;
    // switching this off lets it work as a toggle.
    inFull_->setAutoExclusive(false);
    left->addWidget(inFull_, 2, 2);
    cheque_ = labelled(model_, left, 3, 0, field::chequeNumber);
    due_->setEnabled(false);
    settled_->setEnabled(false);
    currency_ = new QPushButton(QStringLiteral("人民币"));
    currency_->setObjectName(QStringLiteral("currencyButton"));
    currency_->setFixedWidth(px(600));
    currency_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* right = new QGridLayout;
    right->addWidget(new QLabel(model_.fieldCaption(field::settlementSummary) + QStringLiteral("：")), 0, 0);
    summary_ = new QComboBox;
    summary_->setEditable(true);
    summary_->setObjectName(field::settlementSummary);
    right->addWidget(summary_, 0, 1);
    methodNumber_ = labelled(model_, right, 1, 0, field::settlementAccountNumber);
    methodName_ = labelled(model_, right, 2, 0, field::settlementAccountName);
    remark_ = labelled(model_, right, 3, 0, field::remark);
    auto* commands = new QVBoxLayout;
    // The order fixes the indexes used in the connections below: 0 settles, 1 prints, 2 closes.
    const QStringList captions = {kindName(TaskKindId::Settlement), QStringLiteral("打印"), QStringLiteral("退出")};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(captions[i]);
        commands->addWidget(buttons_[i]);
    }
    top->addLayout(left);
    top->addWidget(currency_);
    top->addLayout(right);
    top->addLayout(commands);

    list_ = new QTreeWidget;
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setUniformRowHeights(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(list_, 1);

    for (QWidget* w : {static_cast<QWidget*>(list_), static_cast<QWidget*>(amount_)}) w->installEventFilter(this);
    summary_->installEventFilter(this);
    methodNumber_->installEventFilter(this);
    methodName_->installEventFilter(this);
    // What is typed goes to the model at once, so that a refresh after a tick or a pick shows it
    // again instead of what the boxes held before.
    connect(cheque_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.cheque = t; });
    // textEdited, used for the line edits, fires only for typing, but editTextChanged also fires
    // when code sets the text. Hence the filling_ test here and not there.
    connect(summary_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!filling_) model_.summary = t;
    });
    connect(methodNumber_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.methodNumber = t; });
    connect(methodName_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.methodName = t; });
    connect(remark_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.remark = t; });
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // Setting a check state, text or colour in refresh also raises itemChanged; without this
        // test the model would be called back in the middle of a refresh.
        if (filling_) return;
        model_.setTicked(list_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        model_.toggle(list_->indexOfTopLevelItem(item));
    });
    // clicked is not raised by setChecked, so refresh can set the button without toggling the
    // model.
    connect(inFull_, &QRadioButton::clicked, this, [this] { model_.clickSettleInFull(); });
    connect(currency_, &QPushButton::clicked, this, &SettlementDialog::currencyWanted);
    connect(buttons_[0], &QPushButton::clicked, this, [this] {
        // The amount is not passed on while it is typed, so it is fetched here in case the box has
        // not lost focus yet.
        takeBoxes();
        model_.settle();
    });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { model_.print(); });
    connect(buttons_[2], &QPushButton::clicked, this, &QWidget::close);
    connect(&model_, &SettlementDialogModel::changed, this, [this] { refresh(true); });
    refresh(true);
}

SettlementDialog::~SettlementDialog() = default;

// Only line edits are searched, so the code of the summary, which is a combo box, gives null.
QLineEdit* SettlementDialog::Probe::box(const QString& code) const { return window->findChild<QLineEdit*>(code); }

void SettlementDialog::takeBoxes() {
    model_.setPaymentText(amount_->text());
    model_.cheque = cheque_->text();
    model_.summary = summary_->currentText();
    model_.methodNumber = methodNumber_->text();
    model_.methodName = methodName_->text();
    model_.remark = remark_->text();
}

void SettlementDialog::refresh(bool listToo) {
    // Set until the last widget is filled. Creating a row and setting its tick would otherwise
    // reach setTicked as if the user had done it.
    filling_ = true;
    due_->setText(model_.dueText());
    settled_->setText(model_.settledText());
    amount_->setText(model_.paymentText());
    inFull_->setChecked(model_.settleInFull());
    currency_->setText(model_.currency());
    // A cheque number or remark that is just a carriage return is shown as an empty box.
    cheque_->setText(model_.cheque == QStringLiteral("\r") ? QString() : model_.cheque);
    summary_->setCurrentText(model_.summary);
    methodNumber_->setText(model_.methodNumber);
    methodName_->setText(model_.methodName);
    remark_->setText(model_.remark == QStringLiteral("\r") ? QString() : model_.remark);
    if (listToo) {
        const auto& columns = model_.columns();
        QStringList headings{QString()};
        for (const auto& c : columns) headings << c.caption;
        // Heading 0 is the blank one over the check boxes, so the first caption is at 1. Leaving
        // unchanged headings alone keeps the column widths the user has dragged, which would
        // otherwise be reset at each tick.
        if (list_->columnCount() != headings.size() || list_->headerItem()->text(1) != headings.value(1)) {
            list_->clear();
            list_->setHeaderLabels(headings);
            list_->header()->resizeSection(0, px(500));
            for (int i = 1; i < headings.size(); ++i) list_->header()->resizeSection(i, px(1400));
        }
        // Existing rows are reused and only the surplus is deleted, so selection and scroll
        // position can survive a refresh.
        const auto& items = model_.items();
        while (list_->topLevelItemCount() > items.size()) delete list_->takeTopLevelItem(list_->topLevelItemCount() - 1);
        // Row r of the tree is item r of the model. setTicked and toggle are given tree indexes,
        // so sorting the tree by itself would make them hit the wrong items.
        for (int r = 0; r < items.size(); ++r) {
            QTreeWidgetItem* item = list_->topLevelItem(r);
            if (!item) item = new QTreeWidgetItem(list_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, items[r].ticked ? Qt::Checked : Qt::Unchecked);
            item->setData(0, Qt::UserRole, items[r].nos);
            for (int c = 0; c < items[r].cells.size(); ++c) {
                // Cells are shifted by one because column 0 holds the check box: cell 0 goes to
                // column 1.
                item->setText(c + 1, items[r].cells[c]);
                item->setForeground(c + 1, items[r].settledInFull ? QColor(255, 0, 0) : QColor(Qt::black));
            }
        }
    }
    filling_ = false;
}

bool SettlementDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::FocusOut) {
        // The boxes are handed over before the totals are recomputed, because a change in the
        // model refreshes them and would wipe out newer text.
        takeBoxes();
        model_.recomputeTotals();
    } else if (watched == amount_ && event->type() == QEvent::FocusOut) {
        takeBoxes();
        model_.leaveAmount();
    } else if (watched == amount_ && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        takeBoxes();
        model_.leaveAmount();
        // Return is used up here, so it goes no further than leaving the amount.
        return true;
    } else if (watched == list_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QList<QTreeWidgetItem*> selected = list_->selectedItems();
        for (QTreeWidgetItem* item : selected) model_.toggle(list_->indexOfTopLevelItem(item));
        // Passing Space on would let the tree flip the check box of the current row itself,
        // toggling that row a second time.
        return true;
    } else if ((watched == methodNumber_ || watched == methodName_) && event->type() == QEvent::MouseButtonPress) {
        Q_EMIT methodAccountWanted();
    } else if (watched == summary_ && event->type() == QEvent::FocusIn) {
        // clear and addItems change the edit text, and the model's summary follows through
        // editTextChanged, since filling_ is not set here. Putting the typed text back last
        // restores both the box and the model.
        const QString typed = summary_->currentText();
        summary_->clear();
        summary_->addItems(model_.earlierSummaries());
        summary_->setCurrentText(typed);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace biz::accounts
