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

CurrencyWindow::CurrencyWindow(dao::Database& db, SettlementCurrencyTarget* target, QWidget* owner)
    : QDialog(owner), db_(db), target_(target), list_(new CurrencyList(db, this)) {
    setWindowTitle(QStringLiteral("货币"));
    setObjectName(QStringLiteral("MonerOpt"));

    ListView1 = new QTreeWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("币种"), QStringLiteral("汇率")});
    ListView1->setRootIsDecorated(false);
    ListView1->setMinimumWidth(220);

    auto* frame = new QGroupBox(QStringLiteral("货币换算"));
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(QStringLiteral("0"));
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Combo1[i] = new QComboBox;
        Combo1[i]->setEditable(true);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[i]->setEditText(kBaseCurrencyName);
        Combo1[i]->installEventFilter(this);
        Combo1[i]->lineEdit()->installEventFilter(this);
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i](const QString& typed) {
            const QString shown = amountText(typed);
            if (shown != typed) Text1[i]->setText(shown);
        });
    }
    Command2[0] = new QPushButton(QStringLiteral("↓"));
    Command2[1] = new QPushButton(QStringLiteral("↑"));
    grid->addWidget(Text1[0], 0, 0);
    grid->addWidget(Combo1[0], 0, 1);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(Command2[0]);
    arrows->addWidget(Command2[1]);
    grid->addLayout(arrows, 1, 0, 1, 2);
    grid->addWidget(Text1[1], 2, 0);
    grid->addWidget(Combo1[1], 2, 1);

    const QString captions[4] = {QStringLiteral("增加货币"), QStringLiteral("修改汇率"), QStringLiteral("删除货币"),
                                 QStringLiteral("关闭")};
    auto* right = new QVBoxLayout;
    right->addWidget(frame);
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(captions[i]);
        right->addWidget(Command1[i]);
    }
    right->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("列表：")));
    left->addWidget(ListView1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    for (int i = 0; i < 2; ++i) connect(Command2[i], &QPushButton::clicked, this, [this, i] { convert(i); });
    connect(Command1[0], &QPushButton::clicked, list_, &CurrencyList::addCurrency);
    connect(Command1[1], &QPushButton::clicked, list_, &CurrencyList::changeRate);
    connect(Command1[2], &QPushButton::clicked, list_, &CurrencyList::deleteCurrency);
    connect(Command1[3], &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!showing_) list_->select(ListView1->indexOfTopLevelItem(ListView1->currentItem()));
    });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (list_->handOver(target_)) accept();
    });
    connect(list_, &CurrencyList::changed, this, &CurrencyWindow::showList);
    list_->load();
}

CurrencyWindow::~CurrencyWindow() = default;

int CurrencyWindow::showModal(dao::Database& db, SettlementCurrencyTarget* target, QWidget* owner) {
    CurrencyWindow window(db, target, owner);
    return window.exec();
}

void CurrencyWindow::showList() {
    showing_ = true;
    // A selection alone leaves the items standing: rebuilding them under the press of a double
    // click would lose the pressed item, and the double click with it.
    if (list_->currencies() == shownCurrencies_) {
        if (list_->selected() >= 0) ListView1->setCurrentItem(ListView1->topLevelItem(list_->selected()));
        showing_ = false;
        return;
    }
    shownCurrencies_ = list_->currencies();
    ListView1->clear();
    const QIcon book = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (const Currency& c : list_->currencies()) {
        auto* item = new QTreeWidgetItem({c.name, c.rate});
        item->setIcon(0, book);
        item->setData(0, Qt::UserRole, QStringLiteral("ID") + c.name);
        ListView1->addTopLevelItem(item);
    }
    if (list_->selected() >= 0) ListView1->setCurrentItem(ListView1->topLevelItem(list_->selected()));
    showing_ = false;
}

void CurrencyWindow::convert(int index) {
    const int from = index, to = 1 - index;
    if (auto result = convertAmount(db_, Text1[from]->text(), Combo1[from]->currentText(), Combo1[to]->currentText()))
        Text1[to]->setText(*result);
}

bool CurrencyWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (QComboBox* box : Combo1) {
            if (watched != box && watched != box->lineEdit()) continue;
            // The drop-down list shows the currencies as they are now; what was typed stays.
            const QString typed = box->currentText();
            const QSignalBlocker block(box);
            box->clear();
            box->addItems(list_->names());
            box->setEditText(typed);
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace biz::tools
