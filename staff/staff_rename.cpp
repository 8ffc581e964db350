/*
 * Changes a staff member's number and moves his audit options between the row's text fields and
 * AuditFlags. renameStaff checks the typed text before touching the database, then updates the
 * member's row and each department's table inside one transaction, and the caller's copy of the
 * logged-on number follows only when that has succeeded. loadAuditFlags reads the row itself,
 * while saveAuditFlags writes through editStaffRow.
 */
#include "staff/staff_rename.h"

#include "data/databases.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "staff/staff_editor.h"
#include "staff/staff_manager.h"
#include "staff/staff_row.h"

namespace biz {

using runtime::Variant;

namespace {

void refuse(const QString& message) {
    platform::MsgBox(message, platform::vbOKOnly | platform::vbCritical, QStringLiteral("用户管理器"));
}

}  // namespace

bool renameStaff(dao::Database& business, const QString& number, const QString& typed, QString& currentUser) {
    // The checks and writes below use this stored form, not the raw text, so typed blanks alone
    // end as an empty number. refuse returns nothing; the comma expression supplies the false.
    const QString renamed = storedStaffNumber(typed);
    if (renamed.isEmpty()) return refuse(QStringLiteral("请您键如有效的名称。")), false;
    if (renamed.contains(QLatin1Char('\''))) return refuse(QStringLiteral("职员编号内不能包含 ' 。")), false;
    bool done = false;
    runDatabaseStep(kStaffErrorTag, [&] {
        // Cleared at each start, so a repeated run of the step cannot keep an earlier result.
        done = false;
        // The check for a taken number and the change are one unit.
        dao::Transaction transaction(business);
        // A number left unchanged finds the member's own row here and is refused as taken.
        auto taken = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot,
                                            0, {Variant(renamed)});
        if (!taken->Eof()) {
            taken->Close();
            refuse(QStringLiteral("用户帐号已经存在。"));
            return;
        }
        taken->Close();
        auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenDynaset,
                                         dao::dbDenyWrite, {Variant(number)});
        if (rs->Eof()) {
            rs->Close();
            refuse(QStringLiteral("异常错误。"));
            return;
        }
        rs->Edit();
        rs->SetValue(field::staffNumber, Variant(renamed));
        rs->Update();
        rs->Close();
        // The table names are gathered and the recordset closed before the updates run. An Index
        // of 7 gives the table Bu4Men2_7, where the old number is replaced by the new one.
        auto departments = business.OpenRecordset(QStringLiteral("Select * From Bu4Men2"), dao::dbOpenSnapshot);
        QStringList tables;
        for (; !departments->Eof(); departments->MoveNext())
            tables << QStringLiteral("Bu4Men2_") + fieldText(*departments, QStringLiteral("Index"));
        departments->Close();
        for (const QString& table : tables)
            business.Execute(QStringLiteral("Update ") + dao::SqlName(table) + QStringLiteral(" Set T20 = ? Where T20 = ?"),
                             dao::dbFailOnError, {Variant(renamed), Variant(number)});
        transaction.commit();
        done = true;
    });
    if (done && currentUser == number) currentUser = renamed;
    return done;
}

AuditFlags loadAuditFlags(dao::Database& business, const QString& number) {
    AuditFlags flags;
    runDatabaseStep(kStaffErrorTag, [&] {
        flags = AuditFlags{};
        auto rs = business.OpenRecordset(QStringLiteral("Select * From Zhi2Yuan2 Where T20 = ?"), dao::dbOpenSnapshot, 0,
                                         {Variant(number)});
        if (rs->Eof()) return;
        // Any nonzero value is a yes, so the "-1" and the "1" that saveAuditFlags writes both read
        // as on.
        auto on = [&](const char* field) { return runtime::Val(Variant(fieldText(*rs, QString::fromLatin1(field)))) != 0; };
        flags.audit = on("SH2");
        // Needs flags.audit from the line before: "-1" in both SH1 and SH2 gives audit true and
        // noAudit false.
        flags.noAudit = on("SH1") && !flags.audit;
        flags.events[0] = on("SH3");
        flags.events[1] = on("SH4");
        flags.events[2] = on("SH5");
    });
    return flags;
}

bool saveAuditFlags(dao::Database& business, const QString& number, const AuditFlags& flags) {
    // The two options are stored as "-1" or "0", the events as "1" or "0"; events[0] goes to SH3
    // and events[2] to SH5, whichever option is on.
    auto yesNo = [](bool on) { return Variant(on ? QStringLiteral("-1") : QStringLiteral("0")); };
    auto oneZero = [](bool on) { return Variant(on ? QStringLiteral("1") : QStringLiteral("0")); };
    return editStaffRow(business, number, [&](dao::Recordset& rs) {
        rs.SetValue(QStringLiteral("SH1"), yesNo(flags.noAudit));
        rs.SetValue(QStringLiteral("SH2"), yesNo(flags.audit));
        for (int i = 0; i < 3; ++i) rs.SetValue(QStringLiteral("SH%1").arg(i + 3), oneZero(flags.events[i]));
    });
}

}  // namespace biz
