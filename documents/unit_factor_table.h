#pragma once
// Unit factors for a caller that asks those of many goods items at once.

#include "runtime/variant.h"

#include <QHash>
#include <QString>

namespace dao {
class Database;
}

namespace biz {

// Every row of the goods units table read once: the same answers as GetUnitFactor
// (documents/unit_factors.h) without a statement per unit. Reading errors go to the caller of the
// constructor.
class UnitFactorTable {
public:
    explicit UnitFactorTable(dao::Database& db);
    runtime::Variant factor(const QString& goodsCode, const QString& unitName) const;

private:
    struct UnitRow {
        QString formula;
        QString storedName;
    };
    QHash<QString, UnitRow> rows_;
};

}  // namespace biz
