/*
 * Runs the program's main window: its tool strip, status line, six numbered panes, title and
 * timers. User actions are mostly passed on to the workspace's shell and main-window routines,
 * while placing and docking the panes is left to PaneDocks. The name of the current task's kind
 * steers much of the behaviour, with an empty name meaning that no task is open; a session event
 * refreshes title and exit label when the task changes. The constructor builds everything,
 * Form_Load() then places the window and fills the workspace, and unload() withdraws it from the
 * session before its deletion.
 */
#include "app/ui/main_window.h"
#include "app/ui/change_of_user.h"
#include "data/user_rights.h"
#include "documents/reader.h"

#include "app/dispatch.h"

#include "app/account_policy.h"
#include "app/exit.h"
#include "app/session.h"
#include "app/ui/task_bar_pane.h"
#include "app/ui/function_panel.h"
#include "app/ui/about_box.h"
#include "app/ui/browser_window.h"
#include "app/ui/screen_capture_window.h"
#include "app/ui/splash_window.h"
#include "app/ui/pane_docks.h"
#include "workspace/shell_routines.h"
#include "app/startup.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/program_settings.h"
#include "data/session_events.h"
#include "documents/doc_defaults.h"
#include "documents/ui/property_bar_pane.h"
#include "documents/ui/line_grid_pane.h"
#include "documents/property_bar_neighbours.h"
#include "masters/ui/tree_pane.h"
#include "platform/ui/grid_common.h"
#include "platform/identity.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "printing/paper_size.h"
#include "printing/print_document.h"
#include "printing/preview_pages.h"
#include "printing/ui/print_preview_window.h"
#include "printing/ui/print_settings_dialogs.h"
#include "queries/ui/display_pane.h"
#include "runtime/clock.h"
#include "runtime/functions.h"
#include "data/options.h"
#include "tools/ui/options_dialog.h"
#include "documents/add_submit.h"
#include "documents/edit_line.h"
#include "documents/doc_values.h"
#include "documents/field_checks.h"
#include "workspace/display.h"
#include "workspace/starters_documents.h"
#include "workspace/task_list.h"
#include "workspace/task_model.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPageSize>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace biz {

namespace {

const QString kSettingsSection = QStringLiteral("Settings");
// Hands back the kind's name unchanged; callers only test it for emptiness or show it.
QString currentKindTrimmed(const WorkspaceSession& ws) { return ws.currentKind().name; }

// A stored number of the window's place; a text that is not a number counts as missing.
int storedTwips(const QString& key, int defaultValue) {
    const QString text = platform::GetSetting(platform::identity::title(), kSettingsSection, key);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Fractions are cut off, not rounded: " 980.7 " gives 980. An empty text fails the conversion
    // and gives the default.
    return ok ? static_cast<int>(value) : defaultValue;
}

// The labels of the tool strip: a border while the pointer is over a label with a caption.
class StripLabel : public QLabel {
public:
    explicit StripLabel(QWidget* parent) : QLabel(parent) {
        setCursor(Qt::PointingHandCursor);
        QFont song(QStringLiteral("宋体"));
        song.setPointSizeF(10.5);
        song.setBold(true);
        setFont(song);
        setAlignment(Qt::AlignCenter);
    }

    // May stay unset; a click then does nothing.
    std::function<void()> onClick;

protected:
    void enterEvent(QEnterEvent* e) override {
        // A label without a caption gets no border, so it does not look clickable.
        if (!text().isEmpty()) setFrameStyle(QFrame::Box | QFrame::Plain);
        QLabel::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        setFrameStyle(QFrame::NoFrame);
        QLabel::leaveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The click counts on release and only inside the label, so the user can still drag off it
        // to call it off. Qt sends the release to the label that was pressed, even when the
        // pointer has left it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
    }
};

}  // namespace

// The order of construction matters. The handlers connected first use the status panel and strip
// labels that are created further down, so nothing in between may change the current task. The
// strip and the status bar must exist before the panes, because workArea() reads both.
MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    session_.app().setMainWindow(this);
    session_.workspace().setMainWindowView(this);
    // The title, the status line and the exit label follow the current task while the window
    // lives; the logic that changes the task never asks the window to refresh.
    connect(&session_.data().events(), &SessionEvents::currentTaskChanged, this, [this] {
        updateMainCaption();
        updateExitCaption();
    });
    setWindowTitle(platform::identity::productName() + QStringLiteral("   "));
    setDockNestingEnabled(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    closeGuard_ = new MainWindowCloseGuard(session_.workspace(), this);

    // The work area: squeezed to nothing while panes fill the window.
    auto* work = new QWidget(this);
    work->setAutoFillBackground(true);
    QPalette workspace = work->palette();
    workspace.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    work->setPalette(workspace);
    work->setMaximumSize(0, 0);
    setCentralWidget(work);

    titleScrollTimer_ = new QTimer(this);
    titleScrollTimer_->setInterval(300);
    connect(titleScrollTimer_, &QTimer::timeout, this, [this] { scrollTitle(); });
    autoSaveTimer_ = new QTimer(this);
    autoSaveTimer_->setInterval(1000);
    connect(autoSaveTimer_, &QTimer::timeout, this, [this] { countAutoSave(); });
    coverTimer_ = new QTimer(this);
    coverTimer_->setInterval(1200);
    connect(coverTimer_, &QTimer::timeout, this, [this] { endCover(); });

    buildMenus();
    buildToolStrip();
    statusBar_ = new QStatusBar(this);
    statusPanel_ = new QLabel(statusBar_);
    statusBar_->addWidget(statusPanel_, 1);
    setStatusBar(statusBar_);
    statusBar_->hide();

    panes_ = new PaneDocks(session_.documents(), *this, [this] { return workArea(); });
    buildPanes();
    cover_ = new RepaintCover(this);
    panes_->setCover(cover_);

    // Set before the timer starts, so the first tick counts from here.
    lastCount_ = runtime::currentDateTime();
    titleScrollTimer_->start();
    autoSaveTimer_->start();
    updateMenuStates();
}

MainWindow::~MainWindow() {
    // The children go after this body: nothing they signal on their way out may reach the window.
    forgetWindow();
}

// Runs from both unload() and the destructor, so it must bear being called twice. Each
// registration is withdrawn only while it still points to this window, which leaves a successor's
// registration alone. pane() has to keep answering after panes_->forget(), since the lines below
// and unload() still use it.
void MainWindow::forgetWindow() {
    panes_->forget();
    if (session_.app().mainWindow() == this) session_.app().setMainWindow(nullptr);
    if (session_.masters().treePane() == pane(6)) session_.masters().setTreePane(nullptr);
    if (&session_.workspace().mainWindowView() == this) session_.workspace().setMainWindowView(nullptr);
}

// The window leaves the session first, so nothing the panes do while unloading can reach it there.
// The casts rely on the order of the array in buildPanes(); a pane moved there must be moved here
// too. deleteLater() deletes only once control is back in the event loop, so the timers, including
// those inside the panes, are stopped to keep them from firing until then.
void MainWindow::unload() {
    forgetWindow();
    static_cast<PropertyBarPane*>(pane(1))->unload();
    static_cast<TaskBarPane*>(pane(2))->unload();
    static_cast<FunctionPanel*>(pane(3))->unload();
    static_cast<DisplayPane*>(pane(4))->unload();
    static_cast<LineGridPane*>(pane(5))->unload();
    static_cast<TreePane*>(pane(6))->unload();
    for (QTimer* timer : findChildren<QTimer*>()) timer->stop();
    deleteLater();
}

QTimer* MainWindow::exitTimer() const { return closeGuard_->Timer1; }

MainWindow::Probe MainWindow::probe() {
    return {exitTimer(), titleScrollTimer_, autoSaveTimer_, coverTimer_, toolStrip_, navigationButton_, exitLabel_,
            navigationLabel_, statusBar_, statusPanel_, cover_, &coverReturnState_, this};
}

// ---- construction

void MainWindow::buildToolStrip() {
    toolStrip_ = new QToolBar(this);
    toolStrip_->setObjectName(QStringLiteral("CoolBar1"));
    toolStrip_->setMovable(false);
    toolStrip_->setFloatable(false);
    // Qt's own show/hide action would bypass toggleToolStrip(), which keeps the menu's check mark
    // and the maximised pane in step with the strip.
    toolStrip_->toggleViewAction()->setVisible(false);
    auto* strip = new QWidget(toolStrip_);
    strip->setObjectName(QStringLiteral("Picture1"));
    const int height = platform::twipsToPixelsY(this, 375);
    strip->setFixedSize(platform::twipsToPixelsX(this, 8265), height);
    // Positions are given relative to an outer frame and shifted by 165 and 30 twips into the
    // strip: the navigation button at 180, 30 lands at 15, 0.
    auto place = [this](QWidget* w, int left, int top, int width, int h) {
        w->setGeometry(platform::twipsToPixelsX(this, left - 165), platform::twipsToPixelsY(this, top - 30),
                       platform::twipsToPixelsX(this, width), platform::twipsToPixelsY(this, h));
    };

    navigationButton_ = new QToolButton(strip);
    navigationButton_->setObjectName(QStringLiteral("Command1"));
    navigationButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    navigationButton_->setToolTip(QStringLiteral("功能"));
    navigationButton_->setAutoRaise(true);
    navigationButton_->setCursor(Qt::PointingHandCursor);
    place(navigationButton_, 180, 30, 345, 315);
    connect(navigationButton_, &QToolButton::clicked, this, [this] { navigationButtonClicked(); });

    auto* exitLabel = new StripLabel(strip);
    exitLabel->setObjectName(QStringLiteral("Label1_0"));
    exitLabel->onClick = [this] { exitLabelClicked(); };
    exitLabel_ = exitLabel;
    auto* navigationLabel = new StripLabel(strip);
    navigationLabel->setObjectName(QStringLiteral("Label1_1"));
    navigationLabel->onClick = [this] { navigationLabelClicked(); };
    navigationLabel_ = navigationLabel;
    place(exitLabel_, 3390, 60, 2715, 255);
    place(navigationLabel_, 6570, 60, 1095, 255);
    navigationLabel_->setText(QStringLiteral("关闭导航"));
    toolStrip_->addWidget(strip);
    addToolBar(Qt::TopToolBarArea, toolStrip_);
}

void MainWindow::buildPanes() {
    auto* tree = new TreePane(session_.workspace());
    // The index is the pane number used throughout the window, from 1 to 6, so slot 0 stays empty.
    // The casts in unload() and calls such as pane(6) depend on these positions.
    QWidget* const panes[7] = {nullptr,
                               new PropertyBarPane(session_.documents()),
                               new TaskBarPane(session_),
                               new FunctionPanel(session_),
                               new DisplayPane(session_.queries()),
                               new LineGridPane(session_.documents()),
                               tree};
    session_.masters().setTreePane(tree);
    panes_->build(panes, paneItems_);
}

// ---- load

void MainWindow::Form_Load() {
    // Position and size are stored in twips. They become the window's normal placement, since it
    // is maximised further down.
    const int left = storedTwips(QStringLiteral("MainLeft"), 1000);
    const int top = storedTwips(QStringLiteral("MainTop"), 1000);
    const int width = storedTwips(QStringLiteral("MainWidth"), 6500);
    const int height = storedTwips(QStringLiteral("MainHeight"), 6500);
    move(platform::twipsToPixelsX(this, left), platform::twipsToPixelsY(this, top));
    resize(platform::twipsToPixelsX(this, width), platform::twipsToPixelsY(this, height));

    // There may be no splash window, for instance when the program was started without one.
    if (SplashWindow* splash = splashWindow(session_)) splash->showProgress(QStringLiteral("正在打开工程......"));

    // The panes are placed before the window is first shown, so there is nothing to hide.
    session_.workspace().shellRoutines().resetWorkspace();

    // Minimised and full screen are cleared first, because the state is a set of flags and they
    // would otherwise remain beside maximised.
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
    // Lets endCover() return to the maximised state even if no rebuild has recorded another one.
    coverReturnState_ = QStringLiteral("2");
    SyncTaskList(session_.workspace(), TaskListSync::Read);
    unloadSplash(session_);
    session_.workspace().mainWindowRoutines().readReaderSettings();
    updateExitCaption();
}

// ---- window state

int MainWindow::windowStateNumber() const {
    // Minimised is tested first, because a window minimised from the maximised state carries both
    // flags and must report 1. Full screen counts as 2.
    if (windowState() & Qt::WindowMinimized) return 1;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
    return 0;
}

void MainWindow::setWindowStateNumber(int state) {
    // Full screen already reports 2, so asking for 2 there changes nothing.
    if (state == windowStateNumber()) return;
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == 1) s |= Qt::WindowMinimized;
    if (state == 2) s |= Qt::WindowMaximized;
    setWindowState(s);
    if (state == 2) ensureFilledScreen();
}

// Without a window manager a maximised window keeps its place and size; it is given the screen.
void MainWindow::ensureFilledScreen() {
    // The wait gives a window manager time to do the maximising itself. The conditions are tested
    // again afterwards because the user may have restored or hidden the window meanwhile; with the
    // window as context, the call is dropped if it is destroyed first.
    QTimer::singleShot(250, this, [this] {
        if (!isVisible() || !(windowState() & Qt::WindowMaximized) || !screen()) return;
        const QRect available = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        // Sixteen pixels are tolerated: on an available width of 1920, a frame of 1910 is left
        // alone and one of 1900 is enlarged.
        if (frame.width() < available.width() - 16 || frame.height() < available.height() - 16)
            setGeometry(available);
    });
}

void MainWindow::keepMinimumSize() {
    // Applies to the normal state only. The default size of 6500 by 6500 twips is thus widened to
    // 7000 when the window is restored, while its height already exceeds the minimum of 5000.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const int minWidth = platform::twipsToPixelsX(this, 7000);
    const int minHeight = platform::twipsToPixelsY(this, 5000);
    if (width() < minWidth) resize(minWidth, height());
    if (height() < minHeight) resize(width(), minHeight);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // May resize the window and so bring on another resize event. That ends by itself, because the
    // second pass finds the minimum met.
    keepMinimumSize();
    panes_->placeMaximisedPane();
    if (cover_ && cover_->isVisible()) cover_->setGeometry(rect());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (windowState() & Qt::WindowMaximized) ensureFilledScreen();
    panes_->windowShown();
}

// ---- title, status line, exit label

void MainWindow::updateMainCaption() {
    const QString product = platform::identity::productName();
    const QString kind = session_.workspace().currentKind().name;
    if (!kind.isEmpty()) {
        // Setting the whole title starts the scrolling afresh. The trailing spaces separate the
        // end of the text from its beginning once scrollTitle() rotates it.
        statusPanel_->setText(QStringLiteral("状态：") + kind);
        setWindowTitle(product + QStringLiteral("   《") + kind + QStringLiteral("》 -  ") + session_.workspace().currentTaskKey() +
                       QStringLiteral("   "));
    } else {
        statusPanel_->setText(QStringLiteral("状态：") + product);
        setWindowTitle(product + QStringLiteral("   "));
    }
}

void MainWindow::updateExitCaption() {
    const QString kind = session_.workspace().currentKind().name;
    // exitLabelClicked() compares this caption, so the text without a task must stay the same in
    // both places.
    exitLabel_->setText(kind.isEmpty() ? QStringLiteral("退出系统") : QStringLiteral("退出<<") + kind + QStringLiteral(">>"));
    // The old border would otherwise stay around the new caption until the pointer leaves the
    // label.
    for (QLabel* label : {exitLabel_, navigationLabel_}) label->setFrameStyle(QFrame::NoFrame);
}

void UpdateMainCaption(Session& session) {
    // Without a main window the call does nothing, so it may come at any time.
    if (MainWindow* w = session.app().mainWindow()) w->updateMainCaption();
}

void UpdateExitCaption(Session& session) {
    if (MainWindow* w = session.app().mainWindow()) w->updateExitCaption();
}

void MainWindow::scrollTitle() {
    const QString caption = windowTitle();
    // Moves the first character to the end, so "ABC" becomes "BCA" and a full round restores the
    // text. Titles of fewer than two characters have nothing to rotate.
    if (caption.size() > 1) setWindowTitle(caption.mid(1) + caption.left(1));
}

void MainWindow::countAutoSave() {
    // While a compaction holds the databases closed, nothing is counted or saved.
    if (session_.data().state().databasesClosed) return;
    const QDateTime now = runtime::currentDateTime();
    // With no task open, or after the clock was set back, counting starts again from now; a
    // negative span never reaches the counter.
    if (currentKindTrimmed(session_.workspace()).isEmpty() || !lastCount_.isValid() || now < lastCount_) {
        lastCount_ = now;
        return;
    }
    const qint64 seconds = lastCount_.secsTo(now);
    if (seconds <= 0) return;
    // Advances by the whole seconds counted, not to the present moment, so fractions are not lost:
    // after 1.9 seconds one is counted and 0.9 is carried into the next tick.
    lastCount_ = lastCount_.addSecs(seconds);
    int& count = session_.data().state().autoSaveCount;
    // The cap of 1048576 seconds lets a huge jump of the clock trigger a save without overflowing
    // the int.
    count += static_cast<int>(qMin<qint64>(seconds, 1 << 20));
    // Strictly greater: with a setting of 60, the save comes when the count reaches 61. The count
    // lives in the shared application state, not in the window.
    if (count > options(session_.data()).autoSaveSeconds()) {
        session_.workspace().mainWindowRoutines().saveTaskState();
        count = 0;
    }
}

void MainWindow::setTimer3Enabled(bool enabled) {
    if (enabled) {
        // Restarting from now keeps the time the timer was off out of the count.
        lastCount_ = runtime::currentDateTime();
        autoSaveTimer_->start();
    } else {
        autoSaveTimer_->stop();
    }
}

void MainWindow::endCover() {
    // The timer repeats by nature; stopping it here makes each cover end once.
    coverTimer_->stop();
    // A window that was minimised when the rebuild began comes back maximised: "1" becomes "2"
    // before it is applied.
    if (coverReturnState_ == QLatin1String("1")) coverReturnState_ = QStringLiteral("2");
    setWindowStateNumber(static_cast<int>(runtime::Val(coverReturnState_)));
    cover_->hide();
}

void MainWindow::coverForRebuild() {
    if (isVisible() && !isMinimized()) {
        // Shows a picture of the window over the window itself, so the user does not see the panes
        // being rearranged. A hidden or minimised window needs none, but its state is still
        // recorded and the timer still runs.
        cover_->cover(grab(), rect());
    }
    coverReturnState_ = QString::number(windowStateNumber());
    // Starting a running timer begins its 1200 ms again, so rebuilds in quick succession share one
    // cover that lasts until the last of them.
    coverTimer_->start();
}

// ---- tool strip

void MainWindow::exitLabelClicked() {
    {
        // Both the task and the caption must agree before the program ends. If the label still
        // names a task, the click goes on to reset the workspace instead.
        if (currentKindTrimmed(session_.workspace()).isEmpty() && exitLabel_->text() == QStringLiteral("退出系统")) {
            ExitSystem(session_.workspace(), -1);
            return;
        }
        ShellRoutines& shell = session_.workspace().shellRoutines();
        shell.leaveCurrentTask();
        // Asked again because leaving the task may already have cleared it; only a task that is
        // still current is closed.
        if (!currentKindTrimmed(session_.workspace()).isEmpty()) shell.closeCurrentTask();
        shell.resetWorkspace();
    }
}

void MainWindow::navigationLabelClicked() {
    MainWindowRoutines& routines = session_.workspace().mainWindowRoutines();
    // Works as a switch on pane 4: from state 2 it returns to 0 and the task's layout is applied
    // again, otherwise the pane is made visible and its navigation tab chosen before it is set to
    // state 2.
    if (paneWindowState(4) == 2) {
        routines.setDisplayPaneStateTag(QStringLiteral("0"));
        navigationLabel_->setText(QStringLiteral("导航"));
        setPaneWindowState(4, 0);
        routines.applyTaskLayout();
    } else {
        routines.setDisplayPaneStateTag(QStringLiteral("2"));
        navigationLabel_->setText(QStringLiteral("导航"));
        setPaneVisible(4, true);
        routines.selectNavigationTab();
        setPaneWindowState(4, 2);
    }
}

void MainWindow::showNavigationLabelFor(int displayPaneState) {
    navigationLabel_->setText(displayPaneState == 2 ? QStringLiteral("关闭导航") : QStringLiteral("导航"));
}

void MainWindow::navigationButtonClicked() {
    // Resets the tag and label first, as toggleFunctionPanel() may take the display pane out of
    // state 2 without touching either.
    session_.workspace().mainWindowRoutines().setDisplayPaneStateTag(QStringLiteral("0"));
    navigationLabel_->setText(QStringLiteral("导航"));
    toggleFunctionPanel();
}

void MainWindow::focusFunctionPanel() { session_.workspace().mainWindowRoutines().focusFunctionPanel(); }

void MainWindow::toggleFunctionPanel() {
    // While the display pane is in state 2, a function panel that counts as visible is only
    // brought back and focused. Hiding it then would be the opposite of what the press asks for.
    // In other cases the panel is simply switched.
    if (paneWindowState(4) == 2) {
        setPaneWindowState(4, 0);
        if (paneVisible(3)) {
            focusFunctionPanel();
            return;
        }
    }
    setPaneVisible(3, !paneVisible(3));
}

void MainWindow::paneItemChosen(int number) {
    // Guards the index into paneItems_.
    if (number < 1 || number > 6) return;
    // The function panel has its own rules for switching, so it does not follow the check mark as
    // the others do.
    if (number == 3) {
        toggleFunctionPanel();
        return;
    }
    if (paneItems_[number]->isChecked()) {
        setPaneVisible(number, false);
    } else {
        setPaneVisible(number, true);
    }
}

// ---- menu items

void MainWindow::pageSetup() {
    // The program's one printer: what is chosen here serves the preview and the printing too.
    if (!platform::PrintSetup()) return;
    const int paperSize = currentPaperCode();
    // The number alone ("9") says nothing to a user: it comes with the size's name.
    QString text = QStringLiteral("当前打印机的纸张规格：") + QString::number(paperSize);
    // The code is read as a Windows paper number: 9 gives A4. An unknown code gives an invalid
    // size, and the message then shows the number alone.
    const QPageSize size(QPageSize::id(paperSize));
    if (size.isValid()) text += QStringLiteral("（") + size.name() + QStringLiteral("）");
    platform::MsgBox(text);
}

void MainWindow::importExport() {
    MainWindowRoutines& routines = session_.workspace().mainWindowRoutines();
    // Tested before anything else, because disabling the main window without another window to
    // work in would leave the user stuck.
    if (!routines.hasWindow(MenuWindow::ImportExport)) return;
    routines.showWindow(MenuWindow::ImportExport);
    // From here the main window takes no input until it is enabled again.
    setEnabled(false);
}

void MainWindow::toggleToolStrip() {
    QAction* item = menuItem(QStringLiteral("mnuViewToolbar"));
    const bool show = !item->isChecked();
    toolStrip_->setVisible(show);
    item->setChecked(show);
    // The strip's visibility changes the work area, so a maximised pane must be fitted anew.
    panes_->placeMaximisedPane();
}

void MainWindow::toggleStatusBar() {
    QAction* item = menuItem(QStringLiteral("mnuViewStatusBar"));
    const bool show = !item->isChecked();
    statusBar_->setVisible(show);
    item->setChecked(show);
    panes_->placeMaximisedPane();
}

void MainWindow::refreshWorkspace() {
    // Without a task there is no task layout to apply, so the workspace is reset instead.
    if (currentKindTrimmed(session_.workspace()).isEmpty()) session_.workspace().shellRoutines().resetWorkspace();
    else session_.workspace().mainWindowRoutines().applyTaskLayout();
}

void MainWindow::applyDefaultLayout() {
    // Unlike refreshWorkspace(), the layout is applied in either case, and the reset follows only
    // when no task is open.
    session_.workspace().mainWindowRoutines().applyTaskLayout();
    if (currentKindTrimmed(session_.workspace()).isEmpty()) session_.workspace().shellRoutines().resetWorkspace();
}

void MainWindow::saveDefaultLayout() {
    session_.workspace().mainWindowRoutines().saveTaskLayout();
}

void MainWindow::showStaffManager() {
    if (!CheckUserRight(session_.data(), QStringLiteral("用户管理器"))) return;
    session_.workspace().mainWindowRoutines().showWindow(MenuWindow::StaffManager);
}

void MainWindow::showReportLayout() {
    session_.workspace().mainWindowRoutines().showWindow(MenuWindow::ReportLayout);
}

void MainWindow::showOptions() { OptionsDialog::showModal(session_.tools(), session_.documents(), this); }

void MainWindow::showCurrencies() {
    session_.workspace().mainWindowRoutines().showWindow(MenuWindow::CurrencyDialog);
}

void MainWindow::showRepair() {
    session_.workspace().mainWindowRoutines().showWindow(MenuWindow::RepairDialog);
}

// Deletes no data itself. After the right, the open task, the unfinished tasks and the user's
// consent have been checked in turn, it leaves a row in SysInIs and ends the program; the message
// asks the user to start it again. Each failed check returns before anything is written.
void MainWindow::emptyDatabase() {
    if (!CheckUserRight(session_.data(), QStringLiteral("数据库清空"))) return;
    const QString kind = currentKindTrimmed(session_.workspace());
    if (!kind.isEmpty()) {
        platform::MsgBox(QStringLiteral("请您先退出") + kind + QStringLiteral("。"), platform::vbOKOnly);
        return;
    }
    dao::DatabasePtr settings = session_.data().settingsDatabase();
    {
        // Any row in WorkStatus counts as an unfinished task. The block ends the recordset's life
        // before the same database is written to below.
        auto tasks = settings->OpenRecordset(QStringLiteral("Select * From WorkStatus"));
        if (!tasks->Eof()) {
            platform::MsgBox(QStringLiteral("任务条内有没有完成的任务，请您先将其结束。"), platform::vbOKOnly);
            return;
        }
    }
    if (platform::MsgBox(QStringLiteral("确定要清空数据库吗？"), platform::vbOKCancel) != platform::vbOK) return;
    // The passwords named are the ones the new database is really seeded with.
    platform::MsgBox(QStringLiteral("新建的数据库的名称为DataVOV.mdb，系统将自建两个职员用户名为： Administrator 和 z 用户口令分别为 ") +
                         seededAdministratorPassword(session_.data().state()) + QStringLiteral(" 和 ") +
                         seededTemporaryUserPassword(session_.data().state()) +
                         QStringLiteral(" 。请您重新启动系统。"),
                     platform::vbOKOnly);
    // Has to be written before ExitSystem(), since the request must outlast this run.
    settings->Execute(QStringLiteral("Insert Into SysInIs(Index,Name,Shape) Values('系统参数','创建数据库','Start')"));
    ExitSystem(session_.workspace(), 0);
}

void MainWindow::showBrowser() {
    openBrowserWindow(session_.data().state(), this, QStringLiteral("file:///C:/Index.htm"));
}

void MainWindow::showHelpContents() {
    // The program has no help file.
    platform::MsgBox(QStringLiteral("无法显示帮助目录，该工程没有相关联的帮助。"), platform::vbOKOnly | platform::vbInformation,
                     windowTitle());
}

void MainWindow::searchHelp() { showHelpContents(); }

void MainWindow::showAbout() { showAboutBox(this); }

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    QWidget* under = childAt(event->pos());
    // The empty work area offers the window menu. Clicks elsewhere go to Qt, which calls
    // createPopupMenu() for docks and tool bars.
    if (!under || under == centralWidget()) {
        menuBar()->findChild<QMenu*>(QStringLiteral("mnuWindow"))->popup(event->globalPos());
        return;
    }
    QMainWindow::contextMenuEvent(event);
}

// The pane items ("Form窗口") for a right click on a pane's title or the tool strip.
QMenu* MainWindow::createPopupMenu() {
    auto* menu = new QMenu(QStringLiteral("Form窗口"), this);
    // Sets an order of its own and leaves out pane 3. Qt takes ownership of the returned menu, so
    // a new one is made each time; the items are only lent to it and survive its deletion.
    for (int n : {2, 1, 5, 4, 6}) menu->addAction(paneItems_[n]);
    return menu;
}

// ---- panes

QWidget* MainWindow::pane(int number) const { return panes_->pane(number); }

// A null pointer never matches, even for a number that has no pane.
bool MainWindow::holdsPane(int number, const QObject* pane) const { return pane && this->pane(number) == pane; }

QString MainWindow::paneTag(int number) const {
    // The tag is kept as a dynamic property on the pane's widget, so it lives as long as the pane.
    // Without a pane, reading gives an empty text and setPaneTag() does nothing.
    const QWidget* p = pane(number);
    return p ? p->property("Tag").toString() : QString();
}

void MainWindow::setPaneTag(int number, const QString& tag) {
    if (QWidget* p = pane(number)) p->setProperty("Tag", tag);
}

void MainWindow::setTaskBarLabelEditManual() {
    QWidget* taskBar = pane(2);
    if (!taskBar) return;
    // Reaches the views that exist at the time of the call. Their labels can afterwards be edited
    // only when code starts the editing.
    for (QAbstractItemView* list : taskBar->findChildren<QAbstractItemView*>())
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// This and the following pane calls go straight to PaneDocks, which holds the state; geometries
// and sizes are passed in twips, unlike workArea(), which answers in pixels.
QWidget* MainWindow::paneHost(int number) const { return panes_->paneHost(number); }
QDockWidget* MainWindow::paneDock(int number) const { return panes_->paneDock(number); }
QAction* MainWindow::paneMenuItem(int number) const { return panes_->paneMenuItem(number); }
bool MainWindow::paneVisible(int number) const { return panes_->paneVisible(number); }
void MainWindow::setPaneVisible(int number, bool visible) { panes_->setPaneVisible(number, visible); }
QRect MainWindow::paneGeometry(int number) const { return panes_->paneGeometry(number); }
void MainWindow::setPaneGeometry(int number, const QRect& twips) { panes_->setPaneGeometry(number, twips); }

void MainWindow::resizePane(int number, const QSize& twips) { panes_->resizePane(number, twips); }
void MainWindow::arrangePanes() { panes_->arrangePanes(); }
int MainWindow::paneWindowState(int number) const { return panes_->paneWindowState(number); }
void MainWindow::setPaneWindowState(int number, int state) { panes_->setPaneWindowState(number, state); }
int MainWindow::activePane() const { return panes_->activePane(); }
void MainWindow::UpdateDockTitles() { panes_->updateTitles(); }

// The work area: below the menu bar and the tool strip, above the status bar.
QRect MainWindow::workArea() const {
    int top = 0;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the strip's bottom
    // at 50, the area starts at 51; with the status bar's top at 778, it is 778 - 51 = 727 pixels
    // high.
    if (menuWidget() && menuWidget()->isVisible()) top = menuWidget()->geometry().bottom() + 1;
    if (toolStrip_->isVisible() && toolBarArea(toolStrip_) == Qt::TopToolBarArea)
        top = qMax(top, toolStrip_->geometry().bottom() + 1);
    int bottom = height();
    if (statusBar_->isVisible()) bottom = statusBar_->geometry().top();
    // In a very low window the bars may overlap, so the height is kept from going below 0.
    return QRect(0, top, width(), qMax(0, bottom - top));
}

}  // namespace biz
