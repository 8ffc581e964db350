/*
 * Tells whether a typed value is known to the business database by looking for a row that holds
 * it. Every test goes through one helper that binds the value behind a statement ending in "=".
 * The "missing" tests combine that answer with a test for blank text.
 */
#include "documents/doc_keys.h"

#include "dao/dao.h"
#include "documents/doc_db.h"
#include "runtime/functions.h"

namespace biz {

namespace {

bool isBlank(const QString& text) { return runtime::Trim(text).isEmpty(); }

// Whether the query (the literal followed by a "?" for the argument) finds a row.
bool found(dao::Database& business, const QString& literal, const QString& argument) {
    // The value is bound, so quotes inside it do not alter the statement. The literal has to end
    // exactly where the value belongs.
    auto rs = business.OpenRecordset(literal + QLatin1Char('?'), dao::dbOpenSnapshot, 0, {argument});
    return !rs->Eof();
}

}  // namespace

bool IsGoodsCodeMissing(dao::Database& business, const QString& code) {
    // The query comes before the blank test, so a blank code still reaches the database and a
    // database error is raised for it too.
    const bool has = found(business, QStringLiteral("Select *   From Shang1Pin3   Where T5 = "), code);
    return isBlank(code) || !has;
}

bool IsGoodsNameMissing(dao::Database& business, const QString& name) {
    const bool has = found(business, QStringLiteral("Select *   From Shang1Pin3   Where T10 = "), name);
    return isBlank(name) || !has;
}

bool IsPurchaseVoucherMissing(dao::Database& business, const QString& number) {
    const bool has = found(business, QStringLiteral("Select *   From Go4Jin4Dan1Ju4   Where T102 = "), number);
    return isBlank(number) || !has;
}

bool IsWholesaleVoucherMissing(dao::Database& business, const QString& number) {
    const bool has = found(business, QStringLiteral("Select *   From Pi1Fa2Dan1Ju4   Where T111 = "), number);
    return isBlank(number) || !has;
}

bool IsWholesaleVoucherAbsent(dao::Database& business, const QString& number) { return IsWholesaleVoucherMissing(business, number); }

bool IsQuotationMissing(dao::Database& business, const QString& name) {
    const QString trimmed = runtime::Trim(name);
    const bool has = found(business, QStringLiteral("Select *   From Biao4Jia4Dan1   Where T90 = "), trimmed);
    return trimmed.isEmpty() || !has;
}

bool IsBarcodeMissing(dao::Database& business, const QString& taskKey, const QString& barcode) {
    bool has = found(business, QStringLiteral("Select *   From Shang1Pin3   Where T16 = "), barcode);
    if (!has)
        has = found(business, QStringLiteral("Select * From %1 Where T16 = ").arg(dao::SqlName(taskKey)), barcode);
    // Trimmed for these tests only: " 0 " is looked up with its blanks, then counts as free even
    // if a row holds it.
    const QString trimmed = runtime::Trim(barcode);
    return trimmed.isEmpty() || trimmed == QStringLiteral("0") || !has;
}

bool ComplaintExists(dao::Database& business, const QString& number) {
    return found(business, QStringLiteral("Select * From TouShuDan_All Where T217 = "), number);
}

}  // namespace biz
