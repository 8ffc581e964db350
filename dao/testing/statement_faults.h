#pragma once
// What a test makes the statements of a session do: the switch the engine reads before each
// statement executed, recordset opened or row written (DaoSession::statementHook). Lets tests
// drive the callers' busy-retry loops and stop a sequence of writes at every one of its steps.

#include "dao/dao_session.h"

#include <QList>
#include <QString>
#include <functional>

namespace dao::testing {

// The next statement executed or row written anywhere fails once with this error number (3008,
// 3262, 3260, ...), and so do the `times` - 1 after it.
void failNextStatement(DaoSession& session, int number, int times = 1);
// The next statements fail once each with these numbers, in this order (replacing what is
// pending); a 0 lets its statement go through, so that a failure can come in the middle of a
// sequence.
void failNextStatements(DaoSession& session, const QList<int>& numbers);
// Counts the statements from now on, as the failures above count them (every statement executed,
// recordset opened or row written, in any database). At the n-th one (1: the next) `action` runs
// just before that statement; it may throw (a DaoError fails that statement) or end the process.
// n <= 0 only counts. Replaces the action and count pending. With `fileName`, only the statements
// on databases of that file name (such as "DataVOV.mdb", compared without regard to case) count.
void atStatement(DaoSession& session, int n, std::function<void()> action, const QString& fileName = QString());
// The statements counted since the last atStatement.
int statementsCounted(DaoSession& session);

}  // namespace dao::testing
