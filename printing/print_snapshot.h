#pragma once
// The snapshot of a grid that a report computed row by row (the attendance reports), kept for its
// printout: the table PrintTempTable, one text column per grid column named by the header row,
// one record per further row holding the cells as shown ("95.00%" stays text).
//
// The snapshot lies in this station's work database (Temp.mdb of its program folder, which only
// this running program opens), not in the business database that every station shares: a save on
// another station never replaces the snapshot this one is about to print. Each save here replaces
// the previous one whole.

#include "printing/print_preparation.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace biz {

class DataSession;

// Replaces the snapshot with `grid` (its first row the header texts). A header text that is
// empty or that another column repeats (names compare without regard to case) cannot name a
// column: a message says so, the previous snapshot stays and the result is false. Database
// errors are shown in a message too (false).
bool SaveGridToPrintTable(const DataSession& data, const QList<QStringList>& grid);

}  // namespace biz
