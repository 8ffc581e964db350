#include "documents/account_book_checks.h"

#include "documents/check_numbers.h"

#include "dao/dao.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/doc_db.h"
#include "documents/document_session.h"
#include "documents/field_check_steps.h"
#include "documents/ledger_entry_rules.h"
#include "runtime/functions.h"
#include "schema/field_codes.h"

namespace biz {

namespace {

QString captionOf(const FieldCheckCall& c, const char* code) { return FieldCaption(c.data(), QString::fromLatin1(code)); }

// The value of the last row with the caption into `value`.
void findInto(FieldCheckCall& c, const QString& caption, QString& value) {
    QString asked = caption;
    c.rows().find(asked, value, c.scratch.CheckCol, c.scratch.CheckRow);
}

void uniqueEntryNumber(FieldCheckCall& c) {
    CheckScratch& s = c.scratch;
    findInto(c, captionOf(c, field::entryVoucherNumber), s.CheckValue1);
    findInto(c, captionOf(c, field::bookName), s.CheckValue2);
    auto entries = c.data().businessDatabase()->OpenRecordset(QStringLiteral("Select * From Zhang4Bu2_All Where T156 = ? And T148 = ?"),
                                                   dao::dbOpenSnapshot, 0, {s.CheckValue1, s.CheckValue2});
    if (entries->Eof()) c.accept();
    else c.refuse(QStringLiteral("改凭证号数已经存在。"), true);
}

// The debit or the credit row. The other side is set to "0" for the entry rule; when the rule
// refuses (or fails), the other side gets back what it held, so that a credit typed before is
// not lost to a refused debit.
CheckStep amountRow(const char* ownCode, const char* otherCode) {
    return [own = QString::fromLatin1(ownCode), other = QString::fromLatin1(otherCode)](FieldCheckCall& c) {
        CheckScratch& s = c.scratch;
        findInto(c, captionOf(c, field::accountNumber), s.CheckValue1);
        findInto(c, captionOf(c, field::accountName), s.CheckValue2);
        if (runtime::Trim(s.CheckValue1).isEmpty() || runtime::Trim(s.CheckValue2).isEmpty()) {
            c.refuse(QStringLiteral("请您先填写科目明细。"), true);
            return;
        }
        if (!CheckAccountSide(c.data(), c.bar, own, s.CheckValue1)) {
            c.verdict = CheckVerdict::Refused;
            return;
        }
        // An amount beyond a Double's range is no amount: the row gets back what it held.
        if (!checks::TypedNumber(c.value())) {
            c.verdict = CheckVerdict::Refused;
            return;
        }
        c.rewriteAsNumber();
        const QString otherCaption = FieldCaption(c.data(), other);
        s.CheckValue3 = c.rows().value(otherCaption);
        c.rows().setValue(otherCaption, QStringLiteral("0"));
        bool accepted = false;
        try {
            accepted = CheckLedgerEntry(c.data(), c.bar, c.docs.workspace().lineGridState());
        } catch (...) {
            c.rows().setValue(otherCaption, s.CheckValue3);
            throw;
        }
        if (accepted) {
            c.accept();
            return;
        }
        c.verdict = CheckVerdict::Refused;
        c.rows().setValue(otherCaption, s.CheckValue3);
    };
}

void transferTarget(FieldCheckCall& c) {
    c.listTest();
    if (c.refused()) {
        c.refuse(QStringLiteral("帐簿名称非法，请重新录入。"), true);
        return;
    }
    if (c.rows().value(captionOf(c, field::bookName)) == c.rows().value(captionOf(c, field::targetBook)))
        c.refuse(QStringLiteral("错误！不能转帐到自己，请选择其他帐簿。"), true);
}

}  // namespace

CheckChain accountBookChain() {
    CheckChain chain;
    chain << whenCaption(codeKey(field::entryVoucherNumber), uniqueEntryNumber) << whenCaption(codeKey(field::debitAmount), amountRow(field::debitAmount, field::creditAmount))
          << whenCaption(codeKey(field::creditAmount), amountRow(field::creditAmount, field::debitAmount)) << whenCaption(codeKey(field::remark), acceptOptionalRow)
          << whenCaption(codeKey(field::targetBook), transferTarget);
    return chain;
}

}  // namespace biz
