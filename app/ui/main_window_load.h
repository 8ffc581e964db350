#pragma once
// The main window put into the program: the seams its panes reach filled before its load, the
// window loaded and shown, and all of it taken back again at the exit.

namespace biz {

class MainWindow;
class MainWindowRoutines;

// Loads the main window (its Form_Load), shows it and fills the shell's hooks it answers; the
// loaded one when it exists. The window's menu items are enabled by the windows `routines` offer,
// so they are handed over before the window is built.
MainWindow* LoadMainWindow(MainWindowRoutines& routines);
// Unloads the main window with its panes, as the exit does: mainWindow() is empty at once, the
// window itself is deleted once control is back in the event loop (or as the program ends).
void UnloadMainWindow();

}  // namespace biz
