#pragma once
// The chart of the query view: the rows of the visible grid's statement grouped by the field of the
// horizontal axis, the field of the vertical axis summed per group, the groups in the order their
// value first occurs. One pass over the rows; a group is found by its value, not by a walk over the
// groups made so far.

#include "runtime/variant.h"

#include <QList>
#include <QString>

namespace dao {
class Database;
}

namespace biz {

struct ChartGroup {
    runtime::Variant label;
    double sum = 0;
};

// The groups of `source` on `db` by the column `groupField`, summing `sumField`. A grouping value
// 0 or an empty text is a group like any other; a Null value to sum adds nothing. No rows, or a
// blank field or source: no group. Errors of the engine go to the caller.
QList<ChartGroup> chartGroups(dao::Database& db, const QString& source, const QString& groupField,
                              const QString& sumField);

}  // namespace biz
