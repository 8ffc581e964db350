/*
 * Shows the currencies with their rates, passes the list commands on to a CurrencyList and
 * converts amounts between two currencies. The commands act on the list object, whose changed
 * signal makes showList() bring the tree into line; a row picked in the tree travels the other way
 * through select(). The flag showing_ breaks that circle while the tree is being updated. The
 * converter is independent of the selected row: it uses the two amount boxes and whatever names
 * stand in the combo boxes.
 */
#include "tools/ui/currency_window.h"

#include "tools/currencies.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace biz::tools {

// `db` and `target` are kept as a reference and a pointer, so both must outlive the window.
CurrencyWindow::CurrencyWindow(dao::Database& db, SettlementCurrencyTarget* target, QWidget* owner)
    : QDialog(owner), db_(db), target_(target), list_(new CurrencyList(db, this)) {
    setWindowTitle(QStringLiteral("货币"));
    setObjectName(QStringLiteral("MonerOpt"));

    currencies_ = new QTreeWidget;
    currencies_->setObjectName(QStringLiteral("ListView1"));
    currencies_->setHeaderLabels({QStringLiteral("币种"), QStringLiteral("汇率")});
    currencies_->setRootIsDecorated(false);
    currencies_->setMinimumWidth(220);

    auto* frame = new QGroupBox(QStringLiteral("货币换算"));
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 2; ++i) {
        amounts_[i] = new QLineEdit(QStringLiteral("0"));
        amounts_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        currencyNames_[i] = new QComboBox;
        currencyNames_[i]->setEditable(true);
        currencyNames_[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        currencyNames_[i]->setEditText(kBaseCurrencyName);
        // Both the box and its inner line edit are watched, so eventFilter() renews the names
        // whichever of the two receives the focus.
        currencyNames_[i]->installEventFilter(this);
        currencyNames_[i]->lineEdit()->installEventFilter(this);
        // Runs every text through amountText(), whether typed or set by convert(). setText() fires
        // this handler again; the comparison ends that as soon as amountText() leaves the text as
        // it is.
        connect(amounts_[i], &QLineEdit::textChanged, this, [this, i](const QString& typed) {
            const QString shown = amountText(typed);
            if (shown != typed) amounts_[i]->setText(shown);
        });
    }
    converters_[0] = new QPushButton(QStringLiteral("↓"));
    converters_[1] = new QPushButton(QStringLiteral("↑"));
    grid->addWidget(amounts_[0], 0, 0);
    grid->addWidget(currencyNames_[0], 0, 1);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(converters_[0]);
    arrows->addWidget(converters_[1]);
    grid->addLayout(arrows, 1, 0, 1, 2);
    grid->addWidget(amounts_[1], 2, 0);
    grid->addWidget(currencyNames_[1], 2, 1);

    const QString captions[4] = {QStringLiteral("增加货币"), QStringLiteral("修改汇率"), QStringLiteral("删除货币"),
                                 QStringLiteral("关闭")};
    auto* right = new QVBoxLayout;
    right->addWidget(frame);
    for (int i = 0; i < 4; ++i) {
        commands_[i] = new QPushButton(captions[i]);
        right->addWidget(commands_[i]);
    }
    right->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("列表：")));
    left->addWidget(currencies_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    for (int i = 0; i < 2; ++i) connect(converters_[i], &QPushButton::clicked, this, [this, i] { convert(i); });
    connect(commands_[0], &QPushButton::clicked, list_, &CurrencyList::addCurrency);
    connect(commands_[1], &QPushButton::clicked, list_, &CurrencyList::changeRate);
    connect(commands_[2], &QPushButton::clicked, list_, &CurrencyList::deleteCurrency);
    connect(commands_[3], &QPushButton::clicked, this, &QDialog::reject);
    // Moves of the current row made by showList() must not go back as select(): clearing the tree,
    // for one, would otherwise change the list's selection in the middle of a redraw.
    connect(currencies_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!showing_) list_->select(currencies_->indexOfTopLevelItem(currencies_->currentItem()));
    });
    // The window closes only if handOver() reports success; otherwise the double click leaves it
    // open.
    connect(currencies_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (list_->handOver(target_)) accept();
    });
    // Connected before load(), so that a change signalled while loading already reaches
    // showList().
    connect(list_, &CurrencyList::changed, this, &CurrencyWindow::showList);
    list_->load();
}

CurrencyWindow::~CurrencyWindow() = default;

// The window lives on the stack for the length of exec(). The result is Accepted after a currency
// was handed over and Rejected after 关闭.
int CurrencyWindow::showModal(dao::Database& db, SettlementCurrencyTarget* target, QWidget* owner) {
    CurrencyWindow window(db, target, owner);
    return window.exec();
}

// Brings the tree into line with the list: if the currencies are the same as last time only the
// current row moves, otherwise all items are rebuilt. Each way out has to reset showing_, or later
// clicks in the tree would no longer reach the list.
void CurrencyWindow::showList() {
    showing_ = true;
    // A selection alone leaves the items standing: rebuilding them under the press of a double
    // click would lose the pressed item, and the double click with it.
    if (list_->currencies() == shownCurrencies_) {
        if (list_->selected() >= 0) currencies_->setCurrentItem(currencies_->topLevelItem(list_->selected()));
        showing_ = false;
        return;
    }
    shownCurrencies_ = list_->currencies();
    currencies_->clear();
    const QIcon book = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (const Currency& c : list_->currencies()) {
        auto* item = new QTreeWidgetItem({c.name, c.rate});
        item->setIcon(0, book);
        item->setData(0, Qt::UserRole, QStringLiteral("ID") + c.name);
        currencies_->addTopLevelItem(item);
    }
    if (list_->selected() >= 0) currencies_->setCurrentItem(currencies_->topLevelItem(list_->selected()));
    showing_ = false;
}

// With index 0 the amount goes from box 0 to box 1, with index 1 from box 1 to box 0, as `to` is 1
// - index. Without a result the target box keeps its old amount.
void CurrencyWindow::convert(int index) {
    const int from = index, to = 1 - index;
    if (auto result = convertAmount(db_, amounts_[from]->text(), currencyNames_[from]->currentText(), currencyNames_[to]->currentText()))
        amounts_[to]->setText(*result);
}

bool CurrencyWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (QComboBox* box : currencyNames_) {
            if (watched != box && watched != box->lineEdit()) continue;
            // The drop-down list shows the currencies as they are now; what was typed stays.
            const QString typed = box->currentText();
            // clear() also empties the edit line of an editable box, hence the text saved above.
            // The blocker keeps the box from signalling these passing states.
            const QSignalBlocker block(box);
            box->clear();
            box->addItems(list_->names());
            box->setEditText(typed);
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace biz::tools
