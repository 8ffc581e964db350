#pragma once
// Docked pane: the line grid. One instance per run, created by the main window.
//
// The pane shows the line grid's state (the workspace's LineGridState): the rows the current task works on (a
// document's working table, the settlement list, an account book's entries, a master-data
// task's records) in DBGrid1, bound through the state's data control Data1 to the business
// database, with the state's permissions. Other subsystems decide what it shows by binding
// (BindLineGrid, through LineGridView), set the permissions in the state, and re-read it with
// Command1_Click(0).
//
// Below the grid, the state's texts: the record count Label1(0), the current line Label1(1), the
// message line Label2 and the refresh button Command1(0) "刷新". Every move of the grid's
// current cell makes the grid read-only again ("不可修改！"); Ctrl+Y deletes the current line
// when deleting is allowed.
//
// Measures follow the pane's own arithmetic in twips and are turned into pixels where a control
// is placed (15 twips per pixel at 96 dpi).

#include "documents/line_grid.h"
#include "workspace/line_grid_state.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace dao {
class AdoData;
}
namespace platform {
class DataGrid;
}

namespace biz {

class DocumentSession;
class WorkspaceSession;

class LineGridPane : public QWidget, public LineGridView {
    Q_OBJECT
public:
    explicit LineGridPane(DocumentSession& session, QWidget* parent = nullptr);
    ~LineGridPane() override;
    // The main window's unload: the pane is forgotten now (its accessor and the view it offered are empty), though it goes
    // with the window later. The destructor does it when nothing did before.
    void unload();

    // ---------------------------------------------------------------- LineGridView
    bool isShown() const override { return isVisible(); }
    void bind(const QString& connection, const QString& recordSource) override { BindLineGrid(connection, recordSource); }
    void reread() override { Command1_Click(0); }
    void repaint() override;

    // ---------------------------------------------------------------- controls
    dao::AdoData* Data1() const;

    // What tests read and set of the pane's controls.
    struct Probe {
        platform::DataGrid* grid;
        QLabel* title;                    // the title picture
        std::array<QLabel*, 2> counters;  // 0: record count, 1: current line
        QLabel* message;                  // shows the state's message()
        QPushButton* refresh;             // "刷新"
    };
    Probe probe() const;

    // ---------------------------------------------------------------- services
    // Captions any data grid from the field dictionary (see biz::DbgrideText).
    static void DbgrideText(WorkspaceSession& workspace, platform::DataGrid* grid);
    // Captions the pane's grid again (after a drop or a rename changed what its columns show).
    void captionColumns();
    // Binds the state's data control to a record source of a database (the connection text of
    // GetAdoConnectionString), refreshes it and captions the grid, as the task starters do.
    // Errors of the engine go to the caller; the grid is then empty.
    void BindLineGrid(const QString& connection, const QString& recordSource);
    // Lays out the pane (run on every resize while the pane is not maximised).
    void BianHua();
    // 0: "刷新": re-reads the rows keeping the current line, captions the grid again and fits
    // its columns; every failing step is passed over. Any other index does nothing.
    void Command1_Click(int index);
    // The record counter: " 记录数目:n" and "第 n 条记录"; nothing while the pane is hidden.
    void DBGrid1_Change();
    // The pane's activation: the title pictures of the docked panes.
    void Form_Activate();

    // ---------------------------------------------------------------- grid and data events
    // (public so that tests and the data control's owner can raise them as the grid does)
    void DBGrid1_RowColChange();
    void DBGrid1_BeforeDelete(bool& cancel);
    void DBGrid1_KeyDown(int& keyCode, int shift);
    void DBGrid1_AfterColUpdate(int colIndex);
    void DBGrid1_ColumnFit();
    void Data1_MoveComplete();
    void Data1_RecordChangeComplete();

Q_SIGNALS:
    // The pane's close box was used (not the program's exit): the window menu's "单据" item
    // loses its check mark.
    void closedByUser();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The session the pane set itself on.
    DocumentSession& session_;

    void buildControls();
    void connectEvents();
    // The grid follows the state's data control, permissions and texts.
    void connectData();
    void showPermissions();
    void showTexts();
    void Form_Load();
    void placeInTwips(QWidget* w, const QRect& twips);

    QLabel* image1_ = nullptr;
    platform::DataGrid* grid_ = nullptr;
    std::array<QLabel*, 2> label1_{};
    QLabel* label2_ = nullptr;
    QPushButton* command1_ = nullptr;
    bool inLayout_ = false;
    int rebinding_ = 0;  // >0 while the pane re-reads its rows and fits the columns itself
};

// The captioning of any data grid from the field dictionary (see DbgrideText on GridColumnsView);
// `lineGrid` is the line grid's state whose counter it brings up to date.
void DbgrideText(WorkspaceSession& workspace, platform::DataGrid& grid);

}  // namespace biz
