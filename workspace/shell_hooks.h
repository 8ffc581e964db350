#pragma once
// Seams between start-up, log-in and exit and the windows built around them: the main window,
// the display pane, the function panel's dispatcher, the reader and the staff dialogs. Each of
// those fills its hook when it exists; an empty hook means the window is not there, and the
// caller goes on without it.

#include <QString>
#include <functional>
#include <optional>

namespace biz {

struct ShellHooks {
    // The first steps after a good log-in: load the main window (which positions itself, places
    // the panes, restores the open tasks and unloads the splash) and the display pane, make the
    // start banner visible and prepare it. Empty: start-up shows its own stand-in window.
    std::function<void()> showWorkspace;

    // The display pane's window state read at start-up from 系统参数/导航 (its numeric value):
    // the home-tab frame's tag, the pane's window state and, for 2, the navigation tab.
    std::function<void(double state)> applyDisplayPaneState;
    // The display pane's window state (0 normal, 1 minimised, 2 maximised) that the exit stores;
    // nullopt when there is no display pane.
    std::function<std::optional<int>()> displayPaneWindowState;

    // The main window's exit label (UpdateExitCaption).
    std::function<void()> updateExitCaption;
    // The main window's caption (title of the message of a failed new log-in).
    std::function<QString()> mainWindowCaption;

    // Leaves the current task through the function panel's dispatcher with index 0: state saved,
    // a master-data task closed, an open document kept or discarded.
    std::function<void()> leaveCurrentTask;
    // Closes the task that is still current after leaving it (CloseCurrentTask).
    std::function<void()> closeCurrentTask;
    // Rebuilds the workspace for no task (ResetWorkspace).
    std::function<void()> resetWorkspace;

    // Puts the reader into the state the current task kind needs (StartStopReader).
    std::function<void()> startStopReader;
    // Releases the keyboard hook of the reader (StopKeyboardHook).
    std::function<void()> stopKeyboardHook;
    // Unloads the hidden common-dialog window and the main window with its panes.
    std::function<void()> unloadMainWindow;
};

ShellHooks& shellHooks();
// Empties every hook (tests).
void resetShellHooks();

}  // namespace biz
