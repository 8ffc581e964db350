#pragma once
// The shell as a test sees it: every call recorded by name, in order, with what a test's stand-in
// window does on a call; the display pane's state and the main window's caption as the test sets
// them. Set fresh on the case's session by the fixtures, it is also the workspace that is not there: a test of
// logic that leaves or resets the workspace goes on without one.

#include "tests/support/call_recorder.h"
#include "tests/support/fresh_session.h"
#include "workspace/shell_routines.h"

namespace testsupport {

// The calls: "workspace", "pane <state>" (its action is "pane"), "leave", "close", "reset", "reader", "keyboard on", "keyboard", "unload".
class RecordingShell : public biz::ShellRoutines, public CallRecorder {
public:
    // What displayPaneWindowState answers (nullopt: no display pane) and mainWindowCaption.
    std::optional<int> paneState;
    QString caption;

    void showWorkspace() override { record(QStringLiteral("workspace")); }
    void applyDisplayPaneState(double state) override {
        record(QStringLiteral("pane"), QStringLiteral("pane %1").arg(state));
    }
    std::optional<int> displayPaneWindowState() const override { return paneState; }
    QString mainWindowCaption() const override { return caption; }
    void leaveCurrentTask() override { record(QStringLiteral("leave")); }
    void closeCurrentTask() override { record(QStringLiteral("close")); }
    void resetWorkspace() override { record(QStringLiteral("reset")); }
    void startStopReader() override { record(QStringLiteral("reader")); }
    void startKeyboardHook() override { record(QStringLiteral("keyboard on")); }
    void stopKeyboardHook() override { record(QStringLiteral("keyboard")); }
    void unloadMainWindow() override { record(QStringLiteral("unload")); }

    void clear() {
        clearRecorder();
        paneState.reset();
        caption.clear();
    }
};

// The one double of the test binary, as the last case left it.
inline RecordingShell& recordingShell() {
    static RecordingShell shell;
    return shell;
}

// Empties the double and sets it on the case's session: the fixtures call it before each case.
inline RecordingShell& useRecordingShell() {
    RecordingShell& shell = recordingShell();
    shell.clear();
    session().workspace().setShellRoutines(&shell);
    return shell;
}

}  // namespace testsupport
