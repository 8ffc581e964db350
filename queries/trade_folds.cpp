#include "queries/trade_folds.h"

#include "dao/dao.h"
#include "queries/query_run.h"
#include "queries/queries_session.h"
#include "queries/trade_costing.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QHash>

namespace biz {

using runtime::Variant;

namespace {

const QString kValueAddedTax = QStringLiteral("增值税");
const QString kNoValueAddedTax = QStringLiteral("非增值税");

// The voucher selection by dates (and, for some queries, more header conditions): its clause,
// guarded when nothing was filled, over Pi1Fa2Dan1Ju4.
QueryClause voucherClause(QueryRun& run, const QList<QueryCondition>& conditions) {
    QueryClause clause = buildQueryClause(conditions, [&](const QString& code) { return run.conditionValue(code); },
                                          QStringLiteral("Pi1Fa2Dan1Ju4.T49"));
    clause.guardWith(QStringLiteral(" And Pi1Fa2Dan1Ju4.NoS < 0"));
    return clause;
}

const QList<QueryCondition> kDates = {{field::periodStart, ClauseKind::DateFrom}, {field::periodEnd, ClauseKind::DateTo}};

// A wholesale line's figures as expressions of the statements that sum them: its quantity in
// smallest units by the stored factor of its goods and unit (1 without a unit row), its cost at
// the goods record's price (none without one), and its sales by the voucher's invoice kind, the
// kind compared as written.
QString lineBase() {
    return QStringLiteral("Nz(Pi1Fa2Dan1Ju4_All.T51, 0) * Nz((Select Nz(U.T99, 0) From Ji4Liang2Gui1Ge2 As U "
                          "Where U.T5 = Pi1Fa2Dan1Ju4_All.T5 And U.T17 = Pi1Fa2Dan1Ju4_All.T17), 1)");
}
QString lineCost() {
    return lineBase() +
           QStringLiteral(" * Nz((Select Nz(G.T54, 0) From Shang1Pin3 As G Where G.T5 = Pi1Fa2Dan1Ju4_All.T5), 0)");
}
QString lineSales() {
    return QStringLiteral("IIf(Pi1Fa2Dan1Ju4.T101 & '' = ") + dao::SqlQuote(kValueAddedTax) +
           QStringLiteral(", Nz(Pi1Fa2Dan1Ju4_All.T73, 0), IIf(Pi1Fa2Dan1Ju4.T101 & '' = ") + dao::SqlQuote(kNoValueAddedTax) +
           QStringLiteral(", Nz(Pi1Fa2Dan1Ju4_All.T71, 0), 0))");
}

// The lines of the chosen vouchers joined to their voucher: the From and Where of the statements.
QString chosenLines(const QueryClause& vouchers, const QueryClause& lines) {
    return QStringLiteral(" From Pi1Fa2Dan1Ju4, Pi1Fa2Dan1Ju4_All Where Pi1Fa2Dan1Ju4_All.T111 = Pi1Fa2Dan1Ju4.T111 "
                          "And Pi1Fa2Dan1Ju4.NoS >= 0 ") +
           vouchers.text + lines.text;
}

void insertRaw(QueryRun& run, const QStringList& columns, const QList<Variant>& values) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    run.db().Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                         QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                     0, values);
}

void writeFoldSummary(QueryRun& run, const QList<SummaryItem>& items, int breakBefore) {
    QString sql = QStringLiteral(" SELECT Count(*) As Num_S");
    for (int i = 0; i < items.size(); ++i) sql += QStringLiteral(", Sum(%1) As S%2").arg(items.at(i).expression).arg(i);
    auto rs = run.db().OpenRecordset(sql + QStringLiteral(" FROM ") + dao::SqlName(run.key()), dao::dbOpenSnapshot);
    QList<std::pair<QString, Variant>> first;
    for (int i = 0; i < items.size() && i < breakBefore; ++i)
        first << std::pair{items.at(i).caption, rs->Value(QStringLiteral("S%1").arg(i))};
    QString text = querySummaryText(run.entry().name, rs->Value(QStringLiteral("Num_S")), first);
    // The totals after the break stand on a second line.
    if (breakBefore < items.size()) text += QStringLiteral("\r\n");
    for (int i = breakBefore; i < items.size(); ++i) {
        const Variant value = rs->Value(QStringLiteral("S%1").arg(i));
        text += QStringLiteral("   ") + items.at(i).caption + QStringLiteral(": ");
        if (!value.isNull() && !value.isEmpty()) text += runtime::CStr(value);
    }
    run.session().queryPaneView().setSummary(text);
}

}  // namespace

void foldRawRows(dao::Database& db, const QString& table, const FoldSpec& spec) {
    // One grouped statement appends the totals: per code (compared as the database compares text,
    // Null codes together) the code and name of the first raw row, the sums (a figure that is
    // never given sums to 0) and the number of raw rows, in the order the codes first occur.
    // With Min the only extreme taken, code and name come from the row that gives it.
    QStringList sums, outer, columns{spec.code, spec.name};
    for (int i = 0; i < spec.figures.size(); ++i) {
        sums << QStringLiteral("Nz(Sum(%1), 0) As F%2").arg(spec.figures.at(i)).arg(i);
        outer << QStringLiteral("g.F%1").arg(i);
        columns << spec.figures.at(i);
    }
    columns << spec.count;
    const QString name = dao::SqlName(table);
    db.Execute(QStringLiteral("Insert Into ") + name + QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") Select g.") +
               spec.code + QStringLiteral(", g.") + spec.name + QStringLiteral(", ") + outer.join(QStringLiteral(", ")) +
               QStringLiteral(", g.Rows From (Select ") + spec.code + QStringLiteral(", ") + spec.name + QStringLiteral(", ") +
               sums.join(QStringLiteral(", ")) + QStringLiteral(", Count(*) As Rows, Min(rowid) As Seq From ") + name +
               QStringLiteral(" Where ") + spec.count + QStringLiteral(" = 0 Group By ") + spec.code +
               QStringLiteral(") As g Order By g.Seq"));
    db.Execute(QStringLiteral("Delete From ") + name + QStringLiteral(" Where ") + spec.count + QStringLiteral(" = 0"));
}

void runGoodsSalesDistribution(QueryRun& run) {
    const QueryClause vouchers = voucherClause(run, kDates);
    const QueryClause goods =
        buildQueryClause({{field::goodsCode, ClauseKind::Equal}, {field::goodsName, ClauseKind::Equal}},
                         [&](const QString& code) { return run.conditionValue(code); });
    QueryClause lines;
    lines.text = QString(goods.text).replace(QStringLiteral(" And T"), QStringLiteral(" And Pi1Fa2Dan1Ju4_All.T"));
    lines.parameters = goods.parameters;
    run.refill([&] {
        // One raw row per voucher holding a matching line; a voucher whose quantities cancel
        // still counts as a batch.
        QList<Variant> parameters = vouchers.parameters;
        parameters += lines.parameters;
        run.db().Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) +
                             QStringLiteral(" (T24,T31,T51,T254,T95,T242) Select Pi1Fa2Dan1Ju4.T24, Pi1Fa2Dan1Ju4.T31, Sum(") + lineBase() +
                             QStringLiteral("), Sum(") + lineSales() + QStringLiteral("), Sum(Nz(Pi1Fa2Dan1Ju4_All.T71, 0) - ") + lineCost() +
                             QStringLiteral("), 0") + chosenLines(vouchers, lines) +
                             QStringLiteral(" Group By Pi1Fa2Dan1Ju4.NoS Order By Pi1Fa2Dan1Ju4.NoS"),
                         0, parameters);
        foldRawRows(run.db(), run.key(),
                    {field::traderCode, field::traderName, {field::salesQuantity, field::salesAmount, field::profitAmount}});
    });
    run.bind();
    writeFoldSummary(run,
                     {{field::salesQuantity, QStringLiteral("销售数量合计")},
                      {field::salesAmount, QStringLiteral("销售额合计")},
                      {field::profitAmount, QStringLiteral("预期利润合计")},
                      {field::salesRowCount, QStringLiteral("销售批次合计")}},
                     2);
}

void runCustomerGoodsDistribution(QueryRun& run) {
    const QueryClause vouchers = voucherClause(
        run, {kDates.at(0), kDates.at(1), {field::traderCode, ClauseKind::Equal}, {field::traderName, ClauseKind::Equal}});
    QueryClause vouchersQualified = vouchers;
    vouchersQualified.text.replace(QStringLiteral(" And T24 "), QStringLiteral(" And Pi1Fa2Dan1Ju4.T24 "))
        .replace(QStringLiteral(" And T31 "), QStringLiteral(" And Pi1Fa2Dan1Ju4.T31 "));
    run.refill([&] {
        // One raw row per line, vouchers and lines in the order they were written.
        run.db().Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) +
                             QStringLiteral(" (T5,T10,T51,T254,T95,T242) Select Pi1Fa2Dan1Ju4_All.T5, Pi1Fa2Dan1Ju4_All.T10, ") + lineBase() +
                             QStringLiteral(", ") + lineSales() + QStringLiteral(", ") + lineSales() + QStringLiteral(" - ") + lineCost() +
                             QStringLiteral(", 0") + chosenLines(vouchersQualified, {}) +
                             QStringLiteral(" Order By Pi1Fa2Dan1Ju4.NoS, Pi1Fa2Dan1Ju4_All.NoS"),
                         0, vouchersQualified.parameters);
        foldRawRows(run.db(), run.key(),
                    {field::goodsCode, field::goodsName, {field::salesQuantity, field::salesAmount, field::profitAmount}});
    });
    run.bind();
    writeFoldSummary(run,
                     {{field::salesQuantity, QStringLiteral("销售数量合计")},
                      {field::salesAmount, QStringLiteral("销售额合计")},
                      {field::profitAmount, QStringLiteral("预期利润合计")},
                      {field::salesRowCount, QStringLiteral("销售批次合计")}},
                     2);
}

namespace {

// The vouchers of the date range with their lines, one call per voucher in the order written;
// a voucher without lines (or without matching lines) comes with none.
struct VoucherFigures {
    Variant number, trader, name, kind, day, net, gross;
    double quantity = 0, cost = 0, lineSales = 0;
    int lines = 0;
};

void forEachVoucher(QueryRun& run, const QueryClause& lineClause, const std::function<void(const VoucherFigures&)>& take) {
    const QueryClause vouchers = voucherClause(run, kDates);
    // The voucher's figures from its lines, summed by the database for the whole range (voucher
    // numbers compared as written).
    QHash<QString, VoucherFigures> figures;
    {
        QList<Variant> parameters = vouchers.parameters;
        parameters += lineClause.parameters;
        auto lines = run.db().OpenRecordset(QStringLiteral("Select Pi1Fa2Dan1Ju4_All.T111, Sum(") + lineBase() + QStringLiteral(") As Quantity, Sum(") +
                                                lineCost() + QStringLiteral(") As Cost, Sum(") + lineSales() +
                                                QStringLiteral(") As Sales, Count(*) As Lines") + chosenLines(vouchers, lineClause) +
                                                QStringLiteral(" Group By Pi1Fa2Dan1Ju4_All.T111 & ''"),
                                            dao::dbOpenSnapshot, 0, parameters);
        for (; !lines->Eof(); lines->MoveNext()) {
            VoucherFigures& v = figures[runtime::CStr(lines->Value(field::wholesaleVoucherNumber))];
            v.quantity = amountOf(lines->Value(QStringLiteral("Quantity")));
            v.cost = amountOf(lines->Value(QStringLiteral("Cost")));
            v.lineSales = amountOf(lines->Value(QStringLiteral("Sales")));
            v.lines = int(amountOf(lines->Value(QStringLiteral("Lines"))));
        }
    }
    // In the order the vouchers were written, also where the index by date finds them.
    auto headers = run.db().OpenRecordset(QStringLiteral("Select * From Pi1Fa2Dan1Ju4 Where Pi1Fa2Dan1Ju4.NoS >= 0 ") + vouchers.text +
                                              QStringLiteral(" Order By Pi1Fa2Dan1Ju4.rowid"),
                                          dao::dbOpenSnapshot, 0, vouchers.parameters);
    for (; !headers->Eof(); headers->MoveNext()) {
        VoucherFigures v = figures.value(runtime::CStr(headers->Value(field::wholesaleVoucherNumber)));
        v.number = headers->Value(field::wholesaleVoucherNumber);
        v.trader = headers->Value(field::traderCode);
        v.name = headers->Value(field::traderName);
        v.kind = headers->Value(field::taxInvoiceKind);
        v.day = headers->Value(field::documentDate);
        v.net = headers->Value(field::amount);
        v.gross = headers->Value(field::amountWithTax);
        take(v);
    }
}

}  // namespace

void runCustomerPurchasingPower(QueryRun& run) {
    run.refill([&] {
        // What was settled of each voucher of the range, over all its settlement rows.
        const QueryClause vouchers = voucherClause(run, kDates);
        QHash<QString, double> settled;
        auto rs = run.db().OpenRecordset(
            QStringLiteral("Select T47, Sum(T119) As Settled From Jie2Suan4_Menu Where T47 In (Select T111 From Pi1Fa2Dan1Ju4 "
                           "Where Pi1Fa2Dan1Ju4.NoS >= 0 ") +
                vouchers.text + QStringLiteral(") Group By T47"),
            dao::dbOpenSnapshot, 0, vouchers.parameters);
        for (; !rs->Eof(); rs->MoveNext())
            settled.insert(runtime::CStr(rs->Value(field::documentNumber)).toCaseFolded().trimmed(), amountOf(rs->Value(QStringLiteral("Settled"))));
        forEachVoucher(run, {}, [&](const VoucherFigures& v) {
            const QString kind = runtime::CStr(v.kind);
            const double sales = kind == kValueAddedTax ? amountOf(v.gross) : kind == kNoValueAddedTax ? amountOf(v.net) : 0.0;
            insertRaw(run, {field::traderCode, field::traderName, field::salesAmount, field::profitAmount,
                            field::amountSettled, field::salesRowCount},
                      {v.trader, v.name, sales, sales - v.cost,
                       settled.value(runtime::CStr(v.number).toCaseFolded().trimmed(), 0.0), 0.0});
        });
        foldRawRows(run.db(), run.key(),
                    {field::traderCode, field::traderName, {field::amountSettled, field::salesAmount, field::profitAmount}});
    });
    run.bind();
    writeFoldSummary(run,
                     {{field::amountSettled, QStringLiteral("已结算金额合计")},
                      {field::salesAmount, QStringLiteral("销售额合计")},
                      {field::profitAmount, QStringLiteral("预期利润合计")},
                      {field::salesRowCount, QStringLiteral("销售批次合计")}},
                     2);
}

void runSalesPriceComparison(QueryRun& run) {
    const QueryClause goods =
        buildQueryClause({{field::goodsCode, ClauseKind::Equal}, {field::goodsName, ClauseKind::Equal}},
                         [&](const QString& code) { return run.conditionValue(code); });
    QueryClause lines;
    lines.text = QString(goods.text).replace(QStringLiteral(" And T"), QStringLiteral(" And Pi1Fa2Dan1Ju4_All.T"));
    lines.parameters = goods.parameters;
    run.refill([&] {
        forEachVoucher(run, lines, [&](const VoucherFigures& v) {
            // A voucher without a counted quantity holds no price.
            if (v.quantity == 0) return;
            insertRaw(run, {field::traderCode, field::traderName, field::taxInvoiceKind, field::recordDate,
                            field::salesQuantity, field::averagePrice, field::salesAmount, field::profitAmount},
                      {v.trader, v.name, v.kind, v.day, v.quantity, v.lineSales / v.quantity, v.lineSales, v.lineSales - v.cost});
        });
    });
    run.bind();
    writeFoldSummary(run, {{field::salesAmount, QStringLiteral("销售额合计")}, {field::profitAmount, QStringLiteral("预期利润合计")}}, 2);
}

}  // namespace biz
