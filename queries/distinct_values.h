#pragma once
// The distinct values one field takes in the selected rows of a table, for a list the user picks
// from (the import and export wizard lists the account-book names this way).

#include <QString>
#include <QStringList>

namespace biz {

class DataSession;

// ListDistinctValues: the values of `field` in the rows of `table` that meet `condition` (SQL
// without "Where", given by the caller's code, never typed by a user), in the rows' order, each
// trimmed and listed once: a later value equal to an earlier one after trimming (exactly, letter
// case counting) is dropped, and blank or Null values are left out. A value that cannot be read
// counts as blank. `databaseFile` is a name requireDatabase takes; the table and field are names.
QStringList ListDistinctValues(const DataSession& data, const QString& databaseFile, const QString& table,
                               const QString& condition, const QString& field);

}  // namespace biz
