#pragma once
// The user at the keyboard of the real program: the scenarios start it through its own start-up
// on a fresh program folder and drive its windows with clicks and keys, as a user does. Only the
// message boxes, the file dialogs, the printer set-up and the clock are scripted
// (platform::ScriptedServices and runtime's clock); every window, pane, routine and database is
// the one the program ships.
//
// This is the only file pair of the scenarios that knows the program's windows and routines by
// name: the scenarios speak the vocabulary below (log in, press a function, type into a property
// row, read the title), so a renamed window touches the driver alone.

#include "runtime/variant.h"
#include "tests/support/program_fixture.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QWidget;
namespace biz {
class PropertyBarPane;
}

namespace e2e {

class ModalWatch;

class ProgramDriver {
public:
    // `ui` answers the message boxes and file dialogs and records what was shown.
    explicit ProgramDriver(platform::ScriptedServices& ui);
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // ---------------------------------------------------------------- the shop before a start
    // A staff group with a rights list ("购进制单;柜台零售;"), and a staff member of a group with
    // the account fields the case needs (ZH9, ZH10, ...). Written into the business database as
    // the staff administration will write them (the database is created by the first opening).
    void addStaffGroup(const QString& name, const QString& rights);
    void addStaff(const QString& number, const QString& password, const QString& group,
                  const QList<std::pair<QString, QString>>& accountFields = {});
    // The seeded administrator's log-on.
    static QString administrator();
    static QString administratorPassword();
    // The device a port name (COM3, LPT1) opens on this machine, as the program settings file maps it.
    void mapPort(const QString& port, const QString& device);
    // The program's clock from now on (nothing else about time is scripted).
    void setClock(const QDateTime& now);

    // ---------------------------------------------------------------- the program's life
    // Starts the program as its executable does (its start-up, the splash, the upgrade, the
    // log-in dialog, the main window). `atLogIn` is the user while the log-in dialog is up; it
    // must log in, cancel or kill the program, or the dialog is closed for it and the scenario
    // fails. True when the program is running afterwards with a user logged in.
    bool start(const std::function<void()>& atLogIn);
    bool startAndLogIn(const QString& number, const QString& password);
    // The administrator at the main window, the navigation page closed so that the panes show
    // (closed with the tool strip's label when the start shows it).
    bool startAsAdministrator();
    // The program runs: started, logged in, not ended.
    bool running() const { return running_; }
    // The program ended (its exit, a refused log-on, a fatal error, or killed).
    bool ended() const { return ended_; }
    // Ends the process from outside, as the task manager does: whatever is up goes away, nothing
    // of the program's own exit runs.
    void killProgram();
    // Starts the program on a station that runs the server console and logs in; true when the
    // console is up in place of the main window.
    bool startServerConsole(const QString& number, const QString& password);
    // The console while it is up (nullptr otherwise).
    QWidget* serverConsole() const;

    // ---------------------------------------------------------------- the log-in dialog
    // Types the number and the password over what the fields hold and presses 确定.
    void logIn(const QString& number, const QString& password);
    void cancelLogIn();
    // The dialog is up, and the number its field holds.
    bool logInShown() const;
    QString logInNumber() const;
    // The dialog counts down a lock-out: its inputs and buttons are disabled.
    bool logInLocked() const;
    // Waits (as long as the countdown may run, at most `seconds`) until the lock is over.
    bool waitUntilLogInUnlocked(int seconds);

    // ---------------------------------------------------------------- dialogs
    // `handler` is the user while the next modal window (a dialog or a popup menu) is up.
    void whenNextModalShows(std::function<void(QWidget& window)> handler);
    // In the dialog that is up: types over the text of the box beside the label with this
    // caption (shown without its accelerator and colon: "用户编号", "新密码(250)"), and presses
    // the button with this caption.
    // (An option button stands for the label of the box beside it; a picture button is pressed by
    // its tip.)
    void typeIntoField(const QString& label, const QString& text);
    void pressButton(const QString& caption);
    // A click into a widget of a window the scenario holds (a dialog that is not modal).
    void clickInto(QWidget* widget);
    // Clicks the entry with this text in a list of the dialog that is up.
    void clickListEntry(const QString& entry);
    // The entries of the dialog's index-th list (0 the first one shown).
    QStringList listEntries(int index) const;

    // ---------------------------------------------------------------- the query view
    // The next popup menu (a query menu of the function panel) chooses the item at this path of
    // captions, its submenus first.
    void chooseInNextMenu(const QStringList& path);
    // The summary text of the query view.
    QString querySummary() const;
    // The rows of a query grid (1 the master grid, 2 the result or detail grid), its shown columns'
    // texts; empty while it is hidden.
    QList<QStringList> queryGridRows(int grid) const;
    void clickQueryGridRow(int grid, int row);
    // Clicks a label of the query view's bar by its text without its blanks ("显示表格", "2D条形图").
    void clickQueryViewLabel(const QString& caption);
    bool queryChartShown() const;
    // The labels and sums of the chart's groups ("A=4").
    QStringList queryChartGroups() const;
    // The text of the text report window (累计销售日报表); empty while it is not shown. With
    // E2E_SCREENSHOTS its picture is saved as the step `step`.
    QString textReport(const QString& step = QString());
    // The menus of the text report window as its menu bar shows them: a menu's title, ":" and
    // its items joined by blanks ("编辑(&E): 撤销(&U) - 复制(&C)"), an item of the bar itself alone.
    QStringList textReportMenus() const;
    // Chooses the entry with this text in an axis picker of the query view (0 horizontal, 1
    // vertical), as a user picks it from the list.
    void chooseQueryAxis(int picker, const QString& caption);

    // ---------------------------------------------------------------- the main window
    // Presses the function panel's button with this caption, first opening its group when the
    // button is in a closed one.
    void pressFunction(const QString& caption);
    // Clicks the link with this text on the navigation page (导航 of the display pane).
    void pressNavigationLink(const QString& text);
    // Types into the property bar's row with this caption: a click on its value cell, the keys
    // into the in-place editor that opens, Enter.
    void typeIntoBar(const QString& caption, const QString& text);
    // The same with a date the program refuses: its picker stays open on the row for another try.
    void typeRefusedDateIntoBar(const QString& caption, const QString& text);
    // Types into the row's own editor where a click does not open it (a row the kind's click
    // rules pass over, whose value another window hands to the bar): the row made current, its
    // editor opened as the bar's editor opener does, then the keys and Enter.
    void typeIntoBarEditor(const QString& caption, const QString& text);
    // Clicks the value cell of the property bar's row with this caption, as a user opens what
    // the row offers (计量规格 opens the goods units editor: handle it with whenNextModalShows).
    void clickBarValue(const QString& caption);
    // Presses one of the property bar's buttons by its caption (加入, 提交, 确定, ...).
    void pressBarButton(const QString& caption);
    // Makes the property bar's tab with this caption current, by a click on it (单据明细, 单据属性).
    void openBarTab(const QString& caption);
    // On the tab 单据属性: opens the option panel with this caption (打印选项, 引入, ...) by a click
    // on its title when it is folded.
    void openOptionPanel(const QString& caption);
    // Clicks the property bar's check box, option button or button with this caption in an open
    // option panel (预览, 启动设备, 确 定, ...).
    void clickInOptionPanel(const QString& caption);
    // Types over the text of the box that follows the label with this caption in an open option
    // panel ("端口", "设定前缀符", "报价单-单据编号"), as a user replaces it, and leaves the box.
    void typeIntoOptionPanel(const QString& label, const QString& text);
    // The option panels offered for the current kind, by caption, and the print option selected
    // (empty when none).
    QStringList optionPanels() const;
    QString printOption() const;
    // Keys typed into whatever has the keyboard focus, as a keyboard (or a card reader that
    // types) sends them.
    void typeKeys(const QString& text);
    // Presses one of the line grid pane's buttons by its caption (刷新).
    void pressLineGridButton(const QString& caption);
    // Clicks a line of the line grid (0 the first), which makes it the grid's current line.
    void clickLineGridRow(int row);
    // Double-clicks the cell of the line grid's row (0 the first) under the column with this
    // caption and, when an editor opens there, types over its text and presses Enter. False when
    // the grid opened no editor (its lines locked).
    bool typeIntoLineGrid(int row, const QString& column, const QString& text);
    // Selects a line of the line grid by a click on its row header and presses Delete, as a user
    // removes a line (a question it asks gets the answer scripted for the next message).
    void deleteLineGridRow(int row);
    // Clicks the property bar's mode option with this caption (新建, 编辑).
    void chooseBarMode(const QString& caption);
    // Double-clicks the task bar's entry whose label contains `text`.
    void openFromTaskBar(const QString& text);
    // Selects the task bar's entry whose label contains `text` by a click and presses Enter on it.
    void openFromTaskBarByKey(const QString& text);
    // Another program on the station drops the command file naming this function; returns once
    // the program has taken it (its poll) and done what it names.
    void dropCommandFile(const QString& name);
    // Clicks the task bar's entry whose label is `text`, as the user selects a record.
    void clickTaskBarEntry(const QString& text);
    // Right-clicks the task bar's entry `entry` (the selected one when empty) and chooses `item`
    // of the record menu that pops up.
    void chooseTaskBarCommand(const QString& entry, const QString& item);
    // Chooses the rename item `item` on the entry and types `name` into its label, ending with Enter.
    void renameTaskBarEntry(const QString& entry, const QString& item, const QString& name);
    // Adds a record through the kind's add item `add` and renames its placeholder through the
    // rename item, as the user does for places and departments.
    void addAndNameRecord(const QString& add, const QString& placeholder, const QString& rename, const QString& name);
    // Clicks a label of the tool strip by its text ("退出<<购进制单>>", "退出系统", "关闭导航") or
    // its button by its tip ("功能").
    void clickToolStrip(const QString& caption);
    // Chooses an item of the main window's menus by its path of captions without the
    // accelerators: {"文件", "退出"}.
    void chooseMenu(const QStringList& path);
    // The next message box gets this answer (platform::vbYes, ...); an unscripted box gets its
    // first button.
    void answerNextMessage(int answer);
    // The next input box gets this text, as typed and confirmed.
    void answerNextInput(const QString& text);

    // ---------------------------------------------------------------- storage places
    // Stands in for the storage-place task's starter and its record view until they are built:
    // the task 货位维护 current with its bar rows (货位 reading `place`, buttons 移库 and 退出),
    // the places of Huo4Wei4 listed in the task bar with `place` selected, and the line grid
    // showing that place's stock.
    void openStoragePlacesBehindTheProgram(const QString& place);
    // Presses on the line grid's row (counted from 0), drags it over the task bar and lets go
    // on the item with this label.
    void dragLineOntoTaskBar(int row, const QString& label);
    // The number pad is up, and what it shows.
    bool numberPadShown() const;
    QString numberPadPrompt() const;
    QString numberPadText() const;
    // Clicks the pad's key with this caption (".", "0" to "9", "-", "D") with the left button,
    // or the key with the right button, which ends the pad.
    void clickNumberPad(const QString& key);
    void rightClickNumberPad(const QString& key);

    // ---------------------------------------------------------------- printing
    // Writes a printout as the print driver will once it is built: a new spool, the pages that
    // `writePages` writes with the spool writers, and the preview opened on them as a job that
    // leaves its pages to be seen opens it. Only for what the program cannot print yet itself.
    void printBehindTheProgram(const std::function<void()>& writePages);
    // The next printer set-up (of the print dialog, the preview or the menu) chooses printing to
    // this PDF file on A4 paper.
    void answerNextPrintSetupToPdf(const QString& pdf);
    // The preview window is up.
    bool previewShown() const;
    // Presses a button of the preview's toolbar by its tooltip ("下一页 (PgDn)", "放大 (+)").
    void pressPreviewButton(const QString& tip);
    // A key pressed in the preview, in whichever of its controls has the focus (Qt::Key_PageDown;
    // the numeric pad's plus with Qt::KeypadModifier).
    void pressPreviewKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Drags the page shown in the preview with the mouse, from one point of the page picture to
    // another (pixels of the picture from its top-left corner).
    void dragPreviewPage(QPoint from, QPoint to);
    // The preview's scroll positions (horizontal, vertical), twips of the window.
    QPoint previewScroll() const;
    // The texts the printout drawn in the preview holds on one page (1-based), in drawing order.
    QStringList previewPageTexts(int page) const;
    // The preview's status strip as it reads: "页码: 3 的 3 缩放: 150%".
    QString previewStatus() const;
    // In the dialog that is up: chooses the entry of the drop-down list beside the label with
    // this caption ("打印起始页").
    void chooseInList(const QString& label, const QString& entry);
    // A key pressed in the dialog that is up (Qt::Key_Escape).
    void pressKeyInDialog(int key);

    // ---------------------------------------------------------------- what the user sees
    QString title() const;
    QString statusLine() const;
    QString exitLabel() const;
    // The tool strip's navigation label ("关闭导航" while the navigation page covers the panes).
    QString navigationLabel() const;
    // The navigation page fills the work area over the panes.
    bool navigationPageCovers() const;
    // The property bar's message line.
    QString barMessage() const;
    // The property bar's rows: captions, and the value of one caption ("<no row>" without it).
    QStringList barCaptions() const;
    QString barValue(const QString& caption) const;
    // The captions of the property bar's buttons a user can press (shown and enabled), in order.
    QStringList barButtons() const;
    // The caption of the property bar's mode option that is selected (新建 or 编辑); empty
    // without a bar.
    QString barMode() const;
    // The task bar's labels, in their order, and the label of the item it marks (empty for none).
    QStringList taskBar() const;
    QString taskBarMarked() const;
    // The line grid: its column captions and its rows, cells as shown.
    QStringList lineGridColumns() const;
    QList<QStringList> lineGridRows() const;
    // Which panes are shown, by their captions (属性, 任务, 功能, 客显, 单据, 分类树).
    QStringList shownPanes() const;
    // The part of the main window's work area a shown pane takes, as shares of the area the shown
    // panes cover together (0.5 for half its width); an empty size for a pane not shown.
    QSizeF paneShare(const QString& caption) const;

    // ---------------------------------------------------------------- the settlement dialog
    // The settlement dialog that the bar's tab 结算操作 opens is up. It is no modal window: the
    // words below reach it wherever the focus is, as the user's mouse does.
    bool settlementDialogShown() const;
    // Its list: the column captions and each row's cells as shown (the tick column left out),
    // and a row's state: "ticked" and/or "red" (settled in full by a posting), joined by "+".
    QStringList settlementColumns() const;
    QList<QStringList> settlementRows() const;
    QString settlementRowState(int row) const;
    // A double click on the row (0 the first), which ticks or unticks it.
    void toggleSettlementRow(int row);
    // Types over the box (or the typed part of the list) beside the label with this caption
    // (结算金额, 结算摘要, 支票号) and leaves it with Tab; the text a box shows.
    void typeIntoSettlementBox(const QString& label, const QString& text);
    QString settlementBox(const QString& label) const;
    // A click into the box beside the label (the settlement method's boxes show the chart of
    // accounts to pick from).
    void clickSettlementBox(const QString& label);
    // A click on the dialog's button or option with this caption (结清, 结算, 打印, 退出, 人民币).
    void pressSettlementButton(const QString& caption);

    // ---------------------------------------------------------------- the tree pane
    // The tree as it stands: each node's text, indented two blanks per level (folded branches
    // too), the selected one followed by "*".
    QStringList treeNodes() const;
    QString treeMessage() const;
    // A left click on the node (its branch unfolded first, as the user does to reach it).
    void clickTreeNode(const QString& text);
    void doubleClickTreeNode(const QString& text);
    // A right click on the node, or on the tree's empty part for an empty text, then the item of
    // the popup that the path names ({"借贷方向", "借方"}; captions without their accelerators).
    void chooseTreePopupItem(const QString& node, const QStringList& path);
    // Types into the edit box of the node's label that a popup item opened, then Enter.
    void typeTreeLabel(const QString& text);
    // Presses the node, drags it and drops it on the other node.
    void dragTreeNode(const QString& from, const QString& onto);
    // The texts of the message boxes shown since the last forgetMessages (or the start of the
    // scenario), and the last one.
    QStringList messages() const;
    QString lastMessage() const;
    void forgetMessages();
    // The cells of the query view's statistics grid, its caption row first; empty while hidden.
    QList<QStringList> queryFlexGridRows() const;
    // The rows of the printable copy of a grid-built query (PrintTempTable of the station's work
    // database), Null as "<Null>".
    QList<QStringList> printTableRows();

    // ---------------------------------------------------------------- the business database
    // Every row of a query (Null as "<Null>"), read while the program runs, or from the files
    // when it does not.
    QList<QStringList> query(const QString& sql);
    int count(const QString& sql);
    bool tableExists(const QString& table);
    // Writes into the business database behind the program's back: only for what the program
    // cannot do yet itself, each use saying which step it stands in for.
    void writeBehindTheProgram(const QString& sql, const QList<runtime::Variant>& parameters = {});
    // Stands in for a goods item saved through the goods master: unit 个, rate 0.13, purchase
    // price 8 (9.04 with tax), sale price 12 (13.56 with tax), stock warning 15, cost 7.5.
    void addGoodsBehindTheProgram(const QString& code, const QString& name, const QString& barcode);
    // Stands in for the storage place 一号库 (ID1) added from the task bar, with its empty stock table.
    void addFirstPlaceBehindTheProgram();

    // ---------------------------------------------------------------- pictures
    // With E2E_SCREENSHOTS set, saves the window the user looks at (a modal window when one is
    // up, otherwise the main window) as <build>/e2e-screenshots/<scenario>/<nn>-<step>.png.
    void screenshot(const QString& step);
    // The folder of this scenario's screenshots; empty without E2E_SCREENSHOTS.
    QString screenshotFolder() const;
    // The same of a window the scenario holds (a tool window that is not modal).
    void screenshotOf(QWidget* window, const QString& step);

    // ---------------------------------------------------------------- for the fixture
    // Unloads what a run left, as the end of the process would (called between runs and at the
    // end of the scenario).
    void endOfProcess();
    void modalShown(QWidget* window);

private:
    template <class Action>
    void act(const char* what, Action&& action);
    template <class Action>
    void inModal(const char* what, Action&& action);
    void runModalHandler(QPointer<QWidget> window);
    // Starts the program with `atLogIn` as the user at its log-in dialog; false when it ended
    // before a user was in.
    bool runMain(const std::function<void()>& atLogIn);
    void programEnded();
    void settle();
    void typeIntoOpenedEditor(const char* step, biz::PropertyBarPane* bar, const QString& caption, const QString& text,
                              bool closes = true);
    void typeIntoBarRow(const char* step, const QString& caption, const QString& text, bool closes);
    void clickNumberPadKey(const char* step, const QString& key, Qt::MouseButton button);
    template <class Body>
    void withDatabasesOpen(Body&& body);

    platform::ScriptedServices& ui_;
    std::unique_ptr<ModalWatch> watch_;
    std::deque<std::function<void(QWidget&)>> modalHandlers_;
    QString instance_;
    bool running_ = false;
    bool ended_ = false;
    bool endedInModal_ = false;
    int shots_ = 0;
};

// A fresh program folder, the working folder set to it (the start-up takes the program folder
// from it) and a driver; whatever the scenario left running is ended with the test.
class ScenarioTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ProgramDriver> app;

private:
    QString previousDir_;
};

}  // namespace e2e

using e2e::ScenarioTest;
