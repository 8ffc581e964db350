#include "app/ui/main_window.h"
#include "app/ui/change_of_user.h"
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
#include "app/pane_arrangement.h"
#include "app/ui/pane_hook.h"
#include "workspace/shell_routines.h"
#include "app/startup.h"
#include "data/app_state.h"
#include "data/databases.h"
#include "data/program_settings.h"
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
#include "app/ui/state_wiring.h"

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
// Height of a pane's own title strip, which its layout places at its top.
constexpr int kPaneStripTwips = 345;

// Pane numbers with their title pictures and their view-menu captions.
struct PaneInfo {
    const char* picture;
    QString caption;
};
const PaneInfo& paneInfo(int number) {
    static const PaneInfo info[7] = {
        {"", QString()},
        {"SHUXING", QStringLiteral("属性")},
        {"RENWUTIAO", QStringLiteral("任务")},
        {"GONGJULAN", QStringLiteral("功能")},
        {"KEXIAN", QStringLiteral("客显")},
        {"DANJUMINGXI", QStringLiteral("单据")},
        {"FENLEISHU", QStringLiteral("分类树")},
    };
    return info[number];
}

bool validPane(int number) { return number >= 1 && number <= 6; }

QString currentKindTrimmed() { return currentKind().name; }

// A stored number of the window's place; a text that is not a number counts as missing.
int storedTwips(const QString& key, int defaultValue) {
    const QString text = platform::GetSetting(platform::identity::title(), kSettingsSection, key);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? static_cast<int>(value) : defaultValue;
}

// The title picture of a pane: the picture's left part with the name, its plain middle stretched
// and its right end with the close button kept at the right edge, whatever the dock's width.
class PaneTitleBar : public QWidget {
public:
    explicit PaneTitleBar(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::SizeAllCursor);
    }

    void setPicture(const QPixmap& picture) {
        picture_ = picture;
        update();
    }

    // The close button at the right end.
    QRect buttonRect() const { return QRect(width() - 20, 5, 14, 13); }

    std::function<void()> onClose;

    QSize sizeHint() const override { return QSize(275, 23); }
    QSize minimumSizeHint() const override { return QSize(48, 23); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (picture_.isNull()) return;
        const int h = height();
        const int rightPart = 25;
        const int stretchAt = picture_.width() - rightPart - 2;
        const int leftPart = qMin(stretchAt, width() - rightPart);
        p.drawPixmap(QRect(0, 0, leftPart, h), picture_, QRect(0, 0, leftPart, picture_.height()));
        if (width() - rightPart > leftPart)
            p.drawPixmap(QRect(leftPart, 0, width() - rightPart - leftPart, h), picture_,
                         QRect(stretchAt, 0, 2, picture_.height()));
        p.drawPixmap(QRect(width() - rightPart, 0, rightPart, h), picture_,
                     QRect(picture_.width() - rightPart, 0, rightPart, picture_.height()));
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && buttonRect().adjusted(-2, -2, 2, 2).contains(e->position().toPoint())) {
            pressedButton_ = true;
            e->accept();
            return;
        }
        e->ignore();  // the dock moves the pane
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (pressedButton_) {
            pressedButton_ = false;
            e->accept();
            if (buttonRect().adjusted(-2, -2, 2, 2).contains(e->position().toPoint()) && onClose) onClose();
            return;
        }
        e->ignore();
    }

private:
    QPixmap picture_;
    bool pressedButton_ = false;
};

// Holds a pane in its dock with the pane's own title strip (345 twips at its top) outside the
// visible area: the dock's title bar already shows the title picture, with the drag handle and the
// close button, so the strip would only repeat it. A maximised pane leaves its host and shows its
// own strip, since it has no dock title then.
class PaneHost : public QWidget {
public:
    PaneHost(QWidget* pane, int stripTwips) : stripTwips_(stripTwips) { adopt(pane); }

    void adopt(QWidget* pane) {
        pane_ = pane;
        pane->setParent(this);
        place();
        pane->show();
    }

    QSize sizeHint() const override {
        return pane_ ? pane_->sizeHint() - QSize(0, strip()) : QWidget::sizeHint();
    }
    QSize minimumSizeHint() const override {
        if (!pane_) return QWidget::minimumSizeHint();
        const QSize m = pane_->minimumSizeHint().expandedTo(pane_->minimumSize());
        return QSize(m.width(), qMax(0, m.height() - strip()));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    int strip() const { return stripTwips_ > 0 ? platform::twipsToPixelsY(this, stripTwips_) : 0; }
    void place() {
        if (pane_ && pane_->parentWidget() == this) pane_->setGeometry(0, -strip(), width(), height() + strip());
    }

    QWidget* pane_ = nullptr;
    int stripTwips_ = 0;
};

// The picture of a pane's title, or a drawn one when the file is missing.
QPixmap titlePicture(int number, bool active) {
    const QString name = QLatin1String(paneInfo(number).picture) + (active ? QStringLiteral("-X") : QString());
    QPixmap picture(programPath(QStringLiteral("Dhtml/") + name + QStringLiteral(".bmp")));
    if (!picture.isNull()) return picture;
    picture = QPixmap(275, 23);
    picture.fill(active ? QColor(0x0a, 0x24, 0x6a) : QColor(0x80, 0x80, 0x80));
    QPainter p(&picture);
    p.setPen(Qt::white);
    p.drawText(QRect(6, 0, 240, 23), Qt::AlignVCenter | Qt::AlignLeft, paneInfo(number).caption);
    return picture;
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

    std::function<void()> onClick;

protected:
    void enterEvent(QEnterEvent* e) override {
        if (!text().isEmpty()) setFrameStyle(QFrame::Box | QFrame::Plain);
        QLabel::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        setFrameStyle(QFrame::NoFrame);
        QLabel::leaveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
    }
};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), session_(currentAppSession()) {
    session_.setMainWindow(this);
    session_.setMainWindowView(this);
    observeSessionState(session_.events(), *this);
    setWindowTitle(platform::identity::productName() + QStringLiteral("   "));
    setDockNestingEnabled(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    closeGuard_ = new MainWindowCloseGuard(this);

    // The work area: squeezed to nothing while panes fill the window.
    auto* work = new QWidget(this);
    work->setAutoFillBackground(true);
    QPalette workspace = work->palette();
    workspace.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    work->setPalette(workspace);
    work->setMaximumSize(0, 0);
    setCentralWidget(work);

    Timer2 = new QTimer(this);
    Timer2->setInterval(300);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });
    Timer4 = new QTimer(this);
    Timer4->setInterval(1200);
    connect(Timer4, &QTimer::timeout, this, [this] { Timer4_Timer(); });

    buildMenus();
    buildToolStrip();
    sbStatusBar = new QStatusBar(this);
    statusPanel1 = new QLabel(sbStatusBar);
    sbStatusBar->addWidget(statusPanel1, 1);
    setStatusBar(sbStatusBar);
    sbStatusBar->hide();

    maximizedHost_ = new QWidget(this);
    auto* hostLayout = new QVBoxLayout(maximizedHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    maximizedHost_->hide();

    buildPanes();
    cover_ = new RepaintCover(this);

    focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (const int n = paneOf(now)) setPaneActive(n);
    });

    lastCount_ = runtime::currentDateTime();
    Timer2->start();
    Timer3->start();
    updateMenuStates();
}

MainWindow::~MainWindow() {
    // The children go after this body: nothing they signal on their way out may reach the window.
    forgetWindow();
}

void MainWindow::forgetWindow() {
    disconnect(focusConnection_);
    for (int n = 1; n <= 6; ++n) {
        docks_[n]->toggleViewAction()->disconnect(this);
        RemoveDockedWindowProc(panes_[n]);
    }
    if (session_.mainWindow() == this) session_.setMainWindow(nullptr);
    if (&session_.mainWindowView() == this) session_.setMainWindowView(nullptr);
}

void MainWindow::unload() {
    forgetWindow();
    static_cast<PropertyBarPane*>(panes_[1])->unload();
    static_cast<TaskBarPane*>(panes_[2])->unload();
    static_cast<FunctionPanel*>(panes_[3])->unload();
    static_cast<DisplayPane*>(panes_[4])->unload();
    static_cast<LineGridPane*>(panes_[5])->unload();
    static_cast<TreePane*>(panes_[6])->unload();
    for (QTimer* timer : findChildren<QTimer*>()) timer->stop();
    deleteLater();
}

QTimer* MainWindow::Timer1() const { return closeGuard_->Timer1; }

// ---- construction

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const QString& text, const char* name, const QKeySequence& keys = {},
                       bool enabled = true, bool visible = true) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty()) a->setShortcut(keys);
        a->setEnabled(enabled);
        a->setVisible(visible);
        return a;
    };
    auto on = [this](QAction* a, std::function<void()> f) {
        connect(a, &QAction::triggered, this, f);
    };

    mnuFile = bar->addMenu(QStringLiteral("文件(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = item(mnuFile, QStringLiteral("新建(&N)"), "mnuFileNew", QKeySequence(QStringLiteral("Ctrl+N")), false, false);
    mnuFileOpen = item(mnuFile, QStringLiteral("打开(&O)"), "mnuFileOpen", QKeySequence(QStringLiteral("Ctrl+O")), false);
    mnuFileClose = item(mnuFile, QStringLiteral("关闭(&C)"), "mnuFileClose", {}, false);
    mnuFile->addSeparator();
    mnuFileSaveAs = item(mnuFile, QStringLiteral("另存为(&A)..."), "mnuFileSaveAs", {}, false);
    mnuFileSaveAll = item(mnuFile, QStringLiteral("全部保存(&L)"), "mnuFileSaveAll", {}, false);
    mnuFile->addSeparator();
    mnuFileProperties = item(mnuFile, QStringLiteral("属性(&I)"), "mnuFileProperties", {}, false);
    mnuFile->addSeparator();
    mnuFilePageSetup = item(mnuFile, QStringLiteral("打印设置(&U)..."), "mnuFilePageSetup");
    mnuFilePrintPreview = item(mnuFile, QStringLiteral("打印预览(&V)"), "mnuFilePrintPreview", {}, false);
    mnuFilePrint = item(mnuFile, QStringLiteral("打印(&P)..."), "mnuFilePrint", QKeySequence(QStringLiteral("Ctrl+P")), false);
    mnuFile->addSeparator();
    mnuFileSend = item(mnuFile, QStringLiteral("发送(&D)..."), "mnuFileSend", {}, false);
    mnuFileSave = item(mnuFile, QStringLiteral("导入导出(&I)"), "mnuFileSave", QKeySequence(QStringLiteral("Ctrl+I")));
    mnuFile->addSeparator();
    ChongXinDengLu = item(mnuFile, QStringLiteral("用其他身份登录(&R)"), "ChongXinDengLu");
    mnuFileExit = item(mnuFile, QStringLiteral("退出(&X)"), "mnuFileExit");
    on(mnuFilePageSetup, [this] { mnuFilePageSetup_Click(); });
    on(mnuFileSave, [this] { mnuFileSave_Click(); });
    on(ChongXinDengLu, [] { biz::ChongXinDengLu(); });
    on(mnuFileExit, [] { ExitSystem(-1); });

    mnuEdit = bar->addMenu(QStringLiteral("编辑(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditUndo = item(mnuEdit, QStringLiteral("撤消(&U)"), "mnuEditUndo", QKeySequence(QStringLiteral("Ctrl+Z")), false);
    mnuEdit->addSeparator();
    mnuEditCut = item(mnuEdit, QStringLiteral("剪切(&T)"), "mnuEditCut", QKeySequence(QStringLiteral("Ctrl+X")), false);
    mnuEditCopy = item(mnuEdit, QStringLiteral("复制(&C)"), "mnuEditCopy", QKeySequence(QStringLiteral("Ctrl+C")), false);

    mnuView = bar->addMenu(QStringLiteral("视图(&V)"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewToolbar = item(mnuView, QStringLiteral("工具栏(&T)"), "mnuViewToolbar");
    mnuViewStatusBar = item(mnuView, QStringLiteral("状态栏(&B)"), "mnuViewStatusBar");
    mnuView->addSeparator();
    Ren4Wu4Zhu3 = item(mnuView, paneInfo(2).caption, "Ren4Wu4Zhu3", QKeySequence(Qt::Key_F4));
    Ren4Wu4Xiang1 = item(mnuView, paneInfo(3).caption, "Ren4Wu4Xiang1", QKeySequence(Qt::Key_F5));
    Shu3Xing4Lan2 = item(mnuView, paneInfo(1).caption, "Shu3Xing4Lan2", QKeySequence(Qt::Key_F6));
    lineGridPaneMenu = item(mnuView, paneInfo(5).caption, "Form5Menu", QKeySequence(Qt::Key_F8));
    Ke4Xian3 = item(mnuView, paneInfo(4).caption, "Ke4Xian3", QKeySequence(Qt::Key_F7));
    treePaneMenu = item(mnuView, paneInfo(6).caption, "Form6Menu", QKeySequence(Qt::Key_F9));
    mnuView->addSeparator();
    mnuViewRefresh = item(mnuView, QStringLiteral("刷新(&R)"), "mnuViewRefresh");
    mnuEditPaste = item(mnuView, QStringLiteral("读取视窗默认值(&G)"), "mnuEditPaste", QKeySequence(QStringLiteral("Ctrl+G")));
    mnuEditPasteSpecial = item(mnuView, QStringLiteral("设置视窗位置为默认值(&P)..."), "mnuEditPasteSpecial");
    paneItems_[1] = Shu3Xing4Lan2;
    paneItems_[2] = Ren4Wu4Zhu3;
    paneItems_[3] = Ren4Wu4Xiang1;
    paneItems_[4] = Ke4Xian3;
    paneItems_[5] = lineGridPaneMenu;
    paneItems_[6] = treePaneMenu;
    // Checkable items run their handlers on the tick they had: the handler decides the new one.
    auto ticked = [this, on](QAction* a, std::function<void()> f) {
        a->setCheckable(true);
        a->setChecked(true);
        on(a, [a, f] {
            a->setChecked(!a->isChecked());
            f();
        });
    };
    ticked(mnuViewToolbar, [this] { mnuViewToolbar_Click(); });
    ticked(mnuViewStatusBar, [this] { mnuViewStatusBar_Click(); });
    for (int n = 1; n <= 6; ++n)
        ticked(paneItems_[n], n == 3 ? std::function<void()>([this] { Ren4Wu4Xiang1_Click(); })
                                     : std::function<void()>([this, n] { paneItem_Click(n); }));
    on(mnuViewRefresh, [this] { mnuViewRefresh_Click(); });
    on(mnuEditPaste, [this] { mnuEditPaste_Click(); });
    on(mnuEditPasteSpecial, [this] { mnuEditPasteSpecial_Click(); });

    mnuWindow = bar->addMenu(QStringLiteral("排列(&P)"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    mnuWindowNewWindow = item(mnuWindow, QStringLiteral("缺省位置(&D)"), "mnuWindowNewWindow");
    mnuWindow->addSeparator();
    mnuWindowCascade = item(mnuWindow, QStringLiteral("层叠(&C)"), "mnuWindowCascade");
    mnuWindowTileHorizontal = item(mnuWindow, QStringLiteral("横向平铺(&H)"), "mnuWindowTileHorizontal");
    mnuWindowTileVertical = item(mnuWindow, QStringLiteral("纵向平铺(&V)"), "mnuWindowTileVertical");
    // Panes never shrink to icons here, so there are no icons to line up.
    mnuWindowArrangeIcons = item(mnuWindow, QStringLiteral("排列图标(&A)"), "mnuWindowArrangeIcons", {}, false);
    on(mnuWindowNewWindow, [this] { mnuEditPaste_Click(); });
    on(mnuWindowCascade, [this] { mnuWindowCascade_Click(); });
    on(mnuWindowTileHorizontal, [this] { mnuWindowTile(Qt::Vertical); });
    on(mnuWindowTileVertical, [this] { mnuWindowTile(Qt::Horizontal); });

    Option = bar->addMenu(QStringLiteral("设置(&O)"));
    Option->setObjectName(QStringLiteral("Option"));
    UserTools = item(Option, QStringLiteral("职员管理器(&U)..."), "UserTools");
    Report = item(Option, QStringLiteral("报表设置(&P)..."), "Report");
    mnuViewOptions = item(Option, QStringLiteral("参数设置(&O)..."), "mnuViewOptions");
    HuoBi = item(Option, QStringLiteral("货币(&M)..."), "HuoBi", QKeySequence(QStringLiteral("Ctrl+M")));
    on(UserTools, [this] { UserTools_Click(); });
    on(Report, [this] { Report_Click(); });
    on(mnuViewOptions, [this] { mnuViewOptions_Click(); });
    on(HuoBi, [this] { HuoBi_Click(); });

    ToolS = bar->addMenu(QStringLiteral("工具(&T)"));
    ToolS->setObjectName(QStringLiteral("ToolS"));
    YMJZ = item(ToolS, QStringLiteral("月末结转(&C)"), "YMJZ", {}, true, false);
    XiuFuYaSuoMDB = item(ToolS, QStringLiteral("数据库修复、压缩(&M)..."), "XiuFuYaSuoMDB");
    // The backup item has never done anything: it stays in its place, but cannot be chosen.
    SJBF = item(ToolS, QStringLiteral("数据备份(&B)..."), "SJBF", {}, false);
    SJKQK = item(ToolS, QStringLiteral("数据库清空"), "SJKQK");
    mnuViewBrowser = item(ToolS, QStringLiteral("Web 浏览器(&W)"), "mnuViewBrowser");
    on(XiuFuYaSuoMDB, [this] { XiuFuYaSuoMDB_Click(); });
    on(SJKQK, [this] { SJKQK_Click(); });
    on(mnuViewBrowser, [this] { mnuViewBrowser_Click(); });

    mnuHelp = bar->addMenu(QStringLiteral("帮助(&H)"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = item(mnuHelp, QStringLiteral("目录(&C)"), "mnuHelpContents");
    mnuHelpSearch = item(mnuHelp, QStringLiteral("搜索帮助主题(&S)..."), "mnuHelpSearch");
    mnuHelp->addSeparator();
    mnuHelpAbout = item(mnuHelp, QStringLiteral("关于(&A)..."), "mnuHelpAbout");
    on(mnuHelpContents, [this] { mnuHelpContents_Click(); });
    on(mnuHelpSearch, [this] { mnuHelpSearch_Click(); });
    on(mnuHelpAbout, [this] { mnuHelpAbout_Click(); });

    for (QMenu* menu : {mnuFile, mnuEdit, mnuView, mnuWindow, Option, ToolS, mnuHelp})
        connect(menu, &QMenu::aboutToShow, this, [this] { updateMenuStates(); });
}

void MainWindow::buildToolStrip() {
    CoolBar1 = new QToolBar(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setMovable(false);
    CoolBar1->setFloatable(false);
    CoolBar1->toggleViewAction()->setVisible(false);
    auto* strip = new QWidget(CoolBar1);
    strip->setObjectName(QStringLiteral("Picture1"));
    const int height = platform::twipsToPixelsY(this, 375);
    strip->setFixedSize(platform::twipsToPixelsX(this, 8265), height);
    auto place = [this](QWidget* w, int left, int top, int width, int h) {
        w->setGeometry(platform::twipsToPixelsX(this, left - 165), platform::twipsToPixelsY(this, top - 30),
                       platform::twipsToPixelsX(this, width), platform::twipsToPixelsY(this, h));
    };

    Command1 = new QToolButton(strip);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    Command1->setToolTip(QStringLiteral("功能"));
    Command1->setAutoRaise(true);
    Command1->setCursor(Qt::PointingHandCursor);
    place(Command1, 180, 30, 345, 315);
    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });

    for (int i = 0; i < 2; ++i) {
        auto* label = new StripLabel(strip);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->onClick = [this, i] { Label1_Click(i); };
        Label1[i] = label;
    }
    place(Label1[0], 3390, 60, 2715, 255);
    place(Label1[1], 6570, 60, 1095, 255);
    Label1[1]->setText(QStringLiteral("关闭导航"));
    CoolBar1->addWidget(strip);
    addToolBar(Qt::TopToolBarArea, CoolBar1);
}

void MainWindow::buildPanes() {
    panes_[1] = new PropertyBarPane;
    panes_[2] = new TaskBarPane;
    panes_[3] = new FunctionPanel;
    panes_[4] = new DisplayPane;
    panes_[5] = new LineGridPane;
    panes_[6] = new TreePane;
    for (int n = 1; n <= 6; ++n) {
        auto* dock = new QDockWidget(paneInfo(n).caption, this);
        dock->setObjectName(QStringLiteral("pane%1").arg(n));
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                          QDockWidget::DockWidgetClosable);
        auto* title = new PaneTitleBar(dock);
        title->setToolTip(paneInfo(n).caption);
        title->onClose = [this, n] { setPaneVisible(n, false); };
        dock->setTitleBarWidget(title);
        // The tree pane has no title strip of its own.
        hosts_[n] = new PaneHost(panes_[n], n == 6 ? 0 : kPaneStripTwips);
        dock->setWidget(hosts_[n]);
        titles_[n] = title;
        docks_[n] = dock;
        InstallDockedWindowProc(panes_[n], dock);
        dock->installEventFilter(this);
        title->installEventFilter(this);
        connect(dock->toggleViewAction(), &QAction::toggled, this, [this, n](bool shown) {
            paneItems_[n]->setChecked(shown);
            QTimer::singleShot(0, this, [this] { placeWorkAreaHost(); });
        });
        addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    defaultPanePlaces();
    arrangePanes();
    UpdateDockTitles();
}

// The arrangement without a task, as the shipped pane places have it: the function panel, the
// display pane and the task bar side by side. The workspace reset replaces it from the stored
// places when it runs.
void MainWindow::defaultPanePlaces() {
    const bool shown[7] = {false, false, true, true, true, false, false};
    setPaneGeometry(3, QRect(0, 0, 2700, 7575));
    setPaneGeometry(4, QRect(2700, 0, 6600, 7575));
    setPaneGeometry(2, QRect(9300, 0, 2640, 7575));
    for (int n = 1; n <= 6; ++n) docks_[n]->setVisible(shown[n]);
}

// ---- load

void MainWindow::Form_Load() {
    const int left = storedTwips(QStringLiteral("MainLeft"), 1000);
    const int top = storedTwips(QStringLiteral("MainTop"), 1000);
    const int width = storedTwips(QStringLiteral("MainWidth"), 6500);
    const int height = storedTwips(QStringLiteral("MainHeight"), 6500);
    move(platform::twipsToPixelsX(this, left), platform::twipsToPixelsY(this, top));
    resize(platform::twipsToPixelsX(this, width), platform::twipsToPixelsY(this, height));

    if (SplashWindow* splash = splashWindow()) {
        splash->Label1->setText(QStringLiteral("正在打开工程......"));
        splash->repaint();
    }

    // The panes are placed before the window is first shown, so there is nothing to hide.
    shellRoutines().resetWorkspace();

    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
    Tag = QStringLiteral("2");
    SyncTaskList(QStringLiteral("Read"));
    unloadSplash();
    mainWindowRoutines().readReaderSettings();
    UpdateExitCaption();
}

// ---- window state

int MainWindow::windowStateNumber() const {
    if (windowState() & Qt::WindowMinimized) return 1;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
    return 0;
}

void MainWindow::setWindowStateNumber(int state) {
    if (state == windowStateNumber()) return;
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == 1) s |= Qt::WindowMinimized;
    if (state == 2) s |= Qt::WindowMaximized;
    setWindowState(s);
    if (state == 2) ensureFilledScreen();
}

// Without a window manager a maximised window keeps its place and size; it is given the screen.
void MainWindow::ensureFilledScreen() {
    QTimer::singleShot(250, this, [this] {
        if (!isVisible() || !(windowState() & Qt::WindowMaximized) || !screen()) return;
        const QRect available = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        if (frame.width() < available.width() - 16 || frame.height() < available.height() - 16)
            setGeometry(available);
    });
}

void MainWindow::BianHua() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const int minWidth = platform::twipsToPixelsX(this, 7000);
    const int minHeight = platform::twipsToPixelsY(this, 5000);
    if (width() < minWidth) resize(minWidth, height());
    if (height() < minHeight) resize(width(), minHeight);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    BianHua();
    placeWorkAreaHost();
    if (cover_ && cover_->isVisible()) cover_->setGeometry(rect());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (sizesPending_) QTimer::singleShot(0, this, [this] { applyDockSizes(); });
    if (windowState() & Qt::WindowMaximized) ensureFilledScreen();
    placeWorkAreaHost();
}

// ---- title, status line, exit label

void UpdateMainCaption() {
    MainWindow* w = mainWindow();
    if (!w) return;
    const QString product = platform::identity::productName();
    const QString kind = currentKind().name;
    if (!kind.isEmpty()) {
        w->statusPanel1->setText(QStringLiteral("状态：") + kind);
        w->setWindowTitle(product + QStringLiteral("   《") + kind + QStringLiteral("》 -  ") + currentTaskKey() +
                          QStringLiteral("   "));
    } else {
        w->statusPanel1->setText(QStringLiteral("状态：") + product);
        w->setWindowTitle(product + QStringLiteral("   "));
    }
}

void UpdateExitCaption() {
    MainWindow* w = mainWindow();
    if (!w) return;
    const QString kind = currentKind().name;
    w->Label1[0]->setText(kind.isEmpty() ? QStringLiteral("退出系统") : QStringLiteral("退出<<") + kind + QStringLiteral(">>"));
    for (QLabel* label : w->Label1) label->setFrameStyle(QFrame::NoFrame);
}

void MainWindow::Timer2_Timer() {
    const QString caption = windowTitle();
    if (caption.size() > 1) setWindowTitle(caption.mid(1) + caption.left(1));
}

void MainWindow::Timer3_Timer() {
    const QDateTime now = runtime::currentDateTime();
    if (currentKindTrimmed().isEmpty() || !lastCount_.isValid() || now < lastCount_) {
        lastCount_ = now;
        return;
    }
    const qint64 seconds = lastCount_.secsTo(now);
    if (seconds <= 0) return;
    lastCount_ = lastCount_.addSecs(seconds);
    int& count = appState().autoSaveCount;
    count += static_cast<int>(qMin<qint64>(seconds, 1 << 20));
    if (count > options().autoSaveSeconds()) {
        mainWindowRoutines().saveTaskState();
        count = 0;
    }
}

void MainWindow::setTimer3Enabled(bool enabled) {
    if (enabled) {
        lastCount_ = runtime::currentDateTime();
        Timer3->start();
    } else {
        Timer3->stop();
    }
}

void MainWindow::Timer4_Timer() {
    Timer4->stop();
    if (Tag == QLatin1String("1")) Tag = QStringLiteral("2");
    setWindowStateNumber(static_cast<int>(runtime::Val(Tag)));
    cover_->hide();
}

void MainWindow::coverForRebuild() {
    if (isVisible() && !isMinimized()) {
        const QPixmap picture = grab();
        cover_->Picture1->setPixmap(picture);
        cover_->Picture1->resize(size());
        cover_->setGeometry(rect());
        cover_->show();
        cover_->raise();
    }
    Tag = QString::number(windowStateNumber());
    Timer4->start();
}

// ---- tool strip

void MainWindow::Label1_Click(int index) {
    if (index == 0) {
        if (currentKindTrimmed().isEmpty() && Label1[0]->text() == QStringLiteral("退出系统")) {
            ExitSystem(-1);
            return;
        }
        ShellRoutines& shell = shellRoutines();
        shell.leaveCurrentTask();
        if (!currentKindTrimmed().isEmpty()) shell.closeCurrentTask();
        shell.resetWorkspace();
        return;
    }
    MainWindowRoutines& routines = mainWindowRoutines();
    if (paneWindowState(4) == 2) {
        routines.setDisplayPaneStateTag(QStringLiteral("0"));
        Label1[1]->setText(QStringLiteral("导航"));
        setPaneWindowState(4, 0);
        routines.applyTaskLayout();
    } else {
        routines.setDisplayPaneStateTag(QStringLiteral("2"));
        Label1[1]->setText(QStringLiteral("导航"));
        setPaneVisible(4, true);
        routines.selectNavigationTab();
        setPaneWindowState(4, 2);
    }
}

void MainWindow::Command1_Click() {
    mainWindowRoutines().setDisplayPaneStateTag(QStringLiteral("0"));
    Label1[1]->setText(QStringLiteral("导航"));
    Ren4Wu4Xiang1_Click();
}

void MainWindow::focusFunctionPanel() { mainWindowRoutines().focusFunctionPanel(); }

void MainWindow::Ren4Wu4Xiang1_Click() {
    if (paneWindowState(4) == 2) {
        setPaneWindowState(4, 0);
        if (paneVisible(3)) {
            focusFunctionPanel();
            return;
        }
    }
    if (paneVisible(3)) {
        Ren4Wu4Xiang1->setChecked(false);
        docks_[3]->hide();
    } else {
        docks_[3]->show();
        Ren4Wu4Xiang1->setChecked(true);
    }
}

void MainWindow::paneItem_Click(int number) {
    if (!validPane(number)) return;
    if (number == 3) {
        Ren4Wu4Xiang1_Click();
        return;
    }
    if (paneItems_[number]->isChecked()) {
        setPaneVisible(number, false);
    } else {
        setPaneVisible(number, true);
    }
}

// ---- menu items

void MainWindow::updateMenuStates() {
    const MainWindowRoutines& routines = mainWindowRoutines();
    mnuFileSave->setEnabled(routines.hasWindow(MenuWindow::ImportExport));
    UserTools->setEnabled(routines.hasWindow(MenuWindow::StaffManager));
    Report->setEnabled(routines.hasWindow(MenuWindow::ReportLayout));
    HuoBi->setEnabled(routines.hasWindow(MenuWindow::CurrencyDialog));
    XiuFuYaSuoMDB->setEnabled(routines.hasWindow(MenuWindow::RepairDialog));
}

void MainWindow::mnuFilePageSetup_Click() {
    // The program's one printer: what is chosen here serves the preview and the printing too.
    if (!platform::PrintSetup()) return;
    const int paperSize = currentPaperCode();
    // The number alone ("9") says nothing to a user: it comes with the size's name.
    QString text = QStringLiteral("当前打印机的纸张规格：") + QString::number(paperSize);
    const QPageSize size(QPageSize::id(paperSize));
    if (size.isValid()) text += QStringLiteral("（") + size.name() + QStringLiteral("）");
    platform::MsgBox(text);
}

void MainWindow::mnuFileSave_Click() {
    MainWindowRoutines& routines = mainWindowRoutines();
    if (!routines.hasWindow(MenuWindow::ImportExport)) return;
    routines.showWindow(MenuWindow::ImportExport);
    setEnabled(false);
}

void MainWindow::mnuViewToolbar_Click() {
    const bool show = !mnuViewToolbar->isChecked();
    CoolBar1->setVisible(show);
    mnuViewToolbar->setChecked(show);
    placeWorkAreaHost();
}

void MainWindow::mnuViewStatusBar_Click() {
    const bool show = !mnuViewStatusBar->isChecked();
    sbStatusBar->setVisible(show);
    mnuViewStatusBar->setChecked(show);
    placeWorkAreaHost();
}

void MainWindow::mnuViewRefresh_Click() {
    if (currentKindTrimmed().isEmpty()) shellRoutines().resetWorkspace();
    else mainWindowRoutines().applyTaskLayout();
}

void MainWindow::mnuEditPaste_Click() {
    mainWindowRoutines().applyTaskLayout();
    if (currentKindTrimmed().isEmpty()) shellRoutines().resetWorkspace();
}

void MainWindow::mnuEditPasteSpecial_Click() {
    mainWindowRoutines().saveTaskLayout();
}

void MainWindow::mnuWindowTile(Qt::Orientation orientation) {
    QList<int> shown;
    for (int n = 1; n <= 6; ++n)
        if (paneVisible(n)) shown << n;
    if (shown.isEmpty()) return;
    const int size = 12000 / int(shown.size());
    for (int i = 0; i < shown.size(); ++i)
        setPaneGeometry(shown[i], orientation == Qt::Horizontal ? QRect(i * size, 0, size, 9000)
                                                                : QRect(0, i * 9000 / int(shown.size()), 12000,
                                                                        9000 / int(shown.size())));
    arrangePanes();
}

// Panes lie one over another in a stack of tabs, each title reachable: the docks' counterpart of
// overlapping child windows.
void MainWindow::mnuWindowCascade_Click() {
    QDockWidget* first = nullptr;
    for (int n = 1; n <= 6; ++n) {
        if (!paneVisible(n)) continue;
        if (!first) {
            first = docks_[n];
            continue;
        }
        tabifyDockWidget(first, docks_[n]);
    }
    if (first) first->raise();
}

void MainWindow::UserTools_Click() {
    if (!CheckUserRight(QStringLiteral("用户管理器"))) return;
    mainWindowRoutines().showWindow(MenuWindow::StaffManager);
}

void MainWindow::Report_Click() {
    mainWindowRoutines().showWindow(MenuWindow::ReportLayout);
}

void MainWindow::mnuViewOptions_Click() { OptionsDialog::showModal(this); }

void MainWindow::HuoBi_Click() {
    mainWindowRoutines().showWindow(MenuWindow::CurrencyDialog);
}

void MainWindow::XiuFuYaSuoMDB_Click() {
    mainWindowRoutines().showWindow(MenuWindow::RepairDialog);
}

void MainWindow::SJKQK_Click() {
    if (!CheckUserRight(QStringLiteral("数据库清空"))) return;
    const QString kind = currentKindTrimmed();
    if (!kind.isEmpty()) {
        platform::MsgBox(QStringLiteral("请您先退出") + kind + QStringLiteral("。"), platform::vbOKOnly);
        return;
    }
    dao::DatabasePtr settings = GetDatabase(kSettingsDbKey);
    {
        auto tasks = settings->OpenRecordset(QStringLiteral("Select * From WorkStatus"));
        if (!tasks->Eof()) {
            platform::MsgBox(QStringLiteral("任务条内有没有完成的任务，请您先将其结束。"), platform::vbOKOnly);
            return;
        }
    }
    if (platform::MsgBox(QStringLiteral("确定要清空数据库吗？"), platform::vbOKCancel) != platform::vbOK) return;
    // The passwords named are the ones the new database is really seeded with.
    platform::MsgBox(QStringLiteral("新建的数据库的名称为DataVOV.mdb，系统将自建两个职员用户名为： Administrator 和 z 用户口令分别为 ") +
                         seededAdministratorPassword() + QStringLiteral(" 和 ") + seededTemporaryUserPassword() +
                         QStringLiteral(" 。请您重新启动系统。"),
                     platform::vbOKOnly);
    settings->Execute(QStringLiteral("Insert Into SysInIs(Index,Name,Shape) Values('系统参数','创建数据库','Start')"));
    ExitSystem(0);
}

void MainWindow::mnuViewBrowser_Click() { openBrowserWindow(this, QStringLiteral("file:///C:/Index.htm")); }

void MainWindow::mnuHelpContents_Click() {
    // The program has no help file.
    platform::MsgBox(QStringLiteral("无法显示帮助目录，该工程没有相关联的帮助。"), platform::vbOKOnly | platform::vbInformation,
                     windowTitle());
}

void MainWindow::mnuHelpSearch_Click() { mnuHelpContents_Click(); }

void MainWindow::mnuHelpAbout_Click() { showAboutBox(this); }

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    QWidget* under = childAt(event->pos());
    if (!under || under == centralWidget()) {
        mnuWindow->popup(event->globalPos());
        return;
    }
    QMainWindow::contextMenuEvent(event);
}

// The pane items ("Form窗口") for a right click on a pane's title or the tool strip.
QMenu* MainWindow::createPopupMenu() {
    auto* menu = new QMenu(QStringLiteral("Form窗口"), this);
    for (int n : {2, 1, 5, 4, 6}) menu->addAction(paneItems_[n]);
    return menu;
}

// ---- panes

QWidget* MainWindow::pane(int number) const { return validPane(number) ? panes_[number] : nullptr; }

bool MainWindow::holdsPane(int number, const QObject* pane) const { return pane && this->pane(number) == pane; }

QString MainWindow::paneTag(int number) const {
    const QWidget* p = pane(number);
    return p ? p->property("Tag").toString() : QString();
}

void MainWindow::setPaneTag(int number, const QString& tag) {
    if (QWidget* p = pane(number)) p->setProperty("Tag", tag);
}

void MainWindow::setTaskBarLabelEditManual() {
    QWidget* taskBar = pane(2);
    if (!taskBar) return;
    for (QAbstractItemView* list : taskBar->findChildren<QAbstractItemView*>())
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
}
QWidget* MainWindow::paneHost(int number) const { return validPane(number) ? hosts_[number] : nullptr; }

QDockWidget* MainWindow::paneDock(int number) const { return validPane(number) ? docks_[number] : nullptr; }

QAction* MainWindow::paneMenuItem(int number) const { return validPane(number) ? paneItems_[number] : nullptr; }

bool MainWindow::paneVisible(int number) const { return validPane(number) && !docks_[number]->isHidden(); }

void MainWindow::setPaneVisible(int number, bool visible) {
    if (!validPane(number)) return;
    if (!visible && paneStates_[number] == 2) setPaneWindowState(number, 0);
    docks_[number]->setVisible(visible);
    paneItems_[number]->setChecked(visible);
    bool any = false;
    for (int n = 1; n <= 6; ++n) any = any || paneVisible(n);
    centralWidget()->setMaximumSize(any ? QSize(0, 0) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

QRect MainWindow::workArea() const {
    int top = 0;
    if (menuWidget() && menuWidget()->isVisible()) top = menuWidget()->geometry().bottom() + 1;
    if (CoolBar1->isVisible() && toolBarArea(CoolBar1) == Qt::TopToolBarArea)
        top = qMax(top, CoolBar1->geometry().bottom() + 1);
    int bottom = height();
    if (sbStatusBar->isVisible()) bottom = sbStatusBar->geometry().top();
    return QRect(0, top, width(), qMax(0, bottom - top));
}

void MainWindow::placeWorkAreaHost() {
    if (maximizedHost_ && maximizedHost_->isVisible()) {
        maximizedHost_->setGeometry(workArea());
        maximizedHost_->raise();
        if (cover_ && cover_->isVisible()) cover_->raise();
    }
}

QRect MainWindow::paneGeometry(int number) const {
    if (!validPane(number)) return {};
    if (!requested_[number].isNull()) return requested_[number];
    QDockWidget* dock = docks_[number];
    const QPoint at = mapFromGlobal(dock->mapToGlobal(QPoint(0, 0))) - workArea().topLeft();
    return QRect(platform::pixelsToTwipsX(this, at.x()), platform::pixelsToTwipsY(this, at.y()),
                 platform::pixelsToTwipsX(this, dock->width()), platform::pixelsToTwipsY(this, dock->height()));
}

void MainWindow::setPaneGeometry(int number, const QRect& twips) {
    if (!validPane(number)) return;
    requested_[number] = twips;
    scheduleArrange();
}

void MainWindow::scheduleArrange() {
    if (arrangePending_) return;
    arrangePending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (arrangePending_) arrangePanes();
    });
}

void MainWindow::arrangePanes() {
    arrangePending_ = false;
    QList<PanePlace> places;
    bool shown[7] = {};
    for (int n = 1; n <= 6; ++n) {
        shown[n] = paneVisible(n);
        if (shown[n]) places.append({n, QRectF(paneGeometry(n))});
    }
    for (QRect& r : requested_) r = QRect();
    const PaneNode tree = biz::arrangePanes(places, 120);

    for (int n = 1; n <= 6; ++n) {
        if (docks_[n]->isFloating()) docks_[n]->setFloating(false);
        removeDockWidget(docks_[n]);
    }
    dockSizes_.clear();
    std::function<void(const PaneNode&)> build = [&](const PaneNode& node) {
        if (node.isLeaf()) return;
        QList<QDockWidget*> parts;
        QList<int> sizes;
        for (int i = 0; i < node.children.size(); ++i) {
            const PaneNode& child = node.children[i];
            QDockWidget* dock = docks_[child.firstPane()];
            if (i > 0) splitDockWidget(parts.last(), dock, node.orientation);
            parts << dock;
            const double extent = node.orientation == Qt::Horizontal ? child.bounds.width() : child.bounds.height();
            sizes << qMax(1, node.orientation == Qt::Horizontal ? platform::twipsToPixelsX(this, extent)
                                                                 : platform::twipsToPixelsY(this, extent));
        }
        dockSizes_.append({parts, {sizes, node.orientation}});
        for (const PaneNode& child : node.children) build(child);
    };
    if (tree.isLeaf() || !tree.children.isEmpty()) {
        addDockWidget(Qt::LeftDockWidgetArea, docks_[tree.firstPane()]);
        build(tree);
    }
    for (int n = 1; n <= 6; ++n) {
        if (shown[n]) {
            docks_[n]->show();
            continue;
        }
        addDockWidget(Qt::LeftDockWidgetArea, docks_[n]);
        docks_[n]->hide();
    }
    for (int n = 1; n <= 6; ++n) setPaneVisible(n, shown[n]);
    applyDockSizes();
    sizesPending_ = true;
    QTimer::singleShot(0, this, [this] { applyDockSizes(); });
    placeWorkAreaHost();
    if (cover_ && cover_->isVisible()) cover_->raise();
}

void MainWindow::applyDockSizes() {
    if (!isVisible()) return;
    sizesPending_ = false;
    for (const auto& [docks, sizing] : dockSizes_) resizeDocks(docks, sizing.first, sizing.second);
}

int MainWindow::paneWindowState(int number) const { return validPane(number) ? paneStates_[number] : 0; }

void MainWindow::setPaneWindowState(int number, int state) {
    if (!validPane(number)) return;
    if (state == 2) {
        for (int n = 1; n <= 6; ++n)
            if (n != number && paneStates_[n] == 2) setPaneWindowState(n, 0);
        if (paneStates_[number] != 2) {
            maximizedHost_->layout()->addWidget(panes_[number]);
            panes_[number]->show();
        }
        docks_[number]->setVisible(true);
        paneItems_[number]->setChecked(true);
        maximizedHost_->show();
        paneStates_[number] = 2;
        placeWorkAreaHost();
        return;
    }
    if (paneStates_[number] == 2) {
        maximizedHost_->layout()->removeWidget(panes_[number]);
        static_cast<PaneHost*>(hosts_[number])->adopt(panes_[number]);
        maximizedHost_->hide();
    }
    paneStates_[number] = state == 1 ? 1 : 0;
}

int MainWindow::paneOf(const QWidget* w) const {
    for (; w; w = w->parentWidget()) {
        if (w == this) return 0;
        for (int n = 1; n <= 6; ++n)
            if (w == panes_[n] || w == hosts_[n] || w == docks_[n]) return n;
    }
    return 0;
}

void MainWindow::setPaneActive(int number) {
    if (number == activePane_) return;
    activePane_ = number;
    UpdateDockTitles();
}

void MainWindow::UpdateDockTitles() {
    for (int n = 1; n <= 6; ++n)
        static_cast<PaneTitleBar*>(titles_[n])->setPicture(titlePicture(n, n == activePane_));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (const int n = paneOf(qobject_cast<QWidget*>(watched))) setPaneActive(n);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- the window of the run

MainWindow* mainWindow() { return currentAppSession().mainWindow(); }

}  // namespace biz
