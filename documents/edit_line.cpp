/*
 * Writes the property bar back into the document line it was loaded from, then leaves grid and bar
 * as the task kind wants them. EditDocumentLine sends settlements to their own posting; for the
 * other kinds editLine checks the bar, takes the remembered line and has writeLine store it in one
 * transaction. After a refused or failed write the line stays remembered, so the user can correct
 * the bar and try again; once it is written or found gone, it is forgotten.
 */
#include "documents/edit_line.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/add_submit.h"
#include "documents/bar_options.h"
#include "documents/doc_db.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "documents/settlement_from_bar.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/add_submit_kinds.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

using runtime::Variant;

// Where the line grid's current line is after the edit.
enum class GridAfterEdit {
    FirstLine,    // read again, its first line current
    EditedLine,   // read again, the edited line current
    Recaptioned,  // read again and its columns captioned anew
};

struct EditKind {
    TaskKindId kind;
    bool amountsAsAdd;    // the line's amounts computed as the kind's Add computes them
    GridAfterEdit grid;
    bool goodsListsBack;  // 商品编号 and 商品名称 list the whole goods table again
};

const EditKind kEditKinds[] = {
    {TaskKindId::CounterRetail, true, GridAfterEdit::FirstLine, true},
    {TaskKindId::WholesaleDocument, true, GridAfterEdit::FirstLine, true},
    {TaskKindId::PurchaseDocument, false, GridAfterEdit::FirstLine, true},
    {TaskKindId::OpeningStock, false, GridAfterEdit::FirstLine, true},
    {TaskKindId::ProductIntake, false, GridAfterEdit::FirstLine, true},
    {TaskKindId::PurchasePriceAdjust, true, GridAfterEdit::EditedLine, false},
    {TaskKindId::WholesalePriceAdjust, true, GridAfterEdit::FirstLine, false},
};

// A kind without a table entry is still edited, but with no computed amounts, a recaptioned grid
// and no change to the goods lists. A kind that needs any of these otherwise must be added to the
// table.
EditKind editKindOf(const TaskKind& kind) {
    for (const EditKind& k : kEditKinds)
        if (kind.is(k.kind)) return k;
    return {kind.id, false, GridAfterEdit::Recaptioned, false};
}

// The list is also empty when the kind has no Add description. Amount columns then change only if
// the bar has a row for them.
QList<LineAmount> amountsOf(const DataSession& data, const PropertyValues& rows, const TaskKind& current, const EditKind& edit) {
    const AddSubmitKind* add = current.addSubmit;
    return edit.amountsAsAdd && add ? lineAmountsFromBar(data, rows, *add) : QList<LineAmount>{};
}

// Asked only about errors from going to the remembered row. These numbers make writeLine answer
// Gone; others pass on to the handling around the retry.
bool isGoneRow(int number) { return number == 3159 || number == 3167 || number == 3021; }

// Refused and Failed have already put their message in the bar, so editLine just returns. Gone has
// not, and editLine reports it.
enum class WriteOutcome { Written, Gone, Refused, Failed };

// The bar and the amounts into the remembered line, in one transaction. A busy database is
// waited for after its message and the whole write runs again.
WriteOutcome writeLine(WorkspaceSession& workspace, const EditedLine& line, const QList<LineAmount>& amounts) {
    dao::DatabasePtr db = workspace.lineGridState().data().database();
    if (!db) return WriteOutcome::Gone;
    PropertyValues& bar = workspace.propertyBar().values();
    WriteOutcome outcome = WriteOutcome::Failed;
    // The inner function's return value becomes the outcome only when it ends without an
    // exception. Each run starts its own transaction and recordset, so a repeat begins from the
    // stored line.
    retryWhileBusy([&] { outcome = [&] {
        dao::Transaction transaction(*db);
        auto rs = db->OpenRecordset(line.recordSource, dao::dbOpenDynaset);
        try {
            // The remembered key finds the line in this newly opened recordset, so it does not
            // matter where the grid's cursor stands.
            rs->SetBookmark(line.rowKey);
        } catch (const dao::DaoError& e) {
            if (isGoneRow(e.number())) return WriteOutcome::Gone;
            throw;
        }
        QStringList fields;
        // Both sides are compared in upper case, so a column reported as "t16" still matches the
        // code "T16".
        for (const QString& f : rs->FieldNames()) fields << f.toUpper();
        rs->Edit();
        for (int r = 0; r < bar.rowCount(); ++r) {
            const QString caption = bar.captionAt(r);
            const QString code = runtime::Trim(FieldCode(workspace.data(), caption));
            // A row that names no column of the line (a caption the dictionary lacks) is
            // passed over, as the Add passes it over.
            if (code.isEmpty() || !fields.contains(code.toUpper())) continue;
            try {
                rs->SetValue(code, Variant(bar.value(Variant(caption))));
            } catch (const std::exception& e) {
                // A zero means neither a database nor a runtime error, and such an exception goes
                // on to the caller. A numbered one is taken as the column refusing the value.
                if (!docdb::errorNumber(e)) throw;
                // Drops the values already set from the rows above, so a refusal in the fifth row
                // stores nothing of the first four either.
                rs->CancelUpdate();
                platform::Beep();
                workspace.propertyBar().setMessage(QStringLiteral("错误！") + runtime::Trim(caption) + QStringLiteral("非法，请重新录入。"));
                bar.setCurrentRow(r);
                bar.setCurrentColumn(1);
                return WriteOutcome::Refused;
            }
        }
        // Set after the bar's rows, so a computed amount replaces what the bar held for the same
        // column.
        for (const LineAmount& a : amounts)
            if (fields.contains(a.code.toUpper())) rs->SetValue(a.code, Variant(a.value));
        rs->Update();
        rs->Close();
        transaction.commit();
        return WriteOutcome::Written;
    }(); }, [&](const StepError& error) {
        workspace.propertyBar().setMessage(editNotSavedMessage(error.number));
        outcome = WriteOutcome::Failed;
        return false;
    });
    return outcome;
}

// The line grid read again, as the kind leaves it.
void rereadLines(WorkspaceSession& workspace, GridAfterEdit grid, const EditedLine& line) {
    dao::AdoData& data = workspace.lineGridState().data();
    data.Refresh();
    if (grid == GridAfterEdit::EditedLine) {
        // The bookmark moves the underlying recordset, and its position then moves the grid's data
        // to the same row. FirstLine has no branch because the refresh alone is enough for it.
        if (dao::Recordset* rs = data.Recordset()->daoRecordset()) {
            rs->SetBookmark(line.rowKey);
            data.moveToRow(int(rs->AbsolutePosition()));
        }
    } else if (grid == GridAfterEdit::Recaptioned) {
        workspace.lineGridView().reread();
    }
}

void editLine(DocumentSession& docs, const EditKind& kind) {
    WorkspaceSession& workspace = docs.workspace();
    // Comes first because it also puts placeholders into the rows that the write reads.
    if (!CheckPropertiesComplete(workspace)) return;
    const EditedLine* line = docs.editedLine().current();
    if (!line) {
        platform::Beep();
        workspace.propertyBar().setMessage(kNoEditedLine);
        return;
    }
    // Copied because the memory is told to forget the line before the grid is read again, and that
    // reading still needs the row key.
    const EditedLine target = *line;
    // The amounts are computed once, before the write starts, so a run repeated after a busy error
    // stores the same ones.
    switch (writeLine(workspace, target, amountsOf(workspace.data(), workspace.propertyBar().values(), workspace.currentKind(), kind))) {
    case WriteOutcome::Written:
        break;
    case WriteOutcome::Gone:
        docs.editedLine().forget();
        platform::Beep();
        workspace.propertyBar().setMessage(kEditedLineGone);
        return;
    case WriteOutcome::Refused:
    case WriteOutcome::Failed:
        return;
    }
    // Forgotten as soon as the write is committed, so an error while reading the grid cannot leave
    // the line open to a second edit.
    docs.editedLine().forget();
    // The line is saved: a grid that cannot be read again shows it at the next refresh.
    try {
        rereadLines(workspace, kind.grid, target);
    } catch (const std::exception& e) {
        if (!docdb::errorNumber(e)) throw;
    }
    // Also reached when the grid could not be read again because of a numbered error, since the
    // line itself is stored by then.
    SetPropertyBarNewMode(workspace);
    if (kind.goodsListsBack)
        runDatabaseStep(kAddSubmitErrorTag, [&workspace] {
            const QString& key = workspace.currentTaskKey();
            dao::Database& temp = *workspace.data().tempDatabase();
            XGShu3Xing4Lan2(temp, key, QStringLiteral("Name"), QStringLiteral("商品编号"), QStringLiteral("RecordsetName"), QStringLiteral("Shang1Pin3"));
            XGShu3Xing4Lan2(temp, key, QStringLiteral("Name"), QStringLiteral("商品名称"), QStringLiteral("RecordsetName"), QStringLiteral("Shang1Pin3"));
        });
}

}  // namespace

void EditDocumentLine(DocumentSession& docs, int /*index*/) {
    const TaskKind& kind = docs.workspace().currentKind();
    // Decided before editLine, so a settlement passes neither its completeness check nor its need
    // for a remembered line.
    if (kind.is(TaskKindId::Settlement)) {
        PostSettlementFromBar(docs);
        return;
    }
    editLine(docs, editKindOf(kind));
}

// The number takes the place of %1: for 3021 the text reads "修改没有保存（错误 3021），记录保持原样。". writeLine
// shows it when an error ended the write before the commit, which is why it can say that the
// record stayed as it was.
QString editNotSavedMessage(int errorNumber) {
    return QStringLiteral("修改没有保存（错误 %1），记录保持原样。").arg(errorNumber);
}

}  // namespace biz
