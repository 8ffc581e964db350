#include "documents/settlement_from_bar.h"

#include "dao/adodata.h"
#include "dao/dao.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/add_submit.h"
#include "documents/doc_db.h"
#include "documents/doc_values.h"
#include "documents/document_session.h"
#include "documents/edited_line.h"
#include "documents/settled_amounts.h"
#include "platform/platform.h"
#include "runtime/datetime.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"
#include "workspace/task_kinds.h"
#include "workspace/task_model.h"

namespace biz {

namespace {

using runtime::Variant;

// The bar's value of the first row captioned like the field code.
struct BarReader {
    const DataSession& data;
    const PropertyValues& rows;
    QString text(const char* code) const { return rows.value(Variant(FieldCaption(data, QString::fromLatin1(code)))); }
    double number(const char* code) const { return runtime::Val(Variant(text(code))); }
};
double numberIn(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// A journal row as another settlement of it left it: what is settled, what is still open.
struct Meanwhile {
    double settled = 0, open = 0;
};

// What the bar posts.
struct Settlement {
    double settledBefore = 0, amount = 0;
    QString flag, text, cheque, field126, account, remark;
};

Settlement fromBar(const BarReader& bar) {
    Settlement s;
    s.settledBefore = bar.number(field::amountSettled);
    s.amount = bar.number(field::settlementAmount);
    s.flag = bar.text(field::settled);
    s.text = bar.text(field::settlementSummary);
    s.cheque = bar.text(field::chequeNumber);
    s.field126 = bar.text(field::settlementAccountNumber);
    s.account = bar.text(field::settlementAccountName);
    s.remark = bar.text(field::remark);
    return s;
}

// The book of that name, made when there is none; its opening balance.
double bookOpening(dao::Database& db, const QString& book) {
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenDynaset, dao::dbDenyWrite, {book});
    if (!rs->Eof()) {
        const double opening = numberIn(rs->Value(field::openingBalance));
        rs->Close();
        return opening;
    }
    rs->AddNew();
    rs->SetValue(field::bookHandler, Variant(QStringLiteral(" ")));
    rs->SetValue(field::bookHandlerSecond, Variant(QStringLiteral(" ")));
    rs->SetValue(field::leaderInstructions, Variant(QStringLiteral(" ")));
    rs->SetValue(field::remark, Variant(QStringLiteral("系统自动生成的帐簿")));
    rs->SetValue(field::openingBalance, Variant(0.0));
    rs->SetValue(field::bookName, Variant(book));
    rs->SetValue(field::accountSide, Variant(QStringLiteral(" ")));
    rs->Update();
    rs->Close();
    return 0;
}

// The entry of the settlement in the journal row's book.
void addEntry(const DataSession& data, dao::Database& db, const Settlement& s, const QString& book, const QString& side, const QString& document) {
    const double opening = bookOpening(db, book);
    // Numbered after the book's highest entry (the newest of equal numbers), whose balance it
    // carries on, as every entry appended to a book is.
    auto last = db.OpenRecordset(
        QStringLiteral("Select Top 1 T144, T149 From Zhang4Bu2_All Where T148 = ? Order By T144 Desc, NoS Desc"),
        dao::dbOpenSnapshot, 0, {book});
    qint32 count = 0;
    double balance = opening;
    if (!last->Eof()) {
        count = qint32(numberIn(last->Value(field::bookEntryOrder)));
        balance = numberIn(last->Value(field::runningBalance));
    }
    last->Close();
    auto entries = db.OpenRecordset(QStringLiteral("Zhang4Bu2_All"), dao::dbOpenDynaset, dao::dbAppendOnly);
    double debit = 0, credit = 0;
    const bool isDebit = side == FieldCaption(data, field::debitAmount);
    const bool isCredit = !isDebit && side == FieldCaption(data, field::creditAmount);
    if (isDebit) debit = s.amount;
    if (isCredit) credit = s.amount;

    entries->AddNew();
    entries->SetValue(field::bookEntryOrder, Variant::longValue(count + 1));
    entries->SetValue(field::entryDate, runtime::Date());
    if (isDebit || isCredit) {
        entries->SetValue(field::debitAmount, Variant(debit));
        entries->SetValue(field::creditAmount, Variant(credit));
    }
    entries->SetValue(field::runningBalance, Variant(balance + debit - credit));
    entries->SetValue(field::bookName, Variant(book));
    entries->SetValue(field::accountName, Variant(s.account));
    entries->SetValue(field::remark, Variant(s.text + QStringLiteral(" 支票号：") + s.cheque));
    entries->SetValue(field::accountNumber, Variant(s.field126));
    entries->SetValue(field::entryVoucherNumber, Variant(document));
    entries->Update();
    entries->Close();
}

void addSettlementRow(dao::Database& db, const AppState& state, const QString& taskKey, const Settlement& s, qint32 nos) {
    auto rs = db.OpenRecordset(QStringLiteral("Select * from Jie2Suan4_All"), dao::dbOpenDynaset, dao::dbDenyWrite);
    rs->AddNew();
    rs->SetValue(field::settlementNumber, Variant(taskKey));
    rs->SetValue(field::documentDate, runtime::Date());
    rs->SetValue(field::settlementAmount, Variant(s.amount));
    rs->SetValue(field::settled, Variant(s.flag));
    rs->SetValue(field::settlementAccountNumber, Variant(s.field126));
    rs->SetValue(field::settlementAccountName, Variant(s.account));
    rs->SetValue(field::chequeNumber, Variant(s.cheque));
    rs->SetValue(field::settlementSummary, Variant(s.text));
    rs->SetValue(field::staffName, Variant(state.userName));
    rs->SetValue(field::remark, Variant(s.remark));
    rs->SetValue(QStringLiteral("JSM_NoS"), Variant::longValue(nos));
    rs->Update();
    rs->Close();
}

// The settled flags of the journal by the one rule; rows whose flags already hold are passed.
void updateFlags(dao::Database& db) {
    db.Execute(QStringLiteral("Update Jie2Suan4_Menu set VisibleS = 1,T121 = '是' Where ") + fullySettledCondition() +
                   QStringLiteral(" And (VisibleS Is Null Or VisibleS <> 1 Or T121 Is Null Or T121 <> '是')"),
               dao::dbFailOnError);
    db.Execute(QStringLiteral("Update Jie2Suan4_Menu set VisibleS = 0,T121 = '否' Where ") + notFullySettledCondition() +
                   QStringLiteral(" And (VisibleS Is Null Or VisibleS <> 0 Or T121 Is Null Or T121 <> '否')"),
               dao::dbFailOnError);
}

// More than the row still has open: the settled amount would pass the amount due, either way
// from 0. Compared to 4 decimals, as a row counts as settled.
bool passesDue(double settled, double amount, double due) {
    if (isFullySettled(settled + amount, due)) return false;
    return amount > 0 ? settled + amount > due : settled + amount < due;
}

enum class Posted { Yes, RowGone, SettledMeanwhile };

// Posts the settlement against the journal row. The row is read under the transaction's write
// lock: a settlement of it posted since the bar was filled (at another station, or in another
// task here) counts, and the bar's amount is added to what the row holds now. When that one has
// left less open than the bar's amount, nothing is written.
Posted post(const DataSession& data, const QString& taskKey, const Settlement& s, qint32 nos, Meanwhile& meanwhile) {
    Posted posted = Posted::RowGone;
    runDatabaseStep(kAddSubmitErrorTag, [&] {
        posted = Posted::RowGone;
        dao::Database& db = *data.businessDatabase();
        dao::Transaction transaction(db);
        auto row = db.OpenRecordset(QStringLiteral("Select * From Jie2Suan4_Menu Where NoS = ") + QString::number(nos),
                                    dao::dbOpenDynaset, dao::dbDenyWrite);
        if (row->Eof()) return;
        const double settled = numberIn(row->Value(field::amountSettled));
        const double due = numberIn(row->Value(field::amountDue));
        if (!isFullySettled(settled, s.settledBefore) && passesDue(settled, s.amount, due)) {
            meanwhile = {settled, due - settled};
            posted = Posted::SettledMeanwhile;
            return;
        }
        posted = Posted::Yes;
        const QString book = runtime::CStr(row->Value(field::documentKind));
        const QString side = row->Value(field::accountSide).isNull() ? QString() : runtime::CStr(row->Value(field::accountSide));
        const QString document = row->Value(field::documentNumber).isNull() ? QString() : runtime::CStr(row->Value(field::documentNumber));
        addSettlementRow(db, data.state(), taskKey, s, nos);
        addEntry(data, db, s, book, side, document);
        // The pending amount stored on the row is replaced by what the bar posts.
        row->Edit();
        row->SetValue(field::amountSettled, Variant(settled + s.amount));
        row->SetValue(field::settlementAmount, Variant(0.0));
        row->SetValue(field::settled, Variant(s.flag));
        row->Update();
        row->Close();
        updateFlags(db);
        transaction.commit();
    });
    return posted;
}

}  // namespace

QString settledMeanwhileText(double settled, double open, double amount) {
    const auto n = [](double v) { return runtime::CStr(Variant(v)); };
    return QStringLiteral("这一行在此期间已另有结算：已结算 %1，还未结算 %2，不能再结算 %3。没有写入任何内容，请重新编辑这一行。")
        .arg(n(settled), n(open), n(amount));
}

void PostSettlementFromBar(DocumentSession& docs) {
    WorkspaceSession& workspace = docs.workspace();
    PropertyBar& bar = workspace.propertyBar();
    // On the settlement tab button 0 bears the kind's own name; on its other tabs it does not.
    if (bar.buttonCaption(0) != taskKind(TaskKindId::Settlement).name) return;
    if (!CheckPropertiesComplete(workspace)) return;
    const EditedLine* line = docs.editedLine().current();
    if (!line || line->nos.isNull() || line->nos.isEmpty()) {
        platform::Beep();
        bar.setMessage(kNoEditedLine);
        return;
    }
    const qint32 nos = qint32(runtime::CLng(line->nos));
    const Settlement settlement = fromBar(BarReader{docs.data(), bar.values()});
    Meanwhile meanwhile;
    const Posted posted = post(docs.data(), workspace.currentTaskKey(), settlement, nos, meanwhile);
    docs.editedLine().forget();
    if (posted == Posted::RowGone) {
        platform::Beep();
        bar.setMessage(kEditedLineGone);
        return;
    }
    dao::AdoData& data = workspace.lineGridState().data();
    if (posted == Posted::SettledMeanwhile) {
        // The grid shows the row as it is now; the bar keeps what was typed, to be loaded again.
        platform::Beep();
        bar.setMessage(settledMeanwhileText(meanwhile.settled, meanwhile.open, settlement.amount));
        runDatabaseStep(kAddSubmitErrorTag, [&] { data.Refresh(); });
        workspace.lineGridView().reread();
        return;
    }
    bar.values().setAllValues(QString());
    runDatabaseStep(kAddSubmitErrorTag, [&] { data.Refresh(); });
    workspace.lineGridView().reread();
}

}  // namespace biz
