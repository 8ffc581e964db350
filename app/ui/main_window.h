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
class RepaintCover;
class Session;

class MainWindow : public QMainWindow, public MainWindowView {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The unload (UnloadMainWindow). The exit runs inside the window's own handlers (its menu, its
    // exit label, its close guard's timer), so the window is deleted later, once they have
    // returned; what cannot wait happens now: the window and its panes are forgotten (their
    // accessors and the views they offered are empty), the panes store what they keep between
    // runs, and the window's timers stop.
    void unload();

    // The load: the window's place from the per-user settings, "正在打开工程......" on the splash,
    // the workspace reset, maximised with Tag "2", the open tasks listed, the splash unloaded,
    // the reader settings read.
    void Form_Load();

    // ---- state others read and set
    // The window state to return to when the snapshot cover ends ("0", "1", "2").
    QString Tag;
    QTimer* Timer1() const;      // exit timer (10 ms), started by a close from the window's controls
    QTimer* Timer2 = nullptr;    // title scroll, 300 ms
    QTimer* Timer3 = nullptr;    // auto-save count, 1 s; its count is appState().autoSaveCount
    QTimer* Timer4 = nullptr;    // end of the snapshot cover, 1200 ms
    QToolBar* CoolBar1 = nullptr;
    QToolButton* Command1 = nullptr;  // navigation button
    QLabel* Label1[2] = {};           // 0 exit label, 1 navigation label
    QStatusBar* sbStatusBar = nullptr;
    QLabel* statusPanel1 = nullptr;   // the status bar's first panel

    // ---- menus (named as the items)
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* Option = nullptr;
    QMenu* ToolS = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileSaveAll = nullptr;
    QAction* mnuFileProperties = nullptr;
    QAction* mnuFilePageSetup = nullptr;
    QAction* mnuFilePrintPreview = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileSend = nullptr;
    QAction* mnuFileSave = nullptr;  // 导入导出(&I)
    QAction* ChongXinDengLu = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuViewToolbar = nullptr;
    QAction* mnuViewStatusBar = nullptr;
    QAction* Ren4Wu4Zhu3 = nullptr;    // 任务 (pane 2)
    QAction* Ren4Wu4Xiang1 = nullptr;  // 功能 (pane 3)
    QAction* Shu3Xing4Lan2 = nullptr;  // 属性 (pane 1)
    QAction* lineGridPaneMenu = nullptr;      // 单据 (pane 5)
    QAction* Ke4Xian3 = nullptr;       // 客显 (pane 4)
    QAction* treePaneMenu = nullptr;      // 分类树 (pane 6)
    QAction* mnuViewRefresh = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditPasteSpecial = nullptr;
    QAction* mnuWindowNewWindow = nullptr;
    QAction* mnuWindowCascade = nullptr;
    QAction* mnuWindowTileHorizontal = nullptr;
    QAction* mnuWindowTileVertical = nullptr;
    QAction* mnuWindowArrangeIcons = nullptr;
    QAction* UserTools = nullptr;
    QAction* Report = nullptr;
    QAction* mnuViewOptions = nullptr;
    QAction* HuoBi = nullptr;
    QAction* YMJZ = nullptr;
    QAction* XiuFuYaSuoMDB = nullptr;
    QAction* SJBF = nullptr;
    QAction* SJKQK = nullptr;
    QAction* mnuViewBrowser = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpSearch = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // ---- events
    // Minimum size in the normal window state: 7000 × 5000 twips.
    void BianHua();
    void Ren4Wu4Xiang1_Click();
    void Report_Click();
    void mnuEditPaste_Click();
    void Timer2_Timer();
    // One tick of the auto-save count: while a task is current, the whole seconds the program's
    // clock moved since the last tick are counted; past the configured interval the task's state
    // is saved and the count starts again.
    void Timer3_Timer();
    void Timer4_Timer();
    void Label1_Click(int index);
    void Command1_Click();
    void mnuFilePageSetup_Click();
    void mnuFileSave_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuViewRefresh_Click();
    void mnuEditPasteSpecial_Click();
    void mnuWindowTile(Qt::Orientation orientation);
    void mnuWindowCascade_Click();
    void UserTools_Click();
    void mnuViewOptions_Click();
    void HuoBi_Click();
    void XiuFuYaSuoMDB_Click();
    // 数据库清空: with the right, no task current and an empty task list, and after the user's OK,
    // the next start replaces the business database with a new one; the program ends now.
    void SJKQK_Click();
    void mnuViewBrowser_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpAbout_Click();
    // A click on one of the pane items of the view menu: hides the pane when it is shown,
    // otherwise shows it.
    void paneItem_Click(int number);

    // Switches the auto-save count on or off (Timer3.Enabled); time while it is off is not counted.
    void setTimer3Enabled(bool enabled) override;

    // ---- what the layers below ask of the window
    QScreen* windowScreen() const override { return screen(); }
    bool windowEnabled() const override { return isEnabled(); }

    // ---- panes
    QWidget* pane(int number) const;
    bool holdsPane(int number, const QObject* pane) const override;
    QString paneTag(int number) const override;
    void setPaneTag(int number, const QString& tag) override;
    void setTaskBarLabelEditManual() override;
    // What pane n's dock holds while the pane is docked (the pane sits inside it).
    QWidget* paneHost(int number) const;
    QDockWidget* paneDock(int number) const;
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
    // Arranges the docks of the visible panes from their places now.
    void arrangePanes() override;
    // A pane's window state: 0 normal, 1 minimised, 2 maximised. A maximised pane fills the work
    // area over the other panes; a minimised one stays as a normal one here (the state is kept).
    int paneWindowState(int number) const override;
    void setPaneWindowState(int number, int state) override;
    // The active pane (the one that last had the focus or a click), 0 for none.
    int activePane() const { return activePane_; }
    // Gives every pane its title picture, the active one its "-X" picture.
    void UpdateDockTitles() override;

    // ---- window state as numbers: 0 normal, 1 minimised, 2 maximised
    int windowStateNumber() const;
    void setWindowStateNumber(int state);

    // ---- snapshot cover
    RepaintCover* cover() const { return cover_; }
    // Lays a picture of the window over it while the workspace is rebuilt, keeps the present
    // window state in Tag and starts Timer4, which takes the cover away again: the user sees one
    // repaint once the rebuild is done. The window is not minimised; Timer4 gives it the state in
    // Tag all the same.
    void coverForRebuild() override;

    // The pane items ("Form窗口") for a right click on a pane's title or on the tool strip.
    QMenu* createPopupMenu() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The session the window set itself on.
    Session& session_;

    void buildMenus();
    void buildToolStrip();
    void buildPanes();
    void updateMenuStates();
    void placeWorkAreaHost();
    QRect workArea() const;
    void scheduleArrange();
    void applyDockSizes();
    void setPaneActive(int number);
    int paneOf(const QWidget* w) const;
    void focusFunctionPanel();
    void ensureFilledScreen();
    void defaultPanePlaces();
    void forgetWindow();

    MainWindowCloseGuard* closeGuard_ = nullptr;
    QDockWidget* docks_[7] = {};
    QWidget* panes_[7] = {};
    QWidget* hosts_[7] = {};  // what each dock holds: the pane with its own title strip hidden
    QAction* paneItems_[7] = {};
    QWidget* titles_[7] = {};
    QRect requested_[7];      // places set and not yet arranged (twips); null when none
    int paneStates_[7] = {};  // 0 normal, 1 minimised, 2 maximised
    int activePane_ = 0;
    QWidget* maximizedHost_ = nullptr;
    RepaintCover* cover_ = nullptr;
    bool arrangePending_ = false;
    bool sizesPending_ = false;
    QList<std::pair<QList<QDockWidget*>, std::pair<QList<int>, Qt::Orientation>>> dockSizes_;
    QDateTime lastCount_;  // the clock at the last counted second of the auto-save
    QMetaObject::Connection focusConnection_;
};

// The main window of this run, or nullptr before it is loaded (and in tests that need none).
MainWindow* mainWindow();

// Title and status line from the current task: "状态：" and the kind (or the product name), and
// the product name with "   《kind》 -  key   " (or three blanks).
void UpdateMainCaption();
// The exit label: "退出<<kind>>" while a task is current, "退出系统" otherwise.
void UpdateExitCaption();

}  // namespace biz
