/*
 * Holds one rounding rule twice, as a comparison of doubles and as SQL text; both take their
 * places from kDecimals, so they change together.
 */
#include "documents/settled_amounts.h"

#include "runtime/functions.h"

namespace biz {

namespace {

constexpr int kDecimals = 4;

double rounded(double v) { return runtime::Round(runtime::Variant(v), kDecimals).toDouble(); }

QString roundedColumn(const QString& column) { return QStringLiteral("Round(%1, %2)").arg(column).arg(kDecimals); }

}  // namespace

// 0.1 + 0.2 against 0.3 gives true, as both round to 0.3; 10.0001 against 10 gives false.
bool isFullySettled(double settled, double due) { return rounded(settled) == rounded(due); }

QString fullySettledCondition(const QString& settledColumn, const QString& dueColumn) {
    return roundedColumn(settledColumn) + QStringLiteral(" = ") + roundedColumn(dueColumn);
}

QString notFullySettledCondition(const QString& settledColumn, const QString& dueColumn) {
    return roundedColumn(settledColumn) + QStringLiteral(" <> ") + roundedColumn(dueColumn);
}

}  // namespace biz
