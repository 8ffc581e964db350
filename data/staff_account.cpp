/*
 * Finds a staff row by its exact number and checks a typed password against the stored one.
 */
#include "data/staff_account.h"

#include "data/data_session.h"
#include "runtime/functions.h"
#include "runtime/secret.h"
#include "schema/field_codes.h"

namespace biz {

using runtime::Variant;

std::unique_ptr<dao::Recordset> openStaffRecord(const DataSession& data, const QString& number, int options) {
    auto rs = data.businessDatabase()->OpenRecordset(
        QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenDynaset, options, {number});
    // The query for "z" can also return a row "Z"; the loop moves on until the case agrees too.
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant t20 = rs->Value(field::staffNumber);
        if (!t20.isNull() && runtime::CStr(t20) == number) return rs;
    }
    return nullptr;
}

bool staffPasswordMatches(const Variant& stored, const QString& typed) {
    if (stored.isNull() || stored.isEmpty()) return false;
    const QString text = runtime::CStr(stored);
    // A stored hash is only verified, not compared as text, so typing the hash itself does not
    // match.
    if (runtime::isHashedSecret(text)) return runtime::verifySecret(typed, text);
    return text == typed;
}

}  // namespace biz
