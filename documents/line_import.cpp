#include "documents/line_import.h"
#include "data/busy_retry.h"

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
    const QString x = QString::fromLatin1(a), y = QString::fromLatin1(b);
    return formula(target, [x, y](const Line& l) { return runtime::Mul(l(x), l(y)); });
}

const QString kTaxRate = QStringLiteral("T19");
const QString kQuantity = QStringLiteral("T99");
const QString kUnitPrice = QStringLiteral("T53");

}  // namespace

const QList<ImportMapping>& importMappings() {
    static const QList<ImportMapping> mappings = [] {
        QList<ImportMapping> m;
        m << ImportMapping{ImportSource::Quotation, TaskKindId::WholesaleDocument, false,
                           {line("T5", "T5"), line("T10", "T10"), line("T51", "T99"), line("T61", "T61"),
                            line("T60", "T60"), line("T17", "T17"), line("T19", "T19"), product("T71", "T99", "T61"),
                            formula("T72",
                                    [](const Line& l) {
                                        return runtime::Mul(l(kQuantity), runtime::Sub(l(QStringLiteral("T60")), l(QStringLiteral("T61"))));
                                    }),
                            product("T73", "T60", "T99"), line("T16", "T16"), place("T22")}};
        m << ImportMapping{ImportSource::SalesOrder, TaskKindId::WholesaleDocument, true,
                           {line("T5", "T5"), line("T10", "T10"), line("T51", "T99"), line("T61", "T53"),
                            formula("T60",
                                    [](const Line& l) {
                                        return runtime::Mul(runtime::Add(l(kTaxRate), Variant(1)), l(kUnitPrice));
                                    }),
                            line("T17", "T17"), line("T19", "T19"), product("T71", "T99", "T53"),
                            formula("T72",
                                    [](const Line& l) {
                                        return runtime::Sub(l(QStringLiteral("T73")), runtime::Mul(l(kQuantity), l(kUnitPrice)));
                                    }),
                            line("T73", "T73"), goods("T16", "T16"), place("T22")}};
        m << ImportMapping{ImportSource::Quotation, TaskKindId::CounterRetail, false,
                           {line("T5", "T5"), line("T10", "T10"), line("T51", "T99"), constant("T52", QStringLiteral("100")),
                            line("T15", "T15"), line("T17", "T17"), product("T14", "T99", "T15"), line("T16", "T16"),
                            place("T22")}};
        m << ImportMapping{ImportSource::SalesOrder, TaskKindId::CounterRetail, true,
                           {line("T5", "T5"), line("T10", "T10"), line("T51", "T99"), constant("T52", QStringLiteral("100")),
                            line("T15", "T53"), line("T17", "T17"), product("T14", "T99", "T53"), goods("T16", "T16"),
                            place("T22")}};
        m << ImportMapping{ImportSource::Quotation, TaskKindId::PurchaseDocument, true,
                           {line("T5", "T5"), line("T10", "T10"), goods("T100", "T100"), line("T17", "T17"),
                            place("T22"), line("T70", "T99"), line("T59", "T59"), line("T58", "T58"),
                            line("T61", "T61"), line("T60", "T60"), product("T71", "T59", "T99"), line("T19", "T19"),
                            formula("T72",
                                    [](const Line& l) {
                                        return runtime::Mul(runtime::Mul(l(QStringLiteral("T59")), l(kTaxRate)), l(kQuantity));
                                    }),
                            product("T73", "T58", "T99"), line("T15", "T15"), product("T74", "T15", "T99"),
                            goods("T97", "T97"), goods("T16", "T16"), constant("T317", QStringLiteral(" ")),
                            line("T96", "T96")}};
        return m;
    }();
    return mappings;
}

const ImportMapping* findImportMapping(ImportSource source, TaskKindId target) {
    for (const ImportMapping& m : importMappings())
        if (m.source == source && m.target == target) return &m;
    return nullptr;
}

QStringList importSelectorItems(const DataSession& data, int index) {
    QString table, field;
    if (index == 0) {
        table = QStringLiteral("Biao4Jia4Dan1");
        field = QStringLiteral("T143");
    } else if (index == 2) {
        table = QStringLiteral("XiaoShouDingDan");
        field = QStringLiteral("T196");
    } else {
        return {};
    }
    QStringList items;
    if (!data.databaseIsOpen(HeldDatabase::Business)) return items;
    dao::DatabasePtr db = data.businessDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("Select * From ") + dao::SqlName(table) + QStringLiteral(" "), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant v = rs->Value(field);
        if (!v.isNull()) items << v.displayText();
    }
    return items;
}

void Combo3_GotFocus(const DataSession& data, ImportPanel& panel, int index) {
    if (index < 0 || index > 2) return;
    for (int i = 0; i < 3; ++i) panel.setSelectorText(i, QString());
    panel.setSelectorItems(index, importSelectorItems(data, index));
    panel.setSelectorText(index, QString());
}

void Combo3_Change(ImportPanel& panel, int index) {
    for (int i = 0; i < 3; ++i)
        if (i != index && !panel.selectorText(i).isEmpty()) panel.setSelectorText(i, QString());
}

void Command3_Click(WorkspaceSession& workspace, ImportPanel& panel) {
    struct EmptyAfter {
        ImportPanel& p;
        ~EmptyAfter() {
            for (int i = 0; i < 3; ++i) p.setSelectorText(i, QString());
        }
    } emptyAfter{panel};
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

Record readRecord(dao::Recordset& rs) {
    Record r;
    for (const QString& f : rs.FieldNames()) r[f.toUpper()] = rs.Value(f);
    return r;
}

Variant fieldOf(const Record& r, const QString& field) {
    const auto it = r.find(field.toUpper());
    return it == r.end() ? Variant::null() : it->second;
}

}  // namespace

bool ImportDocumentLines(WorkspaceSession& workspace, ImportSource source, const QString& number) {
    const ImportMapping* mapping = findImportMapping(source, workspace.currentKind().id);
    if (!mapping) {
        refuse(workspace.propertyBar(), QStringLiteral("此处不能引入表！"));
        return false;
    }
    DataSession& data = workspace.data();
    const QString place = workspace.propertyBar().values().value(FieldCaption(data, QStringLiteral("T22")));
    if (place.isEmpty()) {
        refuse(workspace.propertyBar(), QStringLiteral("请您先填入货位值！"));
        return false;
    }
    if (!data.databaseIsOpen(HeldDatabase::Business)) return false;
    dao::DatabasePtr db = data.businessDatabase();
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
    const QString key = header->Value(quotation ? QStringLiteral("T143") : QStringLiteral("T301")).displayText();
    auto lines = db->OpenRecordset(quotation ? QStringLiteral("Select * From Biao4Jia4Dan1_All Where T143 = ?")
                                             : QStringLiteral("Select * From XiaoShouDingDan_All Where T301 = ?"),
                                   dao::dbOpenSnapshot, 0, {key});
    std::vector<std::pair<Record, Record>> rows;
    for (; !lines->Eof(); lines->MoveNext()) {
        Record l = readRecord(*lines);
        Record g;
        if (mapping->readsGoods) {
            const QString code = fieldOf(l, QStringLiteral("T5")).displayText();
            auto goodsRs = db->OpenRecordset(QStringLiteral("Select * From Shang1Pin3 Where T5 = ?"), dao::dbOpenSnapshot, 0, {code});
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

    runDatabaseStep(kMenuErrorTag, [&] {
        dao::Transaction transaction(*db);
        auto out = db->OpenRecordset(target, dao::dbOpenTable);
        // A field the working table lacks has nowhere to go.
        QStringList columns;
        for (const QString& c : out->FieldNames()) columns << c.toUpper();
        for (const auto& [l, g] : rows) {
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
            out->Update();
        }
        out.reset();
        transaction.commit();
    });

    dao::AdoRecordset* shown = workspace.lineGridState().data().Recordset();
    if (shown && shown->IsOpen()) shown->Requery();
    workspace.lineGridView().reread();
    return true;
}

}  // namespace biz
