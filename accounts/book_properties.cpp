/*
 * Loads an account book's row into the dialog's form and writes the checked form back, as a new
 * row or over the existing one. The row is found by book name in Zhang4Bu2, both when loading and
 * when saving. saveBook tests the name and the side before it touches the database, and the other
 * boxes inside the transaction, where it already knows whether the book exists. A changed book has
 * its running balances recomputed in the same transaction, so that its opening balance and its
 * entries change together.
 */
#include "accounts/book_properties.h"

#include "accounts/ledger.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/posting_kit.h"
#include "platform/platform.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

namespace biz::accounts {

namespace {

using runtime::Variant;

// Null and empty values become an empty text before CStr sees them.
QString textIn(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v); }
QString trimmed(const QString& text) { return runtime::Trim(text); }

void say(const QString& text, const QString& mode) { platform::MsgBox(text, platform::vbOKOnly | platform::vbInformation, mode); }

}  // namespace

BookForm newBookForm() {
    const QString blank = QStringLiteral(" ");
    // The values follow the order of BookForm's members. The single blanks count as not filled in,
    // because saveBook trims before it tests: handler, leader note and book note must be typed
    // over.
    return BookForm{QString(), blank, blank, blank, blank, QStringLiteral("0"), blank};
}

BookForm loadBook(dao::Database& db, const QString& name, bool* found) {
    BookForm form;
    if (found) *found = false;
    runDatabaseStep(posting::kFailureTag, [&] {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenSnapshot, 0, {name});
        if (rs->Eof()) return;
        if (found) *found = true;
        form.handler = textIn(rs->Value(field::bookHandler));
        form.handlerSecond = textIn(rs->Value(field::bookHandlerSecond));
        form.leaderNote = textIn(rs->Value(field::leaderInstructions));
        form.bookNote = textIn(rs->Value(field::remark));
        const Variant opening = rs->Value(field::openingBalance);
        // A Null balance leaves the box empty, while a stored 0 goes through NumberText like other
        // numbers.
        form.openingBalance = opening.isNull() ? QString() : checks::NumberText(opening.toDouble());
        form.name = textIn(rs->Value(field::bookName));
        form.side = textIn(rs->Value(field::accountSide));
    });
    return form;
}

QString openingBalanceText(const QString& text) { return checks::NumberText(checks::Val(text)); }

QStringList bookSides(const DataSession& data) {
    return {FieldCaption(data, field::debitAmount), FieldCaption(data, field::creditAmount), QStringLiteral(" ")};
}

BookSaved saveBook(const DataSession& data, dao::Database& db, const BookForm& form, const QString& mode) {
    // The trimmed name serves both the lookup and the stored value, so blanks typed around a name
    // do not make a second book.
    const QString name = trimmed(form.name);
    if (name.isEmpty()) {
        say(QStringLiteral("在加入新帐簿时发生以下错误：帐簿名称不可为空值。"), mode);
        return BookSaved::Refused;
    }
    // The side is one readers can tell: a caption of the two amount fields, or none.
    const QString side = form.side.isEmpty() ? QStringLiteral(" ") : form.side;
    // The trimmed test also lets through a side of several blanks, which the list, holding one
    // blank, does not contain.
    if (!bookSides(data).contains(side) && !trimmed(side).isEmpty()) {
        say(QStringLiteral("借贷方向只能是“") + FieldCaption(data, field::debitAmount) + QStringLiteral("”、“") +
                FieldCaption(data, field::creditAmount) + QStringLiteral("”或者空白。"),
            mode);
        return BookSaved::Refused;
    }
    BookSaved saved = BookSaved::Refused;
    runDatabaseStep(posting::kFailureTag, [&] {
        // The step can run again after a busy database, so each attempt starts from Refused.
        saved = BookSaved::Refused;
        dao::Transaction transaction(db);
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenDynaset, dao::dbDenyWrite, {name});
        const bool exists = !rs->Eof();
        // In the change mode a name without a row is not refused: it goes on to AddNew and comes
        // back as Created.
        if (exists && mode != kChangeBookMode) {
            say(QStringLiteral("在加入新帐簿时发生以下错误：帐簿名称已经存在。"), mode);
            return;
        }
        const QString prefix = exists ? QStringLiteral("在修改帐簿资料时发生以下错误：") : QStringLiteral("在加入新帐簿时发生以下错误：");
        if (trimmed(form.handler).isEmpty()) {
            say(prefix + QStringLiteral("没有填入经办人。"), mode);
            return;
        }
        if (trimmed(form.leaderNote).isEmpty()) {
            say(prefix + QStringLiteral("没有填入领导批注。"), mode);
            return;
        }
        if (trimmed(form.bookNote).isEmpty()) {
            say(prefix + QStringLiteral("没有填入备书。"), mode);
            return;
        }
        if (exists) rs->Edit();
        else rs->AddNew();
        rs->SetValue(field::bookHandler, Variant(trimmed(form.handler)));
        // The second handler is optional. The added blank keeps the stored text from being empty:
        // an empty box is stored as one blank.
        rs->SetValue(field::bookHandlerSecond, Variant(trimmed(form.handlerSecond) + QStringLiteral(" ")));
        rs->SetValue(field::leaderInstructions, Variant(trimmed(form.leaderNote)));
        rs->SetValue(field::remark, Variant(trimmed(form.bookNote)));
        rs->SetValue(field::openingBalance, Variant(checks::Val(trimmed(form.openingBalance))));
        rs->SetValue(field::bookName, Variant(name));
        rs->SetValue(field::accountSide, Variant(side));
        rs->Update();
        rs->Close();
        // This must follow Update, since the recomputation reads the opening balance back from the
        // book row. It is the variant without its own transaction, as one is already open here.
        if (exists) recomputeBalancesIn(db, name);
        transaction.commit();
        // Set only after the commit, so the caller does not hear of a save that was not completed.
        saved = exists ? BookSaved::Changed : BookSaved::Created;
    });
    return saved;
}

}  // namespace biz::accounts
