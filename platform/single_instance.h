#pragma once
// One running copy of the program per name of a lock (the start-up names it by the program folder)
// and user of the workstation.

#include <QString>

namespace platform {

// Takes the lock called `name` for this process; false when another running process holds it.
// A lock left behind by a process that died is taken over. Taking a lock this process already
// holds succeeds. The lock is held until releaseSingleInstance or the end of the process.
bool acquireSingleInstance(const QString& name);
void releaseSingleInstance(const QString& name);
// Where the lock file of `name` lives: the user's runtime folder.
QString singleInstanceLockPath(const QString& name);

}  // namespace platform
