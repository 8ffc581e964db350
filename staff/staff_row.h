#pragma once
// Writing some fields of one staff member's row.

#include "dao/dao.h"

#include <QString>
#include <functional>

namespace biz {

// Opens the row of staff number `number` (other stations kept from writing meanwhile) and, when
// there is one, hands it to `write` in edit mode and stores it; false when there is no such row.
// Database errors show under the staff manager's error tag.
bool editStaffRow(dao::Database& business, const QString& number, const std::function<void(dao::Recordset&)>& write);

}  // namespace biz
