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
    // A goods code as the engine compares it: its goods record once known, its unit rows and the
    // lookups of its units made so far, and what its lines' spellings of a unit were found to be.
    // One entry a code, its units chained in flat tables: a hash of code and unit texts joined
    // cost a text and a hash entry for every unit row.
    struct Entry {
        qsizetype record = -1;    // its place in goodsRecords_, or -1
        bool goodsKnown = false;  // the record (or that there is none) is known without reading
        bool unitsRead = false;   // every unit row of the code is in its chain
        int firstUnit = -1;       // its unit rows and lookups in units_, in the order met
        int lastUnit = -1;
        std::optional<std::optional<double>> cost;  // the cost price once worked out
    };
    // A unit of a code by its key: the factor of its first row (nothing without one); `unread`
    // for a row whose factor could not be read, which a lookup reads again to meet its error.
    struct UnitRow {
        QString key;
        std::optional<double> factor;
        bool unread = false;
        int next = -1;
    };
    // The entry of a code key, made when new.
    int entryOfKey(const QString& key);
    // The entry of a code as spelt, its key worked out once a spelling.
    int entryOf(const QString& goods);
    // The unit row of `unitKey` in the entry's chain, or nullptr.
    UnitRow* unitRow(int entry, const QString& unitKey);
    void addUnit(int entry, const QString& unitKey, std::optional<double> factor, bool unread = false);
    // The unit's factor read: into its row when the chain holds one (unread till now), else a new row.
    void setUnit(int entry, const QString& unitKey, UnitRow* row, std::optional<double> factor);
    std::optional<double> storedFactor(int entry, const QString& goods, const QString& unit);
    std::optional<Goods> goodsOf(int entry, const QString& code);
    std::optional<double> costOf(int entry, const QString& code);
    // The base units of one `unit` of the goods as a line spells them (nothing without a unit
    // row), and the goods' entry.
    std::optional<double> factorOf(const QString& goods, const QString& unit, int* entry = nullptr);
    // The record of an entry, made the one a later lookup finds when none was known.
    void keepGoods(int entry, std::optional<Goods> record);

    dao::Database& db_;
    RetailValuationVariant variant_;
    QHash<QString, int> entryOfKey_;
    QHash<QString, int> entryOfSpelling_;
    std::vector<Entry> entries_;
    // A goods record as held: its unit text and two numbers, the common case, take under a
    // quarter of the room of three values; a record of other kinds of value is held whole beside.
    struct HeldGoods {
        QString unit;
        double price = 0, cost = 0;
        int whole = -1;  // its place in wholeGoods_, or -1 when held by the fields above
        bool unitNull = false, priceNull = false, costNull = false;
    };
    static HeldGoods held(Goods record, std::vector<Goods>& whole);
    Goods recordOf(const HeldGoods& g) const;
    std::vector<HeldGoods> goodsRecords_;
    std::vector<Goods> wholeGoods_;
    std::vector<UnitRow> units_;
    QHash<QString, double> formulas_;
    // The unit texts as keyed, so that the many rows of one unit share its key.
    QHash<QString, QString> unitKeys_;
    const QString& unitKey(const QString& unit);
    // The key of a unit as lines spell it (trimmed first). Lines spell their units a handful of
    // ways, so this stays small however many lines are read; a chain of spellings per goods grew
    // with every goods and unit the lines met.
    QHash<QString, QString> spellingKeys_;
    const QString& unitKeyOfSpelling(const QString& unit);
    // Every goods record and unit row is held but those of unread unit rows.
    bool everyGoods_ = false;
};

}  // namespace biz
