#include "documents/add_submit.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/bar_options.h"
#include "documents/closing.h"
#include "documents/doc_db.h"
#include "documents/doc_defaults.h"
#include "documents/doc_keys.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "documents/ledger_entry_rules.h"
#include "documents/stock_transfer.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/add_submit_kinds.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/property_table.h"
#include "workspace/starters.h"
#include "workspace/starters_sales.h"
#include "workspace/task_kinds.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <optional>

namespace biz {

namespace {

using runtime::Variant;

// The codes whose rows a line stores as dates; a code counts only as a whole.
const QSet<QString>& dateCodes() {
    static const QSet<QString> codes = [] {
        QSet<QString> s;
        for (const QString& c : QStringLiteral("T50;T212;T244;T30;T49;T145;T187;T188;T211;T300;").split(QLatin1Char(';'), Qt::SkipEmptyParts))
            s.insert(c);
        return s;
    }();
    return codes;
}

bool isNumberType(int type) {
    switch (type) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbBigInt:
    case dao::dbNumeric:
    case dao::dbDecimal:
    case dao::dbFloat:
        return true;
    default:
        return false;
    }
}

// The number at the start of the last row with the caption (0 when it holds none).
double number(const PropertyValues& rows, const QString& caption) { return runtime::Val(Variant(rows.lastValue(caption))); }

QString temp(const AppState& state) { return state.programFolder + QStringLiteral("Temp.mdb"); }

// Runs a database step of the command: busy errors retried after their message, any other error
// reported with the command's tag, and the program ends.
void step(const std::function<void()>& body) { runDatabaseStep(kAddSubmitErrorTag, body); }

// One value of the new line.
struct LineValue {
    QString code;
    Variant value;
};

// The bar's rows as the values of a new line of `table`, each into the column of its caption's
// field code; a row whose caption names no field, or whose code is `skipped`, is passed over.
// False, with the refusal shown, when a value cannot be stored in its column.
bool lineFromBar(const DataSession& data, PropertyBar& state, const QString& table, QList<LineValue>& line,
                 const QString& skipped = QString()) {
    dao::TableDef def;
    step([&] { def = data.businessDatabase()->TableDefs().Item(table); });
    PropertyValues& bar = state.values();
    for (int r = 0; r < bar.rowCount(); ++r) {
        const QString rowCaption = runtime::Trim(bar.captionAt(r));
        const QString code = PropertyRowCode(data, bar, r);
        if (code.isEmpty() || code == skipped) continue;
        const QString text = bar.valueAt(r);
        int type = dao::dbText;
        step([&] { type = def.Field(code).Type; });
        const bool asDate = dateCodes().contains(code) || type == dao::dbDate;
        const bool valid = asDate ? runtime::IsDate(Variant(text)) : !isNumberType(type) || runtime::IsNumeric(Variant(text));
        if (!valid) {
            platform::Beep();
            state.setMessage(QStringLiteral("错误！") + rowCaption + QStringLiteral("非法，请重新录入。"));
            bar.setCurrentRow(r);
            bar.setCurrentColumn(1);
            return false;
        }
        line << LineValue{code, dateCodes().contains(code) ? runtime::CDate(Variant(text)) : Variant(text)};
    }
    return true;
}

// A price difference's amount: the quantity times the difference the tax invoice names, scaled by
// the discount where the kind has one. Another invoice, or an empty factor, leaves it empty.
std::optional<double> differenceAmount(const DataSession& data, const PropertyValues& rows, const AddSubmitKind& row) {
    const QString invoice = rows.lastValue(FieldCaption(data, field::taxInvoiceKind));
    const char* difference = invoice == QStringLiteral("非增值税") ? field::priceDifference : invoice == QStringLiteral("增值税") ? field::priceDifferenceWithTax : nullptr;
    if (!difference) return std::nullopt;
    QStringList factors = {FieldCaption(data, row.amountQuantityCode), FieldCaption(data, difference)};
    if (!row.amountDiscountCode.isEmpty()) factors << FieldCaption(data, row.amountDiscountCode);
    for (const QString& f : factors)
        if (runtime::Trim(rows.lastValue(f)).isEmpty()) return std::nullopt;
    double amount = number(rows, factors[0]) * number(rows, factors[1]);
    if (factors.size() > 2) amount = amount * number(rows, factors[2]) / 100;
    return amount;
}

// The amounts a kind computes on the new line from the bar.
void computeLine(const DataSession& data, const PropertyValues& rows, const AddSubmitKind& row, QList<LineValue>& line,
                 const QString& plan) {
    for (const LineAmount& a : lineAmountsFromBar(data, rows, row)) line << LineValue{a.code, Variant(a.value)};
    if (row.addStep == AddStep::QuotationPlanLine) line << LineValue{field::quotationPlanNumber, Variant(plan)};
}

// The line grid read again: on its new last line, or where it was.
void rereadLines(LineGridState& grid, GridAfterAdd where) {
    dao::AdoData& data = grid.data();
    if (data.RecordSource().isEmpty() || data.ConnectionString().isEmpty()) return;
    step([&] {
        const int row = data.currentRow();
        data.Refresh();
        const long count = grid.recordCount();
        if (count <= 0) return;
        if (where == GridAfterAdd::LastLine) data.Recordset()->MoveLast();
        else if (row > 0) data.moveToRow(int(std::min<long>(row, count - 1)));
    });
}

// The drop-down sources of rows of the layout table (each the first row of its caption), rewritten
// only where they change: most presses find the lists where they are to be, and a read costs
// less than a write. `layout` is the table as read before, brought up to date with the writes.
void pointListsAt(const DataSession& data, const QString& key, const QList<std::pair<QString, QString>>& lists,
                  QList<PropertyLayoutEntry>& layout) {
    QList<std::pair<qsizetype, QString>> changes;
    for (const auto& [caption, table] : lists) {
        const auto first = std::find_if(layout.cbegin(), layout.cend(), [&](const PropertyLayoutEntry& e) { return e.name == caption; });
        if (first != layout.cend() && runtime::Trim(first->recordsetName) != table) changes << std::pair{first - layout.cbegin(), table};
    }
    if (changes.isEmpty()) return;
    dao::Transaction transaction(*data.tempDatabase(), dao::dbLazyFlush);
    for (const auto& [row, table] : changes)
        XGShu3Xing4Lan2(*data.tempDatabase(), key, QStringLiteral("Name"), layout[row].name, QStringLiteral("RecordsetName"),
                        table);
    transaction.commit();
    for (const auto& [row, table] : changes) layout[row].recordsetName = table;
}

// The same, the rows of the captions read first.
void pointListsAt(const DataSession& data, const QString& key, const QList<std::pair<QString, QString>>& lists) {
    QList<Variant> captions;
    for (const auto& [caption, table] : lists) captions << Variant(caption);
    QList<PropertyLayoutEntry> layout;
    auto rs = data.tempDatabase()->OpenRecordset(QStringLiteral("Select Name, RecordsetName From ") + dao::SqlName(key) +
                                                     QStringLiteral(" Where Name In (") +
                                                     QStringList(captions.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                                                     QLatin1Char(')'),
                                                 dao::dbOpenSnapshot, 0, captions);
    for (; !rs->Eof(); rs->MoveNext()) {
        PropertyLayoutEntry e;
        e.name = rs->Value(QStringLiteral("Name")).displayText();
        e.recordsetName = rs->Value(QStringLiteral("RecordsetName")).displayText();
        layout << e;
    }
    rs->Close();
    pointListsAt(data, key, lists, layout);
}

void pointGoodsListsAt(const DataSession& data, const QString& key, const QString& table) {
    pointListsAt(data, key, {{QStringLiteral("商品编号"), table}, {QStringLiteral("商品名称"), table}});
}

// The first row of the current line grid's working table with the goods code, as a test for a
// line to replace.
bool hasLineOfGoods(const DataSession& data, const QString& table, const QString& goodsCode) {
    bool found = false;
    step([&] {
        auto rs = data.businessDatabase()->OpenRecordset(
            QStringLiteral("Select * From ") + dao::SqlName(table) + QStringLiteral(" Where T5 = ?"), dao::dbOpenSnapshot, 0,
            {goodsCode});
        found = !rs->Eof();
        rs->Close();
    });
    return found;
}

// ---------------------------------------------------------------- account books

const QString kLedgerTable = QStringLiteral("Zhang4Bu2_All");

long entriesOf(dao::Database& db, const QString& book) {
    auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) As N From Zhang4Bu2_All Where T148 = ?"), dao::dbOpenSnapshot, 0,
                               {book});
    return long(rs->Value(QStringLiteral("N")).toDouble());
}

// What the bar says of a transfer's counter-entry, read before anything is written.
struct Transfer {
    QString target, source, date, number, debit, credit, remark;
};

Transfer transferFromBar(const DataSession& data, const PropertyValues& rows) {
    const auto caption = [&data](const char* code) { return FieldCaption(data, code); };
    const auto first = [&](const char* code) { return rows.value(Variant(caption(code))); };
    return {rows.lastValue(caption(field::targetBook)), first(field::bookName), first(field::entryDate), first(field::entryVoucherNumber),
            rows.lastValue(caption(field::creditAmount)), rows.lastValue(caption(field::debitAmount)), rows.lastValue(caption(field::remark))};
}

// The counter-entry in the target book: the sides swapped, the source book named in its texts
// (or its account, when an account bears the book's name), the target's next order number and
// its running balance after the entry.
QList<LineValue> counterEntry(dao::Database& db, const Transfer& t) {
    QList<LineValue> entry{{field::bookName, Variant(t.target)},
                           {field::entryDate, runtime::CDate(Variant(t.date))},
                           {field::entryVoucherNumber, Variant(t.source + QStringLiteral(" 帐簿凭证第 ") + t.number + QStringLiteral(" 号"))},
                           {field::debitAmount, Variant(t.debit)},
                           {field::creditAmount, Variant(t.credit)},
                           {field::remark, Variant(t.remark)},
                           {field::bookEntryOrder, Variant(double(entriesOf(db, t.target) + 1))}};
    auto account = db.OpenRecordset(QStringLiteral("Select * From Zhang4Ben3 Where Name = ?"), dao::dbOpenSnapshot, 0, {t.source});
    if (!account->Eof()) {
        entry << LineValue{field::accountNumber, account->Value(QStringLiteral("Index"))}
              << LineValue{field::accountName, account->Value(QStringLiteral("Name"))};
    } else {
        entry << LineValue{field::accountNumber, Variant(QStringLiteral("结转"))}
              << LineValue{field::accountName, Variant(QStringLiteral("由 ") + t.source + QStringLiteral(" 帐簿转入"))};
    }
    account->Close();
    entry << LineValue{field::runningBalance,
                       Variant(NextLedgerBalance(db, t.target, runtime::Val(Variant(t.debit)), runtime::Val(Variant(t.credit))))};
    return entry;
}

void appendRow(dao::Database& db, const QString& source, const QList<Variant>& sourceValues, const QList<LineValue>& values) {
    auto rs = db.OpenRecordset(source, dao::dbOpenDynaset, dao::dbDenyWrite, sourceValues);
    rs->AddNew();
    for (const LineValue& v : values) rs->SetValue(v.code, v.value);
    rs->Update();
    rs->Close();
}

// The bar ready for the next entry of the book the task bar selects (of the book just written
// when it selects none).
void prepareNextEntry(WorkspaceSession& workspace, const QString& book) {
    PropertyValues& rows = workspace.propertyBar().values();
    FillPropertyGrid(workspace.data(), rows, temp(workspace.data().state()), workspace.currentTaskKey());
    if (rows.rowCount() > 2) {
        rows.setCurrentRow(2);
        rows.setCurrentColumn(1);
    }
    const QString listed = workspace.taskBarList().selectedText();
    rows.setValue(Variant(FieldCaption(workspace.data(), field::bookName)), Variant(listed.isEmpty() ? book : listed));
    FillDocumentDefaults(workspace);
}

// ---------------------------------------------------------------- the Add

// The bar ready for the next service record: its first row current, its defaults, the kept row.
void prepareNextRecord(WorkspaceSession& workspace, const AddSubmitKind& row, const QString& kept) {
    const StarterKind* starter = workspace.currentKind().starter;
    if (!starter) return;
    PutRecordCursor(workspace.data(), workspace.propertyBar().values(), *starter);
    if (!row.keptCode.isEmpty())
        workspace.propertyBar().values().setValue(Variant(FieldCaption(workspace.data(), row.keptCode)), Variant(kept));
    if (starter->recordDefaults == RecordDefaults::DateAndTime)
        FillRecordDefaults(workspace.data(), workspace.propertyBar().values(), workspace.documentStarterSteps(), *starter);
    else FillDocumentDefaults(workspace);
}

// False when the bar was refused (a value its column cannot hold, the replacement declined).
bool add(WorkspaceSession& workspace, const AddSubmitKind& row) {
    DataSession& data = workspace.data();
    PropertyBar& bar = workspace.propertyBar();
    PropertyValues& rows = bar.values();
    const QString key = workspace.currentTaskKey();
    const bool keepsPlace = row.barAfterAdd == BarAfterAdd::KeepPlace || row.barAfterAdd == BarAfterAdd::NarrowToPlace;
    const QString place = keepsPlace ? rows.value(Variant(FieldCaption(data, field::storagePlace))) : QString();
    const QString kept = row.keptCode.isEmpty() ? QString() : rows.value(Variant(FieldCaption(data, row.keptCode)));

    QString table = key, plan, skipped;
    if (row.addStep == AddStep::QuotationPlanLine) {
        table = QStringLiteral("Biao4Jia4Dan1_All");
        plan = workspace.taskBarList().selectedKey();
    }
    const bool ledger = row.addStep == AddStep::LedgerEntry;
    QString book;
    std::optional<Transfer> transfer;
    if (ledger) {
        table = kLedgerTable;
        skipped = field::targetBook;
        book = rows.lastValue(FieldCaption(data, field::bookName));
        if (bar.tabCaption(bar.currentTab()) == QStringLiteral("结转")) transfer = transferFromBar(data, rows);
    }

    QList<LineValue> line;
    if (!lineFromBar(data, bar, table, line, skipped)) return false;
    computeLine(data, rows, row, line, plan);

    // The same goods twice in a goods-maintenance document: the user chooses to replace the
    // earlier line; the delete and the new line are written together.
    QString replacedGoods;
    bool replace = false;
    if (row.addStep == AddStep::ReplaceSameGoods) {
        replacedGoods = rows.lastValue(FieldCaption(data, field::goodsCode));
        if (hasLineOfGoods(data, table, replacedGoods)) {
            if (platform::MsgBox(kReplaceSameGoods, platform::vbYesNo | platform::vbExclamation, kReplaceSameGoodsTitle) !=
                platform::vbYes)
                return false;
            replace = true;
        }
    }

    // An entry and its counter-entry are written together or not at all.
    step([&] {
        dao::Database& db = *data.businessDatabase();
        dao::Transaction transaction(db);
        if (replace)
            db.Execute(QStringLiteral("Delete From ") + dao::SqlName(table) + QStringLiteral(" Where T5 = ?"), dao::dbFailOnError,
                       {replacedGoods});
        QString source = QStringLiteral("Select * From ") + dao::SqlName(table);
        QList<Variant> sourceValues;
        if (row.addStep == AddStep::QuotationPlanLine) {
            source += QStringLiteral(" Where T143 = ?");
            sourceValues << Variant(plan);
        }
        QList<LineValue> values = line;
        if (ledger) values << LineValue{field::bookEntryOrder, Variant(double(entriesOf(db, book) + 1))};
        appendRow(db, source, sourceValues, values);
        if (transfer) appendRow(db, source, sourceValues, counterEntry(db, *transfer));
        transaction.commit();
    });

    if (row.barAfterAdd == BarAfterAdd::NewMode)
        SetPropertyBarNewMode(workspace);
    rereadLines(workspace.lineGridState(), row.gridAfterAdd);

    if (row.barAfterAdd == BarAfterAdd::Kept) {
        rows.setCurrentRow(0);
        rows.setCurrentColumn(1);
        step([&] { pointGoodsListsAt(data, key, QStringLiteral("Shang1Pin3")); });
        return true;
    }
    FillPropertyGrid(data, rows, temp(workspace.data().state()), key);
    if (rows.rowCount() > 0) {
        rows.setCurrentRow(0);
        rows.setCurrentColumn(1);
    }
    switch (row.barAfterAdd) {
    case BarAfterAdd::Relisted:
    case BarAfterAdd::NewMode:
    case BarAfterAdd::Kept:
        return true;
    case BarAfterAdd::GoodsLists:
        step([&] { pointGoodsListsAt(data, key, QStringLiteral("Shang1Pin3")); });
        return true;
    case BarAfterAdd::NextRecord:
        prepareNextRecord(workspace, row, kept);
        return true;
    case BarAfterAdd::NextEntry:
        prepareNextEntry(workspace, book);
        return true;
    case BarAfterAdd::KeepPlace:
    case BarAfterAdd::NarrowToPlace:
        break;
    }
    step([&] { pointGoodsListsAt(data, key, QStringLiteral("Shang1Pin3")); });
    rows.setValue(Variant(FieldCaption(data, field::storagePlace)), Variant(place));
    if (row.barAfterAdd != BarAfterAdd::NarrowToPlace) return true;
    step([&] {
        auto rs = data.businessDatabase()->OpenRecordset(QStringLiteral("Select * From Huo4Wei4 Where T22 = ?"), dao::dbOpenSnapshot, 0,
                                                       {place});
        if (!rs->Eof()) pointGoodsListsAt(data, key, QStringLiteral("Huo4Wei4_") + runtime::CStr(rs->Value(QStringLiteral("Index"))));
        rs->Close();
    });
    return true;
}

// The kind's totals over the lines of the working table, each the sum of a column or of an
// expression over the columns, added line by line in one pass (a line without a value adds 0).
QList<double> totalSums(dao::Database& db, const AddSubmitKind& row, const QString& table) {
    QList<double> sums(row.totals.size(), 0.0);
    if (row.totals.isEmpty()) return sums;
    QStringList items;
    for (int i = 0; i < row.totals.size(); ++i) items << row.totals[i].lineCode + QStringLiteral(" As Total") + QString::number(i);
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + items.join(QStringLiteral(", ")) + QStringLiteral(" From ") + dao::SqlName(table),
                               dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        for (int i = 0; i < row.totals.size(); ++i) {
            const Variant v = rs->Value(QStringLiteral("Total") + QString::number(i));
            if (!v.isNull() && !v.isEmpty()) sums[i] += v.toDouble();
        }
    rs->Close();
    return sums;
}

// What one press of "提交" carries from step to step: the totals once the removal summed them,
// and the task's layout rows once a step read them (the lists, the page switch and the header
// read the table once between them).
struct SubmitPress {
    std::optional<QList<double>> sums;
    std::optional<QList<PropertyLayoutEntry>> layout;
    // The close of the records failed: the press goes no further and fails.
    bool closeFailed = false;

    QList<PropertyLayoutEntry>& layoutRows(dao::Database& temp, const QString& key) {
        if (!layout) layout = readPropertyLayout(temp, key);
        return *layout;
    }
};

// The first line returning below 0 or more than is open on it; its position among the lines and
// its refusal. Lines without a returned quantity are removed by the Submit and pass.
struct OverReturn {
    int position = -1;
    QString message;
};
std::optional<OverReturn> findOverReturn(const DataSession& data, const AddSubmitKind& row, const QString& table) {
    std::optional<OverReturn> found;
    step([&] {
        found.reset();
        // Most returns hold none: asked first, the lines are read one by one only to find it.
        const QString returned = row.emptyLineCode, open = row.openQuantityCode;
        auto any = data.businessDatabase()->OpenRecordset(QStringLiteral("Select Count(*) As Lines From ") + dao::SqlName(table) +
                                                            QStringLiteral(" Where ") + returned + QStringLiteral(" < 0 Or ") + returned +
                                                            QStringLiteral(" > ") + open,
                                                        dao::dbOpenSnapshot);
        const bool none = any->Value(QStringLiteral("Lines")).toDouble() == 0;
        any->Close();
        if (none) return;
        auto rs = data.businessDatabase()->OpenRecordset(QStringLiteral("Select ") + row.emptyLineCode + QStringLiteral(" As Returned, ") +
                                                           row.openQuantityCode + QStringLiteral(" As Open From ") + dao::SqlName(table),
                                                       dao::dbOpenSnapshot);
        for (int position = 0; !rs->Eof(); rs->MoveNext(), ++position) {
            const Variant returned = rs->Value(QStringLiteral("Returned")), open = rs->Value(QStringLiteral("Open"));
            if (returned.isNull() || returned.isEmpty()) continue;
            const double quantity = returned.toDouble();
            if (quantity < 0) {
                found = OverReturn{position, QStringLiteral("错误！退出数量不能为负值或零，请重新录入。")};
                break;
            }
            if (!open.isNull() && !open.isEmpty() && quantity > open.toDouble()) {
                found = OverReturn{position, QStringLiteral("退出数量不能大于购进数量。")};
                break;
            }
        }
        rs->Close();
    });
    return found;
}

QString totalText(double sum, TotalForm form) {
    return form == TotalForm::CStr ? runtime::CStr(Variant(sum)) : runtime::Trim(runtime::Str(Variant(sum)));
}

// The lines without a quantity: its column (or any of its columns, or all of them) 0 or Null.
QString emptyLineCondition(const AddSubmitKind& row) {
    QStringList each;
    for (const QString& code : row.emptyLineCode.split(QLatin1Char(','), Qt::SkipEmptyParts))
        each << QStringLiteral("(%1 = 0 Or %1 Is Null)").arg(code);
    return each.join(row.emptyWhenAll ? QStringLiteral(" And ") : QStringLiteral(" Or "));
}

// The caption of the shown row of a code, without asking the dictionary when the bar lists it.
QString shownCaption(const DataSession& data, const PropertyValues& rows, const QString& code) {
    for (int r = 0; r < rows.rowCount(); ++r)
        if (PropertyRowCode(data, rows, r) == code) return rows.captionAt(r);
    return FieldCaption(data, code);
}

// One step of a Submit; false when it refused the Submit (or its close failed), which then goes
// no further.
bool submitStep(DocumentSession& docs, const AddSubmitKind& row, SubmitStep s, SubmitPress& press) {
    DataSession& data = docs.data();
    WorkspaceSession& workspace = docs.workspace();
    PropertyBar& bar = workspace.propertyBar();
    PropertyValues& rows = bar.values();
    const QString key = workspace.currentTaskKey();
    switch (s) {
    case SubmitStep::RefuseOverReturns: {
        // Edits in the line grid pass the bar's checks; the return is held to them here.
        const std::optional<OverReturn> over = findOverReturn(data, row, key);
        if (!over) break;
        platform::Beep();
        bar.setMessage(over->message);
        // The grid shows the line at fault; the move is the program's, so the bar keeps its mode
        // and what the user typed into it.
        if (workspace.lineGridState().data().Recordset()->IsOpen()) {
            LineGridState& grid = workspace.lineGridState();
            const bool wasBusy = grid.busy();
            grid.setBusy(true);
            struct Idle {
                LineGridState& grid;
                bool was;
                ~Idle() { grid.setBusy(was); }
            } idle{grid, wasBusy};
            step([&] { grid.data().moveToRow(over->position); });
        }
        return false;
    }
    case SubmitStep::RemoveEmptyLines:
        step([&] {
            dao::Database& db = *data.businessDatabase();
            dao::Transaction transaction(db);
            for (const HeaderPreset& v : row.emptyLineValues)
                db.Execute(QStringLiteral("Update ") + dao::SqlName(key) + QStringLiteral(" Set ") + v.code +
                               QStringLiteral(" = ? Where ") + v.code + QStringLiteral(" Is Null"),
                           dao::dbFailOnError, {v.value});
            db.Execute(QStringLiteral("Delete From ") + dao::SqlName(key) + QStringLiteral(" Where ") + emptyLineCondition(row),
                       dao::dbFailOnError);
            press.sums = totalSums(db, row, key);
            transaction.commit();
        });
        rereadLines(workspace.lineGridState(), GridAfterAdd::Kept);
        break;
    case SubmitStep::ClearBar:
        rows.clear();
        break;
    case SubmitStep::Buttons:
        bar.setButtonCaption(1, QStringLiteral("确定"));
        bar.setButtonCaption(0, QString());
        bar.setButtonEnabled(0, false);
        break;
    case SubmitStep::DisableOptions:
        bar.setOptionEnabled(0, false);
        bar.setOptionEnabled(1, false);
        break;
    case SubmitStep::LockGrid:
        workspace.lineGridState().setAllowUpdate(false);
        workspace.lineGridState().setAllowDelete(false);
        break;
    case SubmitStep::ResetLists:
        step([&] {
            // Changed on a copy: a write that fails leaves the rows as the table still has them.
            QList<PropertyLayoutEntry> layout = press.layoutRows(*data.tempDatabase(), key);
            pointListsAt(data, key, {{QStringLiteral("职员名称"), QStringLiteral("Zhi2Yuan2")},
                          {QStringLiteral("商品编号"), QStringLiteral("Shang1Pin3")},
                          {QStringLiteral("商品名称"), QStringLiteral("Shang1Pin3")}},
                         layout);
            press.layout = layout;
        });
        break;
    case SubmitStep::PageSwitch:
        step([&] {
            QList<std::pair<QString, int>> pages;
            for (const QString& code : row.headerCodes) pages << std::pair{code, 1};
            for (const QString& code : row.lineCodes) pages << std::pair{code, 0};
            QList<PropertyLayoutEntry> layout = press.layoutRows(*data.tempDatabase(), key);
            // The station's own rows, not forced to the disk at once: the business database's
            // commit of the same press is, and a power cut that loses the switch leaves the task
            // with its lines shown, to be submitted again.
            dao::Transaction transaction(*data.tempDatabase(), dao::dbLazyFlush);
            SetPropertyPages(*data.tempDatabase(), key, pages, layout);
            transaction.commit();
            press.layout = layout;
        });
        break;
    case SubmitStep::ShowHeader:
        if (press.layout) {
            rows.clear();
            rows.setRows(shownPropertyRows(*press.layout));
        } else {
            FillPropertyGrid(data, rows, temp(workspace.data().state()), key);
        }
        if (rows.rowCount() > 0) {
            rows.setCurrentRow(std::min(row.headerCursorRow, rows.rowCount() - 1));
            rows.setCurrentColumn(1);
        }
        break;
    case SubmitStep::NumberLabel:
        bar.setMessage(QStringLiteral("当前单据号: ") + runtime::Trim(key));
        break;
    case SubmitStep::DateRow:
        rows.setValue(Variant(QStringLiteral("开单日期")), Variant(runtime::Format(runtime::Date(), QStringLiteral("Short Date"))));
        if (row.withTime)
            rows.setValue(Variant(QStringLiteral("开单时间")), Variant(runtime::Format(runtime::Time(), QStringLiteral("Long Time"))));
        for (const QString& code : row.dateCodes)
            rows.setValue(Variant(FieldCaption(data, code)), Variant(runtime::Format(runtime::Date(), QStringLiteral("Short Date"))));
        break;
    case SubmitStep::Totals:
        if (!press.sums) step([&] { press.sums = totalSums(*data.businessDatabase(), row, key); });
        for (int i = 0; i < row.totals.size(); ++i)
            rows.setValue(Variant(shownCaption(data, rows, row.totals[i].headerCode)),
                          Variant(totalText(press.sums->value(i), row.totalForm)));
        break;
    case SubmitStep::Presets:
        for (const HeaderPreset& p : row.presets) rows.setValue(Variant(FieldCaption(data, p.code)), Variant(p.value));
        break;
    case SubmitStep::Defaults:
        FillDocumentDefaults(workspace);
        break;
    case SubmitStep::SelectNewLast: {
        // Selected without the option's click, which would empty the header just filled.
        const QScopedValueRollback<qint16> quiet(bar.suppressOptionClick, qint16(1));
        bar.setOptionChecked(0, true);
        bar.setOptionEnabled(0, false);
        bar.setOptionEnabled(1, false);
        break;
    }
    case SubmitStep::PostRecords:
        if (CloseCurrentTask(docs) == CloseOutcome::Failed) {
            press.closeFailed = true;
            return false;
        }
        break;
    }
    return true;
}

void runQuery(TaskListRoutines& routines, int index) {
    if (index != 0) return;
    routines.runQuery();
}

// The source test of a free-standing line: quietly nothing while the source row names a voucher.
bool addAllowed(const DataSession& data, const PropertyValues& rows, const AddSubmitKind& row) {
    bool allowed = true;
    switch (row.addOnlyWhile) {
    case AddOnlyWhile::Always:
        break;
    case AddOnlyWhile::PurchaseVoucherMissing:
        step([&] {
            allowed = IsPurchaseVoucherMissing(*data.businessDatabase(), runtime::Trim(rows.lastValue(FieldCaption(data, field::purchaseVoucherNumber))));
        });
        break;
    case AddOnlyWhile::WholesaleVoucherMissing:
        step([&] {
            allowed = IsWholesaleVoucherMissing(*data.businessDatabase(), runtime::Trim(rows.lastValue(FieldCaption(data, field::wholesaleVoucherNumber))));
        });
        break;
    }
    return allowed;
}

// The settlement task's search: only button 0 reading exactly 查询, no completeness check, no line.
// The button's caption is the query kind's name, as the settlement branch of the edit compares its
// caption with the settlement kind's name.
void searchSettlements(WorkspaceSession& workspace, int index) {
    if (index != 0 || workspace.propertyBar().buttonCaption(0) != taskKind(TaskKindId::Query).name) return;
    workspace.taskListRoutines().showSettlementList();
}

PressOutcome run(DocumentSession& docs, const AddSubmitKind& row, int index) {
    WorkspaceSession& workspace = docs.workspace();
    switch (row.branch) {
    case AddSubmitBranch::Query:
        runQuery(workspace.taskListRoutines(), index);
        return PressOutcome::None;
    case AddSubmitBranch::Settlement:
        searchSettlements(workspace, index);
        return PressOutcome::None;
    case AddSubmitBranch::StockTransfer:
        return AddStockTransfer(workspace, index) ? PressOutcome::None : PressOutcome::Failed;
    case AddSubmitBranch::Standard:
        break;
    }
    if (row.addStep == AddStep::QuotationPlanLine) {
        if (workspace.taskBarList().count() == 0) {
            platform::MsgBox(kNoQuotationPlan, platform::vbOKOnly);
            return PressOutcome::Refused;
        }
        // Plans listed but none chosen: a line without a plan would belong to none of them.
        if (workspace.taskBarList().selectedKey().isEmpty()) {
            platform::Beep();
            return PressOutcome::Refused;
        }
    }
    const bool hasLines = index == 1 && workspace.lineGridState().recordCount() > 0;
    // Records are saved as they are: the check would only find the empty rows of the next one.
    if (hasLines && row.submitSteps.value(0) == SubmitStep::PostRecords) {
        SubmitPress press;
        for (SubmitStep s : row.submitSteps) {
            submitStep(docs, row, s, press);
            if (press.closeFailed) return PressOutcome::Failed;
        }
        return PressOutcome::Submitted;
    }
    const bool complete = CheckPropertiesComplete(workspace);
    if (index == 0) {
        if (!complete) return PressOutcome::Refused;
        if (!addAllowed(docs.data(), workspace.propertyBar().values(), row)) return PressOutcome::None;
        return add(workspace, row) ? PressOutcome::Added : PressOutcome::Refused;
    }
    if (!hasLines || row.submitSteps.isEmpty()) return PressOutcome::None;
    SubmitPress press;
    for (SubmitStep s : row.submitSteps)
        if (!submitStep(docs, row, s, press)) return press.closeFailed ? PressOutcome::Failed : PressOutcome::Refused;
    return PressOutcome::Submitted;
}

}  // namespace

QList<LineAmount> lineAmountsFromBar(const DataSession& data, const PropertyValues& rows, const AddSubmitKind& row) {
    switch (row.addStep) {
    case AddStep::DifferenceAmount:
        if (const auto amount = differenceAmount(data, rows, row)) return {{field::documentTotal, *amount}};
        break;
    case AddStep::RetailAmount:
        return {{field::amountReceivable, (number(rows, QStringLiteral("零售价")) * number(rows, QStringLiteral("销售数量"))) *
                                            number(rows, FieldCaption(data, field::discountPercent)) / 100}};
    case AddStep::WholesaleAmounts: {
        const double price = number(rows, QStringLiteral("售价")), quantity = number(rows, QStringLiteral("销售数量"));
        const double withTax = number(rows, QStringLiteral("含税售价"));
        return {{field::amount, price * quantity},
                {field::amountWithTax, withTax * quantity},
                {field::taxAmount, withTax * quantity - price * quantity}};
    }
    case AddStep::None:
    case AddStep::ReplaceSameGoods:
    case AddStep::QuotationPlanLine:
    case AddStep::LedgerEntry:  // its order number is counted inside the write
        break;
    }
    return {};
}

PressOutcome AddOrSubmitDocument(DocumentSession& docs, int index) {
    const AddSubmitKind* row = docs.workspace().currentKind().addSubmit;
    if (!row) return PressOutcome::None;
    // Errors outside the database steps end the press as the steps' own do.
    StepError error;
    try {
        return run(docs, *row, index);
    } catch (const runtime::NumberedError& e) {
        error = {e.number(), e.description()};
    }
    platform::MsgBox(taggedErrorText(kAddSubmitErrorTag, error), platform::vbOKOnly);
    return PressOutcome::Failed;
}

}  // namespace biz
