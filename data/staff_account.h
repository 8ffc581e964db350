#pragma once
// A staff member's row of the business database (Zhi2Yuan2) as the log-on and the password change
// find it, and the check of a typed password against the stored one.

#include "dao/dao.h"

#include <QString>
#include <memory>

namespace biz {

class DataSession;

// The staff row whose user number T20 equals `number` exactly (the database's own comparison
// ignores case, the log-on does not); nullptr when there is none. The row set stays open on it,
// opened with `options` (dao::dbDenyWrite keeps other users from writing while it is open).
std::unique_ptr<dao::Recordset> openStaffRecord(const DataSession& data, const QString& number, int options = 0);
// Whether a typed password matches the stored PasswordS: a salted hash (of any form) is
// verified; a row of an older database that still holds the password in the clear is compared
// exactly. Null never matches.
bool staffPasswordMatches(const runtime::Variant& stored, const QString& typed);

}  // namespace biz
