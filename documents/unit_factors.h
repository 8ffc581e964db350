#pragma once
// Unit factors: how many smallest units (Shang1Pin3.T17) one unit of a goods item holds, worked
// out from the unit formulas of the goods units table (Ji4Liang2Gui1Ge2.T318). A formula is
// arithmetic over numbers, "+ - * /", parentheses and the names of other units of the same goods.
//
// A factor is a Variant holding either a Double or one of the message texts below; messages are
// returned, never shown, so that the units editor can show them and posting can refuse them.

#include "runtime/variant.h"

#include <QString>

namespace dao {
class Database;
}

namespace biz {

// The message texts a factor can be (the blanks belong to them).
namespace unitmsg {
// Followed by the unit name.
inline const QString kUnknownUnit = QStringLiteral("公式中发现未知计量单位： ");
inline const QString kComma = QStringLiteral("公式中发现非法符号‘，’ ");
inline const QString kParentheses = QStringLiteral("公式非法 ‘括号不匹配’");
inline const QString kAdjacentOperators = QStringLiteral("公式非法 ‘运算符号填写不正确发生连接 如： -+  */   等’");
inline const QString kInvalid = QStringLiteral("公式非法");
// Followed by the unit name: the unit's formula refers back to itself, directly or through
// other units.
inline const QString kCycle = QStringLiteral("公式中发现循环引用的计量单位： ");
}  // namespace unitmsg

// The factor of a unit of a goods item: the number 1 for a formula that reads "1" (blanks around
// it ignored), otherwise the formula evaluated with each unit name replaced by that unit's own
// factor. A missing unit row, a referenced unit whose factor is a message or 0, a comma, a cycle
// of references and a formula EvaluateFormula refuses give the message or number at once.
// Reads the business database; its errors (a missing table, say) go to the caller.
runtime::Variant GetUnitFactor(dao::Database& business, const QString& goodsCode, const QString& unitName);

// GetUnitFactor as a number; a message raises the type-mismatch error 13.
double GetUnitFactorValue(dao::Database& business, const QString& goodsCode, const QString& unitName);

// The counts of smallest units the unit rows store (T99, which the sales order's unit prices and
// the cumulative sales report read), brought in line with the rows' formulas. A row whose formula
// reads "1" keeps its count: it is a smallest unit, or a row of an older release whose formula the
// upgrade set to "1" while its count stayed its packing. A formula that gives no count (a problem
// text, or a number not above 0) leaves the count as it is; the units editor reports the problem.
//
// One goods item, after the units editor saved `savedUnit`: each of its rows whose count follows
// its formula, the units counted in the saved one among them, and the saved row whatever its
// formula. Written in the caller's transaction.
void StoreUnitCounts(dao::Database& business, const QString& goodsCode, const QString& savedUnit);
// Every goods item, in a transaction of its own: the rows an earlier editor saved with its
// default count of 1 are mended by the start-up's upgrade.
void StoreAllUnitCounts(dao::Database& business);

// Arithmetic over numbers, "+ - * /" and parentheses: products and quotients first, then sums,
// left to right. The number of "(" must equal that of ")", no two operators may stand side by
// side; otherwise, and for division by zero, overflow, an unclosed group or an empty expression,
// the result is one of the messages above. Pure.
runtime::Variant EvaluateFormula(const QString& expression);

}  // namespace biz
