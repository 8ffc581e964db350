#pragma once
// Docked pane: the task bar. One instance per run, created by the main window.
//
// One list showing the workspace's task-bar list in one of two modes. While a document,
// query or settlement task is current (or none), it holds the open tasks of WorkStatus (Key the
// task key, Text the label, Tag the kind), and a double click switches the workspace to another
// task. While a master-data task is current it holds that task's records; a click shows the
// record, the right button opens the record commands of the kind, and renaming a label renames a
// storage place, a department or an account book in the business database. The view mode (large
// icons, small icons, list, report) is kept in SysInIs between runs.
//
// Measures follow the pane's own arithmetic in twips and are turned into pixels where a control
// is placed.

#include "app/window_routines.h"
#include "workspace/task_kinds.h"
#include "workspace/task_bar_list.h"

#include <QIcon>
#include <QListView>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace biz {

class Session;

// ---------------------------------------------------------------- layout arithmetic

struct TaskBarLayoutInput {
    int width = 0, height = 0;  // the pane
    int image1Height = 345;     // the title picture
    int buttonHeight = 300;     // Command1(0)
};
struct TaskBarLayout {
    int width = 0, height = 0;  // the pane after growing to at least 1632 x 1632
    QRect image1;
    QRect listView;
    QRect command1[3];          // large icons, small icons, list
    QRect command2;             // refresh
};
// TaskBarPane.BianHua: the list below the row of buttons, 50 twips in from the left; the buttons
// (360 x 300) at 60, 425, 785 and 1145 twips, 15 twips below the title picture.
TaskBarLayout taskBarLayout(const TaskBarLayoutInput& in);

// The view modes of the list (ListView1.View).
enum TaskBarView { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };

// ---------------------------------------------------------------- seams


// ---------------------------------------------------------------- the list

class TaskListItems;

// ListView1: shows a task-bar list, item for item in its order, with its selection; a selection
// the user makes goes back to the list. The view reads the list's items where they are held, so
// a record list of thousands costs no widget item per record. An item is named by its index;
// each carries its Key and Tag.
class TaskListView : public QListView {
    Q_OBJECT
public:
    explicit TaskListView(TaskBarList& model, QWidget* parent = nullptr);
    ~TaskListView() override;

    TaskBarList& list() const { return list_; }
    int count() const { return list_.count(); }
    // The item of a row; invalid outside the list.
    QModelIndex item(int row) const;
    // ListItems.Add: false (and nothing added) when the key is already in the list (error 35602).
    bool addItem(const QString& key, const QString& text, const QString& tag = QString());
    // Empties the list.
    void clear();
    // The item with that key; invalid when none has it.
    QModelIndex findKey(const QString& key) const;
    static QString key(const QModelIndex& item);
    static QString tag(const QModelIndex& item);
    static QString text(const QModelIndex& item);

    // Opens the label editor on an item, which is editable only while the editor opens.
    void editItem(const QModelIndex& item);

    // The item marked as the target of a line dragged over the list; invalid for none.
    QModelIndex dropHighlight() const;
    void setDropHighlight(const QModelIndex& item);

Q_SIGNALS:
    void keyUp(int keyCode);
    // Enter on the list while an item is current (and no label is being edited).
    void enterPressed();
    void lostFocus();
    void mouseUp(int button, const QPoint& globalPos);
    // A line of the line grid dragged over the list, or dropped on it (points of the list's
    // items area).
    void lineDraggedOver(const QPoint& at);
    void lineDropped(const QPoint& at);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void followLine(QDragMoveEvent* e);
    void showSelection();
    TaskBarList& list_;
    TaskListItems* items_ = nullptr;
    // Set while the view follows the list, so that its own selection signals are not reported back.
    bool following_ = false;
};

class TaskBarPane : public QWidget {
    Q_OBJECT
public:
    explicit TaskBarPane(Session& session, QWidget* parent = nullptr);
    ~TaskBarPane() override;
    // The main window's unload: the pane is forgotten now (its accessor is empty, its view mode stored for
    // the next run), though it goes
    // with the window later. The destructor does it when nothing did before.
    void unload();

    // What tests read and press of the pane's controls.
    struct Probe {
        QLabel* caption;
        QToolButton* const* viewButtons;  // large icons, small icons, list
        QToolButton* refresh;
        TaskListView* list;
    };
    Probe probe() const { return {caption_, viewButtons_, refresh_, list_}; }

    // The list's view mode (TaskBarView).
    int View() const { return view_; }
    // TaskBarPane.SetViewMode: any value 0 to 3; others are ignored.
    void SetViewMode(int view);

    // ---------------------------------------------------------------- operations
    // The pane brought into view: its place in the main window shown, or the pane itself when it
    // stands alone.
    void showPane();
    void BianHua();
    void Form_Activate();
    // Shows the selected record of a master-data list (the record view); every call ends with the
    // list's Tag holding the selected item's key. Nothing for an empty list.
    void ListView1_Click();

    // ---------------------------------------------------------------- events
    void Command1_Click(int index);
    // Lists the open tasks again (SyncTaskList Read).
    void Command2_Click();
    // Task switching (a double click, or Enter on the list): SwitchToSelectedTask, which refuses
    // a task whose kind the user has no right to; after a switch the query view is renewed while
    // a query is current. Nothing switches while a master-data task is current.
    void ListView1_DblClick();
    void ListView1_ItemClick();
    void ListView1_KeyUp(int keyCode);
    void ListView1_LostFocus();
    // With the right button: the record menu of the current master-data kind, or the task menu.
    void ListView1_MouseUp(int button, const QPoint& globalPos);
    // The end of a label edit of the selected item: renames a storage place, a department or an
    // account book. `cancel` set: the old label stays. `newString` may come back changed (the
    // name as stored, without leading and trailing blanks).
    void ListView1_AfterLabelEdit(bool& cancel, QString& newString);
    // Runs the end of a label edit of the selected item and shows the label it leaves.
    void commitLabelEdit(const QString& typed);
    // A line of the line grid over the list: the item at the point (of the list's items area)
    // becomes the drop highlight, or none.
    void ListView1_DragOver(const QPoint& at);
    // The line dropped at the point: handed to the current kind's drop, after which the line
    // grid's columns are captioned again and, for a storage place, the number pad opens.
    void ListView1_DragDrop(const QPoint& at);

    // ---------------------------------------------------------------- record and task commands
    // 修改货位名称: refused for the initial-stock store "All" (beep, "初装库不能更名。").
    void Menu_Edit_Click();
    // 修改部门名称: refused for "All" (beep).
    void Menu_EditBM_Click();
    // 修改帐簿名称.
    void Menu_RenZB_Click();
    // 放弃(&Q): discards the selected task (AbandonSelectedTask).
    void Menu_WorkDel_Click();
    // Starts editing the selected item's label.
    void StartLabelEdit();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The session the window set itself on.
    Session& session_;

    void buildControls();
    void connectEvents();
    void Form_Load();
    void storeViewMode();
    void placeInTwips(QWidget* w, const QRect& twips);
    void popupRecordMenu(const TaskKind& kind, const QPoint& globalPos);
    bool renameRecord(const QString& table, const QString& field, const QString& key, const QString& name);
    bool renameBook(int row, const QString& name);

    QLabel* caption_ = nullptr;
    QToolButton* viewButtons_[3] = {};
    QToolButton* refresh_ = nullptr;
    TaskListView* list_ = nullptr;

    int view_ = lvwList;
    bool inLayout_ = false;
    bool inLabelEdit_ = false;
};


}  // namespace biz
