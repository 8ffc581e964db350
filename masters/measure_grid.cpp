/*
 * Binds an editable grid to the units of the goods item on the property bar. setUp makes sure the
 * item has a row, then opens the data source; refresh reads it again, and both emit bound. The
 * code and name kept by setUp are what stampNewRow writes into rows typed in later, on each
 * completed record change.
 */
#include "masters/measure_grid.h"

#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "masters/goods_units.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/workspace_session.h"

namespace biz {

using runtime::Trim;
using runtime::Variant;

namespace {

const QString kSetUpTag = QStringLiteral("MeasureGrid.setUp   ");

// The goods kinds whose units this grid lists: those whose bar opens the units editor, but for
// the product intake, which takes its units from the goods as they are.
bool listsUnits(const TaskKind& kind) {
    return kind.clicks.unitsDialog.contains(field::unitSizes) && !kind.is(TaskKindId::ProductIntake);
}

}  // namespace

MeasureGrid::MeasureGrid(WorkspaceSession& session) : session_(session) {
    connect(&data_, &dao::AdoData::recordChangeComplete, this, &MeasureGrid::stampNewRow);
}

MeasureGrid::~MeasureGrid() = default;

bool MeasureGrid::setUp() {
    if (!listsUnits(taskKind(session_.currentTask().kind))) return true;
    // Set before the bar is looked at, so the grid is editable even when the bar stands on another
    // row and nothing is bound.
    editable_ = true;
    PropertyValues& bar = session_.propertyBar().values();
    const UnitRowGoods shown = goodsOnUnitRow(session_.data(), bar);
    if (!shown.onRow) return true;
    if (!shown.complete()) {
        Q_EMIT hideRequested();
        platform::MsgBox(unitstext::kNoCodeOrName, platform::vbExclamation | platform::vbOKOnly, unitstext::kNoCodeOrNameTitle);
        return false;
    }
    // Kept before the source is opened, as stampNewRow does nothing while the code is empty.
    code_ = shown.code;
    name_ = shown.name;
    const QString& goods = shown.code;
    const QString& name = shown.name;
    runDatabaseStep(kSetUpTag, [&] {
        dao::Database& db = *session_.data().businessDatabase();
        dao::Transaction transaction(db);
        if (db.OpenRecordset(QStringLiteral("Select T5 From Ji4Liang2Gui1Ge2 Where T5 = ? and T10 = ?"), dao::dbOpenSnapshot, 0,
                             {goods, name})
                ->Eof())
            db.Execute(QStringLiteral("Insert Into Ji4Liang2Gui1Ge2 (T5,T10) Values(?,?)"), 0, {goods, name});
        // The data source opens by its own connection string, so the added row is committed before
        // it reads.
        transaction.commit();
        // The code and name come last, for the rows typed in to take them.
        data_.SetConnectionString(session_.data().businessConnectionString());
        data_.SetRecordSource(QStringLiteral("Select T17,T99,T98,T96,T5,T10   From Ji4Liang2Gui1Ge2   Where T5 = ") + dao::SqlQuote(goods));
        data_.Refresh();
    });
    Q_EMIT bound();
    return true;
}

void MeasureGrid::refresh() {
    try {
        dao::AdoRecordset* rs = data_.Recordset();
        // A bookmark is taken only on a real row; the empty value means there is no place to
        // return to.
        const Variant bookmark = rs->IsOpen() && !rs->Eof() && !rs->Bof() ? rs->Bookmark() : Variant();
        data_.Refresh();
        Q_EMIT bound();
        if (!bookmark.isEmpty()) data_.Recordset()->SetBookmark(bookmark);
    } catch (const std::exception&) {
        // The refresh button passes every error over.
    }
}

void MeasureGrid::stampNewRow() {
    dao::AdoRecordset* rs = data_.Recordset();
    // Writing the row can raise recordChangeComplete again; the flag stops that inner call.
    if (stamping_ || code_.isEmpty() || !rs->IsOpen() || rs->Eof() || rs->Bof()) return;
    // A row that already has a goods code is left as it is.
    if (!Trim(rs->Value(field::goodsCode).displayText()).isEmpty()) return;
    stamping_ = true;
    try {
        rs->SetValue(field::goodsCode, Variant(code_));
        rs->SetValue(field::goodsName, Variant(name_));
        rs->Update();
    } catch (...) {
        // Cleared on failure too, or no later row would be stamped.
        stamping_ = false;
        throw;
    }
    stamping_ = false;
}

}  // namespace biz
