// The main window's menus and commands: one row per item, in menu order. A row gives the item's
// object name (what the settings, the layouts and the test driver know it by), its caption, its
// shortcut, its first state and what choosing it does; the menus are built from the rows alone.

#include "app/exit.h"
#include "app/session.h"
#include "app/ui/change_of_user.h"
#include "app/ui/main_window.h"
#include "app/ui/pane_docks.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace biz {

namespace {

// A Menu row opens a top-level menu, and the rows after it go into that menu until the next Menu
// row. Ticked is an item with a check mark that its handler settles, not Qt.
enum class Row { Menu, Item, Ticked, Separator };

// One row of the menu table. The helpers below fill it by position, so a field added or moved here
// must be changed in their braces too; enabled and visible are both bool, and swapping them would
// still compile.
struct Command {
    Row row = Row::Item;
    // Null for a separator, whose case in buildMenus moves on before the id is read.
    const char* id = nullptr;  // object name of the menu or the item
    QString caption;
    QKeySequence shortcut;
    bool enabled = true;
    bool visible = true;
    // The item is offered only while the program has that window to show.
    std::optional<MenuWindow> needs;
    // May be empty for an Item row, which then gets no connection. A Ticked row must have one: it
    // is called there without a test, and calling an empty std::function throws.
    std::function<void()> run;
};

Command menu(const char* id, const QString& caption) { return {Row::Menu, id, caption, {}, true, true, std::nullopt, {}}; }
Command separator() { return {Row::Separator, nullptr, {}, {}, true, true, std::nullopt, {}}; }
Command item(const char* id, const QString& caption, const QKeySequence& keys, std::function<void()> run,
             std::optional<MenuWindow> needs = std::nullopt) {
    return {Row::Item, id, caption, keys, true, true, needs, std::move(run)};
}
Command ticked(const char* id, const QString& caption, const QKeySequence& keys, std::function<void()> run) {
    return {Row::Ticked, id, caption, keys, true, true, std::nullopt, std::move(run)};
}
// An item that stays in its place but does nothing here: disabled, or hidden.
Command idle(const char* id, const QString& caption, const QKeySequence& keys = {}, bool enabled = false,
             bool visible = true) {
    // The empty run at the end is what makes the item idle: buildMenus connects nothing to it,
    // even for YMJZ, which is passed as enabled but hidden.
    return {Row::Item, id, caption, keys, enabled, visible, std::nullopt, {}};
}

}  // namespace

// Fills the table, turns its rows into menus and actions, then picks out the six pane items by
// name. The handlers capture this and read members such as panes_ when an item is chosen, not
// while the menus are built. offeredWindows_ is appended to and not cleared, so a second run would
// list its items twice.
void MainWindow::buildMenus() {
    const QKeySequence none;
    // The pane items: the 功能 item has its own toggle, the others show or hide their pane.
    auto paneItem = [this](const char* id, int number, Qt::Key key) {
        // The number is captured by value because the helper's arguments are gone by the time of a
        // click. The pane rows share paneItemChosen and are told apart by it: F4 passes 2, F6
        // passes 1.
        return ticked(id, paneCaption(number), QKeySequence(key), [this, number] { paneItemChosen(number); });
    };
    auto keys = [](const char* text) { return QKeySequence(QLatin1String(text)); };
    // The ids are lookup keys and do not describe the command: mnuFileSave runs the import and
    // export, and mnuEditPaste sits in the view menu and applies the default layout. Go by the
    // handler when changing a row.
    const Command commands[] = {
        menu("mnuFile", QStringLiteral("文件(&F)")),
        idle("mnuFileNew", QStringLiteral("新建(&N)"), keys("Ctrl+N"), false, false),
        idle("mnuFileOpen", QStringLiteral("打开(&O)"), keys("Ctrl+O")),
        idle("mnuFileClose", QStringLiteral("关闭(&C)")),
        separator(),
        idle("mnuFileSaveAs", QStringLiteral("另存为(&A)...")),
        idle("mnuFileSaveAll", QStringLiteral("全部保存(&L)")),
        separator(),
        idle("mnuFileProperties", QStringLiteral("属性(&I)")),
        separator(),
        item("mnuFilePageSetup", QStringLiteral("打印设置(&U)..."), none, [this] { pageSetup(); }),
        idle("mnuFilePrintPreview", QStringLiteral("打印预览(&V)")),
        idle("mnuFilePrint", QStringLiteral("打印(&P)..."), keys("Ctrl+P")),
        separator(),
        idle("mnuFileSend", QStringLiteral("发送(&D)...")),
        item("mnuFileSave", QStringLiteral("导入导出(&I)"), keys("Ctrl+I"), [this] { importExport(); },
             MenuWindow::ImportExport),
        separator(),
        item("ChongXinDengLu", QStringLiteral("用其他身份登录(&R)"), none, [this] { biz::ChongXinDengLu(session_); }),
        item("mnuFileExit", QStringLiteral("退出(&X)"), none, [this] { ExitSystem(session_.workspace(), -1); }),

        menu("mnuEdit", QStringLiteral("编辑(&E)")),
        idle("mnuEditUndo", QStringLiteral("撤消(&U)"), keys("Ctrl+Z")),
        separator(),
        idle("mnuEditCut", QStringLiteral("剪切(&T)"), keys("Ctrl+X")),
        idle("mnuEditCopy", QStringLiteral("复制(&C)"), keys("Ctrl+C")),

        menu("mnuView", QStringLiteral("视图(&V)")),
        ticked("mnuViewToolbar", QStringLiteral("工具栏(&T)"), none, [this] { toggleToolStrip(); }),
        ticked("mnuViewStatusBar", QStringLiteral("状态栏(&B)"), none, [this] { toggleStatusBar(); }),
        separator(),
        paneItem("Ren4Wu4Zhu3", 2, Qt::Key_F4),
        paneItem("Ren4Wu4Xiang1", 3, Qt::Key_F5),
        paneItem("Shu3Xing4Lan2", 1, Qt::Key_F6),
        paneItem("Form5Menu", 5, Qt::Key_F8),
        paneItem("Ke4Xian3", 4, Qt::Key_F7),
        paneItem("Form6Menu", 6, Qt::Key_F9),
        separator(),
        item("mnuViewRefresh", QStringLiteral("刷新(&R)"), none, [this] { refreshWorkspace(); }),
        item("mnuEditPaste", QStringLiteral("读取视窗默认值(&G)"), keys("Ctrl+G"), [this] { applyDefaultLayout(); }),
        item("mnuEditPasteSpecial", QStringLiteral("设置视窗位置为默认值(&P)..."), none,
             [this] { saveDefaultLayout(); }),

        menu("mnuWindow", QStringLiteral("排列(&P)")),
        item("mnuWindowNewWindow", QStringLiteral("缺省位置(&D)"), none, [this] { applyDefaultLayout(); }),
        separator(),
        item("mnuWindowCascade", QStringLiteral("层叠(&C)"), none, [this] { panes_->cascade(); }),
        item("mnuWindowTileHorizontal", QStringLiteral("横向平铺(&H)"), none, [this] { panes_->tile(Qt::Vertical); }),
        item("mnuWindowTileVertical", QStringLiteral("纵向平铺(&V)"), none, [this] { panes_->tile(Qt::Horizontal); }),
        // Panes never shrink to icons here, so there are no icons to line up.
        idle("mnuWindowArrangeIcons", QStringLiteral("排列图标(&A)")),

        menu("Option", QStringLiteral("设置(&O)")),
        item("UserTools", QStringLiteral("职员管理器(&U)..."), none, [this] { showStaffManager(); }, MenuWindow::StaffManager),
        item("Report", QStringLiteral("报表设置(&P)..."), none, [this] { showReportLayout(); }, MenuWindow::ReportLayout),
        item("mnuViewOptions", QStringLiteral("参数设置(&O)..."), none, [this] { showOptions(); }),
        item("HuoBi", QStringLiteral("货币(&M)..."), keys("Ctrl+M"), [this] { showCurrencies(); }, MenuWindow::CurrencyDialog),

        menu("ToolS", QStringLiteral("工具(&T)")),
        idle("YMJZ", QStringLiteral("月末结转(&C)"), none, true, false),
        item("XiuFuYaSuoMDB", QStringLiteral("数据库修复、压缩(&M)..."), none, [this] { showRepair(); },
             MenuWindow::RepairDialog),
        // The backup item has never done anything: it stays in its place, but cannot be chosen.
        idle("SJBF", QStringLiteral("数据备份(&B)...")),
        item("SJKQK", QStringLiteral("数据库清空"), none, [this] { emptyDatabase(); }),
        item("mnuViewBrowser", QStringLiteral("Web 浏览器(&W)"), none, [this] { showBrowser(); }),

        menu("mnuHelp", QStringLiteral("帮助(&H)")),
        item("mnuHelpContents", QStringLiteral("目录(&C)"), none, [this] { showHelpContents(); }),
        item("mnuHelpSearch", QStringLiteral("搜索帮助主题(&S)..."), none, [this] { searchHelp(); }),
        separator(),
        item("mnuHelpAbout", QStringLiteral("关于(&A)..."), none, [this] { showAbout(); }),
    };

    QMenuBar* bar = menuBar();
    // Stays null until the first Menu row. Separators and items use it without a test, so the
    // table has to begin with a menu.
    QMenu* current = nullptr;
    for (const Command& c : commands) {
        switch (c.row) {
        case Row::Menu:
            current = bar->addMenu(c.caption);
            current->setObjectName(QLatin1String(c.id));
            connect(current, &QMenu::aboutToShow, this, [this] { updateMenuStates(); });
            // Goes on to the next row, not just out of the switch, so the code below it sees Item
            // and Ticked rows alone.
            continue;
        case Row::Separator:
            current->addSeparator();
            continue;
        case Row::Item:
        case Row::Ticked:
            break;
        }
        QAction* a = current->addAction(c.caption);
        a->setObjectName(QLatin1String(c.id));
        if (!c.shortcut.isEmpty()) a->setShortcut(c.shortcut);
        a->setEnabled(c.enabled);
        a->setVisible(c.visible);
        if (c.needs) offeredWindows_.append({a, *c.needs});
        if (c.row == Row::Ticked) {
            // Ticked items run their handlers on the tick they had: the handler decides the new one.
            a->setCheckable(true);
            a->setChecked(true);
            // Qt has already flipped the mark when triggered arrives, so it is flipped back first.
            // With the mark on, a click turns it off, the handler turns it on again, and run
            // starts from the on state. setChecked does not emit triggered, so this is not entered
            // twice. run is copied because the table ends with buildMenus.
            connect(a, &QAction::triggered, this, [a, run = c.run] {
                a->setChecked(!a->isChecked());
                run();
            });
        } else if (c.run) {
            connect(a, &QAction::triggered, this, c.run);
        }
    }
    // Indexed by pane number, so slot 0 is unused and the order differs from the menu's, which
    // starts with pane 2. Each name must equal the id of its row, or that entry of paneItems_
    // becomes null.
    const char* const paneItems[7] = {nullptr, "Shu3Xing4Lan2", "Ren4Wu4Zhu3", "Ren4Wu4Xiang1",
                                      "Ke4Xian3", "Form5Menu", "Form6Menu"};
    for (int n = 1; n <= 6; ++n) paneItems_[n] = menuItem(QLatin1String(paneItems[n]));
}

QAction* MainWindow::menuItem(const QString& id) const {
    // The search goes down through the menus, as each action is a child of its QMenu. A menu's own
    // id, such as mnuFile, gives nullptr: that name is on the QMenu, not on a QAction.
    return menuBar()->findChild<QAction*>(id);
}

void MainWindow::updateMenuStates() {
    const MainWindowRoutines& routines = session_.workspace().mainWindowRoutines();
    // Works both ways: an item is disabled again once its window is no longer offered. Items
    // without needs are not in the list.
    for (const auto& [item, window] : offeredWindows_) item->setEnabled(routines.hasWindow(window));
}

}  // namespace biz
