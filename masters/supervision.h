#pragma once
// The supervision of decoration projects: each contract of ZSGC is inspected again and again,
// and each inspection's failed items are recorded in JianLiJiLuDan_All (T196 the contract, T251
// the inspection's number, T250 the item's category, T138 its text). The overview tells how far a
// contract's supervision has come; the record sheet is what the supervisor takes to the next
// inspection.

#include "dao/dao.h"

#include <QList>
#include <QString>

namespace biz {
class DataSession;
}

namespace biz::masters {

inline const QString kRecurringFailures = QStringLiteral("历次复检不合格项目");
inline const QString kLastRecheckFailures = QStringLiteral("上次复检不合格项目");
inline const QString kFoundFailures = QStringLiteral("本次检验出的不合格项目");

struct ContractRow {
    QString date;  // T187 in the short date form
    QString number;  // T196
    QString customer;  // T197
};

// Every contract, in table order.
QList<ContractRow> supervisedContracts(dao::Database& business);

// The last inspection of a contract (0 when none) and the failed items it recorded per category.
struct InspectionCounts {
    int last = 0;
    int recurring = 0;
    int lastRecheck = 0;
    int found = 0;
};
InspectionCounts inspectionCounts(dao::Database& business, const QString& contract);

// The overview's sentence on a contract.
QString supervisionSummary(const QString& contract, const InspectionCounts& counts);

// The contract's details, one line per field (caption, "： ", value), joined by a carriage
// return; empty when the contract has no row.
QString contractDetails(const DataSession& data, const QString& contract);

// The record sheet of the next inspection. `sections` is how many of the three sections show
// (1 for a contract not yet inspected, 2 after one inspection, 3 after two or more).
struct SupervisionSheet {
    QString title;
    QString contractLines;
    QString sections[3];
    int shownSections = 1;
    QString signOff;
};
SupervisionSheet buildSupervisionSheet(const DataSession& data, const QString& contract, const QString& maker,
                                       const QString& dateLabel);

}  // namespace biz::masters
