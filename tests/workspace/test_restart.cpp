// A document task outlives the program: the main window loaded as the start-up loads it, 购进制单
// started from the function panel, a value typed into the property bar, the program left by its
// exit label keeping the document, the databases opened again and a new main window loaded; the
// same function press brings the task back with its panes, its bar values and its line.

#include "app/dispatch.h"
#include "app/ui/task_bar_pane.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_load.h"
#include "app/ui/program_routines.h"
#include "workspace/shell_routines.h"
#include "data/field_dictionary.h"
#include "data/upgrade.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/ui/line_grid_pane.h"
#include "documents/ui/property_editors.h"
#include "documents/line_grid.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/flexgrid.h"
#include "tests/support/fresh_session.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/recording_shell.h"
#include "tests/workspace/workspace_fixture.h"
#include "app/ui/workspace_wiring.h"
#include "workspace/display.h"
#include "workspace/starters_documents.h"
#include "workspace/task_kinds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

const QString kKind = QStringLiteral("购进制单");
const QString kKey = QStringLiteral("JHD00000001");

class RestartTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::useRecordingMainWindowRoutines();
        testsupport::useRecordingShell();
        biz::UpgradeDatabases(testsupport::session().data());
        logInWithRights(QStringLiteral("购进制单;"));
    }

    void TearDown() override {
        if (testsupport::session().app().mainWindow()) biz::UnloadMainWindow(testsupport::session());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        setTask(QString());
        testsupport::session().data().state().programExiting = 0;
        WorkspaceTest::TearDown();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    // The program's start after the log-in: the main window with its panes and routines, under
    // the program's own shell as the start-up sets it.
    static biz::MainWindow* start() {
        biz::Session& session = testsupport::session();
        session.workspace().setShellRoutines(&biz::programShellRoutines(session));
        biz::MainWindow* window = biz::LoadMainWindow(session, biz::programMainWindowRoutines(session));
        settle();
        return window;
    }

    static void pressFunction(int number) {
        biz::RunFunction(testsupport::session().app(), number);
        settle();
    }

    static platform::FlexGrid& barGrid() { return *testsupport::session().documents().propertyBarPane()->probe().grid; }

    static int barRow(const QString& code) {
        const QString caption = biz::FieldCaption(testsupport::session().data(), code);
        for (int r = 0; r < barGrid().Rows(); ++r)
            if (barGrid().TextMatrix(r, 0) == caption) return r;
        return -1;
    }

    static void key(QWidget* w, Qt::Key k, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &up);
    }

    // Types digits into a value cell of the bar as the user does: on the grid, into the text
    // editor that opens, committed with Enter.
    static void typeInto(int row, const QString& digits) {
        barGrid().SetCol(1);
        barGrid().SetRow(row);
        barGrid().setFocus();
        for (int i = 0; i < digits.size(); ++i) {
            QWidget* target = i == 0 ? static_cast<QWidget*>(&barGrid()) : testsupport::session().documents().propertyBarPane()->editCycle().probe().textEditor;
            key(target, Qt::Key(Qt::Key_0 + digits.at(i).digitValue()), digits.mid(i, 1));
        }
        key(testsupport::session().documents().propertyBarPane()->editCycle().probe().textEditor, Qt::Key_Return, QStringLiteral("\r"));
        settle();
    }

    // What the task holds in the databases, as one text.
    QString traces() {
        const biz::TaskKind* k = biz::findTaskKind(kKind);
        return QStringLiteral("listed %1, header %2, work %3, layout %4")
            .arg(count(sysDb(), QStringLiteral("Select * From WorkStatus Where KeyS = ?"), {kKey}))
            .arg(count(dataDb(), QStringLiteral("Select * From %1 Where %2 = ?").arg(k->headerTable, k->numberField), {kKey}))
            .arg(tableExists(dataDb(), kKey))
            .arg(tableExists(tempDb(), kKey));
    }

    // The six panes as "n:shown", and the places of the shown ones.
    static QString paneVisibility(biz::MainWindow& window) {
        QStringList panes;
        for (int n = 1; n <= 6; ++n) panes << QStringLiteral("%1:%2").arg(n).arg(window.paneVisible(n) ? 1 : 0);
        return panes.join(QLatin1Char(' '));
    }
};

TEST_F(RestartTest, ATaskKeptAtExitComesBackWithItsPanesAndValuesAfterARestart) {
    biz::MainWindow* window = start();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(biz::hasTaskStarter(testsupport::session().workspace(), biz::TaskKindId::PurchaseDocument)) << "the main window's load registers the starters";

    // Opening the task makes its working table, layout table, header row and list row.
    pressFunction(4);
    ASSERT_EQ(testsupport::session().workspace().currentKind().name, kKind);
    ASSERT_EQ(testsupport::session().workspace().currentTaskKey(), kKey);
    EXPECT_EQ(traces(), QStringLiteral("listed 1, header 1, work 1, layout 1"));
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().lastMessage().text.toStdString();

    // A value typed into the bar, and a line in the document, so that leaving asks to keep it.
    const int row = barRow(QStringLiteral("T70"));
    ASSERT_GE(row, 0);
    typeInto(row, QStringLiteral("12"));
    ASSERT_EQ(barGrid().TextMatrix(row, 1), QStringLiteral("12"));
    data(QStringLiteral("Insert Into [%1](T5,T10) Values('G01','螺丝钉')").arg(kKey));
    testsupport::session().documents().lineGridPane()->Command1_Click(0);
    settle();
    const QString panes = paneVisibility(*window);
    const QRect barPlace = window->paneGeometry(1);
    const QRect linesPlace = window->paneGeometry(5);

    // The exit label leaves the task (kept: No to the discard question), then exits the program.
    ui().answer(platform::vbNo);
    window->exitLabelClicked();
    settle();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("删除购进制单（JHD00000001）单据吗？")});
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    ASSERT_EQ(window->probe().exitLabel->text(), QStringLiteral("退出系统"));
    ui().clear();
    ui().answer(platform::vbOK);
    EXPECT_THROW(window->exitLabelClicked(), platform::ProgramEnded);
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("确认退出系统吗？")});
    EXPECT_EQ(testsupport::session().app().mainWindow(), nullptr) << "the exit unloads the main window";
    // The window itself goes once the exit has returned out of its handler.
    const QPointer<biz::MainWindow> exited(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(exited.isNull());
    EXPECT_EQ(traces(), QStringLiteral("listed 1, header 1, work 1, layout 1"));
    ui().clear();

    // A new run: the databases opened again, the main window loaded, the task bar lists the task.
    testsupport::session().data().state().programExiting = 0;
    for (const auto& [name, db] : testsupport::session().data().state().databases.asKeyValueRange()) db->Close();
    testsupport::session().data().state().databases.clear();
    ASSERT_TRUE(testsupport::session().data().OpenDatabases());
    window = start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(testsupport::session().workspace().currentKind().name.isEmpty());
    EXPECT_TRUE(testsupport::session().app().taskBarPane()->probe().list->findKey(kKey).isValid());

    // The same press resumes the task as it was left.
    pressFunction(4);
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().lastMessage().text.toStdString();
    EXPECT_EQ(testsupport::session().workspace().currentKind().name, kKind);
    EXPECT_EQ(testsupport::session().workspace().currentTaskKey(), kKey);
    EXPECT_EQ(traces(), QStringLiteral("listed 1, header 1, work 1, layout 1"));
    EXPECT_EQ(count(sysDb(), QStringLiteral("Select * From WorkStatus")), 1);
    EXPECT_EQ(barRow(QStringLiteral("T70")), row);
    EXPECT_EQ(barGrid().TextMatrix(row, 1), QStringLiteral("12"));
    EXPECT_EQ(testsupport::session().workspace().propertyBar().message(), QStringLiteral("当前单据号: ") + kKey);
    EXPECT_EQ(paneVisibility(*window), panes);
    EXPECT_EQ(window->paneGeometry(1), barPlace);
    EXPECT_EQ(window->paneGeometry(5), linesPlace);
    EXPECT_EQ(testsupport::session().documents().lineGridPane()->Data1()->Recordset()->RecordCount(), 1);
    EXPECT_TRUE(window->windowTitle().contains(kKey)) << window->windowTitle().toStdString();
}

}  // namespace
