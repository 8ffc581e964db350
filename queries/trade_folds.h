#pragma once
// The customer analyses of wholesale: sales per trader (商品销售分布), purchases of a trader per
// goods (购买商品分布), purchasing power per trader (购买能力比较), and the price each voucher
// got for a goods (销售价格比较).
//
// The first three write raw rows (T242 = 0) and then fold them: one total row per code is
// appended by one grouped statement, carrying the name of the code's first raw row, the sums
// of the figures and the number of raw rows; the raw rows are then deleted. Rows stand in the
// order their codes first occur. A Null code is a code of its own.

#include "schema/field_codes.h"

#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace biz {

class QueryRun;

struct FoldSpec {
    QString code;           // T24 or T5
    QString name;           // T31 or T10
    QStringList figures;    // the columns summed
    QString count = field::salesRowCount;  // 0 on raw rows, the number of raw rows on a total row
};

// Folds the raw rows of `table` as `spec` says.
void foldRawRows(dao::Database& db, const QString& table, const FoldSpec& spec);

void runGoodsSalesDistribution(QueryRun& run);
void runCustomerGoodsDistribution(QueryRun& run);
void runCustomerPurchasingPower(QueryRun& run);
void runSalesPriceComparison(QueryRun& run);

}  // namespace biz
