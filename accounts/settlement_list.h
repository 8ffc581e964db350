#pragma once
// ShowSettlementList: the settlement journal (Jie2Suan4_Menu) in the line grid, selected by the
// property bar's conditions, the show option and the order. Its statement is a pure function of
// those; the values are bound, never spliced. The listing it made last is kept and announced, so
// that the settlement dialog lists the same rows and an open dialog takes a new listing up.

#include "dao/dao.h"
#include "runtime/variant.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace biz {
class WorkspaceSession;
}

namespace biz::accounts {

// The bar's conditions, as typed; blanks around a value do not count, a blank value sets none.
struct SettlementConditions {
    QString document;    // T47
    QString department;  // T21
    QString staff;       // T37
    QString trader;      // T24
    QString goods;       // T5
};

// A statement with its values bound to its "?" in order.
struct BoundStatement {
    QString sql;
    QList<runtime::Variant> parameters;
    bool operator==(const BoundStatement&) const = default;
};

// The list's statement: "SELECT <fields> FROM Jie2Suan4_Menu  Where <conditions> <show> Order by
// <field> asc". "显示" lists every row, any other show option only the rows not settled in full.
// An order that is none of the seven lists nothing. Field codes of the setting that are not plain
// names are left out.
BoundStatement settlementListStatement(const QString& displayedFields, const SettlementConditions& conditions,
                                       const QString& show, const QString& order);

// The statement as the text a bound grid takes: each value put in quotes (quotes doubled).
QString statementText(const BoundStatement& statement);

// The listing shown last in this session, announced when it changes.
class SettlementListing : public QObject {
    Q_OBJECT
public:
    const std::optional<BoundStatement>& statement() const { return statement_; }
    void set(const BoundStatement& statement) {
        statement_ = statement;
        Q_EMIT listed();
    }
    void clear() { statement_.reset(); }

Q_SIGNALS:
    void listed();

private:
    std::optional<BoundStatement> statement_;
};

// ShowSettlementList: marks the rows settled in full (to four decimals), lists the rows the bar
// selects in the line grid, and clears every row's pending settlement (T120 0, T121 blank). Without
// a displayed-field setting of the current kind only the marking is done. One transaction; a busy
// database is retried, any other error shows "Menu.bjfadel   " and its number and ends the program.
void ShowSettlementList(WorkspaceSession& session, dao::Database& db, SettlementListing& listing);

// The rows of the listing as the settlement dialog lists them; no rows without a listing.
std::unique_ptr<dao::Recordset> openListing(dao::Database& db, const SettlementListing& listing);

}  // namespace biz::accounts
