#pragma once
// The main window over a program folder whose databases are open and whose administrator is
// logged in: a fresh MainWindow per test (its six panes in their docks), the shell's and the main
// window's routines the tests' recording doubles, the options window unloaded afterwards.

#include "app/ui/main_window.h"
#include "tests/support/fresh_session.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/recording_shell.h"
#include "tests/support/shell_fixture.h"
#include "tools/ui/options_dialog.h"

#include <QApplication>
#include <QDockWidget>
#include <memory>

class MainWindowTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        routines = &testsupport::useRecordingMainWindowRoutines();
        shell = &testsupport::useRecordingShell();
        logInAsAdministrator();
        window = new biz::MainWindow(testsupport::session());
    }

    void TearDown() override {
        delete window;
        window = nullptr;
        testsupport::useRecordingMainWindowRoutines();
        biz::OptionsDialog::unload(testsupport::session().tools());
        testsupport::session().workspace().clearCurrentTask();
        testsupport::session().data().state().autoSaveCount = 0;
        ShellTest::TearDown();
    }

    // Shows the window in its normal state and lets the layout settle.
    void showNormal() {
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 800);
        window->show();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    void setTask(const QString& kind, const QString& key) {
        testsupport::session().workspace().setCurrentTask({biz::taskKindId(kind), key});
    }

    biz::MainWindow* window = nullptr;
    // The windows around the main window, recording.
    testsupport::RecordingShell* shell = nullptr;
    testsupport::RecordingMainWindowRoutines* routines = nullptr;
};
