#include "workspace/shell_routines.h"

#include <QtGlobal>

namespace biz {

namespace {
ShellRoutines* g_routines = nullptr;
}

void installShellRoutines(ShellRoutines* routines) { g_routines = routines; }

bool shellRoutinesInstalled() { return g_routines != nullptr; }

ShellRoutines& shellRoutines() {
    if (!g_routines) qFatal("the shell's routines (ShellRoutines) were not handed over");
    return *g_routines;
}

}  // namespace biz
