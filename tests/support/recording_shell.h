#pragma once
// The shell as a test sees it: every call recorded by name, in order, with what a test's stand-in
// window does on a call; the display pane's state and the main window's caption as the test sets
// them. Installed fresh by the fixtures, it is also the workspace that is not there: a test of
// logic that leaves or resets the workspace goes on without one.

#include "workspace/shell_routines.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace testsupport {

class RecordingShell : public biz::ShellRoutines {
public:
    // "workspace", "pane <state>", "exit caption", "leave", "close", "reset", "reader",
    // "keyboard", "unload"; a test may add its own lines between them.
    QStringList calls;
    // What a call does after it is recorded, by its name ("pane" for every state).
    QHash<QString, std::function<void()>> actions;
    // What displayPaneWindowState answers (nullopt: no display pane) and mainWindowCaption.
    std::optional<int> paneState;
    QString caption;

    void showWorkspace() override { record(QStringLiteral("workspace")); }
    void applyDisplayPaneState(double state) override {
        calls << QStringLiteral("pane %1").arg(state);
        run(QStringLiteral("pane"));
    }
    std::optional<int> displayPaneWindowState() const override { return paneState; }
    void updateExitCaption() override { record(QStringLiteral("exit caption")); }
    QString mainWindowCaption() const override { return caption; }
    void leaveCurrentTask() override { record(QStringLiteral("leave")); }
    void closeCurrentTask() override { record(QStringLiteral("close")); }
    void resetWorkspace() override { record(QStringLiteral("reset")); }
    void startStopReader() override { record(QStringLiteral("reader")); }
    void stopKeyboardHook() override { record(QStringLiteral("keyboard")); }
    void unloadMainWindow() override { record(QStringLiteral("unload")); }

private:
    void record(const QString& call) {
        calls << call;
        run(call);
    }
    void run(const QString& call) {
        if (const auto it = actions.constFind(call); it != actions.constEnd() && *it) (*it)();
    }
};

// The one double of the test binary, as the last case left it.
inline RecordingShell& recordingShell() {
    static RecordingShell shell;
    return shell;
}

// Empties the double and hands it over: the fixtures call it before and after each case.
inline RecordingShell& installRecordingShell() {
    RecordingShell& shell = recordingShell();
    shell.calls.clear();
    shell.actions.clear();
    shell.paneState.reset();
    shell.caption.clear();
    biz::installShellRoutines(&shell);
    return shell;
}

}  // namespace testsupport
