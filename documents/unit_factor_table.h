#pragma once
// Unit factors for a caller that asks those of many goods items at once.

#include "runtime/variant.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>

#include <optional>
#include <vector>

namespace dao {
class Database;
class Recordset;
}

namespace biz {

// Every row of the goods units table read once: the same answers as GetUnitFactor
// (documents/unit_factors.h) without a statement per unit. Reading errors go to the caller of the
// constructor.
class UnitFactorTable {
public:
    explicit UnitFactorTable(dao::Database& db);
    // Only the rows of `units`, of the units their formulas name and so on, for a caller that asks
    // a few units of many goods items; a unit outside them is looked up row by row when asked.
    UnitFactorTable(dao::Database& db, const QStringList& units);
    runtime::Variant factor(const QString& goodsCode, const QString& unitName) const;

private:
    // The rows of a read added; the formulas of the rows added noted in `formulas`.
    void addRows(dao::Recordset& rs, QSet<int>* formulas = nullptr);

    dao::Database& db_;
    bool onlyAsked_ = false;
    QSet<QString> askedKeys_;  // the units read, as lookups compare them, when only some are
    struct UnitRow {
        int key;  // the unit name as lookups compare it
        int formula;
        int storedName;
    };
    // Unit names, their keys and formulas repeat over the goods: each distinct text is kept once,
    // and the rows name them by their place here.
    std::vector<QString> texts_;
    QHash<QString, int> textIds_;
    // Per goods item (as lookups compare its code), its unit rows in the table's order.
    QHash<QString, std::vector<UnitRow>> byGoods_;
    // The factors of formulas without unit names met so far, by their text.
    mutable QHash<int, runtime::Variant> plainFactors_;
    // The goods item asked last and its entry; a copy of the table finds its own.
    struct LastGoods {
        QString code;
        std::optional<QHash<QString, std::vector<UnitRow>>::const_iterator> entry;
        LastGoods() = default;
        LastGoods(const LastGoods&) {}
        LastGoods& operator=(const LastGoods&) {
            entry.reset();
            return *this;
        }
    };
    mutable LastGoods lastGoods_;
};

}  // namespace biz
