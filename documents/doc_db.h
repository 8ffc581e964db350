#pragma once
// What the document routines share about the databases: the business database as they reach it,
// the busy errors and the one way they handle errors of their steps.

#include "dao/dao.h"

#include <QString>
#include <functional>

namespace biz::docdb {

// The business database (GetDatabase(".\DataVOV.mdb")); 91 when it is not open.
dao::Database& business();
// The settings database SysNC.mdb; 91 when it is not open.
dao::Database& settings();

inline const QString kBusyMessage = QStringLiteral("数据库被占用，稍候请按确定重新尝试。");
inline bool isBusy(int number) { return number == 3008 || number == 3262; }

// A text as the database compares it (letter case and trailing blanks do not count): equal keys
// for texts the database finds equal, for lookups done in memory.
QString textKey(const QString& text);

// The error number of a database or runtime error, 0 for anything else.
int errorNumber(const std::exception& e);

// Runs one step of a routine. A busy error shows kBusyMessage (OK only) and runs the step again;
// any other database or runtime error shows `tag` followed by its number (OK only) and ends the
// program. Other exceptions pass.
void runStep(const QString& tag, const std::function<void()>& step);

}  // namespace biz::docdb
