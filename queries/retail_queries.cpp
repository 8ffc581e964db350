#include "queries/comparison_period.h"
#include "queries/queries_session.h"
#include "queries/query_catalogue.h"
#include "queries/query_run.h"
#include "queries/result_rows.h"
#include "queries/retail_valuation.h"
#include "schema/field_codes.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "documents/doc_db.h"
#include "documents/goods_stock.h"
#include "documents/goods_stock_totals.h"
#include "runtime/datetime.h"
#include "runtime/format.h"
#include "runtime/functions.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace biz {

using runtime::Variant;

namespace {

// The counter-retail tables.
const QString kHeaders = QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4");
const QString kLines = QStringLiteral("Gui4Tai2Ling2Shou4Dan1Ju4_All");

// ---------------------------------------------------------------- small helpers

bool filled(const Variant& v) { return !v.isNull() && !v.isEmpty(); }

// a − b, empty when either is empty.
Variant difference(const Variant& a, const Variant& b) {
    if (!filled(a) || !filled(b)) return Variant::null();
    return Variant(runtime::CDbl(a) - runtime::CDbl(b));
}

// A group value as the engine compares it (case and trailing blanks do not count); a Null value is
// a group of its own, whose vouchers are those with no value.
QString groupKey(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QStringLiteral("\x01");
    return runtime::RTrim(runtime::CStr(v)).toCaseFolded();
}

QString groupKey(const QList<Variant>& values) {
    QStringList parts;
    for (const Variant& v : values) parts << groupKey(v);
    return parts.join(QChar(2));
}

// The date of a single-date condition; nothing when it is blank. A text that is no date raises 13.
std::optional<double> conditionDay(const QueryRun& run, const QString& code) {
    const QString value = run.conditionValue(code);
    if (runtime::Trim(value).isEmpty()) return std::nullopt;
    return runtime::CDate(Variant(value)).toDate();
}

// The goods codes of lines as they are spelt, for reading their goods ahead. Told apart as
// spelt, not as the engine compares them: the engine's comparison costs a sort of many lines far
// more, and the goods read ahead are the same for every spelling of a code.
const QString kSpelledCodes = QStringLiteral("T5 & ''");

// The columns of a line that lineOf reads, with its voucher.
const QString kLineColumns = QStringLiteral("T47,T5,T17,T51,T15,T52,T14");

RetailLine lineOf(dao::Recordset& rs) {
    RetailLine l;
    l.goods = runtime::CStr(rs.Value(field::goodsCode));
    const Variant unit = rs.Value(field::unit);
    l.unit = filled(unit) ? runtime::CStr(unit) : QString();
    l.quantity = recordNumber(rs.Value(field::salesQuantity));
    l.price = recordNumber(rs.Value(field::retailPrice));
    l.discount = recordNumber(rs.Value(field::discountPercent));
    l.storedAmount = recordNumber(rs.Value(field::amountReceivable));
    return l;
}

// The same from a statement that selects T5,T17,T51,T15,T52,T14 in their order from column `from`
// on (1 in kLineColumns).
RetailLine lineAt(dao::Recordset& rs, int from = 1) {
    RetailLine l;
    l.goods = runtime::CStr(rs.Fields(from).Value());
    const Variant unit = rs.Fields(from + 1).Value();
    l.unit = filled(unit) ? runtime::CStr(unit) : QString();
    l.quantity = recordNumber(rs.Fields(from + 2).Value());
    l.price = recordNumber(rs.Fields(from + 3).Value());
    l.discount = recordNumber(rs.Fields(from + 4).Value());
    l.storedAmount = recordNumber(rs.Fields(from + 5).Value());
    return l;
}

// The statement that appends a result row with these columns, their values bound in order.
QString insertStatement(QueryRun& run, const QStringList& columns) {
    return QStringLiteral("Insert Into ") + dao::SqlName(run.key()) + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
           QStringLiteral(") Values (") + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QStringLiteral(")");
}

// Appends a result row with these columns.
void insertRow(QueryRun& run, const QList<std::pair<QString, Variant>>& values) {
    QStringList names;
    QList<Variant> parameters;
    for (const auto& [code, value] : values) {
        names << code;
        parameters << value;
    }
    run.db().Execute(insertStatement(run, names), dao::dbFailOnError, parameters);
}

// One aggregate row over the result table.
std::unique_ptr<dao::Recordset> aggregate(QueryRun& run, const QString& selectList) {
    return run.db().OpenRecordset(QStringLiteral(" SELECT ") + selectList + QStringLiteral(" FROM ") + dao::SqlName(run.key()),
                                  dao::dbOpenSnapshot);
}

// The summary text with a count label of its own and the totals given.
void writeSummary(QueryRun& run, const Variant& count, const QList<std::pair<QString, Variant>>& totals,
                  const QString& countLabel = QStringLiteral("单据数: ")) {
    QString text = querySummaryText(run.entry().name, count, totals);
    if (countLabel != QStringLiteral("单据数: ")) text.replace(QStringLiteral("\r\n单据数: "), QStringLiteral("\r\n") + countLabel);
    run.session().queryPaneView().setSummary(text);
}

// Count, amount receivable, cost and their difference, the summary most summaries write.
void writeCostSummary(QueryRun& run, const QString& costCaption) {
    auto rs = aggregate(run, QStringLiteral("Count(*) As Num_S, Sum(T14) As T14_All, Sum(T54) As T54_All"));
    const Variant t14 = rs->Value(QStringLiteral("T14_All"));
    const Variant t54 = rs->Value(QStringLiteral("T54_All"));
    writeSummary(run, rs->Value(QStringLiteral("Num_S")),
                 {{QStringLiteral("总应收金额合计"), t14}, {costCaption, t54}, {QStringLiteral("预期利润合计"), difference(t14, t54)}});
}

// ---------------------------------------------------------------- vouchers and groups

// The number of counter-retail vouchers.
qint64 voucherCount(QueryRun& run) {
    auto count = run.db().OpenRecordset(QStringLiteral("Select Count(*) From ") + kHeaders, dao::dbOpenForwardOnly);
    return qint64(recordNumber(count->Fields(0).Value()));
}

// The vouchers a summary reads, each with its group, and the lines of those vouchers valued into
// their group. Groups keep the order in which their first voucher was read.
struct Group {
    QList<Variant> values;  // the group columns
    double day = 0;         // the voucher date, for the daily groups
    Variant receivable;     // Sum(T14) of the vouchers
    Variant received;       // Sum(T48)
    int vouchers = 0;
    double base = 0;
    double amount = 0;
    double cost = 0;
    double prices = 0;  // the lines' T15, one addend per line
};

class Groups {
public:
    // The vouchers of `where` (text with "?" and its values) grouped by `columns` of the header.
    Groups(QueryRun& run, RetailValuation& valuation, const QStringList& columns, const QString& where,
           const QList<Variant>& parameters)
        : run_(run), parameters_(parameters) {
        // Only the columns the groups need: a voucher or line read whole costs every one of its fields.
        QStringList read{field::documentNumber, field::amountReceivable, field::amountReceived};
        for (const QString& c : columns)
            if (!read.contains(c, Qt::CaseInsensitive)) read << c;
        const QString from = QStringLiteral(" From ") + kHeaders + QStringLiteral(" Where ") + where + QStringLiteral(" Order By NoS");
        vouchers_ = QStringLiteral("Select T47") + from;
        auto headers = run.db().OpenRecordset(QStringLiteral("Select ") + read.join(QLatin1Char(',')) + from, dao::dbOpenForwardOnly, 0,
                                              parameters);
        // Each voucher's group, in the order read: no voucher's number is held. Whether the numbers
        // rise, as the engine compares them, decides how the lines find their vouchers.
        bool rising = true;
        QString lastKey;
        bool anyKey = false;
        for (; !headers->Eof(); headers->MoveNext()) {
            QList<Variant> values;
            for (const QString& c : columns) values << headers->Value(c);
            const QString key = groupKey(values);
            int index = indexOf_.value(key, -1);
            if (index < 0) {
                index = int(groups_.size());
                indexOf_.insert(key, index);
                Group g;
                g.values = values;
                g.receivable = Variant::null();
                g.received = Variant::null();
                groups_.push_back(g);
            }
            Group& g = groups_[size_t(index)];
            g.vouchers += 1;
            add(g.receivable, headers->Value(field::amountReceivable));
            add(g.received, headers->Value(field::amountReceived));
            voucherGroups_.push_back(index);
            // A voucher without a number matches no line: it takes no part in the order.
            const Variant number = headers->Value(field::documentNumber);
            if (!rising || !filled(number)) continue;
            QString numberKey = groupKey(number);
            if (anyKey && !(lastKey < numberKey)) rising = false;
            lastKey = std::move(numberKey);
            anyKey = true;
        }
        const qint64 selected = qint64(voucherGroups_.size());
        // Over most vouchers the goods are read whole; over a few, those of their lines only.
        const bool most = selected > 0 && 2 * selected >= voucherCount(run);
        if (most && !valuation.holdsEveryGoods()) valuation.readEveryGoods();
        if (!valuation.holdsEveryGoods())
            valuation.prefetch(QStringLiteral("Select Distinct ") + kSpelledCodes + QStringLiteral(" From ") + kLines +
                                   QStringLiteral(" Where T47 In (Select T47 From ") + kHeaders + QStringLiteral(" Where ") + where +
                                   QStringLiteral(")"),
                               parameters);
        // Lines are stored in the order they are numbered, as a rule: when most vouchers count, the
        // lines are read as stored and each is told its voucher here, without the engine sorting
        // and matching them all. Should the numbers not rise as stored, they are read again sorted.
        // When the vouchers' numbers rise too, and the lines' with them, a line finds its voucher
        // by walking the vouchers alongside, with nothing held per voucher; else by a table of them.
        if (most) {
            const QString stored = QStringLiteral("Select ") + kLineColumns + QStringLiteral(",NoS From ") + kLines;
            try {
                bool keysFell = !rising;
                if (rising) {
                    if (addLinesAlongside(valuation, *run.db().OpenRecordset(stored, dao::dbOpenForwardOnly), keysFell)) return;
                    clearFigures();
                }
                // Lines out of their voucher's order but stored as numbered still need no sort.
                if (keysFell) {
                    holdVouchers();
                    if (addLines(valuation, *run.db().OpenRecordset(stored, dao::dbOpenForwardOnly), true, byTable())) return;
                }
            } catch (const dao::DaoError&) {
                // met again, in its place, when the lines are read sorted
            } catch (const runtime::RuntimeError&) {
                // the same
            }
            clearFigures();
        }
        holdVouchers();
        auto lines = run.db().OpenRecordset(QStringLiteral("Select ") + kLineColumns + QStringLiteral(" From ") + kLines +
                                                QStringLiteral(" Where T47 In (Select T47 From ") +
                                                kHeaders + QStringLiteral(" Where ") + where + QStringLiteral(") Order By NoS"),
                                            dao::dbOpenForwardOnly, 0, parameters);
        addLines(valuation, *lines, false, byTable());
    }

    std::vector<Group>& groups() { return groups_; }
    const Group* find(const QList<Variant>& values) const {
        const int index = indexOf_.value(groupKey(values), -1);
        return index < 0 ? nullptr : &groups_[size_t(index)];
    }

private:
    // The group of a voucher by the key of its number: -1 for none, kOutOfOrder when the lines do
    // not come as the walk needs them.
    static constexpr int kOutOfOrder = -2;
    using VoucherGroup = std::function<int(const QString&)>;

    VoucherGroup byTable() {
        return [this](const QString& key) { return voucherGroup_.value(key, -1); };
    }

    // The table of every voucher's group, by the key of its number; the last voucher of a number
    // is the one its lines belong to.
    void holdVouchers() {
        if (!voucherGroup_.isEmpty() || voucherGroups_.empty()) return;
        voucherGroup_.reserve(qsizetype(voucherGroups_.size()));
        auto vouchers = run_.db().OpenRecordset(vouchers_, dao::dbOpenForwardOnly, 0, parameters_);
        for (size_t i = 0; !vouchers->Eof() && i < voucherGroups_.size(); vouchers->MoveNext(), ++i)
            voucherGroup_.insert(groupKey(vouchers->Fields(0).Value()), voucherGroups_[i]);
    }

    // The lines read as stored (as addLines with `checkOrder`), each voucher found by walking the
    // vouchers in their order beside them: the vouchers' numbers rise, so a line's voucher is the
    // one the walk reaches at its number, and none when the walk passes it. False when the lines'
    // numbers or their vouchers' numbers fall (`keysFell` telling the second).
    bool addLinesAlongside(RetailValuation& valuation, dao::Recordset& lines, bool& keysFell) {
        auto vouchers = run_.db().OpenRecordset(vouchers_, dao::dbOpenForwardOnly, 0, parameters_);
        size_t at = 0;
        QString voucherKey;  // the number of the voucher at `at`, keyed
        bool voucherKeyed = false;
        QString lastLine;
        bool anyLine = false;
        auto groupOf = [&](const QString& key) -> int {
            if (anyLine && key < lastLine) {
                keysFell = true;
                return kOutOfOrder;
            }
            lastLine = key;
            anyLine = true;
            for (;;) {
                if (!voucherKeyed) {
                    // Vouchers without a number are passed over: no line matches them.
                    while (!vouchers->Eof() && !filled(vouchers->Fields(0).Value())) {
                        vouchers->MoveNext();
                        ++at;
                    }
                    if (vouchers->Eof() || at >= voucherGroups_.size()) return -1;
                    voucherKey = groupKey(vouchers->Fields(0).Value());
                    voucherKeyed = true;
                }
                if (voucherKey == key) return voucherGroups_[at];
                if (key < voucherKey) return -1;
                vouchers->MoveNext();
                ++at;
                voucherKeyed = false;
            }
        };
        return addLines(valuation, lines, true, groupOf);
    }

    void clearFigures() {
        for (Group& g : groups_) g.base = g.amount = g.cost = g.prices = 0;
    }

    // Values the lines of `lines` (kLineColumns, and NoS after them when `checkOrder`) into the
    // groups of their vouchers. With `checkOrder`, false as soon as a line's number does not rise
    // above the one before: the lines were then not in the order of their numbers.
    bool addLines(RetailValuation& valuation, dao::Recordset& lines, bool checkOrder, const VoucherGroup& groupOf) {
        // A voucher's lines come one after another: its group is keyed once, not once a line.
        QString lastVoucher;
        int lastIndex = -1;
        std::optional<double> lastNumber;
        for (; !lines.Eof(); lines.MoveNext()) {
            if (checkOrder) {
                const Variant number = lines.Fields(7).Value();
                if (!filled(number) || (lastNumber && runtime::CDbl(number) <= *lastNumber)) return false;
                lastNumber = runtime::CDbl(number);
            }
            const Variant voucher = lines.Fields(0).Value();
            // Only a voucher number matches a voucher: a line without one belongs to none.
            if (!filled(voucher)) continue;
            int index = lastIndex;
            if (voucher.type() != runtime::VarType::String || lastIndex < 0 || voucher.toString() != lastVoucher) {
                index = groupOf(groupKey(voucher));
                if (index == kOutOfOrder) return false;
                lastIndex = -1;
                if (index >= 0 && voucher.type() == runtime::VarType::String) {
                    lastVoucher = voucher.toString();
                    lastIndex = index;
                }
            }
            if (index < 0) continue;
            Group& g = groups_[size_t(index)];
            const RetailLine line = lineAt(lines);
            const LineFigures f = valuation.value(line);
            g.base += f.base;
            g.amount += f.amount;
            g.cost += f.cost.value_or(0);
            g.prices += line.price;
        }
        return true;
    }

    static void add(Variant& sum, const Variant& value) {
        if (!filled(value)) return;
        sum = Variant((filled(sum) ? runtime::CDbl(sum) : 0.0) + runtime::CDbl(value));
    }

    QueryRun& run_;
    QList<Variant> parameters_;
    QString vouchers_;  // the statement of the vouchers' numbers, in their order
    std::vector<Group> groups_;
    QHash<QString, int> indexOf_;
    std::vector<int> voucherGroups_;  // each voucher's group, in the vouchers' order
    QHash<QString, int> voucherGroup_;
};

// ---------------------------------------------------------------- shift hand-over

void retailShiftHandover(QueryRun& run) {
    const QueryClause clause = run.clause();
    struct Shift {
        qint64 headNoS = 0;
        Variant number, department, cashier, day, start, end;
        double receivable = 0, received = 0;
    };
    std::vector<Shift> shifts;
    auto rs = run.db().OpenRecordset(QStringLiteral("Select NoS,T47,T21,T37,T49,T50,T48,T14 FROM ") + kHeaders +
                                         QStringLiteral(" Where NoS >= 0 ") + clause.text + QStringLiteral(" Order By T49, T50, NoS"),
                                     dao::dbOpenSnapshot, 0, clause.parameters);
    auto same = [](const Variant& a, const Variant& b) {
        if (!filled(a) || !filled(b)) return filled(a) == filled(b);
        return runtime::CStr(a) == runtime::CStr(b);
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant cashier = rs->Value(field::staffName);
        const Variant day = rs->Value(field::documentDate);
        if (shifts.empty() || !same(shifts.back().cashier, cashier) || !same(shifts.back().day, day)) {
            Shift s;
            s.headNoS = rs->Value(QStringLiteral("NoS")).toLong();
            s.number = rs->Value(field::documentNumber);
            s.department = rs->Value(field::department);
            s.cashier = cashier;
            s.day = day;
            s.start = rs->Value(field::documentTime);
            shifts.push_back(s);
        }
        Shift& s = shifts.back();
        s.end = rs->Value(field::documentTime);
        s.receivable += recordNumber(rs->Value(field::amountReceivable));
        s.received += recordNumber(rs->Value(field::amountReceived));
    }
    // The head rows keep the order of the vouchers they stand for.
    std::stable_sort(shifts.begin(), shifts.end(), [](const Shift& a, const Shift& b) { return a.headNoS < b.headNoS; });
    run.refill([&] {
        for (const Shift& s : shifts)
            insertRow(run, {{field::documentNumber, s.number},
                            {field::department, s.department},
                            {field::staffName, s.cashier},
                            {field::documentDate, s.day},
                            {field::documentTime, s.start},
                            {field::shiftEnd, s.end},
                            {field::amountReceivable, Variant(s.receivable)},
                            {field::amountReceived, Variant(s.received)},
                            {field::changeGiven, Variant(s.received - s.receivable)}});
    });
    // Bound even while the pane loads detail lines; it opens on its first row. A move to the last
    // row and a requery would leave the grid just as the bind does, after reading every row twice.
    run.session().queryPaneView().bind(2, run.connection(), run.wholeTable());
    auto sums = aggregate(run, QStringLiteral("Count(*) As Num_S, Sum(T14) As T14_All, Sum(T48) As T48_All"));
    writeSummary(run, sums->Value(QStringLiteral("Num_S")),
                 {{QStringLiteral("应收金额合计"), sums->Value(QStringLiteral("T14_All"))},
                  {QStringLiteral("实收金额合计"), sums->Value(QStringLiteral("T48_All"))}},
                 QStringLiteral("纪录数: "));
}

// ---------------------------------------------------------------- decoration projects

void decorationProjects(QueryRun& run) {
    QString clause;
    for (const char* code : {field::contractNumber, field::customerName, field::projectText1, field::projectText2, field::projectText3}) {
        const QString value = run.conditionValue(QString::fromLatin1(code));
        if (!runtime::Trim(value).isEmpty())
            clause += QStringLiteral(" And ") + QString::fromLatin1(code) + QStringLiteral(" = ") + dao::SqlQuote(value);
    }
    // The clock is asked only when the deadline counts.
    const auto today = [&run] { return dao::SqlDate(runtime::serialFromDate(run.session().runtime().now().date())); };
    const QString deadline = runtime::Trim(run.conditionValue(field::deadlineCondition));
    if (deadline == QStringLiteral("已过"))
        clause += QStringLiteral(" And T188 <= ") + today();
    else if (deadline == QStringLiteral("未到"))
        clause += QStringLiteral(" And T188 >= ") + today();
    const QString settled = runtime::Trim(run.conditionValue(field::settledCondition));
    if (settled == QStringLiteral("已结清"))
        clause += QStringLiteral(" And T121 = ' 1'");
    else if (settled == QStringLiteral("未结清"))
        clause += QStringLiteral(" And T121 <> ' 1'");
    // The master list is the configured one, read from the projects table as it stands.
    const QString list = GetQueryFieldList(*run.data().settingsDatabase(), run.entry().name);
    const QString master = QStringLiteral(" SELECT ") + list + QStringLiteral(" FROM ZSGC Where NoS >= 0 ") + clause;
    QueryPaneView& view = run.session().queryPaneView();
    if (!run.session().queryDetailLoading()) {
        view.bind(1, run.connection(), master);
        view.moveLast(1);
    }
    if (view.masterHasRows()) {
        const QString statement =
            detailStatement(run.data(), run.entry(), [&](const QString& column) { return view.masterText(column); });
        if (!statement.isEmpty()) {
            // The run starts the lines on the placeholder: showing this statement already, they
            // were bound when the master moved to its last row, and are not read twice.
            if (view.recordSource(2) != statement) view.bind(2, run.connection(), statement);
            view.moveLast(2);
        }
    }
    view.setSummary(kNoSummary);
}

// ---------------------------------------------------------------- today's goods sales

// One row per goods (and storage place in the twin), its first name; valued by the formula
// factor and priced by the first snapshot taken for the day's vouchers.
void todayGoodsSales(QueryRun& run) {
    const bool byPlace = run.entry().number == 4;
    const std::optional<double> day = conditionDay(run, field::documentDate);
    const QString place = byPlace ? run.conditionValue(field::storagePlace) : QString();
    RetailValuation valuation(run.db(), retailValuationOf(run.entry().name));
    struct Row {
        Variant code, name, place;
        double base = 0, amount = 0;
    };
    std::vector<Row> rows;
    QHash<QString, int> indexOf;
    const QString vouchers = QStringLiteral("T47 In (Select T47 From ") + kHeaders + QStringLiteral(" Where T49 = ?)");
    if (day) {
        QString where = vouchers;
        QList<Variant> parameters{Variant::date(*day)};
        if (byPlace && !runtime::Trim(place).isEmpty()) {
            where += QStringLiteral(" And T22 = ?");
            parameters << Variant(place);
        }
        valuation.prefetch(QStringLiteral("Select Distinct T5 From ") + kLines + QStringLiteral(" Where ") + where, parameters);
        auto lines = run.db().OpenRecordset(QStringLiteral("Select * From ") + kLines + QStringLiteral(" Where ") + where +
                                                QStringLiteral(" Order By NoS"),
                                            dao::dbOpenSnapshot, 0, parameters);
        for (; !lines->Eof(); lines->MoveNext()) {
            QList<Variant> keyValues{lines->Value(field::goodsCode)};
            if (byPlace) keyValues << lines->Value(field::storagePlace);
            const QString key = groupKey(keyValues);
            int index = indexOf.value(key, -1);
            if (index < 0) {
                index = int(rows.size());
                indexOf.insert(key, index);
                rows.push_back({keyValues.at(0), lines->Value(field::goodsName), byPlace ? keyValues.at(1) : Variant(), 0, 0});
            }
            const RetailLine line = lineOf(*lines);
            rows[size_t(index)].base += valuation.baseQuantity(line);
            rows[size_t(index)].amount += valuation.amount(line);
        }
    }
    // Each goods' first snapshot among the day's vouchers, the day's snapshots read in one walk:
    // looked up goods by goods, the day's vouchers were searched once per goods.
    struct Snapshot {
        Variant unit, price, cost;
    };
    QHash<QString, Snapshot> firstSnapshot;
    if (day && !rows.empty()) {
        auto snapshots = run.db().OpenRecordset(QStringLiteral("Select T5, T17, T15, T54 From NowCommodity Where ") + vouchers +
                                                    QStringLiteral(" Order By NoS"),
                                                dao::dbOpenSnapshot, 0, {Variant::date(*day)});
        for (; !snapshots->Eof(); snapshots->MoveNext()) {
            const Variant goods = snapshots->Value(field::goodsCode);
            if (goods.isNull()) continue;
            const QString key = dao::TextKey(runtime::CStr(goods));
            if (firstSnapshot.contains(key)) continue;
            firstSnapshot.insert(key, {snapshots->Value(field::unit), snapshots->Value(field::retailPrice),
                                       snapshots->Value(field::costPrice)});
        }
    }
    run.refill([&] {
        for (const Row& r : rows) {
            const QString code = runtime::CStr(r.code);
            const auto snapshot = firstSnapshot.constFind(dao::TextKey(code));
            QList<std::pair<QString, Variant>> values{{field::goodsCode, r.code}, {field::goodsName, r.name}};
            if (byPlace) values << std::pair{field::storagePlace, r.place};
            if (snapshot != firstSnapshot.constEnd()) {
                const double cost = recordNumber(snapshot->cost);
                const Variant unit = snapshot->unit;
                const double factor = valuation.formulaFactor(code, filled(unit) ? runtime::CStr(unit) : QString());
                values << std::pair{field::unit, unit} << std::pair{field::retailPrice, snapshot->price}
                       << std::pair{field::costPrice, Variant(r.base * cost)}
                       << std::pair{field::profitAmount, Variant(r.amount - cost * factor * r.base)};
            } else if (const auto goods = valuation.goods(code)) {
                // Without a snapshot the goods record gives unit and price; cost and profit stay empty.
                values << std::pair{field::unit, goods->unit} << std::pair{field::retailPrice, goods->price};
            }
            values << std::pair{field::salesQuantity, Variant(r.base)} << std::pair{field::amountReceivable, Variant(r.amount)};
            insertRow(run, values);
        }
    });
    run.bind();
    auto sums = aggregate(run, QStringLiteral("Count(*) As Num_S, Sum(T14) As T14_All, Sum(T15 * T51) As T15_All"));
    const Variant t14 = sums->Value(QStringLiteral("T14_All"));
    Variant atPrice = sums->Value(QStringLiteral("T15_All"));
    // The day's own summary adds the rows up from 0; the place summary sums in the engine.
    if (!byPlace && !filled(atPrice)) atPrice = Variant(0.0);
    writeSummary(run, sums->Value(QStringLiteral("Num_S")),
                 {{QStringLiteral("总应收金额合计"), t14},
                  {QStringLiteral("总金额合计"), atPrice},
                  {QStringLiteral("折让金额合计"), difference(atPrice, t14)}});
}

// ---------------------------------------------------------------- one day by group

// 部门销售查询 (department, line amounts), 收款员收款查询 (cashier) and 促销员销售查询 (promoter):
// the day's vouchers per group, valued at the current cost.
void dayGroups(QueryRun& run) {
    const int n = run.entry().number;
    const QString column = n == 5 ? field::department : n == 6 ? field::staffName : field::promoter;
    const std::optional<double> day = conditionDay(run, field::documentDate);
    RetailValuation valuation(run.db(), retailValuationOf(run.entry().name));
    std::vector<Group> groups;
    if (day) {
        QString where = QStringLiteral("T49 = ?");
        QList<Variant> parameters{Variant::date(*day)};
        if (n == 5) {
            const QueryClause pattern = buildQueryClause({QueryCondition{field::department, ClauseKind::Pattern}},
                                                         [&](const QString& code) { return run.conditionValue(code); });
            where += pattern.text;
            parameters += pattern.parameters;
        }
        Groups found(run, valuation, {column}, where, parameters);
        groups = found.groups();
    }
    run.refill([&] {
        for (const Group& g : groups) {
            QList<std::pair<QString, Variant>> values{{column, g.values.at(0)}};
            if (n == 5) {
                values << std::pair{field::amountReceivable, Variant(g.amount)} << std::pair{field::costPrice, Variant(g.cost)}
                       << std::pair{field::profitAmount, Variant(g.amount - g.cost)};
            } else {
                Variant number = Variant::null();
                if (filled(g.values.at(0))) {
                    auto staff = run.db().OpenRecordset(QStringLiteral("Select T20 From Zhi2Yuan2 Where T37 = ?"), dao::dbOpenSnapshot, 0,
                                                        {g.values.at(0)});
                    if (!staff->Eof()) number = staff->Value(field::staffNumber);
                }
                values << std::pair{field::staffNumber, number} << std::pair{field::amountReceivable, g.receivable}
                       << std::pair{field::amountReceived, g.received}
                       << std::pair{field::changeGiven, difference(g.received, g.receivable)}
                       << std::pair{field::costPrice, Variant(g.cost)}
                       << std::pair{field::profitAmount, Variant(g.amount - g.cost)};
            }
            insertRow(run, values);
        }
    });
    run.bind();
    writeCostSummary(run, QStringLiteral("成本金额合计"));
}

// ---------------------------------------------------------------- ranges by group

// The range summaries by group, twins by their row: the group column of the vouchers, whether the
// day is a group column too, and whether the change given is written.
struct RangeSummary {
    int number;
    const char* column;  // "" : by day alone
    bool daily;
    bool change;
};
const RangeSummary kRangeSummaries[] = {
    {8, "", true, false},       // 每日销售汇总
    {11, field::department, false, false},  // 部门商品销售汇总
    {12, field::department, true, false},   // 部门商品日销售汇总
    {13, field::staffName, false, true},   // 收款员收款汇总
    {14, field::staffName, true, true},    // 收款员日收款汇总
    {15, field::promoter, false, true},   // 促销员销售汇总
    {16, field::promoter, true, true},    // 促销员日销售汇总
};

void rangeGroups(QueryRun& run) {
    const RangeSummary* spec = nullptr;
    for (const RangeSummary& s : kRangeSummaries)
        if (s.number == run.entry().number) spec = &s;
    const QueryClause clause = run.clause();
    QStringList columns;
    if (spec->daily) columns << field::documentDate;
    const QString column = QString::fromLatin1(spec->column);
    if (!column.isEmpty()) columns << column;
    RetailValuation valuation(run.db(), retailValuationOf(run.entry().name));
    Groups found(run, valuation, columns, QStringLiteral("NoS >= 0 ") + clause.text, clause.parameters);
    std::vector<Group> groups = found.groups();
    // The rows come in the order of their group values, as grouping gives them.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        for (int i = 0; i < a.values.size(); ++i) {
            const Variant& x = a.values.at(i);
            const Variant& y = b.values.at(i);
            if (filled(x) != filled(y)) return !filled(x);
            if (!filled(x)) continue;
            if (x.type() == runtime::VarType::Date || y.type() == runtime::VarType::Date) {
                if (x.toDate() != y.toDate()) return x.toDate() < y.toDate();
            } else {
                const QString kx = groupKey(x), ky = groupKey(y);
                if (kx != ky) return kx < ky;
            }
        }
        return false;
    });
    run.refill([&] {
        for (const Group& g : groups) {
            QList<std::pair<QString, Variant>> values;
            if (spec->daily) values << std::pair{field::recordDate, g.values.at(0)};
            if (!column.isEmpty()) values << std::pair{column, g.values.last()};
            values << std::pair{field::amountReceivable, g.receivable} << std::pair{field::amountReceived, g.received};
            if (run.entry().number == 8) {
                values << std::pair{field::salesVoucherCount, Variant(qint32(g.vouchers))}
                       << std::pair{field::averageReceivable,
                                    filled(g.receivable) ? Variant(runtime::CDbl(g.receivable) / g.vouchers) : Variant::null()}
                       << std::pair{field::averageQuantity, Variant(g.base / g.vouchers)}
                       << std::pair{field::averagePrice, Variant(g.base > 0 ? g.prices / g.base : g.prices)};
            }
            values << std::pair{field::costPrice, Variant(g.cost)}
                   << std::pair{field::profitAmount, difference(g.receivable, Variant(g.cost))};
            if (spec->change) values << std::pair{field::changeGiven, difference(g.received, g.receivable)};
            insertRow(run, values);
        }
    });
    run.bind();
    writeCostSummary(run, QStringLiteral("总销售成本合计"));
}

// ---------------------------------------------------------------- past goods sales

// The columns of a line the past goods summaries read: those of lineAt from the first on, and T10.
const QString kPastLineColumns = QStringLiteral("T5, T17, T51, T15, T52, T14, T10");

// The lines of the vouchers of `clause` handed to `add` with their voucher's day, by day, voucher
// and line number, read as they are stored: lines are stored in the order they are written, as a
// rule, and when most vouchers count that spares the engine joining and sorting them all. False,
// before anything is handed on or after some lines were, when that is not their order (or a
// voucher number is not one voucher's, or a line fails): the caller then starts again sorted.
bool pastLinesAsStored(QueryRun& run, const QueryClause& clause, RetailValuation& valuation,
                       const std::function<void(const Variant&, dao::Recordset&)>& add) {
    struct Voucher {
        Variant day;
        double number = 0;
    };
    QHash<QString, Voucher> vouchers;
    auto headers = run.db().OpenRecordset(QStringLiteral("Select T47, T49, NoS From ") + kHeaders + QStringLiteral(" Where ") + kHeaders +
                                              QStringLiteral(".NoS >= 0 ") + clause.text,
                                          dao::dbOpenForwardOnly, 0, clause.parameters);
    for (; !headers->Eof(); headers->MoveNext()) {
        const Variant number = headers->Fields(0).Value();
        const Variant day = headers->Fields(1).Value();
        if (number.isNull()) continue;  // matches no line
        if (!filled(day)) return false;
        const QString key = dao::TextKey(runtime::CStr(number));
        if (vouchers.contains(key)) return false;  // its lines would come once for each
        vouchers.insert(key, {day, runtime::CDbl(headers->Fields(2).Value())});
    }
    if (vouchers.isEmpty() || 2 * qint64(vouchers.size()) < voucherCount(run)) return false;
    valuation.readEveryGoods();
    auto lines = run.db().OpenRecordset(QStringLiteral("Select ") + kPastLineColumns + QStringLiteral(", T47, NoS From ") + kLines,
                                        dao::dbOpenForwardOnly);
    // The day, voucher and line numbers of the line before, which each line must pass.
    std::optional<std::tuple<double, double, double>> last;
    QString lastSpelling;
    const Voucher* voucher = nullptr;
    try {
        for (; !lines->Eof(); lines->MoveNext()) {
            const Variant number = lines->Fields(7).Value();
            if (number.isNull()) continue;
            const QString spelling = runtime::CStr(number);
            if (!voucher || spelling != lastSpelling) {
                const auto found = vouchers.constFind(dao::TextKey(spelling));
                voucher = found == vouchers.constEnd() ? nullptr : &*found;
                lastSpelling = spelling;
            }
            if (!voucher) continue;
            const Variant line = lines->Fields(8).Value();
            if (!filled(line)) return false;
            const std::tuple<double, double, double> order{runtime::CDbl(voucher->day), voucher->number, runtime::CDbl(line)};
            if (last && !(*last < order)) return false;
            last = order;
            add(voucher->day, *lines);
        }
    } catch (const dao::DaoError&) {
        return false;  // met again, in its place, when the lines are read sorted
    } catch (const runtime::RuntimeError&) {
        return false;
    }
    return true;
}

void pastGoodsSales(QueryRun& run) {
    const bool daily = run.entry().number == 9;
    QueryClause clause = buildQueryClause(run.entry().conditions, [&](const QString& code) { return run.conditionValue(code); },
                                          kHeaders + QStringLiteral(".T49"));
    clause.guardWith(QStringLiteral(" And ") + kHeaders + QStringLiteral(".NoS < 0"));
    RetailValuation valuation(run.db(), retailValuationOf(run.entry().name));
    // The values the rows write, each held once for all the rows that write it: over many days
    // most rows share their code, name, unit, price and day with others, and a row holding values
    // of its own would cost several times what its figures do.
    std::vector<Variant> held;
    auto hold = [&held](const Variant& v) {
        held.push_back(v);
        return int(held.size() - 1);
    };
    // The value held at `last` when `v` is that value, else `v` held anew.
    auto share = [&](int last, const Variant& v) { return last >= 0 && held[size_t(last)] == v ? last : hold(v); };
    struct Row {
        int day = -1, code = -1, name = -1, unit = -1, price = -1;  // in held
        double base = 0, amount = 0, cost = 0;
        bool costEmpty = false;
        int lines = 0;
    };
    std::vector<Row> rows;
    // A row's key: its day (none for the summary over the range) and its code as the engine
    // compares it, each numbered as first met (the days from 1: 0 is no day).
    auto numberIn = [](auto& numbers, const auto& key, int first) {
        const qsizetype known = numbers.size();
        int& id = numbers[key];
        if (numbers.size() != known) id = int(known) + first;
        return id;
    };
    QHash<QString, int> codeKeys;
    auto codeKey = [&](const QString& key) { return numberIn(codeKeys, key, 0); };
    QHash<double, int> dayKeys;
    std::unordered_map<quint64, int> indexOf;
    // Each code as spelt on the lines: its key and its goods record worked out once, the goods'
    // unit and price held once, and the code and name its last row was given.
    struct Code {
        int key = -1;
        std::optional<RetailValuation::Goods> goods;
        int unit = -1, price = -1, code = -1, name = -1;
    };
    QHash<QString, Code> codes;
    double lastDay = 0;
    int lastDayKey = -1, lastDayHeld = -1;
    // A line (kPastLineColumns) of a voucher of that day into its row.
    auto add = [&](const Variant& day, dao::Recordset& lines) {
        const Variant code = lines.Fields(0).Value();
        const RetailLine line = lineAt(lines, 0);
        const LineFigures f = valuation.value(line);
        int dayKey = 0;
        if (daily && filled(day)) {
            const double serial = runtime::CDbl(day);
            if (lastDayKey < 0 || serial != lastDay) {
                lastDay = serial;
                lastDayKey = numberIn(dayKeys, serial, 1);
            }
            dayKey = lastDayKey;
        }
        Code* known = nullptr;
        int keyOfCode;
        if (filled(code)) {
            auto found = codes.find(line.goods);
            if (found == codes.end()) {
                Code c;
                c.key = codeKey(groupKey(code));
                c.goods = valuation.goods(line.goods);
                found = codes.insert(line.goods, c);
            }
            known = &*found;
            keyOfCode = known->key;
        } else {
            keyOfCode = codeKey(groupKey(code));
        }
        const auto [at, added] = indexOf.try_emplace(quint64(quint32(dayKey)) << 32 | quint32(keyOfCode), int(rows.size()));
        if (added) {
            Row r;
            lastDayHeld = r.day = share(lastDayHeld, day);
            const Variant name = lines.Fields(6).Value();
            const std::optional<RetailValuation::Goods> goods = known ? known->goods : valuation.goods(line.goods);
            if (known) {
                known->code = r.code = share(known->code, code);
                known->name = r.name = share(known->name, name);
            } else {
                r.code = hold(code);
                r.name = hold(name);
            }
            if (goods && known) {
                if (known->unit < 0) {
                    known->unit = hold(goods->unit);
                    known->price = hold(goods->price);
                }
                r.unit = known->unit;
                r.price = known->price;
            } else if (goods) {
                r.unit = hold(goods->unit);
                r.price = hold(goods->price);
            } else {
                r.unit = hold(lines.Fields(1).Value());
                r.price = hold(lines.Fields(3).Value());
            }
            rows.push_back(r);
        }
        Row& r = rows[size_t(at->second)];
        r.base += f.base;
        r.amount += f.amount;
        r.lines += 1;
        if (f.cost)
            r.cost += *f.cost;
        else
            r.costEmpty = true;
    };
    // Days ascending, within a day the vouchers and their lines in the order they were written.
    if (!pastLinesAsStored(run, clause, valuation, add)) {
        rows.clear();
        indexOf.clear();
        if (!valuation.holdsEveryGoods())
            valuation.prefetch(QStringLiteral("Select Distinct ") + kSpelledCodes + QStringLiteral(" From ") + kLines +
                                   QStringLiteral(" Where T47 In (Select T47 From ") + kHeaders + QStringLiteral(" Where NoS >= 0 ") +
                                   clause.text + QStringLiteral(")"),
                               clause.parameters);
        QStringList lineColumns = kPastLineColumns.split(QStringLiteral(", "));
        for (QString& c : lineColumns) c.prepend(kLines + QLatin1Char('.'));
        auto lines = run.db().OpenRecordset(
            QStringLiteral("Select ") + lineColumns.join(QLatin1Char(',')) + QStringLiteral(",") + kHeaders +
                QStringLiteral(".T49 As Day From ") + kHeaders + QStringLiteral(",") + kLines + QStringLiteral(" Where ") + kHeaders +
                QStringLiteral(".T47 = ") + kLines + QStringLiteral(".T47 And ") + kHeaders + QStringLiteral(".NoS >= 0 ") + clause.text +
                QStringLiteral(" Order By ") + kHeaders + QStringLiteral(".T49, ") + kHeaders + QStringLiteral(".NoS, ") + kLines +
                QStringLiteral(".NoS"),
            dao::dbOpenForwardOnly, 0, clause.parameters);
        for (; !lines->Eof(); lines->MoveNext()) add(lines->Fields(7).Value(), *lines);
    }
    // Every group keeps its row, also one whose quantities cancel out: its amount still counts.
    QStringList columns{field::goodsCode,  field::goodsName, field::unit,  field::salesQuantity,
                        field::amountReceivable, field::retailPrice, field::costPrice, field::salesRowCount,
                        field::profitAmount};
    if (daily) columns.prepend(field::recordDate);
    run.refill([&] {
        ResultRows result(run, columns, dao::dbFailOnError);
        for (const Row& r : rows) {
            QList<Variant> values;
            values.reserve(columns.size());
            if (daily) values << held[size_t(r.day)];
            const Variant cost = r.costEmpty ? Variant::null() : Variant(r.cost);
            values << held[size_t(r.code)] << held[size_t(r.name)] << held[size_t(r.unit)] << Variant(r.base) << Variant(r.amount)
                   << held[size_t(r.price)] << cost << Variant(qint32(r.lines)) << difference(Variant(r.amount), cost);
            result.add(std::move(values));
        }
        result.flush();
    });
    run.bind();
    writeCostSummary(run, QStringLiteral("总销售成本合计"));
}

// ---------------------------------------------------------------- journals

void journal(QueryRun& run) {
    const bool lines = run.entry().number == 17;
    const QString h = kHeaders + QStringLiteral(".");
    const QString l = kLines + QStringLiteral(".");
    QueryClause clause = buildQueryClause(run.entry().conditions, [&](const QString& code) { return run.conditionValue(code); },
                                          lines ? h + field::documentDate : field::documentDate);
    clause.guardWith(lines ? QStringLiteral(" And ") + h + QStringLiteral("NoS < 0") : QStringLiteral(" And NoS < 0"));
    QString insert;
    if (lines) {
        insert = QStringLiteral(" (T47,T5,T10,T16,T49,T50,T51,T15,T17,T52,T14,T22,T21,T37,T69) SELECT ") + h + QStringLiteral("T47,") + l +
                 QStringLiteral("T5,") + l + QStringLiteral("T10,") + l + QStringLiteral("T16,") + h + QStringLiteral("T49,") + h +
                 QStringLiteral("T50,") + l + QStringLiteral("T51,") + l + QStringLiteral("T15,") + l + QStringLiteral("T17,") + l +
                 QStringLiteral("T52,") + l + QStringLiteral("T14,") + l + QStringLiteral("T22,") + h + QStringLiteral("T21,") + h +
                 QStringLiteral("T37,") + h + QStringLiteral("T69 FROM ") + kHeaders + QStringLiteral(",") + kLines + QStringLiteral("  Where ") +
                 h + QStringLiteral("T47 = ") + l + QStringLiteral("T47 And ") + h + QStringLiteral("NoS >= 0 ");
    } else {
        insert = QStringLiteral("(NoS,T47,T49,T50,T21,T37,T69,T14,T48)  SELECT NoS,T47,T49,T50,T21,T37,T69,T14,T48 FROM ") + kHeaders +
                 QStringLiteral(" Where NoS >= 0 ");
    }
    run.refill([&] {
        run.db().Execute(QStringLiteral("Insert Into ") + dao::SqlName(run.key()) + insert + clause.text, dao::dbFailOnError,
                         clause.parameters);
        if (!lines) run.db().Execute(QStringLiteral("Update ") + dao::SqlName(run.key()) + QStringLiteral(" Set T243 = T48 - T14 "));
    });
    run.bind();
    auto sums = aggregate(run, lines ? QStringLiteral("Count(*) As Num_S, Sum(T14) As T14_All, Sum(T15 * T51) As T2_All")
                                     : QStringLiteral("Count(*) As Num_S, Sum(T14) As T14_All, Sum(T48) As T2_All"));
    const Variant t14 = sums->Value(QStringLiteral("T14_All"));
    const Variant second = sums->Value(QStringLiteral("T2_All"));
    writeSummary(run, sums->Value(QStringLiteral("Num_S")),
                 {{QStringLiteral("总应收金额合计"), t14},
                  {lines ? QStringLiteral("总金额合计") : QStringLiteral("总实收金额合计"), second},
                  {lines ? QStringLiteral("折让金额合计") : QStringLiteral("找零金额合计"), difference(second, t14)}});
}

// ---------------------------------------------------------------- period comparison

void periodComparison(QueryRun& run) {
    const QDate today = run.session().runtime().now().date();
    RetailValuation valuation(run.db(), retailValuationOf(run.entry().name));
    struct Period {
        QString label;
        Group figures;
    };
    std::vector<Period> periods;
    for (int index = 1; index <= 5; ++index) {
        const ComparisonPeriod p = GetComparisonPeriod(index, today);
        Groups found(run, valuation, {}, PeriodDateClause(p, false), {});
        Group g;
        g.receivable = Variant::null();
        g.received = Variant::null();
        if (!found.groups().empty()) g = found.groups().front();
        periods.push_back({p.label, g});
    }
    run.refill([&] {
        for (const Period& p : periods) {
            const Group& g = p.figures;
            insertRow(run, {{field::periodLabel, Variant(p.label)},
                            {field::salesVoucherCount, Variant(qint32(g.vouchers))},
                            {field::averageReceivable,
                             filled(g.receivable) ? Variant(runtime::CDbl(g.receivable) / g.vouchers) : Variant::null()},
                            {field::amountReceivable, g.receivable},
                            {field::amountReceived, g.received},
                            {field::averageQuantity, Variant(g.vouchers == 0 ? 0.0 : g.base / g.vouchers)},
                            {field::averagePrice, Variant(g.base > 0 ? g.prices / g.base : g.prices)},
                            {field::costPrice, Variant(g.cost)},
                            {field::profitAmount, difference(g.receivable, Variant(g.cost))}});
        }
    });
    run.bind();
    // This year and last year cover all five periods once: the totals are theirs.
    Variant t14 = Variant::null(), t48 = Variant::null(), t54 = Variant::null(), t95 = Variant::null();
    auto add = [](Variant& sum, const Variant& v) {
        if (filled(v)) sum = Variant((filled(sum) ? runtime::CDbl(sum) : 0.0) + runtime::CDbl(v));
    };
    for (size_t i = 3; i < periods.size(); ++i) {
        const Group& g = periods[i].figures;
        add(t14, g.receivable);
        add(t48, g.received);
        add(t54, Variant(g.cost));
        add(t95, difference(g.receivable, Variant(g.cost)));
    }
    auto count = aggregate(run, QStringLiteral("Count(*) As Num_S"));
    auto text = [](const Variant& x) { return filled(x) ? runtime::CStr(x) : QString(); };
    run.session().queryPaneView().setSummary(
        run.entry().name + QStringLiteral("\r\n---查询结果----\r\n单据数: ") + runtime::CStr(count->Value(QStringLiteral("Num_S"))) +
        QStringLiteral("\r\n   总应收金额合计: ") + text(t14) + QStringLiteral("   总实收金额合计: ") + text(t48) +
        QStringLiteral("   找零金额合计: ") + text(difference(t48, t14)) + QStringLiteral("\r\n   销售成本合计: ") + text(t54) +
        QStringLiteral("   预期利润合计: ") + text(t95));
}

// ---------------------------------------------------------------- goods retail analysis

void goodsRetailAnalysis(QueryRun& run) {
    const QueryClause clause = run.clause();
    RetailValuation valuation(run.db(), retailValuationOf(run.entry().name));
    struct Figures {
        Variant code, name;
        int entry = -1;  // its code's entry in codes
        double first = 0;  // the NoS of the goods' first line of the period: its code and name are that line's
        double lines = 0, sales = 0, discount = 0, base = 0, profit = 0, stock = 0;
    };
    // Each goods' stock is summed over the places once a run, for the total and for its row alike,
    // once the lines have told which goods they sell: the places' rows of other goods are passed
    // over. When the places cannot be read so, or a goods' total meets an empty quantity, the
    // goods' own lookup gives it (and meets the error where it always did).
    PlaceLookupCache& places = run.session().documents().placeLookupCache();
    dao::Database& business = *run.session().data().businessDatabase();
    std::optional<GoodsStockTotals> soldStock;
    auto stockValue = [&](const QString& code) {
        const double stock = soldStock->of(code);
        const std::optional<double> price = valuation.costPrice(code);
        return price ? stock * *price : stock;
    };
    valuation.readEveryGoods();
    // The period's vouchers, as the engine compares their numbers.
    QSet<QString> period;
    {
        auto vouchers = run.db().OpenRecordset(QStringLiteral("Select T47 From ") + kHeaders + QStringLiteral(" Where NoS >= 0 ") +
                                                   clause.text,
                                               dao::dbOpenForwardOnly, 0, clause.parameters);
        for (; !vouchers->Eof(); vouchers->MoveNext()) {
            const Variant number = vouchers->Fields(0).Value();
            if (!number.isNull()) period.insert(dao::TextKey(runtime::CStr(number)));
        }
    }
    // Each goods code as the engine compares it: its row of the period, and its stock value once
    // worked out. A code as spelt on the lines finds its goods without being keyed again.
    struct Code {
        QString spelling;  // as first met, whose stock it is
        int row = -1;
        std::optional<double> stock;
    };
    std::vector<Code> codes;
    QHash<QString, int> codeOfKey, codeOfSpelling;
    Figures total;
    std::vector<Figures> rows;
    auto add = [](Figures& f, const LineFigures& v, double storedAmount, double discount) {
        f.lines += 1;
        f.sales += storedAmount;
        f.discount += discount;
        f.base += v.base;
        f.profit += storedAmount - v.cost.value_or(0);
    };
    // Every line once, as stored: each adds to the totals, each of the period to its goods' row
    // too; each goods of the lines adds its stock value to the total once, after. A voucher's lines
    // come one after another: whether it is of the period is asked once for them.
    auto lines = run.db().OpenRecordset(QStringLiteral("Select T47,T5,T10,T17,T51,T15,T52,T14,NoS From ") + kLines, dao::dbOpenForwardOnly);
    QString lastVoucher;
    bool lastInPeriod = false, haveLast = false;
    for (; !lines->Eof(); lines->MoveNext()) {
        const Variant code = lines->Fields(1).Value();
        const Variant unit = lines->Fields(3).Value();
        RetailLine line;
        line.goods = runtime::CStr(code);
        line.unit = filled(unit) ? runtime::CStr(unit) : QString();
        line.quantity = recordNumber(lines->Fields(4).Value());
        line.price = recordNumber(lines->Fields(5).Value());
        line.discount = recordNumber(lines->Fields(6).Value());
        line.storedAmount = recordNumber(lines->Fields(7).Value());
        const LineFigures v = valuation.value(line);
        // The money given away: the part of the price not paid (an empty discount is none paid).
        const double discount = line.quantity * line.price * (100 - line.discount) / 100;
        add(total, v, line.storedAmount, discount);

        auto spelt = codeOfSpelling.constFind(line.goods);
        if (spelt == codeOfSpelling.constEnd()) {
            const QString key = groupKey(code);
            int index = codeOfKey.value(key, -1);
            if (index < 0) {
                index = int(codes.size());
                codeOfKey.insert(key, index);
                codes.push_back({line.goods, -1, std::nullopt});
            }
            spelt = codeOfSpelling.insert(line.goods, index);
        }

        const Variant voucher = lines->Fields(0).Value();
        bool inPeriod = false;
        if (!voucher.isNull()) {
            const QString number = runtime::CStr(voucher);
            if (!haveLast || number != lastVoucher) {
                lastInPeriod = period.contains(dao::TextKey(number));
                lastVoucher = number;
                haveLast = true;
            }
            inPeriod = lastInPeriod;
        }
        if (!inPeriod) continue;
        const double number = recordNumber(lines->Fields(8).Value());
        Code& c = codes[size_t(*spelt)];
        if (c.row < 0) {
            c.row = int(rows.size());
            rows.push_back({code, lines->Fields(2).Value(), *spelt, number});
        } else if (number < rows[size_t(c.row)].first) {
            Figures& f = rows[size_t(c.row)];
            f.code = code;
            f.name = lines->Fields(2).Value();
            f.first = number;
        }
        add(rows[size_t(c.row)], v, line.storedAmount, discount);
    }
    if (!codes.empty()) {  // without goods sold, no place is read
        QStringList spellings;
        spellings.reserve(qsizetype(codes.size()));
        for (const Code& c : codes) spellings << c.spelling;
        soldStock.emplace(business, spellings,
                           [&places, &business](const QString& code) { return SumGoodsStock(places, business, code); });
    }
    // In the order the goods were first met. A goods whose stock cannot be read adds nothing to
    // the total; its row meets the error.
    for (Code& c : codes) {
        try {
            const double value = stockValue(c.spelling);
            c.stock = value;
            total.stock += value;
        } catch (const runtime::NumberedError&) {
        }
    }
    // The goods of the period, one row per code under its first name, in the order of first sale.
    std::stable_sort(rows.begin(), rows.end(), [](const Figures& a, const Figures& b) { return a.first < b.first; });
    auto share = [](double part, double whole) { return Variant(whole == 0 ? 0.0 : part / whole); };
    run.refill([&] {
        ResultRows result(run,
                          {field::goodsCode, field::goodsName, field::salesVoucherCount, field::salesAmount,
                           field::discountAmount, field::lineTotalShare, field::salesShare, field::discountShare,
                           field::quantitySold, field::quantityShare, field::profitAmount, field::profitShare,
                           field::stockAmount, field::stockValueShare},
                          dao::dbFailOnError);
        for (Figures& f : rows) {
            const std::optional<double> stock = codes[size_t(f.entry)].stock;
            f.stock = stock ? *stock : stockValue(runtime::CStr(f.code));
            result.add({f.code, f.name, Variant(f.lines), Variant(f.sales), Variant(f.discount), share(f.lines, total.lines),
                        share(f.sales, total.sales), share(f.discount, total.discount), Variant(f.base), share(f.base, total.base),
                        Variant(f.profit), share(f.profit, total.profit), Variant(f.stock), share(f.stock, total.stock)});
        }
        result.flush();
    });
    run.bind();
    const Variant count = aggregate(run, QStringLiteral("Count(*) As Num_S"))->Value(QStringLiteral("Num_S"));
    auto goods = run.db().OpenRecordset(QStringLiteral(" SELECT Count(*) As Num_S FROM Shang1Pin3"), dao::dbOpenSnapshot);
    const double goodsCount = recordNumber(goods->Value(QStringLiteral("Num_S")));
    auto average = [&](double sum) { return runtime::Format(Variant(goodsCount == 0 ? 0.0 : sum / goodsCount), QStringLiteral("0.0000")); };
    run.session().queryPaneView().setSummary(
        run.entry().name + QStringLiteral("\r\n---以下是以商品为单位的查询结果----\r\n单据数: ") + runtime::CStr(count) +
        QStringLiteral("\r\n   平均销售次数: ") + average(total.lines) + QStringLiteral("   平均销售数量: ") + average(total.base) +
        QStringLiteral("   平均销售额: ") + average(total.sales) + QStringLiteral("\r\n   平均预期利润: ") + average(total.profit) +
        QStringLiteral("   平均库存金额: ") + average(total.stock) + QStringLiteral("   平均折扣金额: ") + average(total.discount) +
        QStringLiteral("\r\n   库存中现有 ") + QString::number(qint64(goodsCount)) + QStringLiteral(" 种商品。"));
}

}  // namespace

void describeRetailQueries(QueryEntry& e) {
    const QString headerGuard = QStringLiteral(" And NoS < 0");
    switch (e.number) {
    case 1:
        e.guard = QStringLiteral(" and NoS < 0");
        e.procedure = retailShiftHandover;
        break;
    case 2:
        e.source = kHeaders;
        e.guard = QStringLiteral(" and NoS < 0");
        e.summary = {{field::amountReceivable, QStringLiteral("总应收金额合计")}, {field::amountReceived, QStringLiteral("总实收金额合计")}};
        e.moveLast = true;
        break;
    case 3:
    case 4:
        e.procedure = todayGoodsSales;
        break;
    case 5:
    case 6:
    case 7:
        e.procedure = dayGroups;
        break;
    case 8:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        e.guard = headerGuard;
        e.procedure = rangeGroups;
        break;
    case 9:
    case 10:
        e.guard = headerGuard;
        e.procedure = pastGoodsSales;
        break;
    case 17:
    case 18:
        e.procedure = journal;
        break;
    case 19:
        e.guard = headerGuard;
        e.procedure = goodsRetailAnalysis;
        break;
    case 20:
        e.procedure = periodComparison;
        break;
    case 67:
        e.procedure = decorationProjects;
        break;
    default:
        break;
    }
}

}  // namespace biz
