#pragma once
// When a row of the settlement journal counts as settled: its settled amount equals the amount
// due to 4 decimals (each rounded, halves to even), so that sums of parts that differ in the last
// bits of a double still settle. The same rule for amounts in code and for the journal's columns
// in SQL; every place that sets or reads the settled flag uses it.

#include "schema/field_codes.h"

#include <QString>

namespace biz {

bool isFullySettled(double settled, double due);

// The rule as a condition on two columns, "Round(T119, 4) = Round(T118, 4)"; a row with either
// column Null meets neither condition.
QString fullySettledCondition(const QString& settledColumn = field::amountSettled,
                              const QString& dueColumn = field::amountDue);
QString notFullySettledCondition(const QString& settledColumn = field::amountSettled,
                                 const QString& dueColumn = field::amountDue);

}  // namespace biz
