#pragma once
// The main window put into the program: the routines its panes reach set on the session before
// its load, the window loaded and shown, and all of it taken back again at the exit.

namespace biz {

class MainWindow;
class MainWindowRoutines;
class Session;

// Loads the main window (its Form_Load), shows it and sets on the session the routines its panes
// reach; the loaded one when it exists. The window's menu items are enabled by the windows
// `routines` offer, so they are set before the window is built.
MainWindow* LoadMainWindow(Session& session, MainWindowRoutines& routines);
// Unloads the main window with its panes, as the exit does: mainWindow() is empty at once, the
// window itself is deleted once control is back in the event loop (or as the program ends).
void UnloadMainWindow(Session& session);

}  // namespace biz
