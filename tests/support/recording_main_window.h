#pragma once
// The main window's routines as a test sees them: every call recorded by name, in order, with
// what a test's stand-in does on a call, and the menu's windows that the test says are there
// (none unless it says so). Set fresh on the case's session by the fixtures that build a main
// window.

#include "tests/support/call_recorder.h"
#include "tests/support/fresh_session.h"
#include "workspace/main_window_view.h"

#include <QSet>

namespace testsupport {

// The calls: "layout", "save layout", "save state", "reader settings", "banner", "tag <state>"
// (its action is "tag"), "navigation tab", "focus panel", and "show <window>" with the window's
// name below.
class RecordingMainWindowRoutines : public biz::MainWindowRoutines, public CallRecorder {
public:
    // The menu's windows that are there.
    QSet<biz::MenuWindow> windows;

    static QString name(biz::MenuWindow window) {
        switch (window) {
        case biz::MenuWindow::StaffManager: return QStringLiteral("staff");
        case biz::MenuWindow::ReportLayout: return QStringLiteral("report");
        case biz::MenuWindow::CurrencyDialog: return QStringLiteral("currency");
        case biz::MenuWindow::RepairDialog: return QStringLiteral("repair");
        case biz::MenuWindow::Options: return QStringLiteral("options");
        case biz::MenuWindow::ImportExport: return QStringLiteral("import export");
        }
        return QString();
    }

    void applyTaskLayout() override { record(QStringLiteral("layout")); }
    void saveTaskLayout() override { record(QStringLiteral("save layout")); }
    void saveTaskState() override { record(QStringLiteral("save state")); }
    void readReaderSettings() override { record(QStringLiteral("reader settings")); }
    void showStartBanner() override { record(QStringLiteral("banner")); }
    void setDisplayPaneStateTag(const QString& state) override {
        record(QStringLiteral("tag"), QStringLiteral("tag ") + state);
    }
    void selectNavigationTab() override { record(QStringLiteral("navigation tab")); }
    void focusFunctionPanel() override { record(QStringLiteral("focus panel")); }
    bool hasWindow(biz::MenuWindow window) const override { return windows.contains(window); }
    void showWindow(biz::MenuWindow window) override { record(QStringLiteral("show ") + name(window)); }

    void clear() {
        clearRecorder();
        windows.clear();
    }
};

// The one double of the test binary, as the last case left it.
inline RecordingMainWindowRoutines& recordingMainWindowRoutines() {
    static RecordingMainWindowRoutines routines;
    return routines;
}

// Empties the double and sets it on the case's session: the fixtures call it before each case.
inline RecordingMainWindowRoutines& useRecordingMainWindowRoutines() {
    RecordingMainWindowRoutines& routines = recordingMainWindowRoutines();
    routines.clear();
    session().workspace().setMainWindowRoutines(&routines);
    return routines;
}

}  // namespace testsupport
