/*
 * Moves a quantity of one goods item between the stock tables of two storage places, in one
 * transaction and under the rules of the calling front end. MoveStock turns both place names into
 * table names first and writes nothing to the stock unless both are found. Then come the journal
 * row, where the rules ask for it, and one change per place, equal in size and opposite in sign.
 * Database work runs in retried steps; an error that ends the move arrives as PostingAborted.
 * AddStockTransfer fills a StockMove from the bar's rows, refuses a quantity not above 0 and
 * blanks the rows after a successful move.
 */
#include "documents/stock_transfer.h"

#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/doc_values.h"
#include "documents/goods_lookup.h"
#include "documents/posting_kit.h"
#include "schema/field_codes.h"
#include "workspace/workspace_session.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "workspace/property_bar.h"
#include "workspace/task_list.h"

#include <optional>

namespace biz {

namespace {

using posting::PostingAborted;
using posting::retrying;
using runtime::Variant;

// The stock table of the first place with the name; nothing when no place has it.
std::optional<QString> placeTable(dao::Database& db, const QString& place) {
    // Set only once a usable index is read, so a missing place and a place whose Index is Null or
    // blank look the same to the caller. An Index of 3 gives Huo4Wei4_3. The reset inside the step
    // makes a repeated attempt start from nothing.
    std::optional<QString> table;
    retrying([&] {
        table.reset();
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Huo4Wei4 Where T22 = ?"), dao::dbOpenSnapshot, 0, {place});
        if (rs->Eof()) return;
        const Variant index = rs->Value(QStringLiteral("Index"));
        if (index.isNull() || runtime::Trim(index.displayText()).isEmpty()) return;
        table = QStringLiteral("Huo4Wei4_") + runtime::Trim(index.displayText());
    });
    return table;
}

// Must run inside the caller's transaction, which takes the row back when a later stock change
// fails. The added space means an empty remark is stored as " " and not as an empty text.
void writeJournal(dao::Database& db, const AppState& state, const StockMove& move) {
    retrying([&] {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Shang1Pin3Yi2Ku4_All"), dao::dbOpenDynaset, dao::dbDenyWrite);
        rs->AddNew();
        rs->SetValue(field::goodsCode, move.code);
        rs->SetValue(field::goodsName, move.name);
        rs->SetValue(field::quantity, move.quantity);
        rs->SetValue(field::remark, move.remark + QStringLiteral(" "));
        rs->SetValue(field::targetStoragePlace, move.target);
        rs->SetValue(field::staffNumber, state.userNumber);
        rs->SetValue(field::staffName, state.userName);
        rs->SetValue(field::documentDate, runtime::Date());
        rs->Update();
        rs->Close();
    });
}

// Changes the goods' stock at one place by `change`.
void changePlace(dao::Database& db, const QString& table, const StockMove& move, double change, const TransferRules& rules,
                 const QString& masterName) {
    // The table name is joined into the text through dao::SqlName, while code and name are bound
    // in the order of the question marks, so the name has to follow the code in both the text and
    // the list.
    QString sql = QStringLiteral("Select * From ") + dao::SqlName(table) + QStringLiteral(" Where T5 = ?");
    QList<Variant> values{move.code};
    if (rules.matchName) {
        sql += QStringLiteral(" And T10 = ?");
        values << Variant(move.name);
    }
    const QString name = rules.masterName ? masterName : move.name;
    retrying([&] {
        // dao::dbDenyWrite keeps other users from changing the table between the reading of the
        // held figure and the writing of the sum.
        auto rs = db.OpenRecordset(sql, dao::dbOpenDynaset, dao::dbDenyWrite, values);
        // Goods the place has no row for get one that holds the change itself: taking 5 from such
        // a place leaves a row of -5.
        if (rs->Eof()) {
            rs->AddNew();
            rs->SetValue(field::goodsCode, move.code);
            rs->SetValue(field::goodsName, name);
            rs->SetValue(field::stockQuantity, change);
            rs->Update();
        } else {
            double held = runtime::Val(Variant(rs->Value(field::stockQuantity)));
            // The pad's sums go through the number's text form, so 0.1 + 0.2 - 0.3 reaches 0.
            double sum = held + change;
            if (rules.deleteAtZero) sum = runtime::Val(Variant(runtime::CStr(Variant(sum))));
            // The exact comparison with 0 relies on the rounding above. With deleteAtZero off, a
            // row brought from 5 to 0 stays, with a stock of 0.
            if (rules.deleteAtZero && sum == 0) {
                rs->Delete();
            } else {
                rs->Edit();
                // Under the pad's rules the row was found by its code alone, so its name may
                // differ from the goods master's and is written again. Under the bar's rules the
                // name was part of the search.
                if (rules.masterName) {
                    rs->SetValue(field::goodsCode, move.code);
                    rs->SetValue(field::goodsName, name);
                }
                rs->SetValue(field::stockQuantity, sum);
                rs->Update();
            }
        }
        rs->Close();
    });
}

}  // namespace

// Both rows are static, so the returned reference stays valid after the call.
const TransferRules& transferRules(TransferFrontEnd frontEnd) {
    static const TransferRules bar{.matchName = true, .targetFirst = false, .deleteAtZero = false, .masterName = false, .journal = true};
    static const TransferRules pad{.matchName = false, .targetFirst = true, .deleteAtZero = true, .masterName = true, .journal = false};
    return frontEnd == TransferFrontEnd::Bar ? bar : pad;
}

QString unknownPlaceMessage(const QString& place) {
    return QStringLiteral("货位“") + place + QStringLiteral("”不存在，移库没有进行。");
}

// The caption comes from the field dictionary, the same one AddStockTransfer searches the bar's
// rows for.
QString transferQuantityMessage(const DataSession& data) {
    return QStringLiteral("错误！") + FieldCaption(data, field::quantity) + QStringLiteral("必须大于零，请重新录入。");
}

MoveResult MoveStock(WorkspaceSession& workspace, const StockMove& move, TransferFrontEnd frontEnd) {
    const TransferRules& rules = transferRules(frontEnd);
    dao::Database& db = *workspace.data().businessDatabase();
    QString unknown;
    try {
        // Declared inside the try block and filled by emplace, because opening it may take several
        // attempts. For an unknown place or a failed step it goes out of scope, and so is rolled
        // back, before the user is told.
        std::optional<dao::Transaction> transaction;
        retrying([&] { transaction.emplace(db); });
        const std::optional<QString> source = placeTable(db, move.source);
        const std::optional<QString> target = placeTable(db, move.target);
        if (!source || !target) {
            // With both names unknown, the source is the one reported.
            unknown = source ? move.target : move.source;
        } else {
            QString masterName;
            // Read once, before the first write, so both places get the same name. Under the bar's
            // rules it stays empty and changePlace uses the move's own name.
            if (rules.masterName) retrying([&] { masterName = GoodsNameByCodeOrSpace(db, move.code); });
            if (rules.journal) writeJournal(db, workspace.data().state(), move);
            if (rules.targetFirst) {
                changePlace(db, *target, move, move.quantity, rules, masterName);
                changePlace(db, *source, move, -move.quantity, rules, masterName);
            } else {
                changePlace(db, *source, move, -move.quantity, rules, masterName);
                changePlace(db, *target, move, move.quantity, rules, masterName);
            }
            // Nothing of the move lasts until this succeeds, and Moved is returned only after it.
            retrying([&] { transaction->commit(); });
            return MoveResult::Moved;
        }
    } catch (const PostingAborted& e) {
        // Rolled back when the transaction went out of scope.
        platform::MsgBox(taggedErrorText(kTransferErrorTag, e.error()), platform::vbOKOnly);
        return MoveResult::Failed;
    }
    platform::Beep();
    workspace.propertyBar().setMessage(unknownPlaceMessage(unknown));
    return MoveResult::UnknownPlace;
}

// The result says only whether the program may go on: another button, an incomplete bar, a refused
// quantity and an unknown place return true as well.
bool AddStockTransfer(WorkspaceSession& workspace, int index) {
    if (index != 0 || !CheckPropertiesComplete(workspace)) return true;
    DataSession& data = workspace.data();
    const PropertyValues& values = workspace.propertyBar().values();
    const auto bar = [&](const char* code) { return values.value(Variant(FieldCaption(data, QString::fromLatin1(code)))); };
    StockMove move;
    move.source = bar(field::storagePlace);
    move.target = bar(field::targetStoragePlace);
    move.code = bar(field::goodsCode);
    move.name = bar(field::goodsName);
    // Val reads the number a text begins with, so an empty row gives 0 and meets the refusal
    // below.
    move.quantity = runtime::Val(Variant(bar(field::quantity)));
    move.remark = bar(field::remark);
    PropertyBar& state = workspace.propertyBar();
    PropertyValues& rows = state.values();
    // The negated form also refuses NaN, which a test for 0 or less would let through.
    if (!(move.quantity > 0)) {
        platform::Beep();
        state.setMessage(transferQuantityMessage(data));
        const QString caption = FieldCaption(data, field::quantity);
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (rows.captionAt(r) != caption) continue;
            rows.setCurrentRow(r);
            rows.setCurrentColumn(1);
            break;
        }
        return true;
    }
    const MoveResult moved = MoveStock(workspace, move, TransferFrontEnd::Bar);
    // After an unknown place the rows keep their values, so the name can be corrected and the move
    // tried again.
    if (moved != MoveResult::Moved) return moved != MoveResult::Failed;
    rows.setAllValues(QStringLiteral(" "));
    // The task bar shows the selected place again: its name in the 货位 row, its zero rows gone.
    state.setText2(QString());
    workspace.taskListRoutines().showSelectedRecord();
    return true;
}

}  // namespace biz
