#pragma once
// What start-up shows after a good log-in while no main window has registered itself in
// shellHooks().showWorkspace: a plain window with the operation log of the run, a new log-in and
// the exit. It follows the same rules as the main window: it unloads the splash, its close box
// runs the exit routine with its question, and the exit unloads it.

namespace biz {

void showStandInWorkspace();

}  // namespace biz
