#include "accounts/book_properties.h"

#include "accounts/ledger.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/posting_kit.h"
#include "platform/platform.h"
#include "runtime/functions.h"

namespace biz::accounts {

namespace {

using runtime::Variant;

QString textIn(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v); }
QString trimmed(const QString& text) { return runtime::Trim(text); }

void say(const QString& text, const QString& mode) { platform::MsgBox(text, platform::vbOKOnly | platform::vbInformation, mode); }

}  // namespace

BookForm newBookForm() {
    const QString blank = QStringLiteral(" ");
    return BookForm{QString(), blank, blank, blank, blank, QStringLiteral("0"), blank};
}

BookForm loadBook(dao::Database& db, const QString& name, bool* found) {
    BookForm form;
    if (found) *found = false;
    runDatabaseStep(posting::kFailureTag, [&] {
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenSnapshot, 0, {name});
        if (rs->Eof()) return;
        if (found) *found = true;
        form.handler = textIn(rs->Value(QStringLiteral("T151")));
        form.handlerSecond = textIn(rs->Value(QStringLiteral("T152")));
        form.leaderNote = textIn(rs->Value(QStringLiteral("T153")));
        form.bookNote = textIn(rs->Value(QStringLiteral("T96")));
        const Variant opening = rs->Value(QStringLiteral("T154"));
        form.openingBalance = opening.isNull() ? QString() : checks::NumberText(opening.toDouble());
        form.name = textIn(rs->Value(QStringLiteral("T148")));
        form.side = textIn(rs->Value(QStringLiteral("T86")));
    });
    return form;
}

QString openingBalanceText(const QString& text) { return checks::NumberText(checks::Val(text)); }

QStringList bookSides(const DataSession& data) {
    return {FieldCaption(data, QStringLiteral("T146")), FieldCaption(data, QStringLiteral("T147")), QStringLiteral(" ")};
}

BookSaved saveBook(const DataSession& data, dao::Database& db, const BookForm& form, const QString& mode) {
    const QString name = trimmed(form.name);
    if (name.isEmpty()) {
        say(QStringLiteral("在加入新帐簿时发生以下错误：帐簿名称不可为空值。"), mode);
        return BookSaved::Refused;
    }
    // The side is one readers can tell: a caption of the two amount fields, or none.
    const QString side = form.side.isEmpty() ? QStringLiteral(" ") : form.side;
    if (!bookSides(data).contains(side) && !trimmed(side).isEmpty()) {
        say(QStringLiteral("借贷方向只能是“") + FieldCaption(data, QStringLiteral("T146")) + QStringLiteral("”、“") +
                FieldCaption(data, QStringLiteral("T147")) + QStringLiteral("”或者空白。"),
            mode);
        return BookSaved::Refused;
    }
    BookSaved saved = BookSaved::Refused;
    runDatabaseStep(posting::kFailureTag, [&] {
        saved = BookSaved::Refused;
        dao::Transaction transaction(db);
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Zhang4Bu2 Where T148 = ?"), dao::dbOpenDynaset, dao::dbDenyWrite, {name});
        const bool exists = !rs->Eof();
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
        rs->SetValue(QStringLiteral("T151"), Variant(trimmed(form.handler)));
        rs->SetValue(QStringLiteral("T152"), Variant(trimmed(form.handlerSecond) + QStringLiteral(" ")));
        rs->SetValue(QStringLiteral("T153"), Variant(trimmed(form.leaderNote)));
        rs->SetValue(QStringLiteral("T96"), Variant(trimmed(form.bookNote)));
        rs->SetValue(QStringLiteral("T154"), Variant(checks::Val(trimmed(form.openingBalance))));
        rs->SetValue(QStringLiteral("T148"), Variant(name));
        rs->SetValue(QStringLiteral("T86"), Variant(side));
        rs->Update();
        rs->Close();
        if (exists) recomputeBalancesIn(db, name);
        transaction.commit();
        saved = exists ? BookSaved::Changed : BookSaved::Created;
    });
    return saved;
}

}  // namespace biz::accounts
