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

// Arithmetic over numbers, "+ - * /" and parentheses: products and quotients first, then sums,
// left to right. The number of "(" must equal that of ")", no two operators may stand side by
// side; otherwise, and for division by zero, overflow, an unclosed group or an empty expression,
// the result is one of the messages above. Pure.
runtime::Variant EvaluateFormula(const QString& expression);

}  // namespace biz
