#pragma once
// The Jet functions and the text rule in a business database on a server.

#include <QStringList>

namespace dao::detail {

// The statements that make them, each to be run in order in one transaction of an empty database.
QStringList serverFunctionDefinitions();

}  // namespace dao::detail
