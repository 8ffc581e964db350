/*
 * Finds unit factors and cost prices for costing lines, keeping each answer in a hash for the life
 * of the object. A lookup builds a text key, asks the hash and turns to the database only on a
 * miss. Absent rows are kept too, so a record changed after its first lookup goes unseen.
 */
#include "queries/trade_costing.h"

#include "dao/dao.h"
#include "documents/unit_factors.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

namespace biz {

using runtime::Variant;

namespace {

QString keyOf(const Variant& a, const Variant& b) {
    // The separator keeps pairs apart: without it goods "A1" with unit "2" and goods "A" with unit
    // "12" would share a key.
    return runtime::CStr(a) + QChar(0x1f) + runtime::CStr(b);
}

std::optional<double> firstNumber(dao::Database& db, const QString& sql, const QList<Variant>& parameters,
                                  const QString& column) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, 0, parameters);
    // No row gives nothing while a Null value gives 0, so storedFactor falls back to 1 only where
    // the unit row is absent.
    if (rs->Eof()) return std::nullopt;
    return amountOf(rs->Value(column));
}

}  // namespace

double amountOf(const Variant& value) {
    if (value.isNull() || value.isEmpty()) return 0;
    if (value.isString() && !runtime::IsNumeric(value)) return 0;
    return value.toDouble();
}

double LineCosting::storedFactor(const Variant& goods, const Variant& unit) {
    const QString key = keyOf(goods, unit);
    auto it = stored_.constFind(key);
    if (it != stored_.constEnd()) return *it;
    const double factor =
        firstNumber(db_, QStringLiteral("Select T99 From Ji4Liang2Gui1Ge2 Where T5 = ? And T17 = ?"), {goods, unit},
                    field::quantity)
            .value_or(1.0);
    stored_.insert(key, factor);
    return factor;
}

double LineCosting::formulaFactor(const Variant& goods, const Variant& unit) {
    const QString key = keyOf(goods, unit);
    auto it = formula_.constFind(key);
    if (it != formula_.constEnd()) return *it;
    const Variant factor = GetUnitFactor(db_, runtime::CStr(goods), runtime::CStr(unit));
    // A string result is the formula's message; throwing before the insert keeps it out of the
    // hash, so the next call works it out again.
    if (factor.isString())
        throw runtime::RuntimeError(13, QStringLiteral("商品 ") + runtime::CStr(goods) + QStringLiteral(" 的计量单位 ") +
                                            runtime::CStr(unit) + QStringLiteral(": ") + factor.toString());
    const double value = amountOf(factor);
    formula_.insert(key, value);
    return value;
}

std::optional<double> LineCosting::currentPrice(const Variant& goods) {
    const QString key = runtime::CStr(goods);
    auto it = current_.constFind(key);
    if (it != current_.constEnd()) return *it;
    const std::optional<double> price =
        firstNumber(db_, QStringLiteral("Select T54 From Shang1Pin3 Where T5 = ?"), {goods}, field::costPrice);
    current_.insert(key, price);
    return price;
}

}  // namespace biz
