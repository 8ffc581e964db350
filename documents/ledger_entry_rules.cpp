#include "documents/ledger_entry_rules.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/doc_db.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"

namespace biz {

namespace {

using runtime::Currency;
using checks::Val;

QString captionOf(const char* code) { return FieldCaption(QString::fromLatin1(code)); }

void refuse(PropertyBar& bar, const QString& message) {
    platform::Beep();
    bar.setMessage(message);
}

// The balance the book stands at before a new entry: its last entry's, or its opening one.
double lastBalance(const QString& book) {
    dao::Database& db = *businessDatabase();
    auto entries = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2_All Where T148 = ? Order By T144"), dao::dbOpenSnapshot, 0,
                                    {book});
    if (!entries->Eof()) {
        entries->MoveLast();
        return entries->Value(QStringLiteral("T149")).toDouble();
    }
    auto books = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenSnapshot, 0, {book});
    return books->Value(QStringLiteral("T154")).toDouble();
}

}  // namespace

double NextLedgerBalance(const QString& book, double debit, double credit) {
    Currency balance = Currency::fromDouble(lastBalance(book));
    balance.scaled += Currency::fromDouble(debit).scaled - Currency::fromDouble(credit).scaled;
    return balance.toDouble();
}

bool CheckAccountSide(PropertyBar& bar, const QString& sideCode, const QString& accountNumber) {
    auto account = businessDatabase()->OpenRecordset(QStringLiteral("Select * From Zhang4Ben3 Where Index=?"), dao::dbOpenSnapshot, 0,
                                                   {accountNumber});
    if (account->Eof()) {
        platform::Beep();
        return false;
    }
    const bool debit = sideCode.compare(QStringLiteral("T146"), Qt::CaseInsensitive) == 0;
    if (account->Value(QStringLiteral("T86")).displayText() == FieldCaption(sideCode)) return true;
    refuse(bar, QStringLiteral("科目：") + account->Value(QStringLiteral("Name")).displayText() + QStringLiteral("只允许填写") +
                    captionOf(debit ? "T147" : "T146") + QStringLiteral("或者您没有定义借贷方向。"));
    return false;
}

bool CheckLedgerEntry(PropertyBar& bar, LineGridState& grid) {
    const PropertyValues& rows = bar.values();
    const QString debitCaption = captionOf("T146"), creditCaption = captionOf("T147");
    const QString debit = rows.lastValue(debitCaption), credit = rows.lastValue(creditCaption);
    const QString book = rows.lastValue(captionOf("T148"));
    const bool debitZero = runtime::Trim(debit) == QStringLiteral("0");
    if (debitZero && runtime::Trim(credit) == QStringLiteral("0")) {
        refuse(bar, debitCaption + QStringLiteral("与") + creditCaption + QStringLiteral(" 不能同时为0"));
        return false;
    }
    if (Val(debit) != 0 && Val(credit) != 0) {
        refuse(bar, debitCaption + QStringLiteral("与") + creditCaption + QStringLiteral(" 不能同时填写"));
        return false;
    }
    double balance = 0;
    if (bar.optionChecked(0)) {
        balance = debitZero ? NextLedgerBalance(book, 0, Val(credit)) : NextLedgerBalance(book, Val(debit), 0);
    } else if (bar.optionChecked(1)) {
        const dao::AdoRecordset* entry = grid.data().Recordset();
        balance = entry->Value(QStringLiteral("T149")).toDouble() - entry->Value(QStringLiteral("T146")).toDouble() +
                  entry->Value(QStringLiteral("T147")).toDouble() + Val(rows.value(debitCaption)) - Val(rows.value(creditCaption));
    } else {
        return true;
    }
    bar.values().setValue(captionOf("T149"), checks::NumberText(balance));
    return true;
}

}  // namespace biz
