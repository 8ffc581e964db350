#include "queries/trade_lists.h"

#include "dao/dao.h"
#include "queries/queries_session.h"
#include "queries/query_run.h"
#include "queries/trade_costing.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QHash>

namespace biz {

using runtime::Variant;

namespace {

const QString kNoRow = QStringLiteral(" and NoS < 0");
const QString kValueAddedTax = QStringLiteral("增值税");
const QString kNoValueAddedTax = QStringLiteral("非增值税");

QString table(const QueryRun& run) { return dao::SqlName(run.key()); }

// ---------------------------------------------------------------- per-document steps

// Purchase vouchers: cost and retail value summed over the lines, the header's two totals added.
void purchaseSums(QueryRun& run) {
    const QString key = table(run);
    const QString lines = QStringLiteral(" From Go4Jin4Dan1Ju4_All Where Go4Jin4Dan1Ju4_All.T102 = ") + key + QStringLiteral(".T102)");
    run.db().Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T54 = (Select Sum(T70 * T59)") + lines +
                     QStringLiteral(", T74 = (Select Sum(T70 * T15)") + lines + QStringLiteral(", T73 = T75 + T76"));
}

// Purchase returns are valued at the quantity returned (T104); T70 is what was left of the
// purchase line before the return.
void purchaseReturnSums(QueryRun& run) {
    const QString key = table(run);
    const QString lines =
        QStringLiteral(" From Go4Jin4Tui4Chu1_All Where Go4Jin4Tui4Chu1_All.T103 = ") + key + QStringLiteral(".T103)");
    run.db().Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T54 = (Select Sum(T104 * T59)") + lines +
                     QStringLiteral(", T74 = (Select Sum(T104 * T15)") + lines +
                     QStringLiteral(", T259 = (Select Sum(T59 * T104 * T52 / 100)") + lines + QStringLiteral(", T73 = T75 + T76"));
}

// Walks the listed documents and writes what `edit` sets on each.
void editRows(QueryRun& run, const std::function<void(dao::Recordset&)>& edit) {
    auto rows = run.db().OpenRecordset(QStringLiteral("Select * From ") + table(run));
    for (; !rows->Eof(); rows->MoveNext()) {
        rows->Edit();
        edit(*rows);
        rows->Update();
    }
}

// Wholesale vouchers: each line costed at the snapshot its voucher's posting took, in smallest
// units by the unit formula; profit on the amount without tax; the tax by invoice kind. The unit
// factors are worked out once per goods and unit and kept beside the result while the costs are
// summed in one statement: a lookup per line and an edit per voucher made three years of vouchers
// several times slower than the statements themselves.
void wholesaleCost(QueryRun& run) {
    dao::Database& db = run.db();
    const QString key = table(run);
    const QString factors = run.key() + QStringLiteral("_F");
    const QString factorsName = dao::SqlName(factors);
    const QString snapshot = QStringLiteral("(Select S.T54 From NowCommodity S Where S.T47 = L.T111 And S.T5 = L.T5)");
    // Every line's unit is checked, costed or not: a formula giving a message stops the run.
    const QString lines = QStringLiteral(" From Pi1Fa2Dan1Ju4_All L Where L.T111 In (Select T111 From ") + key + QStringLiteral(")");
    if (db.TableDefs().Exists(factors)) db.TableDefs().Delete(factors);
    {
        dao::TableDef def = db.CreateTableDef(factors);
        def.AppendField(def.CreateField(field::goodsCode, dao::dbText, 50));
        def.AppendField(def.CreateField(field::unit, dao::dbText, 50));
        def.AppendField(def.CreateField(field::quantity, dao::dbDouble));
        db.TableDefs().Append(def);
    }
    struct Drop {
        dao::Database& db;
        QString name;
        ~Drop() {
            try {
                if (db.TableDefs().Exists(name)) db.TableDefs().Delete(name);
            } catch (...) {
            }
        }
    } drop{db, factors};
    LineCosting costing(db);
    QList<std::pair<Variant, Variant>> pairs;
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select Distinct L.T5, L.T17") + lines, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) pairs << std::pair{rs->Value(field::goodsCode), rs->Value(field::unit)};
    }
    for (const auto& [goods, unit] : pairs)
        db.Execute(QStringLiteral("Insert Into ") + factorsName + QStringLiteral(" (T5, T17, T99) Values (?, ?, ?)"), 0,
                   {goods, unit, costing.formulaFactor(goods, unit)});
    db.EnsureLookupIndex(factors, QStringList{field::goodsCode, field::unit});
    const QString factor = QStringLiteral("(Select F.T99 From ") + factorsName + QStringLiteral(" F Where F.T5 = L.T5 And F.T17 = L.T17)");
    db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T54 = Nz((Select Sum(Nz(") + snapshot + QStringLiteral(", 0) * Nz(") +
               factor + QStringLiteral(", 0) * Nz(L.T51, 0)) From Pi1Fa2Dan1Ju4_All L Where L.T111 = ") + key +
               QStringLiteral(".T111), 0)"));
    db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T95 = Nz(T71, 0) - T54, T76 = IIf(T101 = ?, Nz(T73, 0) - Nz(T71, 0), IIf(T101 = ?, 0, T76))"),
               0, {Variant(kValueAddedTax), Variant(kNoValueAddedTax)});
}

// Wholesale returns: the returned quantity in smallest units by the stored unit factor, valued
// at the goods' cost price now.
void wholesaleReturnCost(QueryRun& run) {
    LineCosting costing(run.db());
    QHash<QString, double> cost;
    auto lines = run.db().OpenRecordset(QStringLiteral("Select T112, T5, T17, T207 From Pi1Fa1Tui4Hui2_All Where T112 In (Select T112 From ") +
                                            table(run) + QStringLiteral(")"),
                                        dao::dbOpenSnapshot);
    for (; !lines->Eof(); lines->MoveNext()) {
        const Variant goods = lines->Value(field::goodsCode);
        const double base = costing.storedFactor(goods, lines->Value(field::unit)) * amountOf(lines->Value(field::wholesaleReturnQuantity));
        if (const std::optional<double> price = costing.currentPrice(goods))
            cost[runtime::CStr(lines->Value(field::wholesaleReturnNumber))] += *price * base;
    }
    editRows(run, [&](dao::Recordset& row) {
        row.SetValue(field::costPrice, cost.value(runtime::CStr(row.Value(field::wholesaleReturnNumber)), 0.0));
    });
}

// ---------------------------------------------------------------- the table

SummaryItem item(const char* expression, const char* caption) {
    return SummaryItem{QString::fromUtf8(expression), QString::fromUtf8(caption)};
}

// A text of T183 or T184 that is no number adds nothing to the processing cost.
const char* const kProcessingCost = "IIf(IsNumeric(T183), Val(T183), 0) * IIf(IsNumeric(T184), Val(T184), 0)";

QList<MasterList> makeMasterLists() {
    const QString noRow = kNoRow;
    auto row = [&](int number, const char* header, const char* numberField, const char* insert, const char* order,
                   bool guarded, QueryProcedure step, QList<SummaryItem> summary, bool noSummary = false) {
        return MasterList{number,
                          QString::fromUtf8(header),
                          QString::fromUtf8(numberField),
                          QString::fromUtf8(insert),
                          QString::fromUtf8(order),
                          guarded ? noRow : QString(),
                          step,
                          std::move(summary),
                          noSummary};
    };
    const QList<SummaryItem> costAndRetail = {item(field::costPrice, "成本金额合计"), item(field::retailAmount, "零售金额合计")};
    const QList<SummaryItem> amount75 = {item(field::documentTotal, "金额合计")};
    return {
        row(21, "Go4Jin4Dan1Ju4", field::purchaseVoucherNumber, "T49,T24,T31,T75,T76,T21,T37,T101,T102", "T187 T188 T37 T21 T102 T24 T31", true,
            purchaseSums, costAndRetail),
        row(22, "Go4Jin4Tui4Chu1", field::purchaseReturnNumber, "T49,T75,T76,T21,T37,T103", "T187 T188 T37 T21 T103", true, purchaseReturnSums,
            costAndRetail),
        row(23, "Gou4Jin4Tui4Bu3Jia4Dan1", field::purchasePriceAdjustNumber, "", "T187 T188 T37 T21 T113 T24 T31", true, nullptr, amount75),
        row(25, "Pi1Fa2Dan1Ju4", field::wholesaleVoucherNumber, "T111,T49,T24,T31,T71,T73,T21,T37,T50,T101,T69,T52",
            "T187 T188 T37 T21 T111 T24 T31 T101 T69", true, wholesaleCost, {}, true),
        row(26, "Pi1Fa1Tui4Hui2", field::wholesaleReturnNumber, "T112,T75,T49,T21,T37", "T187 T188 T37 T21 T112", true, wholesaleReturnCost,
            {item(field::documentTotal, "金额合计"), item(field::costPrice, "成本金额合计")}),
        row(27, "Pi1Fa14Tui4Bu3Jia4Dan1", field::wholesalePriceAdjustNumber, "", "T187 T188 T37 T21 T116 T24 T31", true, nullptr, amount75),
        row(36, "Shang1Pin3", field::goodsCode, "", "~T5 ~T10", false, nullptr, {}),
        row(37, "Pian2Dian3Dan2", field::stocktakingNumber, "", "T187 T188", false, nullptr, amount75),
        row(38, "Sun3Yi4Dan1", field::lossGainNumber, "", "T187 T188", false, nullptr, {item(field::lossGainTotal, "金额合计")}),
        row(39, "Jia1Gong1", field::assemblyNumber, "", "T187 T188", false, nullptr, {item(kProcessingCost, "加工费用合计")}),
    };
}

QList<QueryCondition> inReadOrder(const QueryEntry& entry, const QString& order) {
    QList<QueryCondition> result;
    for (QString code : order.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        code.remove(QLatin1Char('~'));
        for (const QueryCondition& c : entry.conditions)
            if (c.code == code) result << c;
    }
    return result;
}

QString columnText(const QStringList& codes) {
    QStringList names;
    for (const QString& c : codes)
        if (!runtime::Trim(c).isEmpty()) names << dao::SqlName(runtime::Trim(c));
    return names.join(QLatin1Char(','));
}

}  // namespace

const QList<MasterList>& masterLists() {
    static const QList<MasterList> lists = makeMasterLists();
    return lists;
}

const MasterList* findMasterList(int number) {
    for (const MasterList& m : masterLists())
        if (m.number == number) return &m;
    return nullptr;
}

void runMasterList(QueryRun& run) {
    const MasterList* list = findMasterList(run.entry().number);
    if (!list) return;
    const QString columns = columnText(list->insertColumns.isEmpty() ? run.columns() : list->insertColumns.split(QLatin1Char(',')));
    QueryClause clause = buildQueryClause(inReadOrder(run.entry(), list->readOrder),
                                          [&](const QString& code) { return run.conditionValue(code); });
    clause.guardWith(list->guard);
    run.refill([&] {
        // In the order the documents were written, also where an index by date finds them.
        run.db().Execute(QStringLiteral("Insert Into ") + table(run) + QStringLiteral(" (") + columns + QStringLiteral(")   SELECT ") +
                             columns + QStringLiteral(" FROM ") + dao::SqlName(list->header) + QStringLiteral(" Where NoS >= 0 ") +
                             clause.text + QStringLiteral(" Order By rowid"),
                         0, clause.parameters);
        if (list->perDocument) list->perDocument(run);
    });
    run.bind();
    run.writeSummary();
}

// ---------------------------------------------------------------- single lines

namespace {

struct VoucherLines {
    QString header, numberField, lineTable;
    QString insertColumns;  // empty: the configured list
    std::function<void(QueryRun&)> complete;
};

void runVoucherLines(QueryRun& run, const VoucherLines& v) {
    const auto valueOf = [&](const QString& code) { return run.conditionValue(code); };
    const QueryClause dates = buildQueryClause(
        {{field::periodStart, ClauseKind::DateFrom}, {field::periodEnd, ClauseKind::DateTo}}, valueOf);
    QueryClause lines = buildQueryClause({{field::goodsCode, ClauseKind::Equal},
                                          {field::goodsName, ClauseKind::Equal},
                                          {field::storagePlace, ClauseKind::Equal}},
                                         valueOf);
    // The vouchers of the range as a selection of their numbers: a range that holds none gives
    // no line, and no list of numbers grows with the range.
    if (!dates.isEmpty()) {
        lines.text += QStringLiteral(" And ") + v.numberField + QStringLiteral(" In (Select ") + v.numberField +
                      QStringLiteral(" From ") + v.header + QStringLiteral(" Where NoS >= 0 ") + dates.text + QStringLiteral(")");
        lines.parameters += dates.parameters;
    }
    lines.guardWith(kNoRow);
    const QString columns = columnText(v.insertColumns.isEmpty() ? run.columns() : v.insertColumns.split(QLatin1Char(',')));
    run.refill([&] {
        run.db().Execute(QStringLiteral("Insert Into ") + table(run) + QStringLiteral(" (") + columns + QStringLiteral(")   SELECT ") +
                             columns + QStringLiteral(" FROM ") + v.lineTable + QStringLiteral(" Where NoS >= 0 ") + lines.text,
                         0, lines.parameters);
        if (v.complete) v.complete(run);
    });
    run.bind();
    run.writeSummary();
}

// Each wholesale line gets its voucher's trader and date, and, from the snapshot its posting
// took, the cost, the expected profit on the basis its invoice kind gives and the profit rate.
// The lines are completed by a few statements over the whole result, not by lookups and an edit
// per line: over three years of lines the per-line statements were nearly all of the time.
void completeWholesaleLines(QueryRun& run) {
    dao::Database& db = run.db();
    const QString key = table(run);
    const QString voucher = QStringLiteral("(Select H.%1 From Pi1Fa2Dan1Ju4 H Where H.T111 = ") + key + QStringLiteral(".T111)");
    const QString snapshot =
        QStringLiteral("(Select S.%1 From NowCommodity S Where S.T47 = ") + key + QStringLiteral(".T111 And S.T5 = ") + key + QStringLiteral(".T5)");
    const QString costed = QStringLiteral(" Where Exists ") + snapshot.arg(field::costPrice);
    // A line whose voucher is gone has no trader, date or invoice kind (it takes none from the
    // line before it).
    db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T24 = ") + voucher.arg(field::traderCode) + QStringLiteral(", T31 = ") +
               voucher.arg(field::traderName) + QStringLiteral(", T211 = ") + voucher.arg(field::documentDate));
    // The unit factor of each goods and unit that is costed, parked in T54 until the cost is
    // worked out; a formula giving a message stops the run.
    db.EnsureLookupIndex(run.key(), QStringList{field::goodsCode, field::unit});
    LineCosting costing(db);
    QList<std::pair<Variant, Variant>> pairs;
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select Distinct T5, T17 From ") + key + costed, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) pairs << std::pair{rs->Value(field::goodsCode), rs->Value(field::unit)};
    }
    for (const auto& [goods, unit] : pairs) {
        const double factor = costing.formulaFactor(goods, unit);
        if (unit.isNull())
            db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T54 = ? Where T5 = ? And T17 Is Null"), 0, {factor, goods});
        else
            db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T54 = ? Where T5 = ? And T17 = ?"), 0, {factor, goods, unit});
    }
    db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T100 = ") + snapshot.arg(field::goodsText) + QStringLiteral(", T54 = Nz(") +
               snapshot.arg(field::costPrice) + QStringLiteral(", 0) * Nz(T54, 0) * Nz(T51, 0)") + costed);
    db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T54 = Null Where Not Exists ") + snapshot.arg(field::costPrice));
    // The basis: the amount with tax on a 增值税 voucher, else the amount without. A loss gives a
    // negative rate; a basis of 0 gives none.
    const QString basis = QStringLiteral("IIf(") + voucher.arg(field::taxInvoiceKind) + QStringLiteral(" = ?, Nz(T73, 0), Nz(T71, 0))");
    db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T95 = ") + basis + QStringLiteral(" - T54, T523 = IIf(") + basis +
                   QStringLiteral(" = 0, Null, (") + basis + QStringLiteral(" - T54) / ") + basis + QStringLiteral(")") + costed,
               0, {Variant(kValueAddedTax), Variant(kValueAddedTax), Variant(kValueAddedTax), Variant(kValueAddedTax)});
}

}  // namespace

void runGoodsPurchaseLines(QueryRun& run) {
    runVoucherLines(run, {QStringLiteral("Go4Jin4Dan1Ju4"), field::purchaseVoucherNumber, QStringLiteral("Go4Jin4Dan1Ju4_All"), QString(), {}});
}

void runGoodsWholesaleLines(QueryRun& run) {
    runVoucherLines(run, {QStringLiteral("Pi1Fa2Dan1Ju4"), field::wholesaleVoucherNumber, QStringLiteral("Pi1Fa2Dan1Ju4_All"),
                          QStringLiteral("T5,T10,T51,T61,T60,T19,T17,T22,T71,T72,T73,T16,T111"), completeWholesaleLines});
}

// ---------------------------------------------------------------- service records

void runServiceRecords(QueryRun& run) {
    const QString recordTable = run.entry().source;
    QueryClause clause = run.clause();
    const QString list = GetQueryFieldList(*run.data().settingsDatabase(), run.entry().name);
    const QString where = clause.isEmpty() ? QStringLiteral("NoS<0") : QStringLiteral("NoS >= 0 ") + clause.literal;
    run.bind(QStringLiteral(" SELECT ") + list + QStringLiteral(" FROM ") + recordTable + QStringLiteral("  Where ") + where);
    auto count = run.db().OpenRecordset(QStringLiteral(" SELECT Count(*) As Num_S FROM ") + recordTable + QStringLiteral(" Where ") +
                                            (clause.isEmpty() ? QStringLiteral("NoS<0") : QStringLiteral("NoS >= 0 ") + clause.text),
                                        dao::dbOpenSnapshot, 0, clause.parameters);
    run.session().queryPaneView().setSummary(querySummaryText(run.entry().name, count->Value(QStringLiteral("Num_S")), {}));
}

}  // namespace biz
