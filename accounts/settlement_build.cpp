#include "accounts/settlement_build.h"

#include "accounts/ledger.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/posting_kit.h"
#include "documents/unit_factors.h"
#include "documents/work_list_rows.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/task_kinds.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace biz::accounts {

namespace {

using runtime::Variant;

const QString kVat = QStringLiteral("增值税");
const QString kPlain = QStringLiteral("非增值税");
const QString kBlank = QStringLiteral(" ");

// A document whose rows cannot be formed: it stays untaken and is named at the end.
struct Unformable {};

// The documents whose lines one statement reads.
constexpr size_t kDocumentsPerRead = 200;

// A row read from a recordset: its values by position, with the positions of the columns (by
// upper-case name) shared by every row of that recordset. A pass holds all its headers at once,
// so a row is kept small.
struct Row {
    std::shared_ptr<const QHash<QString, int>> columns;
    std::vector<Variant> values;
};

std::shared_ptr<const QHash<QString, int>> columnsOf(dao::Recordset& rs) {
    auto columns = std::make_shared<QHash<QString, int>>();
    const QStringList names = rs.FieldNames();
    // Two columns of one name: the last is the one read, as a row keyed by name would keep it.
    for (int i = 0; i < names.size(); ++i) columns->insert(names[i].toUpper(), i);
    return columns;
}

Row readRow(dao::Recordset& rs, const std::shared_ptr<const QHash<QString, int>>& columns) {
    Row row;
    row.columns = columns;
    const int n = rs.FieldCount();
    row.values.reserve(size_t(n));
    for (int i = 0; i < n; ++i) row.values.push_back(rs.Fields(i).Value());
    return row;
}

Row readRow(dao::Recordset& rs) { return readRow(rs, columnsOf(rs)); }

Variant valueIn(const Row& row, const QString& field) {
    if (!row.columns) return Variant();
    // The build's own field names are mostly upper case already: no new text for them.
    auto at = row.columns->constFind(field);
    if (at == row.columns->constEnd()) at = row.columns->constFind(field.toUpper());
    return at == row.columns->constEnd() ? Variant() : row.values[size_t(*at)];
}
double numberIn(const Row& row, const QString& field) {
    const Variant v = valueIn(row, field);
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}
QString textIn(const Row& row, const QString& field) {
    const Variant v = valueIn(row, field);
    return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v);
}

// The number a text begins with, as the assembly posting reads its figures; nothing when the text
// does not begin with one.
std::optional<double> leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    if (!number.match(text).hasMatch()) return std::nullopt;
    return runtime::Val(Variant(text));
}

SettlementPass linePass(TaskKindId kind) {
    SettlementPass p;
    p.kind = kind;
    return p;
}

QList<SettlementPass> makePasses() {
    QList<SettlementPass> passes;

    SettlementPass purchase = linePass(TaskKindId::PurchaseDocument);
    purchase.quantityField = field::purchaseQuantity;
    purchase.vatPrice = field::purchasePriceWithTax;
    purchase.plainPrice = field::purchasePrice;
    purchase.sign = -1;
    purchase.side = SideRule::Credit;
    passes << purchase;

    SettlementPass purchaseReturn = linePass(TaskKindId::PurchaseReturn);
    purchaseReturn.trader = From::Line;
    purchaseReturn.taxKind = From::Line;
    purchaseReturn.quantityField = field::purchaseReturnQuantity;
    purchaseReturn.vatPrice = field::purchasePriceWithTax;
    purchaseReturn.plainPrice = field::purchasePrice;
    purchaseReturn.side = SideRule::Debit;
    passes << purchaseReturn;

    SettlementPass purchaseAdjust = linePass(TaskKindId::PurchasePriceAdjust);
    purchaseAdjust.taxKind = From::Line;
    purchaseAdjust.quantityField = field::purchaseQuantity;
    purchaseAdjust.vatPrice = field::priceDifferenceWithTax;
    purchaseAdjust.plainPrice = field::priceDifference;
    purchaseAdjust.side = SideRule::CreditWhenNegative;
    purchaseAdjust.sideField = field::priceDifference;
    passes << purchaseAdjust;

    // The voucher takes its header's discount, as its returns and adjustments take the one their
    // lines carry: what the customer owes is the discounted price.
    SettlementPass wholesale = linePass(TaskKindId::WholesaleDocument);
    wholesale.quantityField = field::salesQuantity;
    wholesale.vatPrice = field::salePriceWithTax;
    wholesale.plainPrice = field::salePrice;
    wholesale.discount = Discount::Header;
    wholesale.staffField = field::promoter;
    wholesale.side = SideRule::Debit;
    passes << wholesale;

    SettlementPass wholesaleReturn = linePass(TaskKindId::WholesaleReturn);
    wholesaleReturn.trader = From::Line;
    wholesaleReturn.taxKind = From::Line;
    wholesaleReturn.quantityField = field::wholesaleReturnQuantity;
    wholesaleReturn.vatPrice = field::salePriceWithTax;
    wholesaleReturn.plainPrice = field::salePrice;
    wholesaleReturn.sign = -1;
    wholesaleReturn.discount = Discount::Line;
    wholesaleReturn.side = SideRule::Credit;
    passes << wholesaleReturn;

    SettlementPass wholesaleAdjust = linePass(TaskKindId::WholesalePriceAdjust);
    wholesaleAdjust.taxKind = From::Line;
    wholesaleAdjust.quantityField = field::salesQuantity;
    wholesaleAdjust.vatPrice = field::priceDifferenceWithTax;
    wholesaleAdjust.plainPrice = field::priceDifference;
    wholesaleAdjust.discount = Discount::Line;
    wholesaleAdjust.side = SideRule::CreditWhenNegative;
    wholesaleAdjust.sideField = field::priceDifference;
    passes << wholesaleAdjust;

    SettlementPass retail = linePass(TaskKindId::CounterRetail);
    retail.quantityField = field::salesQuantity;
    retail.settledAtOnce = true;
    retail.traderText = QStringLiteral("柜台零售没有交易商信息");
    retail.side = SideRule::CreditWhenNegative;
    retail.sideField = field::salesQuantity;
    passes << retail;

    SettlementPass assembly = linePass(TaskKindId::Disassembly);
    assembly.perLine = false;
    assembly.traderText = QStringLiteral("拆装管理没有匹配的交易商");
    passes << assembly;

    SettlementPass stocktaking = linePass(TaskKindId::Stocktaking);
    stocktaking.perLine = false;
    stocktaking.traderText = QStringLiteral("盘点管理没有找到匹配的交易商");
    passes << stocktaking;

    SettlementPass lossGain = linePass(TaskKindId::LossGain);
    lossGain.perLine = false;
    lossGain.kindText = QStringLiteral("损益");
    lossGain.traderText = QStringLiteral("损益单没有找到匹配的交易商");
    passes << lossGain;

    return passes;
}

QString lineTableOf(const TaskKind& kind) { return kind.headerTable + QStringLiteral("_All"); }

// One build: what it reads once (captions, the cash account, the tables that are working tables,
// unit factors) and what it has done.
class Build {
public:
    Build(const DataSession& data, dao::Database& db)
        : data_(data), db_(db), debit_(FieldCaption(data, field::debitAmount)),
          credit_(FieldCaption(data, field::creditAmount)) {
        for (const QString& name : db_.TableDefs().Names()) tables_.insert(docdb::textKey(name));
    }

    BuildOutcome run() {
        WorkListWriter writer(data_, db_);
        writer_ = &writer;
        for (const SettlementPass& pass : settlementPasses()) runPass(pass);
        writer_ = nullptr;
        return outcome_;
    }

private:
    void runPass(const SettlementPass& pass) {
        const TaskKind& kind = taskKind(pass.kind);
        const QString lineTable = lineTableOf(kind);
        const bool readsLines = pass.perLine || pass.kind == TaskKindId::Stocktaking;
        if (readsLines) db_.EnsureLookupIndex(lineTable, kind.numberField);
        db_.EnsureLookupIndex(kind.headerTable, QStringLiteral("Jie2Suan4"));
        // The marks find their headers by key.
        db_.EnsureLookupIndex(kind.headerTable, QStringLiteral("NoS"));
        std::vector<Row> headers;
        {
            auto rs = db_.OpenRecordset(QStringLiteral("Select %1 From %2 Where Jie2Suan4 = 0")
                                            .arg(columnList(kind.headerTable, headerFields(pass, kind)), dao::SqlName(kind.headerTable)),
                                        dao::dbOpenSnapshot);
            const auto columns = columnsOf(*rs);
            for (; !rs->Eof(); rs->MoveNext()) headers.push_back(readRow(*rs, columns));
        }
        if (headers.empty()) return;
        QList<Variant> taken;
        taken.reserve(qsizetype(headers.size()));
        // The lines are read for a bounded number of documents at a time: a pass over many
        // documents then holds few lines at once, whatever their number.
        for (size_t from = 0; from < headers.size(); from += kDocumentsPerRead) {
            const size_t to = std::min(headers.size(), from + kDocumentsPerRead);
            lines_.clear();
            if (readsLines) readLines(pass, kind, lineTable, headers, from, to);
            for (size_t at = from; at < to; ++at) takeOverOrSkip(pass, kind, headers[at], taken);
            // The rows of these documents go in their order, several to a statement.
            writer_->appendAll(pending_);
            pending_.clear();
        }
        // The headers taken over are marked a bounded number of keys to a statement.
        db_.ExecuteForKeys(QStringLiteral("Update ") + dao::SqlName(kind.headerTable) + QStringLiteral(" Set Jie2Suan4 = 1 Where NoS In (%1)"),
                           taken, dao::dbFailOnError);
        lines_.clear();
    }

    void takeOverOrSkip(const SettlementPass& pass, const TaskKind& kind, const Row& header, QList<Variant>& taken) {
        const QString number = textIn(header, kind.numberField);
        // Its working table is still there: the document is open at some station.
        if (!runtime::Trim(number).isEmpty() && tables_.contains(docdb::textKey(number))) {
            outcome_.open << number;
            return;
        }
        // A document's rows are formed before any of them is written, so a document that
        // cannot be formed leaves nothing behind; a failing write fails the whole build.
        try {
            const int rows = takeOver(pass, kind, header);
            if (pass.settledAtOnce) bookCash(header);
            taken.push_back(valueIn(header, QStringLiteral("NoS")));
            outcome_.rows += rows;
            ++outcome_.documents;
        } catch (const Unformable&) {
            outcome_.unformable << number;
        }
    }

    // The fields a pass reads of its headers and of its lines: a pass holds all of them at once,
    // so it reads no others.
    static QStringList headerFields(const SettlementPass& pass, const TaskKind& kind) {
        return {kind.numberField,       QStringLiteral("NoS"),  field::documentDate,  field::department,
                pass.staffField,        field::traderCode,  field::traderName,  field::taxInvoiceKind,
                field::discountPercent,  field::amountReceivable,  field::documentNumber,  field::mainGoodsQuantity,
                field::processingFee, field::goodsCode,   field::goodsName,  field::documentTotal,
                field::lossGainTotal};
    }
    static QStringList lineFields(const SettlementPass& pass, const TaskKind& kind) {
        QStringList fields{kind.numberField,   field::goodsCode,  field::goodsName, field::unit,
                           field::traderCode, field::traderName, field::taxInvoiceKind, field::discountPercent,
                           field::amountReceivable, field::quantityDifference};
        for (const QString& f : {pass.quantityField, pass.vatPrice, pass.plainPrice, pass.sideField})
            if (!f.isEmpty()) fields << f;
        return fields;
    }
    // Those of the fields the table has, each once, for a statement's column list; a field the
    // table lacks reads as empty, as it does from a row read whole.
    QString columnList(const QString& table, const QStringList& fields) {
        const dao::TableDef def = db_.TableDefs().Item(table);
        QStringList names;
        QSet<QString> seen;
        for (const QString& f : fields) {
            if (!def.HasField(f) || seen.contains(f.toUpper())) continue;
            seen.insert(f.toUpper());
            names << dao::SqlName(f);
        }
        return names.join(QStringLiteral(", "));
    }

    // The lines of the documents headers[from, to), read at once and grouped by document number
    // (as the database compares numbers), each document's in table order.
    void readLines(const SettlementPass& pass, const TaskKind& kind, const QString& lineTable, const std::vector<Row>& headers,
                   size_t from, size_t to) {
        QList<Variant> numbers;
        QSet<QString> seen;
        for (size_t at = from; at < to; ++at) {
            const Variant number = valueIn(headers[at], kind.numberField);
            if (number.isNull() || number.isEmpty()) continue;
            // Each number as stored: the database compares them with the lines' as it did the
            // headers' own.
            const QString key = runtime::CStr(number);
            if (seen.contains(key)) continue;
            seen.insert(key);
            numbers << number;
        }
        if (numbers.isEmpty()) return;
        auto rs = db_.OpenRecordset(QStringLiteral("Select %1 From %2 Where %3 In (%4)")
                                        .arg(columnList(lineTable, lineFields(pass, kind)), dao::SqlName(lineTable),
                                             dao::SqlName(kind.numberField),
                                             QStringList(numbers.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                    dao::dbOpenSnapshot, 0, numbers);
        const auto columns = columnsOf(*rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            Row line = readRow(*rs, columns);
            lines_[docdb::textKey(textIn(line, kind.numberField))].push_back(std::move(line));
        }
    }

    const std::vector<Row>& linesOf(const TaskKind& kind, const Row& header) const {
        static const std::vector<Row> none;
        const Variant number = valueIn(header, kind.numberField);
        if (number.isNull() || number.isEmpty()) return none;
        const auto found = lines_.constFind(docdb::textKey(runtime::CStr(number)));
        return found == lines_.constEnd() ? none : *found;
    }

    // The rows of one document; throws Unformable before anything is written when one cannot be
    // formed.
    int takeOver(const SettlementPass& pass, const TaskKind& kind, const Row& header) {
        rows_.clear();
        if (pass.perLine) {
            for (const Row& line : linesOf(kind, header)) rows_.push_back(lineRow(pass, kind, header, line));
        } else {
            rows_.push_back(documentRow(pass, kind, header));
        }
        pending_.insert(pending_.end(), std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()));
        return int(rows_.size());
    }

    WorkListRow common(const SettlementPass& pass, const TaskKind& kind, const Row& header) {
        WorkListRow row;
        row.number = textIn(header, kind.numberField);
        row.date = valueIn(header, field::documentDate);
        row.department = textIn(header, field::department);
        row.staff = textIn(header, pass.staffField);
        row.kind = pass.kindText.isEmpty() ? kind.name : pass.kindText;
        row.settled = 0;
        row.settling = 0;
        row.settledFlag = kBlank;
        if (!pass.traderText.isEmpty()) {
            row.traderCode = pass.traderText;
            row.traderName = pass.traderText;
        }
        return row;
    }

    // The factor of a line's unit as the postings take it: the unit's factor when the goods has a
    // unit row of that name, else 1. A formula that does not evaluate leaves the document untaken.
    double factor(const QString& code, const QString& unit) {
        const QString key = docdb::textKey(code) + QChar(0) + docdb::textKey(unit);
        auto known = factors_.constFind(key);
        if (known != factors_.constEnd()) return *known;
        double f = 1;
        auto rs = db_.OpenRecordset(QStringLiteral("Select T5 From Ji4Liang2Gui1Ge2 Where T17 = ? And T5 = ?"), dao::dbOpenSnapshot, 0,
                                    {Variant(unit), Variant(code)});
        if (!rs->Eof()) {
            const Variant v = GetUnitFactor(db_, code, unit);
            if (v.isString() || v.isNull() || v.isEmpty()) throw Unformable{};
            f = v.toDouble();
        }
        rs->Close();
        factors_.insert(key, f);
        return f;
    }

    WorkListRow lineRow(const SettlementPass& pass, const TaskKind& kind, const Row& header, const Row& line) {
        WorkListRow row = common(pass, kind, header);
        if (pass.traderText.isEmpty()) {
            const Row& from = pass.trader == From::Header ? header : line;
            row.traderCode = textIn(from, field::traderCode);
            row.traderName = textIn(from, field::traderName);
        }
        row.goodsCode = textIn(line, field::goodsCode);
        row.goodsName = textIn(line, field::goodsName);
        const double quantity = numberIn(line, pass.quantityField);
        row.baseQuantity = factor(row.goodsCode, textIn(line, field::unit)) * quantity;
        if (pass.settledAtOnce) {
            row.taxKind = kBlank;
            row.due = std::abs(numberIn(line, field::amountReceivable));
            row.settled = row.due;
            row.hidden = 1;
        } else {
            row.taxKind = textIn(pass.taxKind == From::Header ? header : line, field::taxInvoiceKind);
            QString price;
            if (row.taxKind == kVat) price = pass.vatPrice;
            else if (row.taxKind == kPlain) price = pass.plainPrice;
            else throw Unformable{};
            double amount = pass.sign * quantity * numberIn(line, price);
            if (pass.discount != Discount::None) {
                const Row& from = pass.discount == Discount::Header ? header : line;
                const Variant d = valueIn(from, field::discountPercent);
                // A header without a discount sells at the full price.
                const double percent = (d.isNull() || d.isEmpty()) && pass.discount == Discount::Header ? 100.0 : numberIn(from, field::discountPercent);
                amount = amount * percent / 100;
            }
            row.due = amount;
        }
        switch (pass.side) {
        case SideRule::Debit: row.side = debit_; break;
        case SideRule::Credit: row.side = credit_; break;
        case SideRule::CreditWhenNegative: row.side = numberIn(line, pass.sideField) < 0 ? credit_ : debit_; break;
        }
        return row;
    }

    WorkListRow documentRow(const SettlementPass& pass, const TaskKind& kind, const Row& header) {
        WorkListRow row = common(pass, kind, header);
        row.taxKind = kPlain;
        double amount = 0;
        switch (pass.kind) {
        case TaskKindId::Disassembly: {
            const auto count = leadingNumber(textIn(header, field::mainGoodsQuantity));
            const auto cost = leadingNumber(textIn(header, field::processingFee));
            if (!count || !cost) throw Unformable{};
            row.goodsCode = textIn(header, field::goodsCode);
            row.goodsName = textIn(header, field::goodsName);
            row.baseQuantity = *count;
            amount = -*count * *cost;
            row.side = *cost > 0 ? debit_ : credit_;
            break;
        }
        case TaskKindId::Stocktaking: {
            if (const std::vector<Row>& lines = linesOf(kind, header); !lines.empty()) {
                const Row& first = lines.front();
                row.goodsCode = textIn(first, field::goodsCode);
                row.goodsName = textIn(first, field::goodsName);
                row.baseQuantity = numberIn(first, field::quantityDifference);
            }
            amount = numberIn(header, field::documentTotal);
            row.side = amount > 0 ? debit_ : credit_;
            break;
        }
        default:  // the loss and gain document
            row.goodsCode = kind.name;
            row.goodsName = kind.name;
            row.baseQuantity = 0;
            amount = numberIn(header, field::lossGainTotal);
            row.side = amount > 0 ? debit_ : credit_;
            break;
        }
        row.due = amount;
        return row;
    }

    // The cash-book entry of a counter-retail document: what stays in the till, the amount
    // receivable T14 (the change handed back is not the firm's).
    void bookCash(const Row& header) {
        if (!cashAccount_) {
            cashAccount_.emplace(kBlank, kBlank);
            auto rs = db_.OpenRecordset(QStringLiteral("Select Name, [Index] From Zhang4Ben3 Where Name = ?"), dao::dbOpenSnapshot, 0,
                                        {kCashAccount});
            if (!rs->Eof()) cashAccount_.emplace(textIn(readRow(*rs), QStringLiteral("Name")), textIn(readRow(*rs), QStringLiteral("Index")));
        }
        LedgerEntry entry;
        entry.book = cashBook();
        entry.date = valueIn(header, field::documentDate);
        const double amount = numberIn(header, field::amountReceivable);
        if (amount > 0) {
            entry.debit = amount;
            entry.credit = 0.0;
        } else if (amount < 0) {
            entry.debit = 0.0;
            entry.credit = -amount;
        }
        entry.remark = cashBook();
        entry.number = textIn(header, field::documentNumber);
        entry.accountName = cashAccount_->first;
        entry.accountNumber = cashAccount_->second;
        appendLedgerEntry(db_, entry, &cashTail_);
    }

    const DataSession& data_;
    dao::Database& db_;
    const QString debit_, credit_;
    QSet<QString> tables_;
    QHash<QString, double> factors_;
    // The lines of the pass running, by document number.
    QHash<QString, std::vector<Row>> lines_;
    // One document's rows, the vector kept from document to document, and the rows of the
    // documents taken over and not yet written.
    std::vector<WorkListRow> rows_;
    std::vector<WorkListRow> pending_;
    std::optional<std::pair<QString, QString>> cashAccount_;
    // The cash book's last entry: the build holds the write lock, so no one else appends to it.
    std::optional<BookTail> cashTail_;
    WorkListWriter* writer_ = nullptr;
    BuildOutcome outcome_;
};

}  // namespace

const QList<SettlementPass>& settlementPasses() {
    static const QList<SettlementPass> passes = makePasses();
    return passes;
}

QString unformableText(const QStringList& numbers) {
    if (numbers.isEmpty()) return QString();
    return QStringLiteral("以下单据的结算数据无法生成（计量单位公式无法计算、税种不明或拆装数量与费用不是数字），未列入结算清单：\n") +
           numbers.join(QStringLiteral("、"));
}

BuildOutcome buildSettlementListIn(const DataSession& data, dao::Database& db) { return Build(data, db).run(); }

BuildOutcome BuildSettlementList(const DataSession& data, dao::Database& db) {
    BuildOutcome outcome;
    runDatabaseStep(posting::kFailureTag, [&] {
        dao::Transaction transaction(db);
        outcome = buildSettlementListIn(data, db);
        transaction.commit();
    });
    const QString text = unformableText(outcome.unformable);
    if (!text.isEmpty()) platform::MsgBox(text, platform::vbOKOnly | platform::vbExclamation);
    return outcome;
}

}  // namespace biz::accounts
