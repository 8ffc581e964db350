#pragma once
// Docked pane 4: the display pane. One instance per run, created by the main window.
//
// One of three views fills it under its caption picture: the query view while the current task
// is a query, the home tabs (operation log, message board, navigation page) for every other task,
// and, once per log-in, the start banner until the user clicks it or the pane is laid out for a
// task. BianHua chooses and places the view; the pane's timers run for its whole life, whatever
// it shows and whether or not it is on screen: the banner scroll (200 ms, only while the banner
// shows), the message-board poll (5 s, only while the BBS tab is chosen) and the command-file
// poll (500 ms).
//
// Measures follow the pane's own arithmetic in twips and are turned into pixels where a control
// is placed.

#include "queries/display_pane_routines.h"
#include "queries/query_chart.h"
#include "queries/query_view.h"
#include "workspace/display.h"

#include <QFrame>
#include <QString>
#include <QWidget>
#include <functional>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTextEdit;
class QTimer;
class QUrl;

namespace dao {
class AdoData;
}
namespace platform {
class DataGrid;
class FlexGrid;
}

namespace biz {

class QueriesSession;

class DisplayPane : public QWidget, public DisplayPaneView, public QueryPaneView {
    Q_OBJECT
public:
    explicit DisplayPane(QueriesSession& session, QWidget* parent = nullptr);
    ~DisplayPane() override;
    // The main window's unload: the pane is forgotten now (its accessor and the view it offered are empty), though it goes
    // with the window later. The destructor does it when nothing did before.
    void unload();

    // What tests read and set of the pane's controls.
    struct Probe {
        QLabel* caption;
        QFrame* queryView;
        QWidget* coolBar;
        QFrame* const* bands;            // 4
        QLabel* const* viewSwitches;     // 3
        QLabel* const* chartTypes;       // 12
        QComboBox* const* axisPickers;   // 3
        QChartView* chart;
        QFrame* gridArea;
        QLabel* summary;
        platform::DataGrid* masterGrid;
        platform::DataGrid* detailGrid;
        platform::FlexGrid* statisticsGrid;
        QFrame* banner;
        QFrame* bannerPanel;
        QFrame* bannerStrip;
        QLabel* bannerPicture;
        QLabel* bannerText;
        QFrame* homeTabs;
        QTabWidget* tabs;
        QTextEdit* log;
        QTextEdit* board;
        QLineEdit* sender;
        QLabel* messageLabel;
        QLineEdit* message;
        QPushButton* send;
        QTextBrowser* navigationPage;
        QTimer* bannerTimer;
        QTimer* boardTimer;
        QTimer* commandFileTimer;
        DisplayPane* pane;

        QString& taggedWindowState() const { return pane->taggedWindowState_; }
        QString& newestMessage() const { return pane->newestMessage_; }
        const QString& navigationState() const { return pane->navigationState_; }
    };
    Probe probe();

    // Stops the banner's scroll where it stands (a preview page panned over the pane).
    void stopBannerScroll();

    // ---------------------------------------------------------------- state kept in controls
    // The window state the workspace reset gives the pane again ("2" maximised, "0" normal).
    void setTaggedWindowState(const QString& state) { taggedWindowState_ = state; }
    // The tagged window state as a number (the workspace's reset).
    void restoreTaggedWindowState() override;
    void bindResultGrids(const QString& connection, const QString& recordSource) override;
    bool resultShown() const override;
    void hideResult() override;
    void bindShownResultGrids(const QString& connection, const QString& recordSource) override;
    void fitResultGridColumns(int grid) override;
    QString resultGridTag(int grid) const override;
    void setResultGridTag(int grid, const QString& tag) override;
    QString summaryText() const override;
    void setSummaryText(const QString& text) override;
    QString chartFieldText(int index) const override;

    // ---------------------------------------------------------------- window state
    // 0 normal, 1 minimised, 2 maximised: the main window's state of pane 4, or the pane's own
    // when it stands alone.
    int windowStateNumber() const;
    void setWindowStateNumber(int state);
    // The setting 系统参数/导航 applied at start-up: the tagged window state and the window state from it, and
    // the navigation tab chosen for 2.
    void applyStoredState(double state);

    // ---------------------------------------------------------------- home tabs
    // The chosen tab, 1 to 3, and its caption.
    int selectedTab() const;
    QString selectedTabCaption() const;
    // Chooses a tab by code; as a click, it runs TabStrip1_Click (also when it is chosen already).
    void selectTab(int index);

    // ---------------------------------------------------------------- layout
    // Lays the pane out for the current task: the query view for the kind "查询", the home tabs
    // otherwise; the banner is hidden and its timer stopped.
    void BianHua();
    // Lays the banner out, loads its text and starts the scroll (when banner_ is visible).
    void BianHua_2();
    // Lays the home tabs out and shows the chosen tab; the navigation page is loaded at the
    // first showing of its tab.
    void BianHua_3();
    // The banner made visible and prepared (after a good log-in).
    void showStartBanner();
    // The query branch of BianHua: the parts of the query view the current query shows, the axis
    // pickers' items, the chart refreshed, the view placed and the active switch marked.
    void layoutQueryView();
    // Places the query view's parts in queryView_.
    void BianHua_1();

    // ---------------------------------------------------------------- query view events
    // An axis picker chosen: the chart's groups are made anew from the visible grid's statement
    // (once the chart is seen).
    void Combo1_Click(int index);
    void Label2_Click(int index);
    void Label3_Click(int index);
    // The master grid's current row moved: a new row loads its detail lines.
    void DBGrid1_RowColChange();
    // The attendance reports' grid drawn as the session holds it.
    void showAttendanceGrid();
    // The chart's groups and its type (the chart control's numbering; 1 is the 2D bar).
    const QList<ChartGroup>& chartData() const;
    int chartType() const { return chartType_; }

    // ---------------------------------------------------------------- the query view the framework fills
    void prepareQueryView() override;
    void setSource(int data, const QString& connection, const QString& recordSource) override;
    void bind(int data, const QString& connection, const QString& recordSource, bool setTag = true) override;
    void requery(int data) override;
    QString recordSource(int data) const override;
    QString tag(int data) const override;
    void moveLast(int data) override;
    QString summary() const override;
    void setSummary(const QString& text) override;
    bool gridShown(int grid) const override;
    bool masterHasRows() const override;
    std::optional<QString> masterText(const QString& column) const override;
    void clearMasterRowMemory() override;
    void layout() override { BianHua(); }

    // ---------------------------------------------------------------- events
    void Form_Load();
    // The pane is closed outside the program's exit: the view item 客显 loses its tick.
    void Form_QueryUnload();
    void TabStrip1_Click();
    // Posts the message of sender_ and message_; Enter in message_ does the same.
    void Command1_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    // A click on the banner (its panel or its text): the pane laid out for the current task.
    void Picture2_Click();
    // The item "刷新" of the board's popup menu: the board empties and the next poll shows every
    // message again.
    void BBSRefresh_Click();
    // A link of the navigation page: "function:N" presses function-panel button N, the pane first
    // stepping back from full size as for the command file; http and https addresses open in the
    // desktop's browser; other pages open in the tab.
    void WebBrowser1_LinkClicked(const QUrl& url);

    // Where the banner text stands now (twips from the top of the panel).
    int bannerTextTop() const { return label5Top_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The session the pane set itself on.
    QueriesSession& session_;

    QString taggedWindowState_ = QStringLiteral("0");
    // The number of the newest message on the board, as text.
    QString newestMessage_ = QStringLiteral("0");
    // "Open" once the navigation page has been loaded.
    QString navigationState_;

    // Before a function started from outside the panel: a maximised pane becomes normal and
    // remembers "2" (its tagged window state), so the workspace reset after the task maximises it again; a
    // normal one remembers "0".
    void stepBackForFunction();
    void buildBanner();
    void buildHomeTabs();
    void buildQueryView();
    void drawChart();
    void markLabels(QLabel* const* labels, int count, int red);
    dao::AdoData* data(int index) const { return index == 1 ? masterData_ : detailData_; }
    platform::DataGrid* grid(int index) const { return index == 1 ? masterGrid_ : detailGrid_; }
    void placeTwips(QWidget* w, const QRect& twips) const;
    int widthTwips() const;
    int heightTwips() const;
    void layoutBanner();
    void placeBannerText();
    void showLog(const QString& text);

    // ---------------------------------------------------------------- controls
    QLabel* caption_ = nullptr;  // caption picture, tool tip "客显"

    // Query view: the cool bar with the view switches, chart types and axis pickers; under it the
    // chart or the grid area with the summary, the master and result grids and the statistics grid.
    QFrame* queryView_ = nullptr;
    QWidget* coolBar_ = nullptr;
    QFrame* bands_[4] = {};  // the cool bar's bands "报表  ", "2D图表", "3D图表", "图表选项"
    QLabel* viewSwitches_[3] = {};  // "显示表格", "生成报表", "统计分析"
    QLabel* chartTypes_[12] = {};  // the chart types
    QLabel* axisLabels_[3] = {};  // "横坐标：", "纵坐标：", "列坐标："
    QComboBox* axisPickers_[3] = {};  // the axis pickers: field captions
    QChartView* chart_ = nullptr;
    QFrame* gridArea_ = nullptr;  // the grid area
    QLabel* summary_ = nullptr;  // the summary
    platform::DataGrid* masterGrid_ = nullptr;  // "单据", the master grid over masterData_
    platform::DataGrid* detailGrid_ = nullptr;  // "单据明细", the result or detail grid over detailData_
    platform::FlexGrid* statisticsGrid_ = nullptr;  // the statistics grid
    dao::AdoData* masterData_ = nullptr;
    dao::AdoData* detailData_ = nullptr;

    // Start banner.
    QFrame* banner_ = nullptr;
    QFrame* bannerPanel_ = nullptr;  // the panel; a click leaves the banner
    QFrame* bannerStrip_ = nullptr;  // the bottom strip
    QLabel* bannerPicture_ = nullptr;  // the picture in the strip
    QLabel* bannerText_ = nullptr;  // the scrolling text; a click leaves the banner

    // Home tabs.
    QFrame* homeTabs_ = nullptr;
    QTabWidget* tabs_ = nullptr;  // 1 "日志", 2 "BBS", 3 "导航"
    QTextEdit* log_ = nullptr;  // the operation log, newest line first
    QTextEdit* board_ = nullptr;  // the message board, newest message first
    QFrame* boardInput_ = nullptr;  // the input strip under the board
    QLineEdit* sender_ = nullptr;  // sender name
    QLabel* messageLabel_ = nullptr;  // "内容："
    QLineEdit* message_ = nullptr;  // message
    QPushButton* send_ = nullptr;  // "发送(&S)"
    QTextBrowser* navigationPage_ = nullptr;  // the navigation page

    QTimer* bannerTimer_ = nullptr;  // banner scroll, 200 ms
    QTimer* boardTimer_ = nullptr;  // message-board poll, 5000 ms
    QTimer* commandFileTimer_ = nullptr;  // command-file poll, 500 ms

    int standaloneState_ = 0;
    int bannerState_ = 0;   // the window state the banner was laid out in
    int label5Top_ = 0;     // twips
    int label5Height_ = 0;  // twips
    int textRestartTop_ = 0;
    bool polling_ = false;
    mutable QList<ChartGroup> chartData_;
    mutable bool chartStale_ = true;
    int chartType_ = 1;
};

}  // namespace biz
