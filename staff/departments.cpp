/*
 * Sorts the departments into two lists by whether their member table holds the staff number, lets
 * entries move between the lists in memory, and writes the final lists back in apply(). A side is
 * 0 or 1 throughout, so the opposite list is 1 - from.
 */
#include "staff/departments.h"

#include "data/databases.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "staff/staff_manager.h"

namespace biz {

using runtime::Variant;

namespace {

// A table name cannot be bound to a ? parameter, so it becomes part of the SQL text; index 7 names
// Bu4Men2_7.
QString memberTable(const DepartmentEntry& d) { return dao::SqlName(QStringLiteral("Bu4Men2_") + d.index); }

}  // namespace

StaffDepartments::StaffDepartments(dao::Database& business, const QString& number, QObject* parent)
    : QObject(parent), business_(business), number_(number) {
    runDatabaseStep(kStaffErrorTag, [&] {
        lists_[0].clear();
        lists_[1].clear();
        auto rs = business_.OpenRecordset(QStringLiteral("Select * From Bu4Men2"), dao::dbOpenSnapshot);
        // The departments are read completely and their recordset closed before the member tables
        // are queried one by one.
        QVector<DepartmentEntry> all;
        for (; !rs->Eof(); rs->MoveNext()) all.push_back({fieldText(*rs, field::department), fieldText(*rs, QStringLiteral("Index"))});
        rs->Close();
        for (const DepartmentEntry& d : all) {
            auto members = business_.OpenRecordset(QStringLiteral("Select * From ") + memberTable(d) +
                                                       QStringLiteral(" Where T20 = ?"),
                                                   dao::dbOpenSnapshot, 0, {Variant(number_)});
            lists_[members->Eof() ? 0 : 1].push_back(d);
        }
    });
    selected_[0] = lists_[0].isEmpty() ? -1 : 0;
}

void StaffDepartments::select(int side, int row) {
    // A row outside the list clears the selection, and moveOne then does nothing.
    selected_[side] = row >= 0 && row < lists_[side].size() ? row : -1;
    emit changed();
}

void StaffDepartments::moveOne(int from) {
    const int to = 1 - from;
    const int p = selected_[from];
    if (p < 0 || p >= lists_[from].size()) return;
    lists_[to].push_back(lists_[from].takeAt(p));
    // The selection stays at the same position, so repeated moves walk down the list. Of three
    // entries, moving row 1 selects the former row 2; moving row 2 selects row 1, the new last
    // one.
    selected_[from] = lists_[from].isEmpty() ? -1 : std::min(p, int(lists_[from].size()) - 1);
    selected_[to] = lists_[to].size() - 1;
    emit changed();
}

void StaffDepartments::moveAll(int from) {
    const int to = 1 - from;
    lists_[to] += lists_[from];
    lists_[from].clear();
    selected_[from] = -1;
    // Moving all to side 1 selects its first entry, moving all to side 0 its last.
    selected_[to] = lists_[to].isEmpty() ? -1 : (from == 0 ? 0 : lists_[to].size() - 1);
    emit changed();
}

void StaffDepartments::apply() {
    runDatabaseStep(kStaffErrorTag, [&] {
        dao::Transaction transaction(business_);
        // The delete runs for each department in list 0, whether or not he was a member; where he
        // has no row it removes nothing. No record of the single moves is needed.
        for (const DepartmentEntry& d : lists_[0])
            business_.Execute(QStringLiteral("Delete From ") + memberTable(d) + QStringLiteral(" Where T20 = ?"),
                              dao::dbFailOnError, {Variant(number_)});
        for (const DepartmentEntry& d : lists_[1]) {
            auto members = business_.OpenRecordset(QStringLiteral("Select * From ") + memberTable(d) +
                                                       QStringLiteral(" Where T20 = ?"),
                                                   dao::dbOpenSnapshot, 0, {Variant(number_)});
            if (!members->Eof()) continue;
            members->Close();
            auto staff = business_.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"),
                                                 dao::dbOpenSnapshot, 0, {Variant(number_)});
            // Without a staff row there is nothing to copy, so he joins no department, though the
            // deletions above still stand.
            if (staff->Eof()) continue;
            // The member row takes its own copy of name, number and description as they are at
            // joining.
            business_.Execute(QStringLiteral("Insert Into ") + memberTable(d) + QStringLiteral(" (T37,T20,T40) Values(?,?,?)"),
                              dao::dbFailOnError,
                              {staff->Value(field::staffName), staff->Value(field::staffNumber),
                               staff->Value(field::staffDescription)});
        }
        transaction.commit();
    });
}

}  // namespace biz
