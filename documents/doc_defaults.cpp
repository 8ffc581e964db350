/*
 * Fills the rows of the property bar with starting values chosen by each row's field code.
 * FillDocumentDefaults walks the rows once and asks small query helpers over the business
 * database; where they find no staff row or no department, the row keeps its value.
 * StaffDepartments gives the same department list as a plain text, and documentsForStarters wraps
 * the fill as a step object obtained through the runtime session.
 */
#include "documents/doc_defaults.h"

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "schema/field_codes.h"
#include "workspace/property_bar_pane_view.h"
#include "workspace/property_bar.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "workspace/task_model.h"

#include <optional>

namespace biz {

namespace {

using runtime::Variant;

// The department names of a staff member, each followed by "、" (steps 1 and 2 of
// StaffDepartments). The member is bound, not spliced: the statements are the same for every
// press and are translated once.
QString departmentList(dao::Database& db, const QString& staffNo) {
    QString text;
    auto departments = db.OpenRecordset(QStringLiteral("Select NoS, T21 From Bu4Men2"), dao::dbOpenSnapshot);
    for (; !departments->Eof(); departments->MoveNext()) {
        // A NoS of 3 leads to the table Bu4Men2_ID3. A table name cannot be bound like the staff
        // number, so it goes into the statement through SqlName.
        const QString table = QStringLiteral("Bu4Men2_ID") + runtime::Trim(departments->Value(QStringLiteral("NoS")).displayText());
        bool member = false;
        try {
            auto rs = db.OpenRecordset(QStringLiteral("Select T20 From %1 Where T20 = ?").arg(dao::SqlName(table)), dao::dbOpenSnapshot,
                                       0, {Variant(staffNo)});
            member = !rs->Eof();
        } catch (const dao::DaoError& e) {
            // A department without its member table has no members; other errors are the caller's.
            if (e.number() != 3078) throw;
        }
        // Each name brings its own separator: departments A and B give "A、B、", and both callers
        // cut off the last character.
        if (member) text += departments->Value(field::department).displayText() + QStringLiteral("、");
    }
    return text;
}

// A field of the user's staff row; nothing without the row.
std::optional<QString> staffField(dao::Database& db, const QString& staffNo, const QString& field) {
    auto rs = db.OpenRecordset(QStringLiteral("Select %1 From Zhi2Yuan2 Where T20 = ?").arg(field), dao::dbOpenSnapshot, 0,
                                              {Variant(staffNo)});
    // No row and an empty field are different answers: without a row the caller leaves the bar
    // alone, while an empty field is written into it.
    if (rs->Eof()) return std::nullopt;
    return rs->Value(field).displayText();
}

// The entry number after the last entry (by T144) of the book; "1" for a book without entries.
QString nextEntryNumber(dao::Database& db, const QString& book) {
    // The order decides which entry counts as last. If the last entry by T144 is numbered 3 and an
    // earlier one 7, the result is "4", not "8".
    auto rs = db.OpenRecordset(
        QStringLiteral("Select * From Zhang4Bu2_All Where T148 = ? Order By T144"), dao::dbOpenSnapshot, 0, {book});
    if (rs->Eof()) return QStringLiteral("1");
    rs->MoveLast();
    const double last = runtime::Val(Variant(rs->Value(field::entryVoucherNumber).displayText()));
    return runtime::CStr(Variant(last + 1));
}

}  // namespace

void FillDocumentDefaults(WorkspaceSession& workspace) {
    PropertyValues& rows = workspace.propertyBar().values();
    const QString user = workspace.data().state().userNumber;
    const TaskKind& kind = workspace.currentKind();
    DataSession& data = workspace.data();

    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString code = PropertyRowCode(data, rows, r);
        if (code == field::staffNumber) {
            rows.setValueAt(r, user);
        } else if (code == field::department) {
            const QString text = departmentList(*data.businessDatabase(), user);
            // The test on the whole list keeps the row's present value when the user belongs to no
            // department.
            if (!runtime::Trim(text).isEmpty()) rows.setValueAt(r, text.left(text.size() - 1));
        } else if (code == field::staffName || code == field::promoter || code == field::recordStaffName) {
            if (auto name = staffField(*data.businessDatabase(), user, field::staffName)) rows.setValueAt(r, *name);
        } else if (code == field::staffDescription) {
            if (auto description = staffField(*data.businessDatabase(), user, field::staffDescription)) rows.setValueAt(r, *description);
        } else if (code == field::documentDate || code == field::recordDate || code == field::orderDate ||
                   code == field::entryDate) {
            rows.setValueAt(r, runtime::Format(runtime::Date(), QStringLiteral("Short Date")));
        } else if (code == field::documentTime) {
            rows.setValueAt(r, runtime::Format(runtime::Time(), QStringLiteral("Long Time")));
        } else if (code == field::entryVoucherNumber) {
            // The book is read from its own row in the bar, which this loop does not fill, so the
            // book must be there before the defaults are asked for.
            if (kind.is(TaskKindId::AccountBooks))
                rows.setValueAt(r, nextEntryNumber(*data.businessDatabase(), rows.lastValue(FieldCaption(data, field::bookName))));
        } else if (code == field::contractNumber) {
            if (kind.is(TaskKindId::SalesOrder)) rows.setValue(Variant(FieldCaption(data, field::contractNumber)), Variant(workspace.currentTaskKey()));
        }
    }
    if (propertyBarVisible(workspace.propertyBarPaneView())) workspace.propertyBarPaneView().focusGrid();
}

QString StaffDepartments(dao::Database& business, const QString& staffNo) {
    const QString text = departmentList(business, staffNo);
    // A named department gives at least two characters, the name and its separator. Below that
    // there was no department, or one without a name, and the result is the blank.
    if (text.size() < 2) return QStringLiteral(" ");
    return text.left(text.size() - 1);
}

namespace {

// Keeps only a reference, so the workspace must outlive this object. User, task kind and rows are
// read when the step runs, not when the object is made.
class DocumentsForStarters : public DocumentStarterSteps {
public:
    explicit DocumentsForStarters(WorkspaceSession& workspace) : workspace_(workspace) {}
    void fillDocumentDefaults() override { FillDocumentDefaults(workspace_); }

private:
    WorkspaceSession& workspace_;
};

}  // namespace

DocumentStarterSteps& documentsForStarters(DocumentSession& docs) {
    return docs.runtime().own<DocumentsForStarters>(docs.workspace());
}

}  // namespace biz
