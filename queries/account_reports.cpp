/*
 * Fills the result table of one account report and binds it for display. describeAccountReports
 * ties a catalogue number to a procedure and its summary totals. The procedures written out here
 * follow one path: read the picked conditions, build SQL text with positional parameters, write
 * the rows inside run.refill, then call bind and writeSummary. Most read the journal table; the
 * two account book reports read the Zhang4Bu2 tables and Zhang4Ben3. Since parameters are matched
 * by position, the order in which clause texts are joined must stay the order in which their
 * values are appended.
 */
#include "queries/account_reports.h"

#include "dao/dao.h"
#include "data/field_dictionary.h"
#include "queries/comparison_period.h"
#include "queries/queries_session.h"
#include "queries/query_catalogue.h"
#include "queries/query_run.h"
#include "queries/result_rows.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/property_bar.h"
#include "workspace/property_values.h"

#include <QHash>
#include <cmath>

namespace biz {

using runtime::Variant;

namespace {

// Each journal row carries two amounts, T118 and T119. The reports here take T118-T119 as what is
// still open, so a row with both equal counts as settled.
const QString kJournal = QStringLiteral("Jie2Suan4_Menu");

QString table(const QueryRun& run) { return dao::SqlName(run.key()); }

// Null and empty count as 0, so a Sum that found no figures can go straight into arithmetic.
double number(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// ---------------------------------------------------------------- grouped journal statements

// A report that is one grouped statement over the journal: the columns it writes, the
// expressions that fill them, the kinds it takes and what it groups by.
struct JournalGroup {
    // Matched against the number of the catalogue entry being run; two rows with one number would
    // leave the later one in force.
    int number;
    // Columns and expressions pair up by position in the Insert ... Select, so both lists must
    // change together and keep the same length.
    const char* columns;
    const char* expressions;
    const char* filter;  // after " Where NoS >= 0"
    // Must name each expression that is not a Sum, or the grouped statement is rejected.
    const char* groupBy;
};

// The open difference goes to T147 for the purchase kinds, to T146 for the wholesale kinds and to
// T266 where both are netted, and describeAccountReports totals the matching column. A voucher
// with two rows, T118 of 100 and 50 and T119 of 30 and 0, becomes one row with 150, 30 and 120.
// The Like filters take each kind that begins with the word, while 47 and 48 take one exact kind.
const JournalGroup kJournalGroups[] = {
    // Trader account pages: one row per voucher (date, number, kind) of the side.
    {42, "T49,T47,T123,T118,T119,T147", "T49,T47,T123,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " And T123 Like '购进*'", "T49,T47,T123"},
    {43, "T49,T47,T123,T118,T119,T146", "T49,T47,T123,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " And T123 Like '批发*'", "T49,T47,T123"},
    // Period summaries and the net balance: one row per trader.
    {44, "T24,T31,T118,T119,T147", "T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)", " And T123 Like '购进*'",
     "T24,T31"},
    {45, "T24,T31,T118,T119,T146", "T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)", " And T123 Like '批发*'",
     "T24,T31"},
    {46, "T24,T31,T118,T119,T266", "T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)", "", "T24,T31"},
    // Parallel accounts: one row per voucher with its date and trader. The register entries share
    // one number; grouping by date and trader too keeps each entry's own date and trader.
    {47, "T47,T49,T24,T31,T118,T119,T147", "T47,T49,T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " And T123 = '购进制单'", "T47,T49,T24,T31"},
    {48, "T47,T49,T24,T31,T118,T119,T146", "T47,T49,T24,T31,Sum(T118),Sum(T119),Sum(T118)-Sum(T119)",
     " And T123 = '批发制单'", "T47,T49,T24,T31"},
};

void runJournalGroup(QueryRun& run) {
    const JournalGroup* group = nullptr;
    for (const JournalGroup& g : kJournalGroups)
        if (g.number == run.entry().number) group = &g;
    // Leaves before refill and bind, so an entry number without a group changes nothing in the
    // result table.
    if (!group) return;
    const QueryClause clause = run.clause();
    run.refill([&] {
        // The constant NoS test gives the later conditions a Where to attach to: the filter begins
        // with And or is empty, and the clause text follows it. The fixed filter holds no
        // placeholders, so the clause's own parameters are the complete list.
        run.db().Execute(QStringLiteral("Insert Into ") + table(run) + QStringLiteral("(") + QString::fromUtf8(group->columns) +
                             QStringLiteral(") Select ") + QString::fromUtf8(group->expressions) + QStringLiteral(" From ") +
                             kJournal + QStringLiteral(" Where NoS >= 0") + QString::fromUtf8(group->filter) + clause.text +
                             QStringLiteral(" Group By ") + QString::fromUtf8(group->groupBy),
                         0, clause.parameters);
    });
    run.bind();
    run.writeSummary();
}

// ---------------------------------------------------------------- by dimension

// Receivables (debit side, settled rows too) and the purchase settlement forecast (open rows of
// purchase vouchers), by the picked dimension or row by row.
void runByDimension(QueryRun& run) {
    // Entry 49 shares this procedure and takes the other branch, the receivables.
    const bool forecast = run.entry().number == 50;
    // 明细 is not one of the known dimensions, so falling back to it yields an empty column list,
    // which below means row by row without grouping.
    const ReportDimension d = readReportDimension(run, QStringLiteral("明细"));
    QueryClause clause = reportDateClause(run);
    QString filter;
    QList<Variant> parameters;
    if (forecast) {
        // The inequality drops settled rows, and also rows where either amount is Null, because
        // such a comparison is not true in SQL.
        filter = QStringLiteral(" And T123 = '购进制单' And T118 <> T119");
    } else {
        filter = QStringLiteral(" And T86 = ?");
        // The journal stores the side as caption text, so the value to compare with is looked up
        // in the field dictionary and not written into the statement.
        parameters << Variant(FieldCaption(run.data(), field::debitAmount));
    }
    // Appended after the side's value because the filter stands before the date clause in the
    // statement; swapping the two would bind a date to T86.
    parameters << clause.parameters;

    QString columns;
    QString expressions;
    QString groupBy;
    const QString key = d.columns.join(QLatin1Char(','));
    if (d.columns.isEmpty()) {
        columns = forecast ? QStringLiteral("T47,T49,T5,T10,T24,T31,T118,T119,T147,T21,T37")
                           : QStringLiteral("T49,T47,T24,T31,T5,T10,T146,T21,T37");
        expressions = forecast ? QStringLiteral("T47,T49,T5,T10,T24,T31,T118,T119,T118-T119,T21,T37")
                               : QStringLiteral("T49,T47,T24,T31,T5,T10,T118-T119,T21,T37");
    } else if (forecast) {
        columns = key + QStringLiteral(",T245,T118,T119,T147");
        // Count over a column skips Nulls, so the group whose first dimension column is Null shows
        // a count of 0 although its sums are filled.
        expressions = key + QStringLiteral(",Count(") + d.columns.first() +
                      QStringLiteral("),Sum(T118),Sum(T119),Sum(T118)-Sum(T119)");
        groupBy = QStringLiteral(" Group By ") + key;
    } else {
        columns = key + QStringLiteral(",T146");
        expressions = key + QStringLiteral(",Sum(T118)-Sum(T119)");
        groupBy = QStringLiteral(" Group By ") + key;
    }
    run.refill([&] {
        run.db().Execute(QStringLiteral("Insert Into ") + table(run) + QStringLiteral("(") + columns + QStringLiteral(") Select ") +
                             expressions + QStringLiteral(" From ") + kJournal + QStringLiteral(" Where NoS >= 0") + filter +
                             clause.text + groupBy,
                         0, parameters);
    });
    // Names the columns just filled, because the set differs between the two reports and with the
    // dimension; binding the whole table would also show those left empty.
    run.bind(QStringLiteral("Select ") + columns + QStringLiteral(" From ") + run.key());
    run.writeSummary();
}

// ---------------------------------------------------------------- same-period comparison

// Per value of the picked dimension found in the journal (fallback goods), the picked measure of
// its sales rows in each of the five comparison periods. A value that is Null matches the rows
// where it is Null.
void SamePeriodComparison(QueryRun& run) {
    // The goods fallback is in the dimension list, so d.columns holds at least one column here,
    // which the first() call below relies on.
    const ReportDimension d = readReportDimension(run, QStringLiteral("商品"));
    const QString measure = run.conditionValue(field::comparisonMeasure);
    const QString columns = d.columns.join(QLatin1Char(','));
    // Position k takes the figure of comparison period k + 1, so this order must follow the
    // numbering of GetComparisonPeriod.
    const QStringList periodColumns = {field::periodThisMonth, field::periodLastMonth, field::periodSameMonthLastYear,
                                       field::periodThisYear, field::periodLastYear};
    // Read once, so the five periods are measured from the same day even if midnight passes during
    // the run.
    const QDate today = runtime::dateFromSerial(runtime::Date().toDate());
    QList<QList<Variant>> periods;
    for (int k = 1; k <= 5; ++k) {
        const ComparisonPeriod p = GetComparisonPeriod(k, today);
        periods << QList<Variant>{Variant::date(runtime::serialFromDate(p.firstDay)),
                                  Variant::date(runtime::serialFromDate(p.lastDay))};
    }
    // The brackets around the Or are needed: And binds tighter, so without them the value and date
    // conditions would limit the wholesale rows alone and counter sales of any goods and date
    // would be summed.
    const QString sales = QStringLiteral("(T123 = '柜台零售' Or T123 = '批发制单') And ");
    const QString within = QStringLiteral(" And T49 >= ? And T49 <= ?");
    run.refill([&] {
        dao::Database& db = run.db();
        // Takes the dimension values from the whole journal, without a kind or date condition, so
        // a trader or goods item without sales in the periods still gets a row.
        db.Execute(QStringLiteral("Insert Into ") + table(run) + QStringLiteral(" (") + columns + QStringLiteral(") Select Distinct ") +
                   columns + QStringLiteral(" From ") + kJournal);
        auto rows = db.OpenRecordset(run.wholeTable());
        for (; !rows->Eof(); rows->MoveNext()) {
            const QString column = d.columns.first();
            const Variant value = rows->Value(column);
            // An equals test against Null is not true for any row, so a Null value needs Is Null.
            // That form has no placeholder, and the value is then left out of the parameters: two
            // dates instead of the value and two dates.
            QString filter = column + (value.isNull() ? QStringLiteral(" Is Null") : QStringLiteral(" = ?"));
            QList<Variant> values;
            if (!value.isNull()) values << value;
            // One Edit and Update pair encloses the five periods, so a row is written once with
            // its figures together.
            rows->Edit();
            for (int k = 0; k < 5; ++k) {
                const QList<Variant> parameters = values + periods.at(k);
                Variant figure;
                if (measure == QStringLiteral("销售额") || measure == QStringLiteral("销售数量")) {
                    const QString summed = measure == QStringLiteral("销售额") ? field::amountDue : field::quantity;
                    auto sum = db.OpenRecordset(QStringLiteral("Select Sum(") + summed + QStringLiteral(") As S From Jie2Suan4_Menu Where ") + sales + filter + within,
                                                dao::dbOpenSnapshot, 0, parameters);
                    // Sum over no rows gives Null, so a period without sales stays empty instead
                    // of showing 0.
                    figure = sum->Value(QStringLiteral("S"));
                } else if (measure == QStringLiteral("预期利润")) {
                    // Receives the same condition text and parameters as the Sum above, so the
                    // profit covers the same sales rows as the other two measures.
                    figure = Variant(SumExpectedProfit(db, sales + filter + within,
                                                       parameters));
                } else {
                    // A measure that is none of the three leaves the period columns as they were
                    // inserted, and the report lists just the dimension values.
                    continue;
                }
                rows->SetValue(periodColumns.at(k), figure);
            }
            rows->Update();
        }
    });
    run.bind(QStringLiteral("Select ") + columns + QStringLiteral(",T291,T295,T292,T293,T294 From ") + run.key());
    run.writeSummary();
}

// ---------------------------------------------------------------- ageing

struct AgeingKind {
    // Compared with the picked condition value as text; any other value leaves the analysis
    // ungrouped.
    const char* name;
    const char* side;     // the code whose caption is the side taken
    const char* columns;  // what the open rows are grouped by
};
const AgeingKind kAgeingKinds[] = {
    {"应付交易商帐龄", field::creditAmount, "T24,T31"},
    {"应收交易商帐龄", field::debitAmount, "T24,T31"},
    {"应付商品帐龄", field::creditAmount, "T5,T10"},
    {"应收商品帐龄", field::debitAmount, "T5,T10"},
};

// Every open journal row with its open amount in its age bucket; for one of the four kinds the
// rows of its side are summed per trader or goods item instead, the rows of no side staying
// single beside them. A row without a date is over 90 days; a row dated after today is fresh.
// Both are statements over the journal: the age is read against the first day of each bucket.
void AgeingAnalysis(QueryRun& run) {
    const QString key = table(run);
    // Cut to a whole day so that the bucket limits fall on midnight, and a row's time of day
    // cannot move it to another bucket.
    const double today = std::floor(runtime::Date().toDate());
    const QString kind = run.conditionValue(field::ageingKind);
    const AgeingKind* picked = nullptr;
    for (const AgeingKind& k : kAgeingKinds)
        if (kind == QString::fromUtf8(k.name)) picked = &k;

    // A whole-day age of at most 30 is a date on or after today - 30 (today has no time part).
    const Variant upTo30 = Variant::date(today - 30), upTo60 = Variant::date(today - 60), upTo90 = Variant::date(today - 90);
    // The brackets serve twice: they keep the difference together inside IIf, and the grouped
    // statement puts Sum directly in front of them.
    const QString open = QStringLiteral("(T118-T119)");
    // Gives the four bucket expressions, bare for single rows or wrapped in an aggregate for
    // grouped ones. With today at 45000 the limits are 44970, 44940 and 44910; a row dated 44969
    // is 31 days old, fails the first test and lands in the second. A Null date makes the last
    // test not true, so its IIf returns the open amount, which is how undated rows come to be over
    // 90 days.
    const auto buckets = [&](const QString& around) {
        const auto wrap = [&](const QString& e) { return around.isEmpty() ? e : around + QLatin1Char('(') + e + QLatin1Char(')'); };
        return wrap(QStringLiteral("IIf(T49 >= ?, ") + open + QStringLiteral(", Null)")) + QLatin1Char(',') +
               wrap(QStringLiteral("IIf(T49 >= ? And T49 < ?, ") + open + QStringLiteral(", Null)")) + QLatin1Char(',') +
               wrap(QStringLiteral("IIf(T49 >= ? And T49 < ?, ") + open + QStringLiteral(", Null)")) + QLatin1Char(',') +
               wrap(QStringLiteral("IIf(T49 >= ?, Null, ") + open + QStringLiteral(")"));
    };
    // One value per placeholder in buckets, in reading order: the 30 limit, then 60 and 30, then
    // 90 and 60, then 90. Changing a bucket expression means changing this list too.
    const QList<Variant> bounds{upTo30, upTo60, upTo30, upTo90, upTo60, upTo90};
    // Rows with a Null amount are left out along with settled ones. Overpaid rows stay, with a
    // negative open amount.
    const QString isOpen = QStringLiteral(" Where T118 Is Not Null And T119 Is Not Null And T118 - T119 <> 0");

    // Starts as the whole table for the ungrouped case; the refill step replaces it when a kind is
    // picked, so bind has to come after refill.
    QString display = run.wholeTable();
    run.refill([&] {
        dao::Database& db = run.db();
        const QString single = QStringLiteral("Insert Into ") + key +
                               QStringLiteral("(T24,T31,T5,T10,T47,T86,T266,T268,T269,T270,T271) Select T24,T31,T5,T10,T47,T86,") +
                               open + QLatin1Char(',') + buckets(QString()) + QStringLiteral(" From ") + kJournal + isOpen;
        if (!picked) {
            db.Execute(single, 0, bounds);
            return;
        }
        // The rows of no side (a single blank, or none) stay single, ahead of the grouped rows.
        // Found by the side's index first: a journal without any spares its whole reading.
        const auto noSide = [&](const QString& test) {
            // The count comes back as one row even when nothing matches, so its first field can be
            // read without testing Eof.
            auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) From ") + kJournal + QStringLiteral(" Where ") + test,
                                       dao::dbOpenForwardOnly);
            return rs->Fields(0).Value().toDouble() > 0;
        };
        if (noSide(QStringLiteral("T86 Is Null")) || noSide(QStringLiteral("T86 = ' '")))
            db.Execute(single + QStringLiteral(" And (T86 Is Null Or T86 = ' ')"), 0, bounds);
        const QString columns = QString::fromUtf8(picked->columns);
        // The side's value follows the six limits because its placeholder stands in the Where
        // part, after the select list with the buckets.
        db.Execute(QStringLiteral("Insert Into ") + key + QStringLiteral("(") + columns +
                       QStringLiteral(",T266,T268,T269,T270,T271) Select ") + columns + QStringLiteral(",Sum") + open +
                       QLatin1Char(',') + buckets(QStringLiteral("Sum")) + QStringLiteral(" From ") + kJournal + isOpen +
                       QStringLiteral(" And T86 = ? Group By ") + columns,
                   0, bounds + QList<Variant>{Variant(FieldCaption(run.data(), QString::fromUtf8(picked->side)))});
        display = QStringLiteral("Select ") + columns + QStringLiteral(",T266,T268,T269,T270,T271 From ") + run.key();
    });
    run.bind(display);
    run.writeSummary();
}

// ---------------------------------------------------------------- account books

// Every book with its opening balance, its balance now (the opening balance and its entries'
// debits less credits) and the difference.
void AccountBookSummary(QueryRun& run) {
    run.refill([&] {
        dao::Database& db = run.db();
        // Net movement per book name, debits less credits, gathered first so that the books can be
        // read in one pass without a query for each.
        QHash<QString, double> moved;
        auto entries = db.OpenRecordset(
            QStringLiteral("Select T148, Sum(T146) As D, Sum(T147) As C From Zhang4Bu2_All Group By T148"), dao::dbOpenSnapshot);
        for (; !entries->Eof(); entries->MoveNext())
            moved.insert(runtime::CStr(entries->Value(field::bookName)),
                         number(entries->Value(QStringLiteral("D"))) - number(entries->Value(QStringLiteral("C"))));
        // Each book written whole with its figures.
        const QStringList copied = {field::bookName, field::accountSide,  field::openingBalance, field::remark,
                                    field::bookHandler, field::bookHandlerSecond, field::leaderInstructions};
        // The values of a row must be added in this column order: the copied fields, then the
        // difference, then the balance.
        ResultRows rows(run, copied + QStringList{field::unitPriceAddition, field::runningBalance});
        auto books = db.OpenRecordset(QStringLiteral("Select ") + copied.join(QLatin1Char(',')) + QStringLiteral(" From Zhang4Bu2"),
                                      dao::dbOpenForwardOnly);
        for (; !books->Eof(); books->MoveNext()) {
            QList<Variant> values;
            for (const QString& c : copied) values << books->Value(c);
            const Variant name = books->Value(field::bookName);
            const double opening = number(books->Value(field::openingBalance));
            // A book without entries gets 0 from the hash, and a book without a name takes no
            // movement. An opening balance of 1000 with debits of 300 and credits of 120 gives a
            // balance of 1180 and a difference of 180.
            const double balance = opening + (name.isNull() ? 0.0 : moved.value(runtime::CStr(name)));
            values << Variant(balance - opening) << Variant(balance);
            rows.add(std::move(values));
        }
        rows.flush();
    });
    run.bind();
    run.writeSummary();
}

// Debits and credits per account over all books, with the account's direction.
void AccountSubjectSummary(QueryRun& run) {
    run.refill([&] {
        dao::Database& db = run.db();
        // The test against a single blank also drops entries whose account name is Null, since
        // that comparison is not true either.
        db.Execute(QStringLiteral("Insert Into ") + table(run) +
                   QStringLiteral("(T155,T150,T146,T147,T98) Select T155,T150,Sum(T146),Sum(T147),Sum(T146)-Sum(T147) "
                                  "From Zhang4Bu2_All Where T150 <> ' ' Group By T155,T150"));
        QHash<QString, Variant> directions;
        auto accounts = db.OpenRecordset(QStringLiteral("Select [Index], Name, T86 From Zhang4Ben3"), dao::dbOpenSnapshot);
        for (; !accounts->Eof(); accounts->MoveNext()) {
            // The separator keeps number and name apart in the key; joined directly, 1 with 23 and
            // 12 with 3 would be the same account.
            const QString k = runtime::CStr(accounts->Value(QStringLiteral("Index"))) + QChar(0x1f) +
                              runtime::CStr(accounts->Value(QStringLiteral("Name")));
            // The first account read with a given number and name decides the direction; later
            // duplicates are ignored.
            if (!directions.contains(k)) directions.insert(k, accounts->Value(field::accountSide));
        }
        auto rows = db.OpenRecordset(run.wholeTable());
        for (; !rows->Eof(); rows->MoveNext()) {
            const QString k = runtime::CStr(rows->Value(field::accountNumber)) + QChar(0x1f) +
                              runtime::CStr(rows->Value(field::accountName));
            const auto found = directions.constFind(k);
            // Entries whose number and name match no account keep their sums but get no direction.
            if (found == directions.constEnd()) continue;
            rows->Edit();
            rows->SetValue(field::accountSide, *found);
            rows->Update();
        }
    });
    run.bind();
    run.writeSummary();
}

// Pairs what is summed with its caption. The first part is usually a column code but may be an
// expression, as in entry 55.
QList<SummaryItem> totals(std::initializer_list<std::pair<const char*, const char*>> items) {
    QList<SummaryItem> list;
    for (const auto& [code, caption] : items) list << SummaryItem{QString::fromUtf8(code), QString::fromUtf8(caption)};
    return list;
}

}  // namespace

// Only the date rows of a report become its clause; its other rows (a dimension, a kind) are read
// by the report itself.
QueryClause reportDateClause(const QueryRun& run) {
    // The rows of other kinds are filtered out here because their values, such as a dimension
    // name, are not column values and would turn into conditions that match nothing sensible.
    QList<QueryCondition> dates;
    for (const QueryCondition& c : run.entry().conditions)
        if (c.kind == ClauseKind::DateFrom || c.kind == ClauseKind::DateTo) dates << c;
    return buildQueryClause(dates, [&run](const QString& code) { return run.conditionValue(code); });
}

// Falls back when the picked value is unknown or empty, and then writes the dimension really used
// into the property bar, so the bar agrees with the report shown. With nothing picked, the
// comparison report groups by goods and the bar changes to 商品. The write is keyed by the field's
// caption and is skipped when there is none.
ReportDimension readReportDimension(QueryRun& run, const QString& fallback) {
    const QString value = run.conditionValue(field::analysisDimension);
    ReportDimension d = reportDimension(value, fallback);
    if (d.name != value) {
        const QString caption = FieldCaption(run.data(), field::analysisDimension);
        if (!caption.isEmpty()) run.session().workspace().propertyBar().values().setValue(Variant(caption), Variant(d.name));
    }
    return d;
}

// Tries the picked name, then the fallback, and last returns the fallback's name with no columns,
// which callers take as no grouping. The first column of each dimension matters on its own: the
// forecast counts it and the period comparison matches rows by it.
ReportDimension reportDimension(const QString& value, const QString& fallback) {
    static const QList<ReportDimension> dimensions = {
        {QStringLiteral("交易商"), {field::traderCode, field::traderName}},
        {QStringLiteral("部门"), {field::department}},
        {QStringLiteral("职员"), {field::staffName}},
        {QStringLiteral("商品"), {field::goodsCode, field::goodsName}},
    };
    for (const ReportDimension& d : dimensions)
        if (d.name == value) return d;
    for (const ReportDimension& d : dimensions)
        if (d.name == fallback) return d;
    return {fallback, {}};
}

// Sorts a single dated row by the same limits as the statements in AgeingAnalysis, so the two must
// change together. Both days are cut to whole days first: a row at 44969.8 seen at 45000.3 is 31
// days old and falls in the second bucket. A later date than today gives a negative age and so the
// first bucket.
QString ageingBucket(double rowDay, double today) {
    const double age = std::floor(today) - std::floor(rowDay);
    if (age <= 30) return field::ageing0To30Days;
    if (age <= 60) return field::ageing31To60Days;
    if (age <= 90) return field::ageing61To90Days;
    return field::ageingOver90Days;
}

// Sets the procedure and either the summary totals or the noSummary mark on a catalogue entry, by
// its number. A total must name a column its procedure fills, or an expression over such columns.
// Numbers not listed, 52 among them, pass through unchanged.
void describeAccountReports(QueryEntry& e) {
    switch (e.number) {
    case 42: case 44:
        e.procedure = runJournalGroup;
        e.summary = totals({{field::creditAmount, "贷方金额合计"}});
        break;
    case 43: case 45:
        e.procedure = runJournalGroup;
        e.summary = totals({{field::debitAmount, "借方金额合计"}});
        break;
    case 46:
        e.procedure = runJournalGroup;
        e.summary = totals({{field::openDifference, "未结差额合计"}});
        break;
    case 47:
        e.procedure = runJournalGroup;
        e.summary = totals({{field::creditAmount, "贷方金额合计"}});
        break;
    case 48:
        e.procedure = runJournalGroup;
        e.summary = totals({{field::debitAmount, "借方金额合计"}});
        break;
    case 49:
        e.procedure = runByDimension;
        e.summary = totals({{field::debitAmount, "借方金额合计"}});
        break;
    case 50:
        e.procedure = runByDimension;
        e.summary = totals({{field::creditAmount, "贷方金额合计"}});
        break;
    case 51:
        e.procedure = AgeingAnalysis;
        e.noSummary = true;
        break;
    case 53:
        e.procedure = AccountBookSummary;
        e.summary = totals({{field::openingBalance, "期初余额合计"}, {field::unitPriceAddition, "浮动值合计"}, {field::runningBalance, "余额合计"}});
        break;
    case 54:
        e.procedure = AccountSubjectSummary;
        e.summary = totals({{field::debitAmount, "借方金额合计"}, {field::creditAmount, "贷方金额合计"}, {field::unitPriceAddition, "浮动值合计"}});
        break;
    case 55:
        e.procedure = InOutStockReport;
        // The first total is an expression over two columns, outgoing less incoming amount, so no
        // extra column is needed for the net figure.
        e.summary = totals({{"T264 - T262", "出入库金额合计"}, {field::salesAmount, "销售额合计"}, {field::profitAmount, "预期利润合计"}});
        break;
    case 56:
        e.procedure = CostProfitReport;
        e.summary = totals({{field::costPrice, "销售成本合计"}, {field::profitAmount, "预期利润合计"}});
        break;
    case 57:
        e.procedure = UnsoldGoodsReport;
        e.summary = totals({{field::stockAmount, "库存金额合计"}});
        break;
    case 59:
        e.procedure = StockStructureAnalysis;
        e.noSummary = true;
        break;
    case 41:
        e.procedure = GoodsLedgerQuery;
        e.noSummary = true;
        break;
    case 60:
        e.procedure = SalesStatusAnalysis;
        e.noSummary = true;
        break;
    case 61:
        e.procedure = SamePeriodComparison;
        e.noSummary = true;
        break;
    case 58:
        e.procedure = BusinessOverviewAnalysis;
        e.noSummary = true;
        // The periods side by side: each figure of the five rows as a chart over the periods.
        e.layout.pickers = AxisPickers::Listed;
        // The period label is the one grouping axis; the codes after it are the figures that can
        // be summed over it.
        e.layout.groupCodes = {field::periodLabel};
        e.layout.sumCodes = {field::salesAmount, field::amountReceivable, field::profitAmount, field::purchasesAmount,
                             field::amountPayable, field::returnsAmount, field::purchaseReturnsAmount, field::lossGainAmount};
        break;
    default:
        break;
    }
}

}  // namespace biz
