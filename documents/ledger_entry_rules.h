#pragma once
// The rules of one account-book entry on the property bar, shared by the account-book field
// check and the account books: an account is booked only on its own side, and an entry carries
// exactly one non-zero side, whose running balance is then shown in the bar. Both work on the
// bar's state, the dictionary and the business database of the data part they are handed and
// need no window; neither writes to the database.

#include <QString>

namespace dao {
class Database;
}

namespace biz {

class DataSession;
class LineGridState;
class PropertyBar;

// CheckAccountSide: true when the account numbered `accountNumber` (Zhang4Ben3.Index) is booked
// on the side `sideCode` ("T146" debit, "T147" credit), that is when its T86 is the dictionary
// caption of that code. An account of the other side, or of no side: a beep and
// "科目：<Name>只允许填写<caption of the other side>或者您没有定义借贷方向。" in the bar's message
// line, false. An account number the chart lacks: a beep, false, the message line as it was.
bool CheckAccountSide(const DataSession& data, PropertyBar& bar, const QString& sideCode, const QString& accountNumber);

// CheckLedgerEntry: reads the debit (T146), credit (T147) and book (T148) rows, the last row of
// each caption. Both "0": a beep and "<借方>与<贷方> 不能同时为0"; both non-zero: a beep and
// "<借方>与<贷方> 不能同时填写"; false either way. Otherwise the entry's running balance goes into
// the T149 row and the answer is true:
// - 新建: from the balance of the book's last entry by T144 (the book's opening balance T154 when
//   it has none) plus the debit, or minus the credit when the debit is "0", counted in Currency
//   (four decimals, each figure rounded first);
// - 编辑: from the current entry of the line grid (`grid`), its balance with its own debit and credit replaced
//   by the bar's (the first rows of the two captions).
// A book that has neither entries nor a row of its own, and an edit without a current entry,
// raise the database's error.
bool CheckLedgerEntry(const DataSession& data, PropertyBar& bar, LineGridState& grid);

// The running balance of a new last entry of `book`: the balance of its last entry by T144 (its
// opening balance T154 when it has none) plus `debit` less `credit`, in Currency as above. A book
// with neither entries nor a row raises the database's error.
double NextLedgerBalance(dao::Database& business, const QString& book, double debit, double credit);

}  // namespace biz
