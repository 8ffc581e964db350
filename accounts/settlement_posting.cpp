#include "accounts/settlement_posting.h"

#include "accounts/ledger.h"
#include "accounts/settlement_amounts.h"
#include "data/databases.h"
#include "data/field_dictionary.h"
#include "documents/check_numbers.h"
#include "documents/posting_kit.h"
#include "documents/settled_amounts.h"
#include "runtime/functions.h"

namespace biz::accounts {

namespace {

using runtime::Variant;

double numberIn(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }
QString textIn(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : runtime::CStr(v); }

}  // namespace

QString shortfallQuestion() {
    return QStringLiteral("您所提供的‘结算金额’不够支付勾对的单据中的‘实际应结金额’，如果\r\n"
                          "您同意系统‘按照金额自动勾对’，请按确定，否者请安取消结束结算动作。");
}

std::optional<double> currencyRate(dao::Database& db, const QString& currency) {
    auto rs = db.OpenRecordset(QStringLiteral("Select Shape From SysIniS Where [Index] = '货币' And Name = ?"), dao::dbOpenSnapshot,
                               0, {currency});
    if (rs->Eof()) return std::nullopt;
    return checks::Val(textIn(rs->Value(QStringLiteral("Shape"))));
}

std::vector<SettledRow> postSettlementIn(dao::Database& db, const SettlementPayment& p, const QList<qint32>& ticked) {
    const QString debitSide = FieldCaption(QStringLiteral("T146"));
    const QString creditSide = FieldCaption(QStringLiteral("T147"));
    std::vector<SettledRow> result;
    double rest = p.amount;
    for (const qint32 nos : ticked) {
        auto row = db.OpenRecordset(QStringLiteral("Select * From Jie2Suan4_Menu Where NoS = ?"), dao::dbOpenDynaset, dao::dbDenyWrite,
                                    {Variant::longValue(nos)});
        if (row->Eof()) continue;
        const double due = numberIn(row->Value(QStringLiteral("T118")));
        const double settled = numberIn(row->Value(QStringLiteral("T119")));
        const Share share = distribute(rest, due - settled);
        rest = share.rest;
        const QString mark = share.full ? QStringLiteral("是") : QStringLiteral("否");
        const QString kind = textIn(row->Value(QStringLiteral("T123")));
        const QString side = textIn(row->Value(QStringLiteral("T86")));
        const QString document = textIn(row->Value(QStringLiteral("T47")));
        row->Edit();
        row->SetValue(QStringLiteral("T119"), Variant(settled + share.share));
        row->SetValue(QStringLiteral("T121"), Variant(mark));
        row->Update();
        row->Close();
        result.push_back({nos, share.share, settled + share.share, share.full});

        auto all = db.OpenRecordset(QStringLiteral("Jie2Suan4_All"), dao::dbOpenDynaset, dao::dbAppendOnly);
        all->AddNew();
        all->SetValue(QStringLiteral("T117"), Variant(p.taskKey));
        all->SetValue(QStringLiteral("T49"), p.date);
        all->SetValue(QStringLiteral("T120"), Variant(share.share));
        all->SetValue(QStringLiteral("T121"), Variant(mark));
        all->SetValue(QStringLiteral("T126"), Variant(p.methodNumber));
        all->SetValue(QStringLiteral("T127"), Variant(p.methodName));
        all->SetValue(QStringLiteral("T125"), Variant(p.cheque));
        all->SetValue(QStringLiteral("T124"), Variant(p.summary));
        all->SetValue(QStringLiteral("T37"), Variant(p.user));
        all->SetValue(QStringLiteral("T96"), Variant(p.remark));
        all->SetValue(QStringLiteral("JSM_NoS"), Variant::longValue(nos));
        all->Update();
        all->Close();

        LedgerEntry entry;
        entry.book = kind;
        entry.date = p.date;
        if (side == debitSide) {
            entry.debit = share.share;
            entry.credit = 0.0;
        } else if (side == creditSide) {
            entry.debit = 0.0;
            entry.credit = share.share;
        }
        entry.accountName = p.methodName;
        entry.accountNumber = p.methodNumber;
        entry.remark = kind + QStringLiteral(" 支票号：") + p.cheque;
        entry.number = document;
        appendLedgerEntry(db, entry);
    }
    // A pending amount is what a dialog or the bar had in hand, never a settlement: it is cleared,
    // and every row marked by the one settled rule.
    db.Execute(QStringLiteral("Update Jie2Suan4_Menu set T120 = 0 Where T120 Is Null Or T120 <> 0"), dao::dbFailOnError);
    db.Execute(QStringLiteral("Update Jie2Suan4_Menu set VisibleS = 1,T121 = '是' Where ") + fullySettledCondition(), dao::dbFailOnError);
    db.Execute(QStringLiteral("Update Jie2Suan4_Menu set VisibleS = 0,T121 = '否' Where ") + notFullySettledCondition(),
               dao::dbFailOnError);
    return result;
}

std::vector<SettledRow> postSettlement(dao::Database& db, const SettlementPayment& payment, const QList<qint32>& ticked) {
    std::vector<SettledRow> result;
    runDatabaseStep(posting::kFailureTag, [&] {
        dao::Transaction transaction(db);
        result = postSettlementIn(db, payment, ticked);
        transaction.commit();
    });
    return result;
}

}  // namespace biz::accounts
