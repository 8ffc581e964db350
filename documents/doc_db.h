#pragma once
// What the document routines share about the databases: texts compared as the database compares
// them, error numbers. The databases themselves, busy errors and the one way of running a step
// that handles its own errors are in data/databases.h.

#include "dao/dao.h"

#include <QString>

namespace biz::docdb {

// A text as the database compares it (letter case and trailing blanks do not count): equal keys
// for texts the database finds equal, for lookups done in memory.
QString textKey(const QString& text);

// The error number of a database or runtime error, 0 for anything else.
int errorNumber(const std::exception& e);

}  // namespace biz::docdb
