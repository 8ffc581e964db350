#pragma once
// What the layers below the main window ask of it: the places, visibility and window states of
// the six panes, the title pictures, the cover laid over the window while the workspace is
// rebuilt, the auto-save count. The main window implements it and sets itself on the session while
// it exists; without a main window (before the log-in, in tests of logic) the session's
// do-nothing one answers: no pane is visible, none has a place, a tag or a menu item.
//
// The panes are numbered as everywhere in the system: 1 property bar, 2 task bar, 3 function
// panel, 4 display pane, 5 line grid, 6 tree.

#include <QRect>
#include <QSize>
#include <QString>

class QAction;
class QObject;
class QScreen;

namespace biz {

class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // False only for the session's stand-in while the run has no main window.
    virtual bool isPresent() const { return true; }
    virtual QScreen* windowScreen() const = 0;
    virtual bool windowEnabled() const = 0;

    // Whether `pane` is this window's pane `number` (a pane standing alone keeps its own state).
    virtual bool holdsPane(int number, const QObject* pane) const = 0;
    // A pane's remembered text (its Tag), which the task's window state keeps; empty for a number
    // that names no pane.
    virtual QString paneTag(int number) const = 0;
    virtual void setPaneTag(int number, const QString& tag) = 0;
    // The task bar's list takes label edits only when the program starts one (LabelEdit manual).
    virtual void setTaskBarLabelEditManual() = 0;
    // The view-menu item whose tick follows the pane's visibility.
    virtual QAction* paneMenuItem(int number) const = 0;
    virtual bool paneVisible(int number) const = 0;
    // Shows or hides a pane; its item's tick follows.
    virtual void setPaneVisible(int number, bool visible) = 0;
    // The pane's place in the work area, in twips; a place set and not yet arranged is returned as
    // set.
    virtual QRect paneGeometry(int number) const = 0;
    // Sets the pane's place in the work area, in twips. The panes are arranged from their places
    // once the caller is done (on the next turn of the event loop, or by arrangePanes).
    virtual void setPaneGeometry(int number, const QRect& twips) = 0;
    // Gives a shown pane a new size, in twips, where it stands, as far as its neighbours let it;
    // the other panes keep their places.
    virtual void resizePane(int number, const QSize& twips) = 0;
    // Arranges the docks of the visible panes from their places now.
    virtual void arrangePanes() = 0;
    // A pane's window state: 0 normal, 1 minimised, 2 maximised.
    virtual int paneWindowState(int number) const = 0;
    virtual void setPaneWindowState(int number, int state) = 0;
    // Gives every pane its title picture, the active one its "-X" picture.
    virtual void UpdateDockTitles() = 0;
    // Lays a picture of the window over it while the workspace is rebuilt.
    virtual void coverForRebuild() = 0;
    // Switches the auto-save count on or off; time while it is off is not counted.
    virtual void setTimer3Enabled(bool enabled) = 0;
};

// A main window that does nothing and shows no pane: the base of the session's stand-in, and of
// a test's window that answers only what its case looks at.
class IdleMainWindowView : public MainWindowView {
public:
    QScreen* windowScreen() const override { return nullptr; }
    bool windowEnabled() const override { return true; }
    bool holdsPane(int, const QObject*) const override { return false; }
    QString paneTag(int) const override { return {}; }
    void setPaneTag(int, const QString&) override {}
    void setTaskBarLabelEditManual() override {}
    QAction* paneMenuItem(int) const override { return nullptr; }
    bool paneVisible(int) const override { return false; }
    void setPaneVisible(int, bool) override {}
    QRect paneGeometry(int) const override { return {}; }
    void setPaneGeometry(int, const QRect&) override {}
    void resizePane(int, const QSize&) override {}
    void arrangePanes() override {}
    int paneWindowState(int) const override { return 0; }
    void setPaneWindowState(int, int) override {}
    void UpdateDockTitles() override {}
    void coverForRebuild() override {}
    void setTimer3Enabled(bool) override {}
};

// The windows the main window's menu (and the command file) open, each modal over the main window
// unless said otherwise.
enum class MenuWindow {
    StaffManager,    // ZYGuanLiQi
    ReportLayout,    // PrintOption
    CurrencyDialog,  // MonerOpt
    RepairDialog,    // MDBRehab
    Options,         // the options dialog
    // The import and export wizard, not modal, on its first step; the main window is
    // disabled meanwhile and the wizard enables it again when it ends.
    ImportExport,
};

// What the main window's menu, tool strip and load ask of routines and windows that other
// subsystems own. The program sets its implementation on the session when it builds the main
// window; tests set a double. (The exit, the task leaving and the
// workspace reset are the shell's: ShellRoutines.)
class MainWindowRoutines {
public:
    virtual ~MainWindowRoutines() = default;
    // Places the panes for the current kind (ApplyTaskLayout).
    virtual void applyTaskLayout() = 0;
    // Stores the present pane places as the current kind's defaults (SaveTaskLayout).
    virtual void saveTaskLayout() = 0;
    // Saves the current task's state (SaveRestoreTaskState Save).
    virtual void saveTaskState() = 0;
    // Fills the reader panel from its stored settings (ReaderSettings "Read").
    virtual void readReaderSettings() = 0;
    // After the load: the display pane's start banner made visible and prepared (DisplayPane.Frame3,
    // DisplayPane.BianHua_2).
    virtual void showStartBanner() = 0;
    // The display pane's remembered window state as text (DisplayPane.Frame4.Tag := "0" or "2").
    virtual void setDisplayPaneStateTag(const QString& state) = 0;
    // Selects the display pane's navigation tab (the third home tab).
    virtual void selectNavigationTab() = 0;
    // Gives the focus to the function panel's first button (FunctionPanel.Command8(1)).
    virtual void focusFunctionPanel() = 0;
    // Whether this build has the window; the menu item of a window it does not have is disabled.
    virtual bool hasWindow(MenuWindow window) const = 0;
    // Opens the window; one this build does not have says that it is not available.
    virtual void showWindow(MenuWindow window) = 0;
};

// ShowSnapshotCover: lays a still picture of the main window over it while the workspace is
// rebuilt, keeps its window state in MainWindow.Tag and starts the cover timer (MainWindow.Timer4),
// whose tick takes the cover away and gives the window its state again.
void ShowSnapshotCover(MainWindowView& window);
// The task bar's list takes label edits only when the program starts one (LabelEdit manual).
void SetTaskBarLabelEditManual(MainWindowView& window);

}  // namespace biz
