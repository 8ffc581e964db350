/*
 * Reads and changes the header of a quotation plan, found by its number in T143. Saving first
 * refuses a name that another plan has, then updates the row in a transaction and finally the task
 * bar list. Both database steps run under the same tag.
 */
#include "masters/quotation_plan.h"

#include "data/databases.h"
#include "documents/doc_db.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/task_bar_list.h"

namespace biz::masters {

using runtime::Variant;

namespace {

const QString kSaveTag = QStringLiteral("Form8.Form8_2   ");

QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

}  // namespace

QuotationPlanHeader loadQuotationPlan(dao::Database& db, const QString& key) {
    QuotationPlanHeader header;
    auto rs = db.OpenRecordset(QStringLiteral("Select *    From Biao4Jia4Dan1    Where T143 = ?"),
                               dao::dbOpenSnapshot, 0, {Variant(key)});
    if (!rs->Eof()) {
        header.found = true;
        const Variant date = rs->Value(field::documentDate);
        // 0 stands for a missing date.
        header.date = date.isNull() || date.isEmpty() ? 0 : date.toDate();
        header.name = text(rs->Value(field::quotationPlanName));
        header.maker = text(rs->Value(field::staffName));
        header.remark = text(rs->Value(field::quotationText));
    }
    rs->Close();
    return header;
}

// Leaves exactly one blank at the end: "abc" and "abc  " both become "abc ", and an empty text
// becomes a single blank.
QString storedPlanText(const QString& typed) { return runtime::Trim(typed) + QStringLiteral(" "); }

bool saveQuotationPlan(dao::Database& db, TaskBarList& list, const QString& key, const QuotationPlanHeader& header) {
    bool taken = false;
    runDatabaseStep(kSaveTag, [&] {
        // The stored names end in a blank: the typed name is looked for with and without it.
        const QString name = runtime::Trim(header.name);
        auto rs = db.OpenRecordset(
            QStringLiteral("Select *    From Biao4Jia4Dan1    Where T90 = ? Or T90 = ?"), dao::dbOpenSnapshot, 0,
            {Variant(name), Variant(name + QStringLiteral(" "))});
        // Set again inside the step, so that a repeated run would not keep an earlier result.
        taken = false;
        for (; !rs->Eof(); rs->MoveNext())
            if (text(rs->Value(field::quotationPlanNumber)) != key) taken = true;
        rs->Close();
    });
    if (taken) {
        platform::MsgBox(QStringLiteral("已存在同名报价单！"), platform::vbOKOnly, QStringLiteral("修改报价单资料时发生错误"));
        return false;
    }
    runDatabaseStep(kSaveTag, [&] {
        dao::Transaction transaction(db);
        db.Execute(QStringLiteral("Update Biao4Jia4Dan1 Set T49 = ?, T90 = ?, T37 = ?, T92 = ? Where T143 = ?"),
                   dao::dbFailOnError,
                   {Variant::date(header.date), Variant(storedPlanText(header.name)), Variant(storedPlanText(header.maker)),
                    Variant(storedPlanText(header.remark)), Variant(key)});
        transaction.commit();
    });
    // Reached only after the update, so a refused name leaves the list as it was. The list gets
    // the name as typed, without the stored blank.
    list.setTextAt(list.rowOfKey(key), header.name);
    return true;
}

}  // namespace biz::masters
