#include "queries/trade_stock.h"

#include "dao/dao.h"
#include "queries/query_run.h"
#include "queries/trade_costing.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QStringList>

namespace biz {

using runtime::Variant;

namespace {

// The places whose stock is read: the first place of the name in T22 when one is given (none
// when no place bears it), otherwise every place in the order they are listed.
QStringList placeTables(QueryRun& run, bool byName) {
    const QString place = byName ? run.conditionValue(field::storagePlace) : QString();
    std::unique_ptr<dao::Recordset> rs;
    const bool named = !runtime::Trim(place).isEmpty();
    if (named)
        rs = run.db().OpenRecordset(QStringLiteral("Select * From Huo4Wei4 Where T22 = ?"), dao::dbOpenSnapshot, 0, {Variant(place)});
    else
        rs = run.db().OpenRecordset(QStringLiteral("Select * From Huo4Wei4"), dao::dbOpenSnapshot);
    QStringList tables;
    for (; !rs->Eof(); rs->MoveNext()) {
        tables << QStringLiteral("Huo4Wei4_") + runtime::CStr(rs->Value(QStringLiteral("Index")));
        if (named) break;
    }
    return tables;
}

// Where a stock row was read: the place's position in the list times this, plus the row's id.
// Row ids stay far below it, so that ordering by it is ordering by place, then by row.
constexpr qint64 kPlaceStride = 1000000000000LL;

// The stock fold as one grouped statement: per goods code (compared as the database compares
// text) the code and name of the first row read, the total quantity (rows without one add 0)
// and Seq, where that first row was read. `where` chooses the rows of each place table.
QString stockTotals(const QStringList& tables, const QString& where, const QueryClause& filter, QList<Variant>& parameters) {
    QStringList rows;
    for (int i = 0; i < tables.size(); ++i) {
        rows << QStringLiteral("Select %1 + rowid As Seq, T5, T10, T55 From %2 Where %3 %4")
                    .arg(qint64(i + 1) * kPlaceStride)
                    .arg(dao::SqlName(tables.at(i)), where, filter.text);
        parameters += filter.parameters;
    }
    // One grouping as the database compares text, with Min the only extreme taken, so that the
    // code and name come from the row that gives it. It is one sort of the place rows: grouping
    // by the exact text first and then those groups was a second sort, slower at every size;
    // reading each place in its code index order (a row lookup per index entry) costs as much as
    // the sort, and the places' groups would still have to be sorted together.
    return QStringLiteral("Select T5, T10, Nz(Sum(T55), 0) As Qty, Min(Seq) As Seq From (") + rows.join(QStringLiteral(" Union All ")) +
           QStringLiteral(") As r Group By T5");
}

// The goods totals joined to the first goods record of each code; a code without one is left out.
QString withGoods(const QString& totals) {
    return QStringLiteral("(") + totals +
           QStringLiteral(") As s Inner Join Shang1Pin3 As g On g.T5 = s.T5 "
                          "Where g.rowid = (Select Min(rowid) From Shang1Pin3 Where T5 = s.T5)");
}

void runStockList(QueryRun& run, bool distribution) {
    const QStringList tables = placeTables(run, !distribution);
    const QueryClause filter = distribution ? run.clause() : QueryClause();
    run.refill([&] {
        if (tables.isEmpty()) return;
        QList<Variant> parameters;
        // The distribution leaves out rows without a code, the balance only those no goods
        // record can answer.
        const QString totals = stockTotals(tables, distribution ? QStringLiteral("T5 <> ''") : QStringLiteral("T5 Is Not Null"),
                                           filter, parameters);
        run.db().Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) +
                             QStringLiteral(" (T5,T10,T55,T56,T17,T54,T19,T59,T58,T61,T60,T15,T23,T42) "
                                            "Select s.T5, s.T10, s.Qty, s.Qty * g.T54, g.T17, g.T54, g.T19, g.T59, g.T58, g.T61, g.T60, "
                                            "g.T15, g.T23, g.T42 From ") +
                             withGoods(totals) + QStringLiteral(" Order By s.Seq"),
                         0, parameters);
    });
    run.bind();
    run.writeSummary();
}

}  // namespace

QString stockWarning(double total, const Variant& upper, const Variant& lower) {
    QString text;
    const auto given = [](const Variant& v) { return !v.isNull() && !v.isEmpty(); };
    if (given(upper) && total > amountOf(upper))
        text = QStringLiteral("超出上限 ") + runtime::CStr(Variant(total - amountOf(upper))) + QStringLiteral("↑");
    if (given(lower) && total < amountOf(lower))
        text = QStringLiteral("低于库存下限 ") + runtime::CStr(Variant(amountOf(lower) - total)) + QStringLiteral("↓");
    return text;
}

QString stockWarningExpression(const QString& total, const QString& upper, const QString& lower) {
    // IIf works out both its branches: the texts read a Null limit as 0 so that they can be made.
    return QStringLiteral("IIf(%3 Is Not Null And %1 < %3, '低于库存下限 ' & CStr(Nz(%3, 0) - %1) & '↓', "
                          "IIf(%2 Is Not Null And %1 > %2, '超出上限 ' & CStr(%1 - Nz(%2, 0)) & '↑', Null))")
        .arg(total, upper, lower);
}

void runStockBalance(QueryRun& run) { runStockList(run, false); }

void runStockDistribution(QueryRun& run) { runStockList(run, true); }

void runStockWarning(QueryRun& run) {
    const QStringList tables = placeTables(run, true);
    run.refill([&] {
        if (tables.isEmpty()) return;
        QList<Variant> parameters;
        const QString totals = stockTotals(tables, QStringLiteral("T5 Is Not Null"), {}, parameters);
        run.db().Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) +
                             QStringLiteral(" (T5,T10,T55,T17,T23,T42,T96) "
                                            "Select w.T5, w.T10, w.Qty, w.T17, w.T23, w.T42, w.Warning From (Select s.T5, s.T10, s.Qty, s.Seq, "
                                            "g.T17, g.T23, g.T42, ") +
                             stockWarningExpression(QStringLiteral("s.Qty"), QStringLiteral("g.T23"), QStringLiteral("g.T42")) +
                             QStringLiteral(" As Warning From ") + withGoods(totals) +
                             QStringLiteral(") As w Where w.Warning Is Not Null Order By w.Seq"),
                         0, parameters);
    });
    run.bind();
    run.writeSummary();
}

}  // namespace biz
