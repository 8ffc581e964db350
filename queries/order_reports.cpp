#include "queries/order_reports.h"

#include "dao/dao.h"
#include "documents/goods_stock.h"
#include "queries/queries_session.h"
#include "queries/query_catalogue.h"
#include "queries/query_run.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

#include <QSet>

#include <cmath>
#include <optional>

namespace biz {

using runtime::Variant;

namespace {

bool blank(const QString& value) { return runtime::Trim(value).isEmpty(); }

// The conditions of the entry whose codes are (or, with `keep` false, are not) among `codes`.
QList<QueryCondition> conditionsOf(const QueryEntry& entry, const QStringList& codes, bool keep) {
    QList<QueryCondition> result;
    for (const QueryCondition& c : entry.conditions)
        if (codes.contains(c.code) == keep) result << c;
    return result;
}

// A date condition's value as a date serial; nothing when the row is blank. A text that is no date
// raises 13, as the clause of every query does.
std::optional<double> dateCondition(const QueryRun& run, const QString& code) {
    const QString value = run.conditionValue(code);
    if (blank(value)) return std::nullopt;
    return runtime::CDate(Variant(value)).toDate();
}

// Whether a document table holds a header dated within [from, to] (whole days).
bool anyDocument(dao::Database& db, const QString& header, double from, double to) {
    if (from > to) return false;
    auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) As N From ") + header +
                                   QStringLiteral(" Where T49 >= ? And T49 < ?"),
                               dao::dbOpenSnapshot, 0, {Variant::date(from), Variant::date(to + 1)});
    return runtime::CDbl(rs->Value(QStringLiteral("N"))) > 0;
}

void ensurePlaceColumns(dao::Database& db, const QString& key, const QList<PlaceColumn>& places) {
    dao::TableDef table = db.TableDefs().Item(key);
    QSet<QString> have;
    for (const dao::FieldDef& f : table.Fields()) have.insert(f.Name.toLower());
    for (const PlaceColumn& p : places)
        if (!have.contains(p.column.toLower())) table.AppendField(table.CreateField(p.column, dao::dbDouble));
}

}  // namespace

QString finishedGoodsLabel(const QString& name, const QDate& today, const QDate& start) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QString day = today.toString(format);
    return name + QStringLiteral("\r\n\r\n日期：") + day + QStringLiteral("\r\n累计日期从 ") +
           (start.isValid() ? start.toString(format) : QString()) + QStringLiteral(" 到 ") + day;
}

void FinishedGoodsDailyReport(QueryRun& run) {
    dao::Database& db = run.db();
    const QString key = dao::SqlName(run.key());
    const double today = std::floor(runtime::Date().toDate());
    const std::optional<double> start = dateCondition(run, field::periodStart);
    const QueryClause goods = buildQueryClause(
        conditionsOf(run.entry(), {field::goodsCode, field::goodsName}, true),
        [&run](const QString& code) { return run.conditionValue(code); });

    QStringList listed = run.columns();
    const QList<PlaceColumn> places = placeColumns(db, listed);
    ensurePlaceColumns(db, run.key(), places);
    // Each goods row looks its lines, units and stock up by goods code.
    for (const auto& [table, field] : {std::pair{"Chan3Pin3Jin4Chang1", field::documentDate}, {"Chan3Pin3Jin4Chang1_All", field::goodsCode},
                                       {"Pi1Fa2Dan1Ju4", field::documentDate}, {"Pi1Fa2Dan1Ju4_All", field::goodsCode}, {"Ji4Liang2Gui1Ge2", field::goodsCode}})
        db.EnsureLookupIndex(QString::fromLatin1(table), QString::fromLatin1(field));
    for (const PlaceColumn& p : places) EnsureStockTableIndex(run.session().documents().placeLookupCache(), db, QStringLiteral("Huo4Wei4_") + p.index);

    // The documents of a kind dated within a range, as the subquery of the line sums.
    struct Range {
        double from;
        double to;
    };
    const Range todayRange{today, today};
    const std::optional<Range> cumulative = start ? std::optional<Range>(Range{std::floor(*start), today}) : std::nullopt;

    const auto intake = [&](const QString& column, const Range& r) {
        if (!anyDocument(db, QStringLiteral("Chan3Pin3Jin4Chang1"), r.from, r.to)) return;
        db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set ") + column +
                       QStringLiteral(" = (Select Sum(L.T261) From Chan3Pin3Jin4Chang1_All L Where L.T5 = ") + key +
                       QStringLiteral(".T5 And L.T297 In (Select H.T297 From Chan3Pin3Jin4Chang1 H"
                                      " Where H.T49 >= ? And H.T49 < ?))"),
                   0, {Variant::date(r.from), Variant::date(r.to + 1)});
    };
    // A line counts its quantity times the smallest units of its unit; a unit the goods has no row
    // for counts as the smallest unit itself. A value subquery gives its first row (in stored
    // order, as the lookups by goods code read it), so the first unit row and the first stock row
    // of a goods count, as elsewhere in the system.
    const auto wholesale = [&](const QString& column, const Range& r) {
        if (!anyDocument(db, QStringLiteral("Pi1Fa2Dan1Ju4"), r.from, r.to)) return;
        db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set ") + column +
                       QStringLiteral(" = (Select Nz(Sum(L.T51 * Nz((Select U.T99 From Ji4Liang2Gui1Ge2 U"
                                      " Where U.T17 = L.T17 And U.T5 = L.T5), 1)), 0) From Pi1Fa2Dan1Ju4_All L Where L.T5 = ") +
                       key +
                       QStringLiteral(".T5 And L.T111 In (Select H.T111 From Pi1Fa2Dan1Ju4 H"
                                      " Where H.T49 >= ? And H.T49 < ?))"),
                   0, {Variant::date(r.from), Variant::date(r.to + 1)});
    };

    run.refill([&] {
        db.Execute(QStringLiteral("Insert Into ") + key +
                       QStringLiteral(" (T5,T10,T100,T17)   SELECT T5,T10,T100,T17 FROM Shang1Pin3 Where NoS >= 0 ") + goods.text,
                   0, goods.parameters);
        intake(field::intakeQuantity, todayRange);
        if (cumulative) intake(field::cumulativeIntake, *cumulative);
        QStringList stock;
        for (const PlaceColumn& p : places) {
            const QString column = dao::SqlName(p.column);
            db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set ") + column +
                       QStringLiteral(" = (Select P.T55 From ") + dao::SqlName(QStringLiteral("Huo4Wei4_") + p.index) +
                       QStringLiteral(" P Where P.T5 = ") + key + QStringLiteral(".T5)"));
            stock << QStringLiteral("Nz(") + column + QStringLiteral(", 0)");
        }
        db.Execute(QStringLiteral("Update ") + key + QStringLiteral(" Set T55 = ") +
                   (stock.isEmpty() ? QStringLiteral("0") : stock.join(QStringLiteral(" + "))));
        wholesale(field::outQuantity, todayRange);
        if (cumulative) wholesale(field::cumulativeWholesaleOut, *cumulative);
    });
    run.bind();
    run.session().queryPaneView().setSummary(finishedGoodsLabel(currentQueryName(run.session().workspace()),
                                                                runtime::dateFromSerial(today),
                                                                start ? runtime::dateFromSerial(*start) : QDate()));
}

void SalesOrderQuery(QueryRun& run) {
    dao::Database& db = run.db();
    const QStringList goodsCodes{field::goodsCode, field::goodsName};
    const auto valueOf = [&run](const QString& code) { return run.conditionValue(code); };
    const QueryClause goods = buildQueryClause(conditionsOf(run.entry(), goodsCodes, true), valueOf);
    QStringList headerOnly = goodsCodes;
    headerOnly << field::orderDate;
    QueryClause header = buildQueryClause(conditionsOf(run.entry(), headerOnly, false), valueOf);
    // The second date compares a whole day.
    if (const std::optional<double> day = dateCondition(run, field::orderDate))
        header.add(QStringLiteral(" And T300 = "), Variant::date(*day), dao::SqlDate(*day));

    // The orders that have lines meeting the goods conditions. Without goods conditions and without
    // any line the header conditions decide alone.
    QueryClause where;
    const QString lines = QStringLiteral("Select T301 From XiaoShouDingDan_All Where NoS > 0 ") + goods.text;
    bool linesTerm = !goods.isEmpty();
    if (!linesTerm) {
        auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) As N From XiaoShouDingDan_All Where NoS > 0"),
                                   dao::dbOpenSnapshot);
        linesTerm = runtime::CDbl(rs->Value(QStringLiteral("N"))) > 0;
    }
    if (linesTerm) {
        where.text = QStringLiteral(" And T301 In (") + lines + QStringLiteral(")");
        where.parameters = goods.parameters;
    }
    where.text += header.text;
    where.parameters += header.parameters;
    where.guardWith(QStringLiteral(" and NoS < 0"));

    QStringList names;
    for (const QString& c : run.columns())
        if (!blank(c)) names << dao::SqlName(runtime::Trim(c));
    const QString columns = names.join(QLatin1Char(','));
    run.refill([&] {
        db.Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) + QStringLiteral(" (") + columns +
                       QStringLiteral(")   SELECT ") + columns + QStringLiteral(" FROM XiaoShouDingDan Where NoS >= 0 ") +
                       where.text,
                   0, where.parameters);
    });
    run.bind();
    run.writeSummary();
}

void describeOrderReports(QueryEntry& e) {
    if (e.number == 40) {
        e.procedure = &FinishedGoodsDailyReport;
    } else if (e.number == 52) {
        e.procedure = &SalesOrderQuery;
        e.noSummary = true;
        e.moveLast = true;
    }
}

}  // namespace biz
