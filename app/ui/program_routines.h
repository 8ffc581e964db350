#pragma once
// The program's own implementations of what start-up, log-in, the exit and the main window ask of
// the windows around them: they reach the main window, the display pane, the function panel, the
// reader and the dialogs of this build. A window that is not loaded (before the log-in, after the
// exit) is passed over by them.

namespace biz {

class Session;

class MainWindowRoutines;
class ShellRoutines;

ShellRoutines& programShellRoutines(Session& session);
MainWindowRoutines& programMainWindowRoutines(Session& session);

}  // namespace biz
