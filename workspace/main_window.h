#pragma once
// What the layers below the main window ask of it: the places, visibility and window states of
// the six panes, the title pictures, the cover laid over the window while the workspace is
// rebuilt, the auto-save count. The main window implements it and hands itself over while it
// exists; without a main window (before the log-in, in tests of logic) mainWindowView() is
// nullptr and the callers leave their step out.
//
// The panes are numbered as everywhere in the system: 1 property bar, 2 task bar, 3 function
// panel, 4 display pane, 5 line grid, 6 tree.

#include <QRect>
#include <QString>
#include <functional>

class QAction;
class QScreen;
class QWidget;

namespace biz {

class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // The window itself (an owner for dialogs).
    virtual QWidget* windowWidget() = 0;
    virtual QScreen* windowScreen() const = 0;
    virtual bool windowEnabled() const = 0;

    virtual QWidget* pane(int number) const = 0;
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
    // The exit label from the current task (UpdateExitCaption).
    virtual void updateExitCaption() = 0;
};

// The main window of this run, or nullptr while there is none.
MainWindowView* mainWindowView();
// The main window hands itself over when it is built and takes itself back when it goes.
void setMainWindowView(MainWindowView* view);

// What the main window calls of windows and routines that other subsystems own. Each fills its
// seam when it exists; a menu item whose window is not there is disabled, a step whose routine is
// not there is left out. (The exit, the task leaving and the workspace reset are reached through
// shellHooks(): leaveCurrentTask, closeCurrentTask, resetWorkspace.)
struct MainWindowHooks {
    // Places the panes for the current kind (ApplyTaskLayout).
    std::function<void()> applyTaskLayout;
    // Stores the present pane places as the current kind's defaults (SaveTaskLayout).
    std::function<void()> saveTaskLayout;
    // Saves the current task's state (SaveRestoreTaskState "Print").
    std::function<void()> saveTaskState;
    // Fills the reader panel from its stored settings (ReaderSettings "Read").
    std::function<void()> readReaderSettings;
    // After the load: the display pane's start banner made visible and prepared (Form4.Frame3,
    // Form4.BianHua_2).
    std::function<void()> showStartBanner;
    // The display pane's remembered window state as text (Form4.Frame4.Tag := "0" or "2").
    std::function<void(const QString& state)> setDisplayPaneStateTag;
    // Selects the display pane's navigation tab (the third home tab).
    std::function<void()> selectNavigationTab;
    // Gives the focus to the function panel's first button (Form3.Command8(1)); without it the
    // panel's first button found gets it.
    std::function<void()> focusFunctionPanel;
    // The windows the menu opens, each modal over `owner` unless said otherwise.
    std::function<void(QWidget* owner)> showStaffManager;    // ZYGuanLiQi
    std::function<void(QWidget* owner)> showReportLayout;    // PrintOption
    std::function<void(QWidget* owner)> showCurrencyDialog;  // MonerOpt
    std::function<void(QWidget* owner)> showRepairDialog;    // MDBRehab
    std::function<void(QWidget* owner)> showOptions;         // the options dialog
    // The import and export wizard (QTform1), not modal, on its first step; the main window is
    // disabled meanwhile and the wizard enables it again when it ends.
    std::function<void(QWidget* owner)> showImportExport;
};
MainWindowHooks& mainWindowHooks();
// Empties every seam (tests).
void resetMainWindowHooks();


}  // namespace biz
