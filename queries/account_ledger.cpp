// The goods ledger page: every posted line of the six document kinds that move goods, from a
// first date on, one row per line, on the in or the out side.

#include "dao/dao.h"
#include "documents/unit_factors.h"
#include "queries/account_reports.h"
#include "queries/query_run.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/task_kinds.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace biz {

using runtime::Variant;

namespace {

enum class Side { In, Out };
enum class TaxFrom { Header, Line, None };
enum class Sale { None, Wholesale, Retail };

// One document kind of the ledger: where its headers and lines are, which fields give the
// quantity and the amount, on which side it books, and whether it is a sale.
struct LedgerKind {
    TaskKindId kind;
    const char* text;  // the kind as the ledger shows it; null: the kind's own name
    const char* header;
    const char* lines;
    const char* number;  // the document number in the header and the key of its lines
    TaxFrom taxFrom;     // where the tax kind (T101) that picks the amount is read
    Side side;
    const char* quantity;
    const char* vatAmount;    // on a "增值税" document; for a sale by retail, the line's price
    const char* plainAmount;  // on a "非增值税" document; for a sale by retail, the line's amount
    bool perUnit;             // the amount fields are prices, times the quantity
    bool zeroQuantityPriceIsZero;  // else a quantity of 0 leaves the price empty
    Sale sale;
};

const LedgerKind kLedgerKinds[] = {
    {TaskKindId::PurchaseDocument, "购进", "Go4Jin4Dan1Ju4", "Go4Jin4Dan1Ju4_All", field::purchaseVoucherNumber, TaxFrom::Header, Side::In, field::purchaseQuantity,
     field::amountWithTax, field::amount, false, true, Sale::None},
    {TaskKindId::PurchaseReturn, nullptr, "Go4Jin4Tui4Chu1", "Go4Jin4Tui4Chu1_All", field::purchaseReturnNumber, TaxFrom::Line, Side::Out, field::purchaseReturnQuantity,
     field::amountWithTax, field::amount, false, true, Sale::None},
    {TaskKindId::WholesaleDocument, "批发", "Pi1Fa2Dan1Ju4", "Pi1Fa2Dan1Ju4_All", field::wholesaleVoucherNumber, TaxFrom::Header, Side::Out, field::salesQuantity,
     field::amountWithTax, field::amount, false, true, Sale::Wholesale},
    {TaskKindId::WholesaleReturn, nullptr, "Pi1Fa1Tui4Hui2", "Pi1Fa1Tui4Hui2_All", field::wholesaleReturnNumber, TaxFrom::Line, Side::In, field::wholesaleReturnQuantity,
     field::salePriceWithTax, field::salePrice, true, false, Sale::None},
    {TaskKindId::OpeningStock, nullptr, "SPCZDJ", "SPCZDJ_All", field::openingStockNumber, TaxFrom::Header, Side::In, field::openingStockQuantity, field::amountWithTax, field::amount,
     false, true, Sale::None},
    {TaskKindId::CounterRetail, "零售", "Gui4Tai2Ling2Shou4Dan1Ju4", "Gui4Tai2Ling2Shou4Dan1Ju4_All", field::documentNumber, TaxFrom::None,
     Side::Out, field::salesQuantity, field::retailPrice, field::amountReceivable, false, true, Sale::Retail},
};

std::optional<double> numberOf(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toDouble();
}

Variant orNull(const std::optional<double>& v) { return v ? Variant(*v) : Variant::null(); }

QString pairKey(const Variant& a, const Variant& b) { return runtime::CStr(a) + QChar(0x1f) + runtime::CStr(b); }

// The snapshot a document line was posted with: the last of its document and its own goods.
struct LedgerSnapshot {
    Variant stock;  // T265
    double unitCost = 0;
};

class LedgerLookups {
public:
    explicit LedgerLookups(dao::Database& db) : db_(db) {}

    const LedgerSnapshot* snapshot(const Variant& document, const Variant& goods) {
        const QString k = pairKey(document, goods);
        auto found = snapshots_.constFind(k);
        if (found == snapshots_.constEnd()) {
            auto rs = db_.OpenRecordset(
                QStringLiteral("Select T265, T54 From NowCommodity Where T47 = ? And T5 = ? Order By NoS Desc"),
                dao::dbOpenSnapshot, 0, {document, goods});
            std::optional<LedgerSnapshot> s;
            if (!rs->Eof())
                s = LedgerSnapshot{rs->Value(field::stockAfterPosting), numberOf(rs->Value(field::costPrice)).value_or(0)};
            found = snapshots_.insert(k, s);
        }
        return *found ? &**found : nullptr;
    }

    // How many base units one unit of the goods holds; none when the unit has no factor.
    std::optional<double> factor(const Variant& goods, const Variant& unit) {
        const QString k = pairKey(goods, unit);
        auto found = factors_.constFind(k);
        if (found == factors_.constEnd()) {
            const Variant f = GetUnitFactor(db_, runtime::CStr(goods), runtime::CStr(unit));
            found = factors_.insert(k, f.isString() || f.isNull() ? std::nullopt : std::optional<double>(f.toDouble()));
        }
        return *found;
    }

private:
    dao::Database& db_;
    QHash<QString, std::optional<LedgerSnapshot>> snapshots_;
    QHash<QString, std::optional<double>> factors_;
};

QString field(const char* name) { return QString::fromUtf8(name); }

// The lines of one kind's documents dated from the first date on, with their header's date,
// number and (where the header carries it) tax kind.
QString passStatement(const LedgerKind& k, const QString& dateClause, const QString& goodsClause) {
    const QString number = field(k.number);
    QString tax;
    if (k.taxFrom == TaxFrom::Header) tax = QStringLiteral("h.T101");
    else if (k.taxFrom == TaxFrom::Line) tax = QStringLiteral("l.T101");
    else tax = QStringLiteral("Null");
    return QStringLiteral("Select h.T49 As D, h.") + number + QStringLiteral(" As N, ") + tax +
           QStringLiteral(" As K, l.T5 As G, l.T17 As U, l.T22 As P, l.") + field(k.quantity) + QStringLiteral(" As Q, l.") +
           field(k.vatAmount) + QStringLiteral(" As AV, l.") + field(k.plainAmount) + QStringLiteral(" As AP From ") +
           field(k.header) + QStringLiteral(" As h Inner Join ") + field(k.lines) + QStringLiteral(" As l On l.") + number +
           QStringLiteral(" = h.") + number + QStringLiteral(" Where h.NoS >= 0") + dateClause + goodsClause;
}

}  // namespace

// One pass per kind over its documents' lines from the first date on; without a first date
// nothing is listed. A line whose tax kind is neither of the two gets no amount (never the one
// of the line before), a line whose document has no snapshot of its goods no stock figure, and a
// sale whose cost is unknown or 0 no profit.
void GoodsLedgerQuery(QueryRun& run) {
    const auto valueOf = [&run](const QString& code) { return run.conditionValue(code.mid(code.indexOf(QLatin1Char('.')) + 1)); };
    const QueryClause dates = buildQueryClause({{field::periodStart, ClauseKind::DateFrom}}, valueOf, QStringLiteral("h.T49"));
    const QueryClause goods =
        buildQueryClause({{QStringLiteral("l.T5"), ClauseKind::Equal}, {QStringLiteral("l.T10"), ClauseKind::Equal}}, valueOf);
    run.refill([&] {
        if (dates.isEmpty()) return;
        dao::Database& db = run.db();
        LedgerLookups lookups(db);
        const QList<Variant> parameters = dates.parameters + goods.parameters;
        const QString into = QStringLiteral("Insert Into ") + dao::SqlName(run.key());
        const QString inInsert = into + QStringLiteral(" (T49,T47,T96,T17,T22,T265,T261,T248,T262) Values (?,?,?,?,?,?,?,?,?)");
        const QString outInsert = into + QStringLiteral(" (T49,T47,T96,T17,T22,T265,T263,T264) Values (?,?,?,?,?,?,?,?)");
        const QString saleInsert =
            into + QStringLiteral(" (T49,T47,T96,T17,T22,T265,T263,T264,T254,T95) Values (?,?,?,?,?,?,?,?,?,?)");
        for (const LedgerKind& k : kLedgerKinds) {
            const Variant text(k.text ? QString::fromUtf8(k.text) : kindName(k.kind));
            auto lines = db.OpenRecordset(passStatement(k, dates.text, goods.text), dao::dbOpenForwardOnly, 0, parameters);
            for (; !lines->Eof(); lines->MoveNext()) {
                const Variant date = lines->Value(QStringLiteral("D"));
                const Variant number = lines->Value(QStringLiteral("N"));
                const Variant code = lines->Value(QStringLiteral("G"));
                const Variant unit = lines->Value(QStringLiteral("U"));
                const std::optional<double> quantity = numberOf(lines->Value(QStringLiteral("Q")));
                const LedgerSnapshot* snapshot = lookups.snapshot(number, code);
                QList<Variant> values{date.isNull() ? date : Variant::date(std::floor(date.toDate())), number, text, unit,
                                      lines->Value(QStringLiteral("P")), snapshot ? snapshot->stock : Variant::null(),
                                      orNull(quantity)};

                if (k.sale == Sale::Retail) {
                    const std::optional<double> price = numberOf(lines->Value(QStringLiteral("AV")));
                    const std::optional<double> amount = numberOf(lines->Value(QStringLiteral("AP")));
                    values << orNull(quantity && price ? std::optional<double>(*quantity * *price) : std::nullopt)
                           << orNull(amount);
                } else {
                    std::optional<double> amount;
                    const QString tax = runtime::CStr(lines->Value(QStringLiteral("K")));
                    if (tax == QStringLiteral("增值税")) amount = numberOf(lines->Value(QStringLiteral("AV")));
                    else if (tax == QStringLiteral("非增值税")) amount = numberOf(lines->Value(QStringLiteral("AP")));
                    if (k.perUnit) amount = amount && quantity ? std::optional<double>(*amount * *quantity) : std::nullopt;
                    if (k.side == Side::In) {
                        std::optional<double> price;
                        if (quantity && *quantity == 0) {
                            if (k.zeroQuantityPriceIsZero) price = 0.0;
                        } else if (quantity && amount) {
                            price = *amount / *quantity;
                        }
                        values << orNull(price);
                    }
                    values << orNull(amount);
                    if (k.sale == Sale::Wholesale) values << orNull(amount);
                }

                if (k.sale != Sale::None) {
                    // The cost in base units at the snapshot's unit cost; the profit against the
                    // amount without tax (wholesale) or the retail amount.
                    std::optional<double> profit;
                    const std::optional<double> factor = snapshot ? lookups.factor(code, unit) : std::nullopt;
                    if (snapshot && factor && quantity) {
                        const double cost = *quantity * *factor * snapshot->unitCost;
                        const std::optional<double> earned = numberOf(lines->Value(QStringLiteral("AP")));
                        if (cost != 0 && earned) profit = *earned - cost;
                    }
                    values << orNull(profit);
                }
                db.Execute(k.sale != Sale::None ? saleInsert : k.side == Side::In ? inInsert : outInsert, 0, values);
            }
        }
    });
    run.bind(run.wholeTable() + QStringLiteral(" Order By T49"));
    run.writeSummary();
}

}  // namespace biz
