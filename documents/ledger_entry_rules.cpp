/*
 * Decides whether the figures on the property bar may stand as an account-book entry, and works
 * out the running balance shown with them. Bar rows are found by caption, so field codes go
 * through the dictionary first. A new entry builds on the book's last stored balance, while an
 * edited one adjusts the balance of the grid's current record.
 */
#include "documents/ledger_entry_rules.h"

#include "dao/dao.h"
#include "data/data_session.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/doc_db.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"
#include "workspace/line_grid_state.h"
#include "workspace/property_bar.h"

namespace biz {

namespace {

using runtime::Currency;
using checks::Val;

QString captionOf(const DataSession& data, const char* code) { return FieldCaption(data, QString::fromLatin1(code)); }

void refuse(PropertyBar& bar, const QString& message) {
    platform::Beep();
    bar.setMessage(message);
}

// The balance the book stands at before a new entry: its last entry's, or its opening one.
double lastBalance(dao::Database& db, const QString& book) {
    // The order by T144 is what makes MoveLast land on the book's latest entry; without it the row
    // reached would be arbitrary.
    auto entries = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2_All Where T148 = ? Order By T144"), dao::dbOpenSnapshot, 0,
                                    {book});
    if (!entries->Eof()) {
        entries->MoveLast();
        return entries->Value(field::runningBalance).toDouble();
    }
    auto books = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenSnapshot, 0, {book});
    return books->Value(field::openingBalance).toDouble();
}

}  // namespace

double NextLedgerBalance(dao::Database& business, const QString& book, double debit, double credit) {
    Currency balance = Currency::fromDouble(lastBalance(business, book));
    // Adding and subtracting the scaled integers keeps binary fractions from piling up: 100.10
    // less a credit of 30.05 is 1001000 - 300500 = 700500, which is 70.05.
    balance.scaled += Currency::fromDouble(debit).scaled - Currency::fromDouble(credit).scaled;
    return balance.toDouble();
}

bool CheckAccountSide(const DataSession& data, PropertyBar& bar, const QString& sideCode, const QString& accountNumber) {
    auto account = data.businessDatabase()->OpenRecordset(QStringLiteral("Select * From Zhang4Ben3 Where Index=?"), dao::dbOpenSnapshot, 0,
                                                   {accountNumber});
    if (account->Eof()) {
        platform::Beep();
        return false;
    }
    // Only the wording of the refusal depends on this: it names the opposite side, and any code
    // other than the debit one counts as credit.
    const bool debit = sideCode.compare(field::debitAmount, Qt::CaseInsensitive) == 0;
    // The account stores its side as caption text, so it is compared with the caption of the code,
    // not with the code itself.
    if (account->Value(field::accountSide).displayText() == FieldCaption(data, sideCode)) return true;
    refuse(bar, QStringLiteral("科目：") + account->Value(QStringLiteral("Name")).displayText() + QStringLiteral("只允许填写") +
                    captionOf(data, debit ? field::creditAmount : field::debitAmount) + QStringLiteral("或者您没有定义借贷方向。"));
    return false;
}

bool CheckLedgerEntry(const DataSession& data, PropertyBar& bar, LineGridState& grid) {
    const PropertyValues& rows = bar.values();
    const QString debitCaption = captionOf(data, field::debitAmount), creditCaption = captionOf(data, field::creditAmount);
    const QString debit = rows.lastValue(debitCaption), credit = rows.lastValue(creditCaption);
    const QString book = rows.lastValue(captionOf(data, field::bookName));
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
        balance = debitZero ? NextLedgerBalance(*data.businessDatabase(), book, 0, Val(credit))
                           : NextLedgerBalance(*data.businessDatabase(), book, Val(debit), 0);
    } else if (bar.optionChecked(1)) {
        const dao::AdoRecordset* entry = grid.data().Recordset();
        // Takes the entry's old effect out, then puts the bar's in: a balance of 500 with debit
        // 100, changed to credit 30, gives 500 - 100 + 0 + 0 - 30 = 370.
        balance = entry->Value(field::runningBalance).toDouble() - entry->Value(field::debitAmount).toDouble() +
                  entry->Value(field::creditAmount).toDouble() + Val(rows.value(debitCaption)) - Val(rows.value(creditCaption));
    } else {
        // With neither option checked the entry passes, and the balance row stays as it was.
        return true;
    }
    bar.values().setValue(captionOf(data, field::runningBalance), checks::NumberText(balance));
    return true;
}

}  // namespace biz
