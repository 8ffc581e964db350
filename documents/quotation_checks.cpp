#include "documents/quotation_checks.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "documents/doc_db.h"
#include "documents/doc_keys.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "documents/field_check_steps.h"
#include "platform/platform.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"
#include "workspace/task_list.h"

#include <vector>

namespace biz {

namespace {

const QString kGoodsTable = QStringLiteral("Shang1Pin3");
const QString kSchemes = QStringLiteral("Biao4Jia4Dan1");
const QString kSchemeLines = QStringLiteral("Biao4Jia4Dan1_All");


QString selectedSchemeKey(FieldCheckCall& c) { return c.docs.workspace().taskBarList().selectedKey(); }

// The scheme name: the value of the last row with the caption into the scratch.
QString schemeName(FieldCheckCall& c) {
    CheckScratch& s = c.scratch;
    QString asked = c.caption;
    c.rows().find(asked, s.CheckValue1, s.CheckCol, s.CheckRow);
    return s.CheckValue1;
}

// The barcode row: a barcode the list does not offer still refills the line from the goods item
// carrying it; the row itself then gets its old text back, without a message. Only the filler
// an added line leaves in the row is named.
void quotationBarcode(FieldCheckCall& c) {
    c.listTest();
    if (c.refused() && c.value() == QStringLiteral("\r")) {
        c.refuse(QStringLiteral("错误！") + c.caption + QStringLiteral("非法，请重新录入。"));
        return;
    }
    refillFromTable(c, kGoodsTable);
}

// A name in use is refused either way; on OK that scheme's lines join the selected scheme's.
void schemeNameInScheme(FieldCheckCall& c) {
    const QString name = schemeName(c);
    if (IsQuotationMissing(*c.data().businessDatabase(), name)) {
        c.accept();
        return;
    }
    c.verdict = CheckVerdict::Refused;
    CheckScratch& s = c.scratch;
    s.CheckVariant = runtime::Variant(platform::MsgBox(
        QStringLiteral("这个") + c.caption + QStringLiteral("已经被使用，您是要添入这个已经存在的报价单的内容吗？"),
        platform::vbOKCancel | platform::vbExclamation, QStringLiteral("确认")));
    if (s.CheckVariant.toLong() == platform::vbOK) addQuotationLines(c.data(), c.docs.workspace().lineGridState(), name, selectedSchemeKey(c));
}

void schemeNameInEdit(FieldCheckCall& c) {
    const QString name = schemeName(c);
    if (!IsQuotationMissing(*c.data().businessDatabase(), name)) {
        c.refuse(QStringLiteral("这个") + c.caption + QStringLiteral("已经被使用，请改用其他名称。"));
        return;
    }
    c.accept();
    c.docs.workspace().taskBarList().setSelectedText(name);
}

// The rows both checks share, in the order the scheme check walks them.
CheckChain headerRows(const CheckStep& schemeNameStep) {
    CheckChain chain;
    chain << whenCaption(codeKey(field::unit), checkListedRow)
          // The cost price is not the user's to change: the row gets its old value back.
          << whenCaption(codeKey(field::costPrice)) << whenCaption(codeKey(field::remark), acceptOptionalRow)
          << whenCaption(codeKey(field::quotationText), acceptOptionalRow) << whenCaption(codeKey(field::quotationPlanName), schemeNameStep);
    return chain;
}

CheckStep pricePair(const char* paired, TaxDirection direction) {
    return [paired = QString::fromUtf8(paired), direction](FieldCheckCall& c) { checkPairedPriceRow(c, paired, direction); };
}

}  // namespace

CheckChain quotationSchemeChain() {
    const auto listedGoods = [](FieldCheckCall& c) { checkListedGoods(c, ListedGoodsRule{false, true}); };
    CheckChain chain;
    chain << whenCaption(codeKey(field::goodsCode), listedGoods) << whenCaption(codeKey(field::barcode), quotationBarcode)
          << whenCaption(codeKey(field::goodsName), listedGoods) << whenCaption(lit("税率"), checkRateThenPricesWithTax)
          << whenCaption(lit("进价"), pricePair("含税进价", TaxDirection::AddTax))
          << whenCaption(lit("含税进价"), pricePair("进价", TaxDirection::RemoveTax))
          << whenCaption(lit("售价"), pricePair("含税售价", TaxDirection::AddTax))
          << whenCaption(lit("含税售价"), pricePair("售价", TaxDirection::RemoveTax))
          << whenCaption(codeKey(field::retailPrice), [](FieldCheckCall& c) { checkPositiveRow(c); })
          << whenCaption(codeKey(field::quantity), [](FieldCheckCall& c) { checkPositiveRow(c); })
          // A date stands as the date editor committed it.
          << whenCaption(lit("开单日期")) << whenCaption(lit("职员名称"), checkStaffRow);
    chain << headerRows(schemeNameInScheme);
    return chain;
}

CheckChain quotationEditChain() {
    CheckChain chain;
    chain << whenCaption(lit("职员名称"), checkStaffRow);
    chain << headerRows(schemeNameInEdit);
    return chain;
}

ChainForm quotationEditForm() {
    ChainForm form;
    form.afterAccepted = [](FieldCheckCall& c) {
        WritePropertiesToRecord(c.data(), c.rows(), QStringLiteral("T143 = ?"), kSchemes, {selectedSchemeKey(c)});
    };
    return form;
}

void addQuotationLines(const DataSession& data, LineGridState& grid, const QString& name, const QString& targetKey) {
    if (targetKey.isEmpty()) return;
    dao::Database& db = *data.businessDatabase();
    QStringList sources;
    auto headers = db.OpenRecordset(QStringLiteral("Select * From Biao4Jia4Dan1 Where T90 = ?"), dao::dbOpenSnapshot, 0, {name});
    for (; !headers->Eof(); headers->MoveNext()) {
        const QString key = headers->Value(field::quotationPlanNumber).displayText();
        if (docdb::textKey(key) == docdb::textKey(targetKey)) return;
        sources << key;
    }
    if (sources.isEmpty()) return;

    // Read first, then add: the lines added are not read again as lines to copy.
    std::vector<std::vector<std::pair<QString, runtime::Variant>>> lines;
    for (const QString& source : sources) {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Biao4Jia4Dan1_All Where T143 = ?"), dao::dbOpenSnapshot, 0,
                                   {source});
        const QStringList fields = rs->FieldNames();
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<std::pair<QString, runtime::Variant>> line;
            for (const QString& field : fields)
                if (field.compare(field::quotationPlanNumber, Qt::CaseInsensitive) != 0) line.emplace_back(field, rs->Value(field));
            lines.push_back(std::move(line));
        }
    }
    if (lines.empty()) return;
    {
        dao::Transaction transaction(db);
        auto target = db.OpenRecordset(kSchemeLines, dao::dbOpenTable);
        for (const auto& line : lines) {
            target->AddNew();
            for (const auto& [field, value] : line) target->SetValue(field, value);
            target->SetValue(field::quotationPlanNumber, runtime::Variant(targetKey));
            target->Update();
        }
        target.reset();
        transaction.commit();
    }
    dao::AdoRecordset* shown = grid.data().Recordset();
    if (shown->IsOpen()) shown->Requery();
}

}  // namespace biz
