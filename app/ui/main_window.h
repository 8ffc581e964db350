#pragma once
// The main window: the work area with the six docked panes around it, the menus, the tool strip
// with its navigation button and its exit and navigation labels, the status bar, and the timers
// of the title scroll, the auto-save, the exit and the snapshot cover.
//
// The panes are numbered as everywhere in the system: 1 property bar (PropertyBarPane), 2 task bar
// (TaskBarPane), 3 function panel (FunctionPanel), 4 display pane (DisplayPane), 5 line grid (LineGridPane), 6 tree
// (TreePane). Each stands in a dock whose title is its title picture (Dhtml\<NAME>.bmp, the
// "-X" picture while it is the active pane); a pane is moved by dragging its title or its free
// area, and shown or hidden from the view menu, whose ticks follow.

#include "workspace/main_window_view.h"

#include <QDateTime>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <functional>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace biz {

class MainWindowCloseGuard;
class PaneDocks;
class RepaintCover;
class Session;

class MainWindow : public QMainWindow, public MainWindowView {
    Q_OBJECT
public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The unload (UnloadMainWindow). The exit runs inside the window's own handlers (its menu, its
    // exit label, its close guard's timer), so the window is deleted later, once they have
    // returned; what cannot wait happens now: the window and its panes are forgotten (their
    // accessors and the views they offered are empty), the panes store what they keep between
    // runs, and the window's timers stop.
    void unload();

    // The load: the window's place from the per-user settings, "正在打开工程......" on the splash,
    // the workspace reset, maximised (the state the cover returns to "2"), the open tasks listed, the splash unloaded,
    // the reader settings read.
    void Form_Load();

    // What tests read and set of the window's controls and state.
    struct Probe {
        QTimer* exitTimer;         // 10 ms, started by a close from the window's controls
        QTimer* titleScrollTimer;  // 300 ms
        QTimer* autoSaveTimer;     // 1 s; its count is the run state's autoSaveCount
        QTimer* coverTimer;        // 1200 ms, ends the snapshot cover
        QToolBar* toolStrip;
        QToolButton* navigationButton;
        QLabel* exitLabel;
        QLabel* navigationLabel;
        QStatusBar* statusBar;
        QLabel* statusPanel;       // the status bar's first panel
        RepaintCover* cover;
        // The window state to return to when the snapshot cover ends ("0", "1", "2").
        QString* coverReturnState;
        const MainWindow* window;

        // The menu item of that object name (the names the menus were built with), nullptr for none.
        QAction* menuItem(const QString& id) const { return window->menuItem(id); }
        // Pane n, what its dock holds while it is docked (the pane sits inside it), and its dock.
        QWidget* pane(int number) const { return window->pane(number); }
        QWidget* paneHost(int number) const { return window->paneHost(number); }
        QDockWidget* paneDock(int number) const { return window->paneDock(number); }
    };
    Probe probe();

    // ---- commands of the tool strip and the menus
    // Minimum size in the normal window state: 7000 × 5000 twips.
    void keepMinimumSize();
    // The exit label: leaves the current task (closing it when it stays current) and resets the
    // workspace; without a task, "退出系统" exits the program.
    void exitLabelClicked();
    // The navigation label: the display pane maximised on its navigation tab, or back to normal.
    void navigationLabelClicked();
    // The label as the start-up's display-pane state leaves the page: "关闭导航" while the
    // navigation page covers the panes (state 2), "导航" otherwise, so that its first click
    // does what it says.
    void showNavigationLabelFor(int displayPaneState);
    void navigationButtonClicked();
    void toggleFunctionPanel();
    // A click on one of the pane items of the view menu: hides the pane when it is shown,
    // otherwise shows it.
    void paneItemChosen(int number);
    void pageSetup();
    void showStaffManager();
    // 数据库清空: with the right, no task current and an empty task list, and after the user's OK,
    // the next start replaces the business database with a new one; the program ends now.
    void emptyDatabase();
    void scrollTitle();
    // One tick of the auto-save count: while a task is current, the whole seconds the program's
    // clock moved since the last tick are counted; past the configured interval the task's state
    // is saved and the count starts again.
    void countAutoSave();
    void endCover();

    // Switches the auto-save count on or off; time while it is off is not counted.
    void setTimer3Enabled(bool enabled) override;

    // ---- what the layers below ask of the window
    QScreen* windowScreen() const override { return screen(); }
    bool windowEnabled() const override { return isEnabled(); }
    // The title, the status line and the exit label from the current task; the window follows the
    // session's announcements of it.
    void updateMainCaption();
    void updateExitCaption();

    // ---- panes
    bool holdsPane(int number, const QObject* pane) const override;
    QString paneTag(int number) const override;
    void setPaneTag(int number, const QString& tag) override;
    void setTaskBarLabelEditManual() override;
    // The view-menu item whose tick follows the pane's visibility.
    QAction* paneMenuItem(int number) const override;
    bool paneVisible(int number) const override;
    // Shows or hides a pane; its item's tick follows.
    void setPaneVisible(int number, bool visible) override;
    // The pane's place in the work area, in twips; a place set and not yet arranged is returned as
    // set.
    QRect paneGeometry(int number) const override;
    // Sets the pane's place in the work area, in twips. The panes are arranged from their places
    // once the caller is done (on the next turn of the event loop, or by arrangePanes).
    void setPaneGeometry(int number, const QRect& twips) override;
    void resizePane(int number, const QSize& twips) override;
    // Arranges the docks of the visible panes from their places now.
    void arrangePanes() override;
    // A pane's window state: 0 normal, 1 minimised, 2 maximised. A maximised pane fills the work
    // area over the other panes; a minimised one stays as a normal one here (the state is kept).
    int paneWindowState(int number) const override;
    void setPaneWindowState(int number, int state) override;
    // The active pane (the one that last had the focus or a click), 0 for none.
    int activePane() const;
    // Gives every pane its title picture, the active one its "-X" picture.
    void UpdateDockTitles() override;

    // ---- window state as numbers: 0 normal, 1 minimised, 2 maximised
    int windowStateNumber() const;
    void setWindowStateNumber(int state);

    // ---- snapshot cover
    // Lays a picture of the window over it while the workspace is rebuilt, keeps the present
    // window state and starts the cover timer, which takes the cover away again: the user sees one
    // repaint once the rebuild is done. The window is not minimised; the timer gives it the kept
    // state all the same.
    void coverForRebuild() override;

    // The pane items ("Form窗口") for a right click on a pane's title or on the tool strip.
    QMenu* createPopupMenu() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The session the window set itself on.
    Session& session_;

    void buildMenus();
    void buildToolStrip();
    void importExport();
    void toggleToolStrip();
    void toggleStatusBar();
    void refreshWorkspace();
    void applyDefaultLayout();
    void saveDefaultLayout();
    void showReportLayout();
    void showOptions();
    void showCurrencies();
    void showRepair();
    void showBrowser();
    void showHelpContents();
    void searchHelp();
    void showAbout();
    void buildPanes();
    void updateMenuStates();
    QRect workArea() const;
    void focusFunctionPanel();
    void ensureFilledScreen();
    void forgetWindow();

    QTimer* exitTimer() const;
    QAction* menuItem(const QString& id) const;
    QWidget* pane(int number) const;
    QWidget* paneHost(int number) const;
    QDockWidget* paneDock(int number) const;

    MainWindowCloseGuard* closeGuard_ = nullptr;
    QTimer* titleScrollTimer_ = nullptr;
    QTimer* autoSaveTimer_ = nullptr;
    QTimer* coverTimer_ = nullptr;
    QToolBar* toolStrip_ = nullptr;
    QToolButton* navigationButton_ = nullptr;
    QLabel* exitLabel_ = nullptr;
    QLabel* navigationLabel_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QString coverReturnState_;
    PaneDocks* panes_ = nullptr;
    QAction* paneItems_[7] = {};  // the view menu's pane items, by pane number
    // The items offered only while the program has their window to show.
    QList<std::pair<QAction*, MenuWindow>> offeredWindows_;
    RepaintCover* cover_ = nullptr;
    QDateTime lastCount_;  // the clock at the last counted second of the auto-save
};

// Title and status line from the current task: "状态：" and the kind (or the product name), and
// the product name with "   《kind》 -  key   " (or three blanks).
void UpdateMainCaption(Session& session);
// The exit label: "退出<<kind>>" while a task is current, "退出系统" otherwise.
void UpdateExitCaption(Session& session);

}  // namespace biz
