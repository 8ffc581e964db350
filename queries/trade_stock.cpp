#include "queries/trade_stock.h"

#include "dao/dao.h"
#include "queries/query_run.h"
#include "queries/trade_costing.h"
#include "runtime/functions.h"

#include <QHash>
#include <QStringList>

namespace biz {

using runtime::Variant;

namespace {

struct StockTotal {
    Variant code, name;
    double total = 0;
};

QString codeKey(const Variant& code) { return runtime::CStr(code).toCaseFolded().trimmed(); }

// The places whose stock is read: the first place of the name in T22 when one is given (none
// when no place bears it), otherwise every place in the order they are listed.
QStringList placeTables(QueryRun& run, bool byName) {
    const QString place = byName ? run.conditionValue(QStringLiteral("T22")) : QString();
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

// The stock fold: totals per goods code in the order codes are first read.
QList<StockTotal> foldStock(QueryRun& run, const QStringList& tables, const QueryClause& filter, bool skipEmptyCodes) {
    QList<StockTotal> totals;
    QHash<QString, int> index;
    for (const QString& t : tables) {
        QString sql = QStringLiteral("Select T5,T10,T55 From ") + dao::SqlName(t);
        if (skipEmptyCodes) sql += QStringLiteral(" Where T5 <> '' ") + filter.text;
        auto rs = run.db().OpenRecordset(sql, dao::dbOpenSnapshot, 0, skipEmptyCodes ? filter.parameters : QList<Variant>());
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant code = rs->Value(QStringLiteral("T5"));
            if (code.isNull()) continue;  // no goods record can answer a Null code
            const QString key = codeKey(code);
            int at = index.value(key, -1);
            if (at < 0) {
                at = int(totals.size());
                index.insert(key, at);
                totals << StockTotal{code, rs->Value(QStringLiteral("T10")), 0};
            }
            totals[at].total += amountOf(rs->Value(QStringLiteral("T55")));
        }
    }
    return totals;
}

// The goods records of the folded codes, the first record of each code.
QHash<QString, QList<Variant>> goodsRecords(QueryRun& run, const QList<StockTotal>& totals, const QStringList& columns) {
    QHash<QString, QList<Variant>> records;
    if (totals.isEmpty()) return records;
    QHash<QString, bool> wanted;
    for (const StockTotal& s : totals) wanted.insert(codeKey(s.code), true);
    auto rs = run.db().OpenRecordset(QStringLiteral("Select T5,") + columns.join(QLatin1Char(',')) + QStringLiteral(" From Shang1Pin3"),
                                     dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString key = codeKey(rs->Value(QStringLiteral("T5")));
        if (!wanted.contains(key) || records.contains(key)) continue;
        QList<Variant> values;
        for (const QString& c : columns) values << rs->Value(c);
        records.insert(key, values);
    }
    return records;
}

void insertRow(QueryRun& run, const QStringList& columns, const QList<Variant>& values) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    run.db().Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                         QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                     0, values);
}

const QStringList kGoodsColumns = {QStringLiteral("T17"), QStringLiteral("T54"), QStringLiteral("T19"), QStringLiteral("T59"),
                                   QStringLiteral("T58"), QStringLiteral("T61"), QStringLiteral("T60"), QStringLiteral("T15"),
                                   QStringLiteral("T23"), QStringLiteral("T42")};

void writeBalance(QueryRun& run, const QList<StockTotal>& totals) {
    const QHash<QString, QList<Variant>> goods = goodsRecords(run, totals, kGoodsColumns);
    QStringList columns{QStringLiteral("T5"), QStringLiteral("T10"), QStringLiteral("T55"), QStringLiteral("T56")};
    columns += kGoodsColumns;
    for (const StockTotal& s : totals) {
        auto it = goods.constFind(codeKey(s.code));
        if (it == goods.constEnd()) continue;
        const Variant price = it->at(1);
        const bool valued = !price.isNull() && !price.isEmpty();
        QList<Variant> values{s.code, s.name, s.total, valued ? Variant(s.total * amountOf(price)) : Variant::null()};
        values += *it;
        insertRow(run, columns, values);
    }
}

void runStockList(QueryRun& run, bool distribution) {
    const QStringList tables = placeTables(run, !distribution);
    const QueryClause filter = distribution ? run.clause() : QueryClause();
    run.refill([&] { writeBalance(run, foldStock(run, tables, filter, distribution)); });
    run.bind();
    run.writeSummary();
}

}  // namespace

QString stockWarning(double total, const Variant& upper, const Variant& lower) {
    QString text;
    const auto given = [](const Variant& v) { return !v.isNull() && !v.isEmpty(); };
    if (given(upper) && amountOf(upper) != 0 && total > amountOf(upper))
        text = QStringLiteral("超出上限 ") + runtime::CStr(Variant(total - amountOf(upper))) + QStringLiteral("↑");
    if (given(lower) && total < amountOf(lower))
        text = QStringLiteral("低于库存下限 ") + runtime::CStr(Variant(amountOf(lower) - total)) + QStringLiteral("↓");
    return text;
}

void runStockBalance(QueryRun& run) { runStockList(run, false); }

void runStockDistribution(QueryRun& run) { runStockList(run, true); }

void runStockWarning(QueryRun& run) {
    const QStringList tables = placeTables(run, true);
    run.refill([&] {
        const QList<StockTotal> totals = foldStock(run, tables, {}, false);
        const QHash<QString, QList<Variant>> goods =
            goodsRecords(run, totals, {QStringLiteral("T17"), QStringLiteral("T23"), QStringLiteral("T42")});
        for (const StockTotal& s : totals) {
            auto it = goods.constFind(codeKey(s.code));
            if (it == goods.constEnd()) continue;
            const QString warning = stockWarning(s.total, it->at(1), it->at(2));
            if (warning.isEmpty()) continue;
            insertRow(run,
                      {QStringLiteral("T5"), QStringLiteral("T10"), QStringLiteral("T55"), QStringLiteral("T17"), QStringLiteral("T23"),
                       QStringLiteral("T42"), QStringLiteral("T96")},
                      {s.code, s.name, s.total, it->at(0), it->at(1), it->at(2), Variant(warning)});
        }
    });
    run.bind();
    run.writeSummary();
}

}  // namespace biz
