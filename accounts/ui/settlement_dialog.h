#pragma once
// The settlement dialog: a top-level window, not modal, over SettlementDialogModel. It shows the
// listed journal rows with a check box each, the totals, the payment and its fields, and forwards
// ticks, focus changes and the three buttons to the model.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace biz::accounts {

class SettlementDialogModel;

class SettlementDialog : public QWidget {
    Q_OBJECT
public:
    explicit SettlementDialog(SettlementDialogModel& model, QWidget* parent = nullptr);
    ~SettlementDialog() override;

    SettlementDialogModel& model() { return model_; }

    // What tests tick, fill in and press.
    struct Probe {
        const SettlementDialog* window;
        QTreeWidget* documentList() const { return window->list_; }
        QLineEdit* amountBox() const { return window->amount_; }
        QLineEdit* box(const QString& code) const;
        QComboBox* summaryCombo() const { return window->summary_; }
        QPushButton* button(int index) const { return window->buttons_[index]; }
    };
    Probe probe() const { return {this}; }

Q_SIGNALS:
    // A click into MethodNoBox or MethodNameBox: the chart of accounts is wanted to pick from.
    void methodAccountWanted();
    // A click on the currency button: the currency window is wanted, to pick the currency the
    // totals show in.
    void currencyWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh(bool listToo);
    void takeBoxes();

    SettlementDialogModel& model_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* due_ = nullptr;
    QLineEdit* settled_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLineEdit* cheque_ = nullptr;
    QComboBox* summary_ = nullptr;
    QLineEdit* methodNumber_ = nullptr;
    QLineEdit* methodName_ = nullptr;
    QLineEdit* remark_ = nullptr;
    QRadioButton* inFull_ = nullptr;
    QPushButton* currency_ = nullptr;
    QPushButton* buttons_[3] = {};
    bool filling_ = false;
};

}  // namespace biz::accounts
