#pragma once
// How the counter-retail summaries turn a voucher line into its base quantity, amount, cost and
// profit. One rule with a few variants; each summary names its variant in the table of
// retailValuationOf, so that no summary carries a valuation of its own.
//
// Lookups are made once per goods and unit within a run (the same first row every line would
// find), so a summary reads its lines once and looks each goods up once.

#include "runtime/variant.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace dao {
class Database;
}

namespace biz {

// How a line's quantity becomes base units once its unit row is found (by the trimmed unit name):
// the stored factor T99 of the unit row, or the unit's formula worked out by GetUnitFactor.
enum class BaseQuantityRule { StoredFactor, Formula };
// Where a line's amount comes from: its quantity at its price and discount, or its stored T14.
enum class LineAmountRule { Computed, Stored };
// The cost price: the goods' current T54, or the snapshot taken when the voucher was posted.
enum class CostPriceRule { Current, Snapshot };
// What a line of a goods without goods record adds to the cost: nothing, or it leaves the cost of
// its result row empty.
enum class MissingGoodsRule { NoCost, EmptyCost };

struct RetailValuationVariant {
    BaseQuantityRule quantity = BaseQuantityRule::StoredFactor;
    LineAmountRule amount = LineAmountRule::Computed;
    CostPriceRule cost = CostPriceRule::Current;
    MissingGoodsRule missingGoods = MissingGoodsRule::NoCost;
};

// The variant a summary of that query name values its lines by; the stored-factor, computed,
// current-cost, no-cost variant for any other name.
RetailValuationVariant retailValuationOf(const QString& queryName);

// A retail line as the valuation reads it. Empty numbers count as 0.
struct RetailLine {
    QString goods;       // T5
    QString unit;        // T17
    double quantity = 0;      // T51, in the line's unit
    double price = 0;         // T15
    double discount = 100;    // T52, per cent paid
    double storedAmount = 0;  // T14
};

// The figures of one line. `cost` is empty for a goods without goods record under EmptyCost.
struct LineFigures {
    double base = 0;
    double amount = 0;
    std::optional<double> cost;
    double profit() const { return amount - cost.value_or(0); }
};

// A number read from a record: an empty or Null value counts as 0.
double recordNumber(const runtime::Variant& v);

class RetailValuation {
public:
    RetailValuation(dao::Database& db, RetailValuationVariant variant);

    // The line's base quantity, amount and cost at the current cost price. A unit formula that
    // gives a message raises 13 naming the goods, the unit and the message.
    LineFigures value(const RetailLine& line);
    double baseQuantity(const RetailLine& line);
    double amount(const RetailLine& line) const;

    // The goods record's cost price T54; nothing without a goods record.
    std::optional<double> costPrice(const QString& goods);
    // The first goods record's fields (T17, T15, T54), or nothing.
    struct Goods {
        runtime::Variant unit, price, cost;
    };
    std::optional<Goods> goods(const QString& code);
    // The factor of a unit by its formula; a message raises 13 naming goods, unit and message.
    double formulaFactor(const QString& goods, const QString& unit);

    const RetailValuationVariant& variant() const { return variant_; }

    // Reads the goods records and unit rows of the goods codes that `goodsCodes` selects (a
    // statement of one column, "?" taking `parameters`), a few hundred codes a statement, first rows first:
    // the lookups of those goods then read nothing, and find what they would have found.
    void prefetch(const QString& goodsCodes, const QList<runtime::Variant>& parameters = {});
    // Reads every goods record and unit row, each table once in the order stored, first rows
    // first: for a run over more lines than there are goods, cheaper than picking the lines'
    // codes out first. A lookup then reads nothing, and finds what it would have found.
    void readEveryGoods();
    bool holdsEveryGoods() const { return everyGoods_; }

private:
    std::optional<double> storedFactor(const QString& goods, const QString& unit);

    // What a goods and unit, spelt exactly as a line spells them, were found to be: a line of a
    // goods and unit met before is valued without keying its texts as the engine compares them.
    struct Found {
        std::optional<double> factor;  // the base units of one line unit; nothing without a unit row
        std::optional<double> cost;    // the cost price; nothing without a goods record
    };
    const Found& found(const QString& goods, const QString& unit);

    dao::Database& db_;
    RetailValuationVariant variant_;
    QHash<QString, std::optional<double>> units_;
    // The goods records found, by code key: their place in goodsRecords_, or -1 for a code without
    // one. The hash holds small entries only, so that making room for every goods moves little.
    QHash<QString, qsizetype> goods_;
    std::vector<Goods> goodsRecords_;
    // The record of a key found, made the one a later lookup of that key finds when it is new.
    void keepGoods(const QString& key, std::optional<Goods> record);
    QHash<QString, double> formulas_;
    QSet<QString> unitsRead_;  // the goods whose unit rows are all in units_
    // Every goods record and unit row is held but those of unitsUnread_, whose factor could not
    // be read: a lookup of one of them reads it, and meets its error where it always did.
    bool everyGoods_ = false;
    QSet<QString> unitsUnread_;
    QHash<std::pair<QString, QString>, Found> found_;
};

}  // namespace biz
