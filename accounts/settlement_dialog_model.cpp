/*
 * Turns the listed settlement rows into columns and text cells, sums the ticked ones, and posts a
 * payment against them. Data runs from load(), which fills the rows, through recomputeTotals(),
 * which sums the ticked rows in the base currency, to settle(), which passes the amount and the
 * ticked row numbers to postSettlement and writes the result back into the cells. Totals exist
 * twice: as text in the chosen currency and as base values, and conversions start from the base
 * values. Ticking alone leaves the totals stale, so recomputeTotals() has to run before settle().
 */
#include "accounts/settlement_dialog_model.h"

#include "accounts/settlement_amounts.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/posting_kit.h"
#include "documents/settled_amounts.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"
#include "workspace/task_model.h"
#include "workspace/workspace_session.h"

namespace biz::accounts {

namespace {

using runtime::Variant;

// Dates are kept out of the amount formatting and go through CStr with the other values. Null and
// empty both become an empty string, so a cell never has to be tested for null later.
QString cellText(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QString();
    if (v.isNumeric() && v.type() != runtime::VarType::Date) return amountText(v.toDouble());
    return runtime::CStr(v);
}

}  // namespace

// The model keeps references only, so session, database and listing must outlive it. Construction
// loads nothing; the rows come with the next listed signal or an explicit load().
SettlementDialogModel::SettlementDialogModel(WorkspaceSession& session, dao::Database& business, SettlementListing& listing)
    : session_(session), db_(business), listing_(listing) {
    connect(&listing_, &SettlementListing::listed, this, &SettlementDialogModel::load);
}

void SettlementDialogModel::load() {
    due_ = settled_ = amount_ = QStringLiteral("0");
    dueBase_ = settledBase_ = amountBase_ = 0;
    cheque.clear();
    summary.clear();
    methodNumber.clear();
    methodName.clear();
    remark.clear();
    columns_.clear();
    items_.clear();
    QString fields;
    runDatabaseStep(posting::kFailureTag, [&] {
        // Cleared inside the step, as items_ is below, so that a step run more than once starts
        // from nothing instead of adding to a partial result.
        fields.clear();
        GetDisplayedFields(session_.data(), taskKind(TaskKindId::Settlement).name, fields);
    });
    for (const QString& f : fields.split(QLatin1Char(','))) {
        const QString code = f.trimmed();
        const QString caption = FieldCaption(session_.data(), code);
        // A code without a caption gets no column. This also drops the single empty code that
        // split() yields for an empty field list.
        if (!caption.isEmpty()) columns_ << Column{code, caption};
    }
    runDatabaseStep(posting::kFailureTag, [&] {
        items_.clear();
        auto rs = openListing(db_, listing_);
        if (!rs) return;
        const QStringList names = rs->FieldNames();
        for (; !rs->Eof(); rs->MoveNext()) {
            Item item;
            // NoS is the row's identity: settle() sends it to the posting and finds the row again
            // by it.
            item.nos = qint32(rs->Value(QStringLiteral("NoS")).toDouble());
            for (const Column& c : columns_) {
                bool present = false;
                for (const QString& n : names) present = present || n.compare(c.code, Qt::CaseInsensitive) == 0;
                // A displayed field the recordset lacks still gets an empty cell. Cells must stay
                // parallel to columns_, because columnOf() gives an index that is used on both.
                item.cells << (present ? cellText(rs->Value(c.code)) : QString());
            }
            items_ << item;
        }
    });
    Q_EMIT changed();
}

QString SettlementDialogModel::fieldCaption(const QString& code) const { return FieldCaption(session_.data(), code); }

// Matches by caption, not by code, so a column of another code with the same caption is found too;
// with several matches the last one wins. Returns -1 when the field is not displayed, which
// callers must test before indexing cells.
int SettlementDialogModel::columnOf(const QString& code) const {
    const QString caption = FieldCaption(session_.data(), code);
    int found = -1;
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].caption == caption) found = i;
    }
    return found;
}

void SettlementDialogModel::setTicked(int row, bool ticked) {
    if (row < 0 || row >= items_.size() || items_[row].ticked == ticked) return;
    items_[row].ticked = ticked;
    Q_EMIT changed();
}

void SettlementDialogModel::toggle(int row) {
    if (row >= 0 && row < items_.size()) setTicked(row, !items_[row].ticked);
}

void SettlementDialogModel::setMethodAccount(const QString& number, const QString& name) {
    methodNumber = number;
    methodName = name;
    Q_EMIT changed();
}

// Takes the text unchecked and without a signal, so typing is not interrupted; the check comes
// with leaveAmount() or another recalculation.
void SettlementDialogModel::setPaymentText(const QString& text) { amount_ = text; }

void SettlementDialogModel::recomputeTotals() {
    const int dueColumn = columnOf(field::amountDue);
    const int settledColumn = columnOf(field::amountSettled);
    double due = 0, settled = 0;
    for (Item& item : items_) {
        // Dropping the tick here keeps a finished row out of the sums and out of the next posting.
        if (item.settledInFull) item.ticked = false;
        if (!item.ticked) continue;
        // Sums are read back from the cell text. Ticked rows with 100 due, 20 settled and -30 due,
        // 0 settled give 70 due and 20 settled.
        if (dueColumn >= 0) due += checks::Val(item.cells[dueColumn]);
        if (settledColumn >= 0) settled += checks::Val(item.cells[settledColumn]);
    }
    due_ = amountText(due);
    settled_ = amountText(settled);
    dueBase_ = due;
    settledBase_ = settled;
    // The sums are in the base currency, so an earlier choice of currency is dropped; otherwise
    // checkAmount() would convert them at a foreign rate.
    currency_ = kBaseCurrency;
    checkAmount();
    Q_EMIT changed();
}

void SettlementDialogModel::checkAmount() {
    const double due = checks::Val(due_), settled = checks::Val(settled_);
    const AmountCheck c = checkSettleAmount(due, settled, amount_, settleInFull_);
    for (const QString& m : c.messages) platform::MsgBox(m);
    amount_ = amountText(c.amount);
    settleInFull_ = c.settleInFull;
    std::optional<double> rate;
    // The rate is looked up only when the check did not take the payment from the totals;
    // otherwise it stays unset and basePayment has the base totals to work from.
    if (!c.fromTotals) runDatabaseStep(posting::kFailureTag, [&] { rate = currencyRate(db_, currency_); });
    amountBase_ = basePayment(c.amount, due, settled, dueBase_, settledBase_, rate);
}

void SettlementDialogModel::leaveAmount() {
    checkAmount();
    Q_EMIT changed();
}

void SettlementDialogModel::clickSettleInFull() {
    settleInFull_ = true;
    amount_ = amountText(checks::Val(due_) - checks::Val(settled_));
    // The base value comes from the base totals, not from the rounded texts. With 500 due and 100
    // settled at a rate of 5, the box shows 80 and the base amount is 400.
    amountBase_ = dueBase_ - settledBase_;
    Q_EMIT changed();
}

void SettlementDialogModel::chooseCurrency(const QString& name, double rate) {
    currency_ = name;
    // Converting from the base totals each time keeps rounding from building up over several
    // changes of currency. A rate of 0 or less would make the division meaningless, so the shown
    // totals then stay as they are.
    if (rate > 0) {
        due_ = amountText(dueBase_ / rate);
        settled_ = amountText(settledBase_ / rate);
    }
    checkAmount();
    Q_EMIT changed();
}

QStringList SettlementDialogModel::earlierSummaries() const {
    QStringList summaries;
    runDatabaseStep(posting::kFailureTag, [&] {
        summaries.clear();
        auto rs = db_.OpenRecordset(QStringLiteral("Select T124 From Jie2Suan4_All Order By NoS"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant v = rs->Value(field::settlementSummary);
            if (v.isNull()) continue;
            const QString text = runtime::CStr(v);
            // Ordering by NoS and keeping the first occurrence gives order of first use; DISTINCT
            // in the query would not promise that order.
            if (!summaries.contains(text)) summaries << text;
        }
    });
    return summaries;
}

// Looks at rows one by one because the totals can hide open amounts: rows of 100 and -100 sum to 0
// and look settled, yet both are open. A column that is not displayed counts as 0.
bool SettlementDialogModel::tickedRowsOpen() const {
    const int dueColumn = columnOf(field::amountDue);
    const int settledColumn = columnOf(field::amountSettled);
    for (const Item& item : items_) {
        if (!item.ticked || item.settledInFull) continue;
        const double due = dueColumn >= 0 ? checks::Val(item.cells[dueColumn]) : 0.0;
        const double settled = settledColumn >= 0 ? checks::Val(item.cells[settledColumn]) : 0.0;
        if (!isFullySettled(settled, due)) return true;
    }
    return false;
}

void SettlementDialogModel::settle() {
    settledOnce_ = true;
    const double amount = checks::Val(amount_);
    const double due = checks::Val(due_), settled = checks::Val(settled_);
    const double remaining = due - settled;
    // Ticked rows whose open amounts cancel out (a purchase and its return) are settled by a
    // payment of 0.
    if (amount == 0 && !(isFullySettled(settled, due) && tickedRowsOpen())) {
        platform::MsgBox(kZeroAmount);
        return;
    }
    // These three are mandatory; the first empty one is named and ends the attempt before anything
    // is posted.
    for (const auto& [value, code] : {std::pair{summary, field::settlementSummary}, {methodNumber, field::settlementAccountNumber}, {methodName, field::settlementAccountName}}) {
        if (value.isEmpty()) {
            platform::MsgBox(QStringLiteral("没有填写") + FieldCaption(session_.data(), QString::fromLatin1(code)));
            return;
        }
    }
    // Short of the remaining due in its own direction: a payable is negative.
    const bool fallsShort = !isFullySettled(amount, remaining) && (remaining < 0 ? amount > remaining : amount < remaining);
    // With -50 remaining, a payment of -30 falls short because -30 > -50. Cancel leaves before the
    // posting, so nothing is written.
    if (fallsShort && platform::MsgBox(shortfallQuestion(), platform::vbOKCancel) == platform::vbCancel) return;
    if (cheque.isEmpty()) cheque = QStringLiteral("\r");
    if (remark.isEmpty()) remark = QStringLiteral("\r");
    std::optional<double> rate;
    // A payment equal to the remaining due needs no rate, since the base totals already hold its
    // value.
    if (amount != remaining) runDatabaseStep(posting::kFailureTag, [&] { rate = currencyRate(db_, currency_); });
    // The trip through amountText gives the posted value the same rounding as a displayed amount.
    amountBase_ = checks::Val(amountText(basePayment(amount, due, settled, dueBase_, settledBase_, rate)));

    SettlementPayment p;
    p.amount = amountBase_;
    p.summary = summary;
    p.methodNumber = methodNumber;
    p.methodName = methodName;
    p.cheque = cheque;
    p.remark = remark;
    p.taskKey = session_.currentTaskKey();
    p.user = session_.data().state().userName;
    p.date = runtime::Date();
    QList<qint32> ticked;
    for (const Item& item : items_) {
        if (item.ticked) ticked << item.nos;
    }
    const SettlementOutcome outcome = postSettlement(session_.data(), db_, p, ticked);
    // The ticked rows show what the posting found and left, also where another station had
    // settled them since the list was read.
    const int settledColumn = columnOf(field::amountSettled);
    const int markColumn = columnOf(field::settled);
    QList<ChangedMeanwhile> meanwhile;
    for (const SettledRow& r : outcome.rows) {
        for (Item& item : items_) {
            if (item.nos != r.nos) continue;
            if (settledColumn >= 0) {
                // Must run before the cell is overwritten, as the cell still holds what the user
                // saw. If it shows 20 but the posting found 50 of 100 settled, the row is reported
                // with 50 settled and 50 open.
                if (!isFullySettled(r.settledBefore, checks::Val(item.cells[settledColumn])))
                    meanwhile << ChangedMeanwhile{r.document, r.settledBefore, r.due - r.settledBefore};
                item.cells[settledColumn] = amountText(r.settled);
            }
            if (markColumn >= 0) item.cells[markColumn] = r.full ? QStringLiteral("是") : QStringLiteral("否");
            // Set even when no mark column is displayed; recomputeTotals() below relies on it to
            // untick the row.
            item.settledInFull = r.full;
        }
    }
    // The payment is spent: emptied before the totals are recomputed, so that it is not checked
    // again against what is left open.
    amount_.clear();
    settleInFull_ = false;
    recomputeTotals();
    // Cleared a second time because recomputeTotals() runs checkAmount(), which writes a formatted
    // amount back into the box.
    amount_.clear();
    if (session_.lineGridView().isPresent()) session_.lineGridView().reread();
    Q_EMIT changed();
    // A payment that booked nothing is no settlement: the user is told what was not booked, and
    // why, instead of being told that the settlement is done.
    if (!outcome.booked()) {
        platform::MsgBox(notBookedText(meanwhile, outcome.unbooked, true));
        return;
    }
    // Part of the payment was booked: the unbooked rest is reported first, then the settlement is
    // still confirmed as done.
    if (outcome.unbooked != 0) platform::MsgBox(notBookedText(meanwhile, outcome.unbooked, false));
    platform::MsgBox(kSettleDone);
}

void SettlementDialogModel::print() {
    if (!settledOnce_) platform::MsgBox(kNothingToPrint);
}

}  // namespace biz::accounts
