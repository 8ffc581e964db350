#pragma once
// The program's start and the change of user: the steps of start-up and of the exit shown in
// their windows (the splash, the login dialog) around the logic in app/startup.h and app/exit.h.

namespace biz {

class Session;
namespace tools {
class ServerConsoleWindow;
}

// What the program sets on its application before Main: the name the per-user settings are kept
// under, Chinese for Qt's own texts and the widgets' locale, no quitting when the last window
// closes (the program ends through its exit routine, never because a window happened to close),
// and, on the session, the program's shell routines and the on-screen popup of menus.
void PrepareApplication(Session& session);

// The program's entry point: program folder, database passwords, one copy per workstation, the
// lock database Only.mdb, the other databases, splash, upgrade, log-in, the after-login steps
// and the display pane's window state. Returns with a user logged in; any refusal ends the
// program on the way.
void Main(Session& session);

// The server console of a station that runs it in place of the main window (nullptr otherwise),
// and its unloading as the end of the process does it.
tools::ServerConsoleWindow* serverConsole(Session& session);
void unloadServerConsole(Session& session);

}  // namespace biz
