#pragma once
// The stock of each goods over the storage places: the stock balance list (库存余额表), the
// stock distribution (商品库存分布查询) and the stock warning (商品库存预警).
//
// Every place keeps its stock in a table of its own; the stock fold totals the rows of each
// goods code over the places read, keeps the goods name of the first row read, and writes one
// row per goods that has a goods record, in the order its code was first read. What the row
// carries besides the total is the query's: prices and the stock amount, or the limits and the
// warning. The fold is one grouped statement over the places, so no data column serves as a
// marker while it runs and a goods whose unit is one blank is listed as any other.

#include "runtime/variant.h"

#include <QString>

namespace biz {

class QueryRun;

void runStockBalance(QueryRun& run);
void runStockDistribution(QueryRun& run);
void runStockWarning(QueryRun& run);

// The warning of a total against its limits, empty when it lies within them. A limit of 0 (the
// goods default) is a limit like any other, as the sale's own stock warning takes it: an upper
// limit of 0 flags any stock, a lower limit of 0 a negative one; when both are crossed the lower
// limit's text is given. A Null limit crosses nothing.
QString stockWarning(double total, const runtime::Variant& upper, const runtime::Variant& lower);
// The same rule as an expression of the statement that lists the warnings, over the expressions
// of the total and the two limits: the warning text, Null when the total lies within them.
QString stockWarningExpression(const QString& total, const QString& upper, const QString& lower);

}  // namespace biz
