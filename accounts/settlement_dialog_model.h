#pragma once
// The settlement dialog's state, apart from its window: the listed journal rows with their ticks
// and colours, the totals of the ticked rows (shown in the chosen currency, with their base values
// in 人民币), the payment and its fields, and the three commands. The window shows the model and
// forwards the user's actions; everything it does can be driven without a window.
//
// The model lists the rows of the settlement list shown last (SettlementListing) and lists them
// again whenever a new listing is made, so an open dialog never works on rows of an old search.

#include "accounts/settlement_list.h"
#include "accounts/settlement_posting.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace biz {
class WorkspaceSession;
}

namespace biz::accounts {

inline const QString kNothingListed = QStringLiteral("没有可进行结算的单据，请进行查询。");

class SettlementDialogModel : public QObject {
    Q_OBJECT
public:
    struct Column {
        QString code;
        QString caption;
    };
    struct Item {
        qint32 nos = 0;
        QStringList cells;  // one per column
        bool ticked = false;
        bool settledInFull = false;  // shown light red
    };

    SettlementDialogModel(WorkspaceSession& session, dao::Database& business, SettlementListing& listing);

    // Form_Load: the columns of the displayed fields of 结算 with a caption, the listed rows, the
    // boxes emptied and the totals 0.
    void load();

    const QList<Column>& columns() const { return columns_; }
    // The dictionary's caption of a field, as the dialog labels its boxes.
    QString fieldCaption(const QString& code) const;
    const QList<Item>& items() const { return items_; }
    void setTicked(int row, bool ticked);
    void toggle(int row);

    // The boxes as shown.
    QString dueText() const { return due_; }
    QString settledText() const { return settled_; }
    QString paymentText() const { return amount_; }
    bool settleInFull() const { return settleInFull_; }
    QString currency() const { return currency_; }
    double amountBase() const { return amountBase_; }
    QString cheque, summary, methodNumber, methodName, remark;

    void setPaymentText(const QString& text);
    // The account the tree pane's pick gives for the method boxes.
    void setMethodAccount(const QString& number, const QString& name);
    // The list lost the focus: the rows settled in full unticked, the totals of the ticked rows in
    // 人民币, then the payment checked (its messages shown).
    void recomputeTotals();
    // The payment box lost the focus: rules 1-7, each correction's message shown in a box.
    void leaveAmount();
    // 结清: the remaining due becomes the payment.
    void clickSettleInFull();
    // Another currency for the totals (its rate: 人民币 per unit); the payment is checked again.
    void chooseCurrency(const QString& name, double rate);
    // The earlier summaries: every distinct T124 of Jie2Suan4_All once, in order of first use.
    QStringList earlierSummaries() const;

    // 结算, 打印: the commands of the dialog's buttons (messages in boxes).
    void settle();
    void print();

Q_SIGNALS:
    // Anything shown changed.
    void changed();

private:
    int columnOf(const QString& code) const;
    // A ticked row, as listed, has something open.
    bool tickedRowsOpen() const;
    void checkAmount();

    WorkspaceSession& session_;
    dao::Database& db_;
    SettlementListing& listing_;
    QList<Column> columns_;
    QList<Item> items_;
    QString due_ = QStringLiteral("0"), settled_ = QStringLiteral("0"), amount_ = QStringLiteral("0");
    double dueBase_ = 0, settledBase_ = 0, amountBase_ = 0;
    bool settleInFull_ = false;
    QString currency_ = QStringLiteral("人民币");
    bool settledOnce_ = false;
};

}  // namespace biz::accounts
