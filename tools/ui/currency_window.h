#pragma once
// The currency window "货币": the currencies with their rates, a converter between two of them and
// the commands of the list (tools/currencies.h). Shown modally; built afresh for each showing.

#include "tools/currencies.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace dao {
class Database;
}

namespace biz::tools {

class CurrencyWindow : public QDialog {
    Q_OBJECT
public:
    // `target`: the settlement dialog that a double click hands a currency to (none: it does nothing).
    CurrencyWindow(dao::Database& db, SettlementCurrencyTarget* target, QWidget* owner = nullptr);
    ~CurrencyWindow() override;
    static int showModal(dao::Database& db, SettlementCurrencyTarget* target, QWidget* owner);

    CurrencyList& list() { return *list_; }

    // The converter: 0 downwards, 1 upwards.
    void convert(int index);

    // What tests read and set of the window's controls.
    struct Probe {
        QTreeWidget* currencies;
        std::array<QPushButton*, 4> commands;  // 增加货币 修改汇率 删除货币 关闭
    };
    Probe probe() { return {currencies_, commands_}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList();

    dao::Database& db_;
    SettlementCurrencyTarget* target_;
    CurrencyList* list_;
    bool showing_ = false;
    QList<Currency> shownCurrencies_;
    QTreeWidget* currencies_ = nullptr;
    std::array<QLineEdit*, 2> amounts_{};
    std::array<QComboBox*, 2> currencyNames_{};
    std::array<QPushButton*, 2> converters_{};  // ↓ ↑
    std::array<QPushButton*, 4> commands_{};  // 增加货币 修改汇率 删除货币 关闭
};

}  // namespace biz::tools
