#pragma once
// BuildSettlementList: the settlement work list (Jie2Suan4_Menu) brought up to date from the
// posted documents of ten kinds not yet taken over (header flag Jie2Suan4 = 0). One table of
// passes says for each kind where its rows come from (per line or per document), its amount by
// tax kind, its side and its base quantity; one document loop and one row writer serve them all.
//
// The whole build is one transaction: a document's rows, its mark and (counter retail) its
// cash-book entry are written together or not at all, as is everything else the build writes,
// and two stations building at once list each document once (the second waits for the first's
// write lock, then finds its headers marked). A document's rows are all formed before the first
// is written, so one that cannot be formed needs nothing undone.
//
// A header whose number still names a working table is a document still open at some station: it
// stays at 0 until a build after its posting. A document whose rows cannot be formed (a unit
// formula that does not evaluate, a tax kind that is neither of the two, assembly figures that are
// no numbers) stays at 0 as well; the build goes on and names such documents at its end.

#include "dao/dao.h"
#include "schema/field_codes.h"
#include "workspace/task_kind_id.h"
#include "workspace/task_kinds.h"

#include <QString>
#include <QStringList>

namespace biz {
class DataSession;
}

namespace biz::accounts {

// Where a value of a row comes from.
enum class From { Header, Line };

// How a pass chooses the side T86.
enum class SideRule {
    Debit,               // always the caption of T146
    Credit,              // always the caption of T147
    CreditWhenNegative,  // T147's caption when the side field is below 0, else T146's
};

// How a pass takes the discount percent (T52) into its amounts.
enum class Discount { None, Header, Line };

// One pass of the build.
struct SettlementPass {
    TaskKindId kind = TaskKindId::None;
    QString kindText;       // T123; empty: the kind's name
    bool perLine = true;    // one row per line; otherwise one row per document
    // Per-line passes.
    From trader = From::Header;
    From taxKind = From::Header;
    QString quantityField;  // the line's quantity: T99 (in base units) and the amount
    QString vatPrice;       // the price of a "增值税" line
    QString plainPrice;     // the price of a "非增值税" line
    double sign = 1;
    Discount discount = Discount::None;
    QString staffField = field::staffName;  // the header's field for T37
    SideRule side = SideRule::Debit;
    QString sideField;      // the line's field CreditWhenNegative looks at
    // Counter retail: the amount is the line's T14 without its sign, settled at once and hidden,
    // no tax kind, a fixed trader text, and the document booked into the cash book.
    bool settledAtOnce = false;
    QString traderText;     // a fixed text for T24 and T31 (kinds without a trader)
};

// The ten passes in the order they run.
const QList<SettlementPass>& settlementPasses();

struct BuildOutcome {
    int documents = 0;           // documents taken over
    int rows = 0;                // work-list rows appended
    QStringList unformable;      // documents left at 0 because their rows cannot be formed
    QStringList open;            // documents left at 0 because they are still open
};

// The text naming the documents whose rows could not be formed; empty when there are none.
QString unformableText(const QStringList& numbers);

// The build with its error handling: a busy database shows "数据库被占用，稍候请按确定重新尝试。"
// and the build runs again after OK; any other error shows "Menu.bjfadel   " and its number and
// ends the program, nothing of the build written. Documents whose rows cannot be formed are named
// in one message at the end. The sides are the captions of T146 and T147 in the dictionary of
// `data`; the documents and the list are those of `db`.
BuildOutcome BuildSettlementList(const DataSession& data, dao::Database& db);

// The build inside the caller's transaction, without error handling or message.
BuildOutcome buildSettlementListIn(const DataSession& data, dao::Database& db);

// The book of the counter-retail cash entries is named after the kind, and this is its account.
inline QString cashBook() { return kindName(TaskKindId::CounterRetail); }
inline const QString kCashAccount = QStringLiteral("现金");

}  // namespace biz::accounts
