#pragma once
// What the purchase, wholesale and customer queries share when they cost a line: its quantity in
// the goods' smallest units and the cost price it is valued at. Each look-up is made once per
// run and kept, since a run over a year asks the same goods and units again and again.
//
// A missing cost price (no goods record, no snapshot) adds no cost: a line is not valued at a
// price of 1 because its goods record went. A Null quantity, factor, price or amount counts 0.

#include "runtime/variant.h"

#include <QHash>
#include <QString>
#include <optional>

namespace dao {
class Database;
}

namespace biz {

// A number of a row: Null, Empty and text that is no number count 0.
double amountOf(const runtime::Variant& value);

class LineCosting {
public:
    explicit LineCosting(dao::Database& db) : db_(db) {}

    // T99 of the first unit row of the goods and unit, as stored (the formula is not worked
    // out); 1 when the goods has no such unit row.
    double storedFactor(const runtime::Variant& goods, const runtime::Variant& unit);
    // The factor the unit formula gives. A formula that gives a message stops the run with an
    // error that names the goods and the unit.
    double formulaFactor(const runtime::Variant& goods, const runtime::Variant& unit);
    // T54 of the goods record; nothing without one.
    std::optional<double> currentPrice(const runtime::Variant& goods);

private:
    dao::Database& db_;
    QHash<QString, double> stored_, formula_;
    QHash<QString, std::optional<double>> current_;
};

}  // namespace biz
