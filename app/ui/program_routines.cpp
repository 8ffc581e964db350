/*
 * Answers what the start-up, log-in, exit and main window logic ask for by passing the request on
 * to the loaded windows, the reader and the dialogs. The shell routines come first: their
 * showWorkspace loads the main window and hands it the second set of routines, which then serves
 * its layouts and menus. Both sets keep only the session and look the windows up again at the
 * call, so they can be made before a window exists and hold no stale pointer after one is
 * unloaded.
 */
#include "app/ui/program_routines.h"

#include "app/dispatch.h"
#include "app/session.h"
#include "app/ui/function_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_load.h"
#include "app/ui/pane_hook.h"
#include "data/databases.h"
#include "data/not_built.h"
#include "documents/closing.h"
#include "documents/document_session.h"
#include "documents/reader.h"
#include "platform/platform.h"
#include "printing/ui/print_settings_dialogs.h"
#include "queries/ui/display_pane.h"
#include "staff/ui/staff_manager_window.h"
#include "tools/ui/compaction_window.h"
#include "tools/ui/currency_window.h"
#include "tools/ui/exchange_wizard_window.h"
#include "tools/ui/options_dialog.h"
#include "workspace/display.h"
#include "workspace/main_window_view.h"
#include "workspace/pane_layout.h"
#include "workspace/shell_routines.h"
#include "workspace/task_list.h"
#include "workspace/task_state.h"

namespace biz {

namespace {

// A menu window by its item's caption, as the user knows it.
QString menuCaption(MenuWindow window) {
    // With no default label, a compiler that warns about incomplete switches points out a newly
    // added window. The return below the switch covers a value that matches no case.
    switch (window) {
    case MenuWindow::StaffManager: return QStringLiteral("职员管理器");
    case MenuWindow::ReportLayout: return QStringLiteral("报表设置");
    case MenuWindow::CurrencyDialog: return QStringLiteral("货币");
    case MenuWindow::RepairDialog: return QStringLiteral("数据库修复、压缩");
    case MenuWindow::Options: return QStringLiteral("参数设置");
    case MenuWindow::ImportExport: return QStringLiteral("导入导出");
    }
    return QString();
}

class ProgramShellRoutines : public ShellRoutines {
public:
    explicit ProgramShellRoutines(Session& session) : session_(session) {}

    void showWorkspace() override { LoadMainWindow(session_, programMainWindowRoutines(session_)); }

    // The pane receives the number unchanged, while the navigation label gets it cut toward zero,
    // so 2.7 selects the label for 2. The two windows are tested separately because one can be
    // loaded without the other.
    void applyDisplayPaneState(double state) override {
        if (DisplayPane* pane = session_.queries().displayPane()) pane->applyStoredState(state);
        if (MainWindow* window = session_.app().mainWindow()) window->showNavigationLabelFor(static_cast<int>(state));
    }
    std::optional<int> displayPaneWindowState() const override {
        // An absent pane gives nullopt rather than a number, so the caller can tell it from a pane
        // whose state is 0.
        if (DisplayPane* pane = session_.queries().displayPane()) return pane->windowStateNumber();
        return std::nullopt;
    }

    QString mainWindowCaption() const override {
        MainWindow* window = session_.app().mainWindow();
        // Without a main window the caption is empty, which a caller cannot tell from a window
        // with an empty title.
        return window ? window->windowTitle() : QString();
    }

    // The dispatcher is the function panel's: without the panel there is nothing to leave.
    void leaveCurrentTask() override {
        if (session_.app().functionPanel()) RunFunction(session_.app(), 0);
    }
    void closeCurrentTask() override {
        // Only a failed close ends the program; with another outcome control returns to the
        // caller, which carries on.
        if (CloseCurrentTask(session_.documents()) == CloseOutcome::Failed) platform::EndProgram();
    }
    // The workspace is the main window's panes: before the log-in there is none to rebuild.
    void resetWorkspace() override {
        if (session_.app().mainWindow()) ResetWorkspace(session_.workspace());
    }

    void startStopReader() override {
        if (Reader* r = session_.documents().reader()) r->StartStopReader();
    }
    // No reader is looked up here, unlike in startStopReader: the hook belongs to the document
    // session and exists independently of its reader.
    void startKeyboardHook() override { StartKeyboardHook(session_.documents()); }
    void stopKeyboardHook() override { StopKeyboardHook(session_.documents()); }
    void unloadMainWindow() override { UnloadMainWindow(session_); }

private:
    // Held by reference, so the session must outlive this object.
    Session& session_;
};

// The department task shows its selected department's members again once the staff manager's
// departments dialog has been answered: the shown key is forgotten so that the task bar's
// record view loads the department anew.
class ProgramDepartmentTask : public DepartmentTaskView {
public:
    explicit ProgramDepartmentTask(Session& session) : session_(session) {}
    void showMembersAgain() override {
        // The staff manager can also be opened while another task is current; that task's list and
        // property bar are then left as they are.
        if (session_.workspace().currentTask().kind != TaskKindId::Departments) return;
        // The order matters: if the text were cleared after showSelectedRecord, the record view
        // would still find the old key and take the department as already shown.
        session_.workspace().propertyBar().setText2(QString());
        session_.workspace().taskListRoutines().showSelectedRecord();
    }

private:
    Session& session_;
};

// Serves the main window once it is loaded. Requests to the display pane, the reader or the
// function panel do nothing while that object is absent, whereas the menu dialogs are built on the
// session's data and take the main window as their owner.
class ProgramMainWindowRoutines : public MainWindowRoutines {
public:
    explicit ProgramMainWindowRoutines(Session& session) : session_(session) {}

    void applyTaskLayout() override { ApplyTaskLayout(session_.workspace()); }
    void saveTaskLayout() override { SaveTaskLayout(session_.workspace()); }
    // The same routine saves and restores, so the mode passed here decides the direction.
    void saveTaskState() override { SaveRestoreTaskState(session_.workspace(), TaskStateSync::Save); }
    void readReaderSettings() override {
        if (Reader* r = session_.documents().reader()) r->ReaderSettings(ReaderSettingsMode::Read);
    }
    void showStartBanner() override {
        if (DisplayPane* pane = session_.queries().displayPane()) pane->showStartBanner();
    }
    void setDisplayPaneStateTag(const QString& state) override {
        if (DisplayPane* pane = session_.queries().displayPane()) pane->setTaggedWindowState(state);
    }
    void selectNavigationTab() override {
        if (DisplayPane* pane = session_.queries().displayPane()) pane->selectTab(3);
    }
    void focusFunctionPanel() override {
        if (FunctionPanel* panel = session_.app().functionPanel()) panel->focusFirstButton();
    }

    // This list and the branches of showWindow must name the same windows. One added only here
    // would be reported as present and then answered with the not-available message; one added
    // only there would be reported as missing.
    bool hasWindow(MenuWindow window) const override {
        return window == MenuWindow::ReportLayout || window == MenuWindow::Options || window == MenuWindow::ImportExport ||
               window == MenuWindow::StaffManager || window == MenuWindow::CurrencyDialog || window == MenuWindow::RepairDialog;
    }
    // The staff manager and the currency window receive dereferenced database pointers, so the
    // business database, and for the staff manager the settings database too, must be open before
    // they are asked for.
    void showWindow(MenuWindow window) override {
        if (window == MenuWindow::ReportLayout) PrintOption::showModal(session_.data(), session_.app().mainWindow());
        else if (window == MenuWindow::Options) OptionsDialog::showModal(session_.tools(), session_.documents(), session_.app().mainWindow());
        else if (window == MenuWindow::ImportExport) tools::ExchangeWizardWindow::open(session_.workspace(), [this] {
            // Runs later, when the wizard calls back, so the main window is looked up then rather
            // than captured: it may have been unloaded meanwhile. The captured this means these
            // routines must live as long as the wizard can call.
            if (MainWindow* main = session_.app().mainWindow()) main->setEnabled(true);
        });
        else if (window == MenuWindow::StaffManager)
            StaffManagerWindow::showModal(*session_.data().businessDatabase(), *session_.data().settingsDatabase(),
                                          session_.data().state(), session_.app().mainWindow(), &departmentTask_);
        else if (window == MenuWindow::CurrencyDialog)
            tools::CurrencyWindow::showModal(*session_.data().businessDatabase(), nullptr, session_.app().mainWindow());
        else if (window == MenuWindow::RepairDialog)
            tools::CompactionWindow::showModal(session_.data(), session_.app().mainWindow());
        else sayNotAvailable(menuCaption(window));
    }

private:
    Session& session_;
    // Declared after session_ because members are initialised in declaration order and this one is
    // built from it. The staff manager gets its address, so it has to stay valid while that dialog
    // is up.
    ProgramDepartmentTask departmentTask_{session_};
};

}  // namespace

// The session's runtime owns the object; the caller gets a reference and must not delete it.
ShellRoutines& programShellRoutines(Session& session) { return session.runtime().own<ProgramShellRoutines>(session); }

MainWindowRoutines& programMainWindowRoutines(Session& session) { return session.runtime().own<ProgramMainWindowRoutines>(session); }

}  // namespace biz
