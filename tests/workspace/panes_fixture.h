#pragma once
// The workspace with its main window: open databases, a fresh MainWindow with its six panes per
// test (reachable through testsupport::session().app().mainWindow(), testsupport::session().documents().propertyBarPane(), testsupport::session().documents().lineGridPane()) on the case's
// fresh session, with the recording doubles of the shell and the main window's routines, no task
// current.

#include "app/dispatch.h"
#include "app/ui/main_window.h"
#include "app/ui/program_routines.h"
#include "app/ui/workspace_wiring.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/ui/line_grid_pane.h"
#include "documents/line_grid.h"
#include "documents/ui/property_bar_widgets.h"
#include "platform/ui/flexgrid.h"
#include "queries/ui/display_pane.h"
#include "tests/support/fresh_session.h"
#include "tests/support/property_rows.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/recording_shell.h"
#include "tests/workspace/workspace_fixture.h"
#include "workspace/display.h"
#include "workspace/property_table.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace workspacetest {

// A control's own Enabled (what the program set), whatever the state of the window around it.
inline bool controlEnabled(const QWidget* control) {
    return control && !control->testAttribute(Qt::WA_ForceDisabled);
}

class PanesTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::session().data().state().userNumber = QStringLiteral("9001");
        testsupport::useRecordingMainWindowRoutines();
        testsupport::useRecordingShell();
        openWindow();
    }

    void TearDown() override {
        closeWindow();
        setTask(QString());
        WorkspaceTest::TearDown();
    }

    // A new main window, shown in its normal state, with no seam filled but the panes' own.
    void openWindow() {
        window = new biz::MainWindow(testsupport::session());
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 800);
        window->show();
        settle();
    }

    // The window goes, and the bar's state with it, as at the end of a run.
    void closeWindow() {
        delete window;
        window = nullptr;
        settle();
        testsupport::session().workspace().propertyBar().reset();
    }

    // Closes every database and opens them again, as a restart of the program does.
    void reopenDatabases() {
        for (const auto& [name, db] : testsupport::session().data().state().databases.asKeyValueRange()) db->Close();
        testsupport::session().data().state().databases.clear();
        ASSERT_TRUE(testsupport::session().data().OpenDatabases());
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    static biz::PropertyBarPane& bar() { return *testsupport::session().documents().propertyBarPane(); }
    static platform::FlexGrid& barGrid() { return *testsupport::session().documents().propertyBarPane()->probe().grid; }
    // The property bar's state, which the pane shows.
    static biz::PropertyBar& barState() { return testsupport::session().workspace().propertyBar(); }
    static biz::PropertyValues& barRows() { return testsupport::session().workspace().propertyBar().values(); }

    // The property bar's lines as "caption=value", top first.
    static QStringList barLines() { return testsupport::barLines(); }
    static void setBarLines(const QList<std::pair<QString, QString>>& lines) { testsupport::setBarLines(lines); }

    // A fresh property-layout table for the current task.
    static void makeLayoutTable() { biz::ResetPropertyTable(*testsupport::session().data().tempDatabase(), testsupport::session().workspace().currentTaskKey()); }

    // Rows of the current task's layout table with one NoS, "Index=OpenFang1Shi4", in stored order.
    QStringList stateRows(const QString& nos) {
        QStringList rows;
        for (const QStringList& row :
             queryRows(tempDb(), QStringLiteral("Select Index, OpenFang1Shi4 From [%1] Where NoS = '%2'").arg(testsupport::session().workspace().currentTaskKey(), nos)))
            rows << row[0] + QLatin1Char('=') + row[1];
        return rows;
    }

    biz::MainWindow* window = nullptr;
};

}  // namespace workspacetest

using workspacetest::PanesTest;
