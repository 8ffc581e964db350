#pragma once
// The currencies and their exchange rates: rows 货币/<name> of the business database's SysIniS,
// the rate in Shape as text (人民币 per unit). The list holds the rows as they were loaded and
// a selection; the commands ask the user through the platform's prompts, change the rows and
// announce the new list. The window shows the list and forwards its buttons here.

#include "dao/dao.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace biz::tools {

inline const QString kBaseCurrencyName = QStringLiteral("人民币");
// The longest name the Name column holds.
inline constexpr int kCurrencyNameLength = 50;

struct Currency {
    QString name;
    QString rate;  // as stored (or, right after a change, the text form of the new rate)
    bool operator==(const Currency&) const = default;
};

// The settlement dialog as the currency list sees it: a double click hands it the chosen currency
// while a settlement task is current and the dialog is on the screen.
class SettlementCurrencyTarget {
public:
    virtual ~SettlementCurrencyTarget() = default;
    virtual bool takesCurrency() const = 0;
    // `rate`: 人民币 per unit of the currency.
    virtual void chooseCurrency(const QString& name, double rate) = 0;
};

// The rate of a currency, read as a number; nothing when it has no row.
std::optional<double> currencyRate(dao::Database& db, const QString& name);
// `amount` of currency `from` in currency `to` as the amount boxes show it (the text form of the
// number); nothing when either currency has no row.
std::optional<QString> convertAmount(dao::Database& db, const QString& amount, const QString& from, const QString& to);
// The numeric value of an amount box's text, in its text form ("12abc" -> "12", "x" -> "0").
QString amountText(const QString& typed);

class CurrencyList : public QObject {
    Q_OBJECT
public:
    explicit CurrencyList(dao::Database& db, QObject* parent = nullptr);

    // Makes the 人民币 row when there is no currency at all, then reads the rows again and selects
    // the first.
    void load();
    const QList<Currency>& currencies() const { return currencies_; }
    int selected() const { return selected_; }
    void select(int row);
    // The names for a currency box's drop-down list, read afresh.
    QStringList names() const;

    // 增加货币: asks for the name; refuses a duplicate and a name too long for the column.
    void addCurrency();
    // 修改汇率 of the selected currency: asks for the rate (before any row is touched); stores the
    // text form of its value when it is above 0.
    void changeRate();
    // 删除货币 of the selected currency, without a question; the list is loaded again.
    void deleteCurrency();
    // A double click: hands the selected currency to the target when it takes one. True when it
    // was handed over (the window then closes).
    bool handOver(SettlementCurrencyTarget* target);

Q_SIGNALS:
    void changed();

private:
    dao::Database& db_;
    QList<Currency> currencies_;
    int selected_ = -1;
};

}  // namespace biz::tools
