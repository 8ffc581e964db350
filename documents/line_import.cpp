/*
 * Copies the lines of a stored quotation or sales order into the working table of the current
 * task, driven by a static table of field mappings. A button press hands the first filled
 * selector's text to the import, which picks a mapping by source and task kind, checks the storage
 * place, reads source lines and goods records into memory, and then appends them in one
 * transaction. Emptying the other selectors whenever one changes leaves a press with one source to
 * act on. The grid is requeried after the write, because the rows go to the table and not through
 * the grid.
 */
#include "documents/line_import.h"
#include "data/busy_retry.h"
#include "schema/field_codes.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

#include <map>

namespace biz {

namespace {

using runtime::Variant;
using Line = std::function<Variant(const QString&)>;
using From = ImportField::From;

// These helpers fill ImportField by position (target, from, source, constant, formula), so the
// empty braces stand for the members a kind of field does not use. Reordering the struct's members
// means changing them all.
ImportField line(const char* target, const char* source) {
    return {QString::fromLatin1(target), From::Line, QString::fromLatin1(source), {}, {}};
}
ImportField goods(const char* target, const char* source) {
    return {QString::fromLatin1(target), From::Goods, QString::fromLatin1(source), {}, {}};
}
ImportField place(const char* target) { return {QString::fromLatin1(target), From::Place, {}, {}, {}}; }
ImportField constant(const char* target, const QString& value) {
    return {QString::fromLatin1(target), From::Constant, {}, value, {}};
}
ImportField formula(const char* target, std::function<Variant(const Line&)> f) {
    return {QString::fromLatin1(target), From::Formula, {}, {}, std::move(f)};
}
// The product of two fields of the line.
ImportField product(const char* target, const char* a, const char* b) {
    // The names become QStrings captured by value, because the lambda lives on in the static
    // mapping table long after this call has returned.
    const QString x = QString::fromLatin1(a), y = QString::fromLatin1(b);
    return formula(target, [x, y](const Line& l) { return runtime::Mul(l(x), l(y)); });
}

// With static storage, these can be used in the formulas below without a capture and without
// building a QString on each call.
const QString kTaxRate = field::taxRate;
const QString kQuantity = field::quantity;
const QString kUnitPrice = field::orderUnitPrice;

}  // namespace

// Built once, on the first call, and never changed afterwards, so pointers into the list stay
// valid. Formulas read the source line and never the target row, so the order of the fields within
// a mapping does not affect the values.
const QList<ImportMapping>& importMappings() {
    static const QList<ImportMapping> mappings = [] {
        QList<ImportMapping> m;
        // The flag after the kind must be true as soon as a mapping has a goods() field. With
        // false no goods record is read, and such a field would be written as Null.
        m << ImportMapping{ImportSource::Quotation, TaskKindId::WholesaleDocument, false,
                           {line(field::goodsCode, field::goodsCode), line(field::goodsName, field::goodsName), line(field::salesQuantity, field::quantity), line(field::salePrice, field::salePrice),
                            line(field::salePriceWithTax, field::salePriceWithTax), line(field::unit, field::unit), line(field::taxRate, field::taxRate), product(field::amount, field::quantity, field::salePrice),
                            formula(field::taxAmount,
                                    [](const Line& l) {
                                        // Tax from the two prices, not from the rate: quantity 3
                                        // at 18 without and 21.06 with tax gives 3 x 3.06 = 9.18.
                                        return runtime::Mul(l(kQuantity), runtime::Sub(l(field::salePriceWithTax), l(field::salePrice)));
                                    }),
                            product(field::amountWithTax, field::salePriceWithTax, field::quantity), line(field::barcode, field::barcode), place(field::storagePlace)}};
        // An order line has one unit price, which is taken as the price before tax; the price with
        // tax has to be worked out. The barcode comes from the goods record.
        m << ImportMapping{ImportSource::SalesOrder, TaskKindId::WholesaleDocument, true,
                           {line(field::goodsCode, field::goodsCode), line(field::goodsName, field::goodsName), line(field::salesQuantity, field::quantity), line(field::salePrice, field::orderUnitPrice),
                            formula(field::salePriceWithTax,
                                    [](const Line& l) {
                                        // The rate has to be a fraction: 0.17 on 18 gives 1.17 x
                                        // 18 = 21.06, while a rate kept as 17 would give 324.
                                        return runtime::Mul(runtime::Add(l(kTaxRate), Variant(1)), l(kUnitPrice));
                                    }),
                            line(field::unit, field::unit), line(field::taxRate, field::taxRate), product(field::amount, field::quantity, field::orderUnitPrice),
                            formula(field::taxAmount,
                                    [](const Line& l) {
                                        // Tax is what remains of the order's stored amount with
                                        // tax: 63.18 - 3 x 18 = 9.18. Amount and tax thus add up
                                        // to the stored total even where that was rounded.
                                        return runtime::Sub(l(field::amountWithTax), runtime::Mul(l(kQuantity), l(kUnitPrice)));
                                    }),
                            line(field::amountWithTax, field::amountWithTax), goods(field::barcode, field::barcode), place(field::storagePlace)}};
        // The amount receivable is quantity times price with no discount factor, which fits the
        // constant 100 beside it; changing the constant alone would make the two disagree.
        m << ImportMapping{ImportSource::Quotation, TaskKindId::CounterRetail, false,
                           {line(field::goodsCode, field::goodsCode), line(field::goodsName, field::goodsName), line(field::salesQuantity, field::quantity), constant(field::discountPercent, QStringLiteral("100")),
                            line(field::retailPrice, field::retailPrice), line(field::unit, field::unit), product(field::amountReceivable, field::quantity, field::retailPrice), line(field::barcode, field::barcode),
                            place(field::storagePlace)}};
        m << ImportMapping{ImportSource::SalesOrder, TaskKindId::CounterRetail, true,
                           {line(field::goodsCode, field::goodsCode), line(field::goodsName, field::goodsName), line(field::salesQuantity, field::quantity), constant(field::discountPercent, QStringLiteral("100")),
                            line(field::retailPrice, field::orderUnitPrice), line(field::unit, field::unit), product(field::amountReceivable, field::quantity, field::orderUnitPrice), goods(field::barcode, field::barcode),
                            place(field::storagePlace)}};
        // The goods record supplies the goods text, unit sizes and barcode. The place of origin is
        // written as a single blank, not as Null or an empty text.
        m << ImportMapping{ImportSource::Quotation, TaskKindId::PurchaseDocument, true,
                           {line(field::goodsCode, field::goodsCode), line(field::goodsName, field::goodsName), goods(field::goodsText, field::goodsText), line(field::unit, field::unit),
                            place(field::storagePlace), line(field::purchaseQuantity, field::quantity), line(field::purchasePrice, field::purchasePrice), line(field::purchasePriceWithTax, field::purchasePriceWithTax),
                            line(field::salePrice, field::salePrice), line(field::salePriceWithTax, field::salePriceWithTax), product(field::amount, field::purchasePrice, field::quantity), line(field::taxRate, field::taxRate),
                            formula(field::taxAmount,
                                    [](const Line& l) {
                                        // Here tax does come from the rate: 10 x 0.17 x 3 = 5.1.
                                        // Amount plus tax matches the amount with tax only if the
                                        // stored price with tax agrees with the rate, as 11.7
                                        // does: 30 + 5.1 = 35.1.
                                        return runtime::Mul(runtime::Mul(l(field::purchasePrice), l(kTaxRate)), l(kQuantity));
                                    }),
                            product(field::amountWithTax, field::purchasePriceWithTax, field::quantity), line(field::retailPrice, field::retailPrice), product(field::retailAmount, field::retailPrice, field::quantity),
                            goods(field::unitSizes, field::unitSizes), goods(field::barcode, field::barcode), constant(field::placeOfOrigin, QStringLiteral(" ")),
                            line(field::remark, field::remark)}};
        return m;
    }();
    return mappings;
}

// Null means the pair is not accepted, which ImportDocumentLines turns into a refusal. The first
// match wins, so a second row for the same pair would never be used.
const ImportMapping* findImportMapping(ImportSource source, TaskKindId target) {
    for (const ImportMapping& m : importMappings())
        if (m.source == source && m.target == target) return &m;
    return nullptr;
}

QStringList importSelectorItems(const DataSession& data, int index) {
    QString table, field;
    if (index == 0) {
        table = QStringLiteral("Biao4Jia4Dan1");
        field = field::quotationPlanNumber;
    } else if (index == 2) {
        table = QStringLiteral("XiaoShouDingDan");
        field = field::contractNumber;
    } else {
        return {};
    }
    QStringList items;
    if (!data.databaseIsOpen(HeldDatabase::Business)) return items;
    dao::DatabasePtr db = data.businessDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(table) + QStringLiteral(" "), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant v = rs->Value(field);
        // Repeated numbers stay in the list. If two orders share a contract number, both entries
        // lead to the same import, that of the first header the query yields.
        if (!v.isNull()) items << v.displayText();
    }
    return items;
}

void Combo3_GotFocus(const DataSession& data, ImportPanel& panel, int index) {
    if (index < 0 || index > 2) return;
    for (int i = 0; i < 3; ++i) panel.setSelectorText(i, QString());
    panel.setSelectorItems(index, importSelectorItems(data, index));
    // Emptied again once the list is in, so the selector ends up blank whatever setSelectorItems
    // leaves in it.
    panel.setSelectorText(index, QString());
}

// Setting a text raises no change event, so emptying the others does not call back into this
// function.
void Combo3_Change(ImportPanel& panel, int index) {
    for (int i = 0; i < 3; ++i)
        if (i != index && !panel.selectorText(i).isEmpty()) panel.setSelectorText(i, QString());
}

void Command3_Click(WorkspaceSession& workspace, ImportPanel& panel) {
    // The destructor empties the selectors on every way out: after an import, after a refusal,
    // with nothing chosen, and when the import throws.
    struct EmptyAfter {
        ImportPanel& p;
        ~EmptyAfter() {
            for (int i = 0; i < 3; ++i) p.setSelectorText(i, QString());
        }
    } emptyAfter{panel};
    // The first filled selector decides and the loop ends there. Selector 1 has no import, so a
    // text in it is merely emptied.
    for (int i = 0; i < 3; ++i) {
        const QString text = panel.selectorText(i);
        if (text.isEmpty()) continue;
        if (i == 0) ImportDocumentLines(workspace, ImportSource::Quotation, text);
        else if (i == 2) ImportDocumentLines(workspace, ImportSource::SalesOrder, text);
        return;
    }
}

namespace {

void refuse(PropertyBar& bar, const QString& message) {
    platform::Beep();
    bar.setMessage(message);
}

using Record = std::map<QString, Variant>;

// Keys are upper-cased here and again in fieldOf, so the case of a field name never decides a
// lookup. The record no longer needs the recordset once it is filled.
Record readRecord(dao::Recordset& rs) {
    Record r;
    for (const QString& f : rs.FieldNames()) r[f.toUpper()] = rs.Value(f);
    return r;
}

// A field the record lacks reads as Null, just like a stored Null; a misspelt source name in a
// mapping therefore raises no error.
Variant fieldOf(const Record& r, const QString& field) {
    const auto it = r.find(field.toUpper());
    return it == r.end() ? Variant::null() : it->second;
}

}  // namespace

// Every return of false comes before the write step, so the working table is still untouched then.
// The reads run outside that step, and their errors are not caught here.
bool ImportDocumentLines(WorkspaceSession& workspace, ImportSource source, const QString& number) {
    const ImportMapping* mapping = findImportMapping(source, workspace.currentKind().id);
    if (!mapping) {
        refuse(workspace.propertyBar(), QStringLiteral("此处不能引入表！"));
        return false;
    }
    DataSession& data = workspace.data();
    // The bar's values are keyed by caption, so the field code is first turned into its dictionary
    // caption. The one place read here goes to every imported line.
    const QString place = workspace.propertyBar().values().value(FieldCaption(data, field::storagePlace));
    if (place.isEmpty()) {
        refuse(workspace.propertyBar(), QStringLiteral("请您先填入货位值！"));
        return false;
    }
    if (!data.databaseIsOpen(HeldDatabase::Business)) return false;
    dao::DatabasePtr db = data.businessDatabase();
    // The task key doubles as the name of the working table opened for appending below.
    const QString target = workspace.currentTaskKey();

    // Read everything first: the source's lines and their goods records.
    const bool quotation = source == ImportSource::Quotation;
    auto header = db->OpenRecordset(quotation ? QStringLiteral("Select * From Biao4Jia4Dan1 Where T143 = ?")
                                              : QStringLiteral("Select * From XiaoShouDingDan Where T196 = ?"),
                                    dao::dbOpenSnapshot, 0, {number});
    if (header->Eof()) {
        refuse(workspace.propertyBar(), (quotation ? QStringLiteral("没有报价单“%1”，未引入。") : QStringLiteral("没有合同号为“%1”的销售订单，未引入。")).arg(number));
        return false;
    }
    // The lines of an order hang on its order number, while the user chose a contract number, so
    // the key has to come from the header. For a quotation both are the same field.
    const QString key = header->Value(quotation ? field::quotationPlanNumber : field::salesOrderNumber).displayText();
    auto lines = db->OpenRecordset(quotation ? QStringLiteral("Select * From Biao4Jia4Dan1_All Where T143 = ?")
                                             : QStringLiteral("Select * From XiaoShouDingDan_All Where T301 = ?"),
                                   dao::dbOpenSnapshot, 0, {key});
    std::vector<std::pair<Record, Record>> rows;
    for (; !lines->Eof(); lines->MoveNext()) {
        Record l = readRecord(*lines);
        Record g;
        if (mapping->readsGoods) {
            const QString code = fieldOf(l, field::goodsCode).displayText();
            auto goodsRs = db->OpenRecordset(QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"), dao::dbOpenSnapshot, 0, {code});
            // One unknown goods code stops the whole import. Since nothing has been written yet,
            // there is nothing to undo.
            if (goodsRs->Eof()) {
                refuse(workspace.propertyBar(), QStringLiteral("商品“%1”不在商品资料中，未引入。").arg(code));
                return false;
            }
            g = readRecord(*goodsRs);
        }
        rows.emplace_back(std::move(l), std::move(g));
    }
    header.reset();
    lines.reset();

    // The step takes its input from rows, place and mapping and changes none of them, and it opens
    // its own transaction, so no line counts until commit is reached.
    runDatabaseStep(kMenuErrorTag, [&] {
        dao::Transaction transaction(*db);
        auto out = db->OpenRecordset(target, dao::dbOpenTable);
        // A field the working table lacks has nowhere to go.
        QStringList columns;
        for (const QString& c : out->FieldNames()) columns << c.toUpper();
        for (const auto& [l, g] : rows) {
            // Formulas see the source line only, neither the goods record nor values already set
            // in the new row. The reference to the line is good for this pass of the loop.
            const Line lineValue = [&l](const QString& f) { return fieldOf(l, f); };
            out->AddNew();
            for (const ImportField& f : mapping->fields) {
                if (!columns.contains(f.target.toUpper())) continue;
                Variant v;
                switch (f.from) {
                case From::Line: v = fieldOf(l, f.source); break;
                case From::Goods: v = fieldOf(g, f.source); break;
                case From::Place: v = Variant(place); break;
                case From::Constant: v = Variant(f.constant); break;
                case From::Formula: v = f.formula(lineValue); break;
                }
                out->SetValue(f.target, v);
            }
            // A row begun with AddNew is stored only by Update; without it the values set above
            // would be lost.
            out->Update();
        }
        out.reset();
        transaction.commit();
    });

    dao::AdoRecordset* shown = workspace.lineGridState().data().Recordset();
    // The recordset behind the grid has to fetch the new rows before the view rereads, or the grid
    // would show the old ones.
    if (shown && shown->IsOpen()) shown->Requery();
    workspace.lineGridView().reread();
    return true;
}

}  // namespace biz
