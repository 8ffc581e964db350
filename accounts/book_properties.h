#pragma once
// The account book's opening data, as the book dialog edits them: a new book, or the opening
// data of an existing one changed. The checks and the write are here; the dialog shows the form
// and hands the task bar's part (the new book listed and chosen, the book shown) to its host.

#include "dao/dao.h"

#include <QString>
#include <QStringList>

namespace biz {
class DataSession;
}

namespace biz::accounts {

inline const QString kNewBookMode = QStringLiteral("新帐簿");
inline const QString kChangeBookMode = QStringLiteral("修改帐簿初期数据");

// The boxes of the dialog, as typed.
struct BookForm {
    QString name;           // T148
    QString handler;        // T151
    QString handlerSecond;  // T152
    QString leaderNote;     // T153
    QString bookNote;       // T96
    QString openingBalance; // T154
    QString side;           // T86
};

// The form of a new book as the dialog opens it.
BookForm newBookForm();
// The book of that name, as the dialog shows it; nothing found: `found` false and the form empty.
BookForm loadBook(dao::Database& db, const QString& name, bool* found = nullptr);

// The opening balance box after any box lost the focus: the number its text begins with.
QString openingBalanceText(const QString& text);

// The sides a book may have: the captions of T146 and T147 in the dictionary of `data`, or a blank
// for none.
QStringList bookSides(const DataSession& data);

enum class BookSaved { Refused, Changed, Created };

// 确定: the checks (each refusal a message under the mode text, nothing written), then the book
// changed (only in the change mode) and its balances recomputed from the new opening balance, or
// a new book added; one transaction. A busy database is retried after the user's OK; any other
// error shows "Menu.bjfadel   " and its number and ends the program, nothing written.
// The sides are those of `data` (bookSides).
BookSaved saveBook(const DataSession& data, dao::Database& db, const BookForm& form, const QString& mode);

// What the book dialog hands to the account-book task around it.
class BookDialogHost {
public:
    virtual ~BookDialogHost() = default;
    // A new book: its name on the property bar's book row, listed in the task bar and chosen.
    virtual void bookAdded(const QString& name) = 0;
    // The task bar's click on its current book (the book shown, recomputed, in the line grid).
    virtual void showCurrentBook() = 0;
};

}  // namespace biz::accounts
