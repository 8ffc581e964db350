#pragma once
// What start-up, log-in, the exit and the task routines ask of the windows built around them: the
// main window, the display pane, the function panel's dispatcher and the reader. The program
// sets its implementation on the session before Main (PrepareApplication); tests set a double.

#include <QString>
#include <optional>

namespace biz {

class ShellRoutines {
public:
    virtual ~ShellRoutines() = default;

    // The first steps after a good log-in: load the main window (which positions itself, places
    // the panes, restores the open tasks and unloads the splash) and the display pane, make the
    // start banner visible and prepare it.
    virtual void showWorkspace() = 0;

    // The display pane's window state read at start-up from 系统参数/导航 (its numeric value):
    // the home-tab frame's tag, the pane's window state and, for 2, the navigation tab.
    virtual void applyDisplayPaneState(double state) = 0;
    // The display pane's window state (0 normal, 1 minimised, 2 maximised) that the exit stores;
    // nullopt when there is no display pane.
    virtual std::optional<int> displayPaneWindowState() const = 0;

    // The main window's caption (title of the message of a failed new log-in).
    virtual QString mainWindowCaption() const = 0;

    // Leaves the current task through the function panel's dispatcher with index 0: state saved,
    // a master-data task closed, an open document kept or discarded.
    virtual void leaveCurrentTask() = 0;
    // Closes the task that is still current after leaving it (CloseCurrentTask); a close that
    // fails ends the program.
    virtual void closeCurrentTask() = 0;
    // Rebuilds the workspace for no task (ResetWorkspace).
    virtual void resetWorkspace() = 0;

    // Puts the reader into the state the current task kind needs (StartStopReader).
    virtual void startStopReader() = 0;
    // Sets and releases the keyboard hook of the reader (StartKeyboardHook, StopKeyboardHook).
    virtual void startKeyboardHook() = 0;
    virtual void stopKeyboardHook() = 0;
    // Unloads the hidden common-dialog window and the main window with its panes.
    virtual void unloadMainWindow() = 0;
};

}  // namespace biz
