/*
 * Finds one staff row by number and lets the caller's function fill its fields between Edit and
 * Update.
 */
#include "staff/staff_row.h"

#include "data/databases.h"
#include "staff/staff_manager.h"

namespace biz {

bool editStaffRow(dao::Database& business, const QString& number, const std::function<void(dao::Recordset&)>& write) {
    bool stored = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenDynaset,
                                         dao::dbDenyWrite, {runtime::Variant(number)});
        // Taken before the write: with no row, the callback is not called and the result is false.
        stored = !rs->Eof();
        if (stored) {
            rs->Edit();
            write(*rs);
            rs->Update();
        }
        rs->Close();
    });
    return stored;
}

}  // namespace biz
