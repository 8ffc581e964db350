/*
 * Turns a grid line let go on the task bar into the action of the current task kind: arming the
 * number pad, or adding a row to the target record's own table. DropLineOnTaskBar settles the
 * refusals common to the kinds first, so the routine it then calls can count on a line and a shown
 * record. Those routines take the dragged data from the grid's current line, compare the target's
 * text with the shown record, and tell the list what to do through a DropResult. Table work goes
 * through step, which handles its errors under one tag.
 */
#include "documents/task_bar_drop.h"
#include "data/busy_retry.h"
#include "schema/field_codes.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "documents/doc_db.h"
#include "documents/document_session.h"
#include "documents/number_pad.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

using runtime::Variant;

const QString kDropErrorTag = kMenuErrorTag;

void refuse(PropertyBar& bar, const QString& text) {
    platform::Beep();
    bar.setMessage(text);
}

bool gridHasLines(LineGridState& grid) { return grid.recordCount() >= 1; }

// A field of the line grid's current line as text ("" for Null).
QString lineField(LineGridState& grid, const char* field) {
    const Variant v = grid.data().Recordset()->Value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.displayText();
}

// The record the bar shows (its first row); "" when none is shown.
QString shownRecord(PropertyBar& bar) { return bar.values().valueAt(0); }

void step(const std::function<void()>& body) { runDatabaseStep(kDropErrorTag, body); }

// A row added to a record's table (Ke4Shang1_<key>, Bu4Men2_<key>) unless one with the same
// value in `keyField` is there.
void addUnlessListed(const DataSession& data, const QString& table, const QString& keyField,
                     const QList<std::pair<QString, Variant>>& values) {
    // The key is picked out of the row to be written, so keyField must be among the values;
    // otherwise the search would run with an empty text.
    QString key;
    for (const auto& [field, value] : values)
        if (field == keyField) key = value.displayText();
    // Search and insertion are one step on one recordset that shuts out other users' writes, so
    // the same key cannot be added in between. A row already there is left as it is, whatever its
    // other fields hold.
    step([&] {
        auto rs = data.businessDatabase()->OpenRecordset(
            QStringLiteral("Select * From ") + dao::SqlName(table) + QStringLiteral(" Where  ") + keyField + QStringLiteral(" = ?"),
            dao::dbOpenDynaset, dao::dbDenyWrite, {key});
        if (rs->Eof()) {
            rs->AddNew();
            for (const auto& [field, value] : values) rs->SetValue(field, value);
            rs->Update();
        }
        rs->Close();
    });
}

DropResult dropOnPlace(DocumentSession& docs, const std::optional<DropTarget>& target) {
    DropResult result;
    PropertyBar& bar = docs.workspace().propertyBar();
    PropertyValues& rows = bar.values();
    if (target) {
        // Row 1 holds the target place. Dropping on the shown place empties it, which leads to the
        // refusal below; a drop beside the items leaves it alone, so a place named there earlier
        // still counts.
        rows.setValueAt(1, target->text != shownRecord(bar) ? target->text : QString());
        bar.setMessage(QString());
        result.clearHighlight = true;
    }
    if (rows.valueAt(1).isEmpty()) {
        refuse(bar, QStringLiteral("请选出 另一个货位。"));
        return result;
    }
    const QString code = lineField(docs.workspace().lineGridState(), field::goodsCode);
    docs.numberPad().arm(code);
    result.padGoodsCode = code;
    return result;
}

DropResult dropOnTrader(const DataSession& data, PropertyBar& bar, LineGridState& grid, const std::optional<DropTarget>& target) {
    DropResult result;
    // A drop beside the items ends here without a message, whereas dropOnDepartment refuses it.
    if (!target) return result;
    addUnlessListed(data, QStringLiteral("Ke4Shang1_") + target->key, field::goodsCode,
                    {{field::goodsCode, Variant(lineField(grid, field::goodsCode))}, {QStringLiteral("Visible"), Variant(0)}});
    bar.setMessage(QString());
    result.clearHighlight = true;
    if (target->text == shownRecord(bar)) refuse(bar, QStringLiteral("请选出 其它交易商。"));
    return result;
}

DropResult dropOnDepartment(const DataSession& data, PropertyBar& bar, LineGridState& grid, const std::optional<DropTarget>& target) {
    DropResult result;
    if (target) {
        bar.setMessage(QString());
        result.clearHighlight = true;
    }
    // Two cases share this refusal, but only a drop on an item has its highlight removed.
    if (!target || target->text == shownRecord(bar)) {
        refuse(bar, QStringLiteral("请选出 另一个部门。"));
        return result;
    }
    // A member is listed once: the staff number decides.
    addUnlessListed(data, QStringLiteral("Bu4Men2_") + target->key, field::staffNumber,
                    {{field::staffName, Variant(lineField(grid, field::staffName))},
                     {field::staffNumber, Variant(lineField(grid, field::staffNumber))},
                     {field::staffDescription, Variant(lineField(grid, field::staffDescription))}});
    // A step of its own, so that trying the re-reading again does not repeat the search and the
    // insertion.
    step([&grid] { grid.data().Refresh(); });
    return result;
}

// The refusals every kind makes first: an empty line grid, no record shown.
struct FirstRefusals {
    const char* noLines;
    const char* noRecord;
};

// The texts are string literals, so the pointers stay valid after the return. None falls to the
// department's pair, but DropLineOnTaskBar returns before asking for it.
FirstRefusals firstRefusals(TaskBarDrop drop) {
    switch (drop) {
    case TaskBarDrop::StockTransfer:
        return {"当前货位没有商品信息！", "请选出 当前货位。"};
    case TaskBarDrop::TraderGoods:
        return {"交易商内没有商品信息！", "请选出 当前交易商。"};
    case TaskBarDrop::DepartmentMember:
    case TaskBarDrop::None:
        break;
    }
    return {"当部门没有职员信息！", "请选出 当前部门。"};
}

}  // namespace

DropResult DropLineOnTaskBar(DocumentSession& docs, const std::optional<DropTarget>& target) {
    const TaskBarDrop drop = docs.workspace().currentKind().taskBarDrop;
    if (drop == TaskBarDrop::None) return {};
    PropertyBar& bar = docs.workspace().propertyBar();
    LineGridState& grid = docs.workspace().lineGridState();
    const FirstRefusals first = firstRefusals(drop);
    // Has to come before the dispatch: the routines read fields of the current line, which an
    // empty grid does not have. With neither lines nor a shown record, the missing lines are what
    // is reported.
    if (!gridHasLines(grid)) {
        refuse(bar, QString::fromUtf8(first.noLines));
        return {};
    }
    if (shownRecord(bar).isEmpty()) {
        refuse(bar, QString::fromUtf8(first.noRecord));
        return {};
    }
    switch (drop) {
    case TaskBarDrop::StockTransfer:
        return dropOnPlace(docs, target);
    case TaskBarDrop::TraderGoods:
        return dropOnTrader(docs.data(), bar, grid, target);
    case TaskBarDrop::DepartmentMember:
        return dropOnDepartment(docs.data(), bar, grid, target);
    case TaskBarDrop::None:
        break;
    }
    return {};
}

}  // namespace biz
