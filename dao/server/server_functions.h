#pragma once
// The dialect's functions, its text rule and its Like, as a PostgreSQL server holds them.

#include <QStringList>

namespace dao::detail {

// The statements that make them in a database, in order: run in one transaction, they make
// everything in an empty database, and run again they leave it as it is.
QStringList serverFunctionDefinitions();

}  // namespace dao::detail
